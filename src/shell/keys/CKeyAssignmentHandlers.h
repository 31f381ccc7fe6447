#pragma once

// The key assignment panel and the key panel as the main window reaches them: selecting a key
// (key mode) or lighting it (lighting mode, custom-light effect), the panel's buttons and lists,
// and the single-key capture through the input hook while the panel's key field has the focus.
// The macro recorder and editor are not here; their entry points go on to `macros`.
//
// The input hook's reports reach the panel directly (on the UI thread); the hook's registered
// messages that other programs may send are never read as addresses.
//
// UI thread only.

#include <optional>
#include <string>

#include "platform/input/CInputHook.h"
#include "platform/input/CWindowKeySource.h"
#include "shell/IKeyMacroHandlers.h"
#include "shell/IKeyPanelHandlers.h"

namespace dw {

class CKestovarKeyboardDevice;
class CMainWnd;
class IDeviceList;
class IKeyAssignmentPage;
struct KeyWriteOutcome;

class CKeyAssignmentHandlers : public IKeyMacroHandlers, public IKeyPanelHandlers {
public:
    // `macros` takes the macro recorder's and editor's entry points.
    CKeyAssignmentHandlers(IDeviceList& devices, IKeyMacroHandlers& macros);
    ~CKeyAssignmentHandlers() override;

    // The window whose editing state, messages and message boxes the handlers use.
    void Attach(CMainWnd& window) { m_window = &window; }
    void Detach() { m_window = nullptr; }
    // The main window hands its key messages here (MainWndServices::keyInput).
    platform::CWindowKeySource& KeySource() { return m_keySource; }
    const platform::CInputHook& Hook() const { return m_hook; }
    // The same hook, for the macro recorder to install in its recording modes.
    platform::CInputHook& RecordingHook() { return m_hook; }

    // IKeyPanelHandlers
    void OnKeyButton(ui::TNotifyUI& msg, size_t index) override;
    void OnRubberBandSelection(ui::TNotifyUI& msg, bool mousePanel) override;
    void OnLanguageChanged() override;

    // IKeyMacroHandlers: the key assignment part.
    void OnKeyAssignmentButton(ui::TNotifyUI& msg) override;
    void OnKeyFunctionSelected(ui::TNotifyUI& msg) override;
    void ApplyEditedAssignment() override;
    void SetAssignmentInputsEnabled(CKestovarUSBDevice& device, bool enabled) override;
    void InstallHook() override;
    void RemoveHook() override;
    void OnHookMessage(size_t which, ui::WPARAM wParam, ui::LPARAM lParam) override;
    // The macro part goes on to `macros`.
    void StartRecording() override;
    void StopRecording() override;
    void OnWindowPutAway() override { m_macros.OnWindowPutAway(); }
    void OnMacroEditorButton(ui::TNotifyUI& msg) override;
    void OnMacroInsertButton(ui::TNotifyUI& msg) override;
    void OnMacroSelected(ui::TNotifyUI& msg) override;
    void OnMacroActionActivated(ui::TNotifyUI& msg) override;
    void OnMacroMenuCommand(const std::wstring& command) override;

    // A report of the input hook in single-key mode: a press fills the panel's key.
    void OnCapturedKey(const platform::HookKeyReport& report);

    // The texts a write's outcome is reported with, as language keys and arguments; empty when
    // there is nothing to tell. Pure, for tests.
    static std::wstring OutcomeMessage(const KeyWriteOutcome& outcome,
                                       const std::wstring& macroName);

private:
    CKestovarKeyboardDevice* SelectedKeyboard() const;
    // The selected page whose keys (or buttons) can be remapped: the keyboard's or the mouse's.
    IKeyAssignmentPage* SelectedPage() const;
    void StoreKey(IKeyAssignmentPage& page);
    void WriteToDevice(IKeyAssignmentPage& page);
    void Tell(const std::wstring& text);
    void SetEditingState(bool touchDeviceList, bool enabled);

    IDeviceList& m_devices;
    IKeyMacroHandlers& m_macros;
    CMainWnd* m_window = nullptr;
    platform::CWindowKeySource m_keySource;
    platform::CInputHook m_hook{m_keySource};
};

}  // namespace dw
