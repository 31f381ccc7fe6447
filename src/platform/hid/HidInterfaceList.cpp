/*
 * Turns the nodes a backend lists into one entry per top-level collection, copying the node's ids
 * onto each entry and building its identity with MakeHidIdentity. Find goes the other way: it
 * parses an identity back into a node name and collection number and scans the entries. A node's
 * entries stay together, in descriptor order.
 */
#include "platform/hid/HidInterfaceList.h"

#include "platform/hid/HidIdentity.h"

namespace dw::hid {

HidInterfaceList HidInterfaceList::FromNodes(std::span<const HidNodeInfo> nodes)
{
    HidInterfaceList list;
    for (const HidNodeInfo& info : nodes) {
        HidReportDescriptor descriptor;
        if (ParseHidReportDescriptor(info.reportDescriptor, descriptor) !=
            HidDescriptorError::None) {
            continue;  // a node we cannot describe cannot be used; it is left out
        }
        // A node with one collection gets number 0 and an identity without "&col"; a node with
        // three gets 1, 2 and 3.
        const bool numbered = descriptor.collections.size() > 1;
        for (size_t i = 0; i < descriptor.collections.size(); ++i) {
            HidInterfaceEntry e;
            e.node = info.node;
            e.vendorId = info.vendorId;
            e.productId = info.productId;
            e.version = info.version;
            e.interfaceNumber = info.interfaceNumber;
            e.collectionNumber = numbered ? static_cast<uint16_t>(i + 1) : 0;
            e.identity = MakeHidIdentity(e.vendorId, e.productId, e.interfaceNumber,
                                         e.collectionNumber, e.node);
            // Moving is fine because the descriptor is rebuilt for each node and nothing else
            // reads it afterwards.
            e.collection = std::move(descriptor.collections[i]);
            list.m_entries.push_back(std::move(e));
        }
    }
    return list;
}

HidInterfaceList HidInterfaceList::Enumerate(IHidBackend& backend)
{
    const std::vector<HidNodeInfo> nodes = backend.ListNodes();
    return FromNodes(nodes);
}

bool HidInterfaceList::TryEnumerate(IHidBackend& backend, HidInterfaceList& list)
{
    std::vector<HidNodeInfo> nodes;
    const bool listed = backend.TryListNodes(nodes);
    // On a failed listing the list is reset rather than left holding earlier entries.
    list = listed ? FromNodes(nodes) : HidInterfaceList();
    return listed;
}

const HidInterfaceEntry* HidInterfaceList::Find(std::string_view identity) const
{
    std::string node;
    uint16_t collection = 0;
    // An identity with no '#' or nothing after it can never match.
    if (!ParseHidIdentity(identity, node, collection)) {
        return nullptr;
    }
    // Linear scan; the first entry with the same node and collection number wins, whatever vendor
    // or product the identity names.
    for (const HidInterfaceEntry& e : m_entries) {
        if (e.node == node && e.collectionNumber == collection) {
            return &e;
        }
    }
    return nullptr;
}

}  // namespace dw::hid
