#pragma once

// A selectable button (an option) with a hand image drawn over it ("HandImgSelectButton"). Its
// "cursor" takes every cursor name the skins use; the names the window library has no shape for
// ("cross", "uparrow", "icon", "sizenwse", "sizenesw", "no") show the arrow, "size" the
// four-way arrow.

#include "ui/core/COptionUI.h"

namespace dw {

class CHandImgSelectButtonUI : public ui::COptionUI {
public:
    static constexpr const wchar_t* kClassName = L"HandImgSelectButton";

    std::wstring GetClass() const override;
    void* GetInterface(std::wstring_view name) override;
    static const ui::CAttributeTable& Attributes();
    const ui::CAttributeTable& GetAttributeTable() const override;
    void PaintStatusImage(ui::IRenderContext& context) override;

    const std::wstring& GetHandImage() const { return m_handImage; }
    void SetHandImage(std::wstring image);

private:
    std::wstring m_handImage;
};

}  // namespace dw
