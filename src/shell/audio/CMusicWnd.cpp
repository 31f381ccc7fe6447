/*
 * Runs the modal audio styles dialog over a private copy of CAudioStyles. The constructor
 * registers the notify handlers. InitWindow then finds the controls by name and caches them in
 * arrays indexed like the styles and components, fills in the names, and shows the selected
 * style's colour. Tab, slider and name events edit the copy directly, and every click flushes all
 * name edits before the OK or close button ends the loop. ShowMusicWnd returns the copy only on
 * IDOK, so the caller's styles stay untouched otherwise.
 */
#include "shell/audio/CMusicWnd.h"

#include <optional>
#include <string>

#include "platform/DebugOutput.h"
#include "ui/core/CMessageLoop.h"
#include "ui/core/COptionUI.h"
#include "ui/core/UIMessages.h"
#include "ui/core/UIWindowStyles.h"
#include "ui/core/controls/CEditUI.h"
#include "ui/core/controls/CSliderUI.h"

namespace dw {
namespace {

// Index-aligned with the style index: tab s and name edit s belong to style s.
constexpr std::array<const wchar_t*, CAudioStyles::kStyleCount> kTabNames{
    L"audio_select_tab1", L"audio_select_tab2", L"audio_select_tab3", L"audio_select_tab4"};
constexpr std::array<const wchar_t*, CAudioStyles::kStyleCount> kNameEdits{
    L"audio_edit_name1", L"audio_edit_name2", L"audio_edit_name3", L"audio_edit_name4"};
// The slider order fixes the component index: 0 red, 1 green, 2 blue, as Component maps them.
constexpr std::array<const wchar_t*, 3> kSliderNames{L"audio_r_slider", L"audio_g_slider",
                                                     L"audio_b_slider"};

// Matches by pointer identity. Null entries are skipped so that a missing control never matches a
// null sender.
template <typename T, size_t N>
std::optional<size_t> IndexOf(const std::array<T*, N>& controls, const ui::CControlUI* sender)
{
    for (size_t i = 0; i < N; ++i)
        if (controls[i] != nullptr && controls[i] == sender)
            return i;
    return std::nullopt;
}

uint8_t& Component(AudioStyle& style, size_t component)
{
    // Any index other than 0 or 1 selects blue.
    return component == 0 ? style.red : component == 1 ? style.green : style.blue;
}

}  // namespace

CMusicWnd::CMusicWnd(CAudioStyles styles)
    : m_styles(std::move(styles))
{
    OnNotify(ui::notify::kSelectChanged, [this](ui::TNotifyUI& m) { OnTabSelected(m); });
    // Value and move changes share one handler, so the style follows a slider during a drag as
    // well as on release.
    OnNotify(ui::notify::kValueChanged, [this](ui::TNotifyUI& m) { OnSliderMoved(m); });
    OnNotify(ui::notify::kMoveValueChanged, [this](ui::TNotifyUI& m) { OnSliderMoved(m); });
    OnNotify(ui::notify::kKillFocus, [this](ui::TNotifyUI& m) { OnNameLeft(m); });
}

void CMusicWnd::InitWindow()
{
    const auto report = [](const wchar_t* name) {
        DebugOutput(std::wstring(L"audio styles dialog: the layout has no control named ") + name);
    };
    for (size_t s = 0; s < CAudioStyles::kStyleCount; ++s) {
        // dynamic_cast yields null both when the control is absent and when it has another type.
        // Either way it is reported and the slot stays null, which every later use checks.
        m_tabs[s] = dynamic_cast<ui::COptionUI*>(m_pm.FindControl(kTabNames[s]));
        m_names[s] = dynamic_cast<ui::CEditUI*>(m_pm.FindControl(kNameEdits[s]));
        if (m_tabs[s] == nullptr)
            report(kTabNames[s]);
        if (m_names[s] == nullptr)
            report(kNameEdits[s]);
        if (m_names[s] != nullptr)
            m_names[s]->SetText(m_styles.Style(s).name);
    }
    for (size_t c = 0; c < m_sliders.size(); ++c) {
        m_sliders[c] = dynamic_cast<ui::CSliderUI*>(m_pm.FindControl(kSliderNames[c]));
        if (m_sliders[c] == nullptr)
            report(kSliderNames[c]);
    }
    // The buttons are only checked for presence, not cached; OnClick compares the sender's name
    // instead.
    for (const wchar_t* button : {musicwnd::kOkButton, musicwnd::kCloseButton})
        if (m_pm.FindControl(button) == nullptr)
            report(button);
    // Marks the tab of the copy's selected style. A missing tab skips this, but the colour is
    // still shown.
    if (ui::COptionUI* tab = m_tabs[m_styles.Selected()])
        tab->Selected(true, false);
    ShowSelectedColour();
}

void CMusicWnd::ShowSelectedColour()
{
    AudioStyle& style = m_styles.Style(m_styles.Selected());
    for (size_t c = 0; c < m_sliders.size(); ++c)
        if (m_sliders[c] != nullptr)
            m_sliders[c]->SetValue(Component(style, c));
}

void CMusicWnd::OnTabSelected(ui::TNotifyUI& msg)
{
    const std::optional<size_t> tab = IndexOf(m_tabs, msg.pSender);
    // The options also report deselection; only a tab that is now selected changes the style.
    // Senders that are not tabs fall out here too.
    if (!tab || !m_tabs[*tab]->IsSelected())
        return;
    m_styles.Select(*tab);
    ShowSelectedColour();
}

void CMusicWnd::OnSliderMoved(ui::TNotifyUI& msg)
{
    const std::optional<size_t> component = IndexOf(m_sliders, msg.pSender);
    if (!component)
        return;
    // The value is clamped before narrowing, so a slider value of 300 stores 255 instead of
    // wrapping to 44.
    const int value = std::clamp(m_sliders[*component]->GetValue(), 0, 255);
    Component(m_styles.Style(m_styles.Selected()), *component) = static_cast<uint8_t>(value);
}

void CMusicWnd::OnNameLeft(ui::TNotifyUI& msg)
{
    if (const std::optional<size_t> style = IndexOf(m_names, msg.pSender))
        m_styles.Style(*style).name = m_names[*style]->GetText();
}

void CMusicWnd::OnClick(ui::TNotifyUI& msg)
{
    const ui::CControlUI* sender = msg.pSender;
    if (sender == nullptr)
        return;
    // A name being edited when the dialog closes is taken as if it had lost the focus.
    for (size_t s = 0; s < m_names.size(); ++s)
        if (m_names[s] != nullptr)
            m_styles.Style(s).name = m_names[s]->GetText();
    // Other clicks still flush the names but leave the dialog open.
    if (sender->GetName() == musicwnd::kOkButton)
        Close(ui::IDOK);
    else if (sender->GetName() == musicwnd::kCloseButton)
        Close(ui::IDCANCEL);
}

std::optional<CAudioStyles> ShowMusicWnd(ui::CWindowWnd& owner, const CAudioStyles& styles,
                                         const std::function<void(ui::HWND)>& onOpen)
{
    ui::CMessageLoop* loop = owner.GetMessageLoop();
    // Without a message loop, nothing is created and nothing is returned.
    if (loop == nullptr)
        return std::nullopt;
    // The constructor takes styles by value, so the dialog edits its own copy.
    CMusicWnd dialog(styles);
    // Created at the origin with the musicwnd size; CenterWindow moves it afterwards.
    if (!dialog.Create(*loop, owner.GetHWND(), L"  ", ui::WS_POPUP | ui::WS_VISIBLE,
                       ui::WS_EX_TOOLWINDOW, {0, 0, musicwnd::kWidth, musicwnd::kHeight})) {
        DebugOutput(L"audio styles dialog: the window could not be created");
        return std::nullopt;
    }
    if (onOpen)
        onOpen(dialog.GetHWND());
    dialog.CenterWindow();
    const ui::UINT result = dialog.ShowModal();
    // onOpen receives null after the modal loop returns, whatever the result.
    if (onOpen)
        onOpen(nullptr);
    // Any result but IDOK discards the edits.
    if (result != ui::IDOK)
        return std::nullopt;
    return dialog.Styles();
}

}  // namespace dw
