/*
 * Checks how CMacroRecorder turns scan-code key events and mouse button reports into rows of an
 * action list, through ActionRows, an in-memory IRecordingTarget. Each test calls Start with a
 * time mode, a fixed delay and a start time. It then feeds OnKey or OnButton with a variant
 * (Append, Before, After or Replace) and inspects the rows, the delays, the selection and the
 * scroll count. A new row arrives with delay 0 and gets its real delay only when the next event is
 * recorded, through SetRowDelay on the row before it. Starting again drops any key still held.
 */
#include "platform/input/CMacroRecorder.h"

#include <gtest/gtest.h>

#include <vector>

#include "keyboard/MacroEventNames.h"
#include "model/MacroEventKinds.h"

namespace dw::platform {
namespace {

using namespace std::chrono_literals;
using Clock = CMacroRecorder::Clock;

// kA and kB are keys with rows, kLShift is recorded as the modifier input 0x02, and kUnknown
// (0x7F, extended) has no row, so the recorder drops it.
constexpr PcScanCode kA{0x1E, false};
constexpr PcScanCode kB{0x30, false};
constexpr PcScanCode kLShift{0x2A, false};
constexpr PcScanCode kUnknown{0x7F, true};
// The inputs that kA and kB come out as: kA as key usage 0x04, kB as 0x05.
constexpr RecordedInput kInputA{macroevent::kKey, 0x04};
constexpr RecordedInput kInputB{macroevent::kKey, 0x05};
constexpr RecordedInput kLeft{macroevent::kMouseButton, macroevent::kLeftButton};
constexpr RecordedInput kRight{macroevent::kMouseButton, macroevent::kRightButton};

// An action list in memory: the rows and the selection.
class ActionRows : public IRecordingTarget {
public:
    std::vector<RecordedRow> rows;
    std::optional<size_t> selected;
    // Counts ScheduleScrollToSelected calls; the real-time test expects four after four inserted
    // rows.
    int scrolls = 0;

    size_t RowCount() const override { return rows.size(); }
    std::optional<size_t> SelectedRow() const override { return selected; }
    void InsertRow(size_t at, const RecordedRow& row) override
    {
        rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(at), row);
    }
    // A delay set by the recorder always clears integerDelay, which only the first row of a fresh
    // recording starts with set.
    void SetRowDelay(size_t row, uint32_t delay) override
    {
        rows.at(row).delay = delay;
        rows.at(row).integerDelay = false;
    }
    void ReplaceRowInput(size_t row, const RecordedInput& input) override
    {
        rows.at(row).input = input;
    }
    void SelectRow(size_t row) override { selected = row; }
    void ScheduleScrollToSelected() override { ++scrolls; }

    std::vector<uint32_t> Delays() const
    {
        std::vector<uint32_t> delays;
        for (const RecordedRow& row : rows)
            delays.push_back(row.delay);
        return delays;
    }
};

class MacroRecorderTest : public testing::Test {
protected:
    // The recorder is given RecordedKeyInput for mapping scan codes to inputs; all event times
    // below are offsets from t0, a start point 1000 s past the clock's epoch.
    CMacroRecorder recorder{RecordedKeyInput};
    ActionRows list;
    const Clock::time_point t0 = Clock::time_point{} + 1000s;

