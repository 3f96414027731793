#pragma once
// The one reader of project files, for the window's projects, the datasets,
// the tests and the fuzzer alike: a file read and parsed once, its variables
// put into a store, and the document of the XML form kept for whoever builds
// the frames its "images" element lists.
//
// The XML form: every element below "project" that has a "value" attribute
// gives one variable, named by the (unescaped) element names on its path
// joined with '.'. The store is not cleared first: other variables keep
// their text. A file past the bounds of a project file is refused, which is
// logged with the reason.

#include "project/files/ProjectFileForm.h"

#include <QCoreApplication>

#include <atomic>
#include <memory>
#include <string>

namespace Tarnel {
class Config;
}
namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

class ProjectDocument {
    Q_DECLARE_TR_FUNCTIONS(ProjectDocument)
public:
    ProjectDocument();
    ~ProjectDocument();
    ProjectDocument(const ProjectDocument&) = delete;
    ProjectDocument& operator=(const ProjectDocument&) = delete;

    // The variables of the file in either form: the XML form, whose
    // document stays, else the configuration script. A file that is XML is
    // never run as a script, whatever fails in it: its lines were not
    // written to be commands. For the XML form every variable goes into the
    // store, or none when they break their bounds. Once `cancelled` is set
    // the reading ends within a fraction of a second, leaving the store as it
    // was. False when the file cannot be read, is XML without a "project"
    // element, is refused or was cancelled.
    bool read(Tarnel::Config& store, const std::string& file, const std::atomic<bool>* cancelled = nullptr);
    // The XML form alone: a file that is not XML is left for the caller
    // (the form Script), and nothing is run.
    ProjectFileForm readXml(Tarnel::Config& store, const std::string& file,
                            const std::atomic<bool>* cancelled = nullptr);
    // What the file turned out to be in the last read.
    ProjectFileForm form() const { return form_; }
    // The first top-level "images" element after "project"; null without
    // one, or when the file was not read as XML.
    const tinyxml2::XMLElement* images() const;
    // Lets go of the document, which is several times the file's size.
    void release();

private:
    std::unique_ptr<tinyxml2::XMLDocument> doc_;
    const tinyxml2::XMLElement* project_ = nullptr;
    ProjectFileForm form_ = ProjectFileForm::Script;
};
