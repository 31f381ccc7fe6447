#pragma once

// A button with a hand image and a delete mark ("HandImgButton"). The hand image is drawn over
// the button; the delete mark sits in the button's top-right corner, a square a third of the
// button's height, drawn with "deletehotimage" while the pointer is over it and
// "deletenormalimage" otherwise. A click inside the mark sends "click_handdelete" instead of
// "click".

#include "ui/core/CButtonUI.h"

namespace dw {

namespace notify {
inline constexpr const wchar_t* kClickHandDelete = L"click_handdelete";
}  // namespace notify

class CHandImgButtonUI : public ui::CButtonUI {
public:
    static constexpr const wchar_t* kClassName = L"HandImgButton";

    std::wstring GetClass() const override;
    void* GetInterface(std::wstring_view name) override;
    void DoEvent(ui::TEventUI& event) override;
    static const ui::CAttributeTable& Attributes();
    const ui::CAttributeTable& GetAttributeTable() const override;
    void PaintStatusImage(ui::IRenderContext& context) override;

    // The delete mark's rectangle in window coordinates.
    ui::UIRect DeleteRect() const;
    const std::wstring& GetHandImage() const { return m_handImage; }

private:
    std::wstring m_handImage;
    std::wstring m_deleteNormalImage;
    std::wstring m_deleteHotImage;
    bool m_deleteHot = false;
    bool m_pressedOnDelete = false;
};

}  // namespace dw
