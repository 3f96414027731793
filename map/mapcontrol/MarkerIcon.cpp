/*
 * Stretches the loaded picture to a square without keeping its proportions.
 */
#include "map/mapcontrol/MarkerIcon.h"

namespace mapcontrol {

QPixmap MarkerIcon(const QString& path)
{
    return QPixmap(path).scaled(30, 30, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

}  // namespace mapcontrol
