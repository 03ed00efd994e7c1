#pragma once
// The Paydunning family's edition table and the final texts of its queries. The three
// editions share one dialog and two templates; they differ in the report query's
// account prefix test, whether the request binds a start date, the page-number text,
// the number of passes and three column widths of frxReport1.
#include <string>

#include "frame/sql_blocks.h"
#include "reports/recvpaycommon/datamodule.h"

namespace paydunning {

struct Edition {
  frame::Edition edition = frame::Edition::N;
  std::string page_no_text;  // PageNoM
  bool two_pass = false;     // the templates are prepared in two passes
  // frxReport1's invoice number, summary and account columns (frxReport2 has 25, 67, 23
  // in every edition).
  double inum_width_mm = 25, idesc_width_mm = 67, icode_width_mm = 23;
};

const Edition& EditionOf(frame::Edition edition);

// The final text (header included, placeholders expanded) of AP_Invoices.
std::string APInvoicesText(frame::Edition edition);
// Every query text of the data module in this edition.
recvpay::QueryTexts QueryTextsOf(frame::Edition edition);

}  // namespace paydunning
