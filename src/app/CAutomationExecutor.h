#pragma once

// Carries out automation commands on the UI thread against the main window, as a user would:
// clicks are a press and a release at the control's centre delivered through the window's input
// path, selections go through the list's own selection (raising "itemselect"), typing focuses
// the edit, selects its text and types over it character by character, then moves the focus
// away. Every answer is one line ("ok ..." or "error <reason>").
//
// Controls are looked up in the window in front: the open pop-up windows first (the settings
// window, the about box, a message box, the tray menu; the newest first), then the main window.
// So "click closebtn" while the settings window is open closes the settings window. A screenshot
// is taken of the window in front too.
//
// The name "@window" in get stands for the window in front itself (an open message box or
// dialog, else the main window): text= its class name, visible=1 when it is shown and not
// minimised.
//
// "answer" presses OK or Cancel of the message box in front; "dialog" queues the answer of the
// next file dialog (CFileDialog::QueueAnswer).
//
// "post" only queues its message here; whoever carries the answer back waits for the queue to
// pass it first (see AnswerWaitsForQueue), so the client reads "ok" after the main window has
// handled the message, as it would after a real sender's message.

#include <functional>
#include <string>
#include <vector>

#include "app/AutomationCommand.h"
#include "platform/input/CMacroRecorder.h"

namespace dw::ui {
class CControlUI;
class CMessageLoop;
class WindowImplBase;
}  // namespace dw::ui

namespace dw::app {

class CEmulatorControl;

inline constexpr std::string_view kMainWindowName = "@window";

class CAutomationExecutor {
public:
    // `emulator` is null when the program runs on real devices.
    CAutomationExecutor(ui::CMessageLoop& loop, ui::WindowImplBase& mainWindow,
                        CEmulatorControl* emulator);

    // UI thread only.
    std::string Execute(const AutomationCommand& command);

    // Where `mouse down|up BUTTON` puts a button (the input layer the recorder reads) and where
    // `menu ITEM` takes the command of the open menu's item ITEM (the menu closes first).
    // Without them the commands answer with an error.
    using MouseInput = std::function<void(platform::RecordedButton, bool)>;
    using MenuCommand = std::function<void(const std::wstring&)>;
    void SetInputSinks(MouseInput mouse, MenuCommand menu)
    {
        m_mouseInput = std::move(mouse);
        m_menuCommand = std::move(menu);
    }

private:
    std::string Click(const std::string& name);
    std::string Select(const std::string& name, int index);
    std::string Type(const std::string& name, const std::string& text);
    std::string Get(const std::string& name);
    std::string Message(const AutomationCommand& command);
    std::string Post(const AutomationCommand& command);
    std::string Emulate(const AutomationCommand& command);
    std::string Key(const std::string& name, bool down);
    std::string Set(const std::string& name, int value);
    std::string EmulateMemory(const AutomationCommand& command);
    std::string EmulateCount(const AutomationCommand& command);
    std::string EmulateAudio(const AutomationCommand& command);
    std::string Answer(bool ok);
    std::string Dialog(const AutomationCommand& command);
    std::string Screenshot(const std::string& file);
    std::string Quit();
    std::string Mouse(const std::string& button, bool down);
    std::string Menu(const std::string& item);

    // A control and the window it is in.
    struct Found {
        ui::WindowImplBase* window = nullptr;
        ui::CControlUI* control = nullptr;
    };
    // The named control of the window in front, or nothing with `error` set.
    Found FindControl(const std::string& name, std::string& error) const;
    // The open pop-up windows, newest first; the main window last.
    std::vector<ui::WindowImplBase*> WindowsInFront() const;
    // Presses and releases the pointer at the control's centre, after the checks a user's eyes
    // would make (shown, enabled, inside the window, not covered).
    std::string ClickFound(const std::string& name, const Found& found, bool twice = false);
    std::string DoubleClick(const std::string& name);
    // Empty when a user could act on the control now, else the reason.
    std::string CheckUsable(const std::string& name, const Found& found) const;
    static bool IsShown(const ui::WindowImplBase& window);
    bool IsWindowShown() const;

    ui::CMessageLoop& m_loop;
    ui::WindowImplBase& m_window;
    CEmulatorControl* m_emulator;
    MouseInput m_mouseInput;
    MenuCommand m_menuCommand;
};

// Whether an "ok" for this verb may be given only after the messages posted so far have been
// handled: the command itself left a message in the queue.
bool AnswerWaitsForQueue(AutomationVerb verb);

// Whether the main window reads an address out of this message's parameters; such a message
// cannot be posted with numbers typed by a client.
bool MessageCarriesAddress(uint32_t messageNumber);

// Whether the control and every container above it are visible / enabled.
bool IsShownInTree(const ui::CControlUI* control);
bool IsEnabledInTree(const ui::CControlUI* control);

}  // namespace dw::app
