/*
 * Tracks which supported device interfaces are in use, with one slot per row of the
 * supported-interface table. The slots are filled from the table at construction. All later access
 * to them goes under the mutex, while the constant table is read without it. IsCandidate matches
 * numbers only, whereas ClaimSlot also requires the usage, copies kind and role into the probe,
 * and marks the first free matching slot connected with the probe's path. ReleaseSlot undoes a
 * claim, and the remaining queries report which slots are taken.
 */
#include "transport/CDeviceSlotList.h"

namespace dw {

namespace {

bool SameNumbers(const DeviceInterfaceEntry& a, const SupportedInterfaceRow& b)
{
    // Usage page, usage and path are not compared here.
    return a.vendorId == b.vendorId && a.productId == b.productId &&
           a.interfaceNumber == b.interfaceNumber && a.collectionNumber == b.collectionNumber;
}

bool SameNumbers(const DeviceInterfaceEntry& a, const DeviceInterfaceEntry& b)
{
    return a.vendorId == b.vendorId && a.productId == b.productId &&
           a.interfaceNumber == b.interfaceNumber && a.collectionNumber == b.collectionNumber;
}

bool SameUsage(const DeviceInterfaceEntry& a, uint16_t usagePage, uint16_t usage)
{
    return a.usagePage == usagePage && a.usage == usage;
}

}  // namespace

CDeviceSlotList::CDeviceSlotList()
{
    // Slot indexes follow the table's order, so the index of a claimed slot also names its table
    // row.
    for (size_t i = 0; i < kSlotCount; ++i)
        m_slots[i] = DeviceInterfaceEntry::FromRow(kSupportedInterfaces[i]);
}

DeviceInterfaceEntry CDeviceSlotList::Slot(size_t index) const
{
    // An index out of range gives a default entry, without taking the lock.
    if (index >= kSlotCount)
        return {};
    std::lock_guard lock(m_mutex);
    return m_slots[index];
}

bool CDeviceSlotList::IsCandidate(const DeviceInterfaceEntry& probe) const
{
    bool inTable = false;
    // The constant table is scanned without the lock; the scan does not stop at a match.
    for (const SupportedInterfaceRow& row : kSupportedInterfaces)
        inTable = inTable || SameNumbers(probe, row);
    if (!inTable)
        return false;

    std::lock_guard lock(m_mutex);
    for (const DeviceInterfaceEntry& slot : m_slots) {
        // Usage is not checked here, so a candidate can still fail ClaimSlot.
        if (SameNumbers(probe, slot) && IsFree(slot))
            return true;
    }
    return false;
}

bool CDeviceSlotList::ClaimSlot(DeviceInterfaceEntry& probe, int& slotIndex)
{
    const SupportedInterfaceRow* match = nullptr;
    for (const SupportedInterfaceRow& row : kSupportedInterfaces) {
        if (SameNumbers(probe, row) && SameUsage(probe, row.usagePage, row.usage)) {
            match = &row;
            break;
        }
    }
    if (match == nullptr)
        return false;
    // Kind and role are written into the probe even when no free slot is found afterwards and
    // false is returned.
    probe.kind = match->kind;
    probe.role = match->role;

    std::lock_guard lock(m_mutex);
    for (size_t i = 0; i < kSlotCount; ++i) {
        DeviceInterfaceEntry& slot = m_slots[i];
        if (SameNumbers(probe, slot) && SameUsage(probe, slot.usagePage, slot.usage) &&
            IsFree(slot)) {
            slot.connected = 1;
            slot.path = probe.path;
            // slotIndex is written only on success.
            slotIndex = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

void CDeviceSlotList::ReleaseSlot(size_t index)
{
    if (index >= kSlotCount)
        return;
    std::lock_guard lock(m_mutex);
    // The table's numbers and usage stay in the slot, so it can be claimed again.
    m_slots[index].connected = 0;
    m_slots[index].path.clear();
}

bool CDeviceSlotList::AllSlotsTaken() const
{
    std::lock_guard lock(m_mutex);
    for (const DeviceInterfaceEntry& slot : m_slots) {
        if (IsFree(slot))
            return false;
    }
    return true;
}

std::vector<size_t> CDeviceSlotList::ConnectedSlots() const
{
    std::vector<size_t> result;
    std::lock_guard lock(m_mutex);
    for (size_t i = 0; i < kSlotCount; ++i) {
        // Indexes are returned in ascending order, and every nonzero value counts as connected.
        if (m_slots[i].connected != 0)
            result.push_back(i);
    }
    return result;
}

}  // namespace dw
