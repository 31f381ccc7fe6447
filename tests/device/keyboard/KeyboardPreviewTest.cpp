// The keyboard page's key panel as the lighting preview: on each timer tick the light buttons
// show the per-key state while the page is on screen and not in key mode; in the
// custom-light effect only the lit keys; nothing is painted while the page is not shown.

#include <gtest/gtest.h>

#include <vector>

#include "UITestHarness.h"
#include "device/PreviewFramePacer.h"
#include "device/keyboard/CKestovarKeyboardDevice.h"
#include "ui/core/CDialogBuilder.h"
#include "widgets/CDeviceKeyButtonUI.h"
#include "widgets/KeyPanelControls.h"

namespace dw {
namespace {

class KeyboardPageCallback : public ui::IDialogBuilderCallback {
public:
    ui::CControlUI* CreateControl(const std::wstring& className) override
    {
        if (className != CKestovarKeyboardDevice::kClassName)
            return nullptr;
        page = new CKestovarKeyboardDevice;
        return page;
    }
    CKestovarKeyboardDevice* page = nullptr;
};

std::wstring Button(int key, bool visible = true)
{
    const std::wstring n = std::to_wstring(key);
    return L"<DeviceKeyButton name=\"key_" + n + L"\" userdata=\"light_" + n +
           L"\" width=\"4\" height=\"4\"" + (visible ? L"" : L" visible=\"false\"") + L"/>";
}

// Function tab states: the tab numbers of the profile bar's Lighting, Keys and Macros tabs.
constexpr int kLightingPage = 1;
constexpr int kKeysPage = 2;
constexpr int kMacrosPage = 3;

class KeyboardPreview : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterKeyPanelControls();
        window.Load(L"<Window size=\"800,600\"><KestovarKeyboardDevice name=\"kb\">"
                    L"<SelectPanel name=\"panel\">" +
                        Button(0) + Button(1, false) + Button(2) +
                        L"</SelectPanel><TabLayout name=\"device_function_switch\"><Control/>"
                        L"<Control/><Control/><Control/></TabLayout>"
                        L"<TabLayout name=\"device_key_function_switch\"><Control/><Control/>"
                        L"<Control/></TabLayout></KestovarKeyboardDevice></Window>",
                    &callback);
        page = callback.page;
        ASSERT_NE(page, nullptr);
        page->SetPageLayoutPath(L"XML\\keyboard.xml");
        page->SetKeyButtonCount(126);
        page->SetLightCount(170);
        page->BindPageControls();
        ASSERT_NE(page->GetLightControl(2), nullptr);
        page->SelectFunctionTab(kLightingPage);
    }

    void Show(uint8_t effect, uint8_t light = 4)
    {
        LightingRecord record = page->GetLightingRecord();
        record.SelectItem = effect;
        record.Light = light;
        record.MultiColor = 0;
        record.Red = 10;
        record.Green = 20;
        record.Blue = 30;
        page->SetLightingRecord(record);
        page->Lighting().Engine().RenderOnce(0);
        page->PaintPreview();
    }

    CDeviceKeyButtonUI* LightButton(size_t key) { return page->GetLightControl(key); }

    ui::test::UITestWindow window{800, 600};
    KeyboardPageCallback callback;
    CKestovarKeyboardDevice* page = nullptr;
};

TEST_F(KeyboardPreview, LightButtonsShowTheKeysColourAndBrightnessOnTheLightingPage)
{
    Show(5, 2);
    EXPECT_TRUE(LightButton(0)->IsPreview());
    EXPECT_EQ(LightButton(0)->GetPreviewColour(), 0xFF0A141Eu);
    EXPECT_EQ(LightButton(0)->GetPreviewAlpha(), 135);
    EXPECT_EQ(LightButton(1)->GetPreviewAlpha(), 255) << "a hidden button is not painted";

    page->SelectFunctionTab(kKeysPage);
    page->PaintPreview();
    EXPECT_FALSE(LightButton(0)->IsPreview()) << "cleared in key mode";
}

// The panel previews the lighting on every tab but Keys: the tabs where a click on a key lights
// it in the custom-light effect.
TEST_F(KeyboardPreview, EveryTabButKeysPreviewsTheLighting)
{
    struct Case {
        int tab;
        bool preview;
    };
    for (const Case c : {Case{kLightingPage, true}, Case{kKeysPage, false}, Case{kMacrosPage, true},
                         Case{kLightingPage, true}}) {
        SCOPED_TRACE(c.tab);
        page->SelectFunctionTab(c.tab);
        Show(5, 2);
        EXPECT_EQ(LightButton(0)->IsPreview(), c.preview);
        EXPECT_EQ(page->IsKeyMode(), !c.preview);
    }
}

TEST_F(KeyboardPreview, TheCustomEffectShowsOnlyLitKeys)
{
    CLightingEngine::CustomLights lights{};
    lights[0] = {{1, 2, 3}, true};
    lights[2] = {{4, 5, 6}, false};
    page->Lighting().Engine().SetCustomColours(lights);
    Show(21);
    EXPECT_TRUE(LightButton(0)->IsPreview());
    EXPECT_EQ(LightButton(0)->GetPreviewColour(), 0xFF010203u);
    EXPECT_FALSE(LightButton(2)->IsPreview());
}

// The animation is drawn on every third tick of the cable's timer; a change of the effect or of
// the page's mode is drawn at the tick it happens.
TEST(PreviewFramePacer, DrawsEveryNthTickAndEveryChangeAtOnce)
{
    struct Tick {
        uint64_t scene;
        bool drawn;
    };
    const Tick ticks[] = {
        {7, true},  {7, false}, {7, false}, {7, true},  // the first tick, then every third
        {7, false}, {8, true},                          // a new scene at once
        {8, false}, {8, false}, {8, true},  {7, true},
    };
    PreviewFramePacer pacer;
    for (size_t i = 0; i < std::size(ticks); ++i)
        EXPECT_EQ(pacer.Due(3, ticks[i].scene), ticks[i].drawn) << "tick " << i;
    PreviewFramePacer everyTick;
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(everyTick.Due(1, 7)) << "through the receiver every tick draws";
}

TEST_F(KeyboardPreview, TheAnimationIsDrawnEveryThirdTickOnTheCable)
{
    constexpr uint8_t kBreathing = 6;
    Show(kBreathing);
    const uint8_t first = LightButton(0)->GetPreviewAlpha();
    // The keys breathe on: every render is a later frame of the same effect.
    std::vector<uint8_t> seen;
    for (int tick = 1; tick <= 3; ++tick) {
        page->Lighting().Engine().RenderOnce(static_cast<uint64_t>(tick) * 400);
        page->PaintPreview();
        seen.push_back(LightButton(0)->GetPreviewAlpha());
    }
    EXPECT_EQ(seen[0], first) << "tick 1 is not drawn";
    EXPECT_EQ(seen[1], first) << "tick 2 is not drawn";
    EXPECT_NE(seen[2], first) << "tick 3 draws the frame the effect has reached";
}

TEST_F(KeyboardPreview, APageNotShownIsNotPainted)
{
    Show(5);
    page->SetPreviewShown(false);
    Show(22);  // every key dark, if it were painted
    EXPECT_TRUE(LightButton(0)->IsPreview());
    EXPECT_EQ(LightButton(0)->GetPreviewAlpha(), 255);
}

}  // namespace
}  // namespace dw
