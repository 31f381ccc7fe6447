// The settings window on the headless backend, with the program's skin and language list and a
// check date file in a folder of its own: the check date, the language exchange with the owner,
// the update items' states, the update messages and the close rule, DPI, and the workers.

#include <gtest/gtest.h>

#include <json/value.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <utility>

#include "../frame/FrameTestSupport.h"
#include "profiles/JsonDocument.h"
#include "shell/RegisteredMessages.h"
#include "shell/frame/ShellFrameMessages.h"
#include "shell/settings/CComboEditContainerElementUI.h"
#include "shell/settings/CSetWnd.h"
#include "shell/settings/CUpdateInfoListItemUI.h"
#include "shell/settings/UpdateRows.h"
#include "shell/settings/UpdateStates.h"
#include "support/TempFolder.h"
#include "ui/core/COptionUI.h"
#include "ui/core/CTabLayoutUI.h"
#include "ui/core/UIWindowStyles.h"
#include "ui/core/controls/CComboUI.h"

namespace dw::test {
namespace {

namespace fs = std::filesystem;

// The window receives the day through the clock lambda in Open. kFirstDay is written and shown as
// "2025-1-7", with no leading zeros.
constexpr LocalDate kFirstDay{2025, 1, 7};
constexpr LocalDate kLaterDay{2025, 11, 23};

// The main window's side of the exchange: it records what it gets and, like the main window,
// answers a language choice with 3089 to the settings window.
class RecordingOwner : public OwnerWindow {
public:
    // Pairs of message and wParam, kept in the order they arrive.
    std::vector<std::pair<ui::UINT, ui::WPARAM>> messages;
    // Open sets this after the window is created. While it is null, a language message is recorded
    // but not answered.
    ui::HWND settings = nullptr;

    ui::LRESULT HandleCustomMessage(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam,
                                    bool& handled) override
    {
        // Only these two messages are recorded and handled here. Every other message falls through
        // to the base owner.
        if (msg == setwnd::kMsgLanguage || msg == setwnd::kMsgClearSettingsBadge) {
            messages.emplace_back(msg, wParam);
            // The answer is sent synchronously, so it reaches the settings window while that
            // window's own send to the owner is still in progress.
            if (msg == setwnd::kMsgLanguage && settings != nullptr)
                GetMessageLoop()->SendMessage(settings, setwnd::kMsgLanguage, 0, 0);
            handled = true;
            return 0;
        }
        return OwnerWindow::HandleCustomMessage(msg, wParam, lParam, handled);
    }

    size_t Count(ui::UINT msg) const
    {
        return static_cast<size_t>(std::count_if(messages.begin(), messages.end(),
                                                 [msg](auto& m) { return m.first == msg; }));
    }
};

// Each test gets a headless backend and message loop, an owner window, and paths into a temporary
// folder. Tests that open the window more than once destroy it between openings.
class SetWndTest : public ::testing::Test {
protected:
    // The owner is created before any settings window, because Open passes its handle. The last
    // update result is kept on the class, not on a window, so it is reset here to keep one test's
    // result out of the next.
    void SetUp() override
    {
        UseProgramSkin();
        m_paths.languageList =
            platform::Utf8ToWide(std::string(DW_RESOURCES_DIR) + "/DefaultData/Language.config");
        m_paths.updateTime = (m_folder / "updatetime.config").wstring();
        ASSERT_TRUE(owner.Create(loop, nullptr, L"owner", ui::WS_POPUP | ui::WS_VISIBLE, 0,
                                 {100, 100, 1100, 740}));
        CSetWnd::SetLastUpdateResult(setwnd::kLastResultNone);
    }

    // The settings window is released before its owner is destroyed. The loop then runs until
    // idle, so messages posted by either destruction are handled before the backend goes away.
    void TearDown() override
    {
        window.reset();
        owner.DestroyWindow();
        loop.RunUntilIdle();
    }

