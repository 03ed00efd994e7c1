#pragma once
// The Acctthreecol parameter dialog TFrm_Acctthreecol_N (TFrm_Acctthreecol_J,
// TFrm_Acctthreecol): set of books, year, month range, an account range picked in the
// code dictionary, and the posting status; "显示" opens one of the four ledger queries
// and shows the three-column ledger.
#include <memory>
#include <string>

#include "frame/dialog.h"
#include "platform/report/report.h"
#include "reports/acctthreecol/datamodule.h"
#include "reports/acctthreecol/edition.h"
#include "reports/acctthreecol/range_pick.h"

namespace acctthreecol {

// Checks after the range pick's four, for typed texts that would otherwise run on
// another set of books (a text naming no item of sobCB runs on the first) or on other
// months (a typed "1" compares after "1-" and before "10").

class TFrm_Acctthreecol : public frame::ReportDialog {
 public:
  explicit TFrm_Acctthreecol(const frame::PackageIdentity& package);
  ~TFrm_Acctthreecol() override;

  const Edition& GetEdition() const { return edition_; }

  forms::Label Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9;
  forms::ComboBox YearCB, MonthCB1, MonthCB2;
  acctrange::RangePick Range;  // CodeE1, SpeedButton1, CodeE2, SpeedButton2
  forms::Edit& CodeE1;
  forms::SpeedButton& SpeedButton1;
  forms::Edit& CodeE2;
  forms::SpeedButton& SpeedButton2;
  forms::CheckBox CheckBox1;  // "包含未过帐"
  report::Report frxReport1;

  void FormCreate(forms::Control& sender) override;

  void sobCBChange(forms::Control& sender);
  void YearCBChange(forms::Control& sender);
  void SpeedButton1Click(forms::Control& sender);
  void SpeedButton2Click(forms::Control& sender);
  bool CheckInput() override;
  void SetSQLParam();
  void Button1Click(forms::Control& sender);

  // The data module as this family's type.
  TDM* DataModule() const;
  // The query the last request opened (LedgerQuery value), -1 before any.
  int LastQuery() const { return last_query_; }

 protected:
  std::unique_ptr<frame::TDM> CreateDataModule() override;

 private:
  const Edition& edition_;
  int last_query_ = -1;
};

}  // namespace acctthreecol
