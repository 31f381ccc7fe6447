#pragma once

// "updatetime.config" in the per-user data folder: the date the settings window was first
// opened, kept as the date of the last update check.
//
//   { "updatelasttime" : { "value" : "2025-1-7" } }
//
// The date is written once and never changed. A document that is not an object, or whose
// "updatelasttime"."value" is not a text, holds no date; it is then replaced by one with
// today's date (the unusable file is first kept aside, as the profile documents are).

#include <string>

namespace dw {

namespace updatetime {
inline constexpr const char* kFileName = "updatetime.config";
inline constexpr const char* kMember = "updatelasttime";
inline constexpr const char* kValueMember = "value";
}  // namespace updatetime

struct LocalDate {
    int year = 0;
    int month = 0;  // 1-12
    int day = 0;    // 1-31
};

// Today in the local time zone.
LocalDate Today();

// "%d-%d-%d": year, month, day without leading zeros (2025-1-7).
std::wstring FormatCheckDate(const LocalDate& date);

// The stored date of the document at `path`; empty when there is none (no file, not a JSON
// object, no text "value").
std::wstring ReadCheckDate(const std::wstring& path);

// The date to show: the stored one, or, when there is none, `today` formatted and written to
// `path` (a failed write is ignored: the date is still returned).
std::wstring EnsureCheckDate(const std::wstring& path, const LocalDate& today);

}  // namespace dw
