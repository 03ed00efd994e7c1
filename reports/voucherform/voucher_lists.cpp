/*
 * Supplies the texts of the two list queries, opens either of them for one set of books and
 * period, and refills combo boxes from the rows. A caller opens a query with OpenListQuery before
 * passing it to a filler. The filler walks it from the first row and leaves the cursor at the end.
 */
#include "reports/voucherform/voucher_lists.h"

#include <stdexcept>

#include "frame/datamodule.h"
#include "voucher_form_sql.h"

namespace voucherform {
namespace {

std::string FileText(std::string_view name) {
  std::string_view text = voucher_form_sql(name);
  // An empty text counts as a missing query, so a wrong name fails here and not when the database
  // executes it.
  if (text.empty()) throw std::logic_error("query text missing: " + std::string(name));
  return std::string(text);
}

}  // namespace

std::string AcctBatchesText() { return FileText("AcctBatches.sql"); }
std::string VoucherHeadText() { return FileText("VoucherHead.sql"); }

bool OpenListQuery(data::Query& query, std::int32_t sob_id, const std::string& ins_code,
                   const std::string& period_name) {
  query.Close();
  query.ParamByName("SOB_ID").AsInteger(sob_id);
  query.ParamByName("INS_CODE").AsString(ins_code);
  query.ParamByName("PERIOD_NAME").AsString(period_name);
  query.Open();
  return frame::TDM::DataIsEmpty(query);
}

void FillBatchList(forms::ComboBox& batches, data::Query& acct_batches) {
  batches.Items().Clear();
  // DataIsEmpty is read here as true when rows exist; without rows the list stays cleared with
  // nothing chosen.
  if (!frame::TDM::DataIsEmpty(acct_batches)) return;
  for (acct_batches.First(); !acct_batches.Eof(); acct_batches.Next())
    batches.Items().Add(acct_batches.FieldByName("ABatch").AsString());
  batches.SetItemIndex(0);
}

void FillVoucherLists(forms::ComboBox& first, forms::ComboBox& last, data::Query& voucher_head) {
  first.Items().Clear();
  last.Items().Clear();
  if (!frame::TDM::DataIsEmpty(voucher_head)) return;
  for (voucher_head.First(); !voucher_head.Eof(); voucher_head.Next()) {
    const std::string no = voucher_head.FieldByName("ANO").AsString();
    first.Items().Add(no);
    last.Items().Add(no);
  }
  first.SetItemIndex(0);
  last.SetItemIndex(0);
}

}  // namespace voucherform
