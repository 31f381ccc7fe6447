/*
 * Runs the settings window: InitWindow caches the named controls, sizes the window and fills the
 * update list, and the window-init notification then fills the language combo, creates the worker
 * slots, records the check date and sets the status line. Notify dispatches clicks, checkbox
 * changes and combo selections, while HandleCustomMessage takes the language, DPI and registered
 * update messages. The list is built once per set of rows, so SetModelRows works before or after
 * InitWindow. An update integration designates the current item and the counted item count; each
 * update message acts on that item and then posts WM_CLOSE, which OnClose refuses while a counted
 * item is busy.
 */
#include "shell/settings/CSetWnd.h"

#include "platform/DebugOutput.h"
#include "platform/TextCase.h"
#include "platform/Utf8.h"
#include "platform/folders/UserFolders.h"
#include "shell/RegisteredMessages.h"
#include "shell/frame/LanguageList.h"
#include "shell/frame/ShellFrameMessages.h"
#include "shell/settings/CUpdateInfoListItemUI.h"
#include "shell/settings/UpdateRows.h"
#include "shell/settings/UpdateStates.h"
#include "ui/core/CDialogBuilder.h"
#include "ui/core/CMessageLoop.h"
#include "ui/core/COptionUI.h"
#include "ui/core/CResourceManager.h"
#include "ui/core/CTabLayoutUI.h"
#include "ui/core/UIString.h"
#include "ui/core/controls/CComboUI.h"
#include "ui/core/controls/CListLabelElementUI.h"
#include "ui/core/controls/CListUI.h"

