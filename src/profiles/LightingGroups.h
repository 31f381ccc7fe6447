#pragma once

// The lighting groups every device family keeps in its settings: the lighting record
// ("LightInfo", model/LightingRecord.h) and the active saved light sequence ("LightList").

#include "model/LightStep.h"
#include "model/LightingRecord.h"
#include "profiles/JsonAccess.h"

#include <json/value.h>

#include <cstdint>
#include <vector>

namespace dw {

// A sequence longer than this is cut when read; the editor offers far fewer steps.
inline constexpr Json::ArrayIndex kMaxLightSteps = 256;

inline constexpr const char* kLightInfoKey = "LightInfo";
inline constexpr const char* kLightListKey = "LightList";

// Reads "LightInfo" of `settings` into `record`; members that are missing or unreadable keep
// the value `record` had.
json::GroupRead ReadLightingRecord(const Json::Value& settings, LightingRecord& record);
void WriteLightingRecord(Json::Value& settings, const LightingRecord& record);

// One step object (the form shared by "LightList" and the ".light" sequence files). A null
// element gives an all-zero, invalid step.
json::GroupRead ReadLightStep(const Json::Value& element, LightStep& step);
Json::Value LightStepValue(const LightStep& step);

// Reads "LightList" of `settings`: an array of step objects. A missing or malformed group
// leaves `steps` as it was.
json::GroupRead ReadLightList(const Json::Value& settings, std::vector<LightStep>& steps);
void WriteLightList(Json::Value& settings, const std::vector<LightStep>& steps);

}  // namespace dw
