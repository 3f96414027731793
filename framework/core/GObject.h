#pragma once
// Base of every object shared with the mapping engine and with plug-ins.
//
// The order of the virtual operations is part of the interface: the engine is
// built against the same table, so an entry nobody here calls still keeps its
// place: reservedN is the entry at index N of the table, the destructor
// taking indexes 0 and 1. Insert nothing in the middle of a table.
//
// Queries are not const: implementations load what they answer lazily
// (a frame's picture, an engine's tiles) and lock as they see fit.

#include "framework/core/SPtr.h"

#include <string>

namespace Tarnel {

class GObject {
public:
    virtual ~GObject();

    // The class name, for dispatch by text.
    virtual std::string type() { return "GObject"; }
    // A named command whose argument type each command fixes.
    virtual void call(const std::string& /*command*/, void* /*argument*/) {}
    virtual void draw() {}

    virtual int reserved5() { return 0; }
    virtual int reserved6() { return 0; }
};

}  // namespace Tarnel
