/*
 * Runs the parameter dialog of the cash and bank journals, where the account is chosen from a list
 * that depends on the other inputs. SetCodeList refills that list whenever the set of books, the
 * year or the kind of journal changes. SetSQLParam copies the inputs into globals, from which the
 * data module binds both the account list query and the journal queries, so it runs ahead of
 * either. Button1Click checks the input, fills the globals again, opens the journal query for the
 * chart and posting status, and shows the report.
 */
#include "reports/cashbankjnl/dialog.h"

#include "frame/dialog_util.h"
#include "platform/runtime/application.h"
#include "platform/runtime/sysutils.h"
#include "reports/cashbankjnl/templates.h"

namespace cashbankjnl {
namespace {

constexpr int kComboHeight = 20;

void Place(forms::Control& c, int left, int top, int width, int height = kComboHeight) {
  c.SetBounds(left, top, width, height);
}

}  // namespace

TFrm_Cashbankjnl::TFrm_Cashbankjnl(const frame::PackageIdentity& package)
    : frame::ReportDialog(package, "Cashbankjnl"),
      Label1(&Panel1, "Label1"), Label2(&Panel1, "Label2"), Label3(&Panel1, "Label3"),
      Label4(&Panel1, "Label4"), Label5(&Panel1, "Label5"), Label6(&Panel1, "Label6"),
      Label7(&Panel1, "Label7"), Label8(&Panel1, "Label8"), Label9(&Panel1, "Label9"),
      YearCB(&Panel1, "YearCB"), MonthCB1(&Panel1, "MonthCB1"), MonthCB2(&Panel1, "MonthCB2"),
      CodeCB(&Panel1, "CodeCB"), RadioButton1(&Panel1, "RadioButton1"),
      RadioButton2(&Panel1, "RadioButton2"), CheckBox1(&Panel1, "CheckBox1"),
      frxReport1("frxReport1"), edition_(EditionOf(package.edition)) {
  frame::PlaceLabel(Label1, "帐套名称：", 28, 32);
  Place(*sobCB, 88, 28, 354);
  frame::PlaceLabel(Label2, "会计期间：", 28, 60);
  Place(YearCB, 88, 56, 51);
  frame::PlaceLabel(Label3, "年", 143, 60);
  Place(MonthCB1, 173, 56, 40);
  frame::PlaceLabel(Label4, "月", 217, 60);
  frame::PlaceLabel(Label5, "—", 231, 60);
  Place(MonthCB2, 243, 56, 40);
  frame::PlaceLabel(Label6, "月", 287, 60);
  frame::PlaceLabel(Label7, "选择帐簿：", 28, 85);
  Label7.SetWidth(59);  // ends before RadioButton1 at 87
  Place(RadioButton1, 87, 83, 84, 17);
  RadioButton1.SetCaption("现金日记帐");
  Place(RadioButton2, 177, 83, 88, 17);
  RadioButton2.SetCaption("银行日记帐");
  frame::PlaceLabel(Label8, "选择科目：", 28, 111);
  Place(CodeCB, 88, 107, 354);
  // No free typing here: SetSQLParam cuts the account code out of this text and relies on the
  // "code-name" form that SetCodeList gives the items.
  CodeCB.SetStyle(forms::ComboStyle::DropDownList);
  frame::PlaceLabel(Label9, "过帐状态：", 28, 139);
  Place(CheckBox1, 88, 137, 97, 17);
  CheckBox1.SetCaption("包含未过帐");

  frame::SetTabOrder({sobCB, &YearCB, &MonthCB1, &MonthCB2, &RadioButton1, &RadioButton2, &CodeCB, &CheckBox1});

  frame::FillYearList(YearCB, edition_.years, edition_.default_year,
                      edition_.default_year_chosen);
  frame::FillMonthList(MonthCB1);
  frame::FillMonthList(MonthCB2);
  // Checked before OnClick is attached below, so this default cannot start SetCodeList from within
  // the constructor.
  RadioButton1.SetChecked(true);

  sobCB->OnChange = [this](forms::Control& s) { sobCBChange(s); };
  YearCB.OnChange = [this](forms::Control& s) { YearCBChange(s); };
  MonthCB1.OnChange = [this](forms::Control& s) { MonthCB1Change(s); };
  MonthCB2.OnChange = [this](forms::Control& s) { MonthCB2Change(s); };
  RadioButton1.OnClick = [this](forms::Control& s) { RadioButton1Click(s); };
  RadioButton2.OnClick = [this](forms::Control& s) { RadioButton2Click(s); };
  Button1.OnClick = [this](forms::Control& s) { Button1Click(s); };
}

TFrm_Cashbankjnl::~TFrm_Cashbankjnl() = default;

std::unique_ptr<frame::TDM> TFrm_Cashbankjnl::CreateDataModule() {
  return std::make_unique<TDM>(edition_);
}

// The cast is unchecked and relies on CreateDataModule above returning this family's TDM.
TDM* TFrm_Cashbankjnl::DataModule() const {
  return static_cast<TDM*>(frame::ReportDialog::DataModule());
}

// Binds the template to the dataset frxDBDataset3, which Button1Click points at another query for
// each request; the template itself is built just here.
void TFrm_Cashbankjnl::FormCreate(forms::Control& sender) {
  frame::ReportDialog::FormCreate(sender);
  TDM* dm = DataModule();
  BuildTemplate(frxReport1, edition_, dm->frxDBDataset3, dm->BookSetsF);
}

void TFrm_Cashbankjnl::SetReportLists() { SetCodeList(); }

// SetSQLParam has to run before OpenAcctCode, which binds its parameters from the globals. When no
// account comes back, the list stays empty.
void TFrm_Cashbankjnl::SetCodeList() {
  CodeCB.Items().Clear();
  SetSQLParam();
  TDM* dm = DataModule();
  if (!dm->OpenAcctCode()) return;
  for (dm->AcctCode.First(); !dm->AcctCode.Eof(); dm->AcctCode.Next())
    CodeCB.Items().Add(dm->AcctCode.FieldByName("CODE").AsString() + "-" +
                       dm->AcctCode.FieldByName("CODENAME").AsString());
  // The first account becomes the choice and an earlier pick is not restored. SELE_CODE does not
  // follow yet; it takes the new choice at the next SetSQLParam.
  CodeCB.SetItemIndex(0);
}

// These four inputs feed globals that SetSQLParam sets, so each change rebuilds the account list
// and drops the account picked before.
void TFrm_Cashbankjnl::sobCBChange(forms::Control&) { SetCodeList(); }
void TFrm_Cashbankjnl::YearCBChange(forms::Control&) { SetCodeList(); }
void TFrm_Cashbankjnl::RadioButton1Click(forms::Control&) { SetCodeList(); }
void TFrm_Cashbankjnl::RadioButton2Click(forms::Control&) { SetCodeList(); }

void TFrm_Cashbankjnl::SetSQLParam() {
  TDM* dm = DataModule();
  // Item indexes start at 0 and record numbers at 1, so the first item gives record 1. The list
  // must keep the record order of BookSets.
  frame::SOB_NO = sobCB->ItemIndex() + 1;
  data::Query& bs = dm->BookSets;
  bs.SetRecNo(frame::SOB_NO);
  frame::SOB_ID = static_cast<std::int32_t>(bs.FieldByName("SOB_ID").AsInteger());
  frame::SOB_NAME = bs.FieldByName("SOB_NAME").AsString();
  frame::ACCT_ID = static_cast<std::int32_t>(bs.FieldByName("ACCT_ID").AsInteger());
  frame::INS_CODE = bs.FieldByName("INS_CODE").AsString();
  frame::INS_NAME = bs.FieldByName("INS_NAME").AsString();
  frame::COA_ID = static_cast<std::int32_t>(bs.FieldByName("COA_ID").AsInteger());
  frame::COA_NAME = bs.FieldByName("COA_NAME").AsString();
  frame::YEAR = YearCB.Text();
  frame::SelePeriod1 = MonthCB1.Text() + "-" + YearCB.Text();
  frame::SelePeriod2 = MonthCB2.Text() + "-" + YearCB.Text();
  // Only RadioButton1 is read; whenever it is not checked, the journal is the bank one.
  const bool cash = RadioButton1.Checked();
  CodeType = cash ? "cash" : "bank";
  // Needs COA_NAME from the record selected above, since the first-level codes differ by chart as
  // well as by cash or bank.
  const ListCodes& codes = ListCodesOf(edition_, cash, IsJJChart(frame::COA_NAME));
  ListCode1 = codes.code1;
  ListCode2 = codes.code2;
  const std::string text = CodeCB.Text();
  // Pos counts from 1 and gives 0 when there is no dash. For "1001-ABC" the dash is at 5 and Copy
  // takes 4 characters, "1001". The first dash counts, so a name may hold dashes but a code may
  // not. An empty text gives an empty code.
  const int dash = rt::Pos("-", text);
  SELE_CODE = dash > 0 ? rt::Copy(text, 1, dash - 1) : std::string();
}

// The checks do not stop at the first failure: each one shows its own message and clears ok, so
// one click can report several faults.
bool TFrm_Cashbankjnl::CheckInput() {
  bool ok = true;
  auto fail = [&ok](const char* message) {
    rt::App().ShowMessage(message);
    ok = false;
  };
  const std::string m1 = MonthCB1.Text(), m2 = MonthCB2.Text();
  const bool months_ok = frame::IsMonthText(m1) && frame::IsMonthText(m2);
  // The months compare as text, which follows the calendar for two-digit months: "02" is before
  // "11", and equal months pass. A typed "3" sorts after "10" and brings up this message.
  if (m1 > m2) fail(kMsgPeriodRange);
  // A typed set-of-books text that names no item would run on the first set of books.
  if (sobCB->ItemIndex() < 0) fail(frame::kMsgNoSetOfBooks);
  // A typed month such as "1" would silently select other months.
  if (!frame::IsYearText(YearCB)) fail(frame::BadYearMessage(YearCB).c_str());
  if (!months_ok) fail(frame::kMsgBadMonth);
  return ok;
}

void TFrm_Cashbankjnl::Button1Click(forms::Control&) {
  if (!CheckInput()) return;
  // Repeated here because the account may have been picked after the list was filled; this call
  // takes SELE_CODE from the current choice.
  SetSQLParam();
  TDM* dm = DataModule();
  // The chosen set of books' chart picks the pair of texts; the check box the variant.
  const bool jj = IsJJChart(frame::COA_NAME), unposted = CheckBox1.Checked();
  // Picks by the same two values as OpenJournalOf, so q is the query opened on the next line. The
  // dataset must be moved to it, as the last request may have used another.
  data::Query& q = dm->JournalQuery(jj, unposted);
  dm->OpenJournalOf(jj, unposted);
  dm->frxDBDataset3.SetDataSet(&q);
  // The document title of the exports and the print job follow the journal chosen.
  frxReport1.Title(JournalTitle(CodeType));
  rt::PreviewOptions options;
  options.title = JournalTitle(CodeType);
  options.package = Package().name;
  // The _N and _J editions' exports replace an existing file without asking.
  options.overwrite_without_asking = edition_.edition != frame::Edition::Plain;
  frxReport1.ShowReport(options);
}

}  // namespace cashbankjnl
