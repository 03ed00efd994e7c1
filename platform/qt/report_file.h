#pragma once
// Saving and opening prepared reports in a file format of our own: a magic tag, a
// format version, a string table and the pages, followed by a CRC-32 of everything
// before it. Reading checks every length against the data that is left, so a file that
// is not ours, is cut short or is damaged is refused with a message, never a crash.
#include <string>
#include <string_view>

#include "platform/report/prepared.h"

namespace qtui {

inline constexpr const char* kReportFileSuffix = "nrp";  // file name suffix, no dot

// The file's bytes for a prepared report.
std::string EncodeReport(const report::PreparedReport& rep);

// Reads bytes written by EncodeReport. On failure returns false, leaves *out unchanged
// and puts a message for the user into *error.
bool DecodeReport(std::string_view bytes, report::PreparedReport* out, std::string* error);

// Writes through a temporary file in the same folder, then renames it over `path`,
// so a failed save leaves no partial file. On failure *error holds the reason.
bool SaveReportFile(const report::PreparedReport& rep, const std::string& path, std::string* error);
bool LoadReportFile(const std::string& path, report::PreparedReport* out, std::string* error);

}  // namespace qtui
