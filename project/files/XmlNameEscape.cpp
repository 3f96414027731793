/*
 * Maps a name piece to a valid XML element name and back, byte by byte. Encoding and decoding must
 * agree on the escape's form: changing one alone would misread names in saved files.
 */
#include "project/files/XmlNameEscape.h"

namespace {

const char emptyPiece[] = "_x_";
const char hexDigits[] = "0123456789ABCDEF";

bool isLetter(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// Digits, '-' and '.' are kept only after the first byte, where XML allows them. The '_' of "_x"
// is escaped, so a piece that reads "_x20_" is not taken for a blank later.
bool keptAsIs(const std::string& piece, size_t i)
{
    const unsigned char c = piece[i];
    if (isLetter(c))
        return true;
    if (c == '_')
        return i + 1 >= piece.size() || piece[i + 1] != 'x';
    return i > 0 && (isDigit(c) || c == '-' || c == '.');
}

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string encodeXmlName(const std::string& piece)
{
    if (piece.empty())
        return emptyPiece;
    std::string name;
    name.reserve(piece.size());
    for (size_t i = 0; i < piece.size(); ++i) {
        if (keptAsIs(piece, i)) {
            name += piece[i];
            continue;
        }
        // Unsigned, so that bytes above 127 also give two indexes from 0 to 15. "3D view" becomes
        // "_x33_D_x20_view".
        const unsigned char c = piece[i];
        name += "_x";
        name += hexDigits[c >> 4];
        name += hexDigits[c & 15];
        name += '_';
    }
    return name;
}

std::string decodeXmlName(const std::string& name)
{
    if (name == emptyPiece)
        return std::string();
    std::string piece;
    piece.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        // All five characters of an escape must be there, and hexValue takes no lower-case digits:
        // "_xab_" stays plain text.
        if (name[i] == '_' && i + 4 < name.size() && name[i + 1] == 'x' && name[i + 4] == '_') {
            const int high = hexValue(name[i + 2]), low = hexValue(name[i + 3]);
            if (high >= 0 && low >= 0) {
                piece += static_cast<char>(high * 16 + low);
                i += 4;
                continue;
            }
        }
        piece += name[i];
    }
    return piece;
}
