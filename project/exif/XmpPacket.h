#pragma once
// The XMP packet of an APP1 segment: the attributes of its first
// rdf:Description element, which is where drone makers put their flight
// and gimbal values.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The namespace identifier that opens an XMP APP1 payload, with its NUL.
constexpr std::string_view xmpIdentifier{"http://ns.adobe.com/xap/1.0/\0", 29};

using XmpAttributes = std::vector<std::pair<std::string, std::string>>;

// The attributes (qualified name, text) of the first rdf:Description of the
// first x:xmpmeta (else xmp:xmpmeta) element, in document order. The packet
// is cut before its "<?xpacket end=" trailer. Empty when the packet is not
// well-formed XML or lacks one of those elements.
XmpAttributes parseXmpPacket(std::string_view packet);
