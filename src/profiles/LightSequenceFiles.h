#pragma once

// The user's saved light sequences: "zoram_light.config" in the family folder lists them per
// keyboard model ("LightInfo"[model] = [{"LightName", "Guid"}, ...]), and each lives in its own
// file Guid + ".light" beside it, whose "LEDEffectList" holds the steps.
//
// A Guid becomes part of a file name, so one that is not a plain file name (a path, "..", a
// name with separators or control characters) is refused: its entry is left out of the list and
// no file is read or written for it. Lists and sequences read from documents are bounded.

#include <json/value.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/LightStep.h"

namespace dw {

struct SavedLightSequence {
    std::string name;  // "LightName": the name shown
    std::string guid;  // "Guid": the stem of its ".light" file
    friend bool operator==(const SavedLightSequence&, const SavedLightSequence&) = default;
};

namespace lightsequence {
inline constexpr const char* kConfigInfoKey = "LightInfo";
inline constexpr const char* kNameKey = "LightName";
inline constexpr const char* kGuidKey = "Guid";
inline constexpr const char* kStepsKey = "LEDEffectList";
inline constexpr const wchar_t* kFileExtension = L".light";
// A model lists at most this many sequences; entries past it are not read.
inline constexpr Json::ArrayIndex kMaxSavedSequences = 256;
}  // namespace lightsequence

// Model `modelIndex`'s saved sequences in a parsed "zoram_light.config". Entries that are not
// objects, lack a string Guid, or whose Guid is not a plain file name are left out.
std::vector<SavedLightSequence> SavedSequencesFromConfig(const Json::Value& config,
                                                         size_t modelIndex);

// The ".light" file of `guid` in `folder` (with a trailing '/'); empty when the Guid is refused.
std::wstring SequenceFilePath(const std::wstring& folder, std::string_view guid);

// The steps of sequence `guid` in `folder`: "LEDEffectList", at most kMaxLightSteps steps, each
// with its valid flag (a null element gives an invalid all-zero step). Nothing for a refused
// Guid; an empty list for a missing or unreadable file.
std::optional<std::vector<LightStep>> ReadSequenceFile(const std::wstring& folder,
                                                       std::string_view guid);

// Writes the steps as the sequence file of `guid`. False for a refused Guid or a failed write.
bool WriteSequenceFile(const std::wstring& folder, std::string_view guid,
                       const std::vector<LightStep>& steps);

}  // namespace dw
