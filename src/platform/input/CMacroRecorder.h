#pragma once

// The macro recorder: turns the key and mouse-button reports of the input hook into rows of the
// macro editor's action list while a recording runs. It is pure logic: time comes with each
// report, the key translation is handed in, and the action list is reached through
// IRecordingTarget, so every rule can be checked by feeding events.
//
// Rules, per report:
// - a key press equal to the last held key of its variant is auto-repeat and dropped; a release
//   of that key clears it (and is recorded);
// - the same mouse report twice in a row (same button, same direction) is recorded once; a
//   left-button report on the stop button is dropped, so stopping is not recorded;
// - a list of kMaxRecordedRows rows takes no more rows (replacing still works);
// - the new row's delay: the first row of the list gets 0 (stored as the integer 0 until the
//   macro is saved); any other row gets the fixed delay in the fixed-delay mode, else 0, and the
//   row before it gets the time since the previous event (real time), the fixed delay, or 0;
// - append puts the row at the end; insert-before puts it in front of the selected row and
//   keeps that row selected; insert-after puts it behind the selected row and selects the new
//   one; replace changes only the selected row's key or button.
// Every start sets the time mode, the start time and the fixed delay, and forgets the last held
// key and last mouse report of each variant.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "model/MacroEventKinds.h"
#include "platform/input/EvdevScanCodes.h"

namespace dw::platform {

// An action list holds at most this many recorded rows.
inline constexpr size_t kMaxRecordedRows = 4000;
// The delay a fixed-delay field starts with, and the largest delay a row carries.
inline constexpr uint32_t kDefaultFixedDelay = 50;
inline constexpr uint32_t kMaxRecordedDelay = 65535;

enum class RecordTimeMode : int { RealTime = 1, FixedDelay = 2, NoDelay = 3 };
enum class RecordVariant : size_t { Append = 0, Before = 1, After = 2, Replace = 3 };
inline constexpr size_t kRecordVariantCount = 4;

// What one translated key or button becomes: the macro event kind and its button.
struct RecordedInput {
    int type = 0;
    uint8_t button = 0;
    friend bool operator==(const RecordedInput&, const RecordedInput&) = default;
};

// A row as the recorder hands it to the action list.
struct RecordedRow {
    RecordedInput input;
    bool down = true;
    uint32_t delay = 0;
    // The first row of a fresh recording stores its delay as the integer 0, not as text.
    bool integerDelay = false;
    friend bool operator==(const RecordedRow&, const RecordedRow&) = default;
};

// The macro editor's action list, as the recorder changes it.
class IRecordingTarget {
public:
    virtual ~IRecordingTarget() = default;
    virtual size_t RowCount() const = 0;
    virtual std::optional<size_t> SelectedRow() const = 0;
    virtual void InsertRow(size_t at, const RecordedRow& row) = 0;
    // Sets the delay of `row` (its delay field and its stored event).
    virtual void SetRowDelay(size_t row, uint32_t delay) = 0;
    // Gives `row` another key or button, keeping its direction and delay.
    virtual void ReplaceRowInput(size_t row, const RecordedInput& input) = 0;
    virtual void SelectRow(size_t row) = 0;
    // A row was recorded: bring the selected row into view shortly.
    virtual void ScheduleScrollToSelected() = 0;
};

// Mouse buttons the recorder takes (the macro event's button bits).
enum class RecordedButton : uint8_t {
    Left = macroevent::kLeftButton,
    Right = macroevent::kRightButton,
    Middle = macroevent::kMiddleButton,
    Back = macroevent::kBackButton,
    Forward = macroevent::kForwardButton,
};

class CMacroRecorder {
public:
    using Clock = std::chrono::steady_clock;
    // The macro event of a key's scan code; nothing for a key the key table does not hold.
    using KeyTranslator = std::function<std::optional<RecordedInput>(PcScanCode)>;

    explicit CMacroRecorder(KeyTranslator translate)
        : m_translate(std::move(translate))
    {}

    // Starts a recording: stores the time mode and `now` as the last event time; with the fixed
    // delay mode also the fixed delay (cut to kMaxRecordedDelay).
    void Start(RecordTimeMode mode, uint32_t fixedDelay, Clock::time_point now);

    // A key report. True when the action list changed.
    bool OnKey(RecordVariant variant, PcScanCode key, bool down, Clock::time_point now,
               IRecordingTarget& target);
    // A mouse-button report; `onStopButton` when the pointer is on the stop button. True when
    // the action list changed.
    bool OnButton(RecordVariant variant, RecordedButton button, bool down, bool onStopButton,
                  Clock::time_point now, IRecordingTarget& target);

    RecordTimeMode TimeMode() const { return m_mode; }
    uint32_t FixedDelay() const { return m_fixedDelay; }

private:
    bool Record(RecordVariant variant, const RecordedInput& input, bool down, Clock::time_point now,
                IRecordingTarget& target);
    uint32_t TakeDelay(Clock::time_point now);

    struct ButtonReport {
        RecordedButton button;
        bool down;
        friend bool operator==(const ButtonReport&, const ButtonReport&) = default;
    };

    KeyTranslator m_translate;
    RecordTimeMode m_mode = RecordTimeMode::RealTime;
    Clock::time_point m_lastTick{};
    uint32_t m_fixedDelay = kDefaultFixedDelay;
    std::array<std::optional<PcScanCode>, kRecordVariantCount> m_lastHeldKey{};
    std::array<std::optional<ButtonReport>, kRecordVariantCount> m_lastButton{};
};

// The fixed delay typed into its field: the leading decimal digits (text after them is ignored,
// no digits gives 0), cut to kMaxRecordedDelay.
uint32_t ParseFixedDelay(std::string_view text);

}  // namespace dw::platform
