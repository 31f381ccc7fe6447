/*
 * Turns one key-map entry (type, value 1, value 2) for a slot into the input reports that a key
 * press and its release produce. A keystroke entry yields a keyboard report with its modifier bits
 * and one usage bit, a media-key entry yields a consumer report of its 16-bit usage, and any other
 * type yields none. Every entry then gets a consumer report carrying the slot with the pressed
 * code, plus its released counterpart. All press reports come first, then all release reports,
 * each group in that order.
 */
#include "emulator/KeystrokeReports.h"

#include "emulator/EmulatedDescriptors.h"

namespace dw::emu {

namespace {

constexpr size_t kEntryType = 0;
constexpr size_t kEntryValue1 = 1;
constexpr size_t kEntryValue2 = 2;

// Collection 1's input report: id, modifier bits, then one bit per usage 0..119.
constexpr size_t kModifierOffset = 1;
constexpr size_t kBitmapOffset = 2;
// Every byte after the id and the modifier byte belongs to the bitmap, 8 usages per byte.
constexpr unsigned kBitmapUsages = (kNkroInputBytes - kBitmapOffset) * 8;

InputReport KeyboardReport(uint8_t modifiers, uint8_t usage)
{
    InputReport report(kNkroInputBytes, 0);
    report[0] = kKeyboardReportId;
    report[kModifierOffset] = modifiers;
    // Usage 0 means "no key"; a usage past the bitmap cannot be carried by this collection.
    if (usage != 0 && usage < kBitmapUsages)
        report[kBitmapOffset + usage / 8] = static_cast<uint8_t>(1u << (usage % 8));
    return report;
}

InputReport ConsumerReport(uint16_t usage)
{
    // Low byte of the usage first, then the high byte.
    return {kConsumerReportId, static_cast<uint8_t>(usage & 0xFF),
            static_cast<uint8_t>(usage >> 8)};
}

}  // namespace

std::vector<InputReport> KeystrokeReports(uint8_t slot, std::span<const uint8_t, 3> entry)
{
    std::vector<InputReport> press;
    std::vector<InputReport> release;
    switch (entry[kEntryType]) {
        case kKeystrokeType:
            press.push_back(KeyboardReport(entry[kEntryValue1], entry[kEntryValue2]));
            release.push_back(KeyboardReport(0, 0));
            break;
        case kMediaKeyType:
            press.push_back(ConsumerReport(
                static_cast<uint16_t>(entry[kEntryValue1] | entry[kEntryValue2] << 8)));
            release.push_back(ConsumerReport(0));
            break;
        default:
            break;
    }
    // Sent for every entry type, including types with no key report, so the slot's press is always
    // reported.
    press.push_back(ConsumerReport(static_cast<uint16_t>(kKeyPressedCode | slot)));
    release.push_back(ConsumerReport(static_cast<uint16_t>(kKeyReleasedCode | slot)));

    std::vector<InputReport> reports = std::move(press);
    reports.insert(reports.end(), release.begin(), release.end());
    return reports;
}

}  // namespace dw::emu
