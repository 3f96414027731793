#pragma once
// Conversions between configuration text and numbers. None of them depends on
// the C or C++ locale: a file written under one locale must read back the same
// under any other.

#include <string>
#include <string_view>

namespace Tarnel {

// True for blank, tab, line feed, vertical tab, form feed and carriage return.
bool isConfigSpace(char c);

// First reading of a name's text. Empty or all-blank text gives `start`;
// text that does not begin with a number gives 0; out-of-range integers are
// clamped and out-of-range reals become the largest finite real.
int readIntText(std::string_view text, int start);
double readRealText(std::string_view text, double start);

// Re-typing after an assignment: the stricter rules leave `value` as it was
// and return false when the text is no number the type can hold.
bool retypeIntText(std::string_view text, int& value);
bool retypeRealText(std::string_view text, double& value);

// "%d" form.
std::string IntToText(int value);

// Fixed notation with `decimals` digits after the point, no exponent.
std::string RealToText(double value, int decimals);

// General notation ("%.<n>g"): fixed or scientific by the size of the
// exponent, at most `significantDigits` digits, no trailing zeros.
std::string RealToGeneralText(double value, int significantDigits);

// General notation with 6 significant digits ("%g"): 640, 500.25, 1e-05.
std::string RealToShortText(double value);

}  // namespace Tarnel
