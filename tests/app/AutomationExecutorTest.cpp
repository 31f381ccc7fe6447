// The automation commands carried out on a skinned window of the headless backend, and the
// socket channel end to end inside one process: a client thread talks to the socket while the
// test thread runs the UI loop.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QColor>
#include <QImage>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/CAppMessageWindow.h"
#include "app/CAutomationChannel.h"
#include "app/CAutomationExecutor.h"
#include "app/CEmulatorControl.h"
#include "emulator/EmulatorFactory.h"
#include "emulator/KeyboardFirmware.h"
#include "platform/hid/HidBackend.h"
#include "ui/backend/headless/CHeadlessBackend.h"
#include "ui/core/CControlUI.h"
#include "ui/core/CFileDialog.h"
#include "ui/core/CMessageLoop.h"
#include "ui/core/CPaintManagerUI.h"
#include "ui/core/UIMessages.h"
#include "ui/core/WindowImplBase.h"
#include "ui/core/controls/CSliderUI.h"

namespace dw::app {
namespace {

using ui::headless::CHeadlessBackend;

// A 400 x 300 window: a row of buttons, an edit, a combo, an option, and a button covered by a
// floating overlay.
constexpr const wchar_t* kSkin = LR"(<Window size="400,300">
  <VerticalLayout name="root" bkcolor="#FF1A1D21">
    <HorizontalLayout height="40">
      <Button name="okbtn" width="80" text="OK" bkcolor="#FF1EB4FF" />
      <Button name="hiddenbtn" width="80" visible="false" />
      <Button name="offbtn" width="80" enabled="false" />
    </HorizontalLayout>
    <HorizontalLayout height="40" visible="false">
      <Button name="twinbtn" width="80" text="hidden twin" />
      <Button name="innerbtn" width="80" />
    </HorizontalLayout>
    <Button name="twinbtn" height="20" text="shown twin" />
    <Edit name="nameedit" height="30" text="old" />
    <Edit name="lockededit" height="30" readonly="true" text="fixed" />
    <Combo name="combo" height="30" itemheight="24">
      <ListLabelElement name="c0" text="Static" />
      <ListLabelElement name="c1" text="Wave" />
      <ListLabelElement name="c2" text="Ripple" enabled="false" />
    </Combo>
    <Option name="opt" height="30" text="Option" selected="true" />
    <Container height="40">
      <Button name="underbtn" />
      <Label name="overlay" float="true" pos="0,0,400,40" bkcolor="#FF202020" mouse="true" />
    </Container>
    <Slider name="slider" height="20" min="0" max="4" value="1" />
  </VerticalLayout>
</Window>)";

// One notification as the window saw it: its type and the sender's name, which is empty when there
// is no sender. Count matches on both fields.
struct Note {
    std::wstring type;
    std::wstring sender;
};

// A modal window over the test window; its "okbtn" closes it.
class ModalWindow : public ui::WindowImplBase {
public:
    // Closes with result 1 when this window's own "okbtn" is clicked, then still passes the
    // notification to the base class. The modal test reads that 1 back through modalResult.
    void Notify(ui::TNotifyUI& msg) override
    {
        if (msg.sType == ui::notify::kClick && msg.pSender != nullptr &&
            msg.pSender->GetName() == L"okbtn")
            Close(1);
        WindowImplBase::Notify(msg);
    }

protected:
    // This class name is what "get @window" reports while the modal window is on top, as the modal
    // test expects.
    std::wstring GetWindowClassName() const override { return L"ModalWnd"; }
    // Returns the skin XML itself, so the modal window has the same controls as the test window,
    // its own "okbtn" included.
    std::wstring GetSkinFile() override { return kSkin; }
};

// Test window that records the notifications, menu commands, registered messages, keys and private
// messages reaching it, so each test can check what a command caused.
class AutomationWindow : public ui::WindowImplBase {
public:
    // Every notification except timers, in arrival order; Count searches it.
    std::vector<Note> notes;
    // The names carried by WM_MENUCLICK; "quit" is expected to add "exit".
    std::vector<std::wstring> menuCommands;
    // Messages numbered from 0xC000 up, which is where the test finds a name registered with
    // RegisterWindowMessage.
    std::vector<std::tuple<ui::UINT, ui::WPARAM, ui::LPARAM>> messages;
    // Key downs arrive through OnKeyDown and key ups through HandleCustomMessage, so both end up
    // here in order.
    std::vector<std::tuple<ui::UINT, ui::WPARAM, ui::LPARAM>> keys;
    // The private messages a test posted (the paint manager's own one left out); the count is
    // read by client threads.
    std::vector<std::tuple<ui::UINT, ui::WPARAM, ui::LPARAM>> privateMessages;
    // Atomic because a client thread reads it while the UI thread increments it. It rises only
    // after the sleep, so a reader that sees it rise knows the handling has finished.
    std::atomic<size_t> privateCount{0};
    // A slow handler, so that an answer given before the handling ends would be seen early.
    std::chrono::milliseconds privateHandlingTime{0};
    // "okbtn" opens a modal window and waits for it, as a confirmation would.
    bool okOpensModal = false;
    // Stays -1 until a modal window opened by "okbtn" has returned.
    int modalResult = -1;

