/*
 * Presents a headset as one playback and one recording device, and sends each property call to the
 * part that serves it: the mixer properties for microphone and monitoring, the equaliser chain, a
 * fixed feature answer, or the emulated engine's value map. The parts sit behind m_partsLock,
 * which readers take shared and Bind takes exclusively when it swaps them. m_mixerProperties is
 * present exactly when m_mixer is, so any record that ListOf accepts has mixer properties to
 * reach. Each swap increments m_binding, which is stamped into every record handed out and checked
 * on every property call.
 */
#include "platform/audio/CAudioConfLayer.h"

#include "platform/audio/PropertyValues.h"

namespace dw::audio {

namespace {

// The record of `list`'s device, stamped with `binding`.
constexpr AudioDeviceRecord RecordOf(int list, int32_t binding)
{
    // The third field is the binding stamp. For example, after two card changes the playback
    // record is {1, kTypeHeadphones, 2, kStateUsable}, and ListOf rejects a record stamped 1.
    return list == kPlaybackList ? AudioDeviceRecord{1, kTypeHeadphones, binding, kStateUsable}
                                 : AudioDeviceRecord{2, kTypeMicrophone, binding, kStateUsable};
}

}  // namespace

CAudioConfLayer::CAudioConfLayer(std::unique_ptr<IMixerElements> mixer,
                                 std::unique_ptr<IEqualiserChain> equaliser, Engine engine,
                                 int initResult)
    : m_mixer(std::move(mixer)),
      m_equaliser(std::move(equaliser)),
      m_engine(engine),
      m_initResult(initResult)
{
    // The mixer properties keep a reference into the mixer, so they are built only once m_mixer
    // owns it.
    if (m_mixer)
        m_mixerProperties.emplace(*m_mixer);
}

CAudioConfLayer::CAudioConfLayer(std::unique_ptr<IHeadsetBinder> binder)
    : m_binder(std::move(binder)),
      m_engine(Engine::Absent),
      m_initResult(kOk)
{}

int CAudioConfLayer::ConfLibInit()
{
    return m_binder ? Bind() : m_initResult;
}

int CAudioConfLayer::CreateDeviceList()
{
    return m_binder ? Bind() : kOk;
}

int CAudioConfLayer::Bind()
{
    std::lock_guard bindLock(m_bindLock);
    const std::optional<UsbCard> card = m_binder->FindCard();
    // Returns here both when there is no headset before or now and when the card is the same one;
    // the parts and the stamp are kept.
    if (card == m_boundCard)
        return kOk;
    // The old parts are closed before the new card's are opened: the old card's number is free
    // again, and the equaliser's nodes are not there twice.
    HeadsetParts old;
    {
        std::unique_lock partsLock(m_partsLock);
        // Reset before the mixer is moved out, because the properties refer to it.
        m_mixerProperties.reset();
        old.mixer = std::move(m_mixer);
        old.equaliser = std::move(m_equaliser);
        // Incremented even when no new card follows, so records from the old card stop matching.
        ++m_binding;
    }
    // Cleared before opening, so a failed open leaves no bound card and the next Bind sees a
    // change and tries again.
    m_boundCard.reset();
    // The old parts are destroyed here, outside m_partsLock. Property calls that start now find no
    // mixer instead of waiting on the close.
    old = {};
    if (!card)
        return kOk;
    HeadsetParts parts = m_binder->Open(*card);
    // The headset is there but its card cannot be controlled (no access to its mixer): the layer
    // did not start, which the user is told.
    if (!parts.mixer)
        return kFailed;
    {
        std::unique_lock partsLock(m_partsLock);
        m_mixer = std::move(parts.mixer);
        m_equaliser = std::move(parts.equaliser);
        // Built after m_mixer is set, which keeps the properties present exactly while a mixer is.
        m_mixerProperties.emplace(*m_mixer);
    }
    m_boundCard = card;
    return kOk;
}

int CAudioConfLayer::GetDeviceCount(int list, int32_t& count)
{
    if (list != kPlaybackList && list != kRecordingList)
        return kNoSuchDevice;
    std::shared_lock lock(m_partsLock);
    count = DeviceCount();
    return kOk;
}

int CAudioConfLayer::GetDeviceById(int list, int index, AudioDeviceRecord& record)
{
    if (list != kPlaybackList && list != kRecordingList)
        return kNoSuchDevice;
    std::shared_lock lock(m_partsLock);
    if (index < 0 || index >= DeviceCount())
        return kNoSuchDevice;
    // Only index 0 exists. The record carries the stamp read under the shared lock, so it matches
    // the parts of that moment.
    record = RecordOf(list, m_binding);
    return kOk;
}

std::optional<int> CAudioConfLayer::ListOf(const AudioDeviceRecord& device) const
{
    if (!m_mixer)
        return std::nullopt;
    for (const int list : {kPlaybackList, kRecordingList}) {
        // The whole record must match, stamp included. A record from before the last binding, or
        // one with another type or state, finds no list.
        if (device == RecordOf(list, m_binding))
            return list;
    }
    return std::nullopt;
}

int CAudioConfLayer::PropertyControl(AudioDeviceRecord device, std::wstring_view property,
                                     std::span<uint8_t> value, std::span<uint8_t>, int direction)
{
    // Held through the call: the parts it reaches stay until it returns.
    std::shared_lock lock(m_partsLock);
    const std::optional<int> list = ListOf(device);
    if (!list)
        return kNoSuchDevice;
    const std::optional<PropertyRow> row = FindProperty(property, *list);
    // Only kRead and kWrite are accepted; any other direction answers kNoSuchProperty, as an
    // unknown name does.
    if (!row || (direction != kRead && direction != kWrite))
        return kNoSuchProperty;
    switch (row->group) {
        case PropertyGroup::Microphone:
        case PropertyGroup::Monitoring:
            // m_mixerProperties is present here, because ListOf finds a list only while a mixer is
            // bound.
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
    // Reached only for a group value outside the enum's named ones.
    return kNoSuchProperty;
}

int CAudioConfLayer::Equalise(const PropertyRow& row, std::span<uint8_t> value, int direction)
{
    // Covers a backend without an equaliser, or a binder whose card opened none.
    if (!m_equaliser)
        return kNotAvailable;
    if (direction == kWrite) {
        const std::optional<int32_t> v = GetInt32(value);
        if (!v)
            return kFailed;
        // Any nonzero integer enables the equaliser; for a band row the integer is the band's
        // gain.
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
    // Read answers are decimal text, such as "1" when enabled or "-3" for a band at -3.
    PutAnswer(value, std::to_string(answer));
    return kOk;
}

int CAudioConfLayer::Engage(const PropertyRow& row, std::span<uint8_t> value, int direction)
{
    // Checked before the lock, since m_engine is set only in the constructors.
    if (m_engine != Engine::Emulated)
        return kNotAvailable;
    // The caller holds m_partsLock only shared, so concurrent calls need this lock to touch the
    // map.
    std::lock_guard lock(m_engineLock);
    if (direction == kWrite) {
        const std::optional<int32_t> v = GetInt32(value);
        if (!v)
            return kFailed;
        // Keyed by the row's name, so a later read of the same row, or EngineValue with that name,
        // finds the value.
        m_engineValues.insert_or_assign(std::wstring(row.name), *v);
        return kOk;
    }
    const auto at = m_engineValues.find(row.name);
    // A property that was never written reads as "0".
    PutAnswer(value, std::to_string(at == m_engineValues.end() ? 0 : at->second));
    return kOk;
}

std::optional<int32_t> CAudioConfLayer::EngineValue(std::wstring_view property) const
{
    std::lock_guard lock(m_engineLock);
    // The map's transparent comparator lets a wstring_view be looked up without building a
    // wstring.
    const auto at = m_engineValues.find(property);
    if (at == m_engineValues.end())
        return std::nullopt;
    return at->second;
}

}  // namespace dw::audio
