/*
 * Parses a HID report descriptor in one pass into its top-level collections. Parser::Run decodes
 * each short item and dispatches it. Global items update GlobalState, which Push and Pop save and
 * restore. Local items gather usages until the next main item clears them. Collection and End
 * Collection track depth and open a new HidCollection at depth 0. Input, Output and Feature items
 * become fields placed by a running bit counter per report type and id, and each field is split
 * into button or value capabilities. Finish then sets report lengths and sorted report ids; header
 * limits bound every count, so any input ends in an error or a result of bounded size.
 */
#include "platform/hid/HidReportDescriptor.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

namespace dw::hid {

namespace {

// Short item prefix: bits 0-1 data size code, bits 2-3 type, bits 4-7 tag.
constexpr uint8_t kLongItemPrefix = 0xFE;
// Example: prefix 0x05 has size code 1, type 1 (global) and tag 0 (Usage Page), followed by one
// data byte. 0x95 is Report Count and 0x81 is Input, each with one byte.
constexpr uint8_t kItemSizeMask = 0x03;
constexpr uint8_t kItemTypeShift = 2;
constexpr uint8_t kItemTypeMask = 0x03;
constexpr uint8_t kItemTagShift = 4;

// Run skips reserved-type items without error.
enum ItemType : uint8_t { kTypeMain = 0, kTypeGlobal = 1, kTypeLocal = 2, kTypeReserved = 3 };

enum MainTag : uint8_t {
    kMainInput = 0x8,
    kMainOutput = 0x9,
    kMainCollection = 0xA,
    kMainFeature = 0xB,
    kMainEndCollection = 0xC,
};

enum GlobalTag : uint8_t {
    kGlobalUsagePage = 0x0,
    kGlobalLogicalMin = 0x1,
    kGlobalLogicalMax = 0x2,
    kGlobalPhysicalMin = 0x3,
    kGlobalPhysicalMax = 0x4,
    kGlobalUnitExponent = 0x5,
    kGlobalUnit = 0x6,
    kGlobalReportSize = 0x7,
    kGlobalReportId = 0x8,
    kGlobalReportCount = 0x9,
    kGlobalPush = 0xA,
    kGlobalPop = 0xB,
};

enum LocalTag : uint8_t {
    kLocalUsage = 0x0,
    kLocalUsageMin = 0x1,
    kLocalUsageMax = 0x2,
};

// Report ids are one byte, and 0 means the descriptor uses none; the per-id arrays have 256
// entries.
constexpr uint32_t kMaxReportId = 255;
// Marks a report id not yet bound to any top-level collection.
constexpr size_t kNoOwner = std::numeric_limits<size_t>::max();

// The data of one short item: its unsigned value, and its value sign-extended from its size.
struct ItemData {
    uint32_t size = 0;
    uint32_t unsignedValue = 0;
    int32_t signedValue = 0;
};

// Little-endian. Example: {0x00, 0x80} gives unsigned 0x8000 and signed -32768. No data bytes
// gives 0 for both. Run maps size code 3 to 4, so a size of 3 never arrives.
ItemData ReadItemData(std::span<const uint8_t> bytes)
{
    ItemData d;
    d.size = static_cast<uint32_t>(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        d.unsignedValue |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    }
    switch (d.size) {
        case 1:
            d.signedValue = static_cast<int8_t>(d.unsignedValue);
            break;
        case 2:
            d.signedValue = static_cast<int16_t>(d.unsignedValue);
            break;
        case 4:
            d.signedValue = static_cast<int32_t>(d.unsignedValue);
            break;
        default:
            d.signedValue = 0;
            break;
    }
    return d;
}

// A maximum that follows a non-negative minimum is read unsigned: devices commonly write a
// logical maximum of 255 as the single byte 0xFF.
int32_t ResolveMaximum(int32_t minimum, const ItemData& maximum)
{
    // Example: minimum 0 with a maximum byte 0xFF gives 255 rather than -1. Minimum -1 with 0xFF
    // gives -1. A 4-byte 0xFFFFFFFF exceeds INT32_MAX and falls back to the signed -1.
    if (minimum >= 0 &&
        maximum.unsignedValue <= static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) {
        return static_cast<int32_t>(maximum.unsignedValue);
    }
    return maximum.signedValue;
}

int8_t DecodeUnitExponent(const ItemData& d)
{
    // The exponent is a 4-bit two's complement nibble; some devices write it as a signed byte.
    if (d.unsignedValue <= 0x0F) {
        // A nibble at or above 8 is negative: 0x0E gives -2 and 0x07 gives 7.
        return static_cast<int8_t>(d.unsignedValue >= 8 ? static_cast<int>(d.unsignedValue) - 16
                                                        : static_cast<int>(d.unsignedValue));
    }
    // A signed byte such as 0xFE gives -2; anything outside -8..7 is dropped to 0.
    if (d.signedValue >= -8 && d.signedValue <= 7) {
        return static_cast<int8_t>(d.signedValue);
    }
    return 0;
}

// The globals in force. The maxima are kept as raw ItemData so ResolveMaximum can judge them
// against the minimum at the moment a field is made; this works whichever of the minimum and
// maximum items came first. reportId 0 means no Report ID item has been seen.
struct GlobalState {
    uint16_t usagePage = 0;
    int32_t logicalMin = 0;
    ItemData logicalMax;
    int32_t physicalMin = 0;
    ItemData physicalMax;
    int8_t unitExponent = 0;
    uint32_t unit = 0;
    uint32_t reportSize = 0;
    uint32_t reportId = 0;
    uint32_t reportCount = 0;
};

// A Usage item as written: a 4-byte usage carries its own page, a shorter one takes the usage
// page in force when the main item that consumes it is reached.
struct PendingUsage {
    bool hasPage = false;
    uint16_t page = 0;
    uint16_t usage = 0;
};

// A single Usage is stored as a range with min == max.
struct PendingRange {
    PendingUsage min;
    PendingUsage max;
};

struct LocalState {
    // Each entry is a single usage (min == max) or a completed range.
    std::vector<PendingRange> usages;
    // Hold one half of a Usage Minimum/Maximum pair until the other half arrives.
    std::optional<PendingUsage> usageMin;
    std::optional<PendingUsage> usageMax;

