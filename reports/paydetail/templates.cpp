#include "reports/paydetail/templates.h"

#include "reports/recvpaycommon/detail_table.h"

namespace paydetail {
namespace {

// Payables are held on the credit side: credits add, debits (payments) take away.
const recvpay::DetailStyle kStyle = {kTitle,
                                     true,
                                     {"暂存金额", "支付金额", "暂存余额"},
                                     {"HeldH", "PaidH"},
                                     {26, 25},
                                     "\n"};

}  // namespace

void BuildTemplate(report::Report& rep, const Edition& e, bool per_page,
                   data::ReportDataset& ap_invoices, data::ReportDataset& book_sets) {
  recvpay::BuildDetailTemplate(rep, e, kStyle, per_page, ap_invoices, book_sets);
}

}  // namespace paydetail
