/*
 * Runs the general ledger dialog: it lays out the controls, keeps the account lists in step with
 * the set of books and the year, and turns the choices into a report. Control values reach the
 * queries through globals that SetSQLParam writes, both when the lists are refilled and when the
 * report is requested. The template is built once in FormCreate; a request only reopens queries
 * and repoints one dataset.
 */
#include "reports/genledg/dialog.h"

#include "frame/dialog_util.h"
#include "platform/runtime/application.h"
#include "platform/runtime/sysutils.h"
#include "reports/genledg/templates.h"

namespace genledg {
namespace {

constexpr int kComboHeight = 20;

void Place(forms::Control& c, int left, int top, int width, int height = kComboHeight) {
  c.SetBounds(left, top, width, height);
}

}  // namespace

TFrm_Genledg::TFrm_Genledg(const frame::PackageIdentity& package)
    : frame::ReportDialog(package, "Genledg"),
      Label1(&Panel1, "Label1"), Label2(&Panel1, "Label2"), Label3(&Panel1, "Label3"),
      Label4(&Panel1, "Label4"), Label5(&Panel1, "Label5"), Label6(&Panel1, "Label6"),
      Label7(&Panel1, "Label7"), YearCB(&Panel1, "YearCB"), MonthCB(&Panel1, "MonthCB"),
      CodeCB1(&Panel1, "CodeCB1"), CodeCB2(&Panel1, "CodeCB2"),
      CheckBox1(&Panel1, "CheckBox1"), frxReport1("frxReport1"),
      edition_(EditionOf(package.edition)) {
  frame::PlaceLabel(Label1, "帐套名称：", 24, 32);
  Place(*sobCB, 88, 28, 354);
  frame::PlaceLabel(Label2, "会计期间：", 24, 60);
  Place(YearCB, 88, 56, 51);
  frame::PlaceLabel(Label3, "年", 143, 60);
  Place(MonthCB, 160, 56, 40);
  frame::PlaceLabel(Label4, "月", 204, 60);
  frame::PlaceLabel(Label5, "科目范围：", 24, 89);
  Place(CodeCB1, 88, 85, 161);
  frame::PlaceLabel(Label6, "—", 257, 89);
  Place(CodeCB2, 280, 85, 161);
  frame::PlaceLabel(Label7, "过帐状态：", 24, 119);
  Place(CheckBox1, 88, 117, 97, 17);
  CheckBox1.SetCaption("包含未过帐");

  frame::SetTabOrder({sobCB, &YearCB, &MonthCB, &CodeCB1, &CodeCB2, &CheckBox1});

  frame::FillYearList(YearCB, edition_.years, edition_.default_year,
                      edition_.default_year_chosen);
  frame::FillMonthList(MonthCB);

  // Attached after the lists are filled, so filling them here cannot start SetCodeList. MonthCB
  // has no handler because the account list does not depend on the month.
  sobCB->OnChange = [this](forms::Control& s) { sobCBChange(s); };
  YearCB.OnChange = [this](forms::Control& s) { YearCBChange(s); };
  Button1.OnClick = [this](forms::Control& s) { Button1Click(s); };
}

TFrm_Genledg::~TFrm_Genledg() = default;

std::unique_ptr<frame::TDM> TFrm_Genledg::CreateDataModule() {
  return std::make_unique<TDM>(edition_);
}

// The cast holds because CreateDataModule makes a genledg::TDM; keep the two in step.
TDM* TFrm_Genledg::DataModule() const {
  return static_cast<TDM*>(frame::ReportDialog::DataModule());
}

void TFrm_Genledg::FormCreate(forms::Control& sender) {
  frame::ReportDialog::FormCreate(sender);
  TDM* dm = DataModule();
  BuildTemplate(frxReport1, edition_, dm->frxDBDataset2, dm->frxDBDataset1, dm->BookSetsF);
}

void TFrm_Genledg::SetReportLists() { SetCodeList(); }

// The globals must be refreshed before OpenAcctCode, which reads the year and chart from them.
// When no accounts come back, both lists stay empty; otherwise both start on the first account.
void TFrm_Genledg::SetCodeList() {
  CodeCB1.Items().Clear();
  CodeCB2.Items().Clear();
  SetSQLParam();
  TDM* dm = DataModule();
  if (!dm->OpenAcctCode()) return;
  for (dm->AcctCode.First(); !dm->AcctCode.Eof(); dm->AcctCode.Next()) {
    // The code has to come first in the item: SetSQLParam and CheckInput recover it by cutting the
    // leading characters.
    const std::string item = dm->AcctCode.FieldByName("CODE").AsString() + "-" +
                             dm->AcctCode.FieldByName("CODENAME").AsString();
    CodeCB1.Items().Add(item);
    CodeCB2.Items().Add(item);
  }
  CodeCB1.SetItemIndex(0);
  CodeCB2.SetItemIndex(0);
}

void TFrm_Genledg::sobCBChange(forms::Control&) { SetCodeList(); }
void TFrm_Genledg::YearCBChange(forms::Control&) { SetCodeList(); }

void TFrm_Genledg::SetSQLParam() {
  TDM* dm = DataModule();
  // Record numbers start at 1 and list indexes at 0, so the first item selects record 1. SetRecNo
  // must come before the field reads, which take the current record.
  frame::SOB_NO = sobCB->ItemIndex() + 1;
  data::Query& bs = dm->BookSets;
  bs.SetRecNo(frame::SOB_NO);
  frame::SOB_ID = static_cast<std::int32_t>(bs.FieldByName("SOB_ID").AsInteger());
  frame::SOB_NAME = bs.FieldByName("SOB_NAME").AsString();
  frame::ACCT_ID = static_cast<std::int32_t>(bs.FieldByName("ACCT_ID").AsInteger());
  frame::INS_CODE = bs.FieldByName("INS_CODE").AsString();
  frame::INS_NAME = bs.FieldByName("INS_NAME").AsString();
  frame::COA_ID = static_cast<std::int32_t>(bs.FieldByName("COA_ID").AsInteger());
  frame::YEAR = YearCB.Text();
  PERIOD_NAME = MonthCB.Text() + "-" + YearCB.Text();
  // With code_keep 4, an item "1001-Cash" is cut to "1001".
  frame::SeleCode1 = rt::Copy(CodeCB1.Text(), 1, edition_.code_keep);
  frame::SeleCode2 = rt::Copy(CodeCB2.Text(), 1, edition_.code_keep);
  // Only the opening balances query receives this; the period rows follow CheckBox1 through the
  // query Button1Click picks.
  MStatus = std::string(1, CheckBox1.Checked() ? 'A' : 'P');
}

bool TFrm_Genledg::CheckInput() {
  const std::string code1 = rt::Copy(CodeCB1.Text(), 1, edition_.code_keep);
  const std::string code2 = rt::Copy(CodeCB2.Text(), 1, edition_.code_keep);
  // Compared as text, character by character: "1002" to "1001" is refused, while equal codes pass
  // and give a single account.
  if (code1 > code2) {
    rt::App().ShowMessage(kMsgCodeOrder);
    return false;
  }
  return frame::CheckTypedTexts(*sobCB, YearCB, {&MonthCB});
}

void TFrm_Genledg::Button1Click(forms::Control&) {
  if (!CheckInput()) return;
  SetSQLParam();
  TDM* dm = DataModule();
  // The results of the Open calls are not tested, so a selection without rows still goes on to the
  // preview.
  dm->OpenAcctBalance();
  if (CheckBox1.Checked()) {
    // The template knows a single dataset for the period rows, so it must be pointed at the right
    // query for each request; otherwise it would keep showing the one chosen last time.
    dm->frxDBDataset1.SetDataSet(&dm->AcctBooksU);
    dm->OpenAcctBooksU();
  } else {
    dm->frxDBDataset1.SetDataSet(&dm->AcctBooks);
    dm->OpenAcctBooks();
  }
  rt::PreviewOptions options;
  options.title = kTitle;
  options.package = Package().name;
  frxReport1.ShowReport(options);
}

}  // namespace genledg
