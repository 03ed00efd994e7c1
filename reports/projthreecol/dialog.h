#pragma once
// The Projthreecol parameter dialog TFrm_Projthreecol_N (TFrm_Projthreecol_J,
// TFrm_Projthreecol): set of books, year, month range, a project range from two lists,
// an account range picked in the code dictionary, and the posting status; "显示" opens
// one of the four ledger queries and shows the project three-column ledger.
#include <memory>
#include <string>

#include "frame/dialog.h"
#include "platform/report/report.h"
#include "reports/acctthreecol/range_pick.h"
#include "reports/projthreecol/datamodule.h"
#include "reports/projthreecol/edition.h"

namespace projthreecol {

class TFrm_Projthreecol : public frame::ReportDialog {
 public:
  explicit TFrm_Projthreecol(const frame::PackageIdentity& package);
  ~TFrm_Projthreecol() override;

  const Edition& GetEdition() const { return edition_; }

  forms::Label Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9,
      Label10, Label11;
  forms::ComboBox YearCB, MonthCB1, MonthCB2;
  forms::ComboBox ProjCB1, ProjCB2;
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
  // Fill both project lists from SeleList / SeleListJJ.
  void SetSeleList();
  void SetSeleListJJ();

  // The data module as this family's type.
  TDM* DataModule() const;
  // The query the last request opened (LedgerQuery value), -1 before any.
  int LastQuery() const { return last_query_; }

 protected:
  std::unique_ptr<frame::TDM> CreateDataModule() override;
  // The project lists, after the set-of-books list: from SeleListJJ on the "JJCOA"
  // chart (SEGMENT "SEGMENT2"), else from SeleList.
  void SetReportLists() override;

 private:
  const Edition& edition_;
  int last_query_ = -1;
};

}  // namespace projthreecol
