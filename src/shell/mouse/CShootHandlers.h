#pragma once

// The rows of the main window's settings dispatch that belong to the mouse page's recoil editor
// (CShootControlUI): choosing a gun or a shot, the direction checks, leaving a shot's field
// (which saves the shot), previous and next, reset, import and export through the file dialog
// ("Shoot Files(*.shoot)"), and the upload of the four patterns to the mouse. Each acts only
// when the selected device is a mouse with a recoil editor on its page; every other control goes
// on to `others`.
//
// The editor is started (its folders given, factory patterns copied in for guns whose files
// cannot be read) the first time one of these rows reaches it, unless the mouse page has done so.
// A failure the user can cause (an import file that is no pattern, a file that cannot be
// written, an upload that did not reach the mouse) is told in a message box. UI thread only.

#include "shell/IDeviceSettingsHandlers.h"

namespace dw {

class CKestovarMouseDevice;
class CMainWnd;
class CShootControlUI;
class IDeviceList;
enum class RecoilFileResult;

class CShootHandlers : public IDeviceSettingsHandlers {
public:
    static constexpr const wchar_t* kShootFilter = L"Shoot Files(*.shoot)|*.shoot;||";

    CShootHandlers(IDeviceList& devices, IDeviceSettingsHandlers& others);

    void Attach(CMainWnd& window) { m_window = &window; }
    void Detach() { m_window = nullptr; }

    void OnSelectChanged(ui::TNotifyUI& msg) override;
    void OnValueChanged(ui::TNotifyUI& msg) override;
    void OnMoveValueChanged(ui::TNotifyUI& msg) override;
    void OnKillFocus(ui::TNotifyUI& msg) override;
    void OnRecoilButton(ui::TNotifyUI& msg) override;
    void RelabelKeys() override;

    // The recoil editor of the selected mouse, started; null when the selected device is no
    // mouse or its page has no editor.
    CShootControlUI* Editor() const;

private:
    CKestovarMouseDevice* Mouse() const;
    // True when the notification was one of the editor's.
    bool Handle(ui::TNotifyUI& msg);
    void Import(CShootControlUI& editor);
    void Export(CShootControlUI& editor);
    void Upload(CKestovarMouseDevice& mouse);
    // Tells the user what went wrong with a file; nothing for Ok. `importing`: a source that
    // cannot be read is the user's file (else the factory pattern).
    void Tell(RecoilFileResult result, bool importing = false);

    IDeviceList& m_devices;
    IDeviceSettingsHandlers& m_others;
    CMainWnd* m_window = nullptr;
};

}  // namespace dw
