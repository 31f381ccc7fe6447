// Decoding of received reports against the capabilities of one top-level collection, and the
// collection's small queries. Every bit read is bounds-checked against the report given.

#include "platform/hid/HidReportDescriptor.h"

#include <algorithm>

namespace dw::hid {

namespace {

// 128-bit integer for the scaling product in GetHidScaledUsageValue; a GCC/Clang extension, hence
// __extension__.
__extension__ typedef __int128 Int128;

constexpr uint32_t kMaxValueBits = 32;
// Byte 0 of every report is its id; field bit positions count from byte 1.
constexpr size_t kReportIdOffset = 0;
constexpr size_t kReportDataOffset = 1;

// Reads `bitSize` (1..32) bits starting at `bitPosition` of the report's data (byte 1 on),
// least significant bit first as HID lays fields out. False when the bits are not all there.
bool ExtractBits(std::span<const uint8_t> report, uint32_t bitPosition, uint32_t bitSize,
                 uint32_t& value)
{
    // The output is zeroed first, so every failure returns 0.
    value = 0;
    if (bitSize == 0 || bitSize > kMaxValueBits || report.size() < kReportDataOffset) {
        return false;
    }
    const std::span<const uint8_t> data = report.subspan(kReportDataOffset);
    // Computed in 64 bits so a bit position near 2^32 cannot wrap past the length check.
    const uint64_t end = static_cast<uint64_t>(bitPosition) + bitSize;
    if (end > static_cast<uint64_t>(data.size()) * 8) {
        return false;
    }
    uint64_t acc = 0;
    const uint32_t firstByte = bitPosition / 8;
    const uint32_t lastByte = static_cast<uint32_t>((end - 1) / 8);
    // Bytes go in from the highest down, so the first byte lands lowest. Example: bitPosition 12,
    // bitSize 8 covers data bytes 1..2 (end 20, (20-1)/8 = 2). acc is data[2]<<8 | data[1],
    // shifted right by 4 and masked to 0xFF. At most 5 bytes (32 bits at offset 7) are read, which
    // fits 64 bits.
    for (uint32_t b = lastByte + 1; b-- > firstByte;) {
        acc = (acc << 8) | data[b];
    }
    acc >>= bitPosition % 8;
    value = static_cast<uint32_t>(acc & ((uint64_t{1} << bitSize) - 1));
    return true;
}

int64_t SignExtend(uint32_t raw, uint32_t bitSize)
{
    // Widths of 0 or 64 and more are returned unchanged.
    if (bitSize == 0 || bitSize >= 64) {
        return raw;
    }
    const uint64_t signBit = uint64_t{1} << (bitSize - 1);
    const uint64_t v = raw;
    // Flip the sign bit, then subtract it. With bitSize 4, raw 0xF gives (0xF^8)-8 = -1, and raw
    // 0x7 gives (0x7^8)-8 = 7.
    return static_cast<int64_t>((v ^ signBit)) - static_cast<int64_t>(signBit);
}

// A field value as its logical range reads it: signed when the range reaches below zero.
int64_t LogicalValue(uint32_t raw, uint32_t bitSize, int32_t logicalMin)
{
    // With an 8-bit raw 0xFF, logicalMin -1 reads -1, while logicalMin 0 reads 255.
    return logicalMin < 0 ? SignExtend(raw, bitSize) : static_cast<int64_t>(raw);
}

// Fills the caller's span in order, skipping usage 0. count() is the number actually stored;
// overflow() records that one did not fit, so the caller gets the partial list plus
// BufferTooSmall.
class UsageSink {
public:
    explicit UsageSink(std::span<uint16_t> out)
        : m_out(out)
    {}

