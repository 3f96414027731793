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

// False when the file cannot be read, is empty, does not parse, or has no
// top-level "project" element.
bool loadConfigXml(Tarnel::Config& store, const std::string& file);

// Parses the file into doc and reads its first top-level "project" element
// into the store; that element, or null where loadConfigXml gives false.
const tinyxml2::XMLElement* readProjectXml(tinyxml2::XMLDocument& doc, Tarnel::Config& store,
                                           const std::string& file);
