#include "project/files/ConfigXml.h"

#include "framework/config/Config.h"
#include "project/files/FileLimits.h"
#include "project/files/XmlNameEscape.h"
#include "project/frame/OrvaneLog.h"

#include <tinyxml2.h>

#include <algorithm>
#include <string_view>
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

// Scripts never begin with markup; a damaged XML file does.
bool beginsAsXml(std::string_view text)
{
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, byteOrderMark.size()) == byteOrderMark)
        text.remove_prefix(byteOrderMark.size());
    const size_t first = text.find_first_not_of(" \t\n\v\f\r");
    return first != std::string_view::npos && text[first] == '<';
}

// Every element begins with '<' and every attribute holds '=': their count
// bounds what the parse builds.
std::size_t markupCount(const std::string& text)
{
    return std::size_t(std::count_if(text.begin(), text.end(), [](char c) { return c == '<' || c == '='; }));
}

}  // namespace

ProjectFileForm readProjectXml(tinyxml2::XMLDocument& doc, Tarnel::Config& store, const std::string& file,
                               const tinyxml2::XMLElement*& project)
{
    project = nullptr;
    std::string bytes, why;
    switch (Tarnel::readBounded(file, kProjectFileLimit, bytes, why)) {
    case Tarnel::ReadResult::Read:
        break;
    case Tarnel::ReadResult::Unopened:
        return ProjectFileForm::Script;
    case Tarnel::ReadResult::Refused:
        orvaneLog().stream << why;
        return ProjectFileForm::Refused;
    }
    if (markupCount(bytes) > kMaxProjectMarkup) {
        orvaneLog().stream << "Not read: project file " << file << " holds more than " << kMaxProjectMarkup
                           << " elements and attributes.";
        return ProjectFileForm::Refused;
    }
    if (doc.Parse(bytes.data(), bytes.size()) == tinyxml2::XML_SUCCESS)
        project = doc.FirstChildElement("project");
    if (project) {
        readVariables(store, *project);
        return ProjectFileForm::Xml;
    }
    return beginsAsXml(bytes) ? ProjectFileForm::NotProject : ProjectFileForm::Script;
}

bool loadConfigXml(Tarnel::Config& store, const std::string& file)
{
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    const tinyxml2::XMLElement* project = nullptr;
    return readProjectXml(doc, store, file, project) == ProjectFileForm::Xml;
}

bool loadProjectVariables(Tarnel::Config& store, const std::string& file, ProjectFileForm* form)
{
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    const tinyxml2::XMLElement* project = nullptr;
    const ProjectFileForm read = readProjectXml(doc, store, file, project);
    if (form)
        *form = read;
    switch (read) {
    case ProjectFileForm::Xml:
        return true;
    case ProjectFileForm::NotProject:
    case ProjectFileForm::Refused:
        return false;
    case ProjectFileForm::Script:
        break;
    }
    return store.ParseFile(file);
}