    void Notify(ui::TNotifyUI& msg) override
    {
        // Timer ticks are skipped so that periodic notifications cannot shift the lists and counts
        // the tests compare.
        if (msg.sType != ui::notify::kTimer)
            notes.push_back({msg.sType, msg.pSender != nullptr ? msg.pSender->GetName() : L""});
        // Only when okOpensModal is set does "okbtn" open a modal window; the other tests leave it
        // false.
        if (okOpensModal && msg.sType == ui::notify::kClick && msg.pSender != nullptr &&
            msg.pSender->GetName() == L"okbtn") {
            auto* modal = new ModalWindow;
            // The modal window is created over this window's handle, on the same message loop.
            modal->Create(*GetMessageLoop(), GetHWND(), L"modal", ui::WS_POPUP, 0,
                          {120, 120, 520, 420});
            // ShowModal does not return until the modal window closes, so this notification stays
            // in progress meanwhile; the window is deleted once it returns.
            modalResult = static_cast<int>(modal->ShowModal());
            delete modal;
        }
        WindowImplBase::Notify(msg);
    }
    ui::LRESULT HandleCustomMessage(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam,
                                    bool& handled) override
    {
        // WM_MENUCLICK carries the address of a name in wParam, read here as a std::wstring. It is
        // marked handled and not passed on.
        if (msg == ui::WM_MENUCLICK) {
            menuCommands.push_back(*reinterpret_cast<const std::wstring*>(wParam));
            handled = true;
            return 0;
        }
        if (msg >= 0xC000)
            messages.emplace_back(msg, wParam, lParam);
        // WM_KEYUP is recorded here because OnKeyDown only sees key downs.
        if (msg == ui::WM_KEYUP)
            keys.emplace_back(msg, wParam, lParam);
        // The paint manager posts its own asynchronous-notify message in this range; it is left
        // out so that only messages a test posted are counted.
        if (msg >= ui::WM_USER && msg < 0xC000 && msg != ui::CPaintManagerUI::kMsgAsyncNotify) {
            privateMessages.emplace_back(msg, wParam, lParam);
            // Zero by default; the channel test sets 200 ms so that an answer sent before handling
            // ends would show privateCount still 0.
            std::this_thread::sleep_for(privateHandlingTime);
            ++privateCount;
        }
        // Every message other than WM_MENUCLICK still reaches the base class, including the ones
        // recorded above.
        return WindowImplBase::HandleCustomMessage(msg, wParam, lParam, handled);
    }
    // Counts recorded notifications whose type and sender both match; it returns 0 when none do.
    size_t Count(const std::wstring& type, const std::wstring& sender) const
    {
        return static_cast<size_t>(std::count_if(notes.begin(), notes.end(), [&](const Note& n) {
            return n.type == type && n.sender == sender;
        }));
    }

protected:
    std::wstring GetSkinFile() override { return kSkin; }
    // Records each key down before the base class handles it.
    ui::LRESULT OnKeyDown(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam,
                          bool& handled) override
    {
        keys.emplace_back(msg, wParam, lParam);
        return WindowImplBase::OnKeyDown(msg, wParam, lParam, handled);
    }
};

// Each test gets a fresh headless backend, message loop, window and executor.
class AutomationExecutorTest : public ::testing::Test {
protected:
    // Creates the window visible, drains the loop so creation messages are handled, and lays out
    // the controls so that hit checks such as "covered by overlay" have positions to work with.
    // Notes are then cleared so that only a test's own commands are counted.
    void SetUp() override
    {
        ASSERT_TRUE(window.Create(loop, nullptr, L"automation", ui::WS_POPUP | ui::WS_VISIBLE, 0,
                                  {100, 100, 500, 400}));
        loop.RunUntilIdle();
        window.GetPaintManager().UpdateLayout();
        window.notes.clear();
    }
    // Draining after DestroyWindow lets the destroy messages be handled while the loop still
    // exists.
    void TearDown() override
    {
        window.DestroyWindow();
        loop.RunUntilIdle();
    }

