#pragma once

// The mouse's command-level operations over a command transport: the sequences of commands the
// mouse object sends and the cache of what the mouse last sent back (info block, button table,
// slot map, active profile). It knows nothing of pages: callers hand in the settings block, the
// button list and the macros, and take the cached values out.
//
// Through the receiver every step of a sequence is preceded by the link query; a mouse that
// does not answer as linked ends the sequence before its next command. By cable the check
// passes at once.
//
// Locking: every operation holds the transport's command lock for its whole sequence, so the
// Begin ... End of one operation never interleaves with another operation's commands (the
// recoil write included).
//
// Results (dw::result): 1 success; 0 the transport is not opened (nothing sent) or a reply did
// not arrive; -1 a request could not be written; -101 the mouse is not linked to its receiver;
// -102 / -103 the mouse rejected a request; -201 a bad argument. The macro and recoil writes
// have their own results (below).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "keyboard/MacroImage.h"
#include "model/Assignment.h"
#include "model/KeyEntry.h"
#include "mouse/MouseButtonTable.h"
#include "mouse/MouseInfo.h"
#include "mouse/MouseSettingsBlock.h"
#include "protocol/CCommandSession.h"
#include "transport/CDeviceTransport.h"

namespace dw {

class CMouseCommandChannel {
public:
    using Sleeper = CCommandSession::Sleeper;
    // The recoil image goes in chunks of this size on every link.
    static constexpr size_t kRecoilChunkSize = 56;
    // The recoil image holds one record per gun.
    static constexpr size_t kGunCount = 4;

    // `factoryButtons` identifies the page's buttons in the mouse's table, in button order; it
    // must outlive the channel, as must `transport`. An empty `sleep` uses the real clock.
    CMouseCommandChannel(CDeviceTransport& transport, std::span<const Assignment> factoryButtons,
                         Sleeper sleep = {});

    CMouseCommandChannel(const CMouseCommandChannel&) = delete;
    CMouseCommandChannel& operator=(const CMouseCommandChannel&) = delete;

    // --- Reads --------------------------------------------------------------------------------
    // Link check; Begin; Read info into the cache. With n button slots: more than 170 stops the
    // sequence here (no End, result 0). Otherwise the transport's total length becomes 3n, the
    // button table (3n bytes) is read into the cache, End, and the slot map is rebuilt.
    int ReadInfoAndButtons();

    // Link check; Read settings 1 byte at 0 (the active profile P, kept), then 71 bytes at
    // 128 P into `block`. `block` is untouched on any failure.
    int ReadSettingsBlock(MouseSettingsBlock& block);

    // --- Writes -------------------------------------------------------------------------------
    // Link check, Begin; link check, the block as 71 bytes at 128 x profile; link check, End.
    // The first failure is returned; a failed link check ends the sequence with -101.
    int WriteSettingsBlock(const MouseSettingsBlock& block, uint8_t profile = 0);

    // The macros the buttons run, in record order (CollectUsedMacros over the cached slot map).
    std::vector<size_t> UsedMacros(std::span<const KeyEntry> buttons, size_t macroCount) const;

    // Link check, Read info; the table built over the cached one (BuildMouseButtonTable); link
    // check, Begin; link check, the table (command 0x09); link check, End. -201 before anything
    // is sent when `profile` is not 0; 0 when the transport is not opened, no table was read yet
    // or the mouse announces more than 170 slots.
    int WriteButtonTable(uint8_t profile, std::span<const KeyEntry> buttons, size_t macroCount);

    // Link check, Read info; the macro image of `macros` (list numbers, in record order). Results:
    // 0 written, or nothing to write (empty list, macro list unreadable: nothing sent); k > 0 the
    // image is larger than the macro memory by 4 (k - 1) to 4 k - 1 bytes and nothing was sent;
    // -1 the image could not be built or an exchange failed (a failed transfer never reads as
    // written).
    int WriteMacros(std::span<const size_t> macros, const IMacroSource& source);

    // The recoil image of the guns' events (one record per gun, in gun order; a missing gun is a
    // record without events), command 0x17 in 56-byte chunks, Begin and End around it, a link
    // check before each step. 0 written; -1 when an exchange failed or the image could not be
    // built; 0 and nothing sent when the transport is not opened.
    int WriteRecoilPatterns(std::span<const MacroEvents> guns);

    // --- Status and link ----------------------------------------------------------------------
    bool IsLinked();
    int ReadStatus(StatusBlock& block);

    // --- Cache --------------------------------------------------------------------------------
    MouseInfo Info() const;
    InfoBlock InfoBytes() const;
    std::vector<uint8_t> ButtonTable() const;
    ButtonSlotMap SlotMap() const;
    uint8_t ActiveProfile() const;
    // From the mouse's notifications.
    void SetActiveProfile(uint8_t profile);

    CDeviceTransport& Transport() { return m_transport; }

private:
    // Command lock held: true when the next command may go (by cable always).
    bool LinkCheck();
    // Command lock held: Read info into the cache; the code of the read.
    int RefreshInfo();

    CDeviceTransport& m_transport;
    std::span<const Assignment> m_factoryButtons;
    CCommandSession m_session;

    mutable std::mutex m_cacheLock;
    InfoBlock m_info{};
    std::vector<uint8_t> m_buttonTable;
    ButtonSlotMap m_slotMap{};
    uint8_t m_activeProfile = 0;
};

}  // namespace dw
