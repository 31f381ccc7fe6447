/*
 * Parses a JSON fixture whose "elements" array gives each element a name and optional playback and
 * capture objects; ControlOf turns one such object into a DescribedControl, and
 * ReadMixerDescription collects one entry per element, giving an empty list when the file cannot
 * be parsed.
 */
#pragma once

// Reads a description of a sound card's simple-mixer elements (tests/fixtures/audio) into the
// elements a CDescribedMixer serves.

#include <json/json.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/CDescribedMixer.h"

namespace dw::audio::test {

inline std::optional<DescribedControl> ControlOf(const Json::Value& v)
{
    // A missing side reads as null, so the element has no control on that side.
    if (!v.isObject())
        return std::nullopt;
    DescribedControl c;
    c.hasVolume = v.isMember("volume");
    if (c.hasVolume) {
        // Order is volume low, volume high, dB low, dB high, each taken from a two-element array.
        c.range = {v["volume"][0].asInt(), v["volume"][1].asInt(), v["dB"][0].asInt(),
                   v["dB"][1].asInt()};
        c.initial = v["value"].asInt();
    }
    c.hasSwitch = v["switch"].asBool();
    c.initiallyOn = v["on"].asBool();
    return c;
}

inline std::vector<DescribedElement> ReadMixerDescription(const std::string& path)
{
    std::ifstream in(path);
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::vector<DescribedElement> elements;
    // An unreadable or malformed file gives no elements rather than an error.
    if (!Json::parseFromStream(builder, in, &root, &errors))
        return elements;
    for (const Json::Value& e : root["elements"])
        elements.push_back(
            {e["name"].asString(), ControlOf(e["playback"]), ControlOf(e["capture"])});
    return elements;
}

inline std::string MixerFixture(const std::string& name)
{
    return std::string(DW_FIXTURES_DIR) + "/audio/" + name;
}

}  // namespace dw::audio::test