    void Add(uint16_t usage)
    {
        if (usage == 0) {
            return;  // usage 0 means "no event"
        }
        if (m_count < m_out.size()) {
            m_out[m_count++] = usage;
        } else {
            m_overflow = true;
        }
    }
    size_t count() const { return m_count; }
    bool overflow() const { return m_overflow; }

private:
    std::span<uint16_t> m_out;
    size_t m_count = 0;
    bool m_overflow = false;
};

// Each slot holds an index into the field's usage ranges taken end to end. Example: logicalMin 1
// and ranges 0x04..0x1D (26 usages) then 0xE0..0xE7. Value 1 gives index 0, which is 0x04. Value
// 27 gives index 26, which passes the first range (base becomes 26) and yields 0xE0. A usage on
// another page uses up its slot but adds nothing. The walk stops at the first slot the report is
// too short to hold.
void CollectArrayUsages(const HidField& field, uint16_t usagePage, std::span<const uint8_t> report,
                        UsageSink& sink)
{
    for (uint32_t slot = 0; slot < field.reportCount; ++slot) {
        uint32_t raw = 0;
        if (!ExtractBits(report, field.bitPosition + slot * field.bitSize, field.bitSize, raw)) {
            return;
        }
        const int64_t v = LogicalValue(raw, field.bitSize, field.logicalMin);
        // Values outside the logical range are null slots.
        if (v < field.logicalMin || v > field.logicalMax) {
            continue;  // a null slot: nothing pressed there
        }
        // Never negative, because the check above has already dropped values below logicalMin.
        const auto index = static_cast<uint64_t>(v - field.logicalMin);
        uint64_t base = 0;
        for (const HidUsageRange& u : field.usages) {
            // The parser only stores ranges with usageMin <= usageMax, so span is at least 1.
            const uint64_t span = static_cast<uint64_t>(u.usageMax - u.usageMin) + 1;
            if (index < base + span) {
                if (u.usagePage == usagePage) {
                    sink.Add(static_cast<uint16_t>(u.usageMin + (index - base)));
                }
                // An index past every range falls out of the loop and adds nothing.
                break;
            }
            base += span;
        }
    }
}

// Reads one bit per slot from the capability's first bit. A set bit i names usageMin + i, clipped
// to usageMax. Example: usages 1..3 over 5 slots report usage 3 for bits 2, 3 and 4.
void CollectVariableUsages(const HidButtonCap& cap, std::span<const uint8_t> report,
                           UsageSink& sink)
{
    for (uint32_t i = 0; i < cap.reportCount; ++i) {
        uint32_t bit = 0;
        if (!ExtractBits(report, cap.bitPosition + i, 1, bit)) {
            return;
        }
        if (bit != 0) {
            // Slots beyond the end of a range repeat its last usage.
            sink.Add(static_cast<uint16_t>(std::min<uint32_t>(cap.usageMin + i, cap.usageMax)));
        }
    }
}

// Checks the report against the collection: its id must be one that carries the wanted usage,
// and the report must be as long as the report that id names.
HidStatus CheckReport(const HidCollection& collection, HidReportType type,
                      std::span<const uint8_t> report, bool anyCap, bool capWithId)
{
    // Order matters: with no capability of the usage at all, the result is UsageNotFound, even for
    // a report whose id matches nothing. Callers reject empty reports first, so report[0] exists.
    if (!anyCap) {
        return HidStatus::UsageNotFound;
    }
    if (!capWithId) {
        return HidStatus::IncompatibleReportId;
    }
    if (report.size() < collection.ReportByteLength(type, report[kReportIdOffset])) {
        return HidStatus::InvalidReportLength;
    }
    return HidStatus::Success;
}

// Finds the value capability holding `usage`, preferring one of the report's id.
HidStatus FindValue(const HidCollection& collection, HidReportType type, uint16_t usagePage,
                    uint16_t usage, std::span<const uint8_t> report, const HidValueCap*& found,
                    uint32_t& bitPosition)
{
    // found stays null when capabilities of the usage exist only under other report ids.
    // CheckReport then turns that into IncompatibleReportId.
    found = nullptr;
    if (report.empty()) {
        return HidStatus::InvalidReportLength;
    }
    bool any = false;
    for (const HidValueCap& cap : collection.valueCaps) {
        if (cap.reportType != type || cap.usagePage != usagePage || usage < cap.usageMin ||
            usage > cap.usageMax) {
            continue;
        }
        any = true;
        // The first capability with the report's id wins, in capability order.
        if (cap.reportId == report[kReportIdOffset]) {
            found = &cap;
            break;
        }
    }
    const HidStatus s = CheckReport(collection, type, report, any, found != nullptr);
    if (s != HidStatus::Success) {
        return s;
    }
    // A value field's size may reach kHidMaxReportSizeBits, but ExtractBits reads at most 32 bits.
    if (found->bitSize > kMaxValueBits) {
        return HidStatus::ValueTooWide;
    }
    // Each usage of a range has its own slot. Example: bitPosition 8, bitSize 16, usageMin 0x30
    // and usage 0x32 give 8 + 2*16 = 40.
    bitPosition =
        found->bitPosition + static_cast<uint32_t>(usage - found->usageMin) * found->bitSize;
    return HidStatus::Success;
}

}  // namespace

// Counts the button capabilities of one report type, over every report id.
size_t HidCollection::ButtonCapCount(HidReportType type) const
{
    return static_cast<size_t>(
        std::count_if(buttonCaps.begin(), buttonCaps.end(),
                      [type](const HidButtonCap& c) { return c.reportType == type; }));
}

// Counts the value capabilities of one report type, over every report id.
size_t HidCollection::ValueCapCount(HidReportType type) const
{
    return static_cast<size_t>(
        std::count_if(valueCaps.begin(), valueCaps.end(),
                      [type](const HidValueCap& c) { return c.reportType == type; }));
}

// The longest report of the type, as filled in by the parser's Finish; 0 for a value outside the
// enum.
uint16_t HidCollection::ReportByteLength(HidReportType type) const
{
    switch (type) {
        case HidReportType::Input:
            return inputReportByteLength;
        case HidReportType::Output:
            return outputReportByteLength;
        case HidReportType::Feature:
            return featureReportByteLength;
    }
    return 0;
}

// binary_search relies on reportIds being sorted, which the parser's Finish does.
bool HidCollection::HasReportId(uint8_t reportId) const
{
    return std::binary_search(reportIds.begin(), reportIds.end(), reportId);
}

// The length of the single report with this type and id; 0 when this collection has none.
uint32_t HidCollection::ReportByteLength(HidReportType type, uint8_t reportId) const
{
    for (const HidReportInfo& r : reports) {
        if (r.reportType == type && r.reportId == reportId) {
            return r.ByteLength();
        }
    }
    return 0;
}

HidStatus GetHidUsages(const HidCollection& collection, HidReportType type, uint16_t usagePage,
                       std::span<const uint8_t> report, std::span<uint16_t> usages, size_t& count)
{
    // count is 0 on every early failure.
    count = 0;
    if (report.empty()) {
        return HidStatus::InvalidReportLength;
    }
    // any: some button capability of the type and page exists; withId: one of them belongs to this
    // report's id.
    const uint8_t id = report[kReportIdOffset];
    bool any = false;
    bool withId = false;
    for (const HidButtonCap& cap : collection.buttonCaps) {
        if (cap.reportType == type && cap.usagePage == usagePage) {
            any = true;
            withId = withId || cap.reportId == id;
        }
    }
    const HidStatus s = CheckReport(collection, type, report, any, withId);
    if (s != HidStatus::Success) {
        return s;
    }

    // Fields in descriptor order; the capabilities of a variable field follow each other in
    // the same order, so one cursor walks them alongside.
    UsageSink sink(usages);
    // Button capabilities are appended field by field, so their fieldIndex never decreases. The
    // cursor can therefore pass over the capabilities of array fields and of fields of other
    // reports.
    size_t capCursor = 0;
    for (uint32_t f = 0; f < collection.fields.size(); ++f) {
        const HidField& field = collection.fields[f];
        const bool wanted = field.reportType == type && field.reportId == id && field.IsButton();
        // Array fields are decoded from the field itself; their capabilities are skipped by the
        // while loop on the next field.
        if (wanted && field.IsArray()) {
            CollectArrayUsages(field, usagePage, report, sink);
            continue;
        }
        while (capCursor < collection.buttonCaps.size() &&
               collection.buttonCaps[capCursor].fieldIndex < f) {
            ++capCursor;
        }
        for (; capCursor < collection.buttonCaps.size() &&
               collection.buttonCaps[capCursor].fieldIndex == f;
             ++capCursor) {
            const HidButtonCap& cap = collection.buttonCaps[capCursor];
            if (wanted && cap.usagePage == usagePage) {
                CollectVariableUsages(cap, report, sink);
            }
        }
    }
    // On overflow, count still reports the usages stored, which are the first ones found in field
    // order.
    count = sink.count();
    return sink.overflow() ? HidStatus::BufferTooSmall : HidStatus::Success;
}

// Returns the raw bits with no sign extension and no range check, so a null value comes back as
// is.
HidStatus GetHidUsageValue(const HidCollection& collection, HidReportType type, uint16_t usagePage,
                           uint16_t usage, std::span<const uint8_t> report, uint32_t& value)
{
    value = 0;
    const HidValueCap* cap = nullptr;
    uint32_t position = 0;
    const HidStatus s = FindValue(collection, type, usagePage, usage, report, cap, position);
    if (s != HidStatus::Success) {
        return s;
    }
    if (!ExtractBits(report, position, cap->bitSize, value)) {
        return HidStatus::InvalidReportLength;
    }
    return HidStatus::Success;
}

// Maps the logical value linearly onto the physical range, with division truncating toward zero.
// Example: logical 0..255 and physical -100..100; raw 128 gives 128*200/255 = 100, plus -100 = 0;
// raw 255 gives 100.
HidStatus GetHidScaledUsageValue(const HidCollection& collection, HidReportType type,
                                 uint16_t usagePage, uint16_t usage,
                                 std::span<const uint8_t> report, int32_t& value)
{
    value = 0;
    const HidValueCap* cap = nullptr;
    uint32_t position = 0;
    const HidStatus s = FindValue(collection, type, usagePage, usage, report, cap, position);
    if (s != HidStatus::Success) {
        return s;
    }
    // Widened to 64 bits so the differences below cannot overflow 32 bits.
    const int64_t lmin = cap->logicalMin;
    const int64_t lmax = cap->logicalMax;
    const int64_t pmin = cap->physicalMin;
    const int64_t pmax = cap->physicalMax;
    if (lmin >= lmax || pmin >= pmax) {
        return HidStatus::BadLogPhyValues;  // also the unset physical range (both 0)
    }
    uint32_t raw = 0;
    if (!ExtractBits(report, position, cap->bitSize, raw)) {
        return HidStatus::InvalidReportLength;
    }
    const int64_t v = LogicalValue(raw, cap->bitSize, cap->logicalMin);
    // A null state or any value outside the logical range gives ValueOutOfRange rather than a
    // scaled number.
    if (v < lmin || v > lmax) {
        return HidStatus::ValueOutOfRange;
    }
    // Both spans are below 2^32, so their product needs more than 64 bits; the result lies
    // inside the physical range and fits 32 bits again.
    const Int128 scaled = static_cast<Int128>(v - lmin) * (pmax - pmin) / (lmax - lmin) + pmin;
    value = static_cast<int32_t>(scaled);
    return HidStatus::Success;
}

// Upper bound for the usages buffer GetHidUsages can fill. An array field adds its slot count
// once, counted through the field so that several capabilities do not add it several times; a
// variable button capability adds its slots. usagePage 0 counts every page. An array field with no
// usages adds nothing.
size_t HidMaxUsageListLength(const HidCollection& collection, HidReportType type,
                             uint16_t usagePage)
{
    size_t total = 0;
    for (const HidField& field : collection.fields) {
        if (field.reportType != type || !field.IsButton() || !field.IsArray()) {
            continue;
        }
        const bool hasPage = usagePage == 0 || std::any_of(field.usages.begin(), field.usages.end(),
                                                           [usagePage](const HidUsageRange& u) {
                                                               return u.usagePage == usagePage;
                                                           });
        if (hasPage && !field.usages.empty()) {
            total += field.reportCount;
        }
    }
    for (const HidButtonCap& cap : collection.buttonCaps) {
        if (cap.reportType == type && !cap.isArray &&
            (usagePage == 0 || cap.usagePage == usagePage)) {
            total += cap.reportCount;
        }
    }
    return total;
}

// Fixed text for each status; "unknown" for a value outside the enum.
const char* HidStatusName(HidStatus status)
{
    switch (status) {
        case HidStatus::Success:
            return "success";
        case HidStatus::UsageNotFound:
            return "usage not found";
        case HidStatus::IncompatibleReportId:
            return "incompatible report id";
        case HidStatus::InvalidReportLength:
            return "invalid report length";
        case HidStatus::BadLogPhyValues:
            return "bad logical/physical values";
        case HidStatus::ValueOutOfRange:
            return "value out of range";
        case HidStatus::BufferTooSmall:
            return "buffer too small";
        case HidStatus::ValueTooWide:
            return "value too wide";
    }
    return "unknown";
}

}  // namespace dw::hid
