#pragma once
// Exports of prepared reports: PDF, Excel, PNG images and a plain-text dump.
// Every writer writes to a temporary file beside the target and renames it when
// complete, so a failed export leaves no partial file and keeps the previous one.
// Failures throw rt::Exception.
#include <string>
#include <vector>
#include "platform/report/prepared.h"

namespace render {

// PDF: one page per prepared page, paper size and orientation from the page, fonts
// embedded, document title from the report.
void ExportPdf(const report::PreparedReport& rep, const std::string& path);

// Excel workbook (.xlsx): memos placed on a cell grid built from their edges, spans
// merged, frames as borders, numbers as numeric cells.
void ExportXlsx(const report::PreparedReport& rep, const std::string& path);

// One PNG per page, named path_prefix + "-p<N>.png" (N from 1). Returns the file names.
std::vector<std::string> ExportPng(const report::PreparedReport& rep,
                                   const std::string& path_prefix, int dpi = 96);

// Plain-text dump (see DumpText) written to a file.
void ExportText(const report::PreparedReport& rep, const std::string& path);

// One line per page header and per object: position, band and memo names, text.
// Stable across runs, meant for tests and grep.
std::string DumpText(const report::PreparedReport& rep);

}  // namespace render
