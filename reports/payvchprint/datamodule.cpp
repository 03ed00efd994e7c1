/*
 * Loads the batch list and voucher queries at construction, then runs them on request with
 * parameters taken from global variables. Callers must therefore set the globals before an Open
 * call, which reads them at that moment.
 */
#include "reports/payvchprint/datamodule.h"

namespace payvchprint {

std::string SELE_PERIOD, SELE_PERIOD1, SELE_PERIOD2, SELE_BATCH_ID, MStatus;

void ResetFamilyGlobals() {
  SELE_PERIOD.clear();
  SELE_PERIOD1.clear();
  SELE_PERIOD2.clear();
  SELE_BATCH_ID.clear();
  MStatus.clear();
}

std::vector<forms::LookupItem> BatchListSource::LookupRows() const {
  std::vector<forms::LookupItem> rows;
  // A closed query or a missing column gives an empty list, not an error.
  if (!head_.Active()) return rows;
  const int key = head_.FieldIndex("BATCH_ID"), text = head_.FieldIndex("BATCH_NAME");
  if (key < 0 || text < 0) return rows;
  for (int r = 0; r < head_.RowCount(); ++r)
    rows.push_back({head_.ValueAt(r, key).AsString(), head_.ValueAt(r, text).AsString()});
  return rows;
}

TDM::TDM(frame::Edition edition)
    : frame::TDM(frame::BookSetsText::WithSegment),
      APHead(&OraSession1, "APHead"),
      DataSource1(APHead),
      APInvoices(&OraSession1, "APInvoices"),
      APPayments(&OraSession1, "APPayments"),
      APInvoicesJJ(&OraSession1, "APInvoicesJJ"),
      APPaymentsJJ(&OraSession1, "APPaymentsJJ"),
      frxDBDataset2("Voucher") {
  APHead.LoadSql(APHeadText());
  for (int i = 0; i < kVoucherQueryCount; ++i) {
    const VoucherQuery q = VoucherQueryAt(i);
    VoucherQueryOf(q).LoadSql(VoucherQueryText(edition, q));
  }
  // Only a starting value: OpenVoucher does not move this link, so a report on another query needs
  // the dataset pointed there separately.
  frxDBDataset2.SetDataSet(&APInvoices);
}

data::Query& TDM::VoucherQueryOf(const VoucherQuery& q) {
  // The order must match IndexOf. The constructor loads texts through this same lookup, so text
  // and parameters reach the same object.
  data::Query* table[kVoucherQueryCount] = {&APInvoices, &APPayments, &APInvoicesJJ,
                                            &APPaymentsJJ};
  return *table[IndexOf(q)];
}

bool TDM::OpenAPHead() {
  APHead.Close();
  APHead.ParamByName("SOB_ID").AsInteger(frame::SOB_ID);
  APHead.ParamByName("SELE_PERIOD").AsString(SELE_PERIOD);
  APHead.Open();
  return DataIsEmpty(APHead);
}

bool TDM::OpenVoucher(const VoucherQuery& which) {
  data::Query& q = VoucherQueryOf(which);
  // Closed first so that the new parameter values take effect on a fresh run.
  q.Close();
  q.ParamByName("ACCT_ID").AsInteger(frame::ACCT_ID);
  q.ParamByName("INS_CODE").AsString(frame::INS_CODE);
  q.ParamByName("SOB_ID").AsInteger(frame::SOB_ID);
  q.ParamByName("COA_ID").AsInteger(frame::COA_ID);
  // A query selects either by a date range or by one batch, so only the parameters of its own kind
  // are bound.
  if (which.by_dates) {
    q.ParamByName("SELE_PERIOD1").AsString(SELE_PERIOD1);
    q.ParamByName("SELE_PERIOD2").AsString(SELE_PERIOD2);
  } else {
    q.ParamByName("SELE_BATCH_ID").AsString(SELE_BATCH_ID);
  }
  q.ParamByName("PROJ_ID").AsInteger(frame::PROJ_ID);
  q.Open();
  return DataIsEmpty(q);
}

void TDM::CloseDB() {
  BookSets.Close();
  frame::TDM::CloseDB();
}

}  // namespace payvchprint
