#include "platform/input/CMacroRecorder.h"

#include <algorithm>

#include "model/MacroEventKinds.h"

namespace dw::platform {

void CMacroRecorder::Start(RecordTimeMode mode, uint32_t fixedDelay, Clock::time_point now)
{
    m_mode = mode;
    m_lastTick = now;
    // A key still held, or a button report seen, when the last recording stopped says nothing
    // about this one: its release never reached the recorder, and carrying it over would drop
    // the first press of that key or button now.
    m_lastHeldKey.fill(std::nullopt);
    m_lastButton.fill(std::nullopt);
    if (mode == RecordTimeMode::FixedDelay)
        m_fixedDelay = std::min(fixedDelay, kMaxRecordedDelay);
}

uint32_t CMacroRecorder::TakeDelay(Clock::time_point now)
{
    switch (m_mode) {
        case RecordTimeMode::FixedDelay:
            return m_fixedDelay;
        case RecordTimeMode::NoDelay:
            return 0;
        case RecordTimeMode::RealTime:
            break;
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - m_lastTick);
    m_lastTick = now;
    // A clock that went backwards counts as the longest delay, as an unsigned difference would.
    if (elapsed.count() < 0 || elapsed.count() >= static_cast<int64_t>(kMaxRecordedDelay))
        return kMaxRecordedDelay;
    return static_cast<uint32_t>(elapsed.count());
}

bool CMacroRecorder::OnKey(RecordVariant variant, PcScanCode key, bool down, Clock::time_point now,
                           IRecordingTarget& target)
{
    std::optional<PcScanCode>& held = m_lastHeldKey[static_cast<size_t>(variant)];
    if (down) {
        if (held == key)
            return false;  // auto-repeat of the key being held
        held = key;
    } else if (held == key) {
        held.reset();
    }
    const std::optional<RecordedInput> input = m_translate ? m_translate(key) : std::nullopt;
    if (!input)
        return false;
    return Record(variant, *input, down, now, target);
}

bool CMacroRecorder::OnButton(RecordVariant variant, RecordedButton button, bool down,
                              bool onStopButton, Clock::time_point now, IRecordingTarget& target)
{
    std::optional<ButtonReport>& last = m_lastButton[static_cast<size_t>(variant)];
    const ButtonReport report{button, down};
    if (last == report)
        return false;
    last = report;
    if (button == RecordedButton::Left && onStopButton)
        return false;
    return Record(variant, {macroevent::kMouseButton, static_cast<uint8_t>(button)}, down, now,
                  target);
}

bool CMacroRecorder::Record(RecordVariant variant, const RecordedInput& input, bool down,
                            Clock::time_point now, IRecordingTarget& target)
{
    const std::optional<size_t> selected = target.SelectedRow();
    if (variant == RecordVariant::Replace) {
        if (!selected)
            return false;
        target.ReplaceRowInput(*selected, input);
        return true;
    }
    const size_t count = target.RowCount();
    if (count >= kMaxRecordedRows)
        return false;

    size_t at = count;
    if (variant != RecordVariant::Append) {
        if (!selected)
            return false;
        at = variant == RecordVariant::Before ? *selected : *selected + 1;
    }
    const uint32_t delay = TakeDelay(now);
    RecordedRow row{input, down, 0, false};
    if (at == 0) {
        row.integerDelay = true;
    } else {
        row.delay = m_mode == RecordTimeMode::FixedDelay ? m_fixedDelay : 0;
    }
    target.InsertRow(at, row);
    if (at > 0)
        target.SetRowDelay(at - 1, delay);
    // Before: the action that was selected (now one further down) stays selected, so further
    // events keep going in front of it. After and append: the new row.
    target.SelectRow(variant == RecordVariant::Before ? at + 1 : at);
    target.ScheduleScrollToSelected();
    return true;
}

uint32_t ParseFixedDelay(std::string_view text)
{
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        value = std::min<uint64_t>(value * 10 + static_cast<uint64_t>(c - '0'),
                                   kMaxRecordedDelay + 1ull);
    }
    return static_cast<uint32_t>(std::min<uint64_t>(value, kMaxRecordedDelay));
}

}  // namespace dw::platform
