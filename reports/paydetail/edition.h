#pragma once
// The Paydetail family's edition table and the final texts of its queries. The three
// editions share one dialog and two templates; they differ in the report query's
// account prefix test, the page-number text, the number of passes and three column
// widths of frxReport1.
#include <string>

#include "frame/sql_blocks.h"
#include "reports/recvpaycommon/datamodule.h"
#include "reports/recvpaycommon/detail_table.h"

namespace paydetail {

using Edition = recvpay::DetailEdition;

const Edition& EditionOf(frame::Edition edition);

// The final text (header included, placeholders expanded) of AP_Invoices.
std::string APInvoicesText(frame::Edition edition);
// Every query text of the data module in this edition.
recvpay::QueryTexts QueryTextsOf(frame::Edition edition);

}  // namespace paydetail
