// A key of the keyboard picture as the program's skin draws it, rendered on the headless
// backend: the keycap on its rim when the key's light is not shown, and the light's colour
// glowing through the rim, not over the cap, when it is.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cstdlib>

#include "FrameTestSupport.h"
#include "widgets/CDeviceKeyButtonUI.h"
#include "widgets/KeyPanelControls.h"

namespace dw {
namespace {

constexpr int kKey = 80;  // a two-unit key

class KeyWindow : public ui::WindowImplBase {
protected:
    std::wstring GetWindowClassName() const override { return L"KeyWnd"; }
    std::wstring GetSkinFile() override
    {
        return L"<Window size=\"80,80\"><VerticalLayout bkcolor=\"#FF101216\">"
               L"<DeviceKeyButton name=\"key_0\" userdata=\"light_0\" width=\"80\" height=\"80\" "
               L"bkcolor=\"#FF101216\" "
               L"normalimage=\"file='keyboard/key_cap.png' corner='8,8,8,8'\" "
               L"lightimage=\"file='keyboard/key_light.png' corner='8,8,8,8'\"/>"
               L"</VerticalLayout></Window>";
    }
};

class KeyButtonRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::UseProgramSkin();
        RegisterKeyPanelControls();
        ASSERT_TRUE(window.Create(loop, nullptr, L"key", ui::WS_POPUP | ui::WS_VISIBLE, 0,
                                  {0, 0, kKey, kKey}));
        loop.RunUntilIdle();
        key = static_cast<CDeviceKeyButtonUI*>(window.GetPaintManager().FindControl(L"key_0"));
        ASSERT_NE(key, nullptr);
    }
    void TearDown() override
    {
        window.DestroyWindow();
        loop.RunUntilIdle();
    }
    QColor PixelAt(int x, int y)
    {
        backend.FlushPaints();
        return QColor(backend.RenderToImage(window.GetHWND()).pixel(x, y));
    }

    ui::headless::CHeadlessBackend backend;
    ui::CMessageLoop loop{backend};
    KeyWindow window;
    CDeviceKeyButtonUI* key = nullptr;
};

TEST_F(KeyButtonRender, TheLightGlowsThroughTheRimAroundTheCap)
{
    // Half way between the key's edge and its cap: the rim runs from 1.5 to 4.5 pixels in, and
    // the image's corners keep their size however large the key is drawn.
    constexpr int kRim = 3;
    const int middle = kKey / 2;

    key->SetPreview(false);
    const QColor darkRim = PixelAt(kRim, middle);
    const QColor cap = PixelAt(middle, middle);
    EXPECT_LT(darkRim.red() + darkRim.green() + darkRim.blue(), 3 * 30) << "a dark rim";
    EXPECT_GT(cap.red() + cap.green() + cap.blue(),
              darkRim.red() + darkRim.green() + darkRim.blue())
        << "the cap stands out from the chassis";

    key->SetPreviewColour(255, 0, 0);
    key->SetPreviewAlpha(255);
    key->SetPreview(true);
    const QColor litRim = PixelAt(kRim, middle);
    EXPECT_GT(litRim.red(), 80) << "the red light shows in the rim";
    EXPECT_LT(litRim.green(), 40);
    EXPECT_EQ(PixelAt(middle, middle), cap) << "the cap itself stays as it is";

    key->SetPreviewAlpha(0);
    const QColor offRim = PixelAt(kRim, middle);
    EXPECT_LE(std::abs(offRim.red() - darkRim.red()) + std::abs(offRim.green() - darkRim.green()) +
                  std::abs(offRim.blue() - darkRim.blue()),
              6)
        << "a key at brightness 0 is dark";
}

}  // namespace
}  // namespace dw
