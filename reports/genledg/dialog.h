#pragma once
// The Genledg parameter dialog TFrm_Genledg_N (TFrm_Genledg_J, TFrm_Genledg): set of
// books, year, last month, a range of level-1 accounts and the posting status; "显示"
// opens the opening balances and the period rows and shows the general ledger.
#include <memory>
#include <string>

#include "frame/dialog.h"
#include "platform/report/report.h"
#include "reports/genledg/datamodule.h"
#include "reports/genledg/edition.h"

namespace genledg {

inline constexpr const char* kMsgCodeOrder = "起始科目应小于终止科目！";
// Refusals of typed texts that would otherwise give the ledger of another set of books
// than the one shown, or of other periods than the one typed.

class TFrm_Genledg : public frame::ReportDialog {
 public:
  explicit TFrm_Genledg(const frame::PackageIdentity& package);
  ~TFrm_Genledg() override;

  const Edition& GetEdition() const { return edition_; }

  forms::Label Label1, Label2, Label3, Label4, Label5, Label6, Label7;
  forms::ComboBox YearCB, MonthCB, CodeCB1, CodeCB2;
  forms::CheckBox CheckBox1;
  report::Report frxReport1;

  void FormCreate(forms::Control& sender) override;

  void SetCodeList();
  void sobCBChange(forms::Control& sender);
  void YearCBChange(forms::Control& sender);
  bool CheckInput() override;
  void SetSQLParam();
  void Button1Click(forms::Control& sender);

  TDM* DataModule() const;

 protected:
  std::unique_ptr<frame::TDM> CreateDataModule() override;
  void SetReportLists() override;

 private:
  const Edition& edition_;
};

}  // namespace genledg
