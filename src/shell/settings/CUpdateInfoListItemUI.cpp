/*
 * Keeps one update-list item's child controls in step with its update state and progress. Each
 * named part is looked up inside the item through the paint manager the first time it is needed,
 * then reused from its pointer field. SetUpdateState fetches the state's look from the state table
 * and pushes it into the status text, the busy indicator with the progress text, the done mark and
 * the check box. The progress text is redrawn from m_progress whenever the busy parts are shown.
 * The hover frame depends on whether the check box is selected.
 */
#include "shell/settings/CUpdateInfoListItemUI.h"

#include "shell/settings/UpdateStates.h"
#include "ui/core/COptionUI.h"
#include "ui/core/CPaintManagerUI.h"

namespace dw {

// No range is applied: 42 gives "42%", and -5 gives "-5%".
std::wstring FormatProgress(int value)
{
    return std::to_wstring(value) + L"%";
}

std::wstring CUpdateInfoListItemUI::GetClass() const
{
    return updateitem::kClassName;
}

void* CUpdateInfoListItemUI::GetInterface(std::wstring_view name)
{
    // Asking for "UpdateInfoListItem" returns this item itself; any other name goes to the framed
    // list item.
    if (name == L"UpdateInfoListItem")
        return this;
    return CFramedListItemUI::GetInterface(name);
}

ui::CControlUI* CUpdateInfoListItemUI::Part(ui::CControlUI*& cache, const wchar_t* name)
{
    // Nothing is looked up before a manager is attached, and a miss leaves the cache null, so the
    // next call searches again; a found pointer is reused from then on without another search.
    if (cache == nullptr && GetManager() != nullptr)
        cache = GetManager()->FindSubControlByName(this, name);
    return cache;
}

ui::COptionUI* CUpdateInfoListItemUI::CheckBox()
{
    ui::CControlUI* control = Part(m_checkBox, updateitem::kCheckBox);
    // A control that does not answer to "Option" yields null, just as a missing one does, so every
    // caller treats both alike.
    return control != nullptr ? static_cast<ui::COptionUI*>(control->GetInterface(L"Option"))
                              : nullptr;
}

void CUpdateInfoListItemUI::SetUpdateState(int state)
{
    // A fresh item holds 0 here, so a first call with 0 returns at once and the parts keep their
    // layout look.
    if (state == m_state)
        return;
    const std::optional<setwnd::ItemStateLook> look = setwnd::LookOfItemState(state);
    // An unknown number leaves m_state as it was, so the next call is still compared against the
    // old state.
    if (!look)
        return;
    m_state = state;
    if (ui::CControlUI* status = Part(m_statusText, updateitem::kStatusText)) {
        // The text is a language key, not the shown text: state 4 sets "DownloadIngText".
        status->SetResourceText(true);
        status->SetText(look->statusTextKey);
    }
    // Only states 4 and 6 are busy; the progress text then shows the current m_progress, which no
    // state change resets.
    ShowBusy(look->busy);
    if (ui::CControlUI* done = Part(m_doneMark, updateitem::kDoneMark))
        done->SetVisible(look->done);
    if (ui::COptionUI* box = CheckBox()) {
        // This overrides any earlier EnableSelection, since each state sets the check box's
        // enabled flag from its own look.
        box->SetEnabled(look->selectable);
        box->SetTextColor(look->textColor);
        // The selected colour equals the normal one, so ticking the box does not recolour its
        // text.
        box->SetSelectedTextColor(look->textColor);
        box->SetDisabledTextColor(look->disabledTextColor);
    }
    // One redraw after all the parts have changed.
    Invalidate();
}

bool CUpdateInfoListItemUI::IsSelectedForUpdate()
{
    const ui::COptionUI* box = CheckBox();
    return box != nullptr && box->IsSelected();
}

void CUpdateInfoListItemUI::SelectForUpdate(bool on)
{
    if (ui::COptionUI* box = CheckBox())
        box->Selected(on, true);
}

void CUpdateInfoListItemUI::EnableSelection(bool on)
{
    // A later SetUpdateState sets the enabled flag again from its look.
    if (ui::COptionUI* box = CheckBox())
        box->SetEnabled(on);
}

std::wstring CUpdateInfoListItemUI::GetNewRevision()
{
    ui::CControlUI* text = Part(m_newRevision, updateitem::kNewRevision);
    return text != nullptr ? text->GetText() : std::wstring{};
}

void CUpdateInfoListItemUI::SetNewRevision(const std::wstring& text)
{
    if (ui::CControlUI* control = Part(m_newRevision, updateitem::kNewRevision)) {
        control->SetText(text);
        control->SetVisible(!text.empty());
    }
}

std::wstring CUpdateInfoListItemUI::GetOldRevision()
{
    ui::CControlUI* text = Part(m_oldRevision, updateitem::kOldRevision);
    return text != nullptr ? text->GetText() : std::wstring{};
}

void CUpdateInfoListItemUI::SetOldRevision(const std::wstring& text)
{
    // Unlike SetNewRevision, an empty text leaves "OldRev" visible.
    if (ui::CControlUI* control = Part(m_oldRevision, updateitem::kOldRevision))
        control->SetText(text);
}

void CUpdateInfoListItemUI::SetProgress(int value)
{
    // The value is kept even while the progress text is hidden, so it is right once a busy state
    // shows it.
    m_progress = value;
    RefreshProgressText();
}

void CUpdateInfoListItemUI::ShowBusy(bool busy)
{
    if (ui::CControlUI* indicator = Part(m_busy, updateitem::kBusy))
        indicator->SetVisible(busy);
    if (ui::CControlUI* progress = Part(m_progressText, updateitem::kProgressText))
        progress->SetVisible(busy);
    // Refreshing only when shown; SetProgress refreshes whether shown or not.
    if (busy)
        RefreshProgressText();
}

void CUpdateInfoListItemUI::RefreshProgressText()
{
    if (ui::CControlUI* progress = Part(m_progressText, updateitem::kProgressText))
        progress->SetText(FormatProgress(m_progress));
}

bool CUpdateInfoListItemUI::WantsHoverFrame() const
{
    // The frame marks an item the pointer is over, unless its check box already marks it.
    auto* self = const_cast<CUpdateInfoListItemUI*>(this);
    return !self->IsSelectedForUpdate();
}

}  // namespace dw
