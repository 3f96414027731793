#pragma once
// Reading the variables of a project file's XML form into a store. Every
// element below "project" that has a "value" attribute gives one variable,
// named by the (unescaped) element names on its path joined with '.'. The
// store is not cleared first: other variables keep their text.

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

// What a project file turned out to be.
enum class ProjectFileForm {
    Xml,         // its top-level "project" element was read into the store
    NotProject,  // XML (or text that begins as XML) without a "project" element
    Script,      // no XML: the script form, or a file that cannot be opened
    Refused,     // past the bounds of a project file (which is logged): not read in either form
    Cancelled,   // the reader was asked to stop before it was done; the store is as it was
};

// A project file read and parsed once: its variables go into the store, and
// the document of the XML form stays for whoever builds the frames its
// "images" element lists.
class ProjectDocument {
public:
    ProjectDocument();
    ~ProjectDocument();
    ProjectDocument(const ProjectDocument&) = delete;
    ProjectDocument& operator=(const ProjectDocument&) = delete;

    // The variables of the file in either form: the XML form, whose
    // document stays, else the configuration script. A file that is XML is
    // never run as a script, whatever fails in it: its lines were not
    // written to be commands. For the XML form every variable goes into the
    // store, or none when they break their bounds. A set `cancelled` stops
    // the reading between its steps. False when the file cannot be read, is
    // XML without a "project" element, is refused or was cancelled.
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

// False when the file cannot be read, is empty, does not parse, or has no
// top-level "project" element.
bool loadConfigXml(Tarnel::Config& store, const std::string& file);

// The variables of a project file of either form, as ProjectDocument::read
// reads them, without keeping the document. The form it was read in goes to
// `form` when one is given.
bool loadProjectVariables(Tarnel::Config& store, const std::string& file, ProjectFileForm* form = nullptr);
