#pragma once

// What the mouse announces in its 34-byte device info block (command 0x03), and the DPI scale
// that its sensor data defines. All numbers little-endian.
//
//   byte 5       button slots; the button table is 3 bytes per slot, at most 512 bytes
//   byte 6       macro memory in units of 128 bytes
//   bytes 9-10   sensor code; 0x3325 has a scale of two steps
//   byte 11      DPI added per index step
//   bytes 12-13  highest DPI index
//   bytes 14-15  lowest DPI (the DPI of index 0)

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "protocol/CommandProtocol.h"

namespace dw {

namespace mouseinfo {
inline constexpr size_t kSensorCode = 9;
inline constexpr size_t kDpiStep = 11;
inline constexpr size_t kHighestIndex = 12;
inline constexpr size_t kLowestDpi = 14;

// The sensor whose scale goes on in steps of 200 DPI above index 48.
inline constexpr uint16_t kTwoStepSensor = 0x3325;
inline constexpr int kTwoStepIndex = 48;
inline constexpr int kTwoStepDpi = 200;
}  // namespace mouseinfo

struct MouseInfo {
    size_t buttonSlots = 0;
    size_t macroCapacity = 0;  // bytes
    uint16_t sensorCode = 0;
    uint8_t dpiStep = 0;
    uint16_t highestIndex = 0;
    uint16_t lowestDpi = 0;
    friend bool operator==(const MouseInfo&, const MouseInfo&) = default;
};

MouseInfo ParseMouseInfo(const InfoBlock& info);

// True when the button table of `slots` slots fits the 512 bytes the host keeps of it (at most
// 170 slots).
bool ButtonTableFits(size_t slots);

// The DPI of DPI index `index`: index x step + lowest DPI; on the two-step sensor, indices above
// 48 add 200 DPI each over the DPI of index 48.
int DpiOfIndex(int index, const MouseInfo& info);

// The DPI index of a DPI the user typed (`text`, decimal; empty or not a number counts as 0). A
// value below the lowest DPI counts as the lowest DPI. On the two-step sensor a value above the
// DPI of index 48 (48 x step + lowest) converts as (v - that DPI) / 200 + 48, the inverse of
// DpiOfIndex; otherwise (v - lowest) / step, both rounding down. The index never exceeds the highest index the mouse announces (when it
// announces one), and a sensor that announces step 0 gives index 0.
int IndexOfTypedDpi(std::string_view text, const MouseInfo& info);
int IndexOfDpi(int dpi, const MouseInfo& info);

}  // namespace dw
