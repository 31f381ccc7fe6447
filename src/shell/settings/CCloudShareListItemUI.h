#pragma once

// A list element for layouts (class "CloudShareListItemUI"): the update item's activation,
// context menu and hover frame, with the frame drawn while the element is not selected. It
// holds two text fields that nothing in the program fills yet.

#include <string>

#include "shell/settings/CFramedListItemUI.h"

namespace dw {

class CCloudShareListItemUI : public CFramedListItemUI {
public:
    static constexpr const wchar_t* kClassName = L"CloudShareListItemUI";

    std::wstring GetClass() const override;
    void* GetInterface(std::wstring_view name) override;

    const std::wstring& GetFirstText() const { return m_firstText; }
    void SetFirstText(const std::wstring& text) { m_firstText = text; }
    const std::wstring& GetSecondText() const { return m_secondText; }
    void SetSecondText(const std::wstring& text) { m_secondText = text; }

protected:
    bool WantsHoverFrame() const override { return !IsSelected(); }

private:
    std::wstring m_firstText;
    std::wstring m_secondText;
};

}  // namespace dw