    // Parses a command line and executes it. A parse failure goes through FormatError, so it reads
    // like an executor error. After executing, the loop is drained so that queued effects are
    // visible once the answer is returned.
    std::string Run(const std::string& line)
    {
        AutomationParseResult parsed = ParseAutomationCommand(line);
        if (!parsed.command)
            return FormatError(parsed.error);
        std::string answer = executor.Execute(*parsed.command);
        loop.RunUntilIdle();
        return answer;
    }

    // Members are built in declaration order, and each one uses the ones before it: the loop uses
    // the backend, and the executor uses the loop and the window.
    CHeadlessBackend backend;
    ui::CMessageLoop loop{backend};
    AutomationWindow window;
    std::unique_ptr<CEmulatorControl> emulator;
    // No emulator is passed in, so "emulate" commands get the "not running on emulated devices"
    // error.
    CAutomationExecutor executor{loop, window, nullptr};
};

// A click must pass the same checks a user's pointer would: the control must exist, be shown, be
// enabled, not be covered, and sit in a shown window.
TEST_F(AutomationExecutorTest, ClickGoesThroughTheInputPath)
{
    EXPECT_EQ(Run("click okbtn"), "ok");
    EXPECT_EQ(window.Count(ui::notify::kClick, L"okbtn"), 1u);

    // innerbtn is not hidden itself, but its layout is, so it counts as hidden. underbtn lies
    // under the floating "overlay" label, which takes the mouse.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"click nosuchbtn", "error no control nosuchbtn"},
        {"click hiddenbtn", "error hiddenbtn is hidden"},
        {"click innerbtn", "error innerbtn is hidden"},
        {"click offbtn", "error offbtn is disabled"},
        {"click underbtn", "error underbtn is covered by overlay"},
    };
    for (const auto& [line, answer] : refused) {
        // SCOPED_TRACE adds the command line to any failure inside this loop.
        SCOPED_TRACE(line);
        EXPECT_EQ(Run(line), answer);
    }
    // None of the refused clicks may reach a control as a notification.
    EXPECT_EQ(window.Count(ui::notify::kClick, L"offbtn") +
                  window.Count(ui::notify::kClick, L"underbtn") +
                  window.Count(ui::notify::kClick, L"hiddenbtn"),
              0u);

    // With the window hidden, even the enabled and shown okbtn is refused.
    window.ShowWindow(false);
    EXPECT_EQ(Run("click okbtn"), "error the window is hidden");
}

TEST_F(AutomationExecutorTest, SelectChoosesAnItemAsAUserWould)
{
    // Index 1 is "Wave". Item 2 is disabled, so it is refused just like index 9, which does not
    // exist. selected=0 refers to the combo itself.
    EXPECT_EQ(Run("select combo 1"), "ok");
    EXPECT_EQ(window.Count(ui::notify::kItemSelect, L"combo"), 1u);
    EXPECT_EQ(Run("get combo"), "ok text=Wave visible=1 enabled=1 selected=0");
    EXPECT_EQ(Run("select combo 2"), "error combo has no selectable item 2");
    EXPECT_EQ(Run("select combo 9"), "error combo has no selectable item 9");
    EXPECT_EQ(Run("select okbtn 0"), "error okbtn is not a combo or a list");
}

