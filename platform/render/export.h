#pragma once
// Exports of prepared reports: PDF, Excel, PNG images and a plain-text dump.
// Every writer writes to a temporary file beside the target and renames it when
// complete, so a failed export leaves no partial file and keeps the previous one.
// Failures throw rt::Exception.
#include <memory>
#include <string>
#include <vector>
#include "platform/report/prepared.h"

namespace render {

// PDF: one page per prepared page, paper size and orientation from the page, fonts
// embedded, document title from the report.
void ExportPdf(const report::PreparedReport& rep, const std::string& path);

// A PDF written page by page, so that pages can be exported as they are prepared and
// let go: Add paints one page (with its own paper size and orientation), Finish
// completes the file and renames it over the target. Destroyed unfinished (an error, a
// cancel), it leaves no file and keeps the previous one. One thread uses it.
class PdfStream {
 public:
  PdfStream(const std::string& path, const std::string& title);
  ~PdfStream();
  PdfStream(const PdfStream&) = delete;
  PdfStream& operator=(const PdfStream&) = delete;
  void Add(const report::PreparedPage& page);
  void Finish();  // a stream without pages gets one blank A4 page
  int pages() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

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
