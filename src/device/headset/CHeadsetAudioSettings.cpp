/*
 * Turns the page's audio actions into device writes and profile changes. Refresh copies the
 * profile's headset record into m_record and derives m_view from it and from the profile's curve
 * names, curve gains and preset gains. The actions then edit m_record and m_view together, and
 * most of them store the record into the profile through StoreRecord and call the save callback.
 * Equaliser gains go to the playback device through SendGains, while microphone, monitoring and
 * voice writes go to the recording device. Named curves live in two parallel profile lists, names
 * and gains, which SaveCurve and DeleteCurve change index for index.
 */
#include "device/headset/CHeadsetAudioSettings.h"

#include <algorithm>

#include "platform/TextCase.h"
#include "platform/audio/PropertyValues.h"

namespace dw {

namespace {

// The channels CHeadsetAudio uses for the monitoring level: the dB read on channel 1, the scalar
// write on channel 0.
constexpr int32_t kMonitorDbChannel = 1;
constexpr int32_t kMonitorScalarChannel = 0;
// Page levels run 0..100 and device scalars 0..1, so level 40 is written as 0.4.
constexpr int kLevelScale = 100;

// Bands count from 0 here and from 1 in property names: band 0 is EQ_Slider1 and band 9 is
// EQ_Slider10.
std::wstring BandProperty(size_t band)
{
    return L"EQ_Slider" + std::to_wstring(band + 1);
}

bool IsPreset(int n)
{
    return n >= kFirstEqPreset && n <= kLastEqPreset;
}

}  // namespace

CHeadsetAudioSettings::CHeadsetAudioSettings(CHeadsetAudio& audio, CHs6533Profiledata& profile,
                                             Save save)
    : m_audio(audio),
      m_profile(profile),
      m_save(std::move(save))
{}

void CHeadsetAudioSettings::Refresh()
{
    m_record = m_profile.GetHeadsetRecord();
    const int type = m_record.EqType;
    // A type that is neither a preset nor the custom type shows as option 0.
    m_view.eqOption = IsPreset(type) || type == kCustomEqType ? type : 0;
    m_view.customLayoutEnabled = type == kCustomEqType;
    m_view.curveNames = m_profile.GetCustomEqNames();
    const std::vector<EqGains> curves = m_profile.GetCustomEqGains();
    m_view.selectedCurve.reset();
    // A negative stored index counts as 0. An index past the names leaves no curve selected, yet
    // the custom sliders still take the gains at that index when they exist, and zeros otherwise.
    const auto index = static_cast<size_t>(std::max(0, m_record.CustomEqSeletIndex));
    if (index < m_view.curveNames.size())
        m_view.selectedCurve = index;
    if (type == kCustomEqType)
        m_view.sliders = index < curves.size() ? curves[index] : EqGains{};
    else
        m_view.sliders = m_profile.GetPresetGains(type);
    RefreshRecordView();
}

void CHeadsetAudioSettings::RefreshRecordView()
{
    m_view.micOn = m_record.MicInSelect != 0;
    m_view.micLevel = m_record.MicInValue;
    m_view.monitorOn = m_record.MicMoniterSelect != 0;
    m_view.monitorLevel = m_record.MicMoniterValue;
    m_view.voiceOn = m_record.MagicEnable != 0;
    m_view.voiceLayoutEnabled = m_view.voiceOn;
    m_view.voiceOption = m_record.MagicType;
}

void CHeadsetAudioSettings::StoreRecord()
{
    m_profile.SetHeadsetRecord(m_record);
}

void CHeadsetAudioSettings::SendGains(const EqGains& gains)
{
    // The equaliser switch is written before the bands on every send, and none of the results are
    // checked.
    m_audio.WritePlaybackInt(L"Enable_EQ_GFX", 1);
    for (size_t band = 0; band < gains.size(); ++band)
        m_audio.WritePlaybackInt(BandProperty(band), gains[band]);
}

void CHeadsetAudioSettings::ChooseEqType(int n)
{
    // The custom type sends gains only through ApplySelectedCurve, and that happens only when a
    // curve is selected. The record is then stored and saved here as well.
    if (n == kCustomEqType) {
        m_record.EqType = kCustomEqType;
        m_view.eqOption = kCustomEqType;
        m_view.customLayoutEnabled = true;
        ApplySelectedCurve();
        StoreRecord();
        m_save();
        return;
    }
    if (!IsPreset(n))
        return;
    // Presets index the built-in table from kFirstEqPreset, so n = kFirstEqPreset takes row 0.
    const EqGains& gains = kEqPresetGains[static_cast<size_t>(n - kFirstEqPreset)];
    m_view.sliders = gains;
    SendGains(gains);
    m_record.EqType = n;
    m_view.eqOption = n;
    m_view.customLayoutEnabled = false;
    StoreRecord();
    // The preset's gains are also put into the profile under its type, where Refresh reads them
    // for a non-custom type.
    m_profile.SetPresetGains(n, gains);
    m_save();
}

void CHeadsetAudioSettings::ChangeBand(size_t band, int32_t gain)
{
    if (band >= kEqBandCount)
        return;
    // Moving a band drops any curve selection, so an empty-name SaveCurve is refused until a curve
    // is picked again.
    if (m_record.EqType != kCustomEqType) {
        m_record.EqType = kCustomEqType;
        m_view.eqOption = kCustomEqType;
        m_view.selectedCurve.reset();
        m_view.customLayoutEnabled = true;
    }
    m_view.sliders[band] = gain;
    // Only the moved band is written. m_record changes but is neither stored nor saved, so the
    // profile keeps its old type until another action stores the record.
    m_audio.WritePlaybackInt(BandProperty(band), gain);
}

void CHeadsetAudioSettings::ApplySelectedCurve()
{
    // With no selection, nothing is sent, stored or saved.
    if (!m_view.selectedCurve)
        return;
    const std::vector<EqGains> curves = m_profile.GetCustomEqGains();
    const size_t k = *m_view.selectedCurve;
    // A selected curve whose gains are missing sends ten zero gains.
    m_view.sliders = k < curves.size() ? curves[k] : EqGains{};
    SendGains(m_view.sliders);
    m_record.CustomEqSeletIndex = static_cast<int32_t>(k);
    StoreRecord();
    m_save();
}

void CHeadsetAudioSettings::SelectCurve(std::optional<size_t> index)
{
    // An out-of-range index becomes no selection, which makes ApplySelectedCurve do nothing.
    if (index && *index >= m_view.curveNames.size())
        index.reset();
    m_view.selectedCurve = index;
    ApplySelectedCurve();
}

bool CHeadsetAudioSettings::SaveCurve(const std::wstring& name)
{
    std::vector<EqGains> curves = m_profile.GetCustomEqGains();
    if (name.empty()) {
        if (!m_view.selectedCurve)
            return false;
        const size_t k = *m_view.selectedCurve;
        // A curve whose gains the document lacks gets them now.
        if (curves.size() <= k)
            curves.resize(k + 1, EqGains{});
        curves[k] = m_view.sliders;
        m_record.CustomEqSeletIndex = static_cast<int32_t>(k);
        StoreRecord();
        m_profile.SetCustomEqGains(curves);
        m_save();
        return true;
    }
    std::vector<std::wstring>& names = m_view.curveNames;
    // The limit counts names, not gains.
    if (names.size() >= kMaxCustomEqCurves)
        return false;
    const bool taken = std::any_of(names.begin(), names.end(), [&](const std::wstring& existing) {
        return EqualsIgnoringCase(existing, name);
    });
    if (taken)
        return false;
    names.push_back(name);
    // The gains list follows the names list, so a curve always has its own gains.
    curves.resize(names.size() - 1, EqGains{});
    curves.push_back(m_view.sliders);
    m_profile.SetCustomEqNames(names);
    m_profile.SetCustomEqGains(curves);
    // The new curve becomes the selection in both the view and the record.
    m_view.selectedCurve = names.size() - 1;
    m_record.CustomEqSeletIndex = static_cast<int32_t>(names.size() - 1);
    StoreRecord();
    m_save();
    return true;
}

void CHeadsetAudioSettings::DeleteCurve()
{
    if (!m_view.selectedCurve)
        return;
    const size_t k = *m_view.selectedCurve;
    std::vector<std::wstring>& names = m_view.curveNames;
    std::vector<EqGains> curves = m_profile.GetCustomEqGains();
    // Each list is erased only where it reaches index k, so a shorter gains list keeps its length.
    if (k < names.size())
        names.erase(names.begin() + static_cast<std::ptrdiff_t>(k));
    if (k < curves.size())
        curves.erase(curves.begin() + static_cast<std::ptrdiff_t>(k));
    m_profile.SetCustomEqNames(names);
    m_profile.SetCustomEqGains(curves);
    m_view.selectedCurve.reset();
    if (names.empty()) {
        // Back to preset 1, which the device then plays as well.
        m_record.CustomEqSeletIndex = 0;
        // ChooseEqType stores and saves on its own, so no save follows here.
        ChooseEqType(kFirstEqPreset);
        return;
    }
    // Selects the curve that moved into slot k, or the last one when the deleted curve was last:
    // deleting index 4 of 5 selects the new index 3. SelectCurve sends its gains and saves.
    SelectCurve(std::min(k, names.size() - 1));
    m_save();
}

void CHeadsetAudioSettings::ToggleMicrophone()
{
    // MicInSelect 0 means muted. The write sends the new mute flag, and on success the record
    // stores the opposite: MicInSelect 1 writes MuteControl 1 and then stores MicInSelect 0.
    const bool muted = m_record.MicInSelect == 0;
    const bool nowMuted = !muted;
    if (m_audio.WriteRecordingInt(L"MuteControl", nowMuted ? 1 : 0) == audio::kOk) {
        m_record.MicInSelect = nowMuted ? 0 : 1;
        StoreRecord();
        m_save();
    }
    // The view is refreshed from m_record whether or not the write succeeded, so a failed toggle
    // puts the control back to the stored state.
    RefreshRecordView();
}

void CHeadsetAudioSettings::SetMicrophoneLevel(int level)
{
    // Out-of-range levels are clamped first: -5 becomes 0, and 150 becomes 100, which is scalar
    // 1.0.
    level = std::clamp(level, 0, kLevelScale);
    const float scalar = static_cast<float>(level) / static_cast<float>(kLevelScale);
    if (m_audio.WriteRecordingScalar(L"VolumeScalarControl", scalar, audio::kAllChannels) ==
        audio::kOk) {
        m_audio.ReadText(false, L"VolumeControl", audio::kAllChannels);
        m_record.MicInValue = level;
        StoreRecord();
        m_save();
    }
    RefreshRecordView();
}

void CHeadsetAudioSettings::ToggleMonitoring()
{
    const bool muted = m_record.MicMoniterSelect == 0;
    const bool nowMuted = !muted;
    // Same inversion as ToggleMicrophone, applied to the monitoring flag.
    if (m_audio.WriteRecordingInt(L"AAMuteControl", nowMuted ? 1 : 0) == audio::kOk) {
        m_record.MicMoniterSelect = nowMuted ? 0 : 1;
        StoreRecord();
        m_save();
    }
    RefreshRecordView();
}

void CHeadsetAudioSettings::SetMonitoringLevel(int level)
{
    level = std::clamp(level, 0, kLevelScale);
    const float scalar = static_cast<float>(level) / static_cast<float>(kLevelScale);
    if (m_audio.WriteRecordingScalar(L"AAVolumeScalarControl", scalar, kMonitorScalarChannel) ==
        audio::kOk) {
        m_audio.ReadText(false, L"AAVolumeControl", kMonitorDbChannel);
        m_record.MicMoniterValue = level;
        StoreRecord();
        m_save();
    }
    RefreshRecordView();
}

void CHeadsetAudioSettings::SetVoiceChanger(bool on)
{
    // Turning the voice changer on also writes Enable_MICECHO 0. Neither result is checked, and
    // the record changes either way.
    m_audio.WriteRecordingInt(L"Enable_MAGICVOICE", on ? 1 : 0);
    if (on)
        m_audio.WriteRecordingInt(L"Enable_MICECHO", 0);
    m_record.MagicEnable = on ? 1 : 0;
    StoreRecord();
    m_save();
    RefreshRecordView();
}

void CHeadsetAudioSettings::ChooseVoice(int n)
{
    // The device's selection is n - 1, so n = 1 writes 0.
    if (n <= 0)
        return;
    m_audio.WriteRecordingInt(L"MagicVoice_Selection", n - 1);
    m_record.MagicType = n;
    StoreRecord();
    m_save();
    RefreshRecordView();
}

}  // namespace dw
