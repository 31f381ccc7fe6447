/*
 * Parses the command-line form of a fault and keeps the armed faults in arming order, for the bus
 * to take per command frame. ParseFaultSpec builds into a local spec and copies it out only when
 * every token is valid, so a failure leaves the caller's spec untouched. Take scans in arming
 * order, so the earliest armed matching fault acts.
 */
#include "emulator/FaultPlan.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace dw::emu {

namespace {

struct FaultName {
    std::string_view name;
    FaultKind kind;
};

// Only six kinds have names, so StrayReport can be armed only through a FaultSpec built in code.
constexpr std::array<FaultName, 6> kFaultNames = {{
    {"no-reply", FaultKind::NoReply},
    {"late-reply", FaultKind::LateReply},
    {"wrong-echo", FaultKind::WrongEcho},
    {"status-ff", FaultKind::StatusRejected},
    {"status-fe", FaultKind::StatusRefused},
    {"unplug", FaultKind::UnplugDuringTransfer},
}};

// The whole of `text` as a number in `base`; false when anything else is in it.
bool ParseWhole(std::string_view text, int base, int& value)
{
    if (text.empty())
        return false;
    // No "0x" prefix is accepted. Trailing text fails the end check, so "1a" in base 10 is
    // refused.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

bool ParseFaultSpec(std::string_view text, FaultSpec& fault)
{
    FaultSpec parsed;
    bool haveKind = false;
    constexpr int kLongestDelayMs = 600000;
    size_t start = 0;
    // The first token must name a kind, and later tokens set options, each overriding an earlier
    // one of its type. An empty token, as after a trailing ':', is refused.
    while (start <= text.size()) {
        const size_t colon = std::min(text.find(':', start), text.size());
        const std::string_view token = text.substr(start, colon - start);
        start = colon + 1;
        if (!haveKind) {
            for (const FaultName& entry : kFaultNames) {
                if (entry.name == token) {
                    parsed.kind = entry.kind;
                    haveKind = true;
                }
            }
            if (!haveKind)
                return false;
            continue;
        }
        int value = 0;
        if (token == "once") {
            parsed.mode = FaultMode::Once;
        } else if (token == "sticky") {
            parsed.mode = FaultMode::UntilCleared;
        } else if (token.size() > 2 && token.substr(token.size() - 2) == "ms" &&
                   ParseWhole(token.substr(0, token.size() - 2), 10, value) && value >= 0 &&
                   value <= kLongestDelayMs) {
            parsed.delayMs = value;
        } else if (token.substr(0, 4) == "cmd=" && ParseWhole(token.substr(4), 16, value) &&
                   value >= 0 && value <= 0xFF) {
            parsed.command = static_cast<uint8_t>(value);
        } else {
            return false;
        }
    }
    if (!haveKind)
        return false;
    fault = parsed;
    return true;
}

void FaultPlan::Arm(const FaultSpec& fault)
{
    m_faults.push_back(fault);
}

void FaultPlan::Clear()
{
    m_faults.clear();
}

std::optional<FaultSpec> FaultPlan::Take(uint8_t command)
{
    for (auto it = m_faults.begin(); it != m_faults.end(); ++it) {
        // A fault without a command code applies to every command.
        if (it->command && *it->command != command)
            continue;
        const FaultSpec fault = *it;
        // The returned copy stays valid after the erase. An UntilCleared fault stays armed and
        // matches again.
        if (fault.mode == FaultMode::Once)
            m_faults.erase(it);
        return fault;
    }
    return std::nullopt;
}

}  // namespace dw::emu
