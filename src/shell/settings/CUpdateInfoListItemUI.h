#pragma once

// One item of the settings window's update list (class "UpdateInfoListItemUI"): something that
// can be updated — a device's firmware or the program — with its installed and available
// versions, a status text, a busy indicator with the progress, a done mark and the check box
// that selects it for updating. Its state decides all of these (UpdateStates.h). Its parts are
// found by name inside the item on first use and remembered.

#include <string>

#include "shell/settings/CFramedListItemUI.h"

namespace dw::ui {
class COptionUI;
}

namespace dw {

namespace updateitem {
inline constexpr const wchar_t* kClassName = L"UpdateInfoListItemUI";
inline constexpr const wchar_t* kCheckBox = L"check_name_select";
inline constexpr const wchar_t* kOldRevision = L"OldRev";
inline constexpr const wchar_t* kNewRevision = L"updateRev";
inline constexpr const wchar_t* kStatusText = L"update_status_text";
inline constexpr const wchar_t* kBusy = L"update_status_ing";
inline constexpr const wchar_t* kProgressText = L"update_progress_value";
inline constexpr const wchar_t* kDoneMark = L"update_status_ok";
}  // namespace updateitem

class CUpdateInfoListItemUI : public CFramedListItemUI {
public:
    std::wstring GetClass() const override;
    void* GetInterface(std::wstring_view name) override;

    int GetUpdateState() const { return m_state; }
    // Shows the state (see UpdateStates.h). The state the item already has, and a number that
    // is no state, change nothing at all.
    void SetUpdateState(int state);

    // False when the item has no check box.
    bool IsSelectedForUpdate();
    // Selects or clears the check box, raising its "selectchanged" when it changed.
    void SelectForUpdate(bool on);
    void EnableSelection(bool on);

    std::wstring GetNewRevision();
    // An empty text hides "updateRev", any other shows it.
    void SetNewRevision(const std::wstring& text);
    std::wstring GetOldRevision();
    void SetOldRevision(const std::wstring& text);

    int GetProgress() const { return m_progress; }
    // The progress text shows the value followed by "%".
    void SetProgress(int value);

protected:
    bool WantsHoverFrame() const override;

private:
    ui::CControlUI* Part(ui::CControlUI*& cache, const wchar_t* name);
    ui::COptionUI* CheckBox();
    void ShowBusy(bool busy);
    void RefreshProgressText();

    int m_state = 0;
    int m_progress = 0;
    ui::CControlUI* m_checkBox = nullptr;
    ui::CControlUI* m_oldRevision = nullptr;
    ui::CControlUI* m_newRevision = nullptr;
    ui::CControlUI* m_statusText = nullptr;
    ui::CControlUI* m_busy = nullptr;
    ui::CControlUI* m_progressText = nullptr;
    ui::CControlUI* m_doneMark = nullptr;
};

// The progress text of a value: "%d%s" with "%".
std::wstring FormatProgress(int value);

}  // namespace dw
