#pragma once

// The settings window: a modal pop-up over the main window, built from "setwnd.xml", where the
// user chooses the interface language and sees what can be updated — one item per connected
// device with the firmware release it reports, and one for the program.
//
// Language: the combo lists "Language.config"; choosing an entry sends message 3089 with its
// position to the owner (the main window), which applies the language and sends 3089 back, so
// that this window lays its texts out anew.
//
// Updates: the transfers are carried out by an update integration outside the window, which
// designates the current item and reports through the registered message "...EBF15" (wParam
// code, lParam value; the main window forwards it): 1 success, 2 ended, 3 failed, 4 progress.
// After each such message the window asks itself to close. Without an update source nothing is
// designated, every item shows that no update is known, and the status line says that the
// installed versions are the latest known, with the date of the first opening (kept in
// "updatetime.config").
//
// Opening (the main window's order):
//
//     CSetWnd window(SetWndPaths::ForProgram());
//     window.Create(loop, main, setwnd::kCaption, WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW, {0, 0, 630, 500});
//     window.SetWindowDpi(main.GetDPI());
//     window.SetOwnerAndLanguage(main.GetHWND(), languageIndex);
//     window.SetModelRows(rows);
//     window.ShowModal();
//
// Closing: the close and later buttons, WM_CLOSE from elsewhere and every update message close
// it, unless an item counted by the close rule is busy (a state other than 1, 2, 7 and 8). The
// desktop's close (SC_CLOSE, Alt+F4) ends the program.

#include <functional>
#include <string>
#include <vector>

#include "shell/settings/CSetWndWorkers.h"
#include "shell/settings/UpdateTimeFile.h"
#include "transport/DeviceTables.h"
#include "ui/core/WindowImplBase.h"

namespace dw::ui {
class CComboUI;
class CListUI;
}  // namespace dw::ui

namespace dw {

class CUpdateInfoListItemUI;

namespace setwnd {
inline constexpr const wchar_t* kWindowClassName = L"SetWnd";
inline constexpr const wchar_t* kCaption = L"SetWnd";
inline constexpr const wchar_t* kSkinFile = L"setwnd.xml";
inline constexpr int kWidth = 630;
inline constexpr int kHeight = 500;
// The layout of one update item, built for each row.
inline constexpr const wchar_t* kItemLayout = L"XML\\CustomControlXML\\UpdateInfoItem.xml";

// Messages exchanged with the owner window.
inline constexpr ui::UINT kMsgLanguage = 3089;
inline constexpr ui::UINT kMsgClearSettingsBadge = 3094;

// Codes of the registered update message (wParam).
inline constexpr ui::WPARAM kUpdateSucceeded = 1;
inline constexpr ui::WPARAM kUpdateEnded = 2;
inline constexpr ui::WPARAM kUpdateFailed = 3;
inline constexpr ui::WPARAM kUpdateProgress = 4;

// The process-wide last update result: -1 at start and after a failure, 0 after a success.
inline constexpr int kLastResultNone = -1;
inline constexpr int kLastResultSucceeded = 0;

// The page of "get_update_tab_layout": the list, or the confirmation.
inline constexpr int kListPage = 0;
inline constexpr int kConfirmPage = 1;

namespace name {
inline constexpr const wchar_t* kCloseButton = L"closebtn";
inline constexpr const wchar_t* kLaterButton = L"laterbtn";
inline constexpr const wchar_t* kMinButton = L"minbtn";
inline constexpr const wchar_t* kMaxButton = L"maxbtn";
inline constexpr const wchar_t* kRestoreButton = L"restorebtn";
inline constexpr const wchar_t* kMenuButton = L"menubtn";
inline constexpr const wchar_t* kHomepageButton = L"homepage_btn";
inline constexpr const wchar_t* kUpdateList = L"device_update_list_info";
inline constexpr const wchar_t* kLanguageCombo = L"Language_combox_info";
inline constexpr const wchar_t* kUpdateTabs = L"get_update_tab_layout";
inline constexpr const wchar_t* kStartUpdate = L"update_fw_and_ap";
inline constexpr const wchar_t* kConfirmUpdate = L"update_OK_btn";
inline constexpr const wchar_t* kNotice = L"update_tishi_layout";
inline constexpr const wchar_t* kNoticeButton = L"set_in_update_wnd_btn";
inline constexpr const wchar_t* kStatusRing = L"update_status_ring";
inline constexpr const wchar_t* kStatusImage = L"update_status_image";
inline constexpr const wchar_t* kStatusText = L"Update_Status_text";
}  // namespace name

// The language key under which the program's own item is listed.
inline constexpr const wchar_t* kProgramNameKey = L"update_program_name_text";
}  // namespace setwnd

struct SetWndPaths {
    std::wstring languageList;  // full path of "Language.config"
    std::wstring updateTime;    // full path of "updatetime.config"

