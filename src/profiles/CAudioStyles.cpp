/*
 * Reads and writes the audio styles document. FromJson starts from the built-in styles and
 * overwrites only the values it finds, and ToJson writes every value back. Load and Save wrap the
 * two around the document read and write helpers, and the top-level Device entry passes through
 * m_device unchanged.
 */
#include "profiles/CAudioStyles.h"

#include <algorithm>

#include "platform/Utf8.h"
#include "profiles/JsonAccess.h"
#include "profiles/JsonDocument.h"

namespace dw {
using json::Member;
using json::ReadInt;
using json::ReadString;

namespace {

constexpr const char* kInfoKey = "AudioLightInfo";
constexpr const char* kDeviceKey = "Device";
constexpr const char* kSelectedKey = "nAudioStyle";

std::string NameKey(size_t style)
{
    // Names are numbered from 1 but colour keys use the style index, so style 0 has "nStyleName1"
    // but "nStyleR0".
    return "nStyleName" + std::to_string(style + 1);
}

std::string ComponentKey(char component, size_t style)
{
    return std::string("nStyle") + component + std::to_string(style);
}

}  // namespace

CAudioStyles::CAudioStyles()
    : m_styles{{{L"Style 1", 255, 0, 0},
                {L"Style 2", 0, 255, 0},
                {L"Style 3", 0, 0, 255},
                {L"Style 4", 255, 255, 255}}},
      m_device("")
{}

void CAudioStyles::Select(size_t style)
{
    m_selected = style < kStyleCount ? style : 0;
}

CAudioStyles CAudioStyles::FromJson(const Json::Value& document)
{
    CAudioStyles styles;
    if (!document.isObject())
        return styles;
    if (document.isMember(kDeviceKey))
        styles.m_device = document[kDeviceKey];
    const Json::Value& info = Member(document, kInfoKey);
    if (const std::optional<int32_t> selected = ReadInt(Member(info, kSelectedKey)))
        styles.Select(*selected >= 0 ? static_cast<size_t>(*selected) : kStyleCount);
    for (size_t s = 0; s < kStyleCount; ++s) {
        AudioStyle& style = styles.m_styles[s];
        if (const std::optional<std::string> name = ReadString(Member(info, NameKey(s).c_str())))
            style.name = platform::Utf8ToWide(*name);
        const auto component = [&](char letter, uint8_t& into) {
            if (const std::optional<int32_t> v =
                    ReadInt(Member(info, ComponentKey(letter, s).c_str())))
                into = static_cast<uint8_t>(std::clamp<int32_t>(*v, 0, 255));
        };
        component('R', style.red);
        component('G', style.green);
        component('B', style.blue);
    }
    return styles;
}

Json::Value CAudioStyles::ToJson() const
{
    Json::Value document(Json::objectValue);
    Json::Value& info = document[kInfoKey];
    info[kSelectedKey] = static_cast<int>(m_selected);
    for (size_t s = 0; s < kStyleCount; ++s) {
        const AudioStyle& style = m_styles[s];
        info[NameKey(s)] = platform::WideToUtf8(style.name);
        info[ComponentKey('R', s)] = style.red;
        info[ComponentKey('G', s)] = style.green;
        info[ComponentKey('B', s)] = style.blue;
    }
    document[kDeviceKey] = m_device;
    return document;
}

CAudioStyles CAudioStyles::Load(const std::wstring& path)
{
    // Whatever ReadJsonDocument returns for a missing or unreadable file reaches FromJson, and
    // anything that is not an object keeps the built-in styles.
    return FromJson(ReadJsonDocument(path));
}

bool CAudioStyles::Save(const std::wstring& path) const
{
    return WriteJsonDocument(path, ToJson());
}

}  // namespace dw
