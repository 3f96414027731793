#include "project/exif/XmpNumber.h"

#include "framework/config/NumberText.h"

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The store's real reading rule turns a text that is no number into 0; here
// such a text must stay distinguishable from a real 0.
std::optional<double> parseDecimal(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && Tarnel::isConfigSpace(text[i]))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    if (i < text.size() && text[i] == '.')
        ++i;
    if (i == text.size() || !isDigit(text[i]))
        return std::nullopt;
    return Tarnel::readRealText(text, 0);
}

}  // namespace

std::optional<double> parseXmpNumber(std::string_view text)
{
    const size_t slash = text.find('/');
    if (slash == std::string_view::npos)
        return parseDecimal(text);
    const auto numerator = parseDecimal(text.substr(0, slash));
    const auto denominator = parseDecimal(text.substr(slash + 1));
    if (!numerator || !denominator)
        return std::nullopt;
    return *numerator / *denominator;
}
