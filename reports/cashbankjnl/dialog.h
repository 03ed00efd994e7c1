#pragma once
// The Cashbankjnl parameter dialog TFrm_Cashbankjnl_N (TFrm_Cashbankjnl_J,
// TFrm_Cashbankjnl): set of books, year, month range, cash or bank journal, the
// account, posting status; "显示" runs AcctBooks or AcctBooksU and shows frxReport1.
#include <memory>
#include <string>

#include "frame/dialog.h"
#include "platform/report/report.h"
#include "reports/cashbankjnl/datamodule.h"
#include "reports/cashbankjnl/edition.h"

namespace cashbankjnl {

inline constexpr const char* kCaption = "打印《现金/银行存款日记帐》";
// Messages of the checks.
inline constexpr const char* kMsgPeriodRange = "会计期间范围错误！";
// Checks beyond the one above, for typed texts that would otherwise give the journal
// of another set of books or of a wrong month range.

class TFrm_Cashbankjnl : public frame::ReportDialog {
 public:
  explicit TFrm_Cashbankjnl(const frame::PackageIdentity& package);
  ~TFrm_Cashbankjnl() override;

  const Edition& GetEdition() const { return edition_; }

  forms::Label Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9;
  forms::ComboBox YearCB, MonthCB1, MonthCB2, CodeCB;
  forms::RadioButton RadioButton1, RadioButton2;
  forms::CheckBox CheckBox1;
  report::Report frxReport1;

  void FormCreate(forms::Control& sender) override;

  void SetCodeList();
  void sobCBChange(forms::Control& sender);
  void YearCBChange(forms::Control& sender);
  void RadioButton1Click(forms::Control& sender);
  void RadioButton2Click(forms::Control& sender);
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

}  // namespace cashbankjnl
