#pragma once
// The Paydunning family's edition table and the final texts of its queries. The three
// editions share one dialog and two templates; they differ in the report query's
// account prefix test, whether the request binds a start date, the page-number text,
// the number of passes and three column widths of frxReport1.
#include <string>

#include "frame/sql_blocks.h"
#include "reports/dunningcommon/dunning_table.h"
#include "reports/recvpaycommon/datamodule.h"

namespace paydunning {

using Edition = dunning::DunningEdition;

const Edition& EditionOf(frame::Edition edition);

// The final text (header included, placeholders expanded) of AP_Invoices.
std::string APInvoicesText(frame::Edition edition);
// Every query text of the data module in this edition.
recvpay::QueryTexts QueryTextsOf(frame::Edition edition);

}  // namespace paydunning
