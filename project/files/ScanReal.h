#pragma once
// Numbers of project files are read the way the C library's "%lf" reads
// them (leading blanks, sign, decimal or hex, inf and nan, the longest
// number at the start), always with '.' as the decimal point whatever the
// process locale.

// The number at the start of text; `fallback` for a null text or one that
// does not begin with a number.
double scanReal(const char* text, double fallback = 0.0);
