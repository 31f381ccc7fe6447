#pragma once

// Opens the settings window over the main window, modally, as the settings button, the tray
// menu item "setwnd_menu" and message 3093 do: one window at a time, registered with the main
// window while it is open (so that language changes, forwarded update messages and the closing
// of the pop-ups reach it), with the main window's DPI and language and the update rows of the
// devices connected now.
//
//     shellWindows.SetSettingsWindowOpener([&](std::optional<ui::UIPoint> topRight) {
//         OpenSettingsWindow(*mainWindow, sources, topRight);
//     });

#include <functional>
#include <optional>
#include <vector>

#include "shell/settings/CSetWnd.h"
#include "shell/settings/UpdateRows.h"

namespace dw {

class CMainWnd;

struct SettingsWindowSources {
    SetWndPaths paths;
    // The main window's current language index (-1: none applied yet).
    std::function<int()> languageIndex;
    // What the device list knows of its entries' versions now.
    std::function<std::vector<DeviceVersionReading>()> deviceVersions;
};

// Centred on the main window when `topRight` is empty, else with its top-right corner there
// (screen pixels). Returns once the window has closed.
void OpenSettingsWindow(CMainWnd& main, const SettingsWindowSources& sources,
                        std::optional<ui::UIPoint> topRight);

}  // namespace dw
