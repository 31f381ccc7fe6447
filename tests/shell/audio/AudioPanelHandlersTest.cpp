// The lighting panel's audio controls driven as the main window drives them: a keyboard page
// built headless with the skin's lighting panel, the user changes a control, the handler it is
// routed to runs. Each edit changes the keyboard's audio record as the controls say, saves the
// profile and applies the lighting, and writes nothing to the keyboard; the controls then show the
// record. The capture program's colour sliders send commands 6, 7 and 8 over the message bus and
// label themselves.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "UITestHarness.h"
#include "device/keyboard/CKestovarKeyboardDevice.h"
#include "model/AudioLightEdits.h"
#include "platform/MessageNameTable.h"
#include "platform/ipc/CLocalProgramMessageBus.h"
#include "platform/ipc/CLocalProgramMessageHub.h"
#include "shell/CUnbuiltFeatureHandlers.h"
#include "shell/RegisteredMessages.h"
#include "shell/audio/CAudioLightingHandlers.h"
#include "shell/audio/CAudioSettingsHandlers.h"
#include "ui/core/CDialogBuilder.h"
#include "ui/core/COptionUI.h"
#include "ui/core/UIMessages.h"
#include "ui/core/controls/CColorPaletteUI.h"
#include "ui/core/controls/CComboUI.h"
#include "ui/core/controls/CSliderUI.h"
#include "widgets/CAudioLightControls.h"
#include "widgets/CLightControlUI.h"
#include "widgets/KeyPanelControls.h"

namespace dw::test {
namespace {

using audiolight::Rgb;

// A keyboard page that records what its handlers ask of it instead of doing it.
class RecordingKeyboard : public CKestovarKeyboardDevice {
public:
    // Records the order of save, apply and write calls. The tests expect exactly "save" then
    // "apply", and never the keyboard write.
    std::vector<std::string> calls;
    void SaveProfile() override { calls.push_back("save"); }
    // Reports success without applying anything, so no lighting is sent from the headless page.
    int ApplyLightingEffect() override
    {
        calls.push_back("apply");
        return 1;
    }
    // Any call here would add "write to the keyboard", which the tests check never happens.
    int ApplySettings(int, uint8_t, int, int, int) override
    {
        calls.push_back("write to the keyboard");
        return 1;
    }
};

// Builds a RecordingKeyboard for the keyboard device element of the layout and keeps a pointer to
// it in `page`. Every other class name gets nullptr.
class KeyboardPageCallback : public ui::IDialogBuilderCallback {
public:
    ui::CControlUI* CreateControl(const std::wstring& className) override
    {
        if (className != CKestovarKeyboardDevice::kClassName)
            return nullptr;
        page = new RecordingKeyboard;
        return page;
    }
    RecordingKeyboard* page = nullptr;
};

// Returns whatever `device` points at; the fixture points it at the page, and one test sets it to
// nullptr.
class SelectedDeviceList final : public CUnbuiltFeatureHandlers {
public:
    CKestovarUSBDevice* device = nullptr;
    CKestovarUSBDevice* SelectedDevice() const override { return device; }

protected:
    void ReportNotBuilt(std::wstring_view, std::wstring_view) override {}
};

// Reads the skin's LightControl.xml and cuts away everything before the first "<LightControl "
// tag. The rest is nested in a device element named kb inside a 1000x200 window, so the light
// panel is built as the page's child. If the tag is absent, find returns npos and substr throws
// std::out_of_range. The text is widened byte by byte, so it is read as single-byte characters.
std::wstring PageLayout()
{
    std::ifstream in(DW_RESOURCES_DIR "/skin/XML/CustomControlXML/LightControl.xml");
    std::stringstream text;
    text << in.rdbuf();
    std::string xml = text.str();
    xml = xml.substr(xml.find("<LightControl "));
    return L"<Window size=\"1000,200\"><KestovarKeyboardDevice name=\"kb\">" +
           std::wstring(xml.begin(), xml.end()) + L"</KestovarKeyboardDevice></Window>";
}

// The first word holds the style and the background RGB. The second holds the foreground RGB with
// the seven-colour flag (1 or 0) as its fourth byte. colourTypeFlags says which colour the edits
// target. It is constexpr so that kStart can be a static constant.
constexpr AudioLightRecord Record(uint8_t mode, Rgb bk, Rgb fg, bool sevenColour, uint32_t target)
{
    AudioLightRecord record;
    record.modeAndBackground = AudioLightRecord::Pack(mode, bk[0], bk[1], bk[2]);
    record.foregroundAndFlags = AudioLightRecord::Pack(fg[0], fg[1], fg[2], sevenColour ? 1 : 0);
    record.colourTypeFlags = target;
    return record;
}

constexpr Rgb kGrey{10, 20, 30};
constexpr Rgb kBlue{0, 0, 255};
constexpr uint32_t kFg = audiolight::kEditForeground;
constexpr uint32_t kBk = audiolight::kEditBackground;

class AudioPanelHandlers : public testing::Test {
public:
    void SetUp() override
    {
        // The custom controls must be registered before Load so that the layout's tags can be
        // built.
        RegisterKeyPanelControls();
        window.Load(PageLayout(), &callback);
        page = callback.page;
        ASSERT_NE(page, nullptr);
        // Binding has to come before GetLightPanel. An empty Missing() list means every audio
        // control named by the panel was found in the layout.
        page->BindPageControls();
        ASSERT_NE(page->GetLightPanel(), nullptr);
        ASSERT_TRUE(page->GetLightPanel()->Audio().Missing().empty());
        list.device = page;
        // The calls made while setting the start record are cleared next, so the tests count only
        // what the user's edit causes.
        page->SetAudioLightRecord(kStart);
        page->calls.clear();

        // The slider commands for the capture program arrive here as (WParam, LParam) pairs.
        ASSERT_TRUE(capture.ClaimProgramName(std::string(platform::kAudioCaptureProgramName)));
        capture.Listen(std::wstring(msgname::kAudioChild));
        capture.SetMessageHandler(
            [this](platform::MessageId, platform::WParam w, platform::LParam l) {
                commands.push_back({w, l});
            });
    }

