// The skin window: where it opens, what each of its buttons announces, what it records in
// "main.ini", and that it goes away when it loses the focus.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "FrameTestSupport.h"
#include "shell/CSkinObserver.h"
#include "shell/frame/CSkinFrame.h"
#include "shell/frame/IniFile.h"
#include "shell/frame/SkinSetting.h"
#include "support/TempFolder.h"
#include "ui/core/CTabLayoutUI.h"
#include "ui/core/UIWindowStyles.h"

namespace dw::test {
namespace {

namespace fs = std::filesystem;

// This records every broadcast in arrival order, so the tests can count the changes and read each
// one.
class RecordingReceiver : public ISkinChangedReceiver {
public:
    std::vector<SkinChangedParam> changes;
    void OnSkinChanged(const SkinChangedParam& param) override { changes.push_back(param); }
};

class SkinFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseProgramSkin();
        ASSERT_TRUE(owner.Create(loop, nullptr, L"main", ui::WS_POPUP | ui::WS_VISIBLE, 0,
                                 {100, 100, 700, 500}));
        loop.RunUntilIdle();
        // The receiver is added after the owner exists and removed first in TearDown, so the
        // process-wide observer never holds a pointer to a receiver from a finished test.
        CSkinObserver::GetInstance().AddReceiver(&receiver);
    }
    void TearDown() override
    {
        CSkinObserver::GetInstance().RemoveReceiver(&receiver);
        owner.DestroyWindow();
        loop.RunUntilIdle();
    }

    // Open returns nullptr when no frame is made, and the helper passes that on as a null handle.
    // The frame is anchored to kAnchor in screen coordinates and writes its choices to this test's
    // main.ini.
    ui::HWND Open()
    {
        CSkinFrame* frame = CSkinFrame::Open(loop, owner.GetHWND(), kAnchor, settings);
        loop.RunUntilIdle();
        return frame != nullptr ? frame->GetHWND() : nullptr;
    }
    // The whole file is read on every call, so each value reflects what the frame has written up
    // to that moment.
    std::string Setting(const char* key) const
    {
        std::ifstream in(settings);
        std::ostringstream text;
        text << in.rdbuf();
        return GetIniValue(text.str(), skinframe::kSettingsSection, key);
    }
    // Clicks the n-th control of that name (several buttons share one).
    void ClickNth(ui::HWND frame, const wchar_t* name, size_t n)
    {
        std::vector<ui::CControlUI*> found;
        std::pair<const wchar_t*, std::vector<ui::CControlUI*>*> search(name, &found);
        PaintManagerOf(frame)->GetRoot()->FindControl(
            [](ui::CControlUI* c, void* data) -> ui::CControlUI* {
                auto* list =
                    static_cast<std::pair<const wchar_t*, std::vector<ui::CControlUI*>*>*>(data);
                if (c->GetName() == list->first)
                    list->second->push_back(c);
                return nullptr;
            },
            &search, ui::UIFIND_ALL);
        ASSERT_GT(found.size(), n);
        ClickControl(backend, frame, found[n]);
    }

    // The anchor is 32 by 32 pixels. The frame is expected to open with its right edge at 632 and
    // its top at 142.
    static constexpr ui::UIRect kAnchor{600, 110, 632, 142};
    // The member order matters: the temporary folder exists before folder and settings are derived
    // from it, and the backend exists before the loop that refers to it.
    const dw::test::TempFolder m_temp{"skin-frame"};
    const fs::path folder = m_temp.Path();
    const std::string settings = (folder / "main.ini").string();
    ui::headless::CHeadlessBackend backend;
    ui::CMessageLoop loop{backend};
    OwnerWindow owner;
    RecordingReceiver receiver;
};

TEST_F(SkinFrameTest, OpensBelowTheAnchorRightEdgesAligned)
{
    const ui::HWND frame = Open();
    ASSERT_NE(frame, nullptr);
    const ui::UIRect rc = loop.FromHandle(frame)->GetWindowRect();
    EXPECT_EQ(rc.right, kAnchor.right);
    EXPECT_EQ(rc.top, kAnchor.bottom);
    // The width of 296 is fixed by the frame's layout, not by the anchor.
    EXPECT_EQ(rc.GetWidth(), 296) << "the layout's size";
    EXPECT_TRUE(loop.FromHandle(frame)->IsWindowVisible());
}

TEST_F(SkinFrameTest, ResetAnnouncesAndRecordsTheSkinsOwnBackground)
{
    const ui::HWND frame = Open();
    // The third image button stands for the skin's ember picture. It is chosen first so that the
    // reset afterwards has something to change.
    ClickNth(frame, skinframe::kImageButton, 2);
    ASSERT_EQ(receiver.changes.size(), 1u);
    EXPECT_EQ(receiver.changes[0].bgImage, L"skin/bg_ember.png");
    EXPECT_EQ(receiver.changes[0].bkColor, 0u);
    EXPECT_EQ(Setting(skinframe::kFlagsKey), "1");
    EXPECT_EQ(Setting(skinframe::kImageKey), "skin/bg_ember.png");

    ASSERT_TRUE(ClickControl(backend, frame, skinframe::kResetButton));
    ASSERT_EQ(receiver.changes.size(), 2u);
    EXPECT_EQ(receiver.changes[1].bgImage, L"common/background.png");
    // Reset writes FLAGS 0 together with the default picture's name, not an empty value.
    EXPECT_EQ(Setting(skinframe::kFlagsKey), "0");
    EXPECT_EQ(Setting(skinframe::kImageKey), "common/background.png");
}

