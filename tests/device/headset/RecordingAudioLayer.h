#pragma once

// An audio layer for tests that passes every call to another layer (or fails it when there is
// none) and keeps a log of the property calls: name, direction, the first 4 bytes of the value
// as integer and as float, and the result. Reads of names in `failReads` fail without reaching
// the inner layer; `answers` replaces the inner layer's answer for a name.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/IAudioConfLib.h"
#include "platform/audio/PropertyValues.h"

namespace dw::test {

struct PropertyCall {
    std::wstring name;
    int direction = 0;
    int32_t asInt = 0;
    float asFloat = 0;
    int32_t channel = 0;
    int result = 0;
};

class RecordingAudioLayer final : public audio::IAudioConfLib {
public:
    explicit RecordingAudioLayer(audio::IAudioConfLib* inner)
        : m_inner(inner)
    {}

    int ConfLibInit() override { return initResult; }
    int CreateDeviceList() override { return m_inner ? m_inner->CreateDeviceList() : 0; }
    int GetDeviceCount(int list, int32_t& count) override
    {
        if (auto at = lists.find(list); at != lists.end()) {
            count = static_cast<int32_t>(at->second.size());
            return audio::kOk;
        }
        return m_inner ? m_inner->GetDeviceCount(list, count) : audio::kFailed;
    }
    int GetDeviceById(int list, int index, audio::AudioDeviceRecord& record) override
    {
        if (auto at = lists.find(list); at != lists.end()) {
            if (index < 0 || static_cast<size_t>(index) >= at->second.size())
                return audio::kFailed;
            record = at->second[static_cast<size_t>(index)];
            return audio::kOk;
        }
        return m_inner ? m_inner->GetDeviceById(list, index, record) : audio::kFailed;
    }
    int PropertyControl(audio::AudioDeviceRecord device, std::wstring_view property,
                        std::span<uint8_t> value, std::span<uint8_t> parameter,
                        int direction) override
    {
        PropertyCall call{std::wstring(property),
                          direction,
                          audio::GetInt32(value).value_or(0),
                          audio::GetFloat(value).value_or(0),
                          audio::GetInt32(parameter).value_or(0),
                          audio::kFailed};
        const std::wstring name(property);
        if (direction == audio::kRead && failReads.count(name)) {
            call.result = audio::kFailed;
        } else if (direction == audio::kRead && answers.count(name)) {
            audio::PutAnswer(value, answers[name]);
            call.result = audio::kOk;
        } else if (m_inner) {
            call.result = m_inner->PropertyControl(device, property, value, parameter, direction);
        }
        calls.push_back(call);
        return call.result;
    }

    // The writes of `name`, oldest first.
    std::vector<PropertyCall> Writes(const std::wstring& name) const
    {
        std::vector<PropertyCall> found;
        for (const PropertyCall& c : calls) {
            if (c.name == name && c.direction == audio::kWrite)
                found.push_back(c);
        }
        return found;
    }

    int initResult = audio::kOk;
    std::map<int, std::vector<audio::AudioDeviceRecord>> lists;
    std::set<std::wstring> failReads;
    std::map<std::wstring, std::string> answers;
    std::vector<PropertyCall> calls;

private:
    audio::IAudioConfLib* m_inner;
};

}  // namespace dw::test
