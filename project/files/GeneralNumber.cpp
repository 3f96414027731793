/*
 * to_chars ignores the locale and writes no NUL, so the returned end pointer sets the string's
 * length.
 */
#include "project/files/GeneralNumber.h"

#include <charconv>

std::string generalNumber(double value, int significantDigits)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::general, significantDigits);
    return std::string(buffer, result.ptr);
}
