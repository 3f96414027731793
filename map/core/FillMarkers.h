#pragma once

#include <QString>
#include <QStringList>

namespace core {

// Replaces each marker %1 to %99 of the template with values[n - 1] in one
// pass, so a value is inserted as it is, even one holding a '%'. Markers
// without a value stay as written.
QString FillMarkers(const QString& templ, const QStringList& values);

}  // namespace core
