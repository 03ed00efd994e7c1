/*
 * Fills the dialog's lists, turns the boxes' texts into the parameter globals, and shows one of
 * the two prepared reports. Each list load first calls SetSQLParam, because the choice of account
 * query depends on the COA_NAME it reads. Button1Click checks the input and RequestRefusal first,
 * then sets the globals, opens the invoices and shows the report. List items and typed texts are
 * read by the same two functions, CodeOfItem and VendorOfItem, so the item format and those
 * functions must change together.
 */
#include "reports/recvpaycommon/dialog.h"

#include "frame/dialog_util.h"
#include "platform/runtime/application.h"
#include "platform/runtime/sysutils.h"

namespace recvpay {
namespace {

constexpr int kComboHeight = 20;

}  // namespace

std::string CodeOfItem(const std::string& text) {
  const int pos = rt::Pos("-", text);
  // Pos counts from 1 and gives 0 when nothing is found: in "1211-Cash" the dash is at 5, so four
  // characters are copied. A text that begins with "-" gives an empty code, just like a text
  // without one.
  return pos > 0 ? rt::Trim(rt::Copy(text, 1, pos - 1)) : std::string();
}

std::string VendorOfItem(const std::string& text) {
  if (text == kAllVendors) return std::string(kVendorAll);
  // Supplier items are name first, number last, so the last dash is the one that separates them:
  // "A-B-1007" gives "1007". A bare typed number passes through whole.
  const std::size_t pos = text.rfind('-');
  return rt::Trim(pos == std::string::npos ? text : text.substr(pos + 1));
}

TFrm_RecvPay::TFrm_RecvPay(const frame::PackageIdentity& package, Family family)
    : frame::ReportDialog(package, FamilyWord(family)),
      Label1(&Panel1, "Label1"), Label4(&Panel1, "Label4"), Label6(&Panel1, "Label6"),
      Label2(&Panel1, "Label2"), Label5(&Panel1, "Label5"), Label3(&Panel1, "Label3"),
      Label12(&Panel1, "Label12"), CodeCB1(&Panel1, "CodeCB1"), CodeCB2(&Panel1, "CodeCB2"),
      VendorCB(&Panel1, "VendorCB"), DateCB1(&Panel1, "DateCB1"), DateCB2(&Panel1, "DateCB2"),
      CheckBox1(&Panel1, "CheckBox1"), frxReport1("frxReport1"), frxReport2("frxReport2"),
      family_(family) {
  frame::PlaceLabelRight(Label1, "帐套名称：", 84, 32);
  sobCB->SetBounds(88, 28, 354, kComboHeight);
  frame::PlaceLabelRight(Label4, "应收科目从：", 84, 60);
  CodeCB1.SetBounds(88, 56, 353, kComboHeight);
  frame::PlaceLabelRight(Label6, "应收科目至：", 84, 92);
  CodeCB2.SetBounds(88, 88, 353, kComboHeight);
  frame::PlaceLabelRight(Label2, "选择日期：", 84, 120);
  DateCB1.SetBounds(88, 116, 89, kComboHeight);
  frame::PlaceLabelRight(Label5, "—", 195, 120);
  DateCB2.SetBounds(201, 116, 89, kComboHeight);
  frame::PlaceLabelRight(Label3, "供 应 商：", 84, 147);
  VendorCB.SetBounds(88, 143, 168, kComboHeight);
  frame::PlaceLabelRight(Label12, "是否按员工分页：", 124, 175);
  CheckBox1.SetBounds(128, 173, 97, 17);
  CheckBox1.SetCaption("是否分页");
  // These texts hold no "-", so CodeOfItem finds no code in them and a box left in this state is
  // refused.
  CodeCB1.SetText(kCodeCBText);
  CodeCB2.SetText(kCodeCBText);
  VendorCB.SetText(kVendorCBText);
  DateCB1.SetKind(forms::DateTimeKind::Date);
  DateCB2.SetKind(forms::DateTimeKind::Date);

  // The order does not follow the layout from top to bottom: the first date and the supplier come
  // before the account boxes.
  frame::SetTabOrder({sobCB, &DateCB1, &VendorCB, &CodeCB1, &DateCB2, &CheckBox1, &CodeCB2});

  sobCB->OnChange = [this](forms::Control& s) { sobCBChange(s); };
  Button1.OnClick = [this](forms::Control& s) { Button1Click(s); };
}

TFrm_RecvPay::~TFrm_RecvPay() = default;

std::unique_ptr<frame::TDM> TFrm_RecvPay::CreateDataModule() {
  // Texts() is pure virtual in this class, so this can run only once the derived dialog is
  // constructed.
  return std::make_unique<TDM>(Texts());
}

TDM* TFrm_RecvPay::DataModule() const {
  // The cast is unchecked and relies on CreateDataModule making this family's TDM; an override
  // that returned another type would break every caller.
  return static_cast<TDM*>(frame::ReportDialog::DataModule());
}

void TFrm_RecvPay::FormCreate(forms::Control& sender) {
  frame::ReportDialog::FormCreate(sender);
  // The templates bind to the data module's datasets, so the module must exist when the base step
  // returns.
  BuildTemplates(*DataModule());
}

void TFrm_RecvPay::StartupFamilyStep() {
  DateCB1.SetDate(rt::Today());
  DateCB2.SetDate(rt::Today());
}

void TFrm_RecvPay::SetReportLists() {
  SetCodeList();
  SetVendorList();
}

void TFrm_RecvPay::SetCodeList() {
  // Brings COA_NAME up to the chosen set of books before it decides between the two account
  // queries.
  SetSQLParam();
  TDM* dm = DataModule();
  const bool jj = IsJJName(frame::COA_NAME);
  data::Query& q = jj ? dm->AcctCode2 : dm->AcctCode1;
  // When the query does not open, both boxes keep what they held.
  if (!(jj ? dm->OpenAcctCode2() : dm->OpenAcctCode1())) return;
  for (q.First(); !q.Eof(); q.Next()) {
    const std::string item =
        q.FieldByName("Code").AsString() + "-" + q.FieldByName("CodeName").AsString();
    CodeCB1.Items().Add(item);
    CodeCB2.Items().Add(item);
  }
  CodeCB1.SetItemIndex(0);
  CodeCB2.SetItemIndex(0);
}

void TFrm_RecvPay::SetVendorList() {
  SetSQLParam();
  TDM* dm = DataModule();
  // "全部供应商" is always there, also when no supplier has a paid prepayment yet: the
  // report of every counterparty does not depend on that list.
  VendorCB.Items().Add(std::string(kAllVendors));
  VendorCB.SetItemIndex(0);
  if (!dm->OpenVendor()) return;
  for (dm->Vendor.First(); !dm->Vendor.Eof(); dm->Vendor.Next())
    VendorCB.Items().Add(dm->Vendor.FieldByName("NAME").AsString() + "-" +
                         dm->Vendor.FieldByName("NO").AsString());
  VendorCB.SetItemIndex(0);
}

void TFrm_RecvPay::SetSQLParam() {
  TDM* dm = DataModule();
  // The set-of-books number is the item's position counted from 1, so the first item gives 1. With
  // no item chosen it would be 0, which RequestRefusal rules out before a report is run.
  frame::SOB_NO = sobCB->ItemIndex() + 1;
  // Must come before COA_NAME is read, as that field is taken from the BookSets row of this set of
  // books.
  dm->TakeSetOfBooks(frame::SOB_NO);
  frame::COA_NAME = dm->BookSets.FieldByName("COA_NAME").AsString();
  SELE_CODE1 = CodeOfItem(CodeCB1.Text());
  SELE_CODE2 = CodeOfItem(CodeCB2.Text());
  SELE_VENDOR = VendorOfItem(VendorCB.Text());
  // The short date format of the simplified-Chinese locale begins with the year.
  frame::YEAR = rt::Copy(rt::FormatDateTime("yyyy-mm-dd", DateCB1.Date()), 1, 4);
  // Year first and zero-padded, so that the queries can compare dates as text: "2024-02-09" sorts
  // before "2024-11-30".
  frame::SelePeriod1 = rt::FormatDateTime("yyyy-mm-dd", DateCB1.Date());
  frame::SelePeriod2 = rt::FormatDateTime("yyyy-mm-dd", DateCB2.Date());
}

namespace {

// Whether `code` is the code (before the first "-") of an item of the list.
bool IsListedAccount(const forms::ComboBox& cb, const std::string& code) {
  for (const std::string& item : cb.Items())
    if (CodeOfItem(item) == code) return true;
  return false;
}

// Whether `text` names a counterparty of the supplier list: an item, a supplier number
// of an item, or the general-ledger-only counterparty's number.
bool IsListedVendor(const forms::ComboBox& cb, const std::string& text) {
  const std::string number = VendorOfItem(text);
  // Accepted without being in the list, so the general-ledger lines can be requested on their own
  // by typing 99999.
  if (number == std::to_string(kGLOnlyNo)) return true;
  // The item for all suppliers matches by its full text only. Its number reads as "ALL", so
  // without the exclusion a typed "ALL" would pass as a listed supplier number.
  for (const std::string& item : cb.Items())
    if (item == text || (item != kAllVendors && VendorOfItem(item) == number)) return true;
  return false;
}

}  // namespace

bool TFrm_RecvPay::IsKnownAccount(const forms::ComboBox& cb) {
  const std::string code = CodeOfItem(cb.Text());
  if (code.empty()) return false;
  // The list is tried first; the data module is asked only for a code that is not in it.
  if (IsListedAccount(cb, code)) return true;
  // A typed code of the chosen set of books' value set (the plain edition's list holds
  // the old chart's codes only; its report takes any account).
  TDM* dm = DataModule();
  dm->TakeSetOfBooks(sobCB->ItemIndex() + 1);
  return dm->IsAccountValue(code);
}

std::string TFrm_RecvPay::RequestRefusal() {
  // Tested first because IsKnownAccount uses the item index to select the set of books.
  if (sobCB->ItemIndex() < 0) return frame::kMsgNoSetOfBooks;
  if (!IsKnownAccount(CodeCB1) || !IsKnownAccount(CodeCB2)) return kMsgBadAccount;
  if (!IsListedVendor(VendorCB, VendorCB.Text())) return kMsgBadVendor;
  return {};
}

void TFrm_RecvPay::Button1Click(forms::Control&) {
  if (!CheckInput()) return;
  if (const std::string refusal = RequestRefusal(); !refusal.empty()) {
    rt::App().ShowMessage(refusal);
    return;
  }
  // Read again at this point because the boxes may have changed since the lists were loaded; the
  // globals must be set before the invoices query is opened.
  SetSQLParam();
  TDM* dm = DataModule();
  dm->OpenAPInvoices();
  rt::PreviewOptions options;
  options.title = ReportTitle();
  options.package = Package().name;
  // The _N and _J editions' exports replace an existing file without asking.
  options.overwrite_without_asking = Package().edition != frame::Edition::Plain;
  (CheckBox1.Checked() ? frxReport2 : frxReport1).ShowReport(options);
}

}  // namespace recvpay
