/*
 * Gives each name one number for the life of the process: names are case-folded, then looked up
 * and stored in a mutex-guarded map, and new names take the next number counting up from
 * kFirstRegisteredMessage.
 */
#include "platform/MessageNameTable.h"

#include <map>
#include <mutex>
#include <string>

#include "platform/TextCase.h"

namespace dw::platform {

MessageId RegisterMessageName(std::wstring_view name)
{
    if (name.empty())
        return 0;
    static std::mutex tableMutex;
    static std::map<std::wstring, MessageId> table;
    static MessageId next = kFirstRegisteredMessage;
    std::wstring key = FoldCase(name);
    std::lock_guard lock(tableMutex);
    const auto it = table.find(key);
    if (it != table.end())
        return it->second;
    // After 0xFFFF has been handed out, new names get 0, but names already stored still get their
    // numbers.
    if (next > kLastRegisteredMessage)
        return 0;
    table.emplace(std::move(key), next);
    return next++;
}

}  // namespace dw::platform
