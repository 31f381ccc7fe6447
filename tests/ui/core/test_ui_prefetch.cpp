// Images decoded ahead on another thread: which files a layout names, and that the paint manager
// takes each of them from the prefetch instead of decoding it again, while it still loads every
// other image itself.

#include <gtest/gtest.h>

#include <memory>

#include "TempSkin.h"
#include "UITestHarness.h"
#include "ui/core/CImagePrefetch.h"

namespace dw::ui {
namespace {

TEST(ImagePrefetch, FindsEveryImageALayoutNamesOnce)
{
    const std::string layout =
        "<Window bkimage=\"common/background.png\">"
        "<Button normalimage=\"file='common/btn_close.png' source='0,0,16,16'\" "
        "hotimage=\"file='common/btn_close.png' "
        "source='16,0,32,16'\"/>"
        "<Label text=\"Mouse\" bkimage=\"device\\mouse.PNG\"/><Control bkimage=\"photo.jpg\"/>"
        "<Include source=\"XML/other.xml\"/></Window>";
    EXPECT_EQ(CImagePrefetch::ImageFilesOf(layout),
              (std::vector<std::wstring>{L"common/background.png", L"common/btn_close.png",
                                         L"device\\mouse.PNG", L"photo.jpg"}));
}

TEST(ImagePrefetch, ThePaintManagerTakesTheLayoutsImagesInsteadOfDecodingThemAgain)
{
    test::TempSkin skin;
    skin.Write("XML/Main.xml", "<Window bkimage=\"a.png\"><Control bkimage=\"b.png\"/><Control "
                               "bkimage=\"gone.png\"/></Window>");
    skin.Write("a.png", "IMG 3 4");
    skin.Write("b.png", "IMG 5 6");
    skin.Write("c.png", "IMG 7 8");
    test::UITestWindow window;

    auto prefetch = std::make_shared<CImagePrefetch>(
        window.backend, CPaintManagerUI::GetResourcePath(), L"XML/Main.xml");
    window.manager.UseImagePrefetch(prefetch);
    const std::shared_ptr<UIImage> b = window.manager.GetImage(L"b.png");
    const std::shared_ptr<UIImage> a = window.manager.GetImage(L"a.png");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetWidth(), 3);
    EXPECT_EQ(b->GetHeight(), 6);
    EXPECT_EQ(window.backend.decodeCount, 2) << "each decoded once, on the prefetch's thread";
    EXPECT_EQ(window.manager.GetImage(L"a.png"), a) << "cached as any image";

    // Not named by the layout: loaded as always. Named but missing: still null, and logged.
    const std::shared_ptr<UIImage> c = window.manager.GetImage(L"c.png");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->GetWidth(), 7);
    EXPECT_EQ(window.manager.GetImage(L"gone.png"), nullptr);
    EXPECT_EQ(window.backend.decodeCount, 3);
    EXPECT_EQ(prefetch->Take(L"a.png"), std::nullopt) << "handed over once";
}

TEST(ImagePrefetch, AMissingLayoutPrefetchesNothing)
{
    test::TempSkin skin;
    skin.Write("a.png", "IMG 1 1");
    test::UITestWindow window;
    CImagePrefetch prefetch(window.backend, CPaintManagerUI::GetResourcePath(), L"XML/None.xml");
    EXPECT_EQ(prefetch.Take(L"a.png"), std::nullopt);
}

}  // namespace
}  // namespace dw::ui
