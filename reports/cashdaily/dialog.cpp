/*
 * Collects the parameters of the daily cash report and shows it. A change of set of books, year or
 * month copies the controls into the globals and refills the day list from the database. The show
 * button checks the input, copies the controls again, opens the query for the chosen posting
 * status and points the template's dataset at it before the preview.
 */
#include "reports/cashdaily/dialog.h"

#include "frame/dialog_util.h"
#include "platform/runtime/application.h"
#include "platform/runtime/sysutils.h"
#include "reports/cashdaily/templates.h"

namespace cashdaily {
namespace {

constexpr int kComboHeight = 20;

void Place(forms::Control& c, int left, int top, int width, int height = kComboHeight) {
  c.SetBounds(left, top, width, height);
}

}  // namespace

TFrm_Cashdaily::TFrm_Cashdaily(const frame::PackageIdentity& package)
    : frame::ReportDialog(package, "Cashdaily"),
      Label1(&Panel1, "Label1"), Label2(&Panel1, "Label2"), Label3(&Panel1, "Label3"),
      Label4(&Panel1, "Label4"), Label5(&Panel1, "Label5"), Label6(&Panel1, "Label6"),
      YearCB(&Panel1, "YearCB"), MonthCB(&Panel1, "MonthCB"), DateCB(&Panel1, "DateCB"),
      CheckBox1(&Panel1, "CheckBox1"), frxReport1("frxReport1"),
      edition_(EditionOf(package.edition)) {
  frame::PlaceLabel(Label1, "帐套名称：", 28, 28);
  Place(*sobCB, 88, 24, 354);
  frame::PlaceLabel(Label2, "会计期间：", 28, 56);
  Place(YearCB, 88, 52, 50);
  frame::PlaceLabel(Label3, "年", 143, 56);
  Place(MonthCB, 160, 53, 37);
  frame::PlaceLabel(Label4, "月", 201, 56);
  frame::PlaceLabel(Label5, "选择日期：", 28, 84);
  Place(DateCB, 88, 80, 109);
  // A day can only be picked, not typed, so SeleDate is either a listed day or blank.
  DateCB.SetStyle(forms::ComboStyle::DropDownList);
  frame::PlaceLabel(Label6, "过帐状态：", 28, 111);
  Place(CheckBox1, 88, 109, 97, 17);
  CheckBox1.SetCaption("包含未过帐");

  frame::SetTabOrder({sobCB, &YearCB, &MonthCB, &DateCB, &CheckBox1});

  frame::FillYearList(YearCB, edition_.years, edition_.default_year,
                      edition_.default_year_chosen);
  std::vector<std::string> months;
  // Items run from "01" to "13", zero-padded because the text goes into SelePeriod as it is.
  for (int m = 1; m <= 13; ++m) months.push_back((m < 10 ? "0" : "") + std::to_string(m));
  months.push_back("");  // the empty last item
  MonthCB.Items().Assign(months);
  MonthCB.SetItemIndex(0);

  // Attached after the year and month are filled, so those first values cannot start a query from
  // the constructor.
  sobCB->OnChange = [this](forms::Control& s) { sobCBChange(s); };
  YearCB.OnChange = [this](forms::Control& s) { YearCBChange(s); };
  MonthCB.OnChange = [this](forms::Control& s) { MonthCBChange(s); };
  CheckBox1.OnClick = [this](forms::Control& s) { CheckBox1Click(s); };
  Button1.OnClick = [this](forms::Control& s) { Button1Click(s); };
}

TFrm_Cashdaily::~TFrm_Cashdaily() = default;

std::unique_ptr<frame::TDM> TFrm_Cashdaily::CreateDataModule() {
  return std::make_unique<TDM>(edition_);
}

// The cast holds because CreateDataModule makes this family's TDM.
TDM* TFrm_Cashdaily::DataModule() const {
  return static_cast<TDM*>(frame::ReportDialog::DataModule());
}

// The template is bound to datasets owned by the data module, so it is built here, after the
// frame's step, and not in the constructor.
void TFrm_Cashdaily::FormCreate(forms::Control& sender) {
  frame::ReportDialog::FormCreate(sender);
  TDM* dm = DataModule();
  BuildTemplate(frxReport1, edition_, dm->frxDBDataset2, dm->BookSetsF);
}

void TFrm_Cashdaily::SetReportLists() { SetDateList(); }

// The list is cleared before the query. If no day comes back, DateCB stays empty and CheckInput
// refuses the report.
void TFrm_Cashdaily::SetDateList() {
  DateCB.Items().Clear();
  SetSQLParam();
  TDM* dm = DataModule();
  if (!dm->OpenDateList()) return;
  for (dm->DateList.First(); !dm->DateList.Eof(); dm->DateList.Next())
    DateCB.Items().Add(dm->DateList.FieldByName("LDate").AsString());
  DateCB.SetItemIndex(0);
}

void TFrm_Cashdaily::sobCBChange(forms::Control&) { SetDateList(); }
void TFrm_Cashdaily::YearCBChange(forms::Control&) { SetDateList(); }
void TFrm_Cashdaily::MonthCBChange(forms::Control&) { SetDateList(); }

// The order matters: TakeSetOfBooks must come before COA_NAME is read from BookSets, and the cash
// code is chosen from that name.
void TFrm_Cashdaily::SetSQLParam() {
  TDM* dm = DataModule();
  // SOB_NO counts from 1, so item 0 gives 1. Text that matches no item has index -1 and gives 0,
  // which CheckInput stops before a report runs.
  frame::SOB_NO = sobCB->ItemIndex() + 1;
  dm->TakeSetOfBooks(frame::SOB_NO);
  frame::COA_NAME = dm->BookSets.FieldByName("COA_NAME").AsString();
  CASH_CODE = CashCodeOf(edition_, frame::COA_NAME);
  frame::YEAR = YearCB.Text();
  // Month "03" and year "2016" give "03-2016".
  SelePeriod = MonthCB.Text() + "-" + YearCB.Text();
  SeleDate = rt::Trim(DateCB.Text());
  MStatus = CheckBox1.Checked() ? "A" : "P";
}

// Both checks run, so two messages can follow each other.
bool TFrm_Cashdaily::CheckInput() {
  bool ok = true;
  if (rt::Trim(DateCB.Text()).empty()) {
    rt::App().ShowMessage(YearCB.Text() + "年" + MonthCB.Text() + kMsgNoCashTail);
    ok = false;
  }
  // A typed set-of-books text that names no item would report on the first set of
  // books while the dialog shows another name.
  if (sobCB->ItemIndex() < 0) {
    rt::App().ShowMessage(frame::kMsgNoSetOfBooks);
    ok = false;
  }
  return ok;
}

void TFrm_Cashdaily::Button1Click(forms::Control&) {
  if (!CheckInput()) return;
  // Read again because the day may have changed since the list was filled, and no list refresh
  // follows that choice.
  SetSQLParam();
  TDM* dm = DataModule();
  if (CheckBox1.Checked()) {
    // The result is not tested: an empty report is still shown, and StartReport then takes the
    // status from MStatus.
    dm->OpenAcctBooksU();
    dm->frxDBDataset2.SetDataSet(&dm->AcctBooksU);
  } else {
    dm->OpenAcctBooks();
    dm->frxDBDataset2.SetDataSet(&dm->AcctBooks);
  }
  rt::PreviewOptions options;
  options.title = kTitle;
  options.package = Package().name;
  // The _N and _J editions' exports replace an existing file without asking.
  options.overwrite_without_asking = edition_.edition != frame::Edition::Plain;
  frxReport1.ShowReport(options);
}

}  // namespace cashdaily