    ui::CControlUI* Find(const wchar_t* name) { return window.Find(name); }
    ui::COptionUI* Option(const wchar_t* name)
    {
        return static_cast<ui::COptionUI*>(Find(name)->GetInterface(L"Option"));
    }
    // Only the sender is filled in, which is what the handlers below read from the notification.
    ui::TNotifyUI Msg(const wchar_t* name)
    {
        ui::TNotifyUI msg;
        msg.pSender = Find(name);
        return msg;
    }
    // The user leaves edit `name` after typing `text` into it.
    void Type(const wchar_t* name, const wchar_t* text)
    {
        Find(name)->SetText(text);
        ui::TNotifyUI msg = Msg(name);
        msg.sType = ui::notify::kKillFocus;
        settings.OnKillFocus(msg);
    }
    // The user chooses option `name` (a click on it).
    void Choose(const wchar_t* name, bool selected = true)
    {
        // The option's state is set first, because the select handler reads which option is now
        // chosen.
        Option(name)->Selected(selected, false);
        ui::TNotifyUI msg = Msg(name);
        settings.OnSelectChanged(msg);
    }

    // The start record has style 2, a grey background and a blue foreground, with the wheel on and
    // the foreground being edited. Each case below changes one of these.
    static constexpr AudioLightRecord kStart = Record(2, kGrey, kBlue, true, kFg);

