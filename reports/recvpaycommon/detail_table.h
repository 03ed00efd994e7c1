#pragma once
// The detail table the receivables and the payables detail reports share: its edition
// table and its two report templates over the rows of AP_Invoices. frxReport1 is one
// continuous table ending with the grand balance "累      计"; frxReport2 the same table
// with every counterparty on a new page and no grand balance. Per counterparty: an
// opening line, its rows with the running balance, and a subtotal line with its closing
// balance. The two reports differ only in what DetailStyle holds.
#include <string>

#include "frame/sql_blocks.h"
#include "platform/report/report.h"

namespace data { class ReportDataset; }

namespace recvpay {

struct DetailEdition {
  frame::Edition edition = frame::Edition::N;
  std::string page_no_text;  // PageNoM
  bool two_pass = false;     // the templates are prepared in two passes
  // frxReport1's invoice number, account and summary columns (frxReport2 has 25, 23, 105
  // in every edition).
  double inum_width_mm = 25, icode_width_mm = 23, idesc_width_mm = 105;
};

// The editions of the detail table (the same for both reports).
const DetailEdition& DetailEditionOf(frame::Edition edition);

struct DetailStyle {
  const char* title;
  // Balances held on the credit side (payables: credits add, debits take away); else on
  // the debit side (receivables). The first amount column shows the side that adds.
  bool credit_side;
  const char* amount_heads[3];       // the two amount columns and the balance column
  const char* amount_head_names[2];  // memo names of the two amount headings
  double header_height[2];           // the page header of frxReport1 and of frxReport2
  const char* subtotal_break;        // between the subtotal expression's two halves
};

// Builds frxReport1 (per_page false) or frxReport2 (true) into `rep` (cleared first).
void BuildDetailTemplate(report::Report& rep, const DetailEdition& edition,
                         const DetailStyle& style, bool per_page,
                         data::ReportDataset& ap_invoices, data::ReportDataset& book_sets);

}  // namespace recvpay
