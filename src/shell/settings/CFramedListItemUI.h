#pragma once

// The behaviour the settings window's list elements share: a one-pixel frame around the element
// while the pointer is over it (when the element wants one), drawn in the owning list's line
// colour, and a "menu" notification carrying the pointer position on a context-menu event when
// the element's context menu is switched on (attribute menu="true").

#include "ui/core/controls/CListContainerElementUI.h"

namespace dw {

class CFramedListItemUI : public ui::CListContainerElementUI {
public:
    bool IsContextMenuUsed() const { return m_contextMenu; }
    void SetContextMenuUsed(bool used) { m_contextMenu = used; }

    void DoEvent(ui::TEventUI& event) override;
    void PaintBorder(ui::IRenderContext& context) override;
    // "menu": whether the element raises the context-menu notification.
    static const ui::CAttributeTable& Attributes();
    const ui::CAttributeTable& GetAttributeTable() const override;

protected:
    // Whether the hot element draws its frame now.
    virtual bool WantsHoverFrame() const = 0;

private:
    bool m_contextMenu = false;
};

}  // namespace dw
