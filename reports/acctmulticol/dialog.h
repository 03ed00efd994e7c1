#pragma once
// The Acctmulticol parameter dialog TFrm_Acctmulticol_N (TFrm_Acctmulticol_J): set of
// books, year, month range, an account range picked in the code dictionary, and the
// posting status; "显示" opens the header query and its line query and shows the
// multi-column ledger.
#include <memory>
#include <string>

#include "frame/dialog.h"
#include "platform/report/report.h"
#include "reports/acctmulticol/datamodule.h"
#include "reports/acctmulticol/edition.h"
#include "reports/acctthreecol/range_pick.h"

namespace acctmulticol {

class TFrm_Acctmulticol : public frame::ReportDialog {
 public:
  explicit TFrm_Acctmulticol(const frame::PackageIdentity& package);
  ~TFrm_Acctmulticol() override;

  const Edition& GetEdition() const { return edition_; }

  forms::Label Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9;
  forms::ComboBox YearCB, MonthCB1;
  forms::ComboBox MonthCB2;  // on the dialog itself, after the buttons in the tab order
  acctrange::RangePick Range;  // CodeE1, SpeedButton1, CodeE2, SpeedButton2
  forms::Edit& CodeE1;
  forms::SpeedButton& SpeedButton1;
  forms::Edit& CodeE2;
  forms::SpeedButton& SpeedButton2;
  forms::CheckBox CheckBox1;  // "包含未过账"
  report::Report frxReport1;

  void FormCreate(forms::Control& sender) override;

  void sobCBChange(forms::Control& sender);
  void YearCBChange(forms::Control& sender);
  void SpeedButton1Click(forms::Control& sender);
  void SpeedButton2Click(forms::Control& sender);
  bool CheckInput() override;
  void SetSQLParam();
  void Button1Click(forms::Control& sender);

  TDM* DataModule() const;
  // The pair the last request opened; false before any request that reached the queries.
  bool LastPair(QueryPair& pair) const {
    pair = last_pair_;
    return has_last_pair_;
  }
  // How many requests reached the preview.
  int ReportsShown() const { return reports_shown_; }

 protected:
  std::unique_ptr<frame::TDM> CreateDataModule() override;

 private:
  const Edition& edition_;
  QueryPair last_pair_{MultiQuery::ProjBooksH, MultiQuery::ProjBooksL};
  bool has_last_pair_ = false;
  int reports_shown_ = 0;
};

}  // namespace acctmulticol
