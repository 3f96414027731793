#pragma once
// Builds the XML form of a project file: the variables under "project" as
// a tree of elements cut at the dots of their names, and for image projects
// the frames under "images".

#include "framework/util/ReplaceFile.h"

#include <QString>

#include <map>
#include <memory>
#include <string>
#include <vector>

class OrvaneFrame;

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

// The pieces a variable name is stored under. A dot ends a piece unless a
// backslash comes before it (the backslash is dropped) or a digit after it.
std::vector<std::string> splitVariableName(const std::string& name);
// The name with a backslash before each dot: stored as one piece.
std::string escapeDots(const std::string& name);

class ProjectXmlWriter {
public:
    ProjectXmlWriter();
    ~ProjectXmlWriter();

    // Appends every variable, in the map's (byte) order, below "project";
    // a name with plain dots is left out when its twin with escaped dots
    // (which reads back as the same name) is there.
    void addVariables(const std::map<std::string, std::string>& texts);
    // Adds the (empty) "images" element after "project".
    void addImages();
    // Appends the frame to "images"; its image path is stored relative to
    // the project folder when it lies below it.
    void addFrame(OrvaneFrame& frame, const QString& projectFolder);

    // Replaces the file with the document, following no link in its folder.
    // When the file cannot be written the report goes to standard output, as
    // the XML library prints its errors, and the old file stays.
    Tarnel::WriteResult save(const QString& file);

private:
    std::unique_ptr<tinyxml2::XMLDocument> _doc;
    tinyxml2::XMLElement* _project;
    tinyxml2::XMLElement* _images = nullptr;
};
