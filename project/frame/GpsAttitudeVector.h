#pragma once
// A frame's GPS and attitude record. Its length tells the layout (angles and
// coordinates in degrees, heights in metres, "sigma" a standard deviation; a
// sigma of 1000000 marks the value as missing):
//    6  lon, lat, alt, sigma lon, sigma lat, sigma alt
//    8  the 6, height above take-off, sigma height
//   11  lon, lat, alt, sigma horizontal, sigma vertical,
//       pitch, yaw, roll, sigma pitch, sigma yaw, sigma roll
//   12  the 6, pitch, yaw, roll, sigma pitch, sigma yaw, sigma roll
//   14  the 8, pitch, yaw, roll, sigma pitch, sigma yaw, sigma roll

#include <vector>

using GpsAttitudeVector = std::vector<double>;
