#pragma once

// How an update item shows each of its states, and how the settings window's status line shows
// each status: fixed tables, looked up by number.

#include <cstdint>
#include <optional>

#include "ui/core/UIDefs.h"

namespace dw::setwnd {

struct ItemStateLook {
    int state = 0;
    const wchar_t* statusTextKey = L"";  // language key of "update_status_text"
    bool busy = false;                   // "update_status_ing" and the progress text shown
    bool done = false;                   // "update_status_ok" shown
    bool selectable = false;             // the check box enabled
    ui::UIColor textColor = 0;           // normal and selected text colour of the check box
    ui::UIColor disabledTextColor = 0;
};

// The look of an item state; nothing for a number that is no state (the item then keeps its
// state and look).
std::optional<ItemStateLook> LookOfItemState(int state);

// Item states an update integration moves through.
inline constexpr int kStateNoUpdate = 0;
inline constexpr int kStateNeedsUpdate = 1;
inline constexpr int kStateNeedsUpdateToo = 2;
inline constexpr int kStateWaiting = 3;
inline constexpr int kStateDownloading = 4;
inline constexpr int kStateDownloaded = 5;
inline constexpr int kStateUpdating = 6;
inline constexpr int kStateUpdated = 7;
inline constexpr int kStateFailed = 8;

// States in which the window may close: nothing is under way for the item.
bool StateAllowsClose(int state);

struct StatusLook {
    int status = 0;
    bool ring = false;              // "update_status_ring" shown
    bool image = false;             // "update_status_image" shown
    const wchar_t* textKey = L"";   // language key of "Update_Status_text"
    bool appendsCheckDate = false;  // the text is the key's text and the last check date
};

// The look of a status line state; nothing for a number that is no status.
std::optional<StatusLook> LookOfStatus(int status);

inline constexpr int kStatusChecking = 0;
inline constexpr int kStatusUpdatesFound = 1;
inline constexpr int kStatusNoUpdateInfo = 2;
inline constexpr int kStatusUpdating = 3;
inline constexpr int kStatusLatest = 4;

}  // namespace dw::setwnd
