#pragma once
// The data module of the receivables and payables families: the frame's session and
// plain set-of-books query, the account lists AcctCode1 (ordinary chart) and AcctCode2
// (chart with "JJ"), the supplier list Vendor, the family's report query AP_Invoices and
// the report datasets "BookSetsF" and "AP_Invoices". Each family gives its own texts.
#include <string>

#include "frame/datamodule.h"
#include "platform/data/query.h"
#include "platform/data/report_dataset.h"
#include "reports/recvpaycommon/recvpay.h"

namespace recvpay {

// The final texts of a family's data-module queries.
struct QueryTexts {
  std::string acct_code1, acct_code2, vendor, ap_invoices;
  // OpenAPInvoices binds SelePeriod1 (every family but the dunning _N and _J packages).
  bool binds_period1 = true;
};

class TDM : public frame::TDM {
 public:
  explicit TDM(const QueryTexts& texts);

  data::Query AcctCode1, AcctCode2, Vendor, AP_Invoices;
  // Checks a typed account code (IsAccountValue).
  data::Query AcctValue;
  // The templates' "AP_Invoices" (frxDBDataset1 is the frame's BookSetsF).
  data::ReportDataset frxDBDataset2;

  // Each closes its query, binds its parameters from the globals, executes it and
  // returns true when rows came back. Database errors propagate.
  bool OpenAcctCode1();  // COA_ID, YEAR
  bool OpenAcctCode2();  // COA_ID, YEAR
  bool OpenVendor();     // SOB_ID, SelePeriod2
  // SOB_ID, COA_ID, ACCT_ID, INS_CODE, COA_NAME (which segment holds the project),
  // SelePeriod1, SelePeriod2, SELE_CODE1, SELE_CODE2, SELE_VENDOR.
  bool OpenAPInvoices();
  // Whether `code` is a value of the account value set COA_ID.
  bool IsAccountValue(const std::string& code);

  // BookSets, AcctCode1, AcctCode2, Vendor, AP_Invoices, then the frame's own.
  void CloseDB() override;

 private:
  bool binds_period1_;
};

}  // namespace recvpay
