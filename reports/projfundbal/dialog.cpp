/*
 * Runs the parameter dialog of the funds balance table: it lays out the controls, fills three
 * pairs of range boxes from the data module's list queries, and turns the user's choices into one
 * of six queries and one of two report templates. The choices travel in the frame's global
 * variables: SetSQLParam writes them and the data module binds them when a balance query opens, so
 * SetSQLParam has to run first. FormCreate must have built the templates before Button1Click can
 * show one. Both templates read the same dataset, frxDBDataset3, which a request points at the
 * query it has just opened.
 */
#include "reports/projfundbal/dialog.h"

#include "frame/dialog_util.h"
#include "platform/runtime/application.h"
#include "platform/runtime/sysutils.h"
#include "reports/projfundbal/templates.h"

namespace projfundbal {
namespace {

constexpr int kComboHeight = 20;

void Place(forms::Control& c, int left, int top, int width, int height = kComboHeight) {
  c.SetBounds(left, top, width, height);
}

}  // namespace

// Positions count from 1: in "00000-虚拟课题" the hyphen is at 6, so five characters are copied and
// the code is "00000". Only the first hyphen counts, so a name may hold others but a code may not.
std::string CodeOf(const std::string& text) {
  const int pos = rt::Pos("-", text);
  return pos > 0 ? rt::Copy(text, 1, pos - 1) : std::string();
}

TFrm_Projfundbal::TFrm_Projfundbal(const frame::PackageIdentity& package)
    : frame::ReportDialog(package, "Projfundbal"),
      Label1(&Panel1, "Label1"), Label2(&Panel1, "Label2"), Label3(&Panel1, "Label3"),
      Label4(&Panel1, "Label4"), Label5(&Panel1, "Label5"), Label6(&Panel1, "Label6"),
      Label7(&Panel1, "Label7"), Label8(&Panel1, "Label8"), Label9(&Panel1, "Label9"),
      Label10(&Panel1, "Label10"), CB1(&Panel1, "CB1"), CB2(&Panel1, "CB2"),
      CB3(&Panel1, "CB3"), CB4(&Panel1, "CB4"), CB5(&Panel1, "CB5"), CB6(&Panel1, "CB6"),
      YearCB(&Panel1, "YearCB"), MonthCB1(&Panel1, "MonthCB1"),
      RadioButton1(&Panel1, "RadioButton1"), RadioButton2(&Panel1, "RadioButton2"),
      RadioButton3(&Panel1, "RadioButton3"), CheckBox1(&Panel1, "CheckBox1"),
      frxReport1("frxReport1"), frxReport2("frxReport2"),
      edition_(EditionOf(package.edition)) {
  // Labels stand left of their boxes, 4 pixels lower (the boxes are taller).
  frame::PlaceLabel(Label1, "经费来源：", 24, 27);
  Place(CB1, 88, 23, 320);
  frame::PlaceLabel(Label2, "经费来源：", 24, 53);
  Place(CB2, 88, 49, 320);
  Place(RadioButton1, 415, 35, 90, 17);
  RadioButton1.SetCaption("按经费来源");
  frame::PlaceLabel(Label3, "所属部门：", 24, 87);
  Place(CB3, 88, 83, 320);
  frame::PlaceLabel(Label4, "所属部门：", 24, 112);
  Place(CB4, 88, 108, 320);
  Place(RadioButton2, 415, 95, 90, 17);
  RadioButton2.SetCaption("按所属部门");
  frame::PlaceLabel(Label5, "课题起始：", 24, 146);
  Place(CB5, 88, 142, 321);
  frame::PlaceLabel(Label6, "课题终止：", 24, 171);
  Place(CB6, 88, 167, 321);
  Place(RadioButton3, 415, 158, 90, 17);
  RadioButton3.SetCaption("按课题查询");
  frame::PlaceLabel(Label7, "会计期间：", 24, 206);
  Place(YearCB, 88, 202, 51);
  frame::PlaceLabel(Label8, "年", 143, 206);
  Place(MonthCB1, 161, 202, 40);
  frame::PlaceLabel(Label9, "月", 205, 206);
  frame::PlaceLabel(Label10, "过帐状态：", 24, 232);
  Place(CheckBox1, 88, 230, 97, 17);
  CheckBox1.SetCaption("包含未过帐");
  Button1.SetLeft(353);
  Button2.SetLeft(432);

  frame::SetTabOrder({&YearCB, &MonthCB1, &CheckBox1, &CB1, &CB3, &RadioButton1, &RadioButton2, &CB2, &CB4, &CB5, &CB6, &RadioButton3});

  frame::FillYearList(YearCB, edition_.years, edition_.default_year,
                      edition_.default_year_chosen);
  frame::FillMonthList(MonthCB1);
  CB1.Items().Assign({kNoSourceItem});
  CB2.Items().Assign({kNoSourceItem});
  CB1.SetItemIndex(0);
  CB2.SetItemIndex(0);
  CB3.Items().Assign({kNoDeptItem});
  CB4.Items().Assign({kNoDeptItem});
  CB3.SetItemIndex(0);
  CB4.SetItemIndex(0);
  RadioButton1.SetChecked(true);
  EnablePairs(true, false, false);

  // The handlers are attached last, so the list filling and SetChecked above run without calling
  // them; the source pair therefore has to be enabled by the direct call.
  YearCB.OnChange = [this](forms::Control& s) { YearCBChange(s); };
  MonthCB1.OnChange = [this](forms::Control& s) { MonthCB1Change(s); };
  RadioButton1.OnClick = [this](forms::Control& s) { RadioButton1Click(s); };
  RadioButton2.OnClick = [this](forms::Control& s) { RadioButton2Click(s); };
  RadioButton3.OnClick = [this](forms::Control& s) { RadioButton3Click(s); };
  Button1.OnClick = [this](forms::Control& s) { Button1Click(s); };
}

TFrm_Projfundbal::~TFrm_Projfundbal() = default;

std::unique_ptr<frame::TDM> TFrm_Projfundbal::CreateDataModule() {
  return std::make_unique<TDM>(edition_);
}

// The cast is valid because CreateDataModule makes a projfundbal::TDM.
TDM* TFrm_Projfundbal::DataModule() const {
  return static_cast<TDM*>(frame::ReportDialog::DataModule());
}

// The frame's FormCreate goes first: the templates are bound to datasets that live in the data
// module, which must exist by the time it is dereferenced here.
void TFrm_Projfundbal::FormCreate(forms::Control& sender) {
  frame::ReportDialog::FormCreate(sender);
  TDM* dm = DataModule();
  BuildTemplate(frxReport1, edition_, true, dm->frxDBDataset3, dm->BookSetsF);
  BuildTemplate(frxReport2, edition_, false, dm->frxDBDataset3, dm->BookSetsF);
}

void TFrm_Projfundbal::SetReportLists() {
  SetSeleList1();
  SetSeleList2();
  SetSeleList3();
  EnablePairs(true, false, false);
}

// Only the enabled state changes. A disabled pair keeps its texts, and CheckInput still compares
// them.
void TFrm_Projfundbal::EnablePairs(bool sources, bool depts, bool projects) {
  CB1.SetEnabled(sources);
  CB2.SetEnabled(sources);
  CB3.SetEnabled(depts);
  CB4.SetEnabled(depts);
  CB5.SetEnabled(projects);
  CB6.SetEnabled(projects);
}

// Gives both ends of a range the same items, so one count answers for both boxes. With a
// first_item the list cannot be empty and that item is selected. With null and no rows the text is
// cleared, or a code of the former list could stay in the box.
void TFrm_Projfundbal::FillPair(forms::ComboBox& a, forms::ComboBox& b, const char* first_item,
                                data::Query& rows, const char* code_field,
                                const char* name_field) {
  a.Items().Clear();
  b.Items().Clear();
  if (first_item) {
    a.Items().Add(first_item);
    b.Items().Add(first_item);
  }
  for (rows.First(); !rows.Eof(); rows.Next()) {
    const std::string item =
        rows.FieldByName(code_field).AsString() + "-" + rows.FieldByName(name_field).AsString();
    a.Items().Add(item);
    b.Items().Add(item);
  }
  if (a.Items().Count() > 0) {
    a.SetItemIndex(0);
    b.SetItemIndex(0);
  } else {
    a.SetText("");
    b.SetText("");
  }
}

void TFrm_Projfundbal::SetSeleList1() {
  SetSQLParam();
  TDM* dm = DataModule();
  dm->OpenSeleList1();
  FillPair(CB1, CB2, kNoSourceItem, dm->SeleList1, "TypeCode", "TypeName");
}

void TFrm_Projfundbal::SetSeleList2() {
  SetSQLParam();
  TDM* dm = DataModule();
  dm->OpenSeleList2();
  FillPair(CB3, CB4, kNoDeptItem, dm->SeleList2, "DeptCode", "DeptName");
}

void TFrm_Projfundbal::SetSeleList3() {
  SetSQLParam();
  TDM* dm = DataModule();
  dm->OpenSeleList3();
  // There is no fixed first item here: without projects both boxes end up blank, CodeOf gives two
  // empty codes, and the order check in CheckInput lets them pass.
  FillPair(CB5, CB6, nullptr, dm->SeleList3, "ProjCode", "ProjName");
}

void TFrm_Projfundbal::RadioButton1Click(forms::Control&) { EnablePairs(true, false, false); }
void TFrm_Projfundbal::RadioButton2Click(forms::Control&) { EnablePairs(false, true, false); }
void TFrm_Projfundbal::RadioButton3Click(forms::Control&) { EnablePairs(false, false, true); }

// Runs through all the tests instead of stopping at the first failure, so several messages can
// follow one another. The three pairs are compared whichever radio button is checked.
bool TFrm_Projfundbal::CheckInput() {
  bool ok = true;
  auto fail = [&ok](const char* message) {
    rt::App().ShowMessage(message);
    ok = false;
  };
  if (rt::Trim(CB1.Text()).empty()) fail(kMsgNoSource);
  if (rt::Trim(CB2.Text()).empty()) fail(kMsgNoSourceEnd);
  // Codes compare as text, character by character, so "00000" comes before "00100". Equal ends
  // pass and give a range of one code. A text without a hyphen has an empty code, which sorts
  // before any other.
  if (CodeOf(CB1.Text()) > CodeOf(CB2.Text())) fail(kMsgSourceOrder);
  if (CodeOf(CB3.Text()) > CodeOf(CB4.Text())) fail(kMsgDeptOrder);
  if (CodeOf(CB5.Text()) > CodeOf(CB6.Text())) fail(kMsgProjOrder);
  // A typed month other than 01 to 13 names no period: refused rather than reported
  // with the balances of no period.
  if (!frame::CheckPeriodTexts(YearCB, {&MonthCB1})) ok = false;
  return ok;
}

// Takes the set of books from the first row of BookSets, so that query has to be open by now;
// later rows are not used.
void TFrm_Projfundbal::SetSQLParam() {
  TDM* dm = DataModule();
  data::Query& bs = dm->BookSets;
  bs.First();
  frame::SOB_ID = static_cast<std::int32_t>(bs.FieldByName("SOB_ID").AsInteger());
  frame::SOB_NAME = bs.FieldByName("SOB_NAME").AsString();
  frame::ACCT_ID = static_cast<std::int32_t>(bs.FieldByName("ACCT_ID").AsInteger());
  frame::INS_CODE = bs.FieldByName("INS_CODE").AsString();
  frame::INS_NAME = bs.FieldByName("INS_NAME").AsString();
  frame::COA_ID = static_cast<std::int32_t>(bs.FieldByName("COA_ID").AsInteger());
  frame::PROJ_ID = static_cast<std::int32_t>(bs.FieldByName("PROJ_ID").AsInteger());
  frame::YEAR = YearCB.Text();
  // Month 03 of 2015 becomes "03-2015". The month must fill the first two characters, since the
  // balance queries cut it out with SUBSTR(:PERIOD_NAME1, 1, 2).
  frame::SelePeriod1 = MonthCB1.Text() + "-" + YearCB.Text();
  // Sources and departments hand over the whole item, such as "00000-虚拟课题", while projects hand
  // over the code alone. A change here has to match how the query texts read the bounds.
  if (RadioButton1.Checked()) {
    frame::SeleCode1 = CB1.Text();
    frame::SeleCode2 = CB2.Text();
  } else if (RadioButton2.Checked()) {
    frame::SeleCode1 = CB3.Text();
    frame::SeleCode2 = CB4.Text();
  } else {
    frame::SeleCode1 = CodeOf(CB5.Text());
    frame::SeleCode2 = CodeOf(CB6.Text());
  }
}

void TFrm_Projfundbal::Button1Click(forms::Control&) {
  if (!CheckInput()) return;
  SetSQLParam();
  // The radio buttons are tested in the same order as in SetSQLParam, so the query matches the
  // bounds just stored. Departments with unposted entries give selection 2 and true, hence value
  // 3, ProjBooksPU, which is grouped and prints through frxReport1.
  const int selection = RadioButton1.Checked() ? 1 : RadioButton2.Checked() ? 2 : 3;
  const FundsQuery q = ChooseFundsQuery(selection, CheckBox1.Checked());
  TDM* dm = DataModule();
  last_query_ = static_cast<int>(q);
  // The result is not tested, so a request without rows still goes on to show its report.
  dm->OpenFunds(q);
  // This must happen before ShowReport, or the report would run over the query of an earlier
  // request.
  dm->frxDBDataset3.SetDataSet(&dm->FundsQueryOf(q));
  rt::PreviewOptions options;
  options.title = kTitle;
  options.package = Package().name;
  (IsGrouped(q) ? frxReport1 : frxReport2).ShowReport(options);
}

}  // namespace projfundbal