    // The list in the resource folder's default data, the date in the per-user data folder.
    static SetWndPaths ForProgram();
};

class CSetWnd : public ui::WindowImplBase {
public:
    using DateSource = std::function<LocalDate()>;

    explicit CSetWnd(SetWndPaths paths, DateSource today = Today);
    ~CSetWnd() override;

    // ---- what the main window sets before it shows the window ---------------------------------
    // One of 48, 72, 96, 120, 144, 168 and 192; another value becomes 96 (with a diagnostic
    // line). The same DPI as now changes nothing.
    void SetWindowDpi(int dpi);
    int GetWindowDpi() const { return m_dpi; }
    void SetOwnerAndLanguage(ui::HWND owner, int languageIndex);
    int GetLanguageIndex() const { return m_languageIndex; }
    // The update rows (rows with a version): kept, and listed one item each.
    void SetModelRows(std::vector<ModelNameEntry> rows);
    const std::vector<ModelNameEntry>& GetModelRows() const { return m_modelRows; }

    // ---- what an update integration works with ----------------------------------------------
    // The items of the update list, in order; null past the end.
    CUpdateInfoListItemUI* GetItem(int index) const;
    int GetListedItemCount() const;
    // The item the update message acts on (null: none).
    void SetCurrentItem(CUpdateInfoListItemUI* item) { m_currentItem = item; }
    CUpdateInfoListItemUI* GetCurrentItem() const { return m_currentItem; }
    // How many leading items the close rule and update code 1 look at.
    void SetItemCount(int count) { m_itemCount = count; }
    int GetItemCount() const { return m_itemCount; }
    void SetUpdateStatus(int status);
    int GetUpdateStatus() const { return m_status; }
    const std::wstring& GetLastCheckDate() const { return m_lastCheckDate; }
    CSetWndWorkers& GetWorkers() { return m_workers; }
    static int GetLastUpdateResult();
    static void SetLastUpdateResult(int result);

    // ---- window --------------------------------------------------------------------------------
    void InitWindow() override;
    void Notify(ui::TNotifyUI& msg) override;
    ui::CControlUI* CreateControl(const std::wstring& className) override;
    ui::LRESULT HandleCustomMessage(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam,
                                    bool& handled) override;

protected:
    std::wstring GetWindowClassName() const override { return setwnd::kWindowClassName; }
    std::wstring GetSkinFile() override { return setwnd::kSkinFile; }
    ui::LRESULT OnClose(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam, bool& handled) override;
    ui::LRESULT OnSysCommand(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam,
                             bool& handled) override;
    // Clicks are handled in Notify.
    void OnClick(ui::TNotifyUI& /*msg*/) override {}

private:
    void OnWindowInit();
    void OnClickNotify(ui::TNotifyUI& msg);
    void OnUpdateSelectionChanged();
    void OnLanguageChosen();
    void OnLanguageChanged();
    void OnUpdateMessage(ui::WPARAM code, ui::LPARAM value);
    void OnUpdateSucceeded(CUpdateInfoListItemUI& item);
    void OnDpiChanged(ui::WPARAM wParam, ui::LPARAM lParam);
    void ConfirmUpdate();
    void FillLanguageCombo();
    void FillUpdateList();
    // The counted items (the first m_itemCount of the list).
    std::vector<CUpdateInfoListItemUI*> CountedItems() const;
    void ShowPage(int page);
    void ShowSizeButtons();
    void ResizeToLayout();
    ui::CControlUI* Find(const wchar_t* name);

    SetWndPaths m_paths;
    DateSource m_today;
    CSetWndWorkers m_workers;

    ui::HWND m_owner = nullptr;
    int m_languageIndex = -1;
    int m_dpi = 96;
    int m_status = 0;
    std::wstring m_lastCheckDate;
    CUpdateInfoListItemUI* m_currentItem = nullptr;
    int m_itemCount = 0;
    std::vector<ModelNameEntry> m_modelRows;
    bool m_listFilled = false;

    // Looked up once the layout is built.
    ui::CControlUI* m_closeButton = nullptr;
    ui::CControlUI* m_laterButton = nullptr;
    ui::CControlUI* m_minButton = nullptr;
    ui::CControlUI* m_maxButton = nullptr;
    ui::CControlUI* m_restoreButton = nullptr;
    ui::CControlUI* m_menuButton = nullptr;
    ui::CListUI* m_updateList = nullptr;
    ui::CComboUI* m_languageCombo = nullptr;
};

// The controls of the settings window's layouts that the window builds itself (the update item);
// null for any other element.
ui::CControlUI* CreateSettingsWindowControl(const std::wstring& element);

}  // namespace dw
