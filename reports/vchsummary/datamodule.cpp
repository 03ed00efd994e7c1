/*
 * Binds the family's parameter globals to its queries and opens them. The dialog writes the
 * globals first, then calls an open method, which closes the query, sets its parameters and
 * executes it, so stale globals mean stale rows. Two list queries feed the combo boxes and two
 * summary queries feed the report through one shared dataset.
 */
#include "reports/vchsummary/datamodule.h"

#include "reports/voucherform/voucher_lists.h"

namespace vchsummary {

std::string SELE_PERIOD, SELE_ABATCH, SELE_ANO1, SELE_ANO2, MStatus;

void ResetFamilyGlobals() {
  SELE_PERIOD.clear();
  SELE_ABATCH.clear();
  SELE_ANO1.clear();
  SELE_ANO2.clear();
  MStatus.clear();
}

TDM::TDM(const Edition& edition)
    : frame::TDM(frame::BookSetsText::Plain),
      AcctBatches(&OraSession1, "AcctBatches"),
      VoucherHead(&OraSession1, "VoucherHead"),
      Voucher_By_ABatch(&OraSession1, "Voucher_By_ABatch"),
      Voucher_By_ANo(&OraSession1, "Voucher_By_ANo"),
      frxDBDataset2("Voucher") {
  AcctBatches.LoadSql(voucherform::AcctBatchesText());
  VoucherHead.LoadSql(voucherform::VoucherHeadText());
  Voucher_By_ABatch.LoadSql(SummaryQueryText(edition, Mode::ABatch));
  Voucher_By_ANo.LoadSql(SummaryQueryText(edition, Mode::ANo));
  // Gives the dataset a source from the start, so the template can be built before a request; the
  // dialog points it anew for each one.
  frxDBDataset2.SetDataSet(&Voucher_By_ABatch);
}

data::Query& TDM::SummaryQuery(Mode mode) {
  return mode == Mode::ABatch ? Voucher_By_ABatch : Voucher_By_ANo;
}

bool TDM::OpenAcctBatches() {
  return voucherform::OpenListQuery(AcctBatches, frame::SOB_ID, frame::INS_CODE, SELE_PERIOD);
}

bool TDM::OpenVoucherHead() {
  return voucherform::OpenListQuery(VoucherHead, frame::SOB_ID, frame::INS_CODE, SELE_PERIOD);
}

// Closing comes first so that the new values apply to a fresh execution. Both summary texts must
// declare these six parameters; the callers add the ones that only their mode has.
void TDM::BindCommon(data::Query& q) {
  q.Close();
  q.ParamByName("YEAR").AsString(frame::YEAR);
  q.ParamByName("ACCT_ID").AsInteger(frame::ACCT_ID);
  q.ParamByName("INS_CODE").AsString(frame::INS_CODE);
  q.ParamByName("SOB_ID").AsInteger(frame::SOB_ID);
  q.ParamByName("COA_ID").AsInteger(frame::COA_ID);
  q.ParamByName("PERIOD_NAME").AsString(SELE_PERIOD);
}

bool TDM::OpenVoucher_By_ABatch() {
  BindCommon(Voucher_By_ABatch);
  Voucher_By_ABatch.ParamByName("SELE_ABATCH").AsString(SELE_ABATCH);
  Voucher_By_ABatch.ParamByName("MSTATUS").AsString(MStatus);
  Voucher_By_ABatch.Open();
  return DataIsEmpty(Voucher_By_ABatch);
}

bool TDM::OpenVoucher_By_ANo() {
  BindCommon(Voucher_By_ANo);
  Voucher_By_ANo.ParamByName("SELE_ANO1").AsString(SELE_ANO1);
  Voucher_By_ANo.ParamByName("SELE_ANO2").AsString(SELE_ANO2);
  Voucher_By_ANo.ParamByName("MSTATUS").AsString(MStatus);
  Voucher_By_ANo.Open();
  return DataIsEmpty(Voucher_By_ANo);
}

// The family's queries are closed before the base class closes its own.
void TDM::CloseDB() {
  BookSets.Close();
  VoucherHead.Close();
  Voucher_By_ABatch.Close();
  Voucher_By_ANo.Close();
  frame::TDM::CloseDB();
}

}  // namespace vchsummary
