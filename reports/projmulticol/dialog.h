#pragma once
// The Projmulticol parameter dialog TFrm_Projmulticol_N (TFrm_Projmulticol_J): set of
// books, a project range from two lists, year and month range, an account range picked
// in the code dictionary, and the posting status; "显示" opens a header query and its
// line query and shows the project multi-column ledger.
#include <memory>
#include <string>

#include "frame/dialog.h"
#include "platform/report/report.h"
#include "reports/acctthreecol/range_pick.h"
#include "reports/projmulticol/datamodule.h"
#include "reports/projmulticol/edition.h"

namespace projmulticol {

inline constexpr const char* kMsgProjRange = "课题起止范围选择错误！";
inline constexpr const char* kMsgAcctClass = "请选择同类会计科目！";

class TFrm_Projmulticol : public frame::ReportDialog {
 public:
  explicit TFrm_Projmulticol(const frame::PackageIdentity& package);
  ~TFrm_Projmulticol() override;

  const Edition& GetEdition() const { return edition_; }

  forms::Label Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label12, L1, L2;
  forms::ComboBox ProjCB1, ProjCB2;
  forms::ComboBox YearCB, MonthCB1, MonthCB2;
  acctrange::RangePick Range;  // CodeE1, SpeedButton1, CodeE2, SpeedButton2
  forms::Edit& CodeE1;
  forms::SpeedButton& SpeedButton1;
  forms::Edit& CodeE2;
  forms::SpeedButton& SpeedButton2;
  forms::CheckBox CheckBox1;  // "包含未过帐"
  report::Report frxReport1;

  void FormCreate(forms::Control& sender) override;

  void YearCBChange(forms::Control& sender);
  void SpeedButton1Click(forms::Control& sender);
  void SpeedButton2Click(forms::Control& sender);
  bool CheckInput() override;
  void SetSQLParam();
  void Button1Click(forms::Control& sender);
  // Fill both project lists from SeleList / SeleListJJ.
  void SetSeleList();
  void SetSeleListJJ();

  TDM* DataModule() const;
  // The pair the last request opened; false before any request that reached the queries.
  bool LastPair(QueryPair& pair) const {
    pair = last_pair_;
    return has_last_pair_;
  }

 protected:
  std::unique_ptr<frame::TDM> CreateDataModule() override;
  // The project lists, after the set-of-books list: from SeleListJJ on the "JJCOA"
  // chart (SEGMENT "SEGMENT2"), else from SeleList.
  void SetReportLists() override;

 private:
  const Edition& edition_;
  QueryPair last_pair_{MultiQuery::ProjBooksH, MultiQuery::ProjBooksL};
  bool has_last_pair_ = false;
};

}  // namespace projmulticol
