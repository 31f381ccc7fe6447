// A skin layout from an untrusted skin: the XML reader over the raw bytes, then the dialog
// builder over the document (controls created by the factory, attributes applied, window
// properties, fonts and defaults taken) with includes switched off, then the tree attached to a
// paint manager on a fake window and laid out. Nothing may crash, hang or trip a sanitizer; a
// document the reader refuses gives no tree.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "UITestHarness.h"
#include "platform/Utf8.h"
#include "ui/core/CMarkup.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Nothing of the builder may reach a file: no skin folder at all.
    dw::ui::CPaintManagerUI::SetResourcePath(L"/nonexistent-dunwake-fuzz-skin");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace dw::ui;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    CMarkup markup;
    const bool parsed = markup.Load(bytes);
    if (parsed != markup.IsValid())
        std::abort();
    if (!parsed)
        return 0;

    // The builder takes layout text as a wide string starting with '<'; from there it is the
    // same reader again and then the tree.
    std::wstring xml = dw::platform::Utf8ToWide(bytes);
    const size_t start = xml.find(L'<');
    if (start == std::wstring::npos)
        return 0;
    xml.erase(0, start);

    test::UITestWindow window;
    window.builder.SetIncludesEnabled(false);
    window.Load(xml);
    // Every <Include> is refused, and no other element reads a file.
    for (const UIBuilderError& error : window.builder.GetErrors())
        if (error.file != L"<string>")
            std::abort();
    // Shared fonts and defaults outlive the window; they are cleared so that runs stay independent.
    window.manager.RemoveAllDefaultAttributeList(true);
    window.manager.RemoveAllFonts(true);
    return 0;
}
