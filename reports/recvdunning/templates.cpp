#include "reports/recvdunning/templates.h"

#include "reports/dunningcommon/dunning_table.h"

namespace recvdunning {
namespace {

// Receivables: the amount lent adds, repayments take away; frxReport2 closes each
// counterparty with a thick line.
const dunning::DunningStyle kStyle = {kTitle,
                                      false,
                                      "借款日期",
                                      {"借款金额", "累计还款", "欠款金额"},
                                      23,
                                      10,
                                      16,
                                      true};

}  // namespace

void BuildTemplate(report::Report& rep, const Edition& e, bool per_page,
                   data::ReportDataset& ap_invoices, data::ReportDataset& book_sets) {
  dunning::BuildDunningTemplate(rep, e, kStyle, per_page, ap_invoices, book_sets);
}

}  // namespace recvdunning
