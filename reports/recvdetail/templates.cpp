#include "reports/recvdetail/templates.h"

#include "reports/recvpaycommon/detail_table.h"

namespace recvdetail {
namespace {

// Receivables are held on the debit side: debits (loans) add, credits (repayments) take away.
const recvpay::DetailStyle kStyle = {kTitle,
                                     false,
                                     {"借款金额", "还款金额", "欠款余额"},
                                     {"DebitH", "CreditH"},
                                     {27, 27},
                                     ""};

}  // namespace

void BuildTemplate(report::Report& rep, const Edition& e, bool per_page,
                   data::ReportDataset& ap_invoices, data::ReportDataset& book_sets) {
  recvpay::BuildDetailTemplate(rep, e, kStyle, per_page, ap_invoices, book_sets);
}

}  // namespace recvdetail