    // Opens the window as the main window does (not modally: the test drives the loop).
    CSetWnd& Open(std::vector<ModelNameEntry> rows = {}, LocalDate today = kFirstDay,
                  int languageIndex = 0)
    {
        // The clock lambda captures the day by value, so every read of the date in this window
        // gives the same day.
        window = std::make_unique<CSetWnd>(m_paths, [today] { return today; });
        EXPECT_TRUE(window->Create(loop, owner.GetHWND(), setwnd::kCaption,
                                   ui::WS_POPUP | ui::WS_VISIBLE, ui::WS_EX_TOOLWINDOW,
                                   {0, 0, setwnd::kWidth, setwnd::kHeight}));
        // The density is set to 96 before the owner, language and rows, so the window starts from
        // the base density.
        window->SetWindowDpi(96);
        window->SetOwnerAndLanguage(owner.GetHWND(), languageIndex);
        window->SetModelRows(std::move(rows));
        owner.settings = window->GetHWND();
        loop.RunUntilIdle();  // "windowinit"
        return *window;
    }

    // Rows for three items: the keyboard, the mouse and the program.
    static std::vector<ModelNameEntry> ThreeRows()
    {
        // Two device readings give three rows, because the program adds a row of its own. A
        // version of 0x0110 shows as "1.10".
        return CollectUpdateRows(std::vector<DeviceVersionReading>{
            {0, 0, true, false, true, 0x0110}, {1, 1, true, false, true, 0x0105}});
    }

    // The CSetWnd object outlives its window, so whether the window is open is asked of the loop
    // by handle.
    bool IsOpen() const { return window != nullptr && loop.IsWindow(window->GetHWND()); }

    ui::CControlUI* Find(const wchar_t* name)
    {
        return window->GetPaintManager().FindControl(name);
    }

    // The update message is found by its registered name. The update code travels as wParam and
    // the value, such as a percentage, as lParam.
    void SendUpdate(ui::WPARAM code, ui::LPARAM value = 0)
    {
        const ui::UINT message =
            ui::CMessageLoop::RegisterWindowMessage(std::wstring(msgname::kSettingsForward));
        window->SendMessage(message, code, value);
    }

