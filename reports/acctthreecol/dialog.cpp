/*
 * Runs the parameter dialog of the account ledger: it lays out the inputs, keeps the picked
 * account range and turns a request into a preview. The inputs reach the queries through the
 * globals of the frame and of this family, which SetSQLParam fills and the data module binds when
 * it opens a query. Button1Click therefore goes in a fixed order: check, fill the globals, open
 * the query, point the report's dataset at it, show. FormCreate has built the template on that
 * dataset before.
 */
#include "reports/acctthreecol/dialog.h"

#include "frame/codedict.h"
#include "frame/dialog_util.h"
#include "platform/runtime/application.h"
#include "platform/runtime/sysutils.h"
#include "reports/acctthreecol/templates.h"

namespace acctthreecol {
namespace {

constexpr int kComboHeight = 20;

void Place(forms::Control& c, int left, int top, int width, int height = kComboHeight) {
  c.SetBounds(left, top, width, height);
}

}  // namespace

// CodeE1, CodeE2 and the two speed buttons are references into Range, so Range has to stay
// declared ahead of them in the class. edition_ is declared near the end and is not yet bound when
// Range is built, which is why Range looks the edition up from the package itself.
TFrm_Acctthreecol::TFrm_Acctthreecol(const frame::PackageIdentity& package)
    : frame::ReportDialog(package, "Acctthreecol"),
      Label1(&Panel1, "Label1"), Label2(&Panel1, "Label2"), Label3(&Panel1, "Label3"),
      Label4(&Panel1, "Label4"), Label5(&Panel1, "Label5"), Label6(&Panel1, "Label6"),
      Label7(&Panel1, "Label7"), Label8(&Panel1, "Label8"), Label9(&Panel1, "Label9"),
      YearCB(&Panel1, "YearCB"), MonthCB1(&Panel1, "MonthCB1"), MonthCB2(&Panel1, "MonthCB2"),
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
  frame::PlaceLabel(Label7, acctrange::kLabelFirst, 28, 87);
  frame::PlaceLabel(Label8, acctrange::kLabelLast, 28, 115);
  // The fields run from 88 to 441 (88 + 353), and the buttons start at 447, which leaves a gap of
  // 6.
  Range.Place(88, 83, 111, 353, 447);
  frame::PlaceLabel(Label9, "过帐状态：", 28, 143);
  Place(CheckBox1, 88, 141, 97, 17);
  CheckBox1.SetCaption("包含未过帐");
  Button1.SetLeft(334);
  Button2.SetLeft(413);

  frame::SetTabOrder({sobCB, &YearCB, &MonthCB1, &MonthCB2, &CodeE1, &CodeE2, &CheckBox1});

  // The lists are filled while the handlers are still unattached, so setting the default year
  // cannot reach YearCBChange.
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

TFrm_Acctthreecol::~TFrm_Acctthreecol() = default;

std::unique_ptr<frame::TDM> TFrm_Acctthreecol::CreateDataModule() {
  return std::make_unique<TDM>(edition_);
}

// The cast is unchecked; it holds because CreateDataModule above makes this family's TDM.
TDM* TFrm_Acctthreecol::DataModule() const {
  return static_cast<TDM*>(frame::ReportDialog::DataModule());
}

// The template is tied to the dataset object frxDBDataset3, not to one of the four queries, so a
// request can switch queries without building the template again.
void TFrm_Acctthreecol::FormCreate(forms::Control& sender) {
  frame::ReportDialog::FormCreate(sender);
  TDM* dm = DataModule();
  BuildTemplate(frxReport1, edition_, dm->frxDBDataset3, dm->BookSetsF);
}

// Another set of books may belong to another chart: the dictionary rebuilds its tree
// and list from the chosen one's accounts at its next showing. The picked range stays.
void TFrm_Acctthreecol::sobCBChange(forms::Control&) { frame::NeedLoadCode = true; }

void TFrm_Acctthreecol::YearCBChange(forms::Control&) { Range.ClearRange(); }

void TFrm_Acctthreecol::SpeedButton1Click(forms::Control&) {
  Range.PickFirst([this] { SetSQLParam(); });
}

void TFrm_Acctthreecol::SpeedButton2Click(forms::Control&) {
  Range.PickLast([this] { SetSQLParam(); });
}

// CheckTypedTexts stands to the left of && so that it runs even when the range check has failed,
// and the user sees the messages of both. With ok first, a failed range would hide a bad year or
// month.
bool TFrm_Acctthreecol::CheckInput() {
  bool ok = acctrange::RangePick::CheckRange(MonthCB1.Text(), MonthCB2.Text());
  return frame::CheckTypedTexts(*sobCB, YearCB, {&MonthCB1, &MonthCB2}) && ok;
}

void TFrm_Acctthreecol::SetSQLParam() {
  TDM* dm = DataModule();
  // List items count from 0 and records from 1, so item 2 selects record 3. This needs sobCB to
  // list the sets of books in the record order of BookSets.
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
  // Month 03 and year 2024 give "03-2024"; the texts go in as they stand in the boxes.
  frame::SelePeriod1 = MonthCB1.Text() + "-" + YearCB.Text();
  frame::SelePeriod2 = MonthCB2.Text() + "-" + YearCB.Text();
  UStatus = CheckBox1.Checked() ? "U" : "";
}

void TFrm_Acctthreecol::Button1Click(forms::Control&) {
  if (!CheckInput()) return;
  // Must come before OpenLedger, which binds the globals set here. It also leaves BookSets on the
  // chosen record, from which COA_NAME is read next.
  SetSQLParam();
  TDM* dm = DataModule();
  // The pair of queries follows the chart of the chosen set of books (SEGMENT was set
  // from the first one at start-up; a later choice of the other chart's books would
  // print the wrong project segment).
  const bool jj = IsJJChart(dm->BookSets.FieldByName("COA_NAME").AsString());
  const LedgerQuery q = ChooseLedgerQuery(jj, CheckBox1.Checked());
  // Noted before the query opens, so after a database error LastQuery still names the query that
  // was tried.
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

}  // namespace acctthreecol
