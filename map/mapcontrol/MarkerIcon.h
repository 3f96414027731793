#pragma once

#include <QPixmap>
#include <QString>

namespace mapcontrol {

// A fixed marker's picture at the 30 x 30 pixels it is drawn at.
QPixmap MarkerIcon(const QString& path);

}  // namespace mapcontrol
