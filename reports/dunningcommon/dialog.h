#pragma once
// The dunning dialog of the receivables and payables dunning notices: the shared
// receivables and payables dialog with a single date, the as-of date DateCB2 after
// "选择日期：". It has no start date: DateCB1 and the dash between the pickers are not
// on the form, SelePeriod1 is never set, and YEAR and SelePeriod2 come from DateCB2.
// A family derives TFrm_<package> from TFrm_Dunning and gives its queries and templates
// (OpenAPInvoices binds no start date in the packages whose texts say so).
#include "reports/recvpaycommon/dialog.h"

namespace dunning {

class TFrm_Dunning : public recvpay::TFrm_RecvPay {
 public:
  TFrm_Dunning(const frame::PackageIdentity& package, recvpay::Family family);
  ~TFrm_Dunning() override;

  // Set of books, account range and supplier as the shared dialog reads them; then YEAR
  // (the as-of date's year) and SelePeriod2 (the as-of date as "YYYY-MM-DD").
  // SelePeriod1 keeps whatever it holds.
  void SetSQLParam() override;

 protected:
  // Only DateCB2 is set to today.
  void StartupFamilyStep() override;
};

}  // namespace dunning