    ui::test::UITestWindow window{1000, 200};
    KeyboardPageCallback callback;
    RecordingKeyboard* page = nullptr;
    SelectedDeviceList list;
    platform::CLocalProgramMessageHub hub;
    platform::CLocalProgramMessageBus main{&hub};
    platform::CLocalProgramMessageBus capture{&hub};
    std::vector<std::pair<platform::WParam, platform::LParam>> commands;
    CUnbuiltFeatureHandlers others;
    // Given to the settings handlers as their device list. Its device stays null, so only `audio`
    // reaches the page.
    SelectedDeviceList next;
    CAudioLightingHandlers audio{list, &main, others, ""};
    // Declared after `audio`, so the handlers it forwards to already exist when it is built.
    CAudioSettingsHandlers settings{audio, next};
};

TEST_F(AudioPanelHandlers, EachEditChangesTheRecordSavesAndAppliesAndWritesNothing)
{
    struct Case {
        const char* what;
        void (*user)(AudioPanelHandlers&);
        AudioLightRecord expected;
    };
    const std::vector<Case> cases{
        {"palette: the foreground becomes its colour and the wheel ends",
         [](AudioPanelHandlers& t) {
             // Selecting 0xFF112233 gives the foreground 0x11, 0x22, 0x33 without the leading 0xFF
             // byte, and clears the wheel flag.
             static_cast<ui::CColorPaletteUI*>(
                 t.Find(audioname::kPalette)->GetInterface(L"ColorPalette"))
                 ->SetSelectColor(0xFF112233u);
             ui::TNotifyUI msg = t.Msg(audioname::kPalette);
             t.audio.OnAudioColourChanged(msg);
         },
         Record(2, kGrey, {0x11, 0x22, 0x33}, false, kFg)},
        {"preset 1 (orange)",
         [](AudioPanelHandlers& t) {
             // Preset 1 gives FF 7F 00 and clears the wheel flag.
             ui::TNotifyUI msg = t.Msg(L"audiocolor_option_1");
             t.audio.OnAudioColourOption(msg, 1);
         },
         Record(2, kGrey, {0xFF, 0x7F, 0x00}, false, kFg)},
        {"green typed above 255",
         [](AudioPanelHandlers& t) { t.Type(audioname::kGreenEdit, L"300"); },
         Record(2, kGrey, {0, 255, 255}, false, kFg)},
        {"blue emptied", [](AudioPanelHandlers& t) { t.Type(audioname::kBlueEdit, L""); },
         Record(2, kGrey, {0, 0, 0}, false, kFg)},
        {"black background: the foreground and its wheel stay",
         [](AudioPanelHandlers& t) {
             ui::TNotifyUI msg = t.Msg(audioname::kBackgroundOff);
             t.audio.OnAudioBackgroundColour(msg);
         },
         Record(2, {0, 0, 0}, kBlue, true, kFg)},
        {"the background chosen for editing",
         [](AudioPanelHandlers& t) { t.Choose(audioname::kBackgroundCheck); },
         Record(2, kGrey, kBlue, true, kBk)},
        {"style 4 chosen",
         [](AudioPanelHandlers& t) {
             static_cast<ui::CComboUI*>(t.Find(audioname::kStyleCombo)->GetInterface(L"Combo"))
                 ->SelectItem(4, false, false);
             ui::TNotifyUI msg = t.Msg(audioname::kStyleCombo);
             t.audio.OnAudioLightingModeSelected(msg);
         },
         Record(4, kGrey, kBlue, true, kFg)},
        {"the wheel switched off",
         [](AudioPanelHandlers& t) { t.Choose(audioname::kSevenColourCheck, false); },
         Record(2, kGrey, kBlue, false, kFg)},
    };
    for (const Case& c : cases) {
        // Each case starts from the same record and an empty call list, so no case depends on the
        // one before it.
        page->SetAudioLightRecord(kStart);
        page->calls.clear();
        c.user(*this);
        EXPECT_EQ(page->GetAudioLightRecord(false), c.expected) << c.what;
        EXPECT_EQ(page->calls, (std::vector<std::string>{"save", "apply"})) << c.what;
        // The controls show the record: the colour being edited in the edits.
        const Rgb edited = audiolight::EditedColour(c.expected);
        EXPECT_EQ(Find(audioname::kGreenEdit)->GetText(), std::to_wstring(edited[1])) << c.what;
    }
}

TEST_F(AudioPanelHandlers, TheRingsStyleDisablesTheColoursAndAnotherStyleBringsThemBack)
{
    auto* combo = static_cast<ui::CComboUI*>(Find(audioname::kStyleCombo)->GetInterface(L"Combo"));
    // Style 3 goes first, so the second step checks that style 0 enables both layouts again.
    for (const auto& [style, enabled] : {std::pair{3, false}, std::pair{0, true}}) {
        combo->SelectItem(style, false, false);
        ui::TNotifyUI msg = Msg(audioname::kStyleCombo);
        audio.OnAudioLightingModeSelected(msg);
        EXPECT_EQ(Find(audioname::kColourLayout)->IsEnabled(), enabled) << style;
        EXPECT_EQ(Find(audioname::kPaletteLayout)->IsEnabled(), enabled) << style;
    }
}

TEST_F(AudioPanelHandlers, TheOptionLeftDoesNotCountOnlyTheOneChosen)
{
    // Choosing the background reports the foreground being left too; that report changes
    // nothing and saves nothing.
    Option(audioname::kBackgroundCheck)->Selected(true, false);
    // The notification comes from the foreground option, which is no longer selected. Only the
    // chosen option's report counts, so nothing is saved or applied.
    ui::TNotifyUI left = Msg(audioname::kForegroundCheck);
    settings.OnSelectChanged(left);
    EXPECT_TRUE(page->calls.empty());
}

TEST_F(AudioPanelHandlers, WithoutASelectedDeviceNothingChanges)
{
    // With nothing selected, neither the typed edit nor the background button changes the record
    // or calls save or apply.
    list.device = nullptr;
    Type(audioname::kRedEdit, L"99");
    ui::TNotifyUI msg = Msg(audioname::kBackgroundOff);
    audio.OnAudioBackgroundColour(msg);
    EXPECT_TRUE(page->calls.empty());
    EXPECT_EQ(page->GetAudioLightRecord(false), kStart);
}

TEST_F(AudioPanelHandlers, TheLightSlidersSendCommandsSixToEightAndLabelThemselves)
{
    struct Case {
        const wchar_t* slider;
        int value;
        const wchar_t* label;
        const wchar_t* text;
    };
    for (const Case& c : {Case{L"R_light_slider", 12, L"R_light_label", L"R 12"},
                          Case{L"G_light_slider", 255, L"G_light_label", L"G 255"},
                          Case{L"B_light_slider", 0, L"B_light_label", L"B 0"}}) {
        // Each slider's value reaches OnValueChanged as a value-changed notification. Its label
        // then reads the channel letter and value, for example "G 255".
        static_cast<ui::CSliderUI*>(Find(c.slider)->GetInterface(L"Slider"))->SetValue(c.value);
        ui::TNotifyUI msg = Msg(c.slider);
        msg.sType = ui::notify::kValueChanged;
        settings.OnValueChanged(msg);
        EXPECT_EQ(Find(c.label)->GetText(), c.text);
    }
    using Command = std::pair<platform::WParam, platform::LParam>;
    EXPECT_EQ(commands, (std::vector<Command>{{6, 12}, {7, 255}, {8, 0}}));
    // The slider colour goes only to the capture program, so the page is never saved, applied or
    // written.
    EXPECT_TRUE(page->calls.empty()) << "the capture program's colour is not the keyboard's";
}

}  // namespace
}  // namespace dw::test
