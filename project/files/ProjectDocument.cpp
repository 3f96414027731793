/*
 * Turns the result of parseProjectXml into effects: a log line for a refused file, or variables in
 * the store and a kept document for the XML form. readXml drops the previous document first and
 * touches the store only after the parse has succeeded and the stop flag has been looked at once
 * more. read goes on to the store's own script parser only when readXml answers Script.
 */
#include "project/files/ProjectDocument.h"

#include "framework/config/Config.h"
#include "project/files/FileLimits.h"
#include "project/files/ProjectXmlParse.h"
#include "project/frame/OrvaneLog.h"

#include <QString>

#include <tinyxml2.h>

#include <cstddef>
#include <utility>

namespace {

// The sentence that tells a bound a file broke, with the file and the bound
// still to fill in.
std::pair<QString, std::size_t> boundBroken(ProjectRefusal refusal)
{
    switch (refusal) {
    case ProjectRefusal::Markup:
        return {ProjectDocument::tr("Not read: project file %1 holds more than %2 elements, attributes and texts."),
                kMaxProjectMarkup};
    case ProjectRefusal::Attributes:
        return {ProjectDocument::tr("Not read: project file %1 has a tag with more than %2 attributes."),
                kMaxTagAttributes};
    case ProjectRefusal::Depth:
        return {ProjectDocument::tr("Not read: project file %1 nests elements more than %2 deep."), kMaxElementDepth};
    case ProjectRefusal::Variables:
        return {ProjectDocument::tr("Not read: project file %1 holds more than %2 variables."), kMaxProjectVariables};
    case ProjectRefusal::VariableBytes:
        return {ProjectDocument::tr("Not read: project file %1 holds variables of more than %2 bytes."),
                kMaxProjectVariableBytes};
    case ProjectRefusal::Script:
        return {ProjectDocument::tr("Not read: project file %1 is a script of more than %2 bytes."),
                kMaxProjectScriptBytes};
    // Unreadable brings its own text and None is no refusal, so neither has a sentence here.
    case ProjectRefusal::Unreadable:
    case ProjectRefusal::None:
        break;
    }
    return {};
}

QString refusalReason(const ParsedProjectXml& parsed, const QString& file)
{
    if (parsed.refusal == ProjectRefusal::Unreadable)
        return QString::fromLocal8Bit(parsed.unreadable.c_str());
    const auto [sentence, bound] = boundBroken(parsed.refusal);
    return sentence.arg(file).arg(bound);
}

}  // namespace

// Defined here, where tinyxml2 is included: the header only declares XMLDocument, and unique_ptr
// needs the full type to delete it.
ProjectDocument::ProjectDocument() = default;

ProjectDocument::~ProjectDocument() = default;

ProjectFileForm ProjectDocument::readXml(Tarnel::Config& store, const std::string& file,
                                         const std::atomic<bool>* cancelled)
{
    // Done before anything can fail, so images() cannot answer from the file read before.
    release();
    ParsedProjectXml parsed = parseProjectXml(file, cancelled);
    if (parsed.form == ProjectFileForm::Refused)
        orvaneLog().stream << refusalReason(parsed, QString::fromLocal8Bit(file.c_str())).toUtf8().constData();
    if (parsed.form != ProjectFileForm::Xml)
        return form_ = parsed.form;
    // The last chance to leave the store as it was.
    if (cancelled && cancelled->load())
        return form_ = ProjectFileForm::Cancelled;
    // The stop flag is not looked at inside this loop, so the variables go in as a whole.
    for (const ProjectVariable& variable : parsed.variables)
        store.Insert(variable.name, variable.value, true);
    // Moving the owner leaves the document at its address, so parsed.project still points into it.
    doc_ = std::move(parsed.document);
    project_ = parsed.project;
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
    // form() stays Script here, whether or not this parse succeeds.
    return store.ParseFile(file);
}

const tinyxml2::XMLElement* ProjectDocument::images() const
{
    // "images" is looked for beside "project", not inside it. The pointer belongs to the document
    // and ends with release() or the next read.
    return project_ ? project_->NextSiblingElement("images") : nullptr;
}

void ProjectDocument::release()
{
    // project_ points into the document, so the two are cleared together.
    project_ = nullptr;
    doc_.reset();
}
