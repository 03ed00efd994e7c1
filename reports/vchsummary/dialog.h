#pragma once
// The voucher summary dialog TFrm_Vchsummary_N (TFrm_Vchsummary_J, TFrm_Vchsummary):
// set of books, year and month, and the vouchers of that period by journal batch or by
// a range of voucher numbers, posted only or with unposted lines; "显示" opens the
// summary query of the mode and shows the summary table frxReport1.
#include <memory>

#include "frame/dialog.h"
#include "platform/report/report.h"
#include "reports/vchsummary/datamodule.h"
#include "reports/vchsummary/edition.h"

namespace vchsummary {

// Messages of the checks.
inline constexpr const char* kMsgRange = "凭证范围选择错误！";
inline constexpr const char* kMsgNoVoucher = "没有需要汇总的凭证！";

class TFrm_Vchsummary : public frame::ReportDialog {
 public:
  explicit TFrm_Vchsummary(const frame::PackageIdentity& package);
  ~TFrm_Vchsummary() override;

  const Edition& GetEdition() const { return edition_; }

  forms::Label Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8;
  forms::ComboBox YearCB, MonthCB1, BatchesCB, vnoCB1, vnoCB2;
  forms::RadioButton RadioButton1, RadioButton2;
  forms::CheckBox CheckBox1;
  report::Report frxReport1;

  void FormCreate(forms::Control& sender) override;

  // The set-of-books list, then the list of the mode in force.
  void SetSOBList() override;
  void SetBatchesList();
  void SetVnoList();
  void sobCBChange(forms::Control& sender);
  void YearCBChange(forms::Control& sender);
  void MonthCB1Change(forms::Control& sender);
  void RadioButton1Click(forms::Control& sender);
  void RadioButton2Click(forms::Control& sender);
  bool CheckInput() override;
  void SetSQLParam();
  void Button1Click(forms::Control& sender);

  TDM* DataModule() const;

 protected:
  std::unique_ptr<frame::TDM> CreateDataModule() override;

 private:
  void ReloadModeList();
  const Edition& edition_;
};

}  // namespace vchsummary
