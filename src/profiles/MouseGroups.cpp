/*
 * Maps the mouse's settings groups between a parsed document and their structs: the DPI stages
 * with the current stage, the pointer settings together with a report rate kept in another group,
 * and the list of correction entries. Readers return Missing when their group has the wrong shape,
 * and otherwise the FieldTally result of their member reads. Writers set only their own members
 * and leave other members of the same objects in place.
 */
#include "profiles/MouseGroups.h"

#include "platform/Utf8.h"

#include <algorithm>

namespace dw {

using json::Member;
using json::ReadInt;
using json::ReadUint16;
using json::ReadUint8;

namespace {

constexpr const char* kStageActiveKey = "StageActive";
constexpr const char* kStageDpisKey = "StageDPIs";
// The pointer settings live under the same "SystemStages" key that the keyboard groups use for
// their system settings.
constexpr const char* kPointerKey = "SystemStages";

}  // namespace

json::GroupRead ReadDpiStages(const Json::Value& settings, std::vector<DpiStage>& stages,
                              int& currentStage)
{
    const Json::Value& group = Member(settings, kDpiStagesKey);
    if (!group.isObject())
        return json::GroupRead::Missing;
    json::FieldTally tally;
    // The group's own "StageActive" is the current stage; each element below also has a
    // "StageActive", which is that stage's active flag.
    tally.Take(currentStage, ReadInt(Member(group, kStageActiveKey)));
    const Json::Value& list = Member(group, kStageDpisKey);
    tally.Count(list.isArray());
    // Without a "StageDPIs" array, the current stage read above is still kept and the missing list
    // counts as one failure.
    if (!list.isArray())
        return tally.Result();
    const size_t count = std::min<size_t>(list.size(), kMaxDpiStages);
    for (size_t i = 0; i < count; ++i) {
        const Json::Value& element = list[static_cast<Json::ArrayIndex>(i)];
        // `stages` only grows: stages past the stored list keep their old values, and members that
        // cannot be read keep the value the stage had.
        if (stages.size() <= i)
            stages.resize(i + 1);
        DpiStage& stage = stages[i];
        tally.Take(stage.active, ReadUint8(Member(element, kStageActiveKey)));
        tally.Take(stage.xy, ReadUint8(Member(element, "StageXY")));
        tally.Take(stage.dpiX, ReadUint16(Member(element, "StageDPIX")));
        tally.Take(stage.dpiY, ReadUint16(Member(element, "StageDPIY")));
        tally.Take(stage.red, ReadUint8(Member(element, "StageColorR")));
        tally.Take(stage.green, ReadUint8(Member(element, "StageColorG")));
        tally.Take(stage.blue, ReadUint8(Member(element, "StageColorB")));
    }
    // A list longer than kMaxDpiStages is read up to the cap and counted as a failure.
    tally.Count(list.size() <= kMaxDpiStages);
    return tally.Result();
}

void WriteDpiStages(Json::Value& settings, const std::vector<DpiStage>& stages)
{
    Json::Value& group = json::ObjectMember(settings, kDpiStagesKey);
    Json::Value& list = json::EnsureArray(json::ObjectMember(group, kStageDpisKey),
                                          static_cast<Json::ArrayIndex>(stages.size()));
    for (size_t i = 0; i < stages.size(); ++i) {
        Json::Value& element = list[static_cast<Json::ArrayIndex>(i)];
        // An existing element object is updated in place, so any members other than these seven
        // are kept.
        if (!element.isObject())
            element = Json::Value(Json::objectValue);
        const DpiStage& stage = stages[i];
        element[kStageActiveKey] = stage.active;
        element["StageXY"] = stage.xy;
        element["StageDPIX"] = stage.dpiX;
        element["StageDPIY"] = stage.dpiY;
        element["StageColorR"] = stage.red;
        element["StageColorG"] = stage.green;
        element["StageColorB"] = stage.blue;
    }
}

void WriteCurrentDpiStage(Json::Value& settings, int currentStage)
{
    // Writes only the current stage and leaves the stage list untouched.
    json::ObjectMember(json::ObjectMember(settings, kDpiStagesKey), kStageActiveKey) = currentStage;
}

json::GroupRead ReadMousePointerSettings(const Json::Value& settings, MousePointerSettings& pointer)
{
    // The struct is reset first, so missing members come back as MousePointerSettings defaults
    // rather than as the values it held before.
    pointer = MousePointerSettings{};
    const Json::Value& group = Member(settings, kPointerKey);
    if (!group.isObject())
        return json::GroupRead::Missing;
    json::FieldTally tally;
    tally.Take(pointer.DoubleClickTime, ReadUint16(Member(group, "DoubleClickTime")));
    tally.Take(pointer.MouseSpeed, ReadUint16(Member(group, "MouseSpeed")));
    tally.Take(pointer.PointerPrecision, ReadUint16(Member(group, "PointerPrecision")));
    tally.Take(pointer.ScorllPage, ReadUint16(Member(group, "ScorllPage")));
    tally.Take(pointer.WheelScorlllinse, ReadUint16(Member(group, "WheelScorlllinse")));
    // The report rate is not in the pointer group; it is the "StageActive" member of the
    // kReportStagesKey group.
    tally.Take(pointer.ReportRate,
               ReadUint16(Member(Member(settings, kReportStagesKey), kStageActiveKey)));
    return tally.Result();
}

void WriteMousePointerSettings(Json::Value& settings, const MousePointerSettings& pointer)
{
    Json::Value& group = json::ObjectMember(settings, kPointerKey);
    if (!group.isObject())
        group = Json::Value(Json::objectValue);
    group["DoubleClickTime"] = pointer.DoubleClickTime;
    group["MouseSpeed"] = pointer.MouseSpeed;
    group["PointerPrecision"] = pointer.PointerPrecision;
    group["ScorllPage"] = pointer.ScorllPage;
    group["WheelScorlllinse"] = pointer.WheelScorlllinse;
    json::ObjectMember(json::ObjectMember(settings, kReportStagesKey), kStageActiveKey) =
        pointer.ReportRate;
}

json::GroupRead ReadCorrectInfo(const Json::Value& settings, std::vector<CorrectEntry>& entries)
{
    const Json::Value& list = Member(settings, kCorrectInfoKey);
    if (!list.isArray())
        return json::GroupRead::Missing;
    json::FieldTally tally;
    // Entries are cleared only after the array check, so a missing group leaves `entries` as it
    // was, while a present one replaces them.
    entries.clear();
    const size_t count = std::min<size_t>(list.size(), kMaxCorrectEntries);
    for (size_t i = 0; i < count; ++i) {
        const Json::Value& element = list[static_cast<Json::ArrayIndex>(i)];
        CorrectEntry entry;
        tally.Take(entry.CorrectPixThresh, ReadUint8(Member(element, "CorrectPixThresh")));
        tally.Take(entry.CorrectMinSq, ReadUint8(Member(element, "CorrectMinSq")));
        tally.Take(entry.CorrectSelect, ReadUint8(Member(element, "CorrectSelect")));
        const auto name = json::ReadString(Member(element, "CorrectName"));
        // The name counts as one member read; if it is missing, CorrectName keeps its default and
        // the entry is still added.
        tally.Count(name.has_value());
        if (name)
            entry.CorrectName = platform::Utf8ToWide(*name);
        entries.push_back(std::move(entry));
    }
    tally.Count(list.size() <= kMaxCorrectEntries);
    return tally.Result();
}

}  // namespace dw
