#include "shell/settings/SettingsWindowOpener.h"

#include "platform/DebugOutput.h"
#include "shell/CMainWnd.h"
#include "ui/core/CMessageLoop.h"
#include "ui/core/UIWindowStyles.h"

namespace dw {

void OpenSettingsWindow(CMainWnd& main, const SettingsWindowSources& sources,
                        std::optional<ui::UIPoint> topRight)
{
    ui::CMessageLoop* loop = main.GetMessageLoop();
    if (loop == nullptr)
        return;
    // One settings window at a time: the tray menu can ask again while it runs.
    const ui::HWND open = main.GetPopupWindow(CMainWnd::Popup::Settings);
    if (open != nullptr && loop->IsWindow(open))
        return;

    // The window lives on the stack: the modal loop returns only once its window is gone.
    CSetWnd window(sources.paths);
    if (!window.Create(*loop, main.GetHWND(), setwnd::kCaption, ui::WS_POPUP | ui::WS_VISIBLE,
                       ui::WS_EX_TOOLWINDOW, {0, 0, setwnd::kWidth, setwnd::kHeight})) {
        DebugOutput(L"SET_WND: the settings window could not be created");
        return;
    }
    window.SetWindowDpi(main.GetDPI());
    window.SetOwnerAndLanguage(main.GetHWND(),
                               sources.languageIndex ? sources.languageIndex() : -1);
    std::vector<DeviceVersionReading> readings;
    if (sources.deviceVersions)
        readings = sources.deviceVersions();
    window.SetModelRows(CollectUpdateRows(readings));

    if (topRight) {
        const ui::UIRect rect = window.GetWindowRect();
        window.MoveWindow({topRight->x - rect.GetWidth(), topRight->y, topRight->x,
                           topRight->y + rect.GetHeight()});
    } else {
        window.CenterWindow();
    }
    main.SetPopupWindow(CMainWnd::Popup::Settings, window.GetHWND());
    window.ShowModal();
    main.SetPopupWindow(CMainWnd::Popup::Settings, nullptr);
}

}  // namespace dw
