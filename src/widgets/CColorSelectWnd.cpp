/*
 * The modal colour picker window. Choose creates it over a parent, runs it modally, and returns
 * the ColourChoice that Finish copies through m_out just before the window closes and deletes
 * itself. InitWindow binds the named skin controls, reads the remembered options file, and shows
 * the slots and the starting colour. The palette, the three component edits and the option buttons
 * all lead to ShowColour. ShowColour keeps m_colour as 0xRRGGBB and passes it to the palette, the
 * swatch and, if asked, the edits. Choosing a preset or a collected slot, or keeping a colour,
 * writes m_info back through Save.
 */
#include "widgets/CColorSelectWnd.h"

#include "platform/DebugOutput.h"
#include "platform/NameIndex.h"
#include "platform/TextCase.h"
#include "ui/core/CMessageLoop.h"
#include "ui/core/COptionUI.h"
#include "ui/core/UIWindowStyles.h"
#include "ui/core/controls/CColorPaletteUI.h"
#include "widgets/CLightControlUI.h"

namespace dw {

namespace {

// Alpha byte ORed onto a 0xRRGGBB value before it goes to the palette or the swatch, or is stored
// in a collected slot.
constexpr uint32_t kOpaque = 0xFF000000u;
// Strips the alpha byte, so m_colour and the returned colour are always 0xRRGGBB.
constexpr uint32_t kRgbMask = 0x00FFFFFFu;

// Null when the control is null or does not answer to the option interface, so callers need only
// one null check.
ui::COptionUI* AsOption(ui::CControlUI* control)
{
    return control != nullptr ? static_cast<ui::COptionUI*>(control->GetInterface(L"Option"))
                              : nullptr;
}

// An absent sender gives an empty name, which matches none of the control names compared against
// it.
std::wstring SenderName(const ui::TNotifyUI& msg)
{
    return msg.pSender != nullptr ? msg.pSender->GetName() : std::wstring();
}

// A collected slot counts as filled only by the mark ShowSlots writes into its user data; a null
// slot is never filled.
bool Filled(const ui::COptionUI* slot)
{
    return slot != nullptr && EqualsIgnoringCase(slot->GetUserData(), colorpicker::kFilledMark);
}

}  // namespace

// The handlers capture this and reach the controls through members that InitWindow fills later, so
// they only do useful work once the window exists.
CColorSelectWnd::CColorSelectWnd(std::filesystem::path configFile, uint32_t initialColour)
    : m_configFile(std::move(configFile)),
      m_colour(initialColour & kRgbMask)
{
    OnNotify(ui::notify::kSelectChanged, [this](ui::TNotifyUI& msg) { OnSelectChanged(msg); });
    // A palette change also rewrites the edits (edits = true), because the colour did not come
    // from typing.
    OnNotify(ui::notify::kColorChanged, colorpicker::kPalette,
             [this](ui::TNotifyUI&) { ShowColour(m_palette->GetSelectColor() & kRgbMask, true); });
    // All three edits share one handler, which tells them apart by comparing the sender with
    // m_edits.
    for (const wchar_t* edit :
         {colorpicker::kRedEdit, colorpicker::kGreenEdit, colorpicker::kBlueEdit})
        OnNotify(ui::notify::kTextChanged, edit,
                 [this](ui::TNotifyUI& msg) { OnComponentTyped(msg); });
}

ColourChoice CColorSelectWnd::Choose(ui::CWindowWnd& parent,
                                     const std::filesystem::path& configFile,
                                     uint32_t initialColour)
{
    // A default choice has result kClosed; it is returned unchanged when there is no message loop
    // or the window cannot be created.
    ColourChoice choice;
    ui::CMessageLoop* loop = parent.GetMessageLoop();
    if (loop == nullptr)
        return choice;
    // Allocated on the heap because OnFinalMessage deletes it; the deletion flag is not yet set
    // here, so a failed Create must delete it by hand.
    auto* window = new CColorSelectWnd(configFile, initialColour);
    if (!window->Create(*loop, parent.GetHWND(), colorpicker::kWindowClassName,
                        ui::WS_POPUP | ui::WS_CLIPCHILDREN, ui::WS_EX_TOOLWINDOW)) {
        delete window;
        DebugOutput(L"colour picker: the window could not be created");
        return choice;
    }
    // The window deletes itself when it is gone and writes its result into `choice` first.
    window->m_deleteOnFinalMessage = true;
    window->m_out = &choice;
    window->CenterWindow();
    // ShowModal blocks until the window is gone, so Finish has filled choice by the time it
    // returns; a close that does not pass through Finish leaves choice at its defaults.
    window->ShowModal();
    return choice;
}

void CColorSelectWnd::InitWindow()
{
    // The palette stays null when the control is missing or is not a ColorPalette; every later use
    // checks for null.
    m_palette = static_cast<ui::CColorPaletteUI*>(
        m_pm.FindControl(colorpicker::kPalette) != nullptr
            ? m_pm.FindControl(colorpicker::kPalette)->GetInterface(L"ColorPalette")
            : nullptr);
    m_edits = {m_pm.FindControl(colorpicker::kRedEdit), m_pm.FindControl(colorpicker::kGreenEdit),
               m_pm.FindControl(colorpicker::kBlueEdit)};
    m_swatch = m_pm.FindControl(colorpicker::kSwatch);
    m_multiColour = AsOption(m_pm.FindControl(colorpicker::kMultiColour));
    // Slot controls are named prefix plus index, for example "color_option_0" and
    // "collect_color_option_0"; a missing one stays null and is skipped everywhere.
    for (size_t i = 0; i < coloroption::kSlots; ++i) {
        m_presets[i] = AsOption(m_pm.FindControl(colorpicker::kPresetPrefix + std::to_wstring(i)));
        m_collected[i] =
            AsOption(m_pm.FindControl(colorpicker::kCollectedPrefix + std::to_wstring(i)));
    }
    if (m_palette == nullptr)
        DebugOutput(L"colour picker: no control named Pallet");

    m_info = ReadColorOptionFile(m_configFile);
    ShowSlots();
    // The remembered preset is always reselected, but a remembered collected slot only when it is
    // filled, in line with the rule that empty slots cannot be chosen.
    if (ui::COptionUI* preset = m_presets[static_cast<size_t>(m_info.presetSelected)])
        preset->Selected(true, false);
    if (ui::COptionUI* slot = m_collected[static_cast<size_t>(m_info.collectedSelected)];
        Filled(slot))
        slot->Selected(true, false);
    // Runs after the slots are shown, so the window opens on the caller's colour with the edits
    // filled, not on a preset's colour.
    ShowColour(m_colour, true);
}

// The normal and selected backgrounds get the same colour, so selecting a slot does not change the
// colour it shows.
void CColorSelectWnd::ShowSlots()
{
    for (size_t i = 0; i < coloroption::kSlots; ++i) {
        if (ui::COptionUI* preset = m_presets[i]) {
            preset->SetBkColor(m_info.presets[i]);
            preset->SetSelectedBkColor(m_info.presets[i]);
        }
        if (ui::COptionUI* slot = m_collected[i]) {
            // Every slot starts white; a filled one then shows its colour.
            const CollectedColour& stored = m_info.collected[i];
            const uint32_t colour = stored.filled ? stored.colour : coloroption::kEmptySlot;
            slot->SetBkColor(colour);
            slot->SetSelectedBkColor(colour);
            // The empty string clears the mark, so Filled then treats the slot as empty.
            slot->SetUserData(stored.filled ? colorpicker::kFilledMark : L"");
        }
    }
}

// Typing passes edits = false so the text being typed is not rewritten under the cursor.
void CColorSelectWnd::ShowColour(uint32_t rgb, bool edits)
{
    m_colour = rgb & kRgbMask;
    const ui::UIColor argb = kOpaque | m_colour;
    if (m_palette != nullptr)
        m_palette->SetSelectColor(argb);
    if (m_swatch != nullptr) {
        // The multi-colour image is laid over the swatch colour only while that option is
        // selected; otherwise the image is cleared.
        const bool multi = m_multiColour != nullptr && m_multiColour->IsSelected();
        m_swatch->SetBkImage(multi ? colorpicker::kMultiColourImage : L"");
        m_swatch->SetBkColor(argb);
    }
    if (!edits)
        return;
    // Splits 0xRRGGBB into decimal parts; for example 0x19C3FF gives 25, 195 and 255.
    const std::array<uint32_t, 3> components{m_colour >> 16, (m_colour >> 8) & 0xFF,
                                             m_colour & 0xFF};
    for (size_t i = 0; i < m_edits.size(); ++i)
        if (m_edits[i] != nullptr)
            m_edits[i]->SetText(std::to_wstring(components[i]));
}

void CColorSelectWnd::OnComponentTyped(ui::TNotifyUI& msg)
{
    for (size_t i = 0; i < m_edits.size(); ++i) {
        if (m_edits[i] == nullptr || m_edits[i] != msg.pSender)
            continue;
        const uint32_t value = CLightControlUI::ComponentOf(m_edits[i]->GetText());
        // The shift is 16 for red (i = 0), 8 for green and 0 for blue. Example: m_colour 0x19C3FF
        // and green typed as 16 give (0x19C3FF & ~0xFF00) | (16 << 8) = 0x1910FF.
        const unsigned shift = static_cast<unsigned>(16 - 8 * i);
        ShowColour((m_colour & ~(0xFFu << shift)) | (value << shift), false);
    }
}

void CColorSelectWnd::OnSelectChanged(ui::TNotifyUI& msg)
{
    const std::wstring name = SenderName(msg);
    ui::COptionUI* option = AsOption(msg.pSender);
    if (option == nullptr)
        return;
    // The multi-colour option is handled on both select and unselect, and only refreshes the
    // swatch; the current colour stays the same.
    if (EqualsIgnoringCase(name, colorpicker::kMultiColour)) {
        ShowColour(m_colour, false);
        return;
    }
    // From here on, unselect notifications are ignored; only the newly selected option acts.
    if (!option->IsSelected())
        return;
    if (const std::optional<size_t> n = IndexAfterPrefix(name, colorpicker::kPresetPrefix);
        n && *n < coloroption::kSlots) {
        m_info.presetSelected = static_cast<int>(*n);
        // Saving on each choice keeps the selection even if the window is closed instead of
        // confirmed.
        Save();
        ShowColour(m_info.presets[*n], true);
        return;
    }
    if (const std::optional<size_t> n = IndexAfterPrefix(name, colorpicker::kCollectedPrefix);
        n && *n < coloroption::kSlots) {
        // The empty slot is unselected again and the previous slot is reselected if it is filled,
        // so the visible choice and m_info.collectedSelected stay in step.
        if (!Filled(option)) {
            // An empty slot holds no colour to choose: the choice goes back to the slot before.
            option->Selected(false, false);
            if (ui::COptionUI* before = m_collected[static_cast<size_t>(m_info.collectedSelected)];
                Filled(before))
                before->Selected(true, false);
            return;
        }
        m_info.collectedSelected = static_cast<int>(*n);
        Save();
        ShowColour(m_info.collected[*n].colour, true);
    }
}

// The colour goes into the first empty slot, or over the selected slot once all are filled.
// Example: slots 0 to 2 filled and 3 empty gives 3; with every slot filled and collectedSelected
// 5, slot 5 is replaced.
void CColorSelectWnd::CollectCurrentColour()
{
    size_t slot = static_cast<size_t>(m_info.collectedSelected);
    for (size_t i = 0; i < coloroption::kSlots; ++i)
        if (!m_info.collected[i].filled) {
            slot = i;
            break;
        }
    // Stored with the alpha byte, unlike m_colour.
    m_info.collected[slot] = {kOpaque | m_colour, true};
    m_info.collectedSelected = static_cast<int>(slot);
    ShowSlots();
    // Every other slot is unselected explicitly, so only the kept colour shows as chosen.
    for (size_t i = 0; i < coloroption::kSlots; ++i)
        if (m_collected[i] != nullptr)
            m_collected[i]->Selected(i == slot, false);
    Save();
}

void CColorSelectWnd::Save()
{
    // A failed write is only logged; the picker keeps working from m_info in memory.
    if (!WriteColorOptionFile(m_configFile, m_info))
        DebugOutput(L"colour picker: " + m_configFile.wstring() + L" could not be written");
}

void CColorSelectWnd::OnClick(ui::TNotifyUI& msg)
{
    const std::wstring name = SenderName(msg);
    if (EqualsIgnoringCase(name, colorpicker::kOkButton)) {
        // Without a palette the result is kNoPalette, and the choice keeps its default colour and
        // multi-colour flag.
        if (m_palette == nullptr) {
            Finish(colorpicker::kNoPalette);
            return;
        }
        // OK reads the palette's colour; ShowColour keeps it equal to m_colour whenever a palette
        // exists.
        m_choice.colour = m_palette->GetSelectColor() & kRgbMask;
        m_choice.multiColour = m_multiColour != nullptr && m_multiColour->IsSelected();
        Finish(colorpicker::kChosen);
    } else if (EqualsIgnoringCase(name, colorpicker::kCloseButton)) {
        Finish(colorpicker::kClosed);
    } else if (EqualsIgnoringCase(name, colorpicker::kCollectButton)) {
        CollectCurrentColour();
    } else {
        // Any other click goes to the base window.
        WindowImplBase::OnClick(msg);
    }
}

// The choice is copied out before Close, because closing leads to OnFinalMessage, which may delete
// this; the result is also the window's close code.
void CColorSelectWnd::Finish(int result)
{
    m_choice.result = result;
    if (m_out != nullptr)
        *m_out = m_choice;
    Close(static_cast<ui::UINT>(result));
}

void CColorSelectWnd::OnFinalMessage(ui::HWND hwnd)
{
    WindowImplBase::OnFinalMessage(hwnd);
    // The base handler runs first, then delete; no member may be touched after the delete.
    if (m_deleteOnFinalMessage)
        delete this;
}

}  // namespace dw
