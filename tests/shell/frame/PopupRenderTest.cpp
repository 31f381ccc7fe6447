// Pictures of the shell's pop-up windows as a user sees them, in both languages, written to the
// build folder for review. Each picture is checked where it matters: the controls are laid out
// where a user looks for them, and their colours and texts are drawn there.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cstdlib>
#include <filesystem>

#include "FrameTestSupport.h"
#include "shell/frame/CAboutWnd.h"
#include "shell/frame/CMsgWnd.h"
#include "shell/frame/CSkinFrame.h"
#include "shell/frame/MessageTexts.h"
#include "ui/core/CMenuWnd.h"
#include "ui/core/UIWindowStyles.h"

namespace dw::test {
namespace {

class PopupRenderTest : public ::testing::TestWithParam<const wchar_t*> {
protected:
    void SetUp() override
    {
        UseProgramSkin();
        ASSERT_TRUE(ui::CResourceManager::GetInstance().LoadLanguage(GetParam()));
        ASSERT_TRUE(owner.Create(loop, nullptr, L"owner", ui::WS_POPUP | ui::WS_VISIBLE, 0,
                                 {100, 100, 1100, 740}));
        loop.RunUntilIdle();
    }
    void TearDown() override
    {
        owner.DestroyWindow();
        loop.RunUntilIdle();
        ui::CResourceManager::GetInstance().LoadLanguage(L"lan_en.xml");
    }

    // Writes the window's picture for review and returns it for the checks.
    QImage Save(ui::HWND hwnd, const std::string& what)
    {
        const std::string language = GetParam() == std::wstring(L"lan_en.xml") ? "en" : "cn";
        const std::string png =
            std::filesystem::current_path().string() + "/popup_" + what + "_" + language + ".png";
        backend.FlushPaints();
        EXPECT_TRUE(backend.SavePng(hwnd, png)) << png;
        return backend.RenderToImage(hwnd).convertToFormat(QImage::Format_ARGB32);
    }

    // The control's rectangle in its window, laid out.
    static ui::UIRect PosOf(ui::HWND hwnd, const wchar_t* name)
    {
        ui::CControlUI* control = FindIn(hwnd, name);
        EXPECT_NE(control, nullptr) << Narrow(name);
        return control != nullptr ? control->GetPos() : ui::UIRect{};
    }

    // The pixel is the colour (0xRRGGBB) give or take a little antialiasing.
    static bool Near(const QImage& image, int x, int y, uint32_t rgb)
    {
        const QColor pixel(image.pixel(x, y));
        const int distance = std::abs(pixel.red() - static_cast<int>((rgb >> 16) & 0xFF)) +
                             std::abs(pixel.green() - static_cast<int>((rgb >> 8) & 0xFF)) +
                             std::abs(pixel.blue() - static_cast<int>(rgb & 0xFF));
        return distance < 24;
    }

    // Pixels of the rectangle that differ from its background: text or an image was drawn.
    static int InkIn(const QImage& image, const ui::UIRect& rc, uint32_t background)
    {
        int ink = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                ink += Near(image, x, y, background) ? 0 : 1;
        return ink;
    }

    static ui::UIPoint Middle(const ui::UIRect& rc)
    {
        return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }

