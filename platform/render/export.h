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

// Excel workbook (.xlsx): the report as one table on a cell grid built from the memos'
// edges: title and headings once at the top (frozen, print titles, filter), the rows of
// all pages without the furniture pages only repeat, the unit line and print time once
// at the end; frames as borders, amounts as numbers, dates as dates, page numbers in the
// printed sheet's footer.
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
