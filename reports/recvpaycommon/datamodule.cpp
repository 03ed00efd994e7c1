/*
 * Loads a family's query texts once, at construction, and runs them on request. Each Open method
 * closes its query, copies the current selection from the globals into the parameters and executes
 * it. The globals must therefore be set before the call, and a later change to them takes effect
 * at the next open. AP_Invoices also feeds the templates through frxDBDataset2.
 */
#include "reports/recvpaycommon/datamodule.h"

namespace recvpay {

TDM::TDM(const QueryTexts& texts)
    : frame::TDM(frame::BookSetsText::Plain),
      AcctCode1(&OraSession1, "AcctCode1"),
      AcctCode2(&OraSession1, "AcctCode2"),
      Vendor(&OraSession1, "Vendor"),
      AP_Invoices(&OraSession1, "AP_Invoices"),
      AcctValue(&OraSession1, "AcctValue"),
      frxDBDataset2("AP_Invoices", &AP_Invoices),
      binds_period1_(texts.binds_period1) {
  AcctCode1.LoadSql(texts.acct_code1);
  AcctCode2.LoadSql(texts.acct_code2);
  Vendor.LoadSql(texts.vendor);
  AP_Invoices.LoadSql(texts.ap_invoices);
  AcctValue.LoadSql(AcctValueText());
}

namespace {

// Serves both account lists: they take the same two parameters and differ only in the text loaded
// at construction.
bool OpenAcctCode(data::Query& q) {
  q.Close();
  q.ParamByName("COA_ID").AsInteger(frame::COA_ID);
  q.ParamByName("YEAR").AsString(frame::YEAR);
  q.Open();
  return frame::TDM::DataIsEmpty(q);
}

}  // namespace

bool TDM::OpenAcctCode1() { return OpenAcctCode(AcctCode1); }
bool TDM::OpenAcctCode2() { return OpenAcctCode(AcctCode2); }

bool TDM::OpenVendor() {
  Vendor.Close();
  Vendor.ParamByName("SOB_ID").AsInteger(frame::SOB_ID);
  Vendor.ParamByName("SelePeriod2").AsString(frame::SelePeriod2);
  Vendor.Open();
  return DataIsEmpty(Vendor);
}

bool TDM::OpenAPInvoices() {
  data::Query& q = AP_Invoices;
  q.Close();
  q.ParamByName("SOB_ID").AsInteger(frame::SOB_ID);
  q.ParamByName("COA_ID").AsInteger(frame::COA_ID);
  q.ParamByName("ACCT_ID").AsInteger(frame::ACCT_ID);
  q.ParamByName("INS_CODE").AsString(frame::INS_CODE);
  // Chooses the chart's project segment.
  q.ParamByName("COA_NAME").AsString(frame::COA_NAME);
  // The flag travels with the text in QueryTexts and must agree with it: true only for a text that
  // has this parameter.
  if (binds_period1_) q.ParamByName("SelePeriod1").AsString(frame::SelePeriod1);
  q.ParamByName("SelePeriod2").AsString(frame::SelePeriod2);
  q.ParamByName("SELE_CODE1").AsString(SELE_CODE1);
  q.ParamByName("SELE_CODE2").AsString(SELE_CODE2);
  q.ParamByName("SELE_VENDOR").AsString(SELE_VENDOR);
  q.Open();
  return DataIsEmpty(q);
}

bool TDM::IsAccountValue(const std::string& code) {
  AcctValue.Close();
  AcctValue.ParamByName("COA_ID").AsInteger(frame::COA_ID);
  AcctValue.ParamByName("CODE").AsString(code);
  AcctValue.Open();
  // N is read while the query is still open. The Close below ends the lookup, so CloseDB does not
  // list AcctValue.
  const bool known = AcctValue.FieldByName("N").AsInteger() > 0;
  AcctValue.Close();
  return known;
}

void TDM::CloseDB() {
  BookSets.Close();
  AcctCode1.Close();
  AcctCode2.Close();
  Vendor.Close();
  AP_Invoices.Close();
  frame::TDM::CloseDB();
}

}  // namespace recvpay
