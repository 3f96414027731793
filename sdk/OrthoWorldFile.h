#pragma once
// Where an ortho image lies, as the world file beside it says: six numbers,
// one a line (the pixel's width, two turns, the pixel's height upwards as a
// negative number, and the centre of the first pixel), in the metres of the
// image's projection. The map shows Web Mercator north up: an image turned,
// or in another projection (as the coordinate system file beside it says),
// can not be laid on it; one of any pixel size can, resampled.

#include <string>

namespace orvanesdk {

struct OrthoWorld {
    enum Reading { Usable, NotNumbers, NotNorthUp };

    double pixelWidth = 0;   // metres, above 0
    double pixelHeight = 0;  // metres, above 0
    double left = 0;         // Web Mercator metres of the first pixel's outer corner
    double top = 0;

    static Reading fromText(const std::string& text, OrthoWorld& out);
    // Whether an image of `width` x `height` such pixels lies within the map.
    bool withinMap(double width, double height) const;
};

// Whether the text of a coordinate system file (well-known text, as GIS
// tools write it) names Web Mercator, the map's projection.
bool namesWebMercator(const std::string& prjText);

}  // namespace orvanesdk
