#pragma once
// The voucher print dialog TFrm_Jevchprint_N (TFrm_Jevchprint_J): set of books, year
// and month, and the vouchers of that period by journal batch, by a range of voucher
// numbers or by preparer, posted only or with unposted lines; "显示" opens one of the
// twelve voucher queries and shows the voucher form frxReport1 (SEGMENT5) or
// frxReport2 (the "JJCOA" charts).
#include <memory>
#include <string>

#include "frame/dialog.h"
#include "platform/report/report.h"
#include "reports/jevchprint/datamodule.h"
#include "reports/jevchprint/edition.h"

namespace jevchprint {

// Messages of the checks.
inline constexpr const char* kMsgRange = "凭证范围选择错误！";
inline constexpr const char* kMsgNoVoucher = "没有需要查询的凭证！";

class TFrm_Jevchprint : public frame::ReportDialog {
 public:
  explicit TFrm_Jevchprint(const frame::PackageIdentity& package);
  ~TFrm_Jevchprint() override;

  const Edition& GetEdition() const { return edition_; }

  forms::Label Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9;
  forms::ComboBox YearCB, MonthCB1, BatchesCB, vnoCB1, vnoCB2;
  forms::LookupComboBox UserCB;
  forms::RadioButton RadioButton1, RadioButton2, RadioButton3;
  forms::CheckBox CheckBox1;
  report::Report frxReport1;  // project in SEGMENT5
  report::Report frxReport2;  // the "JJCOA" charts

  void FormCreate(forms::Control& sender) override;

  void SetBatchesList();
  void SetVnoList();
  void SetUserList();
  void YearCBChange(forms::Control& sender);
  void MonthCB1Change(forms::Control& sender);
  void RadioButton1Click(forms::Control& sender);
  void RadioButton2Click(forms::Control& sender);
  void RadioButton3Click(forms::Control& sender);
  bool CheckInput() override;
  void SetSQLParam();
  void Button1Click(forms::Control& sender);

  TDM* DataModule() const;
  // The query the last request opened (index of VoucherQueryAt), -1 before any.
  int LastQuery() const { return last_query_; }

 protected:
  std::unique_ptr<frame::TDM> CreateDataModule() override;
  void SetReportLists() override;

 private:
  void ReloadModeList();
  const Edition& edition_;
  int last_query_ = -1;
  bool jj_books_ = false;  // the chosen set of books has a "JJCOA" chart
};

}  // namespace jevchprint
