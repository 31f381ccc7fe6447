/*
 * Maps item-state and status-line numbers to how they look, using two constant tables. Each lookup
 * scans its table for the number and returns a copy of the entry, or nothing when the number is in
 * neither table. StateAllowsClose keeps its own list of states instead of reading the item table.
 */
#include "shell/settings/UpdateStates.h"

#include <array>

namespace dw::setwnd {

namespace {

// The white and grey pair is used for states 0 and 7, where nothing is to do; every other state
// uses the blue pair.
constexpr ui::UIColor kWhite = 0xFFFFFFFF;
constexpr ui::UIColor kGrey = 0xFF666666;
constexpr ui::UIColor kBlue = 0xFF0099FF;
constexpr ui::UIColor kDarkBlue = 0xFF0078C8;

// clang-format off
constexpr std::array<ItemStateLook, 9> kItemStates{{
    // state                 status text key       busy   done   select text    disabled
    {kStateNoUpdate,         L"LessUpdateText",    false, false, false, kWhite, kGrey},
    {kStateNeedsUpdate,      L"NeedUpdateText",    false, false, true,  kBlue,  kDarkBlue},
    {kStateNeedsUpdateToo,   L"NeedUpdateText",    false, false, true,  kBlue,  kDarkBlue},
    {kStateWaiting,          L"DownloadWaitText",  false, false, false, kBlue,  kDarkBlue},
    {kStateDownloading,      L"DownloadIngText",   true,  false, false, kBlue,  kDarkBlue},
    {kStateDownloaded,       L"DownloadOkText",    false, true,  false, kBlue,  kDarkBlue},
    {kStateUpdating,         L"UpdateIngText",     true,  false, false, kBlue,  kDarkBlue},
    {kStateUpdated,          L"UpdateOkText",      false, false, false, kWhite, kGrey},
    {kStateFailed,           L"UpdateFailText",    false, false, true,  kBlue,  kDarkBlue},
}};

// Only the checking status shows the ring instead of the image, and only the latest status appends
// the check date.
constexpr std::array<StatusLook, 5> kStatuses{{
    // status               ring   image  text key                appends date
    {kStatusChecking,       true,  false, L"GetUpdateInfoText",   false},
    {kStatusUpdatesFound,   false, true,  L"HaveUpdateInfoText",  false},
    {kStatusNoUpdateInfo,   false, true,  L"NoUpdateInfoText",    false},
    {kStatusUpdating,       false, true,  L"ISUpdateINGText",     false},
    {kStatusLatest,         false, true,  L"UpdateIsLastText",    true},
}};
// clang-format on

}  // namespace

std::optional<ItemStateLook> LookOfItemState(int state)
{
    // A linear scan in which the first match wins; the table's order follows the numbers, but the
    // lookup does not depend on it.
    for (const ItemStateLook& look : kItemStates)
        if (look.state == state)
            return look;
    // For example 9 or -1.
    return std::nullopt;
}

bool StateAllowsClose(int state)
{
    // States 1, 2, 7 and 8 allow closing. State 0 does not, and neither do 3 to 6, where a
    // download or an update is waiting or running.
    return state == kStateNeedsUpdate || state == kStateNeedsUpdateToo || state == kStateUpdated ||
           state == kStateFailed;
}

std::optional<StatusLook> LookOfStatus(int status)
{
    for (const StatusLook& look : kStatuses)
        if (look.status == status)
            return look;
    // Any number outside 0 to 4 gives nothing.
    return std::nullopt;
}

}  // namespace dw::setwnd
