#pragma once

// Keeps what emulated devices hold in their flash between runs of the program, as real devices
// do: one file per device in a folder, "<device>.memory" (KeptMemoryImage.h), read when the
// device is attached and written whole, to a temporary file renamed into place, each time the
// device commits its memory (at the end of a session, and when the bus goes away).
//
// A missing file leaves the device factory-fresh; so does a damaged one (not an image of this
// device, or regions of the wrong size), with a diagnostic line, and the next commit replaces it.

#include <filesystem>
#include <string>
#include <string_view>

namespace dw::emu {

class DeviceFirmware;

// The environment variable that names the folder for the program and dunwake-ctl.
inline constexpr const char* kKeptMemoryVariable = "DUNWAKE_EMULATOR_STATE";

class KeptMemoryStore {
public:
    explicit KeptMemoryStore(std::filesystem::path folder);

    // Loads `device`'s file into `firmware`, then has every later commit of it written there.
    void Attach(DeviceFirmware& firmware, std::string_view device) const;

    std::filesystem::path FileOf(std::string_view device) const;
    const std::filesystem::path& Folder() const { return m_folder; }

    // Writes `text` to `path` through a temporary file beside it; false when it did not land.
    static bool WriteWhole(const std::filesystem::path& path, const std::string& text);

private:
    std::filesystem::path m_folder;
};

}  // namespace dw::emu
