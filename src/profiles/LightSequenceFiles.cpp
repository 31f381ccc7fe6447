/*
 * Reads the saved-sequence list from a parsed light config, and reads and writes the per-sequence
 * ".light" files. Every file path is built by SequenceFilePath, so a Guid failing IsPlainFileName
 * never reaches the file system. Read counts are capped by kMaxSavedSequences and kMaxLightSteps,
 * and steps are converted by ReadLightStep and LightStepValue.
 */
#include "profiles/LightSequenceFiles.h"

#include <algorithm>

#include "platform/Utf8.h"
#include "profiles/JsonDocument.h"
#include "profiles/LightingGroups.h"

namespace dw {

std::vector<SavedLightSequence> SavedSequencesFromConfig(const Json::Value& config,
                                                         size_t modelIndex)
{
    using namespace lightsequence;
    std::vector<SavedLightSequence> sequences;
    if (!config.isObject())
        return sequences;
    const Json::Value& models = config[kConfigInfoKey];
    if (!models.isArray() || modelIndex >= models.size())
        return sequences;
    const Json::Value& list = models[static_cast<Json::ArrayIndex>(modelIndex)];
    if (!list.isArray())
        return sequences;
    // The cap applies to entries scanned, not entries kept: of 300 entries only the first 256 are
    // looked at, and rejected ones among them still use up places.
    const Json::ArrayIndex count = std::min(list.size(), kMaxSavedSequences);
    for (Json::ArrayIndex i = 0; i < count; ++i) {
        const Json::Value& entry = list[i];
        if (!entry.isObject() || !entry[kGuidKey].isString())
            continue;
        SavedLightSequence sequence;
        sequence.guid = entry[kGuidKey].asString();
        if (!IsPlainFileName(sequence.guid))
            continue;
        // A missing or non-string name does not drop the entry; it is kept with an empty name.
        if (entry[kNameKey].isString())
            sequence.name = entry[kNameKey].asString();
        sequences.push_back(std::move(sequence));
    }
    return sequences;
}

std::wstring SequenceFilePath(const std::wstring& folder, std::string_view guid)
{
    if (!IsPlainFileName(guid))
        return {};
    // This is plain concatenation, so `folder` must already end in a separator: L"data/" and "abc"
    // give L"data/abc.light".
    return folder + platform::Utf8ToWide(std::string(guid)) + lightsequence::kFileExtension;
}

std::optional<std::vector<LightStep>> ReadSequenceFile(const std::wstring& folder,
                                                       std::string_view guid)
{
    const std::wstring path = SequenceFilePath(folder, guid);
    // Only a refused Guid gives nullopt; a missing, unreadable or malformed file gives an empty
    // list.
    if (path.empty())
        return std::nullopt;
    const Json::Value document = ReadJsonDocument(path);
    std::vector<LightStep> steps;
    if (!document.isObject())
        return steps;
    const Json::Value& list = document[lightsequence::kStepsKey];
    if (!list.isArray())
        return steps;
    const Json::ArrayIndex count = std::min(list.size(), kMaxLightSteps);
    for (Json::ArrayIndex i = 0; i < count; ++i) {
        LightStep step;
        ReadLightStep(list[i], step);
        steps.push_back(step);
    }
    return steps;
}

bool WriteSequenceFile(const std::wstring& folder, std::string_view guid,
                       const std::vector<LightStep>& steps)
{
    const std::wstring path = SequenceFilePath(folder, guid);
    if (path.empty())
        return false;
    Json::Value document(Json::objectValue);
    Json::Value& list = document[lightsequence::kStepsKey];
    list = Json::Value(Json::arrayValue);
    for (const LightStep& step : steps)
        list.append(step.valid ? LightStepValue(step) : Json::Value());
    return WriteJsonDocument(path, document);
}

}  // namespace dw
