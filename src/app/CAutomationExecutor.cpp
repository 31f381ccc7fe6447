/*
 * Carries out parsed automation commands on the UI thread against the program's windows and
 * returns each answer as a line of text, "ok" (sometimes followed by a value) or a FormatError
 * string. Execute first checks that the main window still has a handle, then hands the command to
 * one handler per verb. Handlers that act on a named control use FindControl, which searches shown
 * popups from the front and the main window last, then CheckUsable, which rejects hidden or
 * disabled windows and controls. Clicks are posted to the queue as pointer messages; typing and
 * keys are delivered directly; emulator commands forward to CEmulatorControl.
 */
#include "app/CAutomationExecutor.h"

#include <algorithm>
#include <array>
#include <memory>

#include "app/CEmulatorControl.h"
#include "keyboard/KeyTable.h"
#include "platform/Utf8.h"
#include "platform/audio/AudioLayerSelection.h"
#include "platform/audio/PropertyRead.h"
#include "platform/input/EvdevScanCodes.h"
#include "shell/frame/CMsgWnd.h"
#include "ui/core/CControlUI.h"
#include "ui/core/CFileDialog.h"
#include "ui/core/CMenuWnd.h"
#include "ui/core/CMessageLoop.h"
#include "ui/core/COptionUI.h"
#include "ui/core/WindowImplBase.h"
#include "ui/core/controls/CEditUI.h"
#include "ui/core/controls/CRichEditUI.h"
#include "ui/core/controls/CSliderUI.h"
#include "ui/core/controls/IListItemUI.h"
#include "ui/core/controls/IListOwnerUI.h"
#include "widgets/CDeviceKeyButtonUI.h"