    void Clear()
    {
        usages.clear();
        usageMin.reset();
        usageMax.reset();
    }
};

// A 4-byte usage carries its page in the high 16 bits: 0x00090001 is page 9, usage 1. Shorter data
// keeps the low 16 bits, and PageOf supplies the page later.
PendingUsage MakeUsage(const ItemData& d)
{
    PendingUsage u;
    u.usage = static_cast<uint16_t>(d.unsignedValue & 0xFFFF);
    if (d.size == 4) {
        u.hasPage = true;
        u.page = static_cast<uint16_t>(d.unsignedValue >> 16);
    }
    return u;
}

uint16_t PageOf(const PendingUsage& u, uint16_t currentPage)
{
    return u.hasPage ? u.page : currentPage;
}

// The report type's enum value, used directly as the index of the per-type arrays.
size_t TypeIndex(HidReportType type)
{
    return static_cast<size_t>(type);
}

// State builds up across items, so each Parser instance parses exactly one descriptor.
class Parser {
public:
    HidDescriptorError Run(std::span<const uint8_t> bytes, HidReportDescriptor& out);

private:
    HidDescriptorError HandleMain(uint8_t tag, const ItemData& d);
    HidDescriptorError HandleGlobal(uint8_t tag, const ItemData& d);
    HidDescriptorError HandleLocal(uint8_t tag, const ItemData& d);
    HidDescriptorError AddDataItem(HidReportType type, uint32_t flags);
    HidDescriptorError CompleteRange();
    void BuildCaps(HidCollection& c, const HidField& field, uint32_t fieldIndex);
    void Finish(HidReportDescriptor& out);

