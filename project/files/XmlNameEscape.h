#pragma once
// Variable names are stored in project files as nested XML elements, one per
// name piece. Pieces that are no valid element name (empty, beginning with a
// digit, '-' or '.', or holding blanks, '/', '(', '&', ':', non-ASCII bytes
// and the like) are written with "_xHH_" escapes of the offending bytes (HH:
// two upper-case hex digits), and an empty piece as "_x_". A '_' followed by
// 'x' is escaped as well, so that every escape read back was written as one.
// Pieces that are valid names and hold no "_x" pass through unchanged.

#include <string>

std::string encodeXmlName(const std::string& piece);

// Undoes encodeXmlName; text that is no escape is taken as it is.
std::string decodeXmlName(const std::string& name);
