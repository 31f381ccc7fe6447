/*
 * Loads and saves one device's element of a profile document. Every write reads the whole document
 * and passes it through PrepareForRewrite to decide whether it may be replaced. It then swaps in
 * the element at m_deviceIndex and writes everything back, so the other members survive. LoadInto
 * fills a cache from a profile, or from the factory document when the profile lacks the element,
 * and writes that copy into the profile. The group getters and setters work only on
 * m_deviceSettings in memory, and SaveDeviceSettings persists them.
 */
#include "profiles/CBasicProfiledata.h"

#include "platform/DebugOutput.h"
#include "platform/Utf8.h"
#include "profiles/JsonAccess.h"
#include "profiles/JsonDocument.h"

namespace dw {
namespace {

constexpr const char* kDeviceKey = "Device";

}  // namespace

bool CBasicProfiledata::PrepareForRewrite(const std::wstring& path, DocumentRead& read) const
{
    if (read.state == DocumentState::Absent) {
        read.value = Json::Value(Json::objectValue);
        return true;
    }
    if (read.state == DocumentState::Ok && read.value.isObject())
        return true;

    // The factory document is the program's own; it is never moved, nor written over here.
    const std::string shown = platform::WideToUtf8(path);
    // This is checked before anything is renamed, so an unusable factory document is never moved
    // to a ".bad" file.
    if (path == m_defaultProfilePath) {
        DebugOutput(L"factory profile " + platform::Utf8ToWide(shown) +
                    L" cannot be used; it is left as it is");
        return false;
    }
    const wchar_t* why = read.state == DocumentState::Unreadable ? L"cannot be read"
                         : read.state == DocumentState::Invalid  ? L"is not valid JSON"
                                                                 : L"is not a JSON object";
    // An empty result means the rename failed, and writing then would destroy the only copy of the
    // document's bytes.
    const std::wstring aside = KeepDocumentAside(path);
    if (aside.empty()) {
        DebugOutput(L"profile " + platform::Utf8ToWide(shown) + L" " + why +
                    L" and could not be kept aside; it is left as it is and not written");
        return false;
    }
    DebugOutput(L"profile " + platform::Utf8ToWide(shown) + L" " + why + L"; kept as " + aside +
                L", a new document takes its place");
    read.value = Json::Value(Json::objectValue);
    return true;
}

bool CBasicProfiledata::SaveDeviceSettings()
{
    // This uses the current profile path. While no profile has been chosen that path is empty, and
    // WriteDeviceSettings returns false.
    return WriteDeviceSettings(m_deviceSettings, m_profilePath);
}

bool CBasicProfiledata::WriteDeviceSettings(const Json::Value& value, const std::wstring& path)
{
    // A negative index, or one above kMaxDeviceIndex, is refused before the file is read.
    if (path.empty() || !DeviceIndexValid())
        return false;
    DocumentRead read = ReadJsonDocumentChecked(path);
    if (!PrepareForRewrite(path, read))
        return false;
    const auto index = static_cast<Json::ArrayIndex>(m_deviceIndex);
    // The array is asked for index + 1 elements so the assignment below has a slot; with device
    // index 2 that is three.
    Json::Value& devices = json::EnsureArray(read.value[kDeviceKey], index + 1);
    devices[index] = value;
    return WriteDocument(read.value, path);
}

bool CBasicProfiledata::SaveSecondarySettings(const std::wstring& path)
{
    return WriteDeviceSettings(m_secondarySettings, path);
}

bool CBasicProfiledata::WriteDocument(const Json::Value& value, const std::wstring& path)
{
    if (path.empty())
        return false;
    return WriteJsonDocument(path, value);
}

void CBasicProfiledata::SetDefaultProfilePath(const std::wstring& path)
{
    if (!path.empty())
        m_defaultProfilePath = path;
}

void CBasicProfiledata::SetProfilePath(const std::wstring& path)
{
    if (!path.empty())
        m_profilePath = path;
}

const Json::Value& CBasicProfiledata::DeviceElementOf(const Json::Value& document) const
{
    // It is static so the returned reference stays valid after the call.
    static const Json::Value kNull;
    if (!DeviceIndexValid())
        return kNull;
    const Json::Value& element = json::Element(json::Member(document, kDeviceKey),
                                               static_cast<Json::ArrayIndex>(m_deviceIndex));
    // Settings are an object; any other shape is treated as missing and refilled.
    return element.isObject() ? element : kNull;
}

Json::Value CBasicProfiledata::LoadInto(Json::Value& cache, const std::wstring& path)
{
    // An empty path reads nothing, so the cache falls through to the factory settings and nothing
    // is written back.
    DocumentRead read = path.empty() ? DocumentRead{} : ReadJsonDocumentChecked(path);
    cache = DeviceElementOf(read.value);
    if (!cache.isNull())
        return cache;

    cache = DeviceElementOf(ReadJsonDocument(m_defaultProfilePath));
    // Fill the profile from the factory settings so that the next load finds them, keeping
    // whatever else the document held (its name and id). A document that could not be read is
    // kept aside first, so that its bytes survive the factory copy.
    if (!path.empty() && DeviceIndexValid() && PrepareForRewrite(path, read)) {
        const auto index = static_cast<Json::ArrayIndex>(m_deviceIndex);
        Json::Value& devices = json::EnsureArray(read.value[kDeviceKey], index + 1);
        devices[index] = cache;
        // The result of this write is not returned, and the caller gets the factory settings
        // either way.
        WriteDocument(read.value, path);
    }
    return cache;
}

Json::Value CBasicProfiledata::LoadWorkingSettings()
{
    return LoadDeviceSettings(m_profilePath.empty() ? m_defaultProfilePath : m_profilePath);
}

Json::Value CBasicProfiledata::LoadDeviceSettings(const std::wstring& path)
{
    return LoadInto(m_deviceSettings, path);
}

Json::Value CBasicProfiledata::LoadSecondarySettings(const std::wstring& path)
{
    return LoadInto(m_secondarySettings, path);
}

Json::Value CBasicProfiledata::LoadLightConfig(const std::wstring& path)
{
    // An empty path clears the config without reading.
    m_lightConfig = path.empty() ? Json::Value() : ReadJsonDocument(path);
    return m_lightConfig;
}

const LightingRecord& CBasicProfiledata::GetLightingRecord()
{
    m_lightingRecord = LightingRecord{};
    ReadLightingRecord(m_deviceSettings, m_lightingRecord);
    return m_lightingRecord;
}

void CBasicProfiledata::SetLightingRecord(const LightingRecord& record)
{
    m_lightingRecord = record;
    // This changes only the cached settings, and nothing reaches disk until SaveDeviceSettings.
    WriteLightingRecord(m_deviceSettings, record);
}

const std::vector<LightStep>& CBasicProfiledata::GetLightList()
{
    // The list is cleared before reading, so a profile without a list yields an empty one rather
    // than the previous list.
    m_lightList.clear();
    ReadLightList(m_deviceSettings, m_lightList);
    return m_lightList;
}

void CBasicProfiledata::SetLightList(const std::vector<LightStep>& steps)
{
    m_lightList = steps;
    WriteLightList(m_deviceSettings, steps);
}

}  // namespace dw
