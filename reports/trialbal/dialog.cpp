/*
 * Collects a trial balance request and shows it as a report. The constructor lays out the controls
 * and sets their defaults, FormCreate ties two templates to one shared dataset, and SetReportLists
 * fills the account and project lists. SetSQLParam is the one path from the controls to the
 * globals that the queries bind, so it runs before each list is opened and before CheckInput,
 * which tests some of those globals. Button1Click then opens one balance query, points the dataset
 * at it and previews the matching template.
 */
#include "reports/trialbal/dialog.h"

#include "frame/codedict.h"
#include "frame/dialog_util.h"
#include "platform/runtime/application.h"
#include "platform/runtime/sysutils.h"
#include "reports/trialbal/templates.h"

namespace trialbal {
namespace {

using std::placeholders::_1;

constexpr int kComboHeight = 20;

void Place(forms::Control& c, int left, int top, int width, int height = kComboHeight) {
  c.SetBounds(left, top, width, height);
}

// Both charts' codes have six levels.
constexpr int kChartLevels = 6;

// A level as the queries convert it: decimal digits, blanks around allowed, 1 to the
// charts' levels (a longer text is no level, whatever its digits).
bool IsLevelText(const std::string& s) {
  // Blanks are trimmed before the length test, and the limit of three digits keeps std::stoi
  // within range. " 6 " gives 6 and passes, "006" passes too, while "7" and "0" fail on the range
  // and "" fails at once.
  const std::string t = rt::Trim(s);
  if (t.empty() || t.size() > 3) return false;
  for (char ch : t)
    if (ch < '0' || ch > '9') return false;
  const int level = std::stoi(t);
  return level >= 1 && level <= kChartLevels;
}

}  // namespace

// Members are created on Panel1 first, then placed, filled and given defaults; the edition is
// looked up from the package and decides the year list and the default year.
TFrm_Trialbal::TFrm_Trialbal(const frame::PackageIdentity& package)
    : frame::ReportDialog(package, "Trialbal"),
      Label1(&Panel1, "Label1"), Label2(&Panel1, "Label2"), Label6(&Panel1, "Label6"),
      Label7(&Panel1, "Label7"), Label4(&Panel1, "Label4"), Label8(&Panel1, "Label8"),
      Label9(&Panel1, "Label9"), Label3(&Panel1, "Label3"), Label5(&Panel1, "Label5"),
      Label10(&Panel1, "Label10"), Label11(&Panel1, "Label11"), Label12(&Panel1, "Label12"),
      YearCB(&Panel1, "YearCB"), MonthCB1(&Panel1, "MonthCB1"), MonthCB2(&Panel1, "MonthCB2"),
      CodeCB1(&Panel1, "CodeCB1"), CodeCB2(&Panel1, "CodeCB2"), CB5(&Panel1, "CB5"),
      CB6(&Panel1, "CB6"), ComboBox1(&Panel1, "ComboBox1"), ComboBox2(&Panel1, "ComboBox2"),
      CheckBox1(&Panel1, "CheckBox1"), RadioButton1(&Panel1, "RadioButton1"),
      RadioButton2(&Panel1, "RadioButton2"), frxReport1("frxReport1"),
      frxReport2("frxReport2"), edition_(EditionOf(package.edition)) {
  frame::PlaceLabel(Label1, "帐套名称：", 40, 32);
  Place(*sobCB, 104, 28, 354);
  frame::PlaceLabel(Label2, "会计期间：", 40, 60);
  Place(YearCB, 104, 56, 51);
  frame::PlaceLabel(Label6, "年", 159, 60);
  Place(MonthCB1, 175, 56, 40);
  frame::PlaceLabel(Label7, "月—", 219, 60);
  Place(MonthCB2, 245, 56, 40);
  frame::PlaceLabel(Label4, "月", 289, 60);
  frame::PlaceLabel(Label8, "科目范围：", 40, 89);
  Place(CodeCB1, 104, 85, 149);
  frame::PlaceLabel(Label9, "—", 259, 89);
  Place(CodeCB2, 276, 85, 149);
  frame::PlaceLabel(Label3, "课题/项目起始：", 16, 114);
  Label3.SetWidth(88);  // ends where CB5 begins
  Place(CB5, 104, 110, 321);
  frame::PlaceLabel(Label5, "课题/项目终止：", 16, 139);
  Label5.SetWidth(88);  // ends where CB6 begins
  Place(CB6, 104, 135, 321);
  frame::PlaceLabel(Label10, "科目级数：", 40, 168);
  Place(ComboBox1, 103, 164, 40);
  frame::PlaceLabel(Label11, "—", 151, 168);
  Place(ComboBox2, 175, 164, 40);
  frame::PlaceLabel(Label12, "过帐状态：", 40, 193);
  Place(CheckBox1, 104, 189, 97, 17);
  CheckBox1.SetCaption("包含未过帐");
  Place(RadioButton1, 436, 87, 109, 17);
  RadioButton1.SetCaption("不按课题/项目查");
  Place(RadioButton2, 436, 126, 117, 17);
  RadioButton2.SetCaption("按课题/项目查询");

  frame::SetTabOrder({sobCB, &YearCB, &MonthCB1, &CheckBox1, &MonthCB2, &CodeCB1, &CodeCB2, &ComboBox1, &ComboBox2, &RadioButton2, &CB5, &CB6, &RadioButton1});

  frame::FillYearList(YearCB, edition_.years, edition_.default_year,
                      edition_.default_year_chosen);
  frame::FillMonthList(MonthCB1);
  frame::FillMonthList(MonthCB2);
  // Both ends start at level 1, so an untouched dialog asks for level 1 alone.
  for (forms::ComboBox* cb : {&ComboBox1, &ComboBox2}) {
    cb->Items().Assign({"1", "2", "3", "4", "5", "6"});
    cb->SetText("1");
  }
  // The project combos start disabled to agree with RadioButton1, the per-account mode, being
  // checked just below.
  CB5.SetEnabled(false);
  CB6.SetEnabled(false);
  RadioButton1.SetChecked(true);

  // Handlers are attached last, so none of the defaults set above can run them on a half-built
  // dialog.
  sobCB->OnChange = [this](forms::Control& s) { sobCBChange(s); };
  YearCB.OnChange = [this](forms::Control& s) { YearCBChange(s); };
  for (forms::ComboBox* cb : {&MonthCB1, &MonthCB2, &ComboBox1, &ComboBox2})
    cb->OnChange = [this](forms::Control& s) { MonthCB1Change(s); };
  RadioButton1.OnClick = [this](forms::Control& s) { RadioButton1Click(s); };
  RadioButton2.OnClick = [this](forms::Control& s) { RadioButton2Click(s); };
  Button1.OnClick = [this](forms::Control& s) { Button1Click(s); };
}

TFrm_Trialbal::~TFrm_Trialbal() = default;

std::unique_ptr<frame::TDM> TFrm_Trialbal::CreateDataModule() {
  return std::make_unique<TDM>(edition_);
}

// The cast holds because CreateDataModule makes this family's TDM and nothing else.
TDM* TFrm_Trialbal::DataModule() const {
  return static_cast<TDM*>(frame::ReportDialog::DataModule());
}

void TFrm_Trialbal::FormCreate(forms::Control& sender) {
  frame::ReportDialog::FormCreate(sender);
  TDM* dm = DataModule();
  // The flag is false for the per-account template and true for the per-project one. Both read the
  // same frxDBDataset2, so only one request's rows can be behind them at a time.
  BuildTemplate(frxReport1, edition_, false, dm->frxDBDataset2, dm->BookSetsF);
  BuildTemplate(frxReport2, edition_, true, dm->frxDBDataset2, dm->BookSetsF);
}

void TFrm_Trialbal::SetReportLists() {
  SetCodeList();
  SetSeleList();
  CodeCB1.SetEnabled(true);
  CodeCB2.SetEnabled(true);
  CB5.SetEnabled(false);
  CB6.SetEnabled(false);
}

void TFrm_Trialbal::SetCodeList() {
  CodeCB1.Items().Clear();
  CodeCB2.Items().Clear();
  // Must precede OpenAcctCode, which binds the year and chart from the globals.
  SetSQLParam();
  TDM* dm = DataModule();
  // Without rows both combos keep empty lists and no item is selected.
  if (!dm->OpenAcctCode()) return;
  for (dm->AcctCode.First(); !dm->AcctCode.Eof(); dm->AcctCode.Next()) {
    // The code has to come first in the item, because SetSQLParam recovers it by keeping the
    // leading code_keep characters: "1001-Cash" with 4 kept gives "1001".
    const std::string item = dm->AcctCode.FieldByName("CODE").AsString() + "-" +
                             dm->AcctCode.FieldByName("CODENAME").AsString();
    CodeCB1.Items().Add(item);
    CodeCB2.Items().Add(item);
  }
  CodeCB1.SetItemIndex(0);
  CodeCB2.SetItemIndex(0);
}

void TFrm_Trialbal::SetSeleList() {
  SetSQLParam();
  TDM* dm = DataModule();
  dm->OpenSeleList();
  CB5.Items().Clear();
  CB6.Items().Clear();
  for (dm->SeleList.First(); !dm->SeleList.Eof(); dm->SeleList.Next()) {
    // The dash matters here: SetSQLParam takes the project code as what stands before the first
    // one.
    const std::string item = dm->SeleList.FieldByName("ProjCode").AsString() + "-" +
                             dm->SeleList.FieldByName("ProjName").AsString();
    CB5.Items().Add(item);
    CB6.Items().Add(item);
  }
  if (CB5.Items().Count() > 0) {
    CB5.SetItemIndex(0);
    CB6.SetItemIndex(0);
  }
}

void TFrm_Trialbal::sobCBChange(forms::Control&) { frame::NeedLoadCode = false; }

// Forgets the remembered account range when the year changes. The two codes are filled again from
// the combo texts at the next SetSQLParam; the two names are not set there.
void TFrm_Trialbal::YearCBChange(forms::Control&) {
  frame::SeleCode1.clear();
  frame::SeleName1.clear();
  frame::SeleCode2.clear();
  frame::SeleName2.clear();
  frame::NeedLoadCode = true;
}

// Disabling the project combos leaves their texts in place. SetSQLParam still copies them to
// SeleProj1 and SeleProj2, but OpenBalance binds these only for a per-project query.
void TFrm_Trialbal::RadioButton1Click(forms::Control&) {
  CodeCB1.SetEnabled(true);
  CodeCB2.SetEnabled(true);
  CB5.SetEnabled(false);
  CB6.SetEnabled(false);
}

void TFrm_Trialbal::RadioButton2Click(forms::Control&) {
  CodeCB1.SetEnabled(true);
  CodeCB2.SetEnabled(true);
  CB5.SetEnabled(true);
  CB6.SetEnabled(true);
}

void TFrm_Trialbal::SetSQLParam() {
  TDM* dm = DataModule();
  // ItemIndex counts from 0 and SOB_NO from 1. With nothing selected, -1 becomes 0; CheckInput
  // later refuses the request by testing the index itself.
  frame::SOB_NO = sobCB->ItemIndex() + 1;
  // SEGMENT was chosen at start-up from the first set of books; the query variant and
  // the project value set follow the chosen one.
  dm->ChosenSetOfBooks.Take(frame::SOB_NO);
  frame::YEAR = YearCB.Text();
  // Month and year are joined as month-year: "03" and "2015" give "03-2015". Both periods take the
  // same year, so a request cannot cross a year end.
  frame::SelePeriod1 = MonthCB1.Text() + "-" + YearCB.Text();
  frame::SelePeriod2 = MonthCB2.Text() + "-" + YearCB.Text();
  frame::SeleCode1 = rt::Copy(CodeCB1.Text(), 1, edition_.code_keep);
  frame::SeleCode2 = rt::Copy(CodeCB2.Text(), 1, edition_.code_keep);
  P1 = ComboBox1.Text();
  P2 = ComboBox2.Text();
  // Pos counts from 1 and gives 0 when there is no dash. For "A01-Lab" it gives 4, so three
  // characters are copied, "A01"; a text without a dash gives an empty code.
  auto before_dash = [](const std::string& text) {
    const int pos = rt::Pos("-", text);
    return pos > 0 ? rt::Copy(text, 1, pos - 1) : std::string();
  };
  SeleProj1 = before_dash(CB5.Text());
  SeleProj2 = before_dash(CB6.Text());
}

// Each failed check shows its own message and the checks go on, so one request can raise several.
// The codes and levels are read from the globals, hence SetSQLParam must have run.
bool TFrm_Trialbal::CheckInput() {
  bool ok = true;
  auto fail = [&ok](const char* message) {
    rt::App().ShowMessage(message);
    ok = false;
  };
  const bool months_ok = frame::IsMonthText(MonthCB1.Text()) && frame::IsMonthText(MonthCB2.Text());
  // Skipped when either month is malformed, which has its own message below. Equal months pass.
  if (months_ok && MonthCB1.Text() > MonthCB2.Text()) fail(kMsgMonthOrder);
  if (frame::SeleCode1.empty() || frame::SeleCode2.empty()) fail(kMsgNoCode);
  // Compares the shortened codes as text; equal codes pass. With "1001" and an empty end code this
  // fires as well as the check before it.
  if (frame::SeleCode1 > frame::SeleCode2) fail(kMsgCodeOrder);
  if (sobCB->ItemIndex() < 0) fail(frame::kMsgNoSetOfBooks);
  // The temporary string behind c_str() lives until the call ends, long enough for the message.
  if (!frame::IsYearText(YearCB)) fail(frame::BadYearMessage(YearCB).c_str());
  if (!months_ok) fail(frame::kMsgBadMonth);
  if (!IsLevelText(P1) || !IsLevelText(P2)) fail(kMsgBadLevel);
  return ok;
}

void TFrm_Trialbal::Button1Click(forms::Control&) {
  SetSQLParam();
  if (!CheckInput()) return;
  // This one flag chooses both the query and the template, which keeps the rows and the layout of
  // the same kind.
  const bool per_account = RadioButton1.Checked();
  const BalanceQuery q =
      ChooseBalanceQuery(IsJJChart(frame::COA_NAME), per_account, CheckBox1.Checked());
  TDM* dm = DataModule();
  last_query_ = static_cast<int>(q);
  dm->OpenBalance(q);
  // Needed on each request: without it the template would read the query of an earlier one.
  dm->frxDBDataset2.SetDataSet(&dm->BalanceQueryOf(q));
  rt::PreviewOptions options;
  options.title = kTitle;
  options.package = Package().name;
  // The _N and _J editions' exports replace an existing file without asking.
  options.overwrite_without_asking = edition_.edition != frame::Edition::Plain;
  (per_account ? frxReport1 : frxReport2).ShowReport(options);
}

}  // namespace trialbal
