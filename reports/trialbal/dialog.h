#pragma once
// The Trialbal parameter dialog TFrm_Trialbal_N (TFrm_Trialbal_J, TFrm_Trialbal): set
// of books, year, month range, account range, project range, level range, posting
// status and mode; "显示" runs one of the eight balance queries and shows the report
// by account (frxReport1) or by project and account (frxReport2).
#include <memory>
#include <string>

#include "frame/dialog.h"
#include "platform/report/report.h"
#include "reports/trialbal/datamodule.h"
#include "reports/trialbal/edition.h"

namespace trialbal {

// Messages of the checks.
inline constexpr const char* kMsgMonthOrder = "起始月份应小于终止月份！";
inline constexpr const char* kMsgNoCode = "没有选择起始或终止科目！";
inline constexpr const char* kMsgCodeOrder = "起始科目应小于终止科目！";
// Checks beyond the three above, for typed texts that would otherwise give a report of
// another set of books, a wrong period or silently no rows.
inline constexpr const char* kMsgBadLevel = "科目级数应为1至6的数字！";

class TFrm_Trialbal : public frame::ReportDialog {
 public:
  explicit TFrm_Trialbal(const frame::PackageIdentity& package);
  ~TFrm_Trialbal() override;

  const Edition& GetEdition() const { return edition_; }

  forms::Label Label1, Label2, Label6, Label7, Label4, Label8, Label9, Label3, Label5,
      Label10, Label11, Label12;
  forms::ComboBox YearCB, MonthCB1, MonthCB2, CodeCB1, CodeCB2, CB5, CB6, ComboBox1,
      ComboBox2;
  forms::CheckBox CheckBox1;
  forms::RadioButton RadioButton1, RadioButton2;
  report::Report frxReport1;  // by account
  report::Report frxReport2;  // by project and account

  void FormCreate(forms::Control& sender) override;

  void SetCodeList();
  void SetSeleList();
  void sobCBChange(forms::Control& sender);
  void YearCBChange(forms::Control& sender);
  void RadioButton1Click(forms::Control& sender);
  void RadioButton2Click(forms::Control& sender);
  bool CheckInput() override;
  void SetSQLParam();
  void Button1Click(forms::Control& sender);

  // The data module as this family's type.
  TDM* DataModule() const;
  // The query the last request opened (BalanceQuery value), -1 before any.
  int LastQuery() const { return last_query_; }

 protected:
  std::unique_ptr<frame::TDM> CreateDataModule() override;
  void SetReportLists() override;

 private:
  const Edition& edition_;
  int last_query_ = -1;
};

}  // namespace trialbal
