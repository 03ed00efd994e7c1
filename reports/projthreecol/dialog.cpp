#include "reports/projthreecol/dialog.h"

#include "frame/codedict.h"
#include "frame/dialog_util.h"
#include "platform/runtime/application.h"
#include "reports/projlists/projlists.h"
#include "reports/projthreecol/templates.h"

namespace projthreecol {
namespace {

constexpr int kComboHeight = 20;

void Place(forms::Control& c, int left, int top, int width, int height = kComboHeight) {
  c.SetBounds(left, top, width, height);
}

}  // namespace

TFrm_Projthreecol::TFrm_Projthreecol(const frame::PackageIdentity& package)
    : frame::ReportDialog(package, "Projthreecol"),
      Label1(&Panel1, "Label1"), Label2(&Panel1, "Label2"), Label3(&Panel1, "Label3"),
      Label4(&Panel1, "Label4"), Label5(&Panel1, "Label5"), Label6(&Panel1, "Label6"),
      Label7(&Panel1, "Label7"), Label8(&Panel1, "Label8"), Label9(&Panel1, "Label9"),
      Label10(&Panel1, "Label10"), Label11(&Panel1, "Label11"),
      YearCB(&Panel1, "YearCB"), MonthCB1(&Panel1, "MonthCB1"), MonthCB2(&Panel1, "MonthCB2"),
      ProjCB1(&Panel1, "ProjCB1"), ProjCB2(&Panel1, "ProjCB2"),
      Range(&Panel1, EditionOf(package.edition).codes_editable),
      CodeE1(Range.CodeE1), SpeedButton1(Range.SpeedButton1), CodeE2(Range.CodeE2),
      SpeedButton2(Range.SpeedButton2), CheckBox1(&Panel1, "CheckBox1"),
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
  frame::PlaceLabel(Label7, projlists::kLabelFirst, 28, 91);
  Place(ProjCB1, 88, 87, 377);
  frame::PlaceLabel(Label8, projlists::kLabelLast, 28, 119);
  Place(ProjCB2, 88, 115, 377);
  frame::PlaceLabel(Label9, acctrange::kLabelFirst, 28, 151);
  frame::PlaceLabel(Label10, acctrange::kLabelLast, 28, 179);
  Range.Place(88, 147, 175, 353, 447);
  frame::PlaceLabel(Label11, "过帐状态：", 28, 207);
  Place(CheckBox1, 88, 205, 97, 17);
  CheckBox1.SetCaption("包含未过帐");
  Button1.SetLeft(334);
  Button2.SetLeft(413);

  frame::SetTabOrder({sobCB, &YearCB, &MonthCB1, &MonthCB2, &ProjCB1, &ProjCB2, &CodeE1, &CodeE2, &CheckBox1});

  frame::FillYearList(YearCB, edition_.years, edition_.default_year,
                      edition_.default_year_chosen);
  frame::FillMonthList(MonthCB1);
  frame::FillMonthList(MonthCB2);

  sobCB->OnChange = [this](forms::Control& s) { sobCBChange(s); };
  YearCB.OnChange = [this](forms::Control& s) { YearCBChange(s); };
  MonthCB1.OnChange = [this](forms::Control& s) { MonthCB1Change(s); };
  MonthCB2.OnChange = [this](forms::Control& s) { MonthCB2Change(s); };
  SpeedButton1.OnClick = [this](forms::Control& s) { SpeedButton1Click(s); };
  SpeedButton2.OnClick = [this](forms::Control& s) { SpeedButton2Click(s); };
  Button1.OnClick = [this](forms::Control& s) { Button1Click(s); };
}

TFrm_Projthreecol::~TFrm_Projthreecol() = default;

std::unique_ptr<frame::TDM> TFrm_Projthreecol::CreateDataModule() {
  return std::make_unique<TDM>(edition_);
}

// The cast is unchecked and relies on CreateDataModule making this family's TDM.
TDM* TFrm_Projthreecol::DataModule() const {
  return static_cast<TDM*>(frame::ReportDialog::DataModule());
}

// The base step runs first because the template needs the data module's datasets.
void TFrm_Projthreecol::FormCreate(forms::Control& sender) {
  frame::ReportDialog::FormCreate(sender);
  TDM* dm = DataModule();
  BuildTemplate(frxReport1, edition_, dm->frxDBDataset3, dm->BookSetsF);
}

