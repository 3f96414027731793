#pragma once
// The variables of a project file's XML form: every element below "project"
// that has a "value" attribute gives one, named by the (unescaped) element
// names on its path joined with '.', depth first in document order, an
// element's own variable before those of its children. Elements without a
// "value" only lend their names to the variables below them: however many
// there are, and however long their names, no name is built for them.
//
// Both walks look at `stop` as they go, and end early once it is set.

#include "project/files/ProjectFileForm.h"

#include <functional>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

struct ProjectVariable {
    std::string name;
    // Points into the document the variable was read from.
    const char* value;
};

// Whether the variables would cost more than a project file may (Variables,
// VariableBytes); None when they keep within the bounds, or when stopped.
// Names are measured before any is built: nested elements repeat their
// ancestors' names in every variable below them.
ProjectRefusal variablesBreach(const tinyxml2::XMLElement& project, const std::function<bool()>& stop);

// The variables in order, their names built; once stopped, those found so far.
std::vector<ProjectVariable> projectVariables(const tinyxml2::XMLElement& project,
                                              const std::function<bool()>& stop);
