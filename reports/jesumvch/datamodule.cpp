/*
 * Loads the voucher list query and the two summary queries at construction and runs them on
 * request. Callers set the parameter globals first, since the open methods read nothing else. The
 * two summaries take the same parameters and so share one binding routine.
 */
#include "reports/jesumvch/datamodule.h"

#include "reports/jesumvch/edition.h"

namespace jesumvch {

std::string SELE_PERIOD, JE_SOURCE, SELE_ANO1, SELE_ANO2, CREATE_USER, MStatus;

void ResetFamilyGlobals() {
  SELE_PERIOD.clear();
  JE_SOURCE.clear();
  SELE_ANO1.clear();
  SELE_ANO2.clear();
  CREATE_USER.clear();
  MStatus.clear();
}

TDM::TDM()
    : frame::TDM(frame::BookSetsText::Plain),
      VoucherHead(&OraSession1, "VoucherHead"),
      Voucher_By_ANo(&OraSession1, "Voucher_By_ANo"),
      Voucher_By_ANoU(&OraSession1, "Voucher_By_ANoU"),
      frxDBDataset2("Voucher") {
  VoucherHead.LoadSql(VoucherHeadText());
  // Both come from one file; true empties its POSTED_L block, which drops that condition.
  Voucher_By_ANo.LoadSql(VoucherSummaryText(false));
  Voucher_By_ANoU.LoadSql(VoucherSummaryText(true));
  // A starting target only; the dialog points the dataset at the chosen query before each preview.
  frxDBDataset2.SetDataSet(&Voucher_By_ANo);
}

bool TDM::OpenVoucherHead() {
  VoucherHead.Close();
  VoucherHead.ParamByName("SOB_ID").AsInteger(frame::SOB_ID);
  VoucherHead.ParamByName("INS_CODE").AsString(frame::INS_CODE);
  VoucherHead.ParamByName("PERIOD_NAME").AsString(SELE_PERIOD);
  VoucherHead.ParamByName("JE_SOURCE").AsString(JE_SOURCE);
  VoucherHead.Open();
  // Despite the name, true means that rows came back, and SetVnoList stops on false.
  return DataIsEmpty(VoucherHead);
}

bool TDM::OpenSummary(data::Query& q) {
  q.Close();
  q.ParamByName("YEAR").AsString(frame::YEAR);
  q.ParamByName("ACCT_ID").AsInteger(frame::ACCT_ID);
  q.ParamByName("INS_CODE").AsString(frame::INS_CODE);
  q.ParamByName("SOB_ID").AsInteger(frame::SOB_ID);
  q.ParamByName("COA_ID").AsInteger(frame::COA_ID);
  q.ParamByName("PERIOD_NAME").AsString(SELE_PERIOD);
  q.ParamByName("SELE_ANO1").AsString(SELE_ANO1);
  q.ParamByName("SELE_ANO2").AsString(SELE_ANO2);
  q.ParamByName("JE_SOURCE").AsString(JE_SOURCE);
  q.Open();
  return DataIsEmpty(q);
}

bool TDM::OpenVoucher_By_ANo() { return OpenSummary(Voucher_By_ANo); }
bool TDM::OpenVoucher_By_ANoU() { return OpenSummary(Voucher_By_ANoU); }

void TDM::CloseDB() {
  BookSets.Close();
  VoucherHead.Close();
  Voucher_By_ANo.Close();
  frame::TDM::CloseDB();
}

}  // namespace jesumvch
