#pragma once

// A list element for layouts (class "ComboEditContainerElement"): when it is initialised its
// children are replaced by the layout "XML\CustomControlXML\ComboEditElementItem.xml", whose
// "text1", "text2" and "delay_edit" it remembers. It takes no state images of its own. Return on
// it activates it and raises "return"; a press selects it (with Ctrl held, a press on the
// selected element clears its selection); a release raises "itemclick"; a double click
// activates it; its timers raise "timer"; a context-menu event raises "menu" when its context
// menu is on.

#include <string>

#include "shell/settings/CFramedListItemUI.h"

namespace dw {

class CComboEditContainerElementUI : public CFramedListItemUI {
public:
    static constexpr const wchar_t* kClassName = L"ComboEditContainerElement";
    static constexpr const wchar_t* kLayout = L"XML\\CustomControlXML\\ComboEditElementItem.xml";
    static constexpr const wchar_t* kFirstText = L"text1";
    static constexpr const wchar_t* kSecondText = L"text2";
    static constexpr const wchar_t* kDelayEdit = L"delay_edit";

    std::wstring GetClass() const override;
    void* GetInterface(std::wstring_view name) override;
    void DoInit() override;
    void DoEvent(ui::TEventUI& event) override;
    static const ui::CAttributeTable& Attributes();
    const ui::CAttributeTable& GetAttributeTable() const override;

    ui::CControlUI* GetFirstText() const { return m_firstText; }
    ui::CControlUI* GetSecondText() const { return m_secondText; }
    ui::CControlUI* GetDelayEdit() const { return m_delayEdit; }

protected:
    bool WantsHoverFrame() const override { return false; }

private:
    ui::CControlUI* m_firstText = nullptr;
    ui::CControlUI* m_secondText = nullptr;
    ui::CControlUI* m_delayEdit = nullptr;
};

}  // namespace dw
