/*
 * Copies the template once from left to right, putting values in place of markers.
 */
#include "map/core/FillMarkers.h"

namespace core {

QString FillMarkers(const QString& templ, const QStringList& values)
{
    QString out;
    out.reserve(templ.size() + 64);
    const int size = templ.size();
    for (int i = 0; i < size; ++i) {
        const QChar c = templ.at(i);
        if (c != QLatin1Char('%') || i + 1 >= size || !templ.at(i + 1).isDigit()) {
            out += c;
            continue;
        }
        int digits = 1;
        // A second digit always belongs to the marker: with three values "%12" stays as written
        // and is not read as "%1" followed by "2".
        if (i + 2 < size && templ.at(i + 2).isDigit())
            digits = 2;
        const int number = templ.midRef(i + 1, digits).toInt();
        if (number >= 1 && number <= values.size()) {
            out += values.at(number - 1);
            // Skips the digits; the loop's own step passes the '%'.
            i += digits;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace core
