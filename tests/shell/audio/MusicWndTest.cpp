// The audio styles dialog on the program's skin, driven through the headless backend while it
// runs modally: choosing a style shows its colour, the sliders and name edits change the copy,
// OK gives the copy back and the close button drops it. A picture of the dialog is written to
// the build folder for review.

#include <gtest/gtest.h>

#include <filesystem>

#include "../frame/FrameTestSupport.h"
#include "shell/audio/CMusicWnd.h"
#include "ui/core/COptionUI.h"
#include "ui/core/UIWindowStyles.h"
#include "ui/core/controls/CEditUI.h"
#include "ui/core/controls/CSliderUI.h"

namespace dw::test {
namespace {

class MusicWndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseProgramSkin();
        ASSERT_TRUE(owner.Create(loop, nullptr, L"owner", ui::WS_POPUP | ui::WS_VISIBLE, 0,
                                 {100, 100, 900, 700}));
        loop.RunUntilIdle();
    }
    void TearDown() override
    {
        owner.DestroyWindow();
        loop.RunUntilIdle();
    }

    ui::HWND Dialog() const { return backend.GetActiveWindow(); }
    int SliderValue(const wchar_t* name) const
    {
        return static_cast<ui::CSliderUI*>(FindIn(Dialog(), name))->GetValue();
    }
    // The user drags a slider to `value` and lets go.
    void MoveSlider(const wchar_t* name, int value)
    {
        auto* slider = static_cast<ui::CSliderUI*>(FindIn(Dialog(), name));
        slider->SetValue(value);
        PaintManagerOf(Dialog())->SendNotify(slider, ui::notify::kValueChanged);
    }

    ui::headless::CHeadlessBackend backend;
    ui::CMessageLoop loop{backend};
    OwnerWindow owner;
};

CAudioStyles Sample()
{
    CAudioStyles styles;
    styles.Style(2) = {L"Treble", 10, 20, 30};
    return styles;
}

TEST_F(MusicWndTest, AStyleShowsItsColourAndTheEditsReachTheCopyOnOk)
{
    int shownRed = -1;
    int shownBlue = -1;
    bool clicked = false;
    owner.ActLater([&] {
        ui::HWND dialog = Dialog();
        ASSERT_TRUE(ClickControl(backend, dialog, L"audio_select_tab3"));
        shownRed = SliderValue(L"audio_r_slider");
        shownBlue = SliderValue(L"audio_b_slider");
        MoveSlider(L"audio_g_slider", 99);
        FindIn(dialog, L"audio_edit_name3")->SetText(L"Highs");
        backend.FlushPaints();
        EXPECT_TRUE(backend.SavePng(dialog, std::filesystem::current_path().string() +
                                                "/music_styles_dialog.png"));
        clicked = ClickControl(backend, dialog, L"okbtn");
    });
    const std::optional<CAudioStyles> edited = ShowMusicWnd(owner, Sample(), {});
    EXPECT_TRUE(clicked);
    EXPECT_EQ(shownRed, 10);
    EXPECT_EQ(shownBlue, 30);
    ASSERT_TRUE(edited.has_value());
    EXPECT_EQ(edited->Selected(), 2u);
    EXPECT_EQ(edited->Style(2), (AudioStyle{L"Highs", 10, 99, 30}));
    EXPECT_EQ(edited->Style(0), CAudioStyles().Style(0)) << "other styles unchanged";
}

TEST_F(MusicWndTest, TheCloseButtonDropsTheChanges)
{
    owner.ActLater([&] {
        ASSERT_TRUE(ClickControl(backend, Dialog(), L"audio_select_tab2"));
        MoveSlider(L"audio_r_slider", 1);
        ClickControl(backend, Dialog(), L"closebtn");
    });
    EXPECT_FALSE(ShowMusicWnd(owner, Sample(), {}).has_value());
}

}  // namespace
}  // namespace dw::test
