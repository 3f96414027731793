#pragma once
// Numbers as the setting rows show and store them.

#include <QString>

// printf's "%g": six significant digits, no trailing zeros, no grouping,
// whatever the locale: 0.95, 1000, 25.5, 1e-05.
QString settingNumberText(double value);

// The slider position of a value: value x scale, truncated toward zero and
// kept within the int range (a value from a stranger's project file may be
// anything). A product a rounding error below a whole number counts as that
// number, so 0.29 at scale 100 is 29 while 0.929 is 92. NaN gives 0.
int sliderPosition(double value, double scale);
