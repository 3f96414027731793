#include "project/files/ConfigXml.h"

#include "framework/config/Config.h"
#include "project/files/RegularFile.h"
#include "project/files/XmlNameEscape.h"

#include <tinyxml2.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Depth first in document order, an element's own variable before those of
// its children; a stack rather than recursion, so nesting costs no stack.
void readVariables(Tarnel::Config& store, const tinyxml2::XMLElement& project)
{
    std::vector<std::pair<const tinyxml2::XMLElement*, std::string>> pending;
    auto pushChildren = [&pending](const tinyxml2::XMLElement& parent, const std::string& prefix) {
        const size_t first = pending.size();
        for (const tinyxml2::XMLElement* child = parent.FirstChildElement(); child;
             child = child->NextSiblingElement()) {
            const std::string piece = decodeXmlName(child->Name());
            pending.emplace_back(child, prefix.empty() ? piece : prefix + "." + piece);
        }
        std::reverse(pending.begin() + first, pending.end());
    };
    pushChildren(project, std::string());
    while (!pending.empty()) {
        auto [element, name] = std::move(pending.back());
        pending.pop_back();
        if (const char* value = element->Attribute("value"))
            store.Insert(name, value, true);
        pushChildren(*element, name);
    }
}

}  // namespace

const tinyxml2::XMLElement* readProjectXml(tinyxml2::XMLDocument& doc, Tarnel::Config& store,
                                           const std::string& file)
{
    if (!isRegularFile(file) || doc.LoadFile(file.c_str()) != tinyxml2::XML_SUCCESS)
        return nullptr;
    const tinyxml2::XMLElement* project = doc.FirstChildElement("project");
    if (project)
        readVariables(store, *project);
    return project;
}

bool loadConfigXml(Tarnel::Config& store, const std::string& file)
{
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    return readProjectXml(doc, store, file) != nullptr;
}
