/*
 * Answers the macro questions by reading the family folder's macro list again on every call. The
 * folder is asked of the stored callback each time, and an empty folder means no list. MacroCount
 * and Events give nullopt when there is nothing to answer from; MacroNames gives an empty list.
 */
#include "device/keyboard/CMacroListSource.h"

#include "macros/CMacroList.h"
#include "macros/MacroEvent.h"

namespace dw {

std::optional<size_t> CMacroListSource::MacroCount() const
{
    const std::wstring folder = FamilyFolder();
    if (folder.empty())
        return std::nullopt;
    const CMacroList list(folder);
    // A list that is not writable gives nullopt, not a count of zero.
    if (!list.Writable())
        return std::nullopt;
    return list.Read().size();
}

std::optional<MacroEvents> CMacroListSource::Events(size_t index) const
{
    const std::wstring folder = FamilyFolder();
    if (folder.empty())
        return std::nullopt;
    const std::optional<Json::Value> stored =
        CMacroList(folder).StoredEvents(static_cast<int>(index));
    if (!stored)
        return std::nullopt;
    MacroEvents events;
    // Stored elements are converted in order; those that do not convert are skipped, so the result
    // can hold fewer events than the stored array.
    for (const Json::Value& element : *stored) {
        // An element a save left out (null) is no event.
        const std::optional<MacroEvent> event = MacroEventFromJson(element);
        if (!event)
            continue;
        events.push_back(
            {event->delay, static_cast<uint8_t>(event->type), event->down, event->button});
    }
    return events;
}

std::vector<std::wstring> CMacroListSource::MacroNames() const
{
    const std::wstring folder = FamilyFolder();
    std::vector<std::wstring> names;
    if (folder.empty())
        return names;
    for (const MacroListEntry& entry : CMacroList(folder).Read())
        names.push_back(entry.name);
    return names;
}

}  // namespace dw
