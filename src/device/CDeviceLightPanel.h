#pragma once

// The lighting panel ("LightControlItem") on the page of a mouse or mousepad: found once when
// the page is bound, filled with the family's effect list from the effect list document and
// given the effect layout of the family's preview steps, then shown the lighting record on
// every refresh. The keyboard's page has a panel of its own with more parts.
//
// UI thread only.

#include <cstddef>
#include <string>

#include "device/PreviewDispatch.h"
#include "model/LightingRecord.h"

namespace dw {

class CLightControlUI;
namespace ui {
class CControlUI;
}

class CDeviceLightPanel {
public:
    explicit CDeviceLightPanel(PreviewFamily family);

    // Takes `found`, the page's control named "LightControlItem" (null: nothing is shown), as
    // the panel and fills its effect list from list `listIndex` of `effectFile`.
    void Bind(ui::CControlUI* found, const std::wstring& effectFile, size_t listIndex);
    void Show(const LightingRecord& record);
    CLightControlUI* Panel() const { return m_panel; }

private:
    PreviewFamily m_family;
    CLightControlUI* m_panel = nullptr;
};

}  // namespace dw
