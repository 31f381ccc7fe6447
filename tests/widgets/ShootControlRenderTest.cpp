// Pictures of the recoil editor as the mouse page shows it, with the program's skin in both
// languages on the headless backend, written to the build folder (docs/screenshots keeps a copy).
// Each picture is checked where it matters: the shot editor's parts lie side by side inside the
// window, and the gun options and direction checks have their texts drawn.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <filesystem>

#include "FrameTestSupport.h"
#include "support/TempFolder.h"
#include "ui/core/UIWindowStyles.h"
#include "widgets/CShootControlUI.h"
#include "widgets/KeyPanelControls.h"
#include "widgets/ShootControlLayout.h"

namespace dw {
namespace {

using namespace shootname;

constexpr int kWidth = 1000;
constexpr int kHeight = 170;
constexpr uint32_t kPageColour = 0x15181D;

class ShootPageWindow : public ui::WindowImplBase {
protected:
    std::wstring GetWindowClassName() const override { return L"ShootPageWnd"; }
    std::wstring GetSkinFile() override
    {
        std::wstring layout = test::ShootControlLayout();
        layout = layout.substr(layout.find(L"<ShootControl "));
        layout = layout.substr(0, layout.rfind(L"</Window>"));
        return L"<Window size=\"1000,170\"><VerticalLayout name=\"root\" bkcolor=\"#FF15181D\" "
               L"inset=\"16,16,16,16\">" +
               layout + L"</VerticalLayout></Window>";
    }
};

bool Near(const QImage& image, int x, int y, uint32_t rgb)
{
    const QColor pixel(image.pixel(x, y));
    return std::abs(pixel.red() - static_cast<int>((rgb >> 16) & 0xFF)) +
               std::abs(pixel.green() - static_cast<int>((rgb >> 8) & 0xFF)) +
               std::abs(pixel.blue() - static_cast<int>(rgb & 0xFF)) <
           24;
}

// Pixels of the control's rectangle far from every one of its plain colours: its text.
int InkIn(const QImage& image, const ui::UIRect& rc, std::initializer_list<uint32_t> plain)
{
    int ink = 0;
    for (int y = rc.top + 2; y < rc.bottom - 2; ++y)
        for (int x = rc.left + 2; x < rc.right - 2; ++x)
            ink += std::none_of(plain.begin(), plain.end(),
                                [&](uint32_t rgb) { return Near(image, x, y, rgb); })
                       ? 1
                       : 0;
    return ink;
}

class ShootControlRender : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        test::UseProgramSkin();
        RegisterKeyPanelControls();
        const std::string language = GetParam();
        ASSERT_TRUE(ui::CResourceManager::GetInstance().LoadLanguage(
            language == "en" ? L"lan_en.xml" : L"lan_cn.xml"));
        ASSERT_TRUE(window.Create(loop, nullptr, L"recoil", ui::WS_POPUP | ui::WS_VISIBLE, 0,
                                  {0, 0, kWidth, kHeight}));
        loop.RunUntilIdle();
    }
    void TearDown() override
    {
        window.DestroyWindow();
        loop.RunUntilIdle();
        ui::CResourceManager::GetInstance().LoadLanguage(L"lan_en.xml");
    }
    ui::UIRect PosOf(const std::wstring& name)
    {
        ui::CControlUI* control = window.GetPaintManager().FindControl(name);
        EXPECT_NE(control, nullptr) << test::Narrow(name);
        return control != nullptr ? control->GetPos() : ui::UIRect{};
    }

    test::TempFolder folder{"shoot-render"};
    ui::headless::CHeadlessBackend backend;
    ui::CMessageLoop loop{backend};
    ShootPageWindow window;
};

TEST_P(ShootControlRender, TheEditorShowsAShotOfTheChosenGun)
{
    auto* editor = static_cast<CShootControlUI*>(
        window.GetPaintManager().FindControl(kControl)->GetInterface(CShootControlUI::kClassName));
    ASSERT_NE(editor, nullptr);
    std::filesystem::create_directories(folder.Path() / "data");
    editor->Initialise((folder.Path() / "data/").wstring(),
                       test::ProgramFolder() + L"DefaultData/");
    editor->SelectGun(1);
    editor->SelectShot(7);
    window.GetPaintManager().UpdateLayout();

    const std::string png = std::filesystem::current_path().string() + "/recoil-page-" +
                            (std::string(GetParam()) == "en" ? "en" : "zh") + ".png";
    backend.FlushPaints();
    ASSERT_TRUE(backend.SavePng(window.GetHWND(), png)) << png;
    const QImage image =
        backend.RenderToImage(window.GetHWND()).convertToFormat(QImage::Format_ARGB32);

    // The shot editor reads left to right inside the window: previous, number, next, then the
    // X check and field, the Y check and field, the delay field.
    const wchar_t* kRow[] = {kPreviousButton, kShotIndex, kNextButton, kXCheck,
                             kXEdit,          kYCheck,    kYEdit,      kDelayEdit};
    int right = 0;
    for (const wchar_t* name : kRow) {
        const ui::UIRect rc = PosOf(name);
        EXPECT_GE(rc.left, right) << test::Narrow(name);
        EXPECT_LE(rc.right, kWidth) << test::Narrow(name);
        EXPECT_GT(rc.right, rc.left) << test::Narrow(name);
        right = rc.right;
    }
    for (const std::wstring& name :
         {std::wstring(kGunPrefix) + L"0", std::wstring(kGunPrefix) + L"1", std::wstring(kXCheck),
          std::wstring(kYCheck), std::wstring(kShotPrefix) + L"7"})
        EXPECT_GT(InkIn(image, PosOf(name), {kPageColour, 0x1F3442, 0x0F1115, 0x2C313A, 0x1B1E24}),
                  20)
            << test::Narrow(name) << " has no text drawn";
}

INSTANTIATE_TEST_SUITE_P(Languages, ShootControlRender, ::testing::Values("en", "zh"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace dw
