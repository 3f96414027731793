/*
 * Reads a leading number under a "C" numeric locale made once, so a process locale with decimal
 * commas cannot cut "1.5" to 1.
 */
#include "project/files/ScanReal.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace {

locale_t classicNumbers()
{
    static const locale_t locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

}  // namespace

double scanReal(const char* text, double fallback)
{
    if (!text)
        return fallback;
    char* end = nullptr;
    const double value = strtod_l(text, &end, classicNumbers());
    // Without a number end stays at the start: "abc" gives the fallback, "12px" gives 12.
    return end == text ? fallback : value;
}
