#pragma once
// The summary voucher print dialog TFrm_Jesumvch_N (TFrm_Jesumvch_J): set of books,
// year and month, journal source (结转 or 工资单) and a range of voucher numbers,
// posted only or with unposted lines; "显示" opens Voucher_By_ANo or Voucher_By_ANoU
// and shows the voucher form frxReport1 with one debit and one credit row per group of
// agreeing lines.
#include <memory>

#include "frame/dialog.h"
#include "platform/report/report.h"
#include "reports/jesumvch/datamodule.h"
#include "reports/jesumvch/edition.h"
#include "reports/voucherform/voucher_form.h"

namespace jesumvch {

inline constexpr const char* kMsgRange = "凭证范围选择错误！";

// The voucher form as this family prints it: two-line account cell, wider account and
// amount columns, the right-hand cells at 175 mm and the unit name at 0 mm.
voucherform::VoucherFormSpec SummarySpec();

class TFrm_Jesumvch : public frame::ReportDialog {
 public:
  explicit TFrm_Jesumvch(const frame::PackageIdentity& package);
  ~TFrm_Jesumvch() override;

  const Edition& GetEdition() const { return edition_; }

  forms::Label Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8;
  forms::ComboBox YearCB, MonthCB1, JE_SOURCECB, vnoCB1, vnoCB2;
  forms::CheckBox CheckBox1;
  report::Report frxReport1;

  void FormCreate(forms::Control& sender) override;

  void SetVnoList();
  void YearCBChange(forms::Control& sender);
  void MonthCB1Change(forms::Control& sender);
  void JE_SOURCECBChange(forms::Control& sender);
  bool CheckInput() override;
  void SetSQLParam();
  void Button1Click(forms::Control& sender);

  TDM* DataModule() const;

 protected:
  std::unique_ptr<frame::TDM> CreateDataModule() override;
  void SetReportLists() override { SetVnoList(); }

 private:
  const Edition& edition_;
};

}  // namespace jesumvch
