#include "project/files/ProjectVariables.h"

#include "project/files/FileLimits.h"
#include "project/files/XmlNameEscape.h"

#include <tinyxml2.h>

#include <cstring>

namespace {

// Elements walked between two looks at the stop request.
constexpr std::size_t kElementsPerStopLook = 1024;

// An element on the path down to the one visited, with the length of the
// raw names on its path, its own included. The raw name is never shorter
// than its unescaped piece, so the lengths bound the names without building
// them.
struct Step {
    const tinyxml2::XMLElement* element;
    std::size_t length;
};

// Depth first in document order, with only the path down held: `visit` gets
// each element with a "value", the steps above it, its name's length and
// the value; false from it ends the walk. False when stopped.
template <typename Visit>
bool walkVariables(const tinyxml2::XMLElement& project, const std::function<bool()>& stop, Visit visit)
{
    std::vector<Step> above;
    std::size_t walked = 0;
    for (const tinyxml2::XMLElement* at = project.FirstChildElement(); at;) {
        if (++walked % kElementsPerStopLook == 0 && stop())
            return false;
        const std::size_t length = (above.empty() ? 0 : above.back().length + 1) + std::strlen(at->Name());
        if (const char* value = at->Attribute("value"))
            if (!visit(above, *at, length, value))
                return true;
        if (const tinyxml2::XMLElement* child = at->FirstChildElement()) {
            above.push_back({at, length});
            at = child;
            continue;
        }
        at = at->NextSiblingElement();
        while (!at && !above.empty()) {
            at = above.back().element->NextSiblingElement();
            above.pop_back();
        }
    }
    return true;
}

std::string variableName(const std::vector<Step>& above, const tinyxml2::XMLElement& element, std::size_t length)
{
    std::string name;
    name.reserve(length);
    for (const Step& step : above)
        name.append(decodeXmlName(step.element->Name())).push_back('.');
    return name.append(decodeXmlName(element.Name()));
}

}  // namespace

ProjectRefusal variablesBreach(const tinyxml2::XMLElement& project, const std::function<bool()>& stop)
{
    std::size_t count = 0, bytes = 0;
    ProjectRefusal breach = ProjectRefusal::None;
    walkVariables(project, stop,
                  [&](const std::vector<Step>&, const tinyxml2::XMLElement&, std::size_t length, const char* value) {
                      bytes += length + std::strlen(value);
                      if (++count > kMaxProjectVariables)
                          breach = ProjectRefusal::Variables;
                      else if (bytes > kMaxProjectVariableBytes)
                          breach = ProjectRefusal::VariableBytes;
                      return breach == ProjectRefusal::None;
                  });
    return breach;
}

std::vector<ProjectVariable> projectVariables(const tinyxml2::XMLElement& project, const std::function<bool()>& stop)
{
    std::vector<ProjectVariable> variables;
    walkVariables(project, stop,
                  [&](const std::vector<Step>& above, const tinyxml2::XMLElement& element, std::size_t length,
                      const char* value) {
                      variables.push_back({variableName(above, element, length), value});
                      return true;
                  });
    return variables;
}