    // Key ignores OnKey's result; tests that check whether an event was taken call OnKey directly.
    void Key(RecordVariant variant, PcScanCode key, bool down, std::chrono::milliseconds at)
    {
        recorder.OnKey(variant, key, down, t0 + at, list);
    }
};

TEST_F(MacroRecorderTest, AHeldKeyRecordsOneDownAndOneUp)
{
    // Repeated downs of a held key add no rows, so the first row's delay runs from the press at 10
    // ms to the release at 1500 ms, 1490, and the release, being last, keeps 0.
    recorder.Start(RecordTimeMode::RealTime, 50, t0);
    Key(RecordVariant::Append, kA, true, 10ms);
    for (int i = 1; i <= 30; ++i)
        Key(RecordVariant::Append, kA, true, 500ms + i * 33ms);  // auto-repeat for a second
    Key(RecordVariant::Append, kA, false, 1500ms);
    ASSERT_EQ(list.rows.size(), 2u);
    EXPECT_EQ(list.rows[0], (RecordedRow{kInputA, true, 1490, false}));
    EXPECT_EQ(list.rows[1], (RecordedRow{kInputA, false, 0, false}));
}

// Events at 700, 820, 1000 and 1090 ms give delays 120, 180, 90 and 0; the 700 ms before the first
// event in an empty list is kept nowhere. The selection ends on the last inserted row.
TEST_F(MacroRecorderTest, RealTimeKeepsTheTimeBetweenEventsNotTheTimeBeforeTheFirst)
{
    recorder.Start(RecordTimeMode::RealTime, 50, t0);
    Key(RecordVariant::Append, kA, true, 700ms);
    EXPECT_TRUE(list.rows[0].integerDelay) << "the first row of a fresh recording";
    Key(RecordVariant::Append, kA, false, 820ms);
    Key(RecordVariant::Append, kB, true, 1000ms);
    Key(RecordVariant::Append, kB, false, 1090ms);
    EXPECT_EQ(list.Delays(), (std::vector<uint32_t>{120, 180, 90, 0}));
    EXPECT_EQ(list.rows[2].input, kInputB);
    EXPECT_EQ(list.selected, 3u);
    EXPECT_EQ(list.scrolls, 4);
}

// With rows already present, the former last row takes the time from Start to the first new event,
// 300 ms, over its 0; the earlier row's 5 stays. The new row is not a fresh recording's first, so
// integerDelay is false.
TEST_F(MacroRecorderTest, AppendingGivesTheFormerLastActionTheTimeFromTheStart)
{
    list.rows = {{kInputB, true, 5, false}, {kInputB, false, 0, false}};
    recorder.Start(RecordTimeMode::RealTime, 50, t0);
    Key(RecordVariant::Append, kA, true, 300ms);
    EXPECT_EQ(list.Delays(), (std::vector<uint32_t>{5, 300, 0}));
    EXPECT_FALSE(list.rows[2].integerDelay);
}

TEST_F(MacroRecorderTest, TimeModes)
{
    struct Case {
        const char* what;
        RecordTimeMode mode;
        uint32_t fixed;
        std::vector<uint32_t> delays;
    };
    const Case cases[] = {
        {"fixed delay", RecordTimeMode::FixedDelay, 40, {40, 40, 40}},
        {"fixed delay above 16 bits", RecordTimeMode::FixedDelay, 70000, {65535, 65535, 65535}},
        {"no delay", RecordTimeMode::NoDelay, 40, {0, 0, 0}},
        {"real time, a long pause", RecordTimeMode::RealTime, 40, {65535, 65535, 0}},
    };
    // Each case starts from one row with delay 7, then a press at 70 s and a release at 140 s.
    // FixedDelay writes its value, clamped to 65535, on every row it touches, the last new row
    // included. NoDelay writes 0 even over the old 7. RealTime clamps the 70 000 ms gaps to 65535
    // and leaves the last row 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list = ActionRows{};
        list.rows = {{kInputB, true, 7, false}};
        recorder.Start(c.mode, c.fixed, t0);
        Key(RecordVariant::Append, kA, true, 70s);
        Key(RecordVariant::Append, kA, false, 140s);
        EXPECT_EQ(list.Delays(), c.delays);
    }
    // ParseFixedDelay reads leading digits ("120ms" gives 120), gives 0 for empty text and clamps
    // anything above 65535, however long the digits run.
    EXPECT_EQ(ParseFixedDelay("70000"), 65535u);
    EXPECT_EQ(ParseFixedDelay("120ms"), 120u);
    EXPECT_EQ(ParseFixedDelay(""), 0u);
    EXPECT_EQ(ParseFixedDelay("99999999999999999999999"), 65535u);
}

TEST_F(MacroRecorderTest, InsertBeforeTheFirstActionFillsInTheDelaysInOrder)
{
    list.rows = {{kInputB, true, 9, false}, {kInputB, false, 8, false}};
    list.selected = 0;
    recorder.Start(RecordTimeMode::RealTime, 50, t0);
    // Before inserts ahead of the selected row, each new row after the one inserted before it, so
    // event order is kept. Delays 160 − 100 = 60 and 200 − 160 = 40; the last inserted row stays
    // 0. The selection follows the originally selected row from 0 to 3.
    Key(RecordVariant::Before, kA, true, 100ms);
    Key(RecordVariant::Before, kA, false, 160ms);
    Key(RecordVariant::Before, kLShift, true, 200ms);
    ASSERT_EQ(list.rows.size(), 5u);
    EXPECT_EQ(list.rows[0], (RecordedRow{kInputA, true, 60, false}));
    EXPECT_EQ(list.rows[1], (RecordedRow{kInputA, false, 40, false}));
    EXPECT_EQ(list.rows[2], (RecordedRow{{macroevent::kModifier, 0x02}, true, 0, false}));
    EXPECT_EQ(list.rows[3].input, kInputB);
    EXPECT_EQ(list.selected, 3u) << "the action that was selected stays selected";
}

TEST_F(MacroRecorderTest, InsertAfterFollowsTheSelectedAction)
{
    list.rows = {{kInputB, true, 9, false}, {kInputB, false, 8, false}};
    list.selected = 0;
    // With FixedDelay 30, the selected row's delay 9 is overwritten, the new rows go right after
    // it, the selection moves to the last inserted row (2), and the row after them keeps its 8.
    recorder.Start(RecordTimeMode::FixedDelay, 30, t0);
    Key(RecordVariant::After, kA, true, 100ms);
    Key(RecordVariant::After, kA, false, 160ms);
    ASSERT_EQ(list.rows.size(), 4u);
    EXPECT_EQ(list.Delays(), (std::vector<uint32_t>{30, 30, 30, 8}));
    EXPECT_EQ(list.rows[1].input, kInputA);
    EXPECT_EQ(list.rows[3].input, kInputB);
    EXPECT_EQ(list.selected, 2u);
}

