#pragma once
// Reading the variables of a project file's XML form into a store. Every
// element below "project" that has a "value" attribute gives one variable,
// named by the (unescaped) element names on its path joined with '.'. The
// store is not cleared first: other variables keep their text.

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
};

// Parses the file into doc and reads its first top-level "project" element
// into the store, which `project` then points to (null otherwise).
ProjectFileForm readProjectXml(tinyxml2::XMLDocument& doc, Tarnel::Config& store, const std::string& file,
                               const tinyxml2::XMLElement*& project);

// False when the file cannot be read, is empty, does not parse, or has no
// top-level "project" element.
bool loadConfigXml(Tarnel::Config& store, const std::string& file);

// The variables of a project file of either form: the XML form, else the
// configuration script. A file that is XML is never run as a script, whatever
// fails in it: its lines were not written to be commands. False when the file
// cannot be read or is XML without a "project" element. The form it was
// read in goes to `form` when one is given.
bool loadProjectVariables(Tarnel::Config& store, const std::string& file, ProjectFileForm* form = nullptr);
