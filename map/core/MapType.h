#pragma once

#include <QObject>

namespace core {

// The tile layers the engine can address. The values are stored with every
// cached tile and the names are written in configuration files, so neither
// may change; names and values convert through the meta-object.
class MapType : public QObject {
    Q_OBJECT
public:
    enum Types {
        GoogleMap = 1,
        GoogleSatellite = 4,
        GoogleLabels = 8,
        GoogleTerrain = 16,
        GoogleHybrid = 20,

        GaoDeMap = 2,
        GaoDeSatellite = 3,

        GoogleMapChina = 22,
        GoogleSatelliteChina = 24,
        GoogleLabelsChina = 26,
        GoogleTerrainChina = 28,
        GoogleHybridChina = 29,

        OpenStreetMap = 32,
        OpenStreetOsm = 33,
        OpenStreetMapSurfer = 34,
        OpenStreetMapSurferTerrain = 35,

        YahooMap = 64,
        YahooSatellite = 128,
        YahooLabels = 256,
        YahooHybrid = 333,

        BingMap = 444,
        BingSatellite = 555,
        BingHybrid = 666,

        ArcGIS_Map = 777,
        ArcGIS_Satellite = 788,
        ArcGIS_ShadedRelief = 799,
        ArcGIS_Terrain = 811,
        ArcGIS_WorldTopo = 812,

        ArcGIS_MapsLT_Map = 1000,
        ArcGIS_MapsLT_OrtoFoto = 1001,
        ArcGIS_MapsLT_Map_Labels = 1002,
        ArcGIS_MapsLT_Map_Hybrid = 1003,

        PergoTurkeyMap = 2001,
        SigPacSpainMap = 3001,

        GoogleMapKorea = 4001,
        GoogleSatelliteKorea = 4002,
        GoogleLabelsKorea = 4003,
        GoogleHybridKorea = 4005,

        YandexMapRu = 5000,
        Statkart_Topo2 = 5500,
    };
    Q_ENUM(Types)

    using QObject::QObject;
    ~MapType() override;
};

}  // namespace core
