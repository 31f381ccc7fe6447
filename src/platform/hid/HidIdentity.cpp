/*
 * Builds and parses the text identity of one HID collection. The form is "hid#", then the vendor
 * and product ids as four lowercase hex digits each, an optional interface number and collection
 * number, then '#' and the backend's node name. ParseHidIdentity recovers only the node and the
 * collection number, so lookups by identity ignore the vendor, product and interface parts.
 */
#include "platform/hid/HidIdentity.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/TextCase.h"

namespace dw::hid {

namespace {

constexpr std::string_view kPrefix = "hid#";
constexpr std::string_view kCollectionMarker = "&col";
constexpr char kNodeSeparator = '#';

// Value of one hex digit, with letters a..f checked after folding; -1 for any other character,
// which ends the collection number in ParseHidIdentity.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    const char lower = FoldAscii(c);
    if (lower >= 'a' && lower <= 'f') {
        return lower - 'a' + 10;
    }
    return -1;
}

}  // namespace

// Example: vendor 0x1234, product 0xab, interface 2, collection 3 and node "n" give
// "hid#vid_1234&pid_00ab&mi_02&col03#n". An interface of -1 drops "&mi_", and collection 0 drops
// "&col".
std::string MakeHidIdentity(uint16_t vendorId, uint16_t productId, int interfaceNumber,
                            uint16_t collectionNumber, std::string_view node)
{
    char ids[64];
    std::snprintf(ids, sizeof ids, "vid_%04x&pid_%04x", static_cast<unsigned>(vendorId),
                  static_cast<unsigned>(productId));
    std::string identity(kPrefix);
    identity += ids;
    if (interfaceNumber >= 0) {
        std::snprintf(ids, sizeof ids, "&mi_%02x", static_cast<unsigned>(interfaceNumber & 0xFFFF));
        identity += ids;
    }
    if (collectionNumber != 0) {
        std::snprintf(ids, sizeof ids, "&col%02x", static_cast<unsigned>(collectionNumber));
        identity += ids;
    }
    identity += kNodeSeparator;
    identity += node;
    return identity;
}

bool ParseHidIdentity(std::string_view identity, std::string& node, uint16_t& collectionNumber)
{
    node.clear();
    collectionNumber = 0;
    // The last '#' splits the head from the node. The outputs are cleared first, so a failure
    // leaves node empty and collection 0.
    const size_t separator = identity.rfind(kNodeSeparator);
    if (separator == std::string_view::npos || separator + 1 >= identity.size()) {
        return false;
    }
    const std::string_view head = identity.substr(0, separator);
    // No marker leaves collection 0, the number of a node's only collection. Otherwise the hex
    // digits after the first marker are read up to the first non-digit: "&col0a#x" gives 10.
    const size_t marker = FindIgnoringCase(head, kCollectionMarker);
    if (marker != std::string_view::npos) {
        uint32_t value = 0;
        for (size_t i = marker + kCollectionMarker.size(); i < head.size(); ++i) {
            const int digit = HexDigit(head[i]);
            if (digit < 0) {
                break;
            }
            // Masking each step keeps only the last four digits: "&col12345" yields 0x2345.
            value = ((value << 4) | static_cast<uint32_t>(digit)) & 0xFFFF;
        }
        collectionNumber = static_cast<uint16_t>(value);
    }
    node.assign(identity.substr(separator + 1));
    return true;
}

}  // namespace dw::hid
