#pragma once
// The Paydetail family's edition table and the final texts of its queries. The three
// editions share one dialog and two templates; they differ in the report query's
// account prefix test, the page-number text, the number of passes and three column
// widths of frxReport1.
#include <string>

#include "frame/sql_blocks.h"
#include "reports/recvpaycommon/datamodule.h"

namespace paydetail {

struct Edition {
  frame::Edition edition = frame::Edition::N;
  std::string page_no_text;  // PageNoM
  bool two_pass = false;     // the templates are prepared in two passes
  // frxReport1's invoice number, account and summary columns (frxReport2 has 25, 23, 105
  // in every edition).
  double inum_width_mm = 25, icode_width_mm = 23, idesc_width_mm = 105;
};

const Edition& EditionOf(frame::Edition edition);

// The final text (header included, placeholders expanded) of AP_Invoices.
std::string APInvoicesText(frame::Edition edition);
// Every query text of the data module in this edition.
recvpay::QueryTexts QueryTextsOf(frame::Edition edition);

}  // namespace paydetail