namespace dw {

namespace {

constexpr const wchar_t* kDefaultDataFolder = L"DefaultData/";
// The element names of the update item in layouts.
constexpr const wchar_t* kItemElements[] = {L"UpdateInfoListItem", L"UpdateInfoListItemUI",
                                            L"CUpdateInfoListItemUI"};

// The process-wide result of the last update report (codes 1 and 3); UI thread only.
int g_lastUpdateResult = setwnd::kLastResultNone;

// Null-safe and case-insensitive, so layout names match whatever their case.
bool NameIs(const ui::CControlUI* control, const wchar_t* name)
{
    return control != nullptr && EqualsIgnoringCase(control->GetName(), name);
}

// Only '/' counts as an ending separator here; an empty folder stays empty rather than becoming
// "/".
std::wstring WithTrailingSlash(std::wstring folder)
{
    if (!folder.empty() && folder.back() != L'/')
        folder += L'/';
    return folder;
}

}  // namespace

SetWndPaths SetWndPaths::ForProgram()
{
    SetWndPaths paths;
    // The instance path, then the default data folder, then the list file name.
    paths.languageList = WithTrailingSlash(ui::CPaintManagerUI::GetInstancePath()) +
                         kDefaultDataFolder + language::kListFileName;
    // The path is joined in UTF-8 and widened afterwards.
    paths.updateTime = platform::Utf8ToWide(
        platform::JoinPath(platform::ProductDataFolder(), updatetime::kFileName));
    return paths;
}

CSetWnd::CSetWnd(SetWndPaths paths, DateSource today)
    : m_paths(std::move(paths)),
      m_today(std::move(today))
{
    // An empty DateSource falls back to Today, so OnWindowInit can always call m_today().
    if (!m_today)
        m_today = Today;
}

CSetWnd::~CSetWnd()
{
    // A Stop that finds no slots returns at once, so stopping again after a close does nothing.
    m_workers.Stop();
}

int CSetWnd::GetLastUpdateResult()
{
    return g_lastUpdateResult;
}

void CSetWnd::SetLastUpdateResult(int result)
{
    g_lastUpdateResult = result;
}

ui::CControlUI* CSetWnd::Find(const wchar_t* name)
{
    // Null before the layout is built or when no control has that name.
    return m_pm.FindControl(name);
}

// ---- set-up ---------------------------------------------------------------------------------------

void CSetWnd::InitWindow()
{
    // These pointers are what OnClickNotify compares senders against; a null one simply leaves
    // that button unhandled.
    m_closeButton = Find(setwnd::name::kCloseButton);
    m_laterButton = Find(setwnd::name::kLaterButton);
    m_minButton = Find(setwnd::name::kMinButton);
    m_maxButton = Find(setwnd::name::kMaxButton);
    m_restoreButton = Find(setwnd::name::kRestoreButton);
    m_menuButton = Find(setwnd::name::kMenuButton);
    // A null interface leaves m_updateList null, and FillUpdateList then does nothing.
    if (ui::CControlUI* list = Find(setwnd::name::kUpdateList))
        m_updateList = static_cast<ui::CListUI*>(list->GetInterface(L"List"));
    if (ui::CControlUI* combo = Find(setwnd::name::kLanguageCombo))
        m_languageCombo = static_cast<ui::CComboUI*>(combo->GetInterface(L"Combo"));
    // A diagnostic only: the window keeps going, and each use of these controls checks for null.
    if (m_closeButton == nullptr || m_updateList == nullptr || m_languageCombo == nullptr)
        DebugOutput(L"SET_WND: setwnd.xml lacks closebtn, the update list or the language combo");
    // Sizing comes before filling; the list is filled here with whatever rows are set so far,
    // possibly none.
    ResizeToLayout();
    FillUpdateList();
}

void CSetWnd::ResizeToLayout()
{
    ResizeClient(m_pm.Scale(setwnd::kWidth), m_pm.Scale(setwnd::kHeight));
}

void CSetWnd::SetWindowDpi(int dpi)
{
    // A repeated DPI neither logs nor resizes.
    if (dpi == m_dpi)
        return;
    const int valid = shellframe::ValidDpiOrDefault(dpi);
    if (valid != dpi)
        DebugOutput(L"SET_WND DPI SET ERROR");
    m_dpi = valid;
    m_pm.SetDPI(valid);
    // Before the window exists there is nothing to resize; InitWindow sizes it later with the
    // stored DPI.
    if (GetHWND() != nullptr)
        ResizeToLayout();
}

void CSetWnd::SetOwnerAndLanguage(ui::HWND owner, int languageIndex)
{
    // Only stored: the language index takes effect when FillLanguageCombo selects it at window
    // init.
    m_owner = owner;
    m_languageIndex = languageIndex;
}

void CSetWnd::SetModelRows(std::vector<ModelNameEntry> rows)
{
    m_modelRows = std::move(rows);
    // Clearing the flag makes FillUpdateList rebuild the list from the new rows.
    m_listFilled = false;
    FillUpdateList();
}

ui::CControlUI* CSetWnd::CreateControl(const std::wstring& className)
{
    return CreateSettingsWindowControl(className);
}

ui::CControlUI* CreateSettingsWindowControl(const std::wstring& element)
{
    // Any of the three spellings, in any case, yields a new update item; every other element gives
    // null.
    for (const wchar_t* name : kItemElements)
        if (EqualsIgnoringCase(element, name))
            return new CUpdateInfoListItemUI();
    return nullptr;
}

void CSetWnd::FillUpdateList()
{
    if (m_updateList == nullptr || m_listFilled)
        return;
    // Set before building, so a failed build is not retried until SetModelRows clears the flag
    // again.
    m_listFilled = true;
    // The old items are removed, so a previously designated item no longer belongs to the list.
    m_currentItem = nullptr;
    m_updateList->RemoveAll();
    for (const ModelNameEntry& row : m_modelRows) {
        ui::CDialogBuilder builder;
        // The builder gets this window, whose CreateControl supplies the update item element named
        // in the item layout.
        ui::CControlUI* built = builder.Create(setwnd::kItemLayout, {}, this, &m_pm);
        auto* item =
            built != nullptr
                ? static_cast<CUpdateInfoListItemUI*>(built->GetInterface(L"UpdateInfoListItem"))
                : nullptr;
        // A built control that is not an update item never reaches the list, so it is deleted
        // here; the rows already added stay listed.
        if (item == nullptr) {
            delete built;
            DebugOutput(L"SET_WND: the update item layout could not be built");
            return;
        }
        m_updateList->Add(item);
        const UpdateRowText text = DescribeUpdateRow(row);
        if (ui::CControlUI* name = m_pm.FindSubControlByName(item, updateitem::kCheckBox)) {
            // The program's own item is named in the user's language; a device by its model name.
            name->SetResourceText(text.isProgram);
            // With resource text on, the program row's text is a language key resolved by the
            // control; a device row shows its plain name.
            name->SetText(text.isProgram ? std::wstring(setwnd::kProgramNameKey) : text.name);
        }
        // Installed and available revisions come from the row description.
        item->SetOldRevision(text.installed);
        item->SetNewRevision(text.available);
    }
}

void CSetWnd::FillLanguageCombo()
{
    if (m_languageCombo == nullptr)
        return;
    // Emptied first, so filling again never lists an entry twice.
    m_languageCombo->RemoveAll();
    // A missing or damaged list leaves the combo empty: no language can be chosen here.
    const std::optional<std::vector<LanguageEntry>> list = LoadLanguageList(m_paths.languageList);
    if (!list)
        return;
    for (const LanguageEntry& entry : *list) {
        auto* label = new ui::CListLabelElementUI();
        // Each entry's text is a language key, shown in the current language.
        label->SetResourceText(true);
        label->SetText(entry.textKey);
        m_languageCombo->Add(label);
    }
    m_languageCombo->SelectItem(m_languageIndex, true, false);
}

void CSetWnd::OnWindowInit()
{
    // The check date must be known before SetUpdateStatus, because the latest status appends it to
    // its text.
    FillLanguageCombo();
    m_workers.Create();
    m_lastCheckDate = EnsureCheckDate(m_paths.updateTime, m_today());
    // No update source is configured: what is installed is the latest known.
    SetUpdateStatus(setwnd::kStatusLatest);
    // With nothing selected yet, this hides and disables the start button.
    OnUpdateSelectionChanged();
}

// ---- items ----------------------------------------------------------------------------------------

CUpdateInfoListItemUI* CSetWnd::GetItem(int index) const
{
    // Negative or past-the-end indices give null instead of reaching the list.
    if (m_updateList == nullptr || index < 0 || index >= m_updateList->GetCount())
        return nullptr;
    ui::CControlUI* control = m_updateList->GetItemAt(index);
    // A list element that is not an update item also yields null.
    return control != nullptr
               ? static_cast<CUpdateInfoListItemUI*>(control->GetInterface(L"UpdateInfoListItem"))
               : nullptr;
}

int CSetWnd::GetListedItemCount() const
{
    return m_updateList != nullptr ? m_updateList->GetCount() : 0;
}

std::vector<CUpdateInfoListItemUI*> CSetWnd::CountedItems() const
{
    std::vector<CUpdateInfoListItemUI*> items;
    // Only the first m_itemCount indices are visited; indices past the list are skipped, and a
    // count of zero yields no items.
    for (int i = 0; i < m_itemCount; ++i)
        if (CUpdateInfoListItemUI* item = GetItem(i))
            items.push_back(item);
    return items;
}

void CSetWnd::SetUpdateStatus(int status)
{
    // An unknown status is ignored and leaves m_status unchanged.
    const std::optional<setwnd::StatusLook> look = setwnd::LookOfStatus(status);
    if (!look)
        return;
    m_status = status;
    if (ui::CControlUI* ring = Find(setwnd::name::kStatusRing))
        ring->SetVisible(look->ring);
    if (ui::CControlUI* image = Find(setwnd::name::kStatusImage))
        image->SetVisible(look->image);
    ui::CControlUI* text = Find(setwnd::name::kStatusText);
    // A resource text is resolved by the control itself, so it follows a later language change on
    // its own.
    if (!look->appendsCheckDate) {
        if (text != nullptr) {
            text->SetResourceText(true);
            text->SetText(look->textKey);
        }
        return;
    }
    if (text != nullptr) {
        text->SetResourceText(false);
        // A composed text: the key is resolved now and the check date appended, so a language
        // change needs it composed again.
        text->SetText(ui::CResourceManager::GetInstance().GetText(look->textKey) + m_lastCheckDate);
    }
    // The owner is told to clear its settings badge only for statuses that show the date, and only
    // while the owner window still exists.
    if (ui::CMessageLoop* loop = GetMessageLoop();
        loop != nullptr && m_owner != nullptr && loop->IsWindow(m_owner))
        loop->SendMessage(m_owner, setwnd::kMsgClearSettingsBadge, 0, 0);
}

// ---- notifications --------------------------------------------------------------------------------

void CSetWnd::Notify(ui::TNotifyUI& msg)
{
    if (msg.sType == ui::notify::kWindowInit) {
        OnWindowInit();
    } else if (msg.sType == ui::notify::kClick) {
        OnClickNotify(msg);
    } else if (msg.sType == ui::notify::kSelectChanged) {
        // Only changes of the item checkboxes count; other option controls are ignored.
        if (NameIs(msg.pSender, updateitem::kCheckBox))
            OnUpdateSelectionChanged();
    } else if (msg.sType == ui::notify::kItemSelect) {
        if (msg.pSender != nullptr && msg.pSender == m_languageCombo)
            OnLanguageChosen();
    }
    // The base class sees every notification after the window's own handling.
    WindowImplBase::Notify(msg);
}

void CSetWnd::OnClickNotify(ui::TNotifyUI& msg)
{
    ui::CControlUI* sender = msg.pSender;
    if (sender == nullptr)
        return;
    // Workers are stopped before Close, but OnClose still keeps the window open while a counted
    // item is busy.
    if (sender == m_closeButton || sender == m_laterButton) {
        m_workers.Stop();
        Close(ui::IDCANCEL);
    } else if (sender == m_minButton) {
        // These commands pass through OnSysCommand, which swaps the maximise and restore buttons
        // when the zoom changes.
        SendMessage(ui::WM_SYSCOMMAND, ui::SC_MINIMIZE, 0);
    } else if (sender == m_maxButton) {
        SendMessage(ui::WM_SYSCOMMAND, ui::SC_MAXIMIZE, 0);
    } else if (sender == m_restoreButton) {
        SendMessage(ui::WM_SYSCOMMAND, ui::SC_RESTORE, 0);
    } else if (sender == m_menuButton || NameIs(sender, setwnd::name::kHomepageButton)) {
        // Nothing.
    } else if (NameIs(sender, setwnd::name::kNoticeButton)) {
        // After the notice is hidden, the window is resized back to its scaled layout size.
        if (ui::CControlUI* notice = Find(setwnd::name::kNotice))
            notice->SetVisible(false);
        ResizeToLayout();
    } else if (NameIs(sender, setwnd::name::kStartUpdate)) {
        ShowPage(setwnd::kConfirmPage);
    } else if (NameIs(sender, setwnd::name::kConfirmUpdate)) {
        ConfirmUpdate();
    }
}

void CSetWnd::ConfirmUpdate()
{
    // Items that need an update wait for it when selected; the others can no longer be chosen.
    for (int i = 0; i < GetListedItemCount(); ++i) {
        CUpdateInfoListItemUI* item = GetItem(i);
        if (item == nullptr)
            continue;
        // Only items that need an update are affected; the rest keep their state and selection.
        const int state = item->GetUpdateState();
        if (state != setwnd::kStateNeedsUpdate && state != setwnd::kStateNeedsUpdateToo)
            continue;
        if (item->IsSelectedForUpdate())
            item->SetUpdateState(setwnd::kStateWaiting);
        else
            item->EnableSelection(false);
    }
    // Disabled so a confirmed update cannot be started a second time.
    if (ui::CControlUI* start = Find(setwnd::name::kStartUpdate))
        start->SetEnabled(false);
    ShowPage(setwnd::kListPage);
}

void CSetWnd::ShowPage(int page)
{
    if (ui::CControlUI* control = Find(setwnd::name::kUpdateTabs))
        if (auto* tabs = static_cast<ui::CTabLayoutUI*>(control->GetInterface(L"TabLayout")))
            tabs->SelectItem(page);
}

void CSetWnd::OnUpdateSelectionChanged()
{
    bool anySelected = false;
    // The loop stops at the first selected item.
    for (int i = 0; i < GetListedItemCount() && !anySelected; ++i)
        if (CUpdateInfoListItemUI* item = GetItem(i))
            anySelected = item->IsSelectedForUpdate();
    if (ui::CControlUI* start = Find(setwnd::name::kStartUpdate)) {
        // Enabled and visible together: with no selection, or an empty list, the start button is
        // hidden.
        start->SetEnabled(anySelected);
        start->SetVisible(anySelected);
    }
}

void CSetWnd::OnLanguageChosen()
{
    m_languageIndex = m_languageCombo->GetCurSel();
    // The main window applies the language and, while it does, tells this window (3089 back).
    ui::CMessageLoop* loop = GetMessageLoop();
    // The same message number returns from the owner and reaches OnLanguageChanged through
    // HandleCustomMessage.
    if (loop != nullptr && m_owner != nullptr && loop->IsWindow(m_owner))
        loop->SendMessage(m_owner, setwnd::kMsgLanguage, static_cast<ui::WPARAM>(m_languageIndex),
                          0);
}

void CSetWnd::OnLanguageChanged()
{
    // The status line's text is composed, not a resource text: compose it in the new language.
    if (m_status == setwnd::kStatusLatest)
        SetUpdateStatus(setwnd::kStatusLatest);
    // Invalidating and updating the layout redraws the resource texts in the new language.
    m_pm.Invalidate();
    if (ui::CControlUI* root = m_pm.GetRoot())
        root->NeedUpdate();
    m_pm.NeedUpdate();
}

// ---- messages -------------------------------------------------------------------------------------

ui::LRESULT CSetWnd::HandleCustomMessage(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam,
                                         bool& handled)
{
    // Assumed handled, then reset when no message matches, so the base class handles the rest.
    handled = true;
    if (msg == setwnd::kMsgLanguage) {
        OnLanguageChanged();
        return 0;
    }
    if (msg == shellframe::kMsgDpiChanged) {
        OnDpiChanged(wParam, lParam);
        return 0;
    }
    // The registered message has no fixed number, so its id is looked up by name on every call;
    // the same name always yields the same id.
    if (msg == ui::CMessageLoop::RegisterWindowMessage(std::wstring(msgname::kSettingsForward))) {
        OnUpdateMessage(wParam, lParam);
        return 0;
    }
    handled = false;
    return 0;
}

void CSetWnd::OnUpdateMessage(ui::WPARAM code, ui::LPARAM value)
{
    // Without a designated item every code is ignored, but the window is still asked to close.
    if (CUpdateInfoListItemUI* item = m_currentItem) {
        switch (code) {
            case setwnd::kUpdateSucceeded:
                OnUpdateSucceeded(*item);
                break;
            case setwnd::kUpdateEnded:
                // An update that already reported success keeps its state.
                // (1 is a result an update integration may keep; this window never sets it.)
                if (g_lastUpdateResult != setwnd::kLastResultSucceeded && g_lastUpdateResult != 1)
                    item->SetUpdateState(setwnd::kStateFailed);
                break;
            case setwnd::kUpdateFailed:
                // Resetting the result means a later "ended" report also marks the item failed;
                // after a success, "ended" leaves the item's state alone.
                g_lastUpdateResult = setwnd::kLastResultNone;
                item->SetUpdateState(setwnd::kStateFailed);
                break;
            case setwnd::kUpdateProgress:
                // lParam carries the progress value, narrowed to int.
                item->SetProgress(static_cast<int>(value));
                break;
            default:
                break;
        }
    }
    // Posted rather than sent, so the close runs after this handler returns and OnClose can still
    // refuse it.
    PostMessage(ui::WM_CLOSE, 0, 0);
}

void CSetWnd::OnUpdateSucceeded(CUpdateInfoListItemUI& item)
{
    // The available revision becomes the installed one, and the item is deselected.
    item.SetOldRevision(item.GetNewRevision());
    item.SetNewRevision(L"");
    item.SetUpdateState(setwnd::kStateUpdated);
    item.SelectForUpdate(false);
    g_lastUpdateResult = setwnd::kLastResultSucceeded;
    const std::vector<CUpdateInfoListItemUI*> counted = CountedItems();
    // While another counted item is selected and not yet updated, the status and selection stay as
    // they are; with A and B selected, A's success returns here.
    for (CUpdateInfoListItemUI* other : counted)
        if (other->IsSelectedForUpdate() && other->GetUpdateState() != setwnd::kStateUpdated)
            return;  // more selected items are still to come
    bool anyLeft = false;
    // When every selected item is done, each counted item not yet updated can be chosen again; if
    // B then succeeds with C left, the status shows updates found.
    for (CUpdateInfoListItemUI* other : counted) {
        if (other->GetUpdateState() == setwnd::kStateUpdated)
            continue;
        other->EnableSelection(true);
        anyLeft = true;
    }
    SetUpdateStatus(anyLeft ? setwnd::kStatusUpdatesFound : setwnd::kStatusLatest);
}

ui::LRESULT CSetWnd::OnClose(ui::UINT /*msg*/, ui::WPARAM /*wParam*/, ui::LPARAM /*lParam*/,
                             bool& handled)
{
    for (CUpdateInfoListItemUI* item : CountedItems()) {
        // A single counted item whose state forbids closing keeps the window open; with no counted
        // items the window always closes.
        if (!setwnd::StateAllowsClose(item->GetUpdateState())) {
            // An item is under way: the window stays open.
            handled = true;
            return 0;
        }
    }
    // Workers stop before the default close handling runs.
    m_workers.Stop();
    handled = false;
    return 0;
}

ui::LRESULT CSetWnd::OnSysCommand(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam, bool& handled)
{
    handled = true;
    // The low four bits of a system command's wParam are used by the system, hence the mask.
    if ((wParam & 0xFFF0) == ui::SC_CLOSE) {
        // The desktop's close of this window ends the program.
        m_workers.Stop();
        if (ui::CMessageLoop* loop = GetMessageLoop())
            loop->PostQuitMessage(0);
        return 0;
    }
    // The zoom state is compared across default handling, so the buttons are swapped only when it
    // really changed.
    const bool wasZoomed = IsZoomed();
    const ui::LRESULT result = CWindowWnd::HandleMessage(msg, wParam, lParam);
    if (GetHWND() != nullptr && IsZoomed() != wasZoomed)
        ShowSizeButtons();
    return result;
}

void CSetWnd::ShowSizeButtons()
{
    const bool zoomed = IsZoomed();
    // Maximise is shown while not zoomed and restore while zoomed.
    if (m_maxButton != nullptr)
        m_maxButton->SetVisible(!zoomed);
    if (m_restoreButton != nullptr)
        m_restoreButton->SetVisible(zoomed);
}

void CSetWnd::OnDpiChanged(ui::WPARAM wParam, ui::LPARAM lParam)
{
    // The DPI is taken from the low word of wParam.
    m_dpi = static_cast<int>(wParam & 0xFFFF);
    m_pm.SetDPI(m_dpi);
    m_pm.ResetDPIAssets();
    // A zero lParam leaves the window where it is; otherwise it points to the rectangle the window
    // moves to.
    if (lParam != 0)
        MoveWindow(*reinterpret_cast<const ui::UIRect*>(lParam));
    if (ui::CControlUI* root = m_pm.GetRoot())
        root->NeedUpdate();
}

}  // namespace dw
