#include "reports/projmulticol/dialog.h"

#include "frame/codedict.h"
#include "frame/dialog_util.h"
#include "platform/runtime/application.h"
#include "platform/runtime/sysutils.h"
#include "reports/projlists/projlists.h"
#include "reports/projmulticol/templates.h"

namespace projmulticol {
namespace {

constexpr int kComboHeight = 20;

void Place(forms::Control& c, int left, int top, int width, int height = kComboHeight) {
  c.SetBounds(left, top, width, height);
}

}  // namespace

TFrm_Projmulticol::TFrm_Projmulticol(const frame::PackageIdentity& package)
    : frame::ReportDialog(package, "Projmulticol"),
      Label1(&Panel1, "Label1"), Label2(&Panel1, "Label2"), Label3(&Panel1, "Label3"),
      Label4(&Panel1, "Label4"), Label5(&Panel1, "Label5"), Label6(&Panel1, "Label6"),
      Label7(&Panel1, "Label7"), Label12(&Panel1, "Label12"), L1(&Panel1, "L1"),
      L2(&Panel1, "L2"), ProjCB1(&Panel1, "ProjCB1"), ProjCB2(&Panel1, "ProjCB2"),
      YearCB(&Panel1, "YearCB"), MonthCB1(&Panel1, "MonthCB1"), MonthCB2(&Panel1, "MonthCB2"),
      Range(&Panel1, EditionOf(package.edition).codes_editable),
      CodeE1(Range.CodeE1), SpeedButton1(Range.SpeedButton1), CodeE2(Range.CodeE2),
      SpeedButton2(Range.SpeedButton2), CheckBox1(&Panel1, "CheckBox1"),
      frxReport1("frxReport1"), edition_(EditionOf(package.edition)) {
  // Rows are 28 apart, and a label sits 4 below the top of the combo box beside it: 56 against 52
  // in the second row. The check box row differs, with 196 against 194.
  frame::PlaceLabel(Label5, "帐套名称：", 32, 28);
  Place(*sobCB, 96, 24, 392);
  frame::PlaceLabel(L1, projlists::kLabelFirst, 32, 56);
  Place(ProjCB1, 96, 52, 392);
  frame::PlaceLabel(L2, projlists::kLabelLast, 32, 84);
  Place(ProjCB2, 96, 80, 392);
  frame::PlaceLabel(Label2, "会计期间：", 32, 112);
  Place(YearCB, 96, 108, 51);
  frame::PlaceLabel(Label6, "年", 151, 112);
  Place(MonthCB1, 169, 108, 40);
  frame::PlaceLabel(Label7, "月—", 213, 112);
  Place(MonthCB2, 243, 108, 40);
  frame::PlaceLabel(Label1, "月", 287, 112);
  frame::PlaceLabel(Label3, acctrange::kLabelFirst, 32, 140);
  frame::PlaceLabel(Label4, acctrange::kLabelLast, 32, 168);
  Range.Place(96, 136, 164, 353, 451);
  frame::PlaceLabel(Label12, "过帐状态：", 32, 196);
  Place(CheckBox1, 96, 194, 97, 17);
  CheckBox1.SetCaption("包含未过帐");

  frame::SetTabOrder({&YearCB, &MonthCB1, &CheckBox1, &ProjCB1, &ProjCB2, &MonthCB2, sobCB,
                      &CodeE1, &CodeE2});

  frame::FillYearList(YearCB, edition_.years, edition_.default_year, false);
  frame::FillMonthList(MonthCB1);
  frame::FillMonthList(MonthCB2);

  // The handlers are attached after the lists are filled, so filling them cannot trigger a change
  // handler such as YearCBChange, which clears the account range.
  YearCB.OnChange = [this](forms::Control& s) { YearCBChange(s); };
  MonthCB1.OnChange = [this](forms::Control& s) { MonthCB1Change(s); };
  MonthCB2.OnChange = [this](forms::Control& s) { MonthCB2Change(s); };
  SpeedButton1.OnClick = [this](forms::Control& s) { SpeedButton1Click(s); };
  SpeedButton2.OnClick = [this](forms::Control& s) { SpeedButton2Click(s); };
  Button1.OnClick = [this](forms::Control& s) { Button1Click(s); };
}

TFrm_Projmulticol::~TFrm_Projmulticol() = default;

std::unique_ptr<frame::TDM> TFrm_Projmulticol::CreateDataModule() {
  return std::make_unique<TDM>(edition_);
}

// The cast is unchecked and holds because CreateDataModule makes this family's TDM.
TDM* TFrm_Projmulticol::DataModule() const {
  return static_cast<TDM*>(frame::ReportDialog::DataModule());
}

void TFrm_Projmulticol::FormCreate(forms::Control& sender) {
  frame::ReportDialog::FormCreate(sender);
  TDM* dm = DataModule();
  // The data module is used without a null test, so it must exist once the base FormCreate has
  // returned.
  BuildTemplate(frxReport1, edition_, dm->frxDBDataset2, dm->frxDBDataset3, dm->BookSetsF);
}

// The same SEGMENT value goes to ChoosePair when a report is requested, so it bears on both the
// list and the ledger.
void TFrm_Projmulticol::SetReportLists() {
  if (frame::SEGMENT == "SEGMENT2")
    SetSeleListJJ();
  else
    SetSeleList();
}

void TFrm_Projmulticol::SetSeleList() {
  projlists::FillLists(ProjCB1, ProjCB2, DataModule()->SeleList);  // empties both
  // Must come before the open, which binds the PROJ_ID set here. With the boxes empty both project
  // bounds become empty too; they are read again when a report is requested.
  SetSQLParam();
  if (!DataModule()->OpenSeleList()) return;
  projlists::FillLists(ProjCB1, ProjCB2, DataModule()->SeleList);
}

void TFrm_Projmulticol::SetSeleListJJ() {
  projlists::FillLists(ProjCB1, ProjCB2, DataModule()->SeleListJJ);
  SetSQLParam();
  if (!DataModule()->OpenSeleListJJ()) return;
  projlists::FillLists(ProjCB1, ProjCB2, DataModule()->SeleListJJ);
}

void TFrm_Projmulticol::YearCBChange(forms::Control&) { Range.ClearRange(); }

void TFrm_Projmulticol::SpeedButton1Click(forms::Control&) {
  // SetSQLParam is handed over as a callback, so that the pick can bring the globals up to date
  // with the controls.
  Range.PickFirst([this] { SetSQLParam(); });
}

void TFrm_Projmulticol::SpeedButton2Click(forms::Control&) {
  Range.PickLast([this] { SetSQLParam(); });
}

// Every test runs; each failure shows its message. The month range is not checked (a
// first month after the last gives the openings only). A set-of-books text that names
// no item would run on no row of BookSets: refused with the frame's message.
bool TFrm_Projmulticol::CheckInput() {
  bool ok = true;
  auto fail = [&ok](const std::string& message) {
    rt::App().ShowMessage(message);
    ok = false;
  };
  if (ProjCB1.ItemIndex() > ProjCB2.ItemIndex()) fail(kMsgProjRange);
  if (rt::Copy(CodeE1.Text(), 1, 1) != rt::Copy(CodeE2.Text(), 1, 1)) fail(kMsgAcctClass);
  // The range pick's account checks alone (equal months pass its month check).
  for (const std::string& m :
       acctrange::RangeFaults("01", "01", frame::SeleCode1, frame::SeleCode2))
    fail(m);
  // Typed texts as the other ledger dialogs check them: a set-of-books text that names
  // no item, a year that is not one of the edition's, and a month other than "01" to "13"
  // (it would bind a period that does not exist, or compare between the real months).
  return frame::CheckTypedTexts(*sobCB, YearCB, {&MonthCB1, &MonthCB2}) && ok;
}

void TFrm_Projmulticol::SetSQLParam() {
  TDM* dm = DataModule();
  frame::SOB_NO = sobCB->ItemIndex() + 1;
  // The query pair and the project value set follow the chosen set of books' chart.
  dm->ChosenSetOfBooks.Take(frame::SOB_NO);
  SeleProj1 = projlists::ProjectBound(ProjCB1.Text());
  SeleProj2 = projlists::ProjectBound(ProjCB2.Text());
  frame::YEAR = YearCB.Text();
  frame::SelePeriod1 = MonthCB1.Text() + "-" + YearCB.Text();
  frame::SelePeriod2 = MonthCB2.Text() + "-" + YearCB.Text();
}

void TFrm_Projmulticol::Button1Click(forms::Control&) {
  if (!CheckInput()) return;
  SetSQLParam();
  TDM* dm = DataModule();
  // The pair follows the chosen set of books' chart: the books of the other chart than
  // the first set of books' keep their project in the other segment.
  const QueryPair pair = ChoosePair(frame::ProjectSegmentOf(frame::COA_NAME), CheckBox1.Checked());
  last_pair_ = pair;
  has_last_pair_ = true;
  dm->OpenMulti(pair.header);
  dm->OpenMulti(pair.line);
  dm->frxDBDataset2.SetDataSet(&dm->QueryOf(pair.header));
  dm->frxDBDataset3.SetDataSet(&dm->QueryOf(pair.line));
  rt::PreviewOptions options;
  options.title = kTitle;
  options.package = Package().name;
  options.overwrite_without_asking = true;
  frxReport1.ShowReport(options);
}

}  // namespace projmulticol
