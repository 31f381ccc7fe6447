#pragma once

// The macro editor and the macro recorder as the main window reaches them: the editor's buttons
// (add, delete with the key correction of every profile, rename, save, cancel, import, export,
// moving, deleting and inserting actions), the macro list's selection, the action menu's
// commands, and recording through the input hook. Each acts on the editor of the device shown
// when that device has one, and does nothing otherwise.
//
// Recording takes the key reports of the input hook (installed in a recording mode from start
// to stop) and the mouse buttons handed to OnMouseButton. UI thread only.

#include <optional>
#include <string>

#include "platform/input/CInputHook.h"
#include "platform/input/CMacroRecorder.h"
#include "shell/IKeyMacroHandlers.h"

namespace dw {

class IKeyAssignmentPage;
class CMacroControlUI;
class CMainWnd;
class IDeviceList;

class CMacroHandlers : public IKeyMacroHandlers {
public:
    explicit CMacroHandlers(IDeviceList& devices);
    ~CMacroHandlers() override;

    void Attach(CMainWnd& window) { m_window = &window; }
    void Detach() { m_window = nullptr; }
    // The hook recording installs on (the key capture's hook; one mode at a time).
    void SetHook(platform::CInputHook* hook) { m_hook = hook; }

    // A mouse button of the computer went down or up while the program sees it.
    void OnMouseButton(platform::RecordedButton button, bool down);
    bool IsRecording() const { return m_variant.has_value(); }

    // IKeyMacroHandlers: the macro part.
    void StartRecording() override;
    void StopRecording() override;
    void OnMacroEditorButton(ui::TNotifyUI& msg) override;
    void OnMacroInsertButton(ui::TNotifyUI& msg) override;
    void OnMacroSelected(ui::TNotifyUI& msg) override;
    void OnMacroActionActivated(ui::TNotifyUI& msg) override;
    void OnMacroMenuCommand(const std::wstring& command) override;
    // The key assignment part is CKeyAssignmentHandlers'; these do nothing here.
    void OnKeyAssignmentButton(ui::TNotifyUI&) override {}
    void OnKeyFunctionSelected(ui::TNotifyUI&) override {}
    void ApplyEditedAssignment() override {}
    void SetAssignmentInputsEnabled(CKestovarUSBDevice&, bool) override {}
    void InstallHook() override {}
    void RemoveHook() override {}
    void OnHookMessage(size_t, ui::WPARAM, ui::LPARAM) override {}

    // The flows, by what starts them.
    void AddWithConfirmation();
    void DeleteWithReferences();
    void RenameFromField();
    void ImportFromDialog();
    void ExportToDialog();

private:
    // The selected page whose keys or buttons can be remapped (keyboard or mouse); null otherwise.
    IKeyAssignmentPage* Page() const;
    CMacroControlUI* Editor() const;
    bool Confirm(int messageNumber) const;
    void Inform(int messageNumber) const;
    void SetEditingState(bool touchDeviceList, bool enabled);
    // After a recording: the device list and profile control enabled, key inputs usable.
    void EndRecordingState();
    // The device's macro names changed: the key panel's drop-down and the key labels follow.
    void MacroNamesChanged();
    void Start(platform::RecordVariant variant, platform::RecordTimeMode mode);
    // The editor recording; nothing (and the recording ended) when the page shown is no longer
    // the one the recording started on, as after a device switch.
    CMacroControlUI* RecordingEditor();

    IDeviceList& m_devices;
    CMainWnd* m_window = nullptr;
    platform::CInputHook* m_hook = nullptr;
    std::optional<platform::RecordVariant> m_variant;
    // The editor the recording started on; compared, never used, once it may be gone.
    const CMacroControlUI* m_recordingEditor = nullptr;
};

}  // namespace dw
