#include "project/files/ProjectVariables.h"

#include "framework/config/Config.h"
#include "project/files/FileLimits.h"
#include "project/files/XmlNameEscape.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// A stack rather than recursion, so nesting costs no stack. `visit` gets
// each element with a "value" and its name's length when `names` is false,
// or with the name itself when it is true; false from it ends the walk.
template <typename Visit>
void walkVariables(const tinyxml2::XMLElement& project, bool names, Visit visit)
{
    struct Pending {
        const tinyxml2::XMLElement* element;
        std::string name;
        std::size_t length;
    };
    std::vector<Pending> pending;
    auto pushChildren = [&](const tinyxml2::XMLElement& parent, const std::string& prefix, std::size_t length) {
        const size_t first = pending.size();
        for (const tinyxml2::XMLElement* child = parent.FirstChildElement(); child;
             child = child->NextSiblingElement()) {
            // The raw name is never shorter than its unescaped piece, so the
            // lengths bound the names without building them.
            const std::size_t childLength = (length ? length + 1 : 0) + std::strlen(child->Name());
            std::string name;
            if (names) {
                const std::string piece = decodeXmlName(child->Name());
                name = prefix.empty() ? piece : prefix + "." + piece;
            }
            pending.push_back({child, std::move(name), childLength});
        }
        std::reverse(pending.begin() + first, pending.end());
    };
    pushChildren(project, std::string(), 0);
    while (!pending.empty()) {
        Pending next = std::move(pending.back());
        pending.pop_back();
        if (const char* value = next.element->Attribute("value"))
            if (!visit(next.name, next.length, value))
                return;
        pushChildren(*next.element, next.name, next.length);
    }
}

}  // namespace

ProjectRefusal variablesBreach(const tinyxml2::XMLElement& project)
{
    std::size_t count = 0, bytes = 0;
    ProjectRefusal breach = ProjectRefusal::None;
    walkVariables(project, false, [&](const std::string&, std::size_t length, const char* value) {
        bytes += length + std::strlen(value);
        if (++count > kMaxProjectVariables)
            breach = ProjectRefusal::Variables;
        else if (bytes > kMaxProjectVariableBytes)
            breach = ProjectRefusal::VariableBytes;
        return breach == ProjectRefusal::None;
    });
    return breach;
}

void readVariables(Tarnel::Config& store, const tinyxml2::XMLElement& project)
{
    walkVariables(project, true, [&store](const std::string& name, std::size_t, const char* value) {
        store.Insert(name, value, true);
        return true;
    });
}