TEST_F(SkinFrameTest, ColoursAreAnnouncedAndRecorded)
{
    const ui::HWND frame = Open();
    // Clicking the colour page's button switches the tab layout itself, as the next check shows.
    ASSERT_TRUE(ClickControl(backend, frame, skinframe::kColourPage));
    auto* tab = dynamic_cast<ui::CTabLayoutUI*>(FindIn(frame, skinframe::kTab));
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->GetCurSel(), skinframe::kColourTabPage);
    // The second colour button gives 0xFF0F2540, which is recorded as FLAGS 2 and written as the
    // colour text "#FF0F2540".
    ClickNth(frame, skinframe::kColourButton, 1);
    ASSERT_EQ(receiver.changes.size(), 1u);
    EXPECT_EQ(receiver.changes[0].bkColor, 0xFF0F2540u);
    EXPECT_TRUE(receiver.changes[0].bgImage.empty());
    EXPECT_EQ(Setting(skinframe::kFlagsKey), "2");
    EXPECT_EQ(Setting(skinsetting::kColourKey), "#FF0F2540");
    ASSERT_TRUE(ClickControl(backend, frame, skinframe::kImagePage));
    EXPECT_EQ(tab->GetCurSel(), skinframe::kImageTabPage);
}

TEST_F(SkinFrameTest, AChosenPictureIsCopiedIntoTheUserFolderAndRecorded)
{
    const fs::path picture = folder / "chosen" / "wall.png";
    fs::create_directories(picture.parent_path());
    // A real image from the program's resources is used, so the frame's picture check accepts it.
    fs::copy_file(fs::path(DW_RESOURCES_DIR) / "skin/common/logo.png", picture);

    const ui::HWND frame = Open();
    // An empty result counts as a cancelled dialog.
    backend.SetNextFileDialogResult(L"");
    ASSERT_TRUE(ClickControl(backend, frame, skinframe::kCustomButton));
    EXPECT_TRUE(receiver.changes.empty()) << "a cancelled dialog changes nothing";
    EXPECT_EQ(backend.GetLastFileDialogTitle(), L"Choose a background picture");
    ASSERT_EQ(backend.GetLastFileDialogFilters().size(), 2u);
    EXPECT_EQ(backend.GetLastFileDialogFilters()[0].description, L"Pictures");
    EXPECT_EQ(backend.GetLastFileDialogFilters()[1].patterns, std::vector<std::wstring>{L"*"});

    backend.SetNextFileDialogResult(platform::Utf8ToWide(picture.string()));
    ASSERT_TRUE(ClickControl(backend, frame, skinframe::kCustomButton));
    ASSERT_EQ(receiver.changes.size(), 1u);
    // The announced path is the copy the frame made, not the chosen file. The checks on its folder
    // and size show that the whole file was copied.
    const fs::path kept(Narrow(receiver.changes[0].bgImage));
    EXPECT_EQ(kept.parent_path(), folder / skinsetting::kBackgroundsFolder)
        << "a copy in the per-user folder";
    EXPECT_EQ(fs::file_size(kept), fs::file_size(picture));
    EXPECT_EQ(Setting(skinframe::kFlagsKey), "1");
    EXPECT_EQ(Setting(skinframe::kImageKey), kept.string());
    fs::remove(picture);
    EXPECT_TRUE(fs::exists(kept)) << "the background stays when the original goes";
    // The file dialog took the focus, yet the frame survives it, unlike a plain loss of focus.
    EXPECT_TRUE(loop.IsWindow(frame)) << "the dialog's focus does not close the window";
}

TEST_F(SkinFrameTest, AFileThatIsNotAPictureIsRefusedWithAMessage)
{
    const fs::path notes = folder / "notes.png";
    fs::create_directories(folder);
    std::ofstream(notes) << "not a picture";
    const ui::HWND frame = Open();
    // The ember picture is chosen first, so each refusal can be checked against a known earlier
    // background.
    ClickNth(frame, skinframe::kImageButton, 2);
    ASSERT_EQ(receiver.changes.size(), 1u);

    // Three inputs are refused: a text file with a .png name, a file that does not exist, and a
    // folder.
    for (const fs::path& bad : {notes, folder / "missing.png", folder}) {
        SCOPED_TRACE(bad.string());
        std::wstring shown;
        // The message box runs modally over the skin window; the owner's timer answers it.
        owner.ActLater([&] {
            for (ui::HWND window : loop.GetWindows())
                if (ui::CControlUI* text = FindIn(window, L"MessageText")) {
                    shown = text->GetText();
                    ClickControl(backend, window, L"confirm_btn");
                }
        });
        backend.SetNextFileDialogResult(platform::Utf8ToWide(bad.string()));
        ASSERT_TRUE(ClickControl(backend, frame, skinframe::kCustomButton));
        EXPECT_EQ(shown, L"The chosen file is not a picture the program can show. The background "
                         L"stays as it was.");
        EXPECT_EQ(receiver.changes.size(), 1u) << "the background stays";
        EXPECT_EQ(Setting(skinframe::kImageKey), "skin/bg_ember.png");
    }
}

TEST_F(SkinFrameTest, LosingTheFocusClosesIt)
{
    const ui::HWND frame = Open();
    ASSERT_TRUE(loop.IsWindow(frame));
    // WM_KILLFOCUS is sent directly, so nothing else has to take the focus for the frame to close.
    loop.SendMessage(frame, ui::WM_KILLFOCUS, 0, 0);
    loop.RunUntilIdle();
    EXPECT_FALSE(loop.IsWindow(frame));
}

}  // namespace
}  // namespace dw::test
