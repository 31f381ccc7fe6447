// What the emulated keyboard sends for one typed key, byte for byte, per kind of key map entry.

#include "emulator/KeystrokeReports.h"

#include <gtest/gtest.h>

#include "EmulatorTestSupport.h"

namespace dw::emu {
namespace {

using test::Hex;

// Checks the exact reports KeystrokeReports makes for one press and one release of the key at a
// given slot, for each kind of key map entry. A keyboard-usage entry gives a 17-byte report with
// id 01, the modifiers in byte 1 and a bitmap in bytes 2 to 16. Each such report is followed by a
// 03 report with the slot and then 05 on press or 06 on release. A media entry sends its consumer
// usage in a 03 report instead, and Fn and macro entries send only the slot codes.
TEST(KeystrokeReports, PressThenReleasePerKindOfEntry)
{
    struct Case {
        const char* name;
        uint8_t slot;
        std::array<uint8_t, 3> entry;
        std::vector<std::string> reports;
    };
    // Bitmap bit n is usage n. Usage 0x04 is byte 2, bit 4 (10). Usage 0x77 = 119 is byte 2 + 14,
    // bit 7 (80). Usage 0x78 = 120 lies past the 15 bitmap bytes and sets nothing.
    const Case kCases[] = {
        {"a letter: its bit in the bitmap",
         64,
         {0x20, 0x00, 0x04},
         {"01 00 10 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "03 40 05",
          "01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "03 40 06"}},
        {"a modifier: its bit in byte 1",
         88,
         {0x20, 0x02, 0x00},
         {"01 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "03 58 05",
          "01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "03 58 06"}},
        {"shift with A",
         63,
         {0x20, 0x02, 0x04},
         {"01 02 10 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "03 3F 05",
          "01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "03 3F 06"}},
        {"the last usage the bitmap holds",
         1,
         {0x20, 0x00, 0x77},
         {"01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 80", "03 01 05",
          "01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "03 01 06"}},
        {"a usage past the bitmap: no key bit",
         2,
         {0x20, 0x00, 0x78},
         {"01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "03 02 05",
          "01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "03 02 06"}},
        {"a media key: the consumer usage, low byte first",
         20,
         {0x30, 0xE9, 0x00},
         {"03 E9 00", "03 14 05", "03 00 00", "03 14 06"}},
        {"Fn: only the codes", 115, {0xA0, 0x01, 0x00}, {"03 73 05", "03 73 06"}},
        {"a macro key: only the codes", 7, {0x70, 0x00, 0x01}, {"03 07 05", "03 07 06"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<InputReport> want;
        for (const std::string& hex : c.reports)
            want.push_back(Hex(hex));
        EXPECT_EQ(KeystrokeReports(c.slot, c.entry), want);
    }
}

}  // namespace
}  // namespace dw::emu
