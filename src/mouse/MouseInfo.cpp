/*
 * Reads the fields of the device info block into MouseInfo and converts between DPI index and DPI
 * on the scale those fields define, including the two-step sensor's scale above index 48.
 */
#include "mouse/MouseInfo.h"

#include <algorithm>
#include <charconv>

namespace dw {
namespace {

uint16_t Le16(const InfoBlock& info, size_t at)
{
    // Low byte first: bytes 0x25, 0x33 give 0x3325.
    return static_cast<uint16_t>(info[at] | (info[at + 1] << 8));
}

}  // namespace

MouseInfo ParseMouseInfo(const InfoBlock& info)
{
    MouseInfo parsed;
    parsed.buttonSlots = SlotCountOf(info);
    parsed.macroCapacity = MacroCapacityOf(info);
    parsed.sensorCode = Le16(info, mouseinfo::kSensorCode);
    parsed.dpiStep = info[mouseinfo::kDpiStep];
    parsed.highestIndex = Le16(info, mouseinfo::kHighestIndex);
    parsed.lowestDpi = Le16(info, mouseinfo::kLowestDpi);
    return parsed;
}

bool ButtonTableFits(size_t slots)
{
    return KeyMapFits(slots);
}

int DpiOfIndex(int index, const MouseInfo& info)
{
    using namespace mouseinfo;
    // Example with step 50 and lowest 100: index 50 gives 48 x 50 + 200 x 2 + 100 = 2900, while
    // index 48 gives 2500 on the linear rule.
    if (info.sensorCode == kTwoStepSensor && index > kTwoStepIndex) {
        return kTwoStepIndex * info.dpiStep + kTwoStepDpi * (index - kTwoStepIndex) +
               info.lowestDpi;
    }
    return index * info.dpiStep + info.lowestDpi;
}

int IndexOfDpi(int dpi, const MouseInfo& info)
{
    using namespace mouseinfo;
    // A DPI below the lowest counts as the lowest, so the index is never negative before the cap.
    const int value = std::max<int>(dpi, info.lowestDpi);
    // Above index 48 the two-step sensor's scale goes on from the DPI of index 48, so the
    // conversion does too: a DPI the page shows converts back to its own index.
    const int twoStepStart = kTwoStepIndex * info.dpiStep + info.lowestDpi;
    int index = 0;
    // Same example: 2900 gives (2900 - 2500) / 200 + 48 = 50, and 2999 also gives 50 because the
    // division rounds down.
    if (info.sensorCode == kTwoStepSensor && value > twoStepStart) {
        index = (value - twoStepStart) / kTwoStepDpi + kTwoStepIndex;
    } else if (info.dpiStep > 0) {
        index = (value - info.lowestDpi) / info.dpiStep;
    }
    // A highest index of 0 means no cap.
    if (info.highestIndex > 0) {
        index = std::min<int>(index, info.highestIndex);
    }
    return std::max(index, 0);
}

int IndexOfTypedDpi(std::string_view text, const MouseInfo& info)
{
    int value = 0;
    // Parsing stops at the first non-digit, so "800dpi" reads as 800; a failed parse gives 0,
    // which converts to index 0.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{}) {
        value = 0;
    }
    (void)end;
    return IndexOfDpi(value, info);
}

}  // namespace dw
