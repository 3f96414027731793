/*
 * Turns setting values into text and into slider steps.
 */
#include "dialogs/settings/SettingNumbers.h"

#include <algorithm>
#include <climits>
#include <cmath>

QString settingNumberText(double value)
{
    return QString("%1").arg(value, 0, 'g', 6);
}

int sliderPosition(double value, double scale)
{
    double product = value * scale;
    if (std::isnan(product))
        return 0;
    // 0.29 * 100 is 28.999999999999996, which truncation alone would make 28; it lies within the
    // tolerance of 29 and becomes 29.
    const double nearest = std::round(product);
    if (std::abs(product - nearest) <= 1e-9 * std::max(1.0, std::abs(nearest)))
        product = nearest;
    // Clamped while still a double, since casting a double outside the int range is undefined.
    return static_cast<int>(std::clamp(std::trunc(product), double(INT_MIN), double(INT_MAX)));
}
