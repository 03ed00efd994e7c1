#pragma once
// The parameter dialog the receivables and payables families share: set of books,
// account range, date range, supplier and "是否分页"; "显示" runs the family's
// AP_Invoices and shows frxReport1 (one continuous table) or frxReport2 (one page per
// counterparty). A family derives TFrm_<package> from TFrm_RecvPay, gives its query
// texts and builds its two templates.
#include <memory>
#include <string>

#include "frame/dialog.h"
#include "platform/report/report.h"
#include "reports/recvpaycommon/datamodule.h"
#include "reports/recvpaycommon/recvpay.h"

namespace recvpay {

// The initial texts of the boxes, kept while their lists are empty.
inline constexpr const char* kCodeCBText = "CodeCB";
inline constexpr const char* kVendorCBText = "VendorCB";
// A request is refused, with a message, rather than answered with an empty report: when
// an account box's text has no code before a "-", or a code that is neither in the
// account list nor a value of the account value set; when the supplier box's text names
// no counterparty of its list; and when the set-of-books box shows a typed text that is
// no item (the report would otherwise be that of the first set of books).
inline constexpr const char* kMsgBadAccount = "请从科目列表中选择科目！";
inline constexpr const char* kMsgBadVendor = "请从供应商列表中选择供应商！";

class TFrm_RecvPay : public frame::ReportDialog {
 public:
  TFrm_RecvPay(const frame::PackageIdentity& package, Family family);
  ~TFrm_RecvPay() override;

  Family GetFamily() const { return family_; }

  forms::Label Label1, Label4, Label6, Label2, Label5, Label3, Label12;
  forms::ComboBox CodeCB1, CodeCB2, VendorCB;
  forms::DateTimePicker DateCB1, DateCB2;
  forms::CheckBox CheckBox1;  // "是否分页"
  report::Report frxReport1;  // one continuous table
  report::Report frxReport2;  // one page per counterparty

  void FormCreate(forms::Control& sender) override;

  void SetCodeList();
  void SetVendorList();
  virtual void SetSQLParam();
  virtual void Button1Click(forms::Control& sender);

  // The data module as these families' type.
  TDM* DataModule() const;

  // The message that refuses the request in the boxes' present state; '' when none.
  std::string RequestRefusal();

 protected:
  // The family's query texts for this package's edition.
  virtual QueryTexts Texts() const = 0;
  // Builds frxReport1 and frxReport2 on the data module's report datasets.
  virtual void BuildTemplates(TDM& dm) = 0;
  // The title of the preview window.
  virtual std::string ReportTitle() const = 0;

  std::unique_ptr<frame::TDM> CreateDataModule() override;
  // Whether the box's code (before its first "-") is a code of its list or a value of the
  // chosen set of books' account value set.
  bool IsKnownAccount(const forms::ComboBox& cb);
  void StartupFamilyStep() override;
  void SetReportLists() override;

 private:
  Family family_;
};

// SetSQLParam's readings of the boxes' texts.
// The code before the first "-", blanks removed; '' when the text has no "-".
std::string CodeOfItem(const std::string& text);
// "ALL" for "全部供应商", else the text after the last "-" (the whole text when it has
// none), blanks removed.
std::string VendorOfItem(const std::string& text);

}  // namespace recvpay
