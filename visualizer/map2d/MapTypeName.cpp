#include "visualizer/map2d/MapTypeName.h"

#include "map/core/MapType.h"

#include <QMetaEnum>

#include <cstring>

int mapTypeFromName(const std::string& name)
{
    // An exact comparison: the meta-enum's own lookup would also take
    // scope-qualified names.
    const QMetaEnum types = QMetaEnum::fromType<core::MapType::Types>();
    for (int i = 0; i < types.keyCount(); ++i)
        if (std::strcmp(types.key(i), name.c_str()) == 0)
            return types.value(i);
    return -1;
}