TEST_F(AutomationExecutorTest, TypeReplacesTheTextAndLeavesTheField)
{
    // The arguments are joined with single spaces, and "%20" is decoded to a space. When the text
    // is read back, spaces and the UTF-8 bytes appear as %XX escapes.
    EXPECT_EQ(Run("type nameedit Dunwake%20pro \xE4\xB8\xAD"), "ok");
    EXPECT_EQ(Run("get nameedit"),
              "ok text=Dunwake%20pro%20%E4%B8%AD visible=1 enabled=1 selected=0");
    EXPECT_GE(window.Count(ui::notify::kTextChanged, L"nameedit"), 1u);
    // "Leaves the field" means focus is dropped: exactly one kill-focus notification, and no
    // control left focused.
    EXPECT_EQ(window.Count(ui::notify::kKillFocus, L"nameedit"), 1u);
    EXPECT_EQ(window.GetPaintManager().GetFocus(), nullptr);

    // Typing with no text clears the edit.
    EXPECT_EQ(Run("type nameedit"), "ok");
    EXPECT_EQ(Run("get nameedit"), "ok text= visible=1 enabled=1 selected=0");

    // A read-only edit and a control that is not an edit are both refused with their reasons.
    EXPECT_EQ(Run("type lockededit x"), "error lockededit is read-only");
    EXPECT_EQ(Run("type okbtn x"), "error okbtn is not an edit");
}

TEST_F(AutomationExecutorTest, GetReportsStateAndTheWindow)
{
    // Each answer has the same four fields. Text is empty for buttons without text, and selected
    // reflects the option's state.
    EXPECT_EQ(Run("get opt"), "ok text=Option visible=1 enabled=1 selected=1");
    EXPECT_EQ(Run("get hiddenbtn"), "ok text= visible=0 enabled=1 selected=0");
    EXPECT_EQ(Run("get offbtn"), "ok text= visible=1 enabled=0 selected=0");
    // "@window" names the top window; its text is the window class name.
    EXPECT_EQ(Run("get @window"), "ok text=DwWindow visible=1 enabled=1 selected=0");
    window.ShowWindow(false);
    EXPECT_EQ(Run("get @window"), "ok text=DwWindow visible=0 enabled=1 selected=0");
    // A control counts as hidden while its window is hidden, even though its own flag is still
    // set.
    EXPECT_EQ(Run("get okbtn"), "ok text=OK visible=0 enabled=1 selected=0");
}

TEST_F(AutomationExecutorTest, SetMovesASliderAsAUserLettingGo)
{
    // GetInterface(L"Slider") returns the slider view of the control. ASSERT_NE then checks that
    // the control really is one before it is used.
    auto* slider = static_cast<ui::CSliderUI*>(
        window.GetPaintManager().FindControl(L"slider")->GetInterface(L"Slider"));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(Run("set slider 3"), "ok");
    EXPECT_EQ(slider->GetValue(), 3);
    // For a slider, "get" adds a value field.
    EXPECT_NE(Run("get slider").find(" value=3"), std::string::npos);
    EXPECT_EQ(window.Count(ui::notify::kValueChanged, L"slider"), 1u);
    EXPECT_EQ(Run("set slider 3"), "ok");  // no change, no notification
    EXPECT_EQ(window.Count(ui::notify::kValueChanged, L"slider"), 1u);
    // The allowed range 0..4 comes from the skin's min and max, so 5 is refused.
    EXPECT_EQ(Run("set slider 5"), "error slider takes 0..4");
    EXPECT_EQ(Run("set okbtn 1"), "error okbtn is not a slider");
    EXPECT_EQ(Run("set nothing 1"), "error no control nothing");
}

// A key press as the window's backend sends a physical key: its virtual key and Linux key code.
TEST_F(AutomationExecutorTest, KeyGoesDownAndUpAsAPhysicalKey)
{
    // Key names may contain spaces, as in "page up". Each recorded key carries the virtual key in
    // wParam; KeyNativeCode extracts the Linux key code from lParam.
    EXPECT_EQ(Run("key down LCtrl"), "ok");
    EXPECT_EQ(Run("key up page up"), "ok");
    ASSERT_EQ(window.keys.size(), 2u);
    EXPECT_EQ(std::get<0>(window.keys[0]), ui::WM_KEYDOWN);
    EXPECT_EQ(std::get<1>(window.keys[0]), 0xA2u);
    EXPECT_EQ(ui::KeyNativeCode(std::get<2>(window.keys[0])), 29);  // KEY_LEFTCTRL
    EXPECT_EQ(std::get<0>(window.keys[1]), ui::WM_KEYUP);
    EXPECT_EQ(ui::KeyNativeCode(std::get<2>(window.keys[1])), 104);  // KEY_PAGEUP
    // A media key is refused as not belonging to a computer keyboard, while a name missing from
    // the table gets its own error.
    EXPECT_EQ(Run("key down Volume Up"), "error Volume Up is no key of a computer keyboard");
    EXPECT_EQ(Run("key down Hyper"), "error no key Hyper in the key table");
}

