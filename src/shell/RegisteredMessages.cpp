/*
 * Registers each message name through the UI library's message loop and stores the resulting
 * numbers in a CRegisteredMessages. The lookups then map an incoming number back to its position
 * in the hook or game tables. HookIndex numbers the key hook messages first and the mouse hook
 * messages after them.
 */
#include "shell/RegisteredMessages.h"

#include <string>

#include "ui/core/CMessageLoop.h"

namespace dw {

namespace {

ui::UINT Register(std::wstring_view name)
{
    return ui::CMessageLoop::RegisterWindowMessage(std::wstring(name));
}

template <size_t N>
int IndexOf(const std::array<ui::UINT, N>& ids, ui::UINT msg)
{
    // Zero is refused so that a slot still at its zero default, or a name whose registration gave
    // 0, never counts as a match.
    if (msg == 0)
        return -1;
    // Linear scan where the first match wins, so two equal numbers always resolve to the lower
    // index.
    for (size_t i = 0; i < N; ++i)
        if (ids[i] == msg)
            return static_cast<int>(i);
    return -1;
}

}  // namespace

CRegisteredMessages CRegisteredMessages::Register()
{
    CRegisteredMessages ids;
    ids.productTitle = dw::Register(msgname::kProductTitle);
    ids.settingsForward = dw::Register(msgname::kSettingsForward);
    ids.lightHandOverOut = dw::Register(msgname::kLightHandOverOut);
    ids.lightHandOverIn = dw::Register(msgname::kLightHandOverIn);
    ids.audioCapture = dw::Register(msgname::kAudioCapture);
    ids.audioChild = dw::Register(msgname::kAudioChild);
    ids.languageRequest = dw::Register(msgname::kLanguageRequest);
    // Each loop is bounded by the same count constant that sizes its array, so every slot is
    // filled.
    for (size_t i = 0; i < msgname::kHookMessageCount; ++i)
        ids.hook[i] = dw::Register(msgname::kHookMessages[i]);
    for (size_t i = 0; i < msgname::kMouseHookMessageCount; ++i)
        ids.mouseHook[i] = dw::Register(msgname::kMouseHookMessages[i]);
    for (size_t i = 0; i < msgname::kGameMessageCount; ++i)
        ids.game[i] = dw::Register(msgname::kGameMessages[i]);
    return ids;
}

int CRegisteredMessages::HookIndex(ui::UINT msg) const
{
    const int key = IndexOf(hook, msg);
    if (key >= 0)
        return key;
    const int mouse = IndexOf(mouseHook, msg);
    // Mouse indices follow the key ones: the second mouse message (index 1) gives 14 + 1 = 15.
    return mouse >= 0 ? static_cast<int>(msgname::kHookMessageCount) + mouse : -1;
}

int CRegisteredMessages::GameIndex(ui::UINT msg) const
{
    return IndexOf(game, msg);
}

}  // namespace dw
