#pragma once
// The coordinate system of exported ortho images, as the text of the ".prj"
// file beside them: GIS tools read it and place the image without asking.

#include <string>

namespace orvanesdk {

// Web Mercator (EPSG:3857) in well-known text, on one line.
const std::string& webMercatorPrjText();

}  // namespace orvanesdk
