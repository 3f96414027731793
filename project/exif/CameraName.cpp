/*
 * Joins four stored values into one text key and writes it back to the same store, so it must run
 * after the tags have been stored.
 */
#include "project/exif/CameraName.h"

#include "framework/config/Config.h"
#include "framework/config/NumberText.h"

#include <algorithm>
#include <string>

void composeCameraName(Tarnel::Config& store)
{
    std::string name = store.GetString("Model", "Model") + '_'
        + Tarnel::RealToShortText(store.GetDouble("FocalLength", 0)) + '_' + std::to_string(store.GetInt("ImageWidth", 0)) + 'x' + std::to_string(store.GetInt("ImageHeight", 0));
    std::replace(name.begin(), name.end(), ' ', '_');
    store.stringTable.Get("CameraName") = name;
}