TEST_F(AutomationExecutorTest, ABareNameSharedByControlsMeansTheOneShown)
{
    // Two controls share the name twinbtn. The bare name resolves to the shown one, and [0] picks
    // the first in tree order, which is the hidden one. With only two controls, [2] does not
    // exist.
    EXPECT_EQ(Run("get twinbtn"), "ok text=shown%20twin visible=1 enabled=1 selected=0");
    EXPECT_EQ(Run("get twinbtn[0]"), "ok text=hidden%20twin visible=0 enabled=1 selected=0");
    EXPECT_EQ(Run("click twinbtn"), "ok");
    EXPECT_EQ(Run("get twinbtn[2]"), "error no control twinbtn[2]");
}

TEST_F(AutomationExecutorTest, MessageQuitAndScreenshot)
{
    // "message" registers the name and delivers it with the given wParam and lParam; the negative
    // lParam arrives unchanged.
    EXPECT_EQ(Run("message Game_Start 1 -5"), "ok");
    const ui::UINT id = ui::CMessageLoop::RegisterWindowMessage(L"Game_Start");
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0], std::make_tuple(id, ui::WPARAM{1}, ui::LPARAM{-5}));

    // "quit" is carried out as the menu command "exit".
    EXPECT_EQ(Run("quit"), "ok");
    EXPECT_EQ(window.menuCommands, std::vector<std::wstring>{L"exit"});

    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "dw_automation_shot.png";
    // Removing the file first ensures that an old screenshot cannot make the check pass.
    std::filesystem::remove(file);
    EXPECT_EQ(Run("screenshot " + file.string()), "ok");
    const QImage image(QString::fromStdString(file.string()));
    ASSERT_FALSE(image.isNull());
    // The visible controls take up 240 of the 300 pixel rows, so (5,280) shows the root background
    // #1A1D21. (20,20) lies on okbtn, whose colour differs.
    EXPECT_EQ(image.pixelColor(5, 280), QColor(0x1A, 0x1D, 0x21));
    EXPECT_NE(image.pixelColor(20, 20), image.pixelColor(5, 280));
    std::filesystem::remove(file);

    // A path that cannot be saved to is named in the error.
    EXPECT_EQ(Run("screenshot /nonexistent-folder/x.png"),
              "error cannot save the window to /nonexistent-folder/x.png");
    EXPECT_EQ(Run("emulate plug keyboard"),
              "error not running on emulated devices (start with --emulate)");
}

// "post" only queues the message; it is handled later, when the loop runs.
TEST_F(AutomationExecutorTest, PostQueuesAPrivateMessageForTheMainWindow)
{
    // The message goes through the queue: it is not handled while the command runs.
    const AutomationParseResult parsed = ParseAutomationCommand("post 0x0401 7 -8");
    ASSERT_TRUE(parsed.command.has_value()) << parsed.error;
    EXPECT_EQ(executor.Execute(*parsed.command), "ok");
    // Nothing has been handled yet, because Execute returned before the loop ran.
    EXPECT_TRUE(window.privateMessages.empty());
    loop.RunUntilIdle();
    EXPECT_EQ(window.privateMessages,
              (std::vector<std::tuple<ui::UINT, ui::WPARAM, ui::LPARAM>>{{0x0401, 7, -8}}));
    // For Post and Click, the channel answers only after the queue has drained; for Message it
    // does not wait.
    EXPECT_TRUE(AnswerWaitsForQueue(AutomationVerb::Post));
    EXPECT_TRUE(AnswerWaitsForQueue(AutomationVerb::Click)) << "a click may open a modal window";
    EXPECT_FALSE(AnswerWaitsForQueue(AutomationVerb::Message));

    // The menu's choice carries the address of a name: typed numbers there would be read as
    // memory, so it is refused and nothing reaches the window.
    EXPECT_EQ(Run("post " + std::to_string(ui::WM_MENUCLICK) + " 1 0"),
              "error message " + std::to_string(ui::WM_MENUCLICK) +
                  " carries an address and cannot be posted");
    EXPECT_TRUE(window.menuCommands.empty());

    // A command built by hand is held to the private range too.
    AutomationCommand outside;
    outside.verb = AutomationVerb::Post;
    outside.messageNumber = ui::WM_LBUTTONDOWN;
    // The check holds even for a command that skipped parsing. The number 513 is printed in
    // decimal, and the range in hex.
    EXPECT_EQ(executor.Execute(outside), "error message number 513 is outside 0x0400..0xBFFF");
    loop.RunUntilIdle();
    // Still only the first post has been handled.
    EXPECT_EQ(window.privateMessages.size(), 1u);
}