TEST_F(MacroRecorderTest, VariantsThatNeedASelectionIgnoreEventsWithoutOne)
{
    list.rows = {{kInputB, true, 9, false}};
    recorder.Start(RecordTimeMode::RealTime, 50, t0);
    // Without a selection, Before, After and Replace all return false and leave the list as it
    // was.
    for (RecordVariant variant :
         {RecordVariant::Before, RecordVariant::After, RecordVariant::Replace})
        EXPECT_FALSE(recorder.OnKey(variant, kA, true, t0, list));
    EXPECT_EQ(list.rows.size(), 1u);
}

TEST_F(MacroRecorderTest, ReplaceChangesOnlyTheKeyOfTheSelectedAction)
{
    list.rows = {{kInputB, false, 77, false}};
    list.selected = 0;
    recorder.Start(RecordTimeMode::NoDelay, 50, t0);
    // Replace swaps only the input: the row's pressed flag (false) and its delay 77 stay even when
    // the event is a press, and a mouse button can replace a key.
    Key(RecordVariant::Replace, kA, true, 10ms);
    EXPECT_EQ(list.rows[0], (RecordedRow{kInputA, false, 77, false}));
    Key(RecordVariant::Replace, kLShift, false, 20ms);
    EXPECT_EQ(list.rows[0], (RecordedRow{{macroevent::kModifier, 0x02}, false, 77, false}));
    recorder.OnButton(RecordVariant::Replace, RecordedButton::Right, true, false, t0, list);
    EXPECT_EQ(list.rows[0], (RecordedRow{kRight, false, 77, false}));
}

TEST_F(MacroRecorderTest, AFullListTakesNoMoreRowsButReplacingWorks)
{
    list.rows.assign(kMaxRecordedRows, RecordedRow{kInputB, true, 1, false});
    list.selected = 5;
    recorder.Start(RecordTimeMode::RealTime, 50, t0);
    // At kMaxRecordedRows every inserting variant returns false, while Replace still changes row
    // 5.
    for (RecordVariant variant :
         {RecordVariant::Append, RecordVariant::Before, RecordVariant::After})
        EXPECT_FALSE(recorder.OnKey(variant, kA, true, t0, list));
    EXPECT_EQ(list.rows.size(), kMaxRecordedRows);
    EXPECT_TRUE(recorder.OnKey(RecordVariant::Replace, kA, true, t0, list));
    EXPECT_EQ(list.rows[5].input, kInputA);
}

TEST_F(MacroRecorderTest, MouseReportsRepeatedOrOnTheStopButtonAreDropped)
{
    recorder.Start(RecordTimeMode::NoDelay, 50, t0);
    // A report equal to the last one for that button is dropped, and onStop drops left-button
    // reports only; the five kept rows are left down, right down, left up, right up and right
    // down.
    auto button = [&](RecordedButton b, bool down, bool onStop = false) {
        return recorder.OnButton(RecordVariant::Append, b, down, onStop, t0, list);
    };
    EXPECT_TRUE(button(RecordedButton::Left, true));
    EXPECT_FALSE(button(RecordedButton::Left, true)) << "the same report twice";
    EXPECT_TRUE(button(RecordedButton::Right, true));
    EXPECT_TRUE(button(RecordedButton::Left, false));
    EXPECT_TRUE(button(RecordedButton::Right, false));
    EXPECT_FALSE(button(RecordedButton::Left, true, true)) << "pressing stop";
    EXPECT_FALSE(button(RecordedButton::Left, false, true));
    EXPECT_TRUE(button(RecordedButton::Right, true, true)) << "only the left button stops";
    ASSERT_EQ(list.rows.size(), 5u);
    EXPECT_EQ(list.rows[0].input, kLeft);
    EXPECT_EQ(list.rows[2], (RecordedRow{kLeft, false, 0, false}));
}

TEST_F(MacroRecorderTest, KeysWithoutARowAreDroppedAndAStopForgetsHeldKeys)
{
    recorder.Start(RecordTimeMode::NoDelay, 50, t0);
    EXPECT_FALSE(recorder.OnKey(RecordVariant::Append, kUnknown, true, t0, list));
    Key(RecordVariant::Append, kA, true, 1ms);  // stopped before A is released
    // The held state of A from the first recording does not carry over, so A's press after the
    // restart is a new press, not a repeat.
    recorder.Start(RecordTimeMode::NoDelay, 50, t0 + 5s);
    Key(RecordVariant::Append, kA, true, 6s);
    EXPECT_EQ(list.rows.size(), 2u) << "the first press of the next recording counts";
}

}  // namespace
}  // namespace dw::platform
