/*
 * Describes the payables dunning layout as one constant style and hands it to the shared table
 * builder. The style is initialised by position, so its values must stay in the field order of
 * DunningStyle.
 */
#include "reports/paydunning/templates.h"

#include "reports/dunningcommon/dunning_table.h"

namespace paydunning {
namespace {

// Payables: the amount held adds, payments take away.
const dunning::DunningStyle kStyle = {kTitle,
                                      true,
                                      "日    期",
                                      {"暂存金额", "累计支付", "暂存余额"},
                                      21,
                                      7,
                                      14,
                                      false};

}  // namespace

void BuildTemplate(report::Report& rep, const Edition& e, bool per_page,
                   data::ReportDataset& ap_invoices, data::ReportDataset& book_sets) {
  // Both reports use the same kStyle; only per_page distinguishes them here.
  dunning::BuildDunningTemplate(rep, e, kStyle, per_page, ap_invoices, book_sets);
}

}  // namespace paydunning