    GlobalState m_global;
    std::vector<GlobalState> m_globalStack;
    LocalState m_local;
    // Collection nesting depth; 0 outside every collection, which is where data items are
    // rejected.
    uint32_t m_depth = 0;
    // Fields created across all collections, bounded by kHidMaxFields.
    uint32_t m_fieldCount = 0;
    std::vector<HidCollection> m_collections;
    // Data bits written so far, per report type and report id.
    std::array<std::array<uint32_t, kMaxReportId + 1>, kHidReportTypeCount> m_reportBits{};
    // Whether a HidReportInfo already exists for this type and id, so each report is listed once.
    std::array<std::array<bool, kMaxReportId + 1>, kHidReportTypeCount> m_reportSeen{};
    // The top-level collection each report id belongs to.
    std::array<size_t, kMaxReportId + 1> m_idOwner{};
    // A descriptor must use either no report ids at all or an id on every data item; seeing both
    // is ReportIdConflict.
    bool m_sawIdZero = false;
    bool m_sawNumberedId = false;
};

HidDescriptorError Parser::Run(std::span<const uint8_t> bytes, HidReportDescriptor& out)
{
    // Needed because the zero default would read as "owned by collection 0".
    m_idOwner.fill(kNoOwner);
    size_t pos = 0;
    while (pos < bytes.size()) {
        const uint8_t prefix = bytes[pos];
        if (prefix == kLongItemPrefix) {
            return HidDescriptorError::LongItem;
        }
        const uint8_t sizeCode = prefix & kItemSizeMask;
        const size_t dataSize = sizeCode == 3 ? 4 : sizeCode;
        // pos is below size here, so the subtraction cannot wrap. A final 0x95 with no data byte
        // leaves 0 < 1, which is TruncatedItem.
        if (bytes.size() - pos - 1 < dataSize) {
            return HidDescriptorError::TruncatedItem;
        }
        const ItemData d = ReadItemData(bytes.subspan(pos + 1, dataSize));
        pos += 1 + dataSize;

        const uint8_t type = (prefix >> kItemTypeShift) & kItemTypeMask;
        const uint8_t tag = prefix >> kItemTagShift;
        HidDescriptorError e = HidDescriptorError::None;
        switch (type) {
            case kTypeMain:
                e = HandleMain(tag, d);
                break;
            case kTypeGlobal:
                e = HandleGlobal(tag, d);
                break;
            case kTypeLocal:
                e = HandleLocal(tag, d);
                break;
            default:
                break;  // reserved item types carry nothing we use
        }
        if (e != HidDescriptorError::None) {
            return e;
        }
    }
    // Input that ends inside a collection is rejected before Empty is checked.
    if (m_depth != 0) {
        return HidDescriptorError::UnbalancedCollection;
    }
    if (m_collections.empty()) {
        return HidDescriptorError::Empty;
    }
    Finish(out);
    return HidDescriptorError::None;
}

HidDescriptorError Parser::HandleMain(uint8_t tag, const ItemData& d)
{
    HidDescriptorError e = HidDescriptorError::None;
    switch (tag) {
        case kMainCollection:
            // Checked before entering, so depth never exceeds kHidMaxCollectionDepth.
            if (m_depth >= kHidMaxCollectionDepth) {
                return HidDescriptorError::NestingTooDeep;
            }
            if (m_depth == 0) {
                if (m_collections.size() >= kHidMaxTopLevelCollections) {
                    return HidDescriptorError::TooManyCollections;
                }
                HidCollection c;
                // A top-level collection takes its usage from the first Usage item. If there is
                // none, it takes a lone Usage Minimum still waiting for its maximum, since
                // completed ranges sit in usages. Nested collections only change depth.
                if (!m_local.usages.empty()) {
                    c.usagePage = PageOf(m_local.usages.front().min, m_global.usagePage);
                    c.usage = m_local.usages.front().min.usage;
                } else if (m_local.usageMin) {
                    c.usagePage = PageOf(*m_local.usageMin, m_global.usagePage);
                    c.usage = m_local.usageMin->usage;
                }
                m_collections.push_back(std::move(c));
            }
            ++m_depth;
            break;
        case kMainEndCollection:
            if (m_depth == 0) {
                return HidDescriptorError::UnbalancedCollection;
            }
            --m_depth;
            break;
        case kMainInput:
            e = AddDataItem(HidReportType::Input, d.unsignedValue);
            break;
        case kMainOutput:
            e = AddDataItem(HidReportType::Output, d.unsignedValue);
            break;
        case kMainFeature:
            e = AddDataItem(HidReportType::Feature, d.unsignedValue);
            break;
        default:
            break;
    }
    // Local items apply to one main item only, so they are cleared after every main item,
    // including collections and failed data items.
    m_local.Clear();
    return e;
}

HidDescriptorError Parser::HandleGlobal(uint8_t tag, const ItemData& d)
{
    switch (tag) {
        case kGlobalUsagePage:
            m_global.usagePage = static_cast<uint16_t>(d.unsignedValue & 0xFFFF);
            break;
        case kGlobalLogicalMin:
            m_global.logicalMin = d.signedValue;
            break;
        case kGlobalLogicalMax:
            m_global.logicalMax = d;
            break;
        case kGlobalPhysicalMin:
            m_global.physicalMin = d.signedValue;
            break;
        case kGlobalPhysicalMax:
            m_global.physicalMax = d;
            break;
        case kGlobalUnitExponent:
            m_global.unitExponent = DecodeUnitExponent(d);
            break;
        case kGlobalUnit:
            m_global.unit = d.unsignedValue;
            break;
        case kGlobalReportSize:
            // Sizes up to kHidMaxReportSizeBits are accepted; value reads wider than 32 bits fail
            // later with ValueTooWide.
            if (d.unsignedValue > kHidMaxReportSizeBits) {
                return HidDescriptorError::ReportSizeTooLarge;
            }
            m_global.reportSize = d.unsignedValue;
            break;
        case kGlobalReportId:
            // Id 0 is reserved for "no id", and ids above 255 do not fit the report's first byte.
            if (d.unsignedValue == 0 || d.unsignedValue > kMaxReportId) {
                return HidDescriptorError::InvalidReportId;
            }
            m_global.reportId = d.unsignedValue;
            break;
        case kGlobalReportCount:
            if (d.unsignedValue > kHidMaxReportCount) {
                return HidDescriptorError::ReportCountTooLarge;
            }
            m_global.reportCount = d.unsignedValue;
            break;
        case kGlobalPush:
            if (m_globalStack.size() >= kHidMaxPushDepth) {
                return HidDescriptorError::PushPopStackOverflow;
            }
            // Push copies the whole global state, report id included; Pop restores it exactly.
            m_globalStack.push_back(m_global);
            break;
        case kGlobalPop:
            if (m_globalStack.empty()) {
                return HidDescriptorError::PushPopStackUnderflow;
            }
            m_global = m_globalStack.back();
            m_globalStack.pop_back();
            break;
        default:
            break;
    }
    return HidDescriptorError::None;
}

HidDescriptorError Parser::HandleLocal(uint8_t tag, const ItemData& d)
{
    switch (tag) {
        case kLocalUsage: {
            // Bounds the usage list before any growth.
            if (m_local.usages.size() >= kHidMaxLocalUsages) {
                return HidDescriptorError::TooManyUsages;
            }
            const PendingUsage u = MakeUsage(d);
            m_local.usages.push_back(PendingRange{u, u});
            break;
        }
        case kLocalUsageMin:
            // A second Usage Minimum before the range is completed is rejected, as is a second
            // Usage Maximum below.
            if (m_local.usageMin) {
                return HidDescriptorError::InvalidUsageRange;
            }
            m_local.usageMin = MakeUsage(d);
            return CompleteRange();
        case kLocalUsageMax:
            if (m_local.usageMax) {
                return HidDescriptorError::InvalidUsageRange;
            }
            m_local.usageMax = MakeUsage(d);
            return CompleteRange();
        default:
            break;  // designators, strings and delimiters are not used by this layer
    }
    return HidDescriptorError::None;
}

HidDescriptorError Parser::CompleteRange()
{
    // Waits until both halves are present, in either order.
    if (!m_local.usageMin || !m_local.usageMax) {
        return HidDescriptorError::None;
    }
    if (m_local.usages.size() >= kHidMaxLocalUsages) {
        return HidDescriptorError::TooManyUsages;
    }
    // Example: minimum 0x00070004 (extended) and maximum 0x1D give the range 0x04..0x1D on page 7.
    // With both halves short, both pages stay 0 and unextended, and AddDataItem takes the page in
    // force then.
    PendingRange r{*m_local.usageMin, *m_local.usageMax};
    // A range spans one page; an extended minimum gives it to an unextended maximum.
    if (r.min.hasPage && !r.max.hasPage) {
        r.max.hasPage = true;
        r.max.page = r.min.page;
    }
    if (r.max.hasPage && !r.min.hasPage) {
        r.min.hasPage = true;
        r.min.page = r.max.page;
    }
    // Ranges across pages and reversed ranges are rejected.
    if (r.min.page != r.max.page || r.min.usage > r.max.usage) {
        return HidDescriptorError::InvalidUsageRange;
    }
    m_local.usages.push_back(r);
    m_local.usageMin.reset();
    m_local.usageMax.reset();
    return HidDescriptorError::None;
}

HidDescriptorError Parser::AddDataItem(HidReportType type, uint32_t flags)
{
    if (m_depth == 0) {
        return HidDescriptorError::MainItemOutsideCollection;
    }
    // A half-finished range cannot be consumed.
    if (m_local.usageMin || m_local.usageMax) {
        return HidDescriptorError::InvalidUsageRange;
    }
    // The data item belongs to the last top-level collection opened, even when it sits in a nested
    // collection.
    const size_t owner = m_collections.size() - 1;
    const uint32_t id = m_global.reportId;
    if (id == 0) {
        m_sawIdZero = true;
    } else {
        m_sawNumberedId = true;
    }
    if (m_sawIdZero && m_sawNumberedId) {
        return HidDescriptorError::ReportIdConflict;
    }
    // A report id belongs to a single top-level collection, across all report types. Id 2 used in
    // the first and then the second collection fails.
    if (m_idOwner[id] == kNoOwner) {
        m_idOwner[id] = owner;
    } else if (m_idOwner[id] != owner) {
        return HidDescriptorError::ReportIdConflict;
    }

    const size_t t = TypeIndex(type);
    // reportSize and reportCount are bounded, and the product is held in 64 bits. The limit check
    // keeps each running counter within kHidMaxReportBytes*8, which fits in uint32_t.
    const uint64_t bits = static_cast<uint64_t>(m_global.reportSize) * m_global.reportCount;
    const uint32_t start = m_reportBits[t][id];
    if (start + bits > static_cast<uint64_t>(kHidMaxReportBytes) * 8) {
        return HidDescriptorError::ReportTooLong;
    }
    m_reportBits[t][id] = start + static_cast<uint32_t>(bits);

    HidCollection& c = m_collections[owner];
    // The report is registered at its first item of this type and id; Finish fills in its bit
    // length.
    if (!m_reportSeen[t][id]) {
        m_reportSeen[t][id] = true;
        c.reports.push_back(HidReportInfo{type, static_cast<uint8_t>(id), 0});
    }
    // Constant and zero-width items still advance the bit counter and register the report, but
    // produce no field.
    if ((flags & HidField::kConstantFlag) != 0 || bits == 0) {
        return HidDescriptorError::None;  // padding: it only moves the following fields
    }
    if (m_fieldCount >= kHidMaxFields) {
        return HidDescriptorError::TooManyFields;
    }
    ++m_fieldCount;

    HidField f;
    f.reportType = type;
    f.reportId = static_cast<uint8_t>(id);
    f.bitPosition = start;
    f.bitSize = static_cast<uint16_t>(m_global.reportSize);
    f.reportCount = static_cast<uint16_t>(m_global.reportCount);
    f.flags = flags;
    f.logicalMin = m_global.logicalMin;
    f.logicalMax = ResolveMaximum(m_global.logicalMin, m_global.logicalMax);
    f.physicalMin = m_global.physicalMin;
    f.physicalMax = ResolveMaximum(m_global.physicalMin, m_global.physicalMax);
    f.unitExponent = m_global.unitExponent;
    f.unit = m_global.unit;
    f.usages.reserve(m_local.usages.size());
    // An unextended range takes the usage page in force at this main item; only the minimum's page
    // is used.
    for (const PendingRange& r : m_local.usages) {
        f.usages.push_back(
            HidUsageRange{PageOf(r.min, m_global.usagePage), r.min.usage, r.max.usage});
    }
    // The index within this collection's fields. Capabilities carry it so GetHidUsages can pair
    // them with their field.
    const auto fieldIndex = static_cast<uint32_t>(c.fields.size());
    c.fields.push_back(std::move(f));
    BuildCaps(c, c.fields.back(), fieldIndex);
    return HidDescriptorError::None;
}

// Splits a field into capabilities, one per usage list entry. Variable fields hand their
// slots to the entries in order (a single usage takes one slot, a range one per usage); when
// the list runs out, the last entry takes the remaining slots; entries beyond the last slot
// are dropped. Array fields give every entry the whole field, since any slot may name any usage.
void Parser::BuildCaps(HidCollection& c, const HidField& field, uint32_t fieldIndex)
{
    const bool button = field.IsButton();
    // Example: ranges 0x04..0x1D and 0xE0..0xE7 give two capabilities with arrayIndexBase 0 and
    // 26. A field with no usages gives no capabilities.
    if (field.IsArray()) {
        uint32_t indexBase = 0;
        for (const HidUsageRange& u : field.usages) {
            HidButtonCap cap;
            cap.reportType = field.reportType;
            cap.usagePage = u.usagePage;
            cap.reportId = field.reportId;
            cap.isRange = u.usageMin != u.usageMax;
            cap.usageMin = u.usageMin;
            cap.usageMax = u.usageMax;
            cap.isArray = true;
            cap.isAbsolute = field.IsAbsolute();
            cap.bitPosition = field.bitPosition;
            cap.bitSize = field.bitSize;
            cap.reportCount = field.reportCount;
            cap.logicalMin = field.logicalMin;
            cap.logicalMax = field.logicalMax;
            cap.fieldIndex = fieldIndex;
            cap.arrayIndexBase = indexBase;
            c.buttonCaps.push_back(cap);
            indexBase += static_cast<uint32_t>(u.usageMax - u.usageMin) + 1;
        }
        return;
    }

    uint32_t slot = 0;
    // When slots run out, the remaining usage entries are dropped.
    for (size_t i = 0; i < field.usages.size() && slot < field.reportCount; ++i) {
        const HidUsageRange& u = field.usages[i];
        const uint32_t left = field.reportCount - slot;
        // Example: reportCount 8 with single usages 0x30 and 0x31 gives 0x30 one slot and 0x31,
        // the last entry, the other 7. A range 1..16 over 8 slots takes 8 and keeps usageMax 16.
        uint32_t take =
            std::min<uint32_t>(static_cast<uint32_t>(u.usageMax - u.usageMin) + 1, left);
        if (i + 1 == field.usages.size()) {
            take = left;
        }
        // Each slot moves by the field's size, so a capability starts right after the slots of the
        // one before.
        const uint32_t position = field.bitPosition + slot * field.bitSize;
        if (button) {
            HidButtonCap cap;
            cap.reportType = field.reportType;
            cap.usagePage = u.usagePage;
            cap.reportId = field.reportId;
            cap.isRange = u.usageMin != u.usageMax;
            cap.usageMin = u.usageMin;
            cap.usageMax = u.usageMax;
            cap.isAbsolute = field.IsAbsolute();
            cap.bitPosition = position;
            // Button capabilities are read one bit per slot by CollectVariableUsages.
            cap.bitSize = 1;
            cap.reportCount = static_cast<uint16_t>(take);
            cap.logicalMin = field.logicalMin;
            cap.logicalMax = field.logicalMax;
            cap.fieldIndex = fieldIndex;
            c.buttonCaps.push_back(cap);
        } else {
            HidValueCap cap;
            cap.reportType = field.reportType;
            cap.usagePage = u.usagePage;
            cap.reportId = field.reportId;
            cap.isRange = u.usageMin != u.usageMax;
            cap.usageMin = u.usageMin;
            cap.usageMax = u.usageMax;
            cap.isAbsolute = field.IsAbsolute();
            cap.hasNull = field.HasNullState();
            cap.bitPosition = position;
            cap.bitSize = field.bitSize;
            cap.reportCount = static_cast<uint16_t>(take);
            cap.logicalMin = field.logicalMin;
            cap.logicalMax = field.logicalMax;
            cap.physicalMin = field.physicalMin;
            cap.physicalMax = field.physicalMax;
            cap.unitExponent = field.unitExponent;
            cap.unit = field.unit;
            cap.fieldIndex = fieldIndex;
            c.valueCaps.push_back(cap);
        }
        slot += take;
    }
}

// Sets each report's bit length from the final counters and each type's longest byte length, and
// builds a collection's report ids without duplicates, sorted. Because ids are all 0 or all
// non-zero, checking the smallest decides usesReportIds.
void Parser::Finish(HidReportDescriptor& out)
{
    for (HidCollection& c : m_collections) {
        for (HidReportInfo& r : c.reports) {
            r.bitLength = m_reportBits[TypeIndex(r.reportType)][r.reportId];
            const auto length = static_cast<uint16_t>(r.ByteLength());
            uint16_t& longest = r.reportType == HidReportType::Input    ? c.inputReportByteLength
                                : r.reportType == HidReportType::Output ? c.outputReportByteLength
                                                                        : c.featureReportByteLength;
            longest = std::max(longest, length);
            if (std::find(c.reportIds.begin(), c.reportIds.end(), r.reportId) ==
                c.reportIds.end()) {
                c.reportIds.push_back(r.reportId);
            }
        }
        std::sort(c.reportIds.begin(), c.reportIds.end());
        c.usesReportIds = !c.reportIds.empty() && c.reportIds.front() != 0;
    }
    // Moves the collections out, so the parser is used up.
    out.collections = std::move(m_collections);
}

}  // namespace

HidDescriptorError ParseHidReportDescriptor(std::span<const uint8_t> descriptor,
                                            HidReportDescriptor& out)
{
    // Cleared first; Run only fills out on success, so on any error out holds no collections.
    out.collections.clear();
    if (descriptor.empty()) {
        return HidDescriptorError::Empty;
    }
    Parser parser;
    return parser.Run(descriptor, out);
}

// Fixed text for each error; "unknown" for a value outside the enum.
const char* HidDescriptorErrorName(HidDescriptorError error)
{
    switch (error) {
        case HidDescriptorError::None:
            return "none";
        case HidDescriptorError::Empty:
            return "empty";
        case HidDescriptorError::TruncatedItem:
            return "truncated item";
        case HidDescriptorError::LongItem:
            return "long item";
        case HidDescriptorError::ReportSizeTooLarge:
            return "report size too large";
        case HidDescriptorError::ReportCountTooLarge:
            return "report count too large";
        case HidDescriptorError::ReportTooLong:
            return "report too long";
        case HidDescriptorError::InvalidReportId:
            return "invalid report id";
        case HidDescriptorError::ReportIdConflict:
            return "report id conflict";
        case HidDescriptorError::UnbalancedCollection:
            return "unbalanced collection";
        case HidDescriptorError::NestingTooDeep:
            return "nesting too deep";
        case HidDescriptorError::PushPopStackOverflow:
            return "push stack overflow";
        case HidDescriptorError::PushPopStackUnderflow:
            return "pop without push";
        case HidDescriptorError::TooManyUsages:
            return "too many usages";
        case HidDescriptorError::TooManyFields:
            return "too many fields";
        case HidDescriptorError::TooManyCollections:
            return "too many collections";
        case HidDescriptorError::MainItemOutsideCollection:
            return "main item outside collection";
        case HidDescriptorError::InvalidUsageRange:
            return "invalid usage range";
    }
    return "unknown";
}

}  // namespace dw::hid
