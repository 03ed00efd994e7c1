#pragma once
// The Cashdaily parameter dialog TFrm_Cashdaily_N (TFrm_Cashdaily_J, TFrm_Cashdaily):
// set of books, year and month, the day among the period's days with cash entries,
// posting status; "显示" runs AcctBooks or AcctBooksU and shows frxReport1.
#include <memory>
#include <string>

#include "frame/dialog.h"
#include "platform/report/report.h"
#include "reports/cashdaily/datamodule.h"
#include "reports/cashdaily/edition.h"

namespace cashdaily {

inline constexpr const char* kCaption = "打印《库存现金日报表》";
// The tail of the message for a period without cash entries ("2016年03月" before it).
inline constexpr const char* kMsgNoCashTail = "月没有现金业务发生!";

class TFrm_Cashdaily : public frame::ReportDialog {
 public:
  explicit TFrm_Cashdaily(const frame::PackageIdentity& package);
  ~TFrm_Cashdaily() override;

  const Edition& GetEdition() const { return edition_; }

  forms::Label Label1, Label2, Label3, Label4, Label5, Label6;
  forms::ComboBox YearCB, MonthCB, DateCB;
  forms::CheckBox CheckBox1;
  report::Report frxReport1;

  void FormCreate(forms::Control& sender) override;

  void SetDateList();
  void sobCBChange(forms::Control& sender);
  void YearCBChange(forms::Control& sender);
  void MonthCBChange(forms::Control& sender);
  bool CheckInput() override;
  void SetSQLParam();
  void Button1Click(forms::Control& sender);

  // The data module as this family's type.
  TDM* DataModule() const;

 protected:
  std::unique_ptr<frame::TDM> CreateDataModule() override;
  void SetReportLists() override;

 private:
  const Edition& edition_;
};

}  // namespace cashdaily
