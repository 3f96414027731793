#pragma once

#include <QString>

namespace core {

// The answer of a reverse geocoding: an address and how exact it is.
struct Placemark {
    QString address;
    int accuracy = 0;
};

}  // namespace core