    ui::headless::CHeadlessBackend backend;
    ui::CMessageLoop loop{backend};
    OwnerWindow owner;
};

TEST_P(PopupRenderTest, MessageBox)
{
    owner.ActLater([&] {
        const ui::HWND box = backend.GetActiveWindow();
        const QImage image = Save(box, "message");
        ASSERT_FALSE(image.isNull());
        // The two buttons share the bottom row, cancel to the left of confirm, inside the window.
        const ui::UIRect cancel = PosOf(box, msgbox::kCancelButton);
        const ui::UIRect confirm = PosOf(box, L"confirm_btn");
        EXPECT_LE(cancel.right, confirm.left);
        EXPECT_EQ(cancel.top, confirm.top);
        EXPECT_LE(confirm.right, image.width());
        EXPECT_LE(confirm.bottom, image.height());
        EXPECT_GT(confirm.top, PosOf(box, L"MessageText").top)
            << "the buttons are below the message";
        // Confirm is the accent button, cancel a dark one; both carry their text.
        EXPECT_TRUE(Near(image, confirm.left + 6, Middle(confirm).y, 0x19C3FF));
        EXPECT_TRUE(Near(image, cancel.left + 6, Middle(cancel).y, 0x1F232A));
        ui::UIRect label = confirm;
        label.Deflate({8, 8, 8, 8});
        EXPECT_GT(InkIn(image, label, 0x19C3FF), 20) << "the confirm label is drawn";
        // The message is drawn on the box's background.
        EXPECT_GT(InkIn(image, PosOf(box, L"MessageText"), 0x1B1E24), 50)
            << "the message text is drawn";
        ClickControl(backend, box, msgbox::kCancelButton);
    });
    ShowMessageBox(owner, {}, msgtext::MessageTextKey(msgtext::kMacroInUse), 96, true,
                   msgbox::kButtonsConfirmCancel);
}

TEST_P(PopupRenderTest, AboutBox)
{
    owner.ActLater([&] {
        const ui::HWND about = backend.GetActiveWindow();
        const QImage image = Save(about, "about");
        ASSERT_FALSE(image.isNull());
        // The close button sits in the title bar's right end.
        const ui::UIRect close = PosOf(about, L"closebtn");
        EXPECT_GT(close.left, image.width() - 48);
        EXPECT_LT(close.bottom, 44);
        // The accent line under the title runs from blue at its left end to orange at its right.
        ui::UIRect line{};
        for (int y = 40; y < 60 && line.IsEmpty(); ++y)
            if (Near(image, 4, y, 0x19C3FF))
                line = {0, y, image.width(), y + 1};
        ASSERT_FALSE(line.IsEmpty()) << "no accent line under the title bar";
        EXPECT_TRUE(Near(image, image.width() - 4, line.top, 0xFF5A3C));
        // The product name is centred and drawn.
        const ui::UIRect product = PosOf(about, L"about_product");
        EXPECT_LE(std::abs(Middle(product).x - image.width() / 2), 2);
        EXPECT_GT(InkIn(image, product, 0x15171C), 100) << "the product name is drawn";
        ClickControl(backend, about, L"closebtn");
    });
    ShowAboutBox(owner, {});
}

TEST_P(PopupRenderTest, SkinWindowBothPages)
{
    CSkinFrame* frame = CSkinFrame::Open(loop, owner.GetHWND(), {900, 110, 932, 142}, {});
    ASSERT_NE(frame, nullptr);
    const ui::HWND hwnd = frame->GetHWND();
    loop.RunUntilIdle();
    const QImage pictures = Save(hwnd, "skin_pictures");
    ASSERT_FALSE(pictures.isNull());
    // The pictures page is shown first: its tab has the selected look, the colour tab not.
    const ui::UIRect pictureTab = PosOf(hwnd, L"skin_image");
    const ui::UIRect colourTab = PosOf(hwnd, skinframe::kColourPage);
    EXPECT_LE(pictureTab.right, colourTab.left) << "the tabs side by side";
    EXPECT_TRUE(Near(pictures, pictureTab.left + 4, Middle(pictureTab).y, 0x2C313A));
    EXPECT_FALSE(Near(pictures, colourTab.left + 4, Middle(colourTab).y, 0x2C313A));

    ClickControl(backend, hwnd, skinframe::kColourPage);
    const QImage colours = Save(hwnd, "skin_colours");
    ASSERT_FALSE(colours.isNull());
    EXPECT_TRUE(Near(colours, colourTab.left + 4, Middle(colourTab).y, 0x2C313A))
        << "the colour tab is selected now";
    // The swatches show their colours, in a grid, inside the window.
    ui::CPaintManagerUI* pm = PaintManagerOf(hwnd);
    ASSERT_NE(pm, nullptr);
    const auto swatches = pm->FindSubControlsByClass(nullptr, L"Button");
    int drawn = 0;
    for (ui::CControlUI* swatch : swatches) {
        if (swatch->GetName() != L"skin_color_btn" || !swatch->IsVisible())
            continue;
        const ui::UIRect rc = swatch->GetPos();
        ASSERT_FALSE(rc.IsEmpty());
        EXPECT_LE(rc.right, colours.width());
        EXPECT_LE(rc.bottom, colours.height());
        const ui::UIColor colour = swatch->GetBkColor();
        drawn += Near(colours, Middle(rc).x, Middle(rc).y, colour & 0xFFFFFF) ? 1 : 0;
    }
    EXPECT_EQ(drawn, 12) << "every colour swatch is drawn in its colour";
}

TEST_P(PopupRenderTest, TrayMenu)
{
    ui::CMenuWnd menu;
    ASSERT_TRUE(menu.Init(owner, L"menu.xml", {1800, 1020}, 24));
    loop.RunUntilIdle();
    const QImage image = Save(menu.GetHWND(), "tray_menu");
    ASSERT_FALSE(image.isNull());
    // Three items stacked top to bottom, each 32 high, each with its text on the menu's colour.
    int previousBottom = 0;
    for (const wchar_t* item : {L"about_menu", L"setwnd_menu", L"exit"}) {
        const ui::UIRect rc = PosOf(menu.GetHWND(), item);
        EXPECT_EQ(rc.GetHeight(), 32) << Narrow(item);
        EXPECT_GE(rc.top, previousBottom) << Narrow(item);
        EXPECT_LE(rc.bottom, image.height()) << Narrow(item);
        previousBottom = rc.bottom;
        EXPECT_TRUE(Near(image, rc.right - 4, Middle(rc).y, 0x1B1E24)) << Narrow(item);
        EXPECT_GT(InkIn(image, rc, 0x1B1E24), 30) << Narrow(item) << ": its text is drawn";
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, PopupRenderTest,
                         ::testing::Values(L"lan_en.xml", L"lan_cn.xml"));

}  // namespace
}  // namespace dw::test
