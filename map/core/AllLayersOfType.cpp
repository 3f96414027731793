/*
 * Looks the type up in a fixed switch and lists imagery before labels, so that the labels end up
 * on top.
 */
#include "map/core/AllLayersOfType.h"

namespace core {

QVector<MapType::Types> AllLayersOfType::LayerTypes(const MapType::Types& type) const
{
    switch (type) {
    case MapType::GoogleHybrid:
        return {MapType::GoogleSatellite, MapType::GoogleLabels};
    case MapType::GoogleHybridChina:
        return {MapType::GoogleSatelliteChina, MapType::GoogleLabelsChina};
    case MapType::YahooHybrid:
        return {MapType::YahooSatellite, MapType::YahooLabels};
    case MapType::ArcGIS_MapsLT_Map_Hybrid:
        return {MapType::ArcGIS_MapsLT_OrtoFoto, MapType::ArcGIS_MapsLT_Map_Labels};
    case MapType::GoogleHybridKorea:
        return {MapType::GoogleSatelliteKorea, MapType::GoogleLabelsKorea};
    // Plain types and values outside the enumeration both land here, so the result is never empty.
    default:
        return {type};
    }
}

}  // namespace core
