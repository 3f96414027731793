/*
 * Narrows a packet to its XML before tinyxml2 sees it: the trailer goes first, then leading
 * blanks, then a byte order mark. These steps only move the ends of a view into the caller's
 * bytes. A packet that fails on the way gives the same empty list as a description without
 * attributes.
 */
#include "project/exif/XmpPacket.h"

#include <tinyxml2.h>

#include <algorithm>

namespace {

constexpr std::string_view packetEnd = "<?xpacket end=";
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

std::string_view withoutTrailer(std::string_view packet)
{
    // A packet of 14 bytes or fewer cannot hold the trailer and a byte after it; this also keeps
    // end() - 1 valid.
    if (packet.size() <= packetEnd.size())
        return packet;
    // The trailer is only looked for where at least one byte would follow it.
    const auto searchEnd = packet.end() - 1;
    const auto found = std::search(packet.begin(), searchEnd, packetEnd.begin(), packetEnd.end());
    return found == searchEnd ? packet : packet.substr(0, static_cast<size_t>(found - packet.begin()));
}

std::string_view withoutLeadingBlanks(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t\n\v\f\r");
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

}  // namespace

XmpAttributes parseXmpPacket(std::string_view packet)
{
    std::string_view xml = withoutLeadingBlanks(withoutTrailer(packet));
    if (xml.substr(0, byteOrderMark.size()) == byteOrderMark)
        xml.remove_prefix(byteOrderMark.size());

    tinyxml2::XMLDocument document;
    // The length is passed because the view ends where the trailer was cut off, not at a NUL.
    if (xml.empty() || document.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS)
        return {};
    const tinyxml2::XMLElement* meta = document.FirstChildElement("x:xmpmeta");
    if (!meta)
        meta = document.FirstChildElement("xmp:xmpmeta");
    const tinyxml2::XMLElement* rdf = meta ? meta->FirstChildElement("rdf:RDF") : nullptr;
    const tinyxml2::XMLElement* description = rdf ? rdf->FirstChildElement("rdf:Description") : nullptr;
    if (!description)
        return {};

    // Copied into strings, since the names and values belong to the document, which dies on
    // return.
    XmpAttributes attributes;
    for (const tinyxml2::XMLAttribute* a = description->FirstAttribute(); a; a = a->Next())
        attributes.emplace_back(a->Name(), a->Value());
    return attributes;
}
