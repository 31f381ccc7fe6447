/*
 * Reads and keeps the date of the last update check in a small JSON file. DateOf pulls the nested
 * text value out of a parsed document, or gives empty for any other shape. ReadCheckDate only
 * reads. EnsureCheckDate returns a stored date unchanged, and otherwise writes today's date and
 * returns it.
 */
#include "shell/settings/UpdateTimeFile.h"

#include <ctime>

#include <json/value.h>

#include "platform/DebugOutput.h"
#include "platform/Utf8.h"
#include "profiles/JsonDocument.h"

namespace dw {

namespace {

std::wstring DateOf(const Json::Value& document)
{
    // Missing members read as null values under jsoncpp's const operator[], which fail these type
    // checks, so every missing level gives an empty date.
    if (!document.isObject())
        return {};
    const Json::Value& member = document[updatetime::kMember];
    if (!member.isObject())
        return {};
    const Json::Value& value = member[updatetime::kValueMember];
    return value.isString() ? platform::Utf8ToWide(value.asString()) : std::wstring{};
}

}  // namespace

LocalDate Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // tm_year counts from 1900 and tm_mon from 0, so the fields 125, 0, 7 become 2025, 1, 7.
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::wstring FormatCheckDate(const LocalDate& date)
{
    return std::to_wstring(date.year) + L"-" + std::to_wstring(date.month) + L"-" +
           std::to_wstring(date.day);
}

std::wstring ReadCheckDate(const std::wstring& path)
{
    return DateOf(ReadJsonDocument(path));
}

std::wstring EnsureCheckDate(const std::wstring& path, const LocalDate& today)
{
    const DocumentRead read = ReadJsonDocumentChecked(path);
    // A stored date is returned and never rewritten, so the date stays the one first written.
    if (read.state == DocumentState::Ok) {
        std::wstring stored = DateOf(read.value);
        if (!stored.empty())
            return stored;
    }
    const std::wstring date = FormatCheckDate(today);
    // A document that is there but is no document of ours is kept aside, not written over.
    if (read.state == DocumentState::Invalid ||
        (read.state == DocumentState::Ok && !read.value.isObject()))
        KeepDocumentAside(path);
    Json::Value document(Json::objectValue);
    // Assigning through the two member names creates both nested objects.
    document[updatetime::kMember][updatetime::kValueMember] = platform::WideToUtf8(date);
    if (!WriteJsonDocument(path, document))
        DebugOutput(L"settings window: the check date could not be written to " + path);
    return date;
}

}  // namespace dw
