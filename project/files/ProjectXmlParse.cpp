/*
 * Turns a project file into a ParsedProjectXml in steps ordered by cost: a bounded read, a count
 * of the markup, the XML parse, then the measuring and naming of the variables. parseProjectXml
 * hands these steps to LeavableWork, and parseSteps asks the stop function between them. Every
 * early way out gives a form that says why, and only the last step sets Xml.
 */
#include "project/files/ProjectXmlParse.h"

#include "framework/util/BoundedRead.h"
#include "project/files/FileLimits.h"
#include "project/files/ProjectVariables.h"
#include "project/files/XmlMarkup.h"
#include "project/threads/LeavableWork.h"

#include <tinyxml2.h>

#include <functional>
#include <memory>
#include <string_view>
#include <utility>

namespace {

ParsedProjectXml ended(ProjectFileForm form, ProjectRefusal refusal = ProjectRefusal::None)
{
    ParsedProjectXml parsed;
    parsed.form = form;
    parsed.refusal = refusal;
    return parsed;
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

// The first bound broken decides the refusal, in the order parts, attributes, depth. This runs on
// scripts too, since nothing has yet told them from XML.
ProjectRefusal markupBreach(std::string_view text)
{
    const XmlMarkup markup = measureXmlMarkup(text);
    if (markup.parts > kMaxProjectMarkup)
        return ProjectRefusal::Markup;
    if (markup.mostAttributes > kMaxTagAttributes)
        return ProjectRefusal::Attributes;
    if (markup.deepest > kMaxElementDepth)
        return ProjectRefusal::Depth;
    return ProjectRefusal::None;
}

// Every step, each after asking `stop`.
ParsedProjectXml parseSteps(const std::string& file, const std::function<bool()>& stop)
{
    ParsedProjectXml parsed;
    std::string bytes;
    switch (Tarnel::readBounded(file, kProjectFileLimit, bytes, parsed.unreadable)) {
    case Tarnel::ReadResult::Read:
        break;
    case Tarnel::ReadResult::Unopened:
        return ended(ProjectFileForm::Script);
    // Returned as it is, not through ended(), because readBounded has put its explanation into
    // parsed.unreadable and a fresh result would lose it.
    case Tarnel::ReadResult::Refused:
        parsed.form = ProjectFileForm::Refused;
        parsed.refusal = ProjectRefusal::Unreadable;
        return parsed;
    }
    if (stop())
        return ended(ProjectFileForm::Cancelled);
    // Before the parser sees the text: what it would cost is told by the text.
    const ProjectRefusal breach = markupBreach(bytes);
    if (breach != ProjectRefusal::None)
        return ended(ProjectFileForm::Refused, breach);
    if (stop())
        return ended(ProjectFileForm::Cancelled);
    parsed.document = std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
    if (parsed.document->Parse(bytes.data(), bytes.size()) == tinyxml2::XML_SUCCESS)
        parsed.project = parsed.document->FirstChildElement("project");
    // Reached when the parse fails or when it finds no top-level "project". An empty file comes
    // here as well and, not beginning with '<', counts as a script.
    if (!parsed.project) {
        if (beginsAsXml(bytes))
            return ended(ProjectFileForm::NotProject);
        // Its parse cannot be stopped half way.
        if (bytes.size() > kMaxProjectScriptBytes)
            return ended(ProjectFileForm::Refused, ProjectRefusal::Script);
        return ended(ProjectFileForm::Script);
    }
    // The parser keeps a copy of its own.
    std::string().swap(bytes);
    if (stop())
        return ended(ProjectFileForm::Cancelled);
    const ProjectRefusal variables = variablesBreach(*parsed.project, stop);
    // Asked before the result is looked at: a stopped measurement also answers None, which would
    // pass for variables within their bounds.
    if (stop())
        return ended(ProjectFileForm::Cancelled);
    if (variables != ProjectRefusal::None)
        return ended(ProjectFileForm::Refused, variables);
    parsed.variables = projectVariables(*parsed.project, stop);
    // A stopped walk gives only the variables found so far, so the list counts as complete only
    // after this check.
    if (stop())
        return ended(ProjectFileForm::Cancelled);
    parsed.form = ProjectFileForm::Xml;
    return parsed;
}

}  // namespace

// Defined here because the header only declares XMLDocument, and destroying the unique_ptr needs
// the whole type.
ParsedProjectXml::ParsedProjectXml() = default;
ParsedProjectXml::ParsedProjectXml(ParsedProjectXml&&) noexcept = default;
ParsedProjectXml& ParsedProjectXml::operator=(ParsedProjectXml&&) noexcept = default;
ParsedProjectXml::~ParsedProjectXml() = default;

ParsedProjectXml parseProjectXml(const std::string& file, const std::atomic<bool>* cancelled)
{
    // Shared with the work, which may outlive this call after a cancel and still write its result;
    // the file name is captured by value for the same reason.
    auto parsed = std::make_shared<ParsedProjectXml>();
    const auto parse = [parsed, file](const std::atomic<bool>& stop) {
        *parsed = parseSteps(file, [&stop] { return stop.load(); });
    };
    if (!LeavableWork::run("project parse", parse, cancelled))
        return ended(ProjectFileForm::Cancelled);
    // Moving keeps the document at its address on the heap, so project and the variables' values
    // still point into it.
    return std::move(*parsed);
}