void TFrm_Projthreecol::SetReportLists() {
  if (frame::SEGMENT != "SEGMENT2")
    SetSeleList();
  else
    SetSeleListJJ();
}

// SetSQLParam sits between the two fills: it reads the project texts the first fill left, and sets
// the globals before the query opens. If OpenSeleList returns false, the second fill is skipped
// and the lists stay as the first one left them.
void TFrm_Projthreecol::SetSeleList() {
  projlists::FillLists(ProjCB1, ProjCB2, DataModule()->SeleList);  // empties both
  SetSQLParam();
  if (!DataModule()->OpenSeleList()) return;
  projlists::FillLists(ProjCB1, ProjCB2, DataModule()->SeleList);
}

// Same sequence as SetSeleList, on the other query.
void TFrm_Projthreecol::SetSeleListJJ() {
  projlists::FillLists(ProjCB1, ProjCB2, DataModule()->SeleListJJ);
  SetSQLParam();
  if (!DataModule()->OpenSeleListJJ()) return;
  projlists::FillLists(ProjCB1, ProjCB2, DataModule()->SeleListJJ);
}

// The dictionary keeps the tree and list it last built; the project lists and the
// picked ranges stay.
void TFrm_Projthreecol::sobCBChange(forms::Control&) { frame::NeedLoadCode = false; }

// The account range is dropped with the year, and so are the project bounds; the
// project lists keep their items and texts, read again by the next SetSQLParam.
void TFrm_Projthreecol::YearCBChange(forms::Control&) {
  Range.ClearRange();
  SeleProj1.clear();
  SeleProj2.clear();
}

// The picker gets SetSQLParam as a callback, so the pick can work from the form's current values.
void TFrm_Projthreecol::SpeedButton1Click(forms::Control&) {
  Range.PickFirst([this] { SetSQLParam(); });
}

void TFrm_Projthreecol::SpeedButton2Click(forms::Control&) {
  Range.PickLast([this] { SetSQLParam(); });
}

// The range pick's four checks, then two for typed texts: a set-of-books text that
// names no item would run on the first set of books, and a typed month such as "1"
// compares after "1-" and before "10".
bool TFrm_Projthreecol::CheckInput() {
  bool ok = acctrange::RangePick::CheckRange(MonthCB1.Text(), MonthCB2.Text());
  return frame::CheckTypedTexts(*sobCB, YearCB, {&MonthCB1, &MonthCB2}) && ok;
}

void TFrm_Projthreecol::SetSQLParam() {
  TDM* dm = DataModule();
  frame::SOB_NO = sobCB->ItemIndex() + 1;
  // The query pair and the project value set follow the chosen set of books' chart.
  dm->ChosenSetOfBooks.Take(frame::SOB_NO);
  SeleProj1 = projlists::ProjectBound(ProjCB1.Text());
  SeleProj2 = projlists::ProjectBound(ProjCB2.Text());
  frame::YEAR = YearCB.Text();
  frame::SelePeriod1 = MonthCB1.Text() + "-" + YearCB.Text();
  frame::SelePeriod2 = MonthCB2.Text() + "-" + YearCB.Text();
  UStatus = CheckBox1.Checked() ? "U" : "";
}

void TFrm_Projthreecol::Button1Click(forms::Control&) {
  if (!CheckInput()) return;
  SetSQLParam();
  TDM* dm = DataModule();
  // The pair of queries follows the chosen set of books' chart: a user who sees books
  // of both charts and chooses one of the other chart than the first set of books'
  // would otherwise read that chart's lines by the wrong project segment.
  const LedgerQuery q =
      ChooseLedgerQuery(frame::ProjectSegmentOf(frame::COA_NAME), CheckBox1.Checked());
  last_query_ = static_cast<int>(q);
  dm->OpenLedger(q);
  dm->frxDBDataset3.SetDataSet(&dm->LedgerQueryOf(q));
  rt::PreviewOptions options;
  options.title = kTitle;
  options.package = Package().name;
  // The _N and _J editions' exports replace an existing file without asking.
  options.overwrite_without_asking = edition_.edition != frame::Edition::Plain;
  frxReport1.ShowReport(options);
}

}  // namespace projthreecol