TEST_F(AutomationExecutorTest, DialogAnswersTheNextFileDialogOnce)
{
    // The same backend the loop uses, so the queued and preset dialog results apply to dialogs
    // opened on this window.
    CHeadlessBackend& headless = backend;
    headless.SetNextFileDialogResult(L"/from/the/backend.json");
    // A queued path is used by the next dialog only, and "cancel" makes the next one return empty.
    // After that, the backend's own preset answers.
    EXPECT_EQ(Run("dialog /tmp/queued profile.json"), "ok");
    EXPECT_EQ(ui::CFileDialog::Open(headless, window.GetHWND(), L"Profile Files(*.json)|*.json;||"),
              L"/tmp/queued profile.json");
    EXPECT_EQ(Run("dialog cancel"), "ok");
    EXPECT_EQ(ui::CFileDialog::Save(headless, window.GetHWND(), L"Profile Files(*.json)|*.json;||"),
              L"");
    // Nothing queued: the dialog itself answers.
    EXPECT_EQ(ui::CFileDialog::Open(headless, window.GetHWND(), L"(*.*)|*.*||"),
              L"/from/the/backend.json");
    // "answer" needs an open message box and is refused when there is none.
    EXPECT_EQ(Run("answer ok"), "error no message box is open");
}

// Create takes a comma-separated device list. ReadMemory returns an empty string on success and
// fills bytes; otherwise it returns a message naming the device or region.
TEST(EmulatorControlTest, ShowsTheMemoryOfTheEmulatedKeyboard)
{
    std::string error;
    std::unique_ptr<CEmulatorControl> emulator = CEmulatorControl::Create("keyboard,mouse", error);
    ASSERT_NE(emulator, nullptr) << error;
    std::vector<uint8_t> bytes;
    EXPECT_EQ(emulator->ReadMemory("keyboard", "settings", bytes), "");
    EXPECT_EQ(bytes.size(), kSettingsRegionBytes);
    EXPECT_EQ(emulator->ReadMemory("keyboard", "keymap", bytes), "");
    // A newly created keyboard holds the factory key map.
    EXPECT_EQ(bytes, emu::KeyboardFirmware::FactoryKeyMap());
    EXPECT_EQ(emulator->ReadMemory("keyboard", "macros", bytes), "");
    EXPECT_FALSE(bytes.empty());
    EXPECT_EQ(emulator->ReadMemory("keyboard", "colours", bytes), "");
    EXPECT_FALSE(bytes.empty());
    EXPECT_EQ(emulator->ReadMemory("keyboard", "dpi", bytes), "keyboard has no memory region dpi");
    EXPECT_EQ(emulator->ReadMemory("mouse", "keymap", bytes), "mouse has no memory region keymap");
    EXPECT_EQ(emulator->ReadMemory("mousepad", "settings", bytes), "mousepad was never plugged in");
    int count = -1;
    // A fresh keyboard has received no command 0x06, so count is set to 0.
    EXPECT_EQ(emulator->CountCommands("keyboard", 0x06, count), "");
    EXPECT_EQ(count, 0);
}

