#pragma once

// The text form of the memory an emulated device keeps while it is unplugged (its flash), as the
// emulator writes it between runs of the program:
//
//   dunwake-emulator-memory 1 keyboard
//   settings 00010203...
//   keymap1 20002900...
//
// a header with the format version and the device's name, then one line per region: its name and
// its bytes in hexadecimal. Pure functions; reading and writing the file is KeptMemoryStore's.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dw::emu {

struct KeptRegion {
    std::string name;
    std::vector<uint8_t> bytes;
    friend bool operator==(const KeptRegion&, const KeptRegion&) = default;
};
using KeptMemory = std::vector<KeptRegion>;

std::string FormatKeptMemory(std::string_view device, const KeptMemory& memory);

// The regions of `text`; nothing when it is not a well-formed image of `device` (another
// device's, another version, a line that is not a name and an even number of hexadecimal
// digits, a region named twice).
std::optional<KeptMemory> ParseKeptMemory(std::string_view text, std::string_view device);

}  // namespace dw::emu
