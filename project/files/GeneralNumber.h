#pragma once
// Numbers in project files are written the way the C library's "%.<n>g"
// writes them under the "C" locale, whatever locale the program runs in, so
// files read back the same everywhere.

#include <string>

// Fixed or scientific notation by the size of the exponent, at most
// `significantDigits` digits, no trailing zeros, "." as decimal point.
std::string generalNumber(double value, int significantDigits);
