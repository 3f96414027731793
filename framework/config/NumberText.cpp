#include "framework/config/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace Tarnel {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isHexDigit(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::string_view skipSpace(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && isConfigSpace(text[i]))
        ++i;
    return text.substr(i);
}

// Reads "[sign]digits" as a 64-bit value; `digits` is false when none was
// found. Long numbers stop growing past 10^17, far outside int and any
// exponent a real can take, so the accumulation can never overflow.
long long readSignedDigits(std::string_view text, bool& digits)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    const long long cap = 100000000000000000LL;
    digits = false;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        digits = true;
        value = value < cap ? value * 10 + (text[i] - '0') : cap;
    }
    return negative ? -value : value;
}

// Length of the leading decimal number "[sign]digits[.digits][e[sign]digits]";
// 0 when that prefix is no complete number (none at all, a lone sign or point,
// or an exponent mark without digits).
size_t decimalNumberLength(std::string_view text)
{
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    size_t mantissaDigits = 0;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        ++mantissaDigits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j >= text.size() || !isDigit(text[j]))
            return 0;
        while (j < text.size() && isDigit(text[j]))
            ++j;
        i = j;
    }
    return i;
}

// Overflow or underflow of a decimal number that from_chars refused: decided
// by where its first significant digit stands.
bool decimalOverflows(std::string_view number)
{
    size_t i = 0;
    if (number[i] == '+' || number[i] == '-')
        ++i;
    long long position = 0;  // decimal exponent of the first non-zero digit, +1
    bool seenPoint = false, seenNonZero = false;
    for (; i < number.size() && number[i] != 'e' && number[i] != 'E'; ++i) {
        if (number[i] == '.') {
            seenPoint = true;
            continue;
        }
        if (!seenNonZero && number[i] != '0')
            seenNonZero = true;
        if (seenNonZero && !seenPoint)
            ++position;
        else if (!seenNonZero && seenPoint)
            --position;
    }
    if (i < number.size()) {
        bool digits = false;
        position += readSignedDigits(number.substr(i + 1), digits);
    }
    return seenNonZero && position > 0;
}

// from_chars takes no '+'; the sign is split off and applied afterwards.
std::from_chars_result parseUnsignedReal(std::string_view text, double& value,
                                         std::chars_format format)
{
    return std::from_chars(text.data(), text.data() + text.size(), value, format);
}

}  // namespace

bool isConfigSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int readIntText(std::string_view text, int start)
{
    text = skipSpace(text);
    if (text.empty())
        return start;
    bool digits = false;
    const long long value = readSignedDigits(text, digits);
    if (!digits)
        return 0;
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

double readRealText(std::string_view text, double start)
{
    text = skipSpace(text);
    if (text.empty())
        return start;
    const size_t length = decimalNumberLength(text);
    if (length == 0)
        return 0.0;
    const std::string_view number = text.substr(0, length);
    const bool negative = number[0] == '-';
    const std::string_view body = (number[0] == '+' || number[0] == '-') ? number.substr(1) : number;
    double value = 0.0;
    const auto result = parseUnsignedReal(body, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range)
        value = decimalOverflows(number) ? std::numeric_limits<double>::max() : 0.0;
    return negative ? -value : value;
}

bool retypeIntText(std::string_view text, int& value)
{
    bool digits = false;
    const long long number = readSignedDigits(skipSpace(text), digits);
    if (!digits || number > std::numeric_limits<int>::max() ||
        number < std::numeric_limits<int>::min())
        return false;
    value = static_cast<int>(number);
    return true;
}

bool retypeRealText(std::string_view text, double& value)
{
    text = skipSpace(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (!text.empty() && (text[0] == '+' || text[0] == '-'))
        return false;
    double number = 0.0;
    std::from_chars_result result{};
    const bool hexPrefix = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') &&
                           (isHexDigit(text[2]) || (text[2] == '.' && text.size() > 3 && isHexDigit(text[3])));
    if (hexPrefix)
        result = parseUnsignedReal(text.substr(2), number, std::chars_format::hex);
    else
        result = parseUnsignedReal(text, number, std::chars_format::general);
    if (result.ec != std::errc())
        return false;
    // A decimal number in the subnormal range cannot be held exactly: it has
    // underflowed, like one that rounds to zero. Hexadecimal ones are exact.
    if (!hexPrefix && number != 0.0 && number < std::numeric_limits<double>::min())
        return false;
    value = negative ? -number : number;
    return true;
}

std::string IntToText(int value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string RealToText(double value, int decimals)
{
    // Fixed notation of the largest double needs 309 digits before the point.
    std::string buffer(330 + static_cast<size_t>(decimals < 0 ? 0 : decimals), '\0');
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, decimals < 0 ? 0 : decimals);
    buffer.resize(static_cast<size_t>(result.ptr - buffer.data()));
    return buffer;
}

std::string RealToGeneralText(double value, int significantDigits)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::general, significantDigits);
    return std::string(buffer, result.ptr);
}

std::string RealToShortText(double value)
{
    return RealToGeneralText(value, 6);
}

}  // namespace Tarnel
