#include "platform/audio/CAudioConfLayer.h"

#include "platform/audio/PropertyValues.h"

namespace dw::audio {

namespace {

constexpr AudioDeviceRecord kPlaybackRecord{1, kTypeHeadphones, 0, kStateUsable};
constexpr AudioDeviceRecord kRecordingRecord{2, kTypeMicrophone, 0, kStateUsable};

}  // namespace

CAudioConfLayer::CAudioConfLayer(std::unique_ptr<IMixerElements> mixer,
                                 std::unique_ptr<IEqualiserChain> equaliser, Engine engine,
                                 int initResult)
    : m_mixer(std::move(mixer)),
      m_equaliser(std::move(equaliser)),
      m_engine(engine),
      m_initResult(initResult)
{
    if (m_mixer)
        m_mixerProperties.emplace(*m_mixer);
}

int CAudioConfLayer::ConfLibInit()
{
    return m_initResult;
}

int CAudioConfLayer::CreateDeviceList()
{
    return kOk;
}

int CAudioConfLayer::GetDeviceCount(int list, int32_t& count)
{
    if (list != kPlaybackList && list != kRecordingList)
        return kNoSuchDevice;
    count = m_mixer ? 1 : 0;
    return kOk;
}

int CAudioConfLayer::GetDeviceById(int list, int index, AudioDeviceRecord& record)
{
    int32_t count = 0;
    if (GetDeviceCount(list, count) != kOk || index < 0 || index >= count)
        return kNoSuchDevice;
    record = list == kPlaybackList ? kPlaybackRecord : kRecordingRecord;
    return kOk;
}

std::optional<int> CAudioConfLayer::ListOf(const AudioDeviceRecord& device) const
{
    if (!m_mixer)
        return std::nullopt;
    if (device == kPlaybackRecord)
        return kPlaybackList;
    if (device == kRecordingRecord)
        return kRecordingList;
    return std::nullopt;
}

int CAudioConfLayer::PropertyControl(AudioDeviceRecord device, std::wstring_view property,
                                     std::span<uint8_t> value, std::span<uint8_t>, int direction)
{
    const std::optional<int> list = ListOf(device);
    if (!list)
        return kNoSuchDevice;
    const std::optional<PropertyRow> row = FindProperty(property, *list);
    if (!row || (direction != kRead && direction != kWrite))
        return kNoSuchProperty;
    switch (row->group) {
        case PropertyGroup::Microphone:
        case PropertyGroup::Monitoring:
            return direction == kRead ? m_mixerProperties->Read(row->group, row->quantity, value)
                                      : m_mixerProperties->Write(row->group, row->quantity, value);
        case PropertyGroup::Equaliser:
            return Equalise(*row, value, direction);
        case PropertyGroup::Feature:
            if (direction != kRead)
                return kNoSuchProperty;
            PutAnswer(value, kSupportFeatureAnswer);
            return kOk;
        case PropertyGroup::Engine:
            return Engage(*row, value, direction);
    }
    return kNoSuchProperty;
}

int CAudioConfLayer::Equalise(const PropertyRow& row, std::span<uint8_t> value, int direction)
{
    if (!m_equaliser)
        return kNotAvailable;
    if (direction == kWrite) {
        const std::optional<int32_t> v = GetInt32(value);
        if (!v)
            return kFailed;
        const bool done = row.quantity == Quantity::Enable ? m_equaliser->SetEnabled(*v != 0)
                                                           : m_equaliser->SetBandGain(row.band, *v);
        return done ? kOk : kFailed;
    }
    int answer = 0;
    if (row.quantity == Quantity::Enable) {
        bool on = false;
        if (!m_equaliser->Enabled(on))
            return kFailed;
        answer = on ? 1 : 0;
    } else if (!m_equaliser->BandGain(row.band, answer)) {
        return kFailed;
    }
    PutAnswer(value, std::to_string(answer));
    return kOk;
}

int CAudioConfLayer::Engage(const PropertyRow& row, std::span<uint8_t> value, int direction)
{
    if (m_engine != Engine::Emulated)
        return kNotAvailable;
    std::lock_guard lock(m_engineLock);
    if (direction == kWrite) {
        const std::optional<int32_t> v = GetInt32(value);
        if (!v)
            return kFailed;
        m_engineValues.insert_or_assign(std::wstring(row.name), *v);
        return kOk;
    }
    const auto at = m_engineValues.find(row.name);
    PutAnswer(value, std::to_string(at == m_engineValues.end() ? 0 : at->second));
    return kOk;
}

std::optional<int32_t> CAudioConfLayer::EngineValue(std::wstring_view property) const
{
    std::lock_guard lock(m_engineLock);
    const auto at = m_engineValues.find(property);
    if (at == m_engineValues.end())
        return std::nullopt;
    return at->second;
}

}  // namespace dw::audio
