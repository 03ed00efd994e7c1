#include "reports/acctmulticol/dialog.h"

#include "frame/codedict.h"
#include "frame/dialog_util.h"
#include "platform/runtime/application.h"
#include "reports/acctmulticol/templates.h"

namespace acctmulticol {
namespace {

constexpr int kComboHeight = 20;

void Place(forms::Control& c, int left, int top, int width, int height = kComboHeight) {
  c.SetBounds(left, top, width, height);
}

}  // namespace

TFrm_Acctmulticol::TFrm_Acctmulticol(const frame::PackageIdentity& package)
    : frame::ReportDialog(package, "Acctmulticol"),
      Label1(&Panel1, "Label1"), Label2(&Panel1, "Label2"), Label3(&Panel1, "Label3"),
      Label4(&Panel1, "Label4"), Label5(&Panel1, "Label5"), Label6(&Panel1, "Label6"),
      Label7(&Panel1, "Label7"), Label8(&Panel1, "Label8"), Label9(&Panel1, "Label9"),
      YearCB(&Panel1, "YearCB"), MonthCB1(&Panel1, "MonthCB1"), MonthCB2(this, "MonthCB2"),
      Range(&Panel1, EditionOf(package.edition).codes_editable),
      CodeE1(Range.CodeE1), SpeedButton1(Range.SpeedButton1), CodeE2(Range.CodeE2),
      SpeedButton2(Range.SpeedButton2), CheckBox1(&Panel1, "CheckBox1"),
      frxReport1("frxReport1"), edition_(EditionOf(package.edition)) {
  frame::PlaceLabel(Label1, "帐套名称：", 24, 32);
  Place(*sobCB, 88, 28, 354);
  frame::PlaceLabel(Label2, "会计期间：", 24, 59);
  Place(YearCB, 88, 56, 51);
  frame::PlaceLabel(Label3, "年", 143, 59);
  Place(MonthCB1, 173, 56, 40);
  frame::PlaceLabel(Label4, "月", 217, 59);
  frame::PlaceLabel(Label5, "—", 229, 59);
  Place(MonthCB2, 243, 56, 40);
  frame::PlaceLabel(Label6, "月", 287, 59);
  frame::PlaceLabel(Label7, acctrange::kLabelFirst, 24, 87);
  frame::PlaceLabel(Label8, acctrange::kLabelLast, 24, 115);
  Range.Place(88, 83, 111, 353, 447);
  frame::PlaceLabel(Label9, "过帐状态：", 23, 143);
  Place(CheckBox1, 88, 141, 97, 17);
  CheckBox1.SetCaption("包含未过账");

  // On the panel: CodeE1, sobCB, CodeE2, YearCB, MonthCB1, CheckBox1. MonthCB2 stands
  // on the dialog after the two panels, so it follows the buttons.
  frame::SetTabOrder({&CodeE1, sobCB, &CodeE2, &YearCB, &MonthCB1, &CheckBox1});
  Panel1.SetTabOrder(0);
  Panel2.SetTabOrder(1);
  MonthCB2.SetTabOrder(2);

  YearCB.Items().Assign(edition_.years);
  YearCB.SetText(edition_.default_year);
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

TFrm_Acctmulticol::~TFrm_Acctmulticol() = default;

std::unique_ptr<frame::TDM> TFrm_Acctmulticol::CreateDataModule() {
  return std::make_unique<TDM>(edition_);
}

TDM* TFrm_Acctmulticol::DataModule() const {
  return static_cast<TDM*>(frame::ReportDialog::DataModule());
}

void TFrm_Acctmulticol::FormCreate(forms::Control& sender) {
  frame::ReportDialog::FormCreate(sender);
  TDM* dm = DataModule();
  BuildTemplate(frxReport1, edition_, dm->frxDBDataset2, dm->frxDBDataset3, dm->BookSetsF);
}

// Another set of books may have another chart: the range is dropped, as for a new year.
void TFrm_Acctmulticol::sobCBChange(forms::Control&) { Range.ClearRange(); }

void TFrm_Acctmulticol::YearCBChange(forms::Control&) { Range.ClearRange(); }

void TFrm_Acctmulticol::SpeedButton1Click(forms::Control&) {
  Range.PickFirst([this] { SetSQLParam(); });
}

void TFrm_Acctmulticol::SpeedButton2Click(forms::Control&) {
  Range.PickLast([this] { SetSQLParam(); });
}

// The range pick's four checks, then two for typed texts: a set-of-books text that
// names no item would run on no row of BookSets, and a month other than "01" to "13"
// would compare between the real months.
bool TFrm_Acctmulticol::CheckInput() {
  bool ok = acctrange::RangePick::CheckRange(MonthCB1.Text(), MonthCB2.Text());
  return frame::CheckTypedTexts(*sobCB, YearCB, {&MonthCB1, &MonthCB2}) && ok;
}

void TFrm_Acctmulticol::SetSQLParam() {
  frame::SOB_NO = sobCB->ItemIndex() + 1;
  DataModule()->TakeSetOfBooks(frame::SOB_NO);
  frame::YEAR = YearCB.Text();
  frame::SelePeriod1 = MonthCB1.Text() + "-" + YearCB.Text();
  frame::SelePeriod2 = MonthCB2.Text() + "-" + YearCB.Text();
}

void TFrm_Acctmulticol::Button1Click(forms::Control&) {
  if (!CheckInput()) return;
  SetSQLParam();
  TDM* dm = DataModule();
  // The line texts follow the chart of the chosen set of books: one whose project is
  // SEGMENT2 lists its lines from the SEGMENT2 texts, linked to the same header query.
  const bool segment2 = IsJJChart(dm->BookSets.FieldByName("COA_NAME").AsString());
  const QueryPair pair = ChoosePair(segment2, CheckBox1.Checked());
  last_pair_ = pair;
  has_last_pair_ = true;
  if (!dm->OpenMulti(pair.header)) return;
  dm->OpenMulti(pair.line);
  dm->frxDBDataset2.SetDataSet(&dm->QueryOf(pair.header));
  dm->frxDBDataset3.SetDataSet(&dm->QueryOf(pair.line));
  rt::PreviewOptions options;
  options.title = kTitle;
  options.package = Package().name;
  options.overwrite_without_asking = true;
  ++reports_shown_;
  frxReport1.ShowReport(options);
}

}  // namespace acctmulticol
