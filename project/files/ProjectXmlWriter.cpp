/*
 * Builds the document in memory and writes it out whole in save. The constructor makes the
 * declaration and "project"; addVariables grows a tree below it, cutting names with
 * splitVariableName and turning each piece into a valid element name. For image projects addImages
 * must come before the first addFrame, which appends to the element it made. The document owns all
 * elements, so _project and _images are plain pointers that live as long as it does.
 */
#include "project/files/ProjectXmlWriter.h"

#include "framework/config/NumberText.h"
#include "project/files/FramePaths.h"
#include "project/files/SaveFile.h"
#include "project/files/XmlNameEscape.h"
#include "project/frame/OrvaneFrame.h"

#include <QFileInfo>

#include <tinyxml2.h>

#include <cstdio>
#include <initializer_list>

namespace {

// "%.17g": every double reads back to the same bits.
std::string exactNumber(double value)
{
    return Tarnel::RealToGeneralText(value, 17);
}

// Names and values are paired by position, so both lists must have the same length: a missing
// value would be read past the end of its list.
void setNumbers(tinyxml2::XMLElement* element, std::initializer_list<const char*> names,
                std::initializer_list<double> values)
{
    auto value = values.begin();
    for (const char* name : names)
        element->SetAttribute(name, exactNumber(*value++).c_str());
}

// Saving sets a camera's variables under its name with escaped dots
// ("Cam\.v2.Paraments"), which reads back with plain dots
// ("Cam.v2.Paraments"): the variable an opened project holds already. Both
// written, the file would hold the camera twice, under two element trees.
bool hasEscapedTwin(const std::string& name, const std::map<std::string, std::string>& texts)
{
    const size_t last = name.rfind('.');
    // A name with a single dot, such as "Cam.Paraments", has nothing to escape before its last
    // dot. Its twin would be the name itself, and without this test it would always be found and
    // left out.
    if (name.find('\\') != std::string::npos || last == std::string::npos || name.find('.') == last)
        return false;
    return texts.count(escapeDots(name.substr(0, last)) + name.substr(last)) != 0;
}

}  // namespace

// Backslashes already there are copied as they are. splitVariableName still gives back the exact
// name as one piece, since it drops only the backslash directly before a dot.
std::string escapeDots(const std::string& name)
{
    std::string escaped;
    for (char c : name) {
        if (c == '.')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// For example "Cam\.v2.Paraments" gives "Cam.v2" and "Paraments", while "Lens1.5.k" gives
// "Lens1.5" and "k". There is at least one piece, an empty one for an empty name, so callers may
// use back().
std::vector<std::string> splitVariableName(const std::string& name)
{
    std::vector<std::string> pieces(1);
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        // At the end of the name the zero stands for no character, so a closing dot still opens a
        // last, empty piece.
        const char next = i + 1 < name.size() ? name[i + 1] : '\0';
        if (c == '\\' && next == '.') {
            pieces.back() += '.';
            ++i;
        } else if (c == '.' && !(next >= '0' && next <= '9')) {
            pieces.emplace_back();
        } else {
            pieces.back() += c;
        }
    }
    return pieces;
}

ProjectXmlWriter::ProjectXmlWriter() : _doc(std::make_unique<tinyxml2::XMLDocument>())
{
    _doc->InsertEndChild(_doc->NewDeclaration());
    _project = _doc->NewElement("project");
    _doc->InsertEndChild(_project);
}

ProjectXmlWriter::~ProjectXmlWriter() = default;

void ProjectXmlWriter::addVariables(const std::map<std::string, std::string>& texts)
{
    for (const auto& [name, text] : texts) {
        if (hasEscapedTwin(name, texts))
            continue;
        const std::vector<std::string> pieces = splitVariableName(name);
        tinyxml2::XMLElement* parent = _project;
        for (size_t i = 0; i + 1 < pieces.size(); ++i) {
            const std::string element = encodeXmlName(pieces[i]);
            // Elements on the way down are shared. In the map's order "A.B" comes before "A.B.C",
            // so the element holding the value of A.B is found here and becomes the parent of C.
            tinyxml2::XMLElement* child = parent->FirstChildElement(element.c_str());
            if (!child)
                child = parent->InsertNewChildElement(element.c_str());
            parent = child;
        }
        // The last element is always a new one, never looked up: adding the same variables a
        // second time would store them twice.
        parent->InsertNewChildElement(encodeXmlName(pieces.back()).c_str())->SetAttribute("value", text.c_str());
    }
}

void ProjectXmlWriter::addImages()
{
    _images = _doc->NewElement("images");
    _doc->InsertEndChild(_images);
}

// Each group of numbers is written only when the frame's getter answers true, so a missing element
// means the frame had no such value. The two points are reused from one getter to the next.
void ProjectXmlWriter::addFrame(OrvaneFrame& frame, const QString& projectFolder)
{
    tinyxml2::XMLElement* element = _images->InsertNewChildElement("OrvaneFrame");
    element->SetAttribute("image", storedImagePath(frame._imagePath, projectFolder).constData());
    element->SetAttribute("timestamp", exactNumber(frame._timestamp).c_str());

    Point3d triple;
    Point2d pair;
    if (frame.lonLatAlt(triple, 0))
        setNumbers(element->InsertNewChildElement("gps"), {"longtitude", "latitude", "altitude"},
                   {triple.x, triple.y, triple.z});
    if (frame.lonLatAltSigma(triple, 0))
        setNumbers(element->InsertNewChildElement("gpsSigma"), {"longtitude", "latitude", "altitude"},
                   {triple.x, triple.y, triple.z});
    if (frame.height(pair, 0))
        setNumbers(element->InsertNewChildElement("height"), {"value", "sigma"}, {pair.x, pair.y});
    if (frame.pitchYawRoll(triple, 0))
        setNumbers(element->InsertNewChildElement("attitude"), {"pitch", "yaw", "roll"},
                   {triple.x, triple.y, triple.z});
    if (frame.PYRSigma(triple, 0))
        setNumbers(element->InsertNewChildElement("attitudeSigma"), {"pitch", "yaw", "roll"},
                   {triple.x, triple.y, triple.z});
}

Tarnel::WriteResult ProjectXmlWriter::save(const QString& file)
{
    tinyxml2::XMLPrinter printer;
    _doc->Print(&printer);
    const QFileInfo info(file);
    // CStrSize counts the closing zero, which must not end up in the file.
    const Tarnel::WriteResult result =
        replaceProjectFile(info.absolutePath(), info.fileName(), QByteArray(printer.CStr(), printer.CStrSize() - 1));
    if (result)
        return result;
    // The library did not do the writing and has no error to report, so its message is composed
    // here, with this one error whatever the cause was.
    const tinyxml2::XMLError error = tinyxml2::XML_ERROR_FILE_COULD_NOT_BE_OPENED;
    std::printf("Error=%s ErrorID=%d (0x%x) Line number=0: filename=%s\n",
                tinyxml2::XMLDocument::ErrorIDToName(error), error, error, file.toLocal8Bit().constData());
    std::fflush(stdout);
    return result;
}
