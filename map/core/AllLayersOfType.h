#pragma once

#include "map/core/MapType.h"

#include <QVector>

namespace core {

// Splits a hybrid map type into the layers drawn one over the other.
class AllLayersOfType {
public:
    // Lowest layer first; a type that is not a split hybrid (any value at
    // all) is its own single layer.
    QVector<MapType::Types> LayerTypes(const MapType::Types& type) const;
};

}  // namespace core
