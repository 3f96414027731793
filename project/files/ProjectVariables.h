#pragma once
// The variables of a project file's XML form: every element below "project"
// that has a "value" attribute gives one, named by the (unescaped) element
// names on its path joined with '.', depth first in document order, an
// element's own variable before those of its children.

#include "project/files/ProjectFileForm.h"

namespace Tarnel {
class Config;
}
namespace tinyxml2 {
class XMLElement;
}

// Whether the variables would cost the store more than a project file may
// (Variables, VariableBytes); None when they keep within the bounds. Names
// are measured before any is built: nested elements repeat their ancestors'
// names in every variable below them.
ProjectRefusal variablesBreach(const tinyxml2::XMLElement& project);

// Assigns every variable to the store, overwriting; other names keep their
// text.
void readVariables(Tarnel::Config& store, const tinyxml2::XMLElement& project);
