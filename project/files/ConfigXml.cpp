#include "project/files/ConfigXml.h"

#include "framework/config/Config.h"
#include "project/files/FileLimits.h"
#include "project/files/XmlNameEscape.h"
#include "project/frame/OrvaneLog.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace {

bool isCancelled(const std::atomic<bool>* cancelled)
{
    return cancelled && cancelled->load();
}

bool isXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Depth first in document order, an element's own variable before those of
// its children; a stack rather than recursion, so nesting costs no stack.
// `visit` gets each element with a "value" and its name's length when
// `names` is false, or with the name itself when it is true.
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

// Why the variables under "project" would cost the store more than a
// project file may; empty when they keep within the bounds. Names are
// measured before any is built: nested elements repeat their ancestors'
// names in every variable below them.
std::string variablesBreach(const tinyxml2::XMLElement& project)
{
    std::size_t count = 0, bytes = 0;
    std::string breach;
    walkVariables(project, false, [&](const std::string&, std::size_t length, const char* value) {
        bytes += length + std::strlen(value);
        if (++count > kMaxProjectVariables)
            breach = "holds more than " + std::to_string(kMaxProjectVariables) + " variables";
        else if (bytes > kMaxProjectVariableBytes)
            breach = "holds variables of more than " + std::to_string(kMaxProjectVariableBytes) + " bytes";
        return breach.empty();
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

// Scripts never begin with markup; a damaged XML file does.
bool beginsAsXml(std::string_view text)
{
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, byteOrderMark.size()) == byteOrderMark)
        text.remove_prefix(byteOrderMark.size());
    const size_t first = text.find_first_not_of(" \t\n\v\f\r");
    return first != std::string_view::npos && text[first] == '<';
}

// What the parse builds: a node for every '<' (elements, closing tags,
// comments and the like counted alike), an attribute for every '=', and a
// text node for every run of text between tags that is not white space. A
// '>' or '=' inside a value only counts once too many.
std::size_t markupCount(std::string_view text)
{
    std::size_t count = std::size_t(std::count(text.begin(), text.end(), '<')) +
                        std::size_t(std::count(text.begin(), text.end(), '='));
    // Text runs begin after a '>', or at the start.
    for (std::size_t at = 0; at < text.size();) {
        while (at < text.size() && isXmlSpace(text[at]))
            ++at;
        if (at < text.size() && text[at] != '<')
            ++count;
        const void* end = std::memchr(text.data() + at, '>', text.size() - at);
        if (!end)
            break;
        at = std::size_t(static_cast<const char*>(end) - text.data()) + 1;
    }
    return count;
}

}  // namespace

ProjectDocument::ProjectDocument() = default;

ProjectDocument::~ProjectDocument() = default;

ProjectFileForm ProjectDocument::readXml(Tarnel::Config& store, const std::string& file,
                                         const std::atomic<bool>* cancelled)
{
    release();
    form_ = ProjectFileForm::Refused;
    std::string bytes, why;
    switch (Tarnel::readBounded(file, kProjectFileLimit, bytes, why)) {
    case Tarnel::ReadResult::Read:
        break;
    case Tarnel::ReadResult::Unopened:
        return form_ = ProjectFileForm::Script;
    case Tarnel::ReadResult::Refused:
        orvaneLog().stream << why;
        return form_;
    }
    if (isCancelled(cancelled))
        return form_ = ProjectFileForm::Cancelled;
    if (markupCount(bytes) > kMaxProjectMarkup) {
        orvaneLog().stream << "Not read: project file " << file << " holds more than " << kMaxProjectMarkup
                           << " elements, attributes and texts.";
        return form_;
    }
    doc_ = std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
    const bool parsed = doc_->Parse(bytes.data(), bytes.size()) == tinyxml2::XML_SUCCESS;
    const bool xml = beginsAsXml(bytes);
    // The parser keeps a copy of its own.
    std::string().swap(bytes);
    if (parsed)
        project_ = doc_->FirstChildElement("project");
    if (!project_) {
        release();
        return form_ = xml ? ProjectFileForm::NotProject : ProjectFileForm::Script;
    }
    if (isCancelled(cancelled)) {
        release();
        return form_ = ProjectFileForm::Cancelled;
    }
    const std::string breach = variablesBreach(*project_);
    if (!breach.empty()) {
        orvaneLog().stream << "Not read: project file " << file << " " << breach << ".";
        release();
        return form_;
    }
    readVariables(store, *project_);
    return form_ = ProjectFileForm::Xml;
}

bool ProjectDocument::read(Tarnel::Config& store, const std::string& file, const std::atomic<bool>* cancelled)
{
    switch (readXml(store, file, cancelled)) {
    case ProjectFileForm::Xml:
        return true;
    case ProjectFileForm::NotProject:
    case ProjectFileForm::Refused:
    case ProjectFileForm::Cancelled:
        return false;
    case ProjectFileForm::Script:
        break;
    }
    return store.ParseFile(file);
}

const tinyxml2::XMLElement* ProjectDocument::images() const
{
    return project_ ? project_->NextSiblingElement("images") : nullptr;
}

void ProjectDocument::release()
{
    project_ = nullptr;
    doc_.reset();
}

bool loadConfigXml(Tarnel::Config& store, const std::string& file)
{
    return ProjectDocument().readXml(store, file) == ProjectFileForm::Xml;
}

bool loadProjectVariables(Tarnel::Config& store, const std::string& file, ProjectFileForm* form)
{
    ProjectDocument document;
    const bool read = document.read(store, file);
    if (form)
        *form = document.form();
    return read;
}
