/*
 * Binds a mouse or mousepad page's lighting panel and forwards lighting records to it. Bind
 * resolves the found control to a CLightControlUI, binds its children, gives it the family's
 * layout and fills its effect list. Show then passes each record on. Without a bound panel, Show
 * does nothing.
 */
#include "device/CDeviceLightPanel.h"

#include <vector>

#include "device/PreviewPanelLayout.h"
#include "keyboard/EffectList.h"
#include "platform/Utf8.h"
#include "ui/core/CControlUI.h"
#include "widgets/CLightControlUI.h"

namespace dw {

CDeviceLightPanel::CDeviceLightPanel(PreviewFamily family)
    : m_family(family)
{}

void CDeviceLightPanel::Bind(ui::CControlUI* found, const std::wstring& effectFile,
                             size_t listIndex)
{
    // GetInterface with the panel's class name gives null for any other kind of control, so a
    // wrong control leaves the panel unbound.
    m_panel = found != nullptr
                  ? static_cast<CLightControlUI*>(found->GetInterface(CLightControlUI::kClassName))
                  : nullptr;
    if (m_panel == nullptr)
        return;
    // The keyboard's parts the panel has not (custom groups, system settings) stay unbound.
    m_panel->BindChildren();
    // Every family other than Mouse gets the pad layout.
    m_panel->SetEffectLayoutSource(m_family == PreviewFamily::Mouse ? MousePanelLayout
                                                                    : PadPanelLayout);
    // The loader takes a UTF-8 path. Each entry's name key is widened back for the control, and
    // its visibility is kept.
    const EffectList effects = LoadEffectList(platform::WideToUtf8(effectFile), listIndex);
    std::vector<EffectItem> items;
    for (const EffectEntry& entry : effects.Entries())
        items.push_back({platform::Utf8ToWide(entry.nameKey), entry.visible});
    m_panel->FillEffectList(items);
}

void CDeviceLightPanel::Show(const LightingRecord& record)
{
    if (m_panel != nullptr)
        m_panel->ShowRecord(record);
}

}  // namespace dw