    std::string ReadFile(const fs::path& path)
    {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Member order matters: the backend is constructed before the loop that uses it, and m_temp
    // before m_folder, which reads its path.
    ui::headless::CHeadlessBackend backend;
    ui::CMessageLoop loop{backend};
    RecordingOwner owner;
    std::unique_ptr<CSetWnd> window;
    SetWndPaths m_paths;
    const dw::test::TempFolder m_temp{"setwnd"};
    const fs::path m_folder = m_temp.Path();
};

// ---- check date ---------------------------------------------------------------------------------

TEST_F(SetWndTest, TheFirstOpeningWritesTheDateAndLaterOpeningsKeepIt)
{
    // The first opening finds no date file, so it stores the day it is given. The later opening,
    // 320 days on, still reads and keeps the stored "2025-1-7".
    Open({}, kFirstDay);
    EXPECT_EQ(window->GetLastCheckDate(), L"2025-1-7");
    const Json::Value stored = ReadJsonDocument(m_paths.updateTime);
    EXPECT_EQ(stored["updatelasttime"]["value"].asString(), "2025-1-7");
    window->DestroyWindow();

    Open({}, kLaterDay);
    EXPECT_EQ(window->GetLastCheckDate(), L"2025-1-7");
    EXPECT_EQ(ReadJsonDocument(m_paths.updateTime)["updatelasttime"]["value"].asString(),
              "2025-1-7");
}

// A well-formed object whose date value is missing or not a string is simply rewritten. A document
// that is not an object, or cannot be parsed at all, is first kept aside as a .bad file.
TEST_F(SetWndTest, AFileWithoutAUsableDateIsTreatedAsMissing)
{
    struct Case {
        const char* content;
        bool keptAside;  // the old bytes are kept beside the new file
    };
    const Case cases[] = {
        {R"({"updatelasttime": {"value": null}})", false},
        {R"({"updatelasttime": {}})", false},
        {R"({"updatelasttime": "2024-2-2"})", false},
        {R"({"updatelasttime": {"value": 20240202}})", false},
        {R"(["updatelasttime", {"value": "2024-2-2"}])", true},
        {R"("2024-2-2")", true},
        {"not a document", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        // The folder is emptied for every case, so a .bad file left by an earlier case is not
        // counted again.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        std::ofstream(m_folder / "updatetime.config") << c.content;
        Open({}, kLaterDay);
        EXPECT_EQ(window->GetLastCheckDate(), L"2025-11-23");
        EXPECT_EQ(ReadJsonDocument(m_paths.updateTime)["updatelasttime"]["value"].asString(),
                  "2025-11-23");
        size_t aside = 0;
        // Exactly one .bad file is expected when the old content was kept aside, and none
        // otherwise.
        for (const auto& entry : fs::directory_iterator(m_folder))
            aside += entry.path().extension() == ".bad" ? 1 : 0;
        EXPECT_EQ(aside, c.keptAside ? 1u : 0u);
        window->DestroyWindow();
    }
}

TEST_F(SetWndTest, TheStatusLineSaysTheInstalledVersionsAreTheLatestKnown)
{
    Open(ThreeRows());
    EXPECT_EQ(window->GetUpdateStatus(), setwnd::kStatusLatest);
    // The status text is the language's text for "latest" followed by the stored check date.
    const std::wstring latest = ui::CResourceManager::GetInstance().GetText(L"UpdateIsLastText");
    EXPECT_EQ(Find(setwnd::name::kStatusText)->GetText(), latest + L"2025-1-7");
    EXPECT_FALSE(Find(setwnd::name::kStatusRing)->IsVisible());
    EXPECT_TRUE(Find(setwnd::name::kStatusImage)->IsVisible());
    EXPECT_EQ(owner.Count(setwnd::kMsgClearSettingsBadge), 1u)
        << "status 4 clears the settings button's badge";

    // A new language rebuilds the composed text.
    ASSERT_TRUE(ui::CResourceManager::GetInstance().LoadLanguage(L"lan_cn.xml"));
    window->SendMessage(setwnd::kMsgLanguage, 0, 0);
    EXPECT_EQ(Find(setwnd::name::kStatusText)->GetText(),
              ui::CResourceManager::GetInstance().GetText(L"UpdateIsLastText") + L"2025-1-7");
    EXPECT_NE(Find(setwnd::name::kStatusText)->GetText(), latest + L"2025-1-7");
    ASSERT_TRUE(ui::CResourceManager::GetInstance().LoadLanguage(L"lan_en.xml"));
}

// ---- the update list ------------------------------------------------------------------------------

TEST_F(SetWndTest, EveryRowBecomesAnItemWithItsInstalledVersion)
{
    // Items follow the row order: the mouse first, then the keyboard, then the program.
    Open(ThreeRows());
    ASSERT_EQ(window->GetListedItemCount(), 3);
    const std::pair<const wchar_t*, const wchar_t*> expected[] = {
        {L"MS", L"1.10"},
        {L"Dunwake 75 tri-mode", L"1.05"},
        {L"Dunwake program", L"" DW_VERSION_STRING}};
    for (int i = 0; i < 3; ++i) {
        CUpdateInfoListItemUI* item = window->GetItem(i);
        ASSERT_NE(item, nullptr);
        ui::CControlUI* name =
            window->GetPaintManager().FindSubControlByName(item, updateitem::kCheckBox);
        EXPECT_EQ(name->GetText(), expected[i].first);
        EXPECT_EQ(item->GetOldRevision(), expected[i].second);
        EXPECT_EQ(item->GetNewRevision(), L"");
        EXPECT_FALSE(window->GetPaintManager()
                         .FindSubControlByName(item, updateitem::kNewRevision)
                         ->IsVisible());
        EXPECT_EQ(item->GetUpdateState(), setwnd::kStateNoUpdate);
    }
    // Without an update source, the item count is zero even though three items are listed.
    EXPECT_EQ(window->GetItemCount(), 0)
        << "nothing counts for the close rule without an update source";
    EXPECT_EQ(window->GetCurrentItem(), nullptr);
}

TEST_F(SetWndTest, EachItemStateShowsItsTextMarksAndColours)
{
    Open(ThreeRows());
    CUpdateInfoListItemUI& item = *window->GetItem(0);
    ui::CPaintManagerUI& pm = window->GetPaintManager();
    auto* box = static_cast<ui::COptionUI*>(
        pm.FindSubControlByName(&item, updateitem::kCheckBox)->GetInterface(L"Option"));
    // Progress is set once before the loop, so each busy state can be checked for "42%".
    item.SetProgress(42);
    // From 8 down to 0, so that every state is a change.
    for (int state = setwnd::kStateFailed; state >= setwnd::kStateNoUpdate; --state) {
        SCOPED_TRACE(state);
        // The look of each state comes from one table, so the item's text, marks and colours are
        // compared against that table rather than against constants.
        const setwnd::ItemStateLook look = *setwnd::LookOfItemState(state);
        item.SetUpdateState(state);
        EXPECT_EQ(item.GetUpdateState(), state);
        EXPECT_EQ(pm.FindSubControlByName(&item, updateitem::kStatusText)->GetText(),
                  ui::CResourceManager::GetInstance().GetText(look.statusTextKey));
        EXPECT_EQ(pm.FindSubControlByName(&item, updateitem::kBusy)->IsVisible(), look.busy);
        EXPECT_EQ(pm.FindSubControlByName(&item, updateitem::kProgressText)->IsVisible(),
                  look.busy);
        EXPECT_EQ(pm.FindSubControlByName(&item, updateitem::kDoneMark)->IsVisible(), look.done);
        EXPECT_EQ(box->IsEnabled(), look.selectable);
        EXPECT_EQ(box->GetTextColor(), look.textColor);
        EXPECT_EQ(box->GetSelectedTextColor(), look.textColor);
        EXPECT_EQ(box->GetDisabledTextColor(), look.disabledTextColor);
        if (look.busy) {
            EXPECT_EQ(pm.FindSubControlByName(&item, updateitem::kProgressText)->GetText(), L"42%");
        }
    }
    // A number that is no state changes nothing.
    item.SetUpdateState(9);
    EXPECT_EQ(item.GetUpdateState(), setwnd::kStateNoUpdate);
}

// Setting the state an item already has is a no-op. Controls changed by hand since the last change
// keep their changed values.
TEST_F(SetWndTest, SettingTheStateAnItemHasChangesNothing)
{
    Open(ThreeRows());
    CUpdateInfoListItemUI& item = *window->GetItem(1);
    ui::CPaintManagerUI& pm = window->GetPaintManager();
    ui::CControlUI* box = pm.FindSubControlByName(&item, updateitem::kCheckBox);
    ui::CControlUI* status = pm.FindSubControlByName(&item, updateitem::kStatusText);
    item.SetUpdateState(setwnd::kStateNeedsUpdate);
    // Someone changed the look since: the same state again must not put it back.
    box->SetTextColor(0xFF123456);
    status->SetText(L"changed");
    box->SetEnabled(false);
    item.SetUpdateState(setwnd::kStateNeedsUpdate);
    EXPECT_EQ(box->GetTextColor(), 0xFF123456u);
    EXPECT_EQ(status->GetText(), L"changed");
    EXPECT_FALSE(box->IsEnabled());
}

TEST_F(SetWndTest, ConfirmingMovesSelectedItemsToWaitingAndLocksTheOthers)
{
    struct Case {
        const char* what;
        std::array<int, 3> states;
        std::array<bool, 3> selected;
        std::array<int, 3> statesAfter;
        std::array<bool, 3> selectableAfter;
    };
    // Selected items needing an update (states 1 and 2) move to 3. Unselected ones keep their
    // state. After confirming, only items in state 8 stay selectable.
    const Case cases[] = {
        {"no item needs an update",
         {0, 7, 8},
         {false, false, false},
         {0, 7, 8},
         {false, false, true}},
        {"one selected, one not",
         {1, 2, 0},
         {true, false, false},
         {3, 2, 0},
         {false, false, false}},
        {"both selected", {1, 2, 8}, {true, true, false}, {3, 3, 8}, {false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(ThreeRows());
        for (int i = 0; i < 3; ++i) {
            window->GetItem(i)->SetUpdateState(c.states[static_cast<size_t>(i)]);
            window->GetItem(i)->SelectForUpdate(c.selected[static_cast<size_t>(i)]);
        }
        // The start button is shown only when at least one item is selected.
        const bool anySelected = c.selected[0] || c.selected[1] || c.selected[2];
        ui::CControlUI* start = Find(setwnd::name::kStartUpdate);
        EXPECT_EQ(start->IsVisible(), anySelected);
        auto* tabs = static_cast<ui::CTabLayoutUI*>(
            Find(setwnd::name::kUpdateTabs)->GetInterface(L"TabLayout"));
        // With nothing selected, the start button is hidden, so the confirm page is reached by
        // selecting its tab directly.
        if (anySelected) {
            ASSERT_TRUE(ClickControl(backend, window->GetHWND(), setwnd::name::kStartUpdate));
            EXPECT_EQ(tabs->GetCurSel(), setwnd::kConfirmPage);
        } else {
            tabs->SelectItem(setwnd::kConfirmPage);
        }
        // Confirming always returns to the list page and disables the start button, whatever was
        // selected.
        ASSERT_TRUE(ClickControl(backend, window->GetHWND(), setwnd::name::kConfirmUpdate));
        EXPECT_EQ(tabs->GetCurSel(), setwnd::kListPage);
        EXPECT_FALSE(start->IsEnabled());
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            CUpdateInfoListItemUI* item = window->GetItem(i);
            EXPECT_EQ(item->GetUpdateState(), c.statesAfter[static_cast<size_t>(i)]);
            EXPECT_EQ(window->GetPaintManager()
                          .FindSubControlByName(item, updateitem::kCheckBox)
                          ->IsEnabled(),
                      c.selectableAfter[static_cast<size_t>(i)]);
        }
        window->DestroyWindow();
    }
}

// ---- update messages and closing -----------------------------------------------------------------

TEST_F(SetWndTest, WithNoItemCountedEveryUpdateMessageClosesTheWindow)
{
    // No item count is set, so no item keeps the window open. Any update code closes it, including
    // 9, even while item 0 is updating.
    for (ui::WPARAM code : {1u, 2u, 3u, 4u, 9u}) {
        SCOPED_TRACE(code);
        Open(ThreeRows());
        window->SetCurrentItem(window->GetItem(0));
        window->GetItem(0)->SetUpdateState(setwnd::kStateUpdating);
        SendUpdate(code, 50);
        loop.RunUntilIdle();
        EXPECT_FALSE(IsOpen());
    }
}

TEST_F(SetWndTest, UpdateCodesActOnTheCurrentItem)
{
    Open(ThreeRows());
    CUpdateInfoListItemUI& item = *window->GetItem(0);
    // Items 0 and 1 count for the close rule.
    window->SetItemCount(2);
    window->SetCurrentItem(&item);
    item.SetNewRevision(L"1.11");
    item.SetUpdateState(setwnd::kStateUpdating);

    SendUpdate(setwnd::kUpdateProgress, 64);
    EXPECT_EQ(item.GetProgress(), 64);
    EXPECT_EQ(
        window->GetPaintManager().FindSubControlByName(&item, updateitem::kProgressText)->GetText(),
        L"64%");
    loop.RunUntilIdle();
    EXPECT_TRUE(IsOpen()) << "item 0 is updating (state 6): the window stays open";

    // Success, then the end of the same update: the item stays updated.
    SendUpdate(setwnd::kUpdateSucceeded);
    SendUpdate(setwnd::kUpdateEnded);
    EXPECT_EQ(item.GetUpdateState(), setwnd::kStateUpdated);
    EXPECT_EQ(item.GetOldRevision(), L"1.11");
    EXPECT_EQ(item.GetNewRevision(), L"");
    EXPECT_FALSE(item.IsSelectedForUpdate());
    EXPECT_EQ(CSetWnd::GetLastUpdateResult(), setwnd::kLastResultSucceeded);
    // Item 1 (state 0) is counted and not updated: it can be chosen again, and updates are known.
    EXPECT_TRUE(window->GetPaintManager()
                    .FindSubControlByName(window->GetItem(1), updateitem::kCheckBox)
                    ->IsEnabled());
    // One counted item is still in state 0, so the window reports that updates were found.
    EXPECT_EQ(window->GetUpdateStatus(), setwnd::kStatusUpdatesFound);
    loop.RunUntilIdle();
    EXPECT_TRUE(IsOpen()) << "item 1 in state 0 keeps the window open";
}

TEST_F(SetWndTest, AFailureMarksTheItemAndTheEndOfAFailedUpdateToo)
{
    Open(ThreeRows());
    CUpdateInfoListItemUI& item = *window->GetItem(2);
    window->SetCurrentItem(&item);
    item.SetUpdateState(setwnd::kStateUpdating);
    // A failure sets state 8 and leaves the last result at none.
    SendUpdate(setwnd::kUpdateFailed);
    EXPECT_EQ(item.GetUpdateState(), setwnd::kStateFailed);
    EXPECT_EQ(CSetWnd::GetLastUpdateResult(), setwnd::kLastResultNone);

    // The item is put back to updating, yet the end code still marks it failed, because the
    // failure of the same update is remembered.
    item.SetUpdateState(setwnd::kStateUpdating);
    SendUpdate(setwnd::kUpdateEnded);
    EXPECT_EQ(item.GetUpdateState(), setwnd::kStateFailed);
}

TEST_F(SetWndTest, TheCloseRuleKeepsTheWindowWhileACountedItemIsBusy)
{
    // With one counted item, states 1, 2, 7 and 8 let the window close. States 0, 3, 4, 5 and 6
    // keep it open.
    const std::pair<int, bool> cases[] = {{0, false}, {1, true},  {2, true}, {3, false}, {4, false},
                                          {5, false}, {6, false}, {7, true}, {8, true}};
    for (const auto& [state, closes] : cases) {
        SCOPED_TRACE(state);
        Open(ThreeRows());
        window->SetItemCount(1);
        window->GetItem(0)->SetUpdateState(state);
        // The close is posted, not sent, so it takes effect only when the loop runs.
        window->PostMessage(ui::WM_CLOSE, 0, 0);
        loop.RunUntilIdle();
        EXPECT_EQ(IsOpen(), !closes);
        window->DestroyWindow();
    }
}

TEST_F(SetWndTest, TheDesktopsCloseEndsTheProgramWhileTheCloseButtonOnlyClosesTheWindow)
{
    Open();
    // The worker waits on its stop event for an hour, so the test finishes quickly only if the
    // close button signals the event.
    window->GetWorkers().Start(0, [](CStopEvent& stop) { stop.WaitFor(std::chrono::hours(1)); });
    ASSERT_TRUE(ClickControl(backend, window->GetHWND(), setwnd::name::kCloseButton));
    loop.RunUntilIdle();
    EXPECT_FALSE(IsOpen());
    EXPECT_FALSE(loop.IsQuitRequested());
    EXPECT_FALSE(window->GetWorkers().IsCreated()) << "the close button stops the workers";

    Open();
    // A close from the desktop asks the whole loop to quit, unlike the close button above.
    window->SendMessage(ui::WM_SYSCOMMAND, ui::SC_CLOSE, 0);
    EXPECT_TRUE(loop.IsQuitRequested());
}

TEST_F(SetWndTest, StoppingTheWorkersWaitsForEachToEndByItselfAndOnlyOnce)
{
    CSetWndWorkers workers;
    // The workers must be created before Start.
    workers.Create();
    // A worker waiting an hour on its stop event ends as soon as the event is set.
    ASSERT_TRUE(workers.Start(1, [](CStopEvent& stop) { stop.WaitFor(std::chrono::hours(1)); }));
    EXPECT_FALSE(workers.Start(1, [](CStopEvent&) {})) << "one worker per slot";
    // Stop returns how many workers it stopped: one the first time, none the second time.
    EXPECT_EQ(workers.Stop(), 1u);
    EXPECT_EQ(workers.Stop(), 0u);
    EXPECT_FALSE(workers.Start(0, [](CStopEvent&) {})) << "no slots after stopping";
}

// ---- language ---------------------------------------------------------------------------------------

TEST_F(SetWndTest, ChoosingALanguageSendsItsIndexToTheOwnerEvenWhenItIsCurrent)
{
    // The pairs include choosing the current language, in both directions, as well as real
    // changes.
    const std::pair<int, int> cases[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (const auto& [current, chosen] : cases) {
        SCOPED_TRACE(std::to_string(current) + " -> " + std::to_string(chosen));
        owner.messages.clear();
        Open({}, kFirstDay, current);
        auto* combo =
            static_cast<ui::CComboUI*>(Find(setwnd::name::kLanguageCombo)->GetInterface(L"Combo"));
        // The program's language list has two entries; index 1 is Simplified Chinese.
        ASSERT_EQ(combo->GetCount(), 2);
        EXPECT_EQ(combo->GetCurSel(), current);
        EXPECT_EQ(combo->GetItemAt(1)->GetText(), L"简体中文");
        if (current != chosen) {
            ASSERT_TRUE(combo->SelectItem(chosen, true, true));
        } else {
            // The combo raises nothing for its current item; the window must not filter a
            // selection that reaches it all the same.
            window->GetPaintManager().SendNotify(combo, ui::notify::kItemSelect,
                                                 static_cast<ui::WPARAM>(chosen),
                                                 static_cast<ui::LPARAM>(chosen));
        }
        // The owner answers with the language message, but sends it to the settings window. The
        // owner therefore records exactly one language message per choice.
        ASSERT_EQ(owner.Count(setwnd::kMsgLanguage), 1u);
        const auto sent = std::find_if(owner.messages.begin(), owner.messages.end(),
                                       [](auto& m) { return m.first == setwnd::kMsgLanguage; });
        EXPECT_EQ(sent->second, static_cast<ui::WPARAM>(chosen));
        EXPECT_EQ(window->GetLanguageIndex(), chosen);
        window->DestroyWindow();
    }
}

TEST_F(SetWndTest, ALanguageListThatIsNotAnObjectLeavesTheComboEmpty)
{
    for (const char* content : {R"([{"Language": []}])", "{", R"({"Language": {}})"}) {
        SCOPED_TRACE(content);
        // The path is changed before Open, because the window takes its paths when it is
        // constructed.
        const fs::path list = m_folder / "Language.config";
        std::ofstream(list) << content;
        m_paths.languageList = list.wstring();
        Open();
        auto* combo =
            static_cast<ui::CComboUI*>(Find(setwnd::name::kLanguageCombo)->GetInterface(L"Combo"));
        EXPECT_EQ(combo->GetCount(), 0);
        window->DestroyWindow();
    }
}

// ---- DPI -------------------------------------------------------------------------------------------

TEST_F(SetWndTest, OnlyTheAcceptedDensitiesAreApplied)
{
    // 96, 144 and 48 are applied. A rejected density, such as 100 or 0, sets 96 rather than
    // keeping the previous value: 144 followed by 100 ends at 96.
    struct Case {
        std::vector<int> asked;
        int applied;
    };
    const Case cases[] = {{{96}, 96},       {{100}, 96}, {{144}, 144},
                          {{144, 100}, 96}, {{48}, 48},  {{192, 0}, 96}};
    for (const Case& c : cases) {
        Open();
        for (int dpi : c.asked)
            window->SetWindowDpi(dpi);
        EXPECT_EQ(window->GetWindowDpi(), c.applied);
        EXPECT_EQ(window->GetPaintManager().GetDPI(), c.applied);
        // The client width scales with the density, so at 144 it is 1.5 times kWidth.
        EXPECT_EQ(window->GetClientRect().GetWidth(), setwnd::kWidth * c.applied / 96);
        window->DestroyWindow();
    }
}

TEST_F(SetWndTest, ADensityChangeTakesTheSuggestedRectangle)
{
    Open();
    // The suggested rectangle is 945 by 750 at (200, 150), and the window must take it exactly as
    // given.
    const ui::UIRect suggested{200, 150, 200 + 945, 150 + 750};
    // wParam carries the new density, and lParam points to the suggested rectangle.
    window->SendMessage(shellframe::kMsgDpiChanged, 144, reinterpret_cast<ui::LPARAM>(&suggested));
    EXPECT_EQ(window->GetPaintManager().GetDPI(), 144);
    EXPECT_EQ(window->GetWindowRect(), suggested);
}

// ---- list elements for layouts ------------------------------------------------------------------------

TEST_F(SetWndTest, TheComboEditElementTakesItsContentFromItsLayout)
{
    Open();
    auto* element = new CComboEditContainerElementUI();
    auto* list =
        static_cast<ui::CContainerUI*>(Find(setwnd::name::kUpdateList)->GetInterface(L"Container"));
    ASSERT_NE(list, nullptr);
    // The element's text and edit children are looked up only once it has been added to a list in
    // the window, so they can be checked only after Add.
    list->Add(element);
    ASSERT_NE(element->GetFirstText(), nullptr);
    EXPECT_EQ(element->GetFirstText()->GetName(), L"text1");
    EXPECT_EQ(element->GetSecondText()->GetName(), L"text2");
    EXPECT_EQ(element->GetDelayEdit()->GetName(), L"delay_edit");
    // The element accepts a normal image attribute like any other list element.
    EXPECT_EQ(element->SetAttribute(L"normalimage", L"common/nothing.png"),
              ui::AttributeResult::Ok);
}

}  // namespace
}  // namespace dw::test
