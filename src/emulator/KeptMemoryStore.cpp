/*
 * Loads a device's kept memory from its file in the store's folder when the device is attached,
 * and registers an observer that rewrites that file whenever the firmware reports its kept memory.
 * Attach reads the file only when it exists and is at most kLargestImage bytes, parses it against
 * the device name and hands the regions to the firmware; a parse or restore failure only produces
 * a diagnostic line. Each later save goes through WriteWhole, which writes a temporary file beside
 * the target, syncs and closes it, then renames it over the target.
 */
#include "emulator/KeptMemoryStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

#include "emulator/DeviceFirmware.h"
#include "platform/DebugOutput.h"
#include "platform/Utf8.h"

namespace dw::emu {

namespace {

// No device keeps more than a few kilobytes; a larger file is not one of ours.
constexpr std::uintmax_t kLargestImage = 1 << 20;

void Say(const std::string& line)
{
    DebugOutput(platform::Utf8ToWide("emulator: " + line));
}

bool WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // A write interrupted by a signal is retried, and a short write continues from the byte
        // where it stopped.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

KeptMemoryStore::KeptMemoryStore(std::filesystem::path folder)
    : m_folder(std::move(folder))
{}

std::filesystem::path KeptMemoryStore::FileOf(std::string_view device) const
{
    return m_folder / (std::string(device) + ".memory");
}

void KeptMemoryStore::Attach(DeviceFirmware& firmware, std::string_view device) const
{
    const std::filesystem::path path = FileOf(device);
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
        std::optional<KeptMemory> memory;
        // On error, file_size returns the largest uintmax_t, which already fails the size test;
        // error is checked as well.
        if (std::filesystem::file_size(path, error) <= kLargestImage && !error) {
            std::ifstream in(path, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            memory = ParseKeptMemory(text.str(), device);
        }
        if (!memory || !firmware.RestoreKeptMemory(*memory))
            Say(path.string() + " is damaged; the " + std::string(device) +
                " starts factory-fresh");
    }
    // The lambda captures the path and a copy of the name by value, so it stays usable after the
    // string_view and this store are gone.
    firmware.SetKeptMemoryObserver([path, name = std::string(device)](const KeptMemory& memory) {
        if (!WriteWhole(path, FormatKeptMemory(name, memory)))
            Say("the memory of the " + name + " could not be written to " + path.string());
    });
}

bool KeptMemoryStore::WriteWhole(const std::filesystem::path& path, const std::string& text)
{
    static std::atomic<unsigned> s_serial{0};
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    // Unique per process and write: the program and dunwake-ctl may share the folder.
    const std::filesystem::path temporary =
        path.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(s_serial++);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    // rename replaces the target in one step, so a reader sees either the old file or the new one,
    // never a half-written one. On any failure the temporary file is removed.
    if (!written || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace dw::emu
