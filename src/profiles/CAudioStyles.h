#pragma once

// The audio styles document "AudioFile.json" (user data folder): the selected style and, for each
// of the four styles, its name and colour. The audio styles dialog edits a copy; on acceptance
// the styles are written back and the selected style's colour goes to the audio capture program.
//
//   {"AudioLightInfo": {"nAudioStyle": 0..3, "nStyleName1".."nStyleName4": text,
//                       "nStyleR0", "nStyleG0", "nStyleB0" .. "nStyleR3", "nStyleG3", "nStyleB3"},
//    "Device": ...}
//
// A missing or damaged document leaves the built-in styles; a missing or wrong value leaves that
// value built in; colours are held to 0..255 and a style outside 0..3 selects style 0. The
// top-level "Device" entry is kept as read and written back with the styles.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include <json/value.h>

namespace dw {

struct AudioStyle {
    std::wstring name;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    friend bool operator==(const AudioStyle&, const AudioStyle&) = default;
};

class CAudioStyles {
public:
    static constexpr size_t kStyleCount = 4;
    static constexpr const wchar_t* kFileName = L"AudioFile.json";

    // The built-in styles: "Style 1" .. "Style 4" in red, green, blue and white; style 0 selected.
    CAudioStyles();

    static CAudioStyles FromJson(const Json::Value& document);
    Json::Value ToJson() const;
    static CAudioStyles Load(const std::wstring& path);
    bool Save(const std::wstring& path) const;

    size_t Selected() const { return m_selected; }
    void Select(size_t style);
    const AudioStyle& Style(size_t style) const { return m_styles.at(style); }
    AudioStyle& Style(size_t style) { return m_styles.at(style); }
    const AudioStyle& SelectedStyle() const { return m_styles[m_selected]; }

    friend bool operator==(const CAudioStyles&, const CAudioStyles&) = default;

private:
    size_t m_selected = 0;
    std::array<AudioStyle, kStyleCount> m_styles;
    Json::Value m_device;
};

}  // namespace dw
