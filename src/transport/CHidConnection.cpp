/*
 * Wraps one HID interface: it lists the identities of present interfaces as wide paths, opens the
 * one a path names through the HID backend, and caches what that interface's collection declares
 * (capabilities, attributes, and per report type a zeroed buffer, button and value capabilities
 * and items). The open interface sits in a shared pointer that is swapped under the mutex; Read,
 * Write and DiscardPendingInput copy it through Current() and then block without the lock, so
 * Close on another thread can abort them. OpenPath records path and access, then Reopen closes and
 * opens again, so every cached value is reset first. FirstInputUsage reads what the last
 * UnpackInputReport filled. The enumeration list and cursor take no lock.
 */
#include "transport/CHidConnection.h"

#include <algorithm>

#include "platform/hid/HidBackendSelection.h"
#include "platform/hid/HidCollectionConnection.h"
#include "platform/hid/HidIdentity.h"
#include "platform/hid/HidInterfaceList.h"
#include "transport/HidPathParsers.h"

namespace dw {

using hid::HidReportType;

namespace {

// Identity strings are ASCII by construction, and a node name is a byte string. Each byte is
// widened to one wide character and narrowed back the same way, so a path survives the round
// trip unchanged whatever its bytes.
std::wstring Widen(std::string_view text)
{
    std::wstring wide;
    wide.reserve(text.size());
    // Going through unsigned char keeps a byte such as 0xE9 at 233 instead of sign-extending it to
    // a negative wide character, so Narrow can map it back to the same byte.
    for (char c : text)
        wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return wide;
}

bool Narrow(std::wstring_view wide, std::string& out)
{
    out.clear();
    out.reserve(wide.size());
    for (wchar_t c : wide) {
        // The check for values below zero matters where wchar_t is signed. On failure `out` may
        // already hold the bytes before the bad character.
        if (c < 0 || c > 0xFF)
            return false;  // not a path this layer handed out
        out.push_back(static_cast<char>(static_cast<unsigned char>(c)));
    }
    return true;
}

size_t TypeIndex(HidReportType type)
{
    // m_reportData is indexed by the enum's underlying value.
    return static_cast<size_t>(type);
}

}  // namespace

// Held through a shared pointer, so an I/O call that copied it keeps the connection alive after
// CloseLocked resets m_open.
struct CHidConnection::OpenInterface {
    std::unique_ptr<hid::HidCollectionConnection> connection;
};

// A null backend is not resolved here; Backend() falls back to the active backend at each use.
CHidConnection::CHidConnection(hid::IHidBackend* backend)
    : m_backend(backend)
{}

CHidConnection::~CHidConnection()
{
    // Close aborts any call still waiting on the interface before the enumeration list is freed.
    Close();
    FreeHidPaths();
}

hid::IHidBackend& CHidConnection::Backend() const
{
    return m_backend != nullptr ? *m_backend : hid::ActiveHidBackend();
}

std::shared_ptr<CHidConnection::OpenInterface> CHidConnection::Current() const
{
    // Only the pointer copy is taken under the lock, so a caller can block in I/O without holding
    // m_mutex and Close never waits for a read to end.
    std::lock_guard lock(m_mutex);
    return m_open;
}

// --- Enumeration -----------------------------------------------------------------------------

bool CHidConnection::EnumerateHidPaths()
{
    // The previous list is dropped first, so after a failed enumeration NextHidPath returns
    // nothing.
    FreeHidPaths();
    hid::HidInterfaceList list;
    if (!hid::HidInterfaceList::TryEnumerate(Backend(), list))
        return false;
    // The vector doubles whenever it fills; m_pathCount, not its size, marks the end. For example,
    // a capacity of 8 with 9 entries grows to 16 and m_pathCount ends at 9.
    m_paths.resize(kInitialPathCapacity);
    uint32_t index = 0;
    for (const hid::HidInterfaceEntry& entry : list.entries()) {
        if (index == m_paths.size())
            m_paths.resize(m_paths.size() * 2);  // filled slots kept, new ones empty
        m_paths[index++] = Widen(entry.identity);
    }
    m_pathCount = index;
    m_pathCursor = 0;
    return true;
}

std::optional<std::wstring> CHidConnection::NextHidPath()
{
    // Covers the freed state as well as running past the last enumerated path; it keeps returning
    // nothing until the next enumeration.
    if (m_paths.empty() || m_pathCursor >= m_pathCount)
        return std::nullopt;
    return m_paths[m_pathCursor++];
}

void CHidConnection::FreeHidPaths()
{
    m_paths.clear();
    // Releases the storage, not only the entries.
    m_paths.shrink_to_fit();
    m_pathCount = 0;
    m_pathCursor = 0;
}

// --- Open and close --------------------------------------------------------------------------

bool CHidConnection::OpenPath(std::wstring_view path, OpenMode mode)
{
    {
        // Path and access are stored before Reopen so that it, and any later Reopen, opens this
        // path with this access.
        std::lock_guard lock(m_mutex);
        m_devicePath = path;
        m_access = AccessOf(mode);
    }
    return Reopen();
}

bool CHidConnection::Reopen()
{
    // The whole reopen runs under m_mutex, so the getters see either the closed state or a fully
    // filled one.
    std::lock_guard lock(m_mutex);
    // Closing first means any failure below leaves the connection closed with every cached value
    // reset.
    CloseLocked();

    std::string identity;
    if (m_devicePath.empty() || !Narrow(m_devicePath, identity))
        return false;

    // Only the node the path names is described again, not every node present.
    std::string nodeName;
    uint16_t collectionNumber = 0;
    // The identity names a node and a collection number inside it; only that node is listed and
    // searched.
    if (!hid::ParseHidIdentity(identity, nodeName, collectionNumber))
        return false;
    hid::IHidBackend& backend = Backend();
    std::vector<hid::HidNodeInfo> nodes = backend.ListNodes();
    std::erase_if(nodes, [&](const hid::HidNodeInfo& info) { return info.node != nodeName; });
    const hid::HidInterfaceList list = hid::HidInterfaceList::FromNodes(nodes);
    // Null when the node no longer holds a collection with this identity.
    const hid::HidInterfaceEntry* entry = list.Find(identity);
    if (entry == nullptr)
        return false;
    // A node name can be reused by another device after an unplug; the ids in the path must
    // still be those of the device behind it.
    const uint16_t pathVendor = VendorIdOfPath(m_devicePath);
    const uint16_t pathProduct = ProductIdOfPath(m_devicePath);
    if ((pathVendor != 0 && pathVendor != entry->vendorId) ||
        (pathProduct != 0 && pathProduct != entry->productId))
        return false;

    std::unique_ptr<hid::HidCollectionConnection> connection =
        hid::HidCollectionConnection::Open(backend, *entry, m_access);
    if (!connection)
        return false;

    const hid::HidCollection& collection = entry->collection;
    m_caps.usage = collection.usage;
    m_caps.usagePage = collection.usagePage;
    m_caps.inputReportByteLength = collection.inputReportByteLength;
    m_caps.outputReportByteLength = collection.outputReportByteLength;
    m_caps.featureReportByteLength = collection.featureReportByteLength;
    m_caps.numberInputButtonCaps =
        static_cast<uint16_t>(collection.ButtonCapCount(HidReportType::Input));
    m_caps.numberInputValueCaps =
        static_cast<uint16_t>(collection.ValueCapCount(HidReportType::Input));
    m_caps.numberOutputButtonCaps =
        static_cast<uint16_t>(collection.ButtonCapCount(HidReportType::Output));
    m_caps.numberOutputValueCaps =
        static_cast<uint16_t>(collection.ValueCapCount(HidReportType::Output));
    m_caps.numberFeatureButtonCaps =
        static_cast<uint16_t>(collection.ButtonCapCount(HidReportType::Feature));
    m_caps.numberFeatureValueCaps =
        static_cast<uint16_t>(collection.ValueCapCount(HidReportType::Feature));
    m_attributes.vendorId = entry->vendorId;
    m_attributes.productId = entry->productId;
    m_attributes.versionNumber = entry->version;

    // Items and buffers are rebuilt for each of the three report types from the collection just
    // found.
    for (HidReportType type : {HidReportType::Input, HidReportType::Output, HidReportType::Feature})
        BuildReportTypeData(collection, type, m_reportData[TypeIndex(type)]);

    // These numbers come from the path, not from the backend's entry.
    m_interfaceNumber = InterfaceNumberOfPath(m_devicePath);
    m_collectionNumber = CollectionNumberOfPath(m_devicePath);

    // The new interface is published last, after every cached value has been filled.
    auto open = std::make_shared<OpenInterface>();
    open->connection = std::move(connection);
    m_open = std::move(open);
    return true;
}

void CHidConnection::BuildReportTypeData(const hid::HidCollection& collection, HidReportType type,
                                         ReportTypeData& out)
{
    // Starts from an empty record so nothing from the previously open interface survives.
    out = ReportTypeData{};
    out.buffer.assign(collection.ReportByteLength(type), 0);
    for (const hid::HidButtonCap& cap : collection.buttonCaps) {
        if (cap.reportType == type)
            out.buttonCaps.push_back(cap);
    }
    for (const hid::HidValueCap& cap : collection.valueCaps) {
        if (cap.reportType == type)
            out.valueCaps.push_back(cap);
    }

    // Button items first, one per capability, then one value item per usage of each value
    // capability. The descriptor is untrusted: past kMaxReportItems items, building stops.
    for (const hid::HidButtonCap& cap : out.buttonCaps) {
        // With the limit reached, the remaining capabilities are dropped and the items already
        // built are kept.
        if (out.items.size() >= kMaxReportItems)
            return;
        HidReportItem item;
        item.isButtonData = true;
        item.usagePage = cap.usagePage;
        item.reportId = cap.reportId;
        item.usageMin = cap.usageMin;
        item.usageMax = cap.isRange ? cap.usageMax : cap.usageMin;
        // The usage list holds at most kMaxUsagesPerItem entries even when the descriptor allows
        // more; it starts as zeros.
        item.maxUsageCount = static_cast<uint32_t>(std::min(
            hid::HidMaxUsageListLength(collection, type, cap.usagePage), kMaxUsagesPerItem));
        item.usages.assign(item.maxUsageCount, 0);
        out.items.push_back(std::move(item));
    }
    for (const hid::HidValueCap& cap : out.valueCaps) {
        // A value capability over a range gives one item per usage: usageMin 0x30 and usageMax
        // 0x32 give three items, for 0x30, 0x31 and 0x32.
        const uint32_t last = cap.isRange ? cap.usageMax : cap.usageMin;
        for (uint32_t usage = cap.usageMin; usage <= last; ++usage) {
            if (out.items.size() >= kMaxReportItems)
                return;
            HidReportItem item;
            item.usagePage = cap.usagePage;
            item.reportId = cap.reportId;
            item.usage = static_cast<uint16_t>(usage);
            out.items.push_back(std::move(item));
        }
    }
}

void CHidConnection::Close()
{
    std::lock_guard lock(m_mutex);
    CloseLocked();
}

void CHidConnection::CloseLocked()
{
    // Abort comes before the reset so that a blocked Read or Write returns now instead of at its
    // time-out.
    if (m_open) {
        // Breaks a read or write waiting on this interface at once. A call still holding the
        // interface keeps it alive until it returns; nothing waits on it afterwards.
        m_open->connection->Abort();
        m_open.reset();
    }
    // After closing, Capabilities, Attributes and the buffers and items read as empty or zero.
    m_caps = HidCapabilities{};
    m_attributes = HidAttributes{};
    for (ReportTypeData& data : m_reportData)
        data = ReportTypeData{};
    m_interfaceNumber = 0;
    m_collectionNumber = 0;
}

bool CHidConnection::IsOpen() const
{
    std::lock_guard lock(m_mutex);
    return m_open != nullptr;
}

// --- Report I/O ------------------------------------------------------------------------------

bool CHidConnection::ReadReport(std::span<uint8_t> buffer, size_t& transferred, int timeoutMs)
{
    // Zeroed first, so `transferred` is 0 on every failure path.
    transferred = 0;
    const std::shared_ptr<OpenInterface> open = Current();
    if (!open)
        return false;
    size_t got = 0;
    // Anything but Ok, including a time-out or an Abort from Close, counts as failure.
    const hid::IoResult result = open->connection->Read(buffer, timeoutMs, got);
    if (result != hid::IoResult::Ok)
        return false;
    transferred = got;
    return true;
}

bool CHidConnection::WriteReport(std::span<const uint8_t> report, size_t& transferred,
                                 int timeoutMs)
{
    transferred = 0;
    const std::shared_ptr<OpenInterface> open = Current();
    if (!open)
        return false;
    size_t sent = 0;
    const hid::IoResult result = open->connection->Write(report, timeoutMs, sent);
    if (result != hid::IoResult::Ok)
        return false;
    transferred = sent;
    return true;
}

size_t CHidConnection::DiscardPendingInput()
{
    const std::shared_ptr<OpenInterface> open = Current();
    // Without an open interface nothing is discarded and 0 is returned.
    return open ? open->connection->DiscardPending() : 0;
}

hid::HidStatus CHidConnection::UnpackInputReport(std::span<const uint8_t> report)
{
    // The mutex is held throughout, so Reopen cannot replace the items in the middle of an unpack.
    std::lock_guard lock(m_mutex);
    std::vector<HidReportItem>& items = m_reportData[TypeIndex(HidReportType::Input)].items;
    // Flags are cleared before the checks, so after a failed or foreign report no item from an
    // earlier report still looks filled.
    for (HidReportItem& item : items)
        item.isDataSet = false;
    if (!m_open || report.empty())
        return hid::HidStatus::InvalidReportLength;

    const hid::HidCollection& collection = m_open->connection->collection();
    // The first byte is taken as the report id; items of other report ids stay unset.
    const uint8_t reportId = report[0];
    std::vector<uint16_t> pressed;
    for (HidReportItem& item : items) {
        if (item.reportId != reportId)
            continue;
        if (item.isButtonData) {
            pressed.assign(item.maxUsageCount, 0);
            size_t count = 0;
            item.status = hid::GetHidUsages(collection, HidReportType::Input, item.usagePage,
                                            report, pressed, count);
            // Keep the usages inside this item's range, in order; zeros end a shorter list.
            std::fill(item.usages.begin(), item.usages.end(), uint16_t{0});
            size_t kept = 0;
            // For usageMin 1, usageMax 3 and reported usages {2, 5, 3}, the list becomes {2, 3, 0,
            // ...}.
            for (size_t i = 0; i < count && kept < item.usages.size(); ++i) {
                if (pressed[i] >= item.usageMin && pressed[i] <= item.usageMax)
                    item.usages[kept++] = pressed[i];
            }
            item.isDataSet = true;
            continue;
        }
        uint32_t value = 0;
        item.status = hid::GetHidUsageValue(collection, HidReportType::Input, item.usagePage,
                                            item.usage, report, value);
        // A failing value item stops the unpack; items after it stay unset while earlier ones keep
        // their data.
        if (item.status != hid::HidStatus::Success)
            return item.status;
        item.value = value;
        int32_t scaled = 0;
        // When scaling fails, the item still counts as set with its raw value, and scaledValue
        // keeps what it held before.
        if (hid::GetHidScaledUsageValue(collection, HidReportType::Input, item.usagePage,
                                        item.usage, report, scaled) == hid::HidStatus::Success)
            item.scaledValue = scaled;
        item.isDataSet = true;
    }
    return hid::HidStatus::Success;
}

// --- What the open interface declares --------------------------------------------------------

HidCapabilities CHidConnection::Capabilities() const
{
    std::lock_guard lock(m_mutex);
    return m_caps;
}

HidAttributes CHidConnection::Attributes() const
{
    std::lock_guard lock(m_mutex);
    return m_attributes;
}

uint16_t CHidConnection::InterfaceNumber() const
{
    std::lock_guard lock(m_mutex);
    return m_interfaceNumber;
}

uint16_t CHidConnection::CollectionNumber() const
{
    std::lock_guard lock(m_mutex);
    return m_collectionNumber;
}

std::wstring CHidConnection::DevicePath() const
{
    std::lock_guard lock(m_mutex);
    return m_devicePath;
}

std::vector<uint8_t> CHidConnection::InputReportBuffer() const
{
    std::lock_guard lock(m_mutex);
    return m_reportData[TypeIndex(HidReportType::Input)].buffer;
}

std::vector<uint8_t> CHidConnection::OutputReportBuffer() const
{
    std::lock_guard lock(m_mutex);
    return m_reportData[TypeIndex(HidReportType::Output)].buffer;
}

std::vector<uint8_t> CHidConnection::FeatureReportBuffer() const
{
    std::lock_guard lock(m_mutex);
    return m_reportData[TypeIndex(HidReportType::Feature)].buffer;
}

std::vector<HidReportItem> CHidConnection::InputItems() const
{
    std::lock_guard lock(m_mutex);
    return m_reportData[TypeIndex(HidReportType::Input)].items;
}

std::vector<HidReportItem> CHidConnection::OutputItems() const
{
    std::lock_guard lock(m_mutex);
    return m_reportData[TypeIndex(HidReportType::Output)].items;
}

std::vector<HidReportItem> CHidConnection::FeatureItems() const
{
    std::lock_guard lock(m_mutex);
    return m_reportData[TypeIndex(HidReportType::Feature)].items;
}

std::vector<hid::HidButtonCap> CHidConnection::ButtonCaps(HidReportType type) const
{
    std::lock_guard lock(m_mutex);
    return m_reportData[TypeIndex(type)].buttonCaps;
}

std::vector<hid::HidValueCap> CHidConnection::ValueCaps(HidReportType type) const
{
    std::lock_guard lock(m_mutex);
    return m_reportData[TypeIndex(type)].valueCaps;
}

uint16_t CHidConnection::FirstInputUsage() const
{
    std::lock_guard lock(m_mutex);
    // Only the first item filled by the last unpack counts, in item order: button items come
    // before value items.
    for (const HidReportItem& item : m_reportData[TypeIndex(HidReportType::Input)].items) {
        if (!item.isDataSet)
            continue;
        // A button item carries the code as its first pressed usage; a value item as its value.
        return item.isButtonData ? (item.usages.empty() ? uint16_t{0} : item.usages[0])
                                 : static_cast<uint16_t>(item.value);
    }
    // 0 when the last unpack filled no item.
    return 0;
}

}  // namespace dw
