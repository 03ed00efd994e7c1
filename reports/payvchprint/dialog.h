#pragma once
// The payables voucher print dialog TFrm_Payvchprint_N (TFrm_Payvchprint_J): the
// accounting entries of CNY payables invoices and payments, by invoice batch (year,
// month, batch) or by a range of accounting dates; "显示" opens one of the four voucher
// queries and shows the voucher form frxReport1. There are no checks.
#include <memory>
#include <string>

#include "frame/dialog.h"
#include "platform/report/report.h"
#include "reports/payvchprint/datamodule.h"
#include "reports/payvchprint/edition.h"

namespace payvchprint {

class TFrm_Payvchprint : public frame::ReportDialog {
 public:
  explicit TFrm_Payvchprint(const frame::PackageIdentity& package);
  ~TFrm_Payvchprint() override;

  const Edition& GetEdition() const { return edition_; }

  forms::Label Label1, Label2, Label3, Label4, Label5, Label6, Label7;
  forms::ComboBox YearCB, MonthCB1;
  forms::LookupComboBox batch_id;
  forms::RadioButton RadioButton3;  // 按发票批号查询
  forms::DateTimePicker DateTimePicker1, DateTimePicker2;
  forms::RadioButton RadioButton1;  // 按记账日期查询
  report::Report frxReport1;

  void FormCreate(forms::Control& sender) override;

  void SetAPHeadList();
  void YearCBChange(forms::Control& sender);
  void MonthCB1Change(forms::Control& sender);
  void RadioButton1Click(forms::Control& sender);
  void RadioButton3Click(forms::Control& sender);
  void SetSQLParam();
  void Button1Click(forms::Control& sender);

  TDM* DataModule() const;
  // The query the last request opened (index of VoucherQueryAt), -1 before any.
  int LastQuery() const { return last_query_; }

 protected:
  std::unique_ptr<frame::TDM> CreateDataModule() override;
  void SetReportLists() override;

 private:
  void BatchMode(bool on);
  const Edition& edition_;
  int last_query_ = -1;
  bool jj_books_ = false;  // the chosen set of books has a "JJCOA" chart
};

}  // namespace payvchprint
