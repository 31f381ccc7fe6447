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
    if (path == defaultProfilePath_) {
        DebugOutput(L"factory profile " + platform::Utf8ToWide(shown) +
                    L" cannot be used; it is left as it is");
        return false;
    }
    const wchar_t* why = read.state == DocumentState::Unreadable ? L"cannot be read"
                         : read.state == DocumentState::Invalid  ? L"is not valid JSON"
                                                                 : L"is not a JSON object";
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
    return WriteDeviceSettings(deviceSettings_, profilePath_);
}

bool CBasicProfiledata::WriteDeviceSettings(const Json::Value& value, const std::wstring& path)
{
    if (path.empty() || !DeviceIndexValid())
        return false;
    DocumentRead read = ReadJsonDocumentChecked(path);
    if (!PrepareForRewrite(path, read))
        return false;
    const auto index = static_cast<Json::ArrayIndex>(deviceIndex_);
    Json::Value& devices = json::EnsureArray(read.value[kDeviceKey], index + 1);
    devices[index] = value;
    return WriteDocument(read.value, path);
}

bool CBasicProfiledata::SaveSecondarySettings(const std::wstring& path)
{
    return WriteDeviceSettings(secondarySettings_, path);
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
        defaultProfilePath_ = path;
}

void CBasicProfiledata::SetProfilePath(const std::wstring& path)
{
    if (!path.empty())
        profilePath_ = path;
}

const Json::Value& CBasicProfiledata::DeviceElementOf(const Json::Value& document) const
{
    static const Json::Value kNull;
    if (!DeviceIndexValid())
        return kNull;
    const Json::Value& element = json::Element(json::Member(document, kDeviceKey),
                                               static_cast<Json::ArrayIndex>(deviceIndex_));
    // Settings are an object; any other shape is treated as missing and refilled.
    return element.isObject() ? element : kNull;
}

Json::Value CBasicProfiledata::LoadInto(Json::Value& cache, const std::wstring& path)
{
    DocumentRead read = path.empty() ? DocumentRead{} : ReadJsonDocumentChecked(path);
    cache = DeviceElementOf(read.value);
    if (!cache.isNull())
        return cache;

    cache = DeviceElementOf(ReadJsonDocument(defaultProfilePath_));
    // Fill the profile from the factory settings so that the next load finds them, keeping
    // whatever else the document held (its name and id). A document that could not be read is
    // kept aside first, so that its bytes survive the factory copy.
    if (!path.empty() && DeviceIndexValid() && PrepareForRewrite(path, read)) {
        const auto index = static_cast<Json::ArrayIndex>(deviceIndex_);
        Json::Value& devices = json::EnsureArray(read.value[kDeviceKey], index + 1);
        devices[index] = cache;
        WriteDocument(read.value, path);
    }
    return cache;
}

Json::Value CBasicProfiledata::LoadDeviceSettings(const std::wstring& path)
{
    return LoadInto(deviceSettings_, path);
}

Json::Value CBasicProfiledata::LoadSecondarySettings(const std::wstring& path)
{
    return LoadInto(secondarySettings_, path);
}

Json::Value CBasicProfiledata::LoadLightConfig(const std::wstring& path)
{
    lightConfig_ = path.empty() ? Json::Value() : ReadJsonDocument(path);
    return lightConfig_;
}

const LightingRecord& CBasicProfiledata::GetLightingRecord()
{
    lightingRecord_ = LightingRecord{};
    ReadLightingRecord(deviceSettings_, lightingRecord_);
    return lightingRecord_;
}

void CBasicProfiledata::SetLightingRecord(const LightingRecord& record)
{
    lightingRecord_ = record;
    WriteLightingRecord(deviceSettings_, record);
}

const std::vector<LightStep>& CBasicProfiledata::GetLightList()
{
    lightList_.clear();
    ReadLightList(deviceSettings_, lightList_);
    return lightList_;
}

void CBasicProfiledata::SetLightList(const std::vector<LightStep>& steps)
{
    lightList_ = steps;
    WriteLightList(deviceSettings_, steps);
}

}  // namespace dw
