#pragma once
// The dunning list the receivables and the payables dunning notices share: its two
// report templates over the rows of AP_Invoices. frxReport1 is one continuous list with
// a subtotal per counterparty and the total "累      计" at the end; frxReport2 puts
// every counterparty on a new page and has no total. Both group on the counterparty's
// number. The two notices differ only in what DunningStyle holds and in their column
// widths.
#include <string>

#include "frame/sql_blocks.h"
#include "platform/report/report.h"

namespace data { class ReportDataset; }

namespace dunning {

struct DunningEdition {
  frame::Edition edition = frame::Edition::N;
  std::string page_no_text;  // PageNoM
  bool two_pass = false;     // the templates are prepared in two passes
  // frxReport1's invoice number, summary and account columns (frxReport2 has 25, 67, 23
  // in every edition).
  double inum_width_mm = 25, idesc_width_mm = 67, icode_width_mm = 23;
};

struct DunningStyle {
  const char* title;
  // Balances held on the credit side (payables: credits add, debits take away); else on
  // the debit side (receivables). The first amount column shows the side that adds.
  bool credit_side;
  const char* date_head;        // the date column's heading
  const char* amount_heads[3];  // the two amount columns and the balance column
  double header_height;         // the page header
  double range_top;             // the account range and date lines
  double headings_top;          // the column headings
  bool per_page_closing_line;   // frxReport2 closes each counterparty with a thick line
};

// Builds frxReport1 (per_page false) or frxReport2 (true) into `rep` (cleared first).
void BuildDunningTemplate(report::Report& rep, const DunningEdition& edition,
                          const DunningStyle& style, bool per_page,
                          data::ReportDataset& ap_invoices, data::ReportDataset& book_sets);

}  // namespace dunning