TEST(EmulatorControlTest, ControlsTheEmulatedDevices)
{
    std::string error;
    // A single unknown name fails the whole Create, and the error names it.
    EXPECT_EQ(CEmulatorControl::Create("keyboard,toaster", error), nullptr);
    EXPECT_NE(error.find("toaster"), std::string::npos);

    // An empty list starts with nothing plugged in.
    std::unique_ptr<CEmulatorControl> emulator = CEmulatorControl::Create("", error);
    ASSERT_NE(emulator, nullptr);
    EXPECT_TRUE(emulator->Backend()->ListNodes().empty());
    EXPECT_EQ(emulator->Unplug("keyboard"), "keyboard is not plugged in");
    // Notify fails before the keyboard is plugged in.
    EXPECT_EQ(emulator->Notify("keyboard", 0x1001), "keyboard has no connection to notify through");
    EXPECT_EQ(emulator->Plug("keyboard"), "");
    // Plugging in the keyboard adds backend nodes, and its receiver adds more; unplugging both
    // leaves none.
    const size_t cableNodes = emulator->Backend()->ListNodes().size();
    EXPECT_GT(cableNodes, 0u);
    EXPECT_EQ(emulator->Plug("keyboard"), "keyboard is already plugged in");
    EXPECT_EQ(emulator->Plug("keyboard-receiver"), "");
    EXPECT_GT(emulator->Backend()->ListNodes().size(), cableNodes);
    // After power is switched off, Notify on the keyboard still succeeds here.
    EXPECT_EQ(emulator->SetPower("keyboard", false), "");
    EXPECT_EQ(emulator->Notify("keyboard", 0x1001), "");
    EXPECT_EQ(emulator->Unplug("keyboard"), "");
    EXPECT_EQ(emulator->Unplug("keyboard-receiver"), "");
    EXPECT_TRUE(emulator->Backend()->ListNodes().empty());
    // "all" is not a device name that Plug accepts.
    EXPECT_NE(emulator->Plug("all").find("unknown device"), std::string::npos);
    // The mouse was never plugged in, because the list was empty.
    EXPECT_EQ(emulator->SetPower("mouse", true), "mouse was never plugged in");
}

// ---- the socket -----------------------------------------------------------------------------