namespace dw::app {

namespace {

using platform::Utf8ToWide;
using platform::WideToUtf8;

// The name of the tray menu's command that ends the program.
constexpr const wchar_t* kExitMenuCommand = L"exit";

// True when either control is the other or one of its ancestors. A hit on a label inside the
// button passes the first walk; a hit on a container that reports itself at the point passes the
// second. Anything else at the centre counts as covering the control.
bool IsSameOrRelated(const ui::CControlUI* hit, const ui::CControlUI* control)
{
    for (const ui::CControlUI* c = hit; c != nullptr; c = c->GetParent()) {
        if (c == control)
            return true;
    }
    for (const ui::CControlUI* c = control; c != nullptr; c = c->GetParent()) {
        if (c == hit)
            return true;
    }
    return false;
}

// Integer division truncates: left 10 and right 21 give x 15.
ui::UIPoint Centre(const ui::CControlUI* control)
{
    const ui::UIRect& rc = control->GetPos();
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

// The private messages whose wParam or lParam the receiver dereferences: the menu's choice
// carries the address of the item's name.
constexpr std::array<ui::UINT, 1> kMessagesCarryingAddresses = {ui::WM_MENUCLICK};

}  // namespace

// The channel uses this, with an answer starting "ok", to hold the answer back until the request
// has gone round the UI queue again.
bool AnswerWaitsForQueue(AutomationVerb verb)
{
    // A click is queued as the pointer's messages are: what it starts may run a modal loop (a
    // message box, a file dialog, a menu), and the answer, queued behind it, is then given from
    // inside that loop, so that the channel keeps answering while it runs.
    return verb == AutomationVerb::Post || verb == AutomationVerb::Click ||
           verb == AutomationVerb::DoubleClick;
}

// A plain linear search of the table; Post refuses every number found here, because the receiver
// would dereference a client-chosen wParam or lParam.
bool MessageCarriesAddress(uint32_t messageNumber)
{
    return std::find(kMessagesCarryingAddresses.begin(), kMessagesCarryingAddresses.end(),
                     messageNumber) != kMessagesCarryingAddresses.end();
}

// Any hidden ancestor hides the control. For a null control the loop does not run and the final
// test returns false.
bool IsShownInTree(const ui::CControlUI* control)
{
    for (const ui::CControlUI* c = control; c != nullptr; c = c->GetParent()) {
        if (!c->IsVisible())
            return false;
    }
    return control != nullptr;
}

// Same walk as IsShownInTree, with enabled in place of visible: one disabled ancestor disables the
// whole subtree.
bool IsEnabledInTree(const ui::CControlUI* control)
{
    for (const ui::CControlUI* c = control; c != nullptr; c = c->GetParent()) {
        if (!c->IsEnabled())
            return false;
    }
    return control != nullptr;
}

// The emulator may be null; every emulate handler checks it before use and answers with an error.
CAutomationExecutor::CAutomationExecutor(ui::CMessageLoop& loop, ui::WindowImplBase& mainWindow,
                                         CEmulatorControl* emulator)
    : m_loop(loop),
      m_window(mainWindow),
      m_emulator(emulator)
{}

// The handle check comes first, so every handler may use the main window's handle and message
// functions.
std::string CAutomationExecutor::Execute(const AutomationCommand& command)
{
    if (m_window.GetHWND() == nullptr)
        return FormatError("the main window is gone");
    switch (command.verb) {
        case AutomationVerb::Click:
            return Click(command.name);
        case AutomationVerb::Select:
            return Select(command.name, command.index);
        case AutomationVerb::Type:
            return Type(command.name, command.text);
        case AutomationVerb::Get:
            return Get(command.name);
        case AutomationVerb::Message:
            return Message(command);
        case AutomationVerb::Post:
            return Post(command);
        case AutomationVerb::EmulatePlug:
        case AutomationVerb::EmulateUnplug:
        case AutomationVerb::EmulatePower:
        case AutomationVerb::EmulateNotify:
        case AutomationVerb::EmulateKeys:
        case AutomationVerb::EmulateKeymap:
            return Emulate(command);
        case AutomationVerb::KeyDown:
        case AutomationVerb::KeyUp:
            return Key(command.name, command.verb == AutomationVerb::KeyDown);
        case AutomationVerb::Set:
            return Set(command.name, command.value);
        case AutomationVerb::EmulateMemory:
            return EmulateMemory(command);
        case AutomationVerb::EmulateCount:
            return EmulateCount(command);
        case AutomationVerb::EmulateAudio:
            return EmulateAudio(command);
        case AutomationVerb::Answer:
            return Answer(command.on);
        case AutomationVerb::Dialog:
            return Dialog(command);
        case AutomationVerb::Screenshot:
            return Screenshot(command.file);
        case AutomationVerb::Quit:
            return Quit();
        case AutomationVerb::MouseDown:
        case AutomationVerb::MouseUp:
            return Mouse(command.name, command.verb == AutomationVerb::MouseDown);
        case AutomationVerb::Menu:
            return Menu(command.name);
        case AutomationVerb::DoubleClick:
            return DoubleClick(command.name);
    }
    // Reached only for a verb value outside the listed cases, since each case returns.
    return FormatError("unknown command");
}

bool CAutomationExecutor::IsShown(const ui::WindowImplBase& window)
{
    // A minimised window counts as not shown, even when it is visible.
    return window.GetHWND() != nullptr && window.IsWindowVisible() && !window.IsIconic();
}

bool CAutomationExecutor::IsWindowShown() const
{
    return IsShown(m_window);
}

// Walks the loop's window list from its end, so windows later in that list come first. The main
// window is skipped during the walk and always appended last, even when hidden. The result is
// therefore never empty, and Get and Screenshot may take front() without checking.
std::vector<ui::WindowImplBase*> CAutomationExecutor::WindowsInFront() const
{
    std::vector<ui::WindowImplBase*> windows;
    const std::vector<ui::HWND> all = m_loop.GetWindows();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (*it == m_window.GetHWND())
            continue;
        auto* popup = dynamic_cast<ui::WindowImplBase*>(m_loop.FromHandle(*it));
        if (popup != nullptr && IsShown(*popup))
            windows.push_back(popup);
    }
    windows.push_back(&m_window);
    return windows;
}

// With an index, index 1 picks the second control of that name in the first window that has any; a
// window with no root is skipped. Without an index, the first shown control wins, else the first
// in layout order, so a hidden match is still returned and CheckUsable reports it. When nothing
// matches, the returned Found is empty and its control is null, which every caller tests.
CAutomationExecutor::Found CAutomationExecutor::FindControl(const std::string& name,
                                                            std::string& error) const
{
    const ControlReference reference = ParseControlReference(name);
    const std::wstring wanted = Utf8ToWide(reference.name);
    for (ui::WindowImplBase* window : WindowsInFront()) {
        ui::CControlUI* root = window->GetPaintManager().GetRoot();
        if (root == nullptr)
            continue;
        // The controls of this name in layout order; the reference picks one of them.
        struct Search {
            const std::wstring* name;
            std::vector<ui::CControlUI*> found;
        } search{&wanted, {}};
        root->FindControl(
            [](ui::CControlUI* c, void* data) -> ui::CControlUI* {
                auto* s = static_cast<Search*>(data);
                if (c->GetName() == *s->name)
                    s->found.push_back(c);
                return nullptr;
            },
            &search, ui::UIFIND_ALL);
        const std::vector<ui::CControlUI*>& named = search.found;
        if (named.empty())
            continue;
        if (reference.indexGiven) {
            if (reference.index < named.size())
                return {window, named[reference.index]};
            // Windows further back are not searched; the loop ends and the "no control" error
            // follows.
            break;  // the window has controls of that name, but not so many
        }
        for (ui::CControlUI* control : named)
            if (IsShownInTree(control))
                return {window, control};
        return {window, named.front()};
    }
    error = FormatError("no control " + name);
    return {};
}

// Checks run in this order: window shown, window enabled, control shown, control enabled. Only the
// first failure is reported, and an empty string means the control can be used.
std::string CAutomationExecutor::CheckUsable(const std::string& name, const Found& found) const
{
    if (!IsShown(*found.window))
        return FormatError("the window is hidden");
    if (!found.window->IsWindowEnabled())
        return FormatError("the window is disabled");
    if (!IsShownInTree(found.control))
        return FormatError(name + " is hidden");
    if (!IsEnabledInTree(found.control))
        return FormatError(name + " is disabled");
    return {};
}

std::string CAutomationExecutor::Click(const std::string& name)
{
    std::string error;
    const Found found = FindControl(name, error);
    if (found.control == nullptr)
        return error;
    return ClickFound(name, found);
}

std::string CAutomationExecutor::DoubleClick(const std::string& name)
{
    std::string error;
    const Found found = FindControl(name, error);
    if (found.control == nullptr)
        return error;
    return ClickFound(name, found, true);
}

// Lays out first, so positions are current before the centre is read and hit-tested. The control
// is refused when it has an empty rectangle, when its centre lies outside the client area, or when
// an unrelated control is the one at that point. The messages are only posted, so "ok" returns
// before the click is handled; the channel then waits on the queue for Click and DoubleClick.
std::string CAutomationExecutor::ClickFound(const std::string& name, const Found& found, bool twice)
{
    ui::CControlUI* control = found.control;
    ui::WindowImplBase& window = *found.window;
    ui::CPaintManagerUI& manager = window.GetPaintManager();
    manager.UpdateLayout();
    if (std::string reason = CheckUsable(name, found); !reason.empty())
        return reason;
    const ui::UIPoint pt = Centre(control);
    const ui::UIRect client = window.GetClientRect();
    if (control->GetPos().IsEmpty() || !client.Contains(pt))
        return FormatError(name + " is outside the window");
    const ui::CControlUI* hit = manager.FindControl(pt);
    if (hit != nullptr && !IsSameOrRelated(hit, control))
        return FormatError(
            name + " is covered by " +
            (hit->GetName().empty() ? std::string("another control") : WideToUtf8(hit->GetName())));

    // The same messages the backend delivers for a real pointer: move there, press, release,
    // queued as the backend's are. A window that the press closes (a menu item, a close button)
    // drops the release with its queue.
    const ui::LPARAM position = ui::MakeLParam(pt.x, pt.y);
    // The return values of these posts are not checked; the answer is "ok" either way.
    const ui::HWND hwnd = window.GetHWND();
    m_loop.PostMessage(hwnd, ui::WM_MOUSEMOVE, 0, position);
    m_loop.PostMessage(hwnd, ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, position);
    m_loop.PostMessage(hwnd, ui::WM_LBUTTONUP, 0, position);
    if (twice) {
        // The second press of a double click arrives as the double-click message.
        m_loop.PostMessage(hwnd, ui::WM_LBUTTONDBLCLK, ui::MK_LBUTTON, position);
        m_loop.PostMessage(hwnd, ui::WM_LBUTTONUP, 0, position);
    }
    return "ok";
}

// The list interface is tested before usability, so a hidden control that is no list reports "not
// a combo or a list". A false result from SelectItem becomes an error that names the index.
std::string CAutomationExecutor::Select(const std::string& name, int index)
{
    std::string error;
    const Found found = FindControl(name, error);
    if (found.control == nullptr)
        return error;
    auto* owner = static_cast<ui::IListOwnerUI*>(found.control->GetInterface(L"IListOwner"));
    if (owner == nullptr)
        return FormatError(name + " is not a combo or a list");
    if (std::string reason = CheckUsable(name, found); !reason.empty())
        return reason;
    if (!owner->SelectItem(index, true, true))
        return FormatError(name + " has no selectable item " + std::to_string(index));
    return "ok";
}

// Works on either an edit or a rich edit; a control that has both interfaces is treated as an edit
// when selecting its text. Usability and read-only are checked before focus moves, so a refused
// command leaves the focus unchanged.
std::string CAutomationExecutor::Type(const std::string& name, const std::string& text)
{
    std::string error;
    const Found found = FindControl(name, error);
    if (found.control == nullptr)
        return error;
    ui::CControlUI* control = found.control;
    ui::WindowImplBase& window = *found.window;
    auto* edit = static_cast<ui::CEditUI*>(control->GetInterface(L"Edit"));
    auto* richEdit = static_cast<ui::CRichEditUI*>(control->GetInterface(L"RichEdit"));
    if (edit == nullptr && richEdit == nullptr)
        return FormatError(name + " is not an edit");
    if (std::string reason = CheckUsable(name, found); !reason.empty())
        return reason;
    if ((edit != nullptr && edit->IsReadOnly()) || (richEdit != nullptr && richEdit->IsReadOnly()))
        return FormatError(name + " is read-only");

    // Focus and select-all come first, so the delivered characters replace the whole old text
    // rather than being inserted at the caret.
    ui::CPaintManagerUI& manager = window.GetPaintManager();
    manager.SetFocus(control);
    if (edit != nullptr)
        edit->SetSelAll();
    else
        richEdit->SetSel(0, -1);
    // Typing over the selection replaces it, as a user's keys do; an empty text deletes it.
    const std::wstring typed = Utf8ToWide(text);
    if (typed.empty()) {
        window.DeliverHostMessage(ui::WM_KEYDOWN, ui::VK_DELETE, 0);
        window.DeliverHostMessage(ui::WM_KEYUP, ui::VK_DELETE, 0);
    }
    // Characters are delivered one at a time, and each is handled before the next. The handle is
    // checked before each one because handling a character can end the window.
    for (wchar_t c : typed) {
        if (window.GetHWND() == nullptr)
            return FormatError("the window is gone");
        window.DeliverHostMessage(ui::WM_CHAR, static_cast<ui::WPARAM>(c), 0);
    }
    // Focus is cleared afterwards, so no control is left focused once typing is done.
    if (window.GetHWND() != nullptr)
        window.GetPaintManager().SetFocus(nullptr);
    return "ok";
}

// The main window's name reports the front-most window, which may be a popup: its class name
// stands as the text, and it is never selected. For a control, an option or a list item reports
// its selection, a slider appends " value=N", and a device key button appends its state.
std::string CAutomationExecutor::Get(const std::string& name)
{
    if (name == kMainWindowName) {
        ui::WindowImplBase& front = *WindowsInFront().front();
        return FormatGetAnswer(WideToUtf8(front.ClassName()), IsShown(front),
                               front.IsWindowEnabled(), false);
    }
    std::string error;
    const Found found = FindControl(name, error);
    if (found.control == nullptr)
        return error;
    ui::CControlUI* control = found.control;
    bool selected = false;
    if (auto* option = static_cast<ui::COptionUI*>(control->GetInterface(L"Option")))
        selected = option->IsSelected();
    else if (auto* item = static_cast<ui::IListItemUI*>(control->GetInterface(L"ListItem")))
        selected = item->IsSelected();
    std::string answer = FormatGetAnswer(WideToUtf8(control->GetText()),
                                         IsShown(*found.window) && IsShownInTree(control),
                                         IsEnabledInTree(control), selected);
    if (auto* slider = static_cast<ui::CSliderUI*>(control->GetInterface(L"Slider")))
        answer += " value=" + std::to_string(slider->GetValue());
    if (auto* key =
            static_cast<CDeviceKeyButtonUI*>(control->GetInterface(CDeviceKeyButtonUI::kClassName)))
        answer += FormatKeyButtonState(WideToUtf8(key->GetToolTip()), key->IsChanged(),
                                       key->HasSetMark(), key->HasUnsetMark(), key->IsSelected());
    return answer;
}

std::string CAutomationExecutor::Message(const AutomationCommand& command)
{
    // An id of 0 means registration failed. SendMessage handles the message before "ok" is
    // returned.
    const ui::UINT id = ui::CMessageLoop::RegisterWindowMessage(Utf8ToWide(command.name));
    if (id == 0)
        return FormatError("cannot register message " + command.name);
    m_window.SendMessage(id, static_cast<ui::WPARAM>(command.wParam),
                         static_cast<ui::LPARAM>(command.lParam));
    return "ok";
}

// A failed post means the main window no longer has a queue to take the message. On success, the
// channel holds the answer until the posted message has been handled.
std::string CAutomationExecutor::Post(const AutomationCommand& command)
{
    // The parser keeps the number in the private range; this is the last line of defence for
    // callers that build commands themselves.
    if (command.messageNumber < kFirstPostableMessage ||
        command.messageNumber > kLastPostableMessage)
        return FormatError("message number " + std::to_string(command.messageNumber) +
                           " is outside 0x0400..0xBFFF");
    if (MessageCarriesAddress(command.messageNumber))
        return FormatError("message " + std::to_string(command.messageNumber) +
                           " carries an address and cannot be posted");
    if (!m_loop.PostMessage(m_window.GetHWND(), static_cast<ui::UINT>(command.messageNumber),
                            static_cast<ui::WPARAM>(command.wParam),
                            static_cast<ui::LPARAM>(command.lParam)))
        return FormatError("the main window is gone");
    return "ok";
}

// Each emulator call returns an empty string on success or a reason for the error. Only the keymap
// lookup adds a value, answering "ok " followed by the entry. The default case cannot be reached
// from Execute, but it keeps the answer defined.
std::string CAutomationExecutor::Emulate(const AutomationCommand& command)
{
    if (m_emulator == nullptr)
        return FormatError("not running on emulated devices (start with --emulate)");
    std::string reason;
    switch (command.verb) {
        case AutomationVerb::EmulatePlug:
            reason = m_emulator->Plug(command.device);
            break;
        case AutomationVerb::EmulateUnplug:
            reason = m_emulator->Unplug(command.device);
            break;
        case AutomationVerb::EmulatePower:
            reason = m_emulator->SetPower(command.device, command.on);
            break;
        case AutomationVerb::EmulateNotify:
            reason = m_emulator->Notify(command.device, command.code);
            break;
        case AutomationVerb::EmulateKeys:
            reason = m_emulator->TypeKeys(command.device, command.count);
            break;
        case AutomationVerb::EmulateKeymap: {
            std::string entry;
            reason = m_emulator->KeyMapEntry(command.device, command.count, entry);
            if (reason.empty())
                return "ok " + entry;
            break;
        }
        default:
            reason = "not an emulate command";
            break;
    }
    return reason.empty() ? std::string("ok") : FormatError(reason);
}

// The key is found by name in the key table. The low byte of its scan code and the extended flag
// give the PC scan code, which maps to a Linux key code. A row without a scan code, or a scan code
// with no mapping, is refused. The message always goes to the main window, not to the front-most
// popup, and only while that window is shown.
std::string CAutomationExecutor::Key(const std::string& name, bool down)
{
    const std::optional<size_t> row = FindKeyRowByName(Utf8ToWide(name));
    if (!row)
        return FormatError("no key " + name + " in the key table");
    const KeyTableRow& key = kKeyTable[*row];
    const platform::PcScanCode scan{static_cast<uint8_t>(key.scanCode & 0xFF),
                                    (key.scanCode & keytable::kExtendedScanFlag) != 0};
    const std::optional<uint16_t> evdev =
        key.scanCode == keytable::kNoScanCode ? std::nullopt : platform::EvdevOfScanCode(scan);
    if (!evdev)
        return FormatError(name + " is no key of a computer keyboard");
    if (!IsWindowShown())
        return FormatError("the window is hidden");
    // The message the window's backend sends for the physical key: the virtual key (none for
    // the keys that have none) and the Linux key code.
    const ui::WPARAM vk = key.virtualKey == keytable::kNoVirtualKey ? 0 : key.virtualKey;
    m_window.DeliverHostMessage(down ? ui::WM_KEYDOWN : ui::WM_KEYUP, vk,
                                ui::MakeKeyLParam(*evdev, false));
    return "ok";
}

// Names must match exactly, including case. An unknown name is reported even when no mouse
// callback is set, because the name is matched before the callback is checked.
std::string CAutomationExecutor::Mouse(const std::string& button, bool down)
{
    struct ButtonName {
        std::string_view name;
        platform::RecordedButton button;
    };
    constexpr ButtonName kButtons[] = {
        {"left", platform::RecordedButton::Left},       {"right", platform::RecordedButton::Right},
        {"middle", platform::RecordedButton::Middle},   {"back", platform::RecordedButton::Back},
        {"forward", platform::RecordedButton::Forward},
    };
    for (const ButtonName& row : kButtons) {
        if (row.name != button)
            continue;
        if (!m_mouseInput)
            return FormatError("no input layer takes mouse buttons");
        m_mouseInput(row.button, down);
        return "ok";
    }
    return FormatError("no mouse button " + button);
}

// Needs a menu-command callback and an open menu; the front-most window that is a menu is used.
// The item must name a control in that menu, and an empty name is refused before the search.
std::string CAutomationExecutor::Menu(const std::string& item)
{
    if (!m_menuCommand)
        return FormatError("no menu takes commands");
    ui::CMenuWnd* menu = nullptr;
    for (ui::WindowImplBase* window : WindowsInFront())
        if ((menu = dynamic_cast<ui::CMenuWnd*>(window)) != nullptr)
            break;
    if (menu == nullptr)
        return FormatError("no menu is open");
    const std::wstring name = Utf8ToWide(item);
    if (item.empty() || menu->GetPaintManager().FindControl(name) == nullptr)
        return FormatError("the open menu has no item " + item);
    // As a chosen item does: the menu closes, then its owner takes the command.
    menu->Close();
    m_menuCommand(name);
    return "ok";
}

// The range is inclusive: a slider from 0 to 100 takes both 0 and 100. Setting the current value
// returns "ok" without a notification, so handlers of "valuechanged" only see real changes.
std::string CAutomationExecutor::Set(const std::string& name, int value)
{
    std::string error;
    const Found found = FindControl(name, error);
    if (found.control == nullptr)
        return error;
    auto* slider = static_cast<ui::CSliderUI*>(found.control->GetInterface(L"Slider"));
    if (slider == nullptr)
        return FormatError(name + " is not a slider");
    if (std::string reason = CheckUsable(name, found); !reason.empty())
        return reason;
    if (value < slider->GetMinValue() || value > slider->GetMaxValue())
        return FormatError(name + " takes " + std::to_string(slider->GetMinValue()) + ".." +
                           std::to_string(slider->GetMaxValue()));
    // As a user who drags the thumb there and lets go: the value, then "valuechanged" when it
    // changed.
    if (value == slider->GetValue())
        return "ok";
    slider->SetValue(value);
    found.window->GetPaintManager().SendNotify(slider, ui::notify::kValueChanged);
    return "ok";
}

// Each byte becomes two lower-case hex digits, high half first: bytes 0x0A and 0xFF give "0aff".
// An empty read answers "ok text=" with nothing after it.
std::string CAutomationExecutor::EmulateMemory(const AutomationCommand& command)
{
    if (m_emulator == nullptr)
        return FormatError("not running on emulated devices (start with --emulate)");
    std::vector<uint8_t> bytes;
    if (std::string reason = m_emulator->ReadMemory(command.device, command.region, bytes);
        !reason.empty())
        return FormatError(reason);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (uint8_t byte : bytes) {
        text.push_back(kHex[byte >> 4]);
        text.push_back(kHex[byte & 0x0F]);
    }
    return "ok text=" + text;
}

// The code is cast to eight bits, so only its low byte is used: a code of 0x1FF counts 0xFF.
std::string CAutomationExecutor::EmulateCount(const AutomationCommand& command)
{
    if (m_emulator == nullptr)
        return FormatError("not running on emulated devices (start with --emulate)");
    int count = 0;
    if (std::string reason =
            m_emulator->CountCommands(command.device, static_cast<uint8_t>(command.code), count);
        !reason.empty())
        return FormatError(reason);
    return "ok text=" + std::to_string(count);
}

// Only the exact device name "headset" is accepted. The property answer is percent-encoded, so
// that it stays a single "text=" value in the answer line.
std::string CAutomationExecutor::EmulateAudio(const AutomationCommand& command)
{
    if (m_emulator == nullptr)
        return FormatError("not running on emulated devices (start with --emulate)");
    // The emulated headset's sound card is the process's audio layer while emulating.
    if (command.device != "headset")
        return FormatError("only the emulated headset has a sound card");
    const std::optional<std::string> answer =
        audio::ReadPropertyAnswer(*audio::ActiveAudioLayer(), Utf8ToWide(command.region));
    if (!answer)
        return FormatError("the sound card does not answer " + command.region);
    return "ok text=" + PercentEncode(*answer);
}

// Only the front-most message box is acted on: the first one found either gets its button clicked
// or reports the missing button. The click goes through ClickFound, so the coverage checks apply
// and the press is queued like a real one.
std::string CAutomationExecutor::Answer(bool ok)
{
    for (ui::WindowImplBase* window : WindowsInFront()) {
        if (window == &m_window || window->ClassName() != msgbox::kWindowClassName)
            continue;
        const std::string button = WideToUtf8(ok ? msgbox::kConfirmButton : msgbox::kCancelButton);
        ui::CControlUI* control = window->GetPaintManager().FindControl(ok ? msgbox::kConfirmButton
                                                                           : msgbox::kCancelButton);
        if (control == nullptr || !IsShownInTree(control))
            return FormatError(std::string("the message box has no ") + (ok ? "OK" : "Cancel") +
                               " button");
        return ClickFound(button, Found{window, control});
    }
    return FormatError("no message box is open");
}

std::string CAutomationExecutor::Dialog(const AutomationCommand& command)
{
    // No check is made here. The answer is left with CFileDialog through QueueAnswer, and the
    // command answers "ok" at once.
    ui::CFileDialog::QueueAnswer({!command.on, Utf8ToWide(command.file)});
    return "ok";
}

std::string CAutomationExecutor::Screenshot(const std::string& file)
{
    // Saves the front-most window, which is a popup when one is shown. A window with no backend,
    // or a failed save, gives an error.
    ui::WindowImplBase& front = *WindowsInFront().front();
    ui::IUIBackend* backend = front.GetBackend();
    if (backend == nullptr || !backend->SaveWindowImage(front.GetHWND(), file))
        return FormatError("cannot save the window to " + file);
    return "ok";
}

// The name is handed to the loop with the message, so the address in wParam stays valid until the
// main window handles the message or the message is dropped. This is the message that Post refuses
// to send for a client.
std::string CAutomationExecutor::Quit()
{
    // The tray menu reports its "exit" item to the main window in this message.
    auto command = std::make_shared<std::wstring>(kExitMenuCommand);
    const auto wParam = reinterpret_cast<ui::WPARAM>(command.get());
    if (!m_loop.PostMessageOwning(m_window.GetHWND(), ui::WM_MENUCLICK, wParam, 0,
                                  std::move(command)))
        return FormatError("the main window is gone");
    return "ok";
}

}  // namespace dw::app