class Client {
public:
    // Connects a Unix stream socket to the path, which snprintf cuts to fit sun_path. The result
    // is kept rather than asserted, so that a client thread can skip its work when connecting
    // fails.
    explicit Client(const std::string& path)
    {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", path.c_str());
        m_connected = ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~Client() { ::close(m_fd); }
    bool Connected() const { return m_connected; }
    void Send(const std::string& data)
    {
        // A short write fails the test. ASSERT_EQ works here because Send returns void.
        ASSERT_EQ(::write(m_fd, data.data(), data.size()), static_cast<ssize_t>(data.size()));
    }
    // One answer line; empty when the server closed the connection.
    std::string ReadLine()
    {
        // A read may bring part of a line or several lines, so bytes are kept in m_buffer between
        // calls. A line is returned as soon as a newline is buffered.
        for (;;) {
            const size_t newline = m_buffer.find('\n');
            if (newline != std::string::npos) {
                std::string line = m_buffer.substr(0, newline);
                m_buffer.erase(0, newline + 1);
                return line;
            }
            char chunk[512];
            const ssize_t count = ::read(m_fd, chunk, sizeof(chunk));
            // End of stream or a read error gives an empty string, which is also what an empty
            // answer line would look like.
            if (count <= 0)
                return {};
            m_buffer.append(chunk, static_cast<size_t>(count));
        }
    }

private:
    int m_fd = -1;
    bool m_connected = false;
    std::string m_buffer;
};

// A client thread writes commands over the socket while the test thread keeps running the loop.
// Each answer therefore needs the UI loop to be running, and it is read back in order.
TEST_F(AutomationExecutorTest, ChannelServesLinesWithoutBlockingTheUI)
{
    // The process id in the socket name keeps concurrent test runs apart.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("dw_automation_" + std::to_string(::getpid())))
            .string();
    CAppMessageWindow mailbox;
    ASSERT_TRUE(mailbox.Create(loop));
    // Slow handling means that "handled 1" shows the post answer waited for the handler to finish.
    window.privateHandlingTime = std::chrono::milliseconds(200);
    std::vector<std::string> answers;
    {
        CAutomationChannel channel(loop, mailbox, executor, path);
        ASSERT_EQ(channel.Start(), kAutomationOk);

        std::atomic<bool> clientDone{false};
        std::thread client([&] {
            Client c(path);
            if (c.Connected()) {
                // Two commands in one write get two answers, one per line, in order.
                c.Send("get okbtn\nclick okbtn\n");
                answers.push_back(c.ReadLine());
                answers.push_back(c.ReadLine());
                // A 5000-byte line is refused as too long, and the next line is still read as its
                // own command.
                c.Send(std::string(5000, 'x') + "\nbogus\n");
                answers.push_back(c.ReadLine());
                answers.push_back(c.ReadLine());
                // The control byte is refused with the hint to escape it as %XX, and the next
                // command is still served.
                c.Send("get  \x01\nget opt\n");
                answers.push_back(c.ReadLine());
                answers.push_back(c.ReadLine());
                // The answer to post comes after the window has handled the message.
                c.Send("post 0x0402 3 4\n");
                answers.push_back(c.ReadLine());
                // privateCount is read only after the answer has arrived.
                answers.push_back("handled " + std::to_string(window.privateCount.load()));
            }
            clientDone = true;
        });
        // The UI thread keeps running its loop while the reader waits for each answer.
        while (!clientDone) {
            // Short sleeps stop this wait from spinning at full speed until the client is done.
            loop.RunUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        client.join();

        // A client that is still connected does not keep the channel from stopping.
        Client idle(path);
        ASSERT_TRUE(idle.Connected());
        idle.Send("get okbtn\n");
        channel.Stop();
    }
    // Once the channel is stopped and destroyed, its socket file is gone.
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(answers, (std::vector<std::string>{
                           "ok text=OK visible=1 enabled=1 selected=0",
                           "ok",
                           "error line too long",
                           "error unknown command bogus",
                           "error control character in command (escape it as %XX in a text)",
                           "ok text=Option visible=1 enabled=1 selected=1",
                           "ok",
                           "handled 1",
                       }));
    // Only one click was sent over the socket.
    EXPECT_EQ(window.Count(ui::notify::kClick, L"okbtn"), 1u);
    mailbox.DestroyWindow();
}

// A click that opens a modal window is answered while the modal loop runs. The channel keeps
// serving commands to the modal window.
TEST_F(AutomationExecutorTest, AClickThatOpensAModalWindowIsAnsweredAndTheWindowTakesCommands)
{
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("dw_automation_modal_" + std::to_string(::getpid())))
                                 .string();
    CAppMessageWindow mailbox;
    ASSERT_TRUE(mailbox.Create(loop));
    window.okOpensModal = true;
    std::vector<std::string> answers;
    {
        CAutomationChannel channel(loop, mailbox, executor, path);
        ASSERT_EQ(channel.Start(), kAutomationOk);
        std::atomic<bool> clientDone{false};
        std::thread client([&] {
            Client c(path);
            // The first click opens the modal window and is answered "ok". "get @window" then sees
            // ModalWnd, and the second click hits the modal window's okbtn, which closes it.
            for (const char* line : {"click okbtn\n", "get @window\n", "click okbtn\n"}) {
                if (!c.Connected())
                    break;
                c.Send(line);
                answers.push_back(c.ReadLine());
            }
            // The window below takes input again once the modal loop has ended (the command
            // that closed the modal window may be answered a moment before that).
            std::string window;
            // Polls at most 400 times, 5 ms apart, until the main window reports enabled=1. The
            // last reply is kept even if it never does.
            for (int i = 0; i < 400 && c.Connected(); ++i) {
                c.Send("get @window\n");
                window = c.ReadLine();
                if (window.find("enabled=1") != std::string::npos)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            answers.push_back(window);
            clientDone = true;
        });
        while (!clientDone) {
            loop.RunUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        client.join();
        channel.Stop();
    }
    EXPECT_EQ(answers, (std::vector<std::string>{
                           "ok",
                           "ok text=ModalWnd visible=1 enabled=1 selected=0",
                           "ok",
                           "ok text=DwWindow visible=1 enabled=1 selected=0",
                       }));
    // The 1 passed to Close in ModalWindow comes back from ShowModal.
    EXPECT_EQ(window.modalResult, 1);
    mailbox.DestroyWindow();
}

// Start must refuse a path that holds an ordinary file and leave the file in place.
TEST(AutomationServerTest, RefusesToReplaceAnOrdinaryFile)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "dw_automation_plain_file";
    {
        std::FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    // The handler takes a line and an atomic flag and returns the answer; here it is never
    // reached.
    CAutomationServer server(path.string(), [](const std::string&, const std::atomic<bool>&) {
        return std::string("ok");
    });
    EXPECT_EQ(server.Start(), kAutomationBadPath);
    EXPECT_TRUE(std::filesystem::exists(path));
    std::filesystem::remove(path);
    // A 200-character path does not fit in sun_path, so Start refuses it as well.
    CAutomationServer tooLong(
        std::string(200, 'a'),
        [](const std::string&, const std::atomic<bool>&) { return std::string(); });
    EXPECT_EQ(tooLong.Start(), kAutomationBadPath);
}

}  // namespace
}  // namespace dw::app
