/*
 * Builds the voucher print dialog and turns its controls into one of the twelve voucher queries.
 * The three radio buttons choose batch, number range or preparer, and each click enables that
 * mode's controls and reloads its list. Controls and queries meet in the parameter globals:
 * SetSQLParam copies the controls there, so the list loaders and Button1Click call it before they
 * open a query. A request then runs in a fixed order: check, set globals, open the query, point
 * the shared report dataset at it, show the template.
 */
#include "reports/jevchprint/dialog.h"

#include "frame/dialog_util.h"
#include "platform/runtime/application.h"
#include "platform/runtime/sysutils.h"
#include "reports/voucherform/voucher_form.h"
#include "reports/voucherform/voucher_lists.h"

namespace jevchprint {
namespace {

constexpr int kComboHeight = 20;

void Place(forms::Control& c, int left, int top, int width, int height = kComboHeight) {
  c.SetBounds(left, top, width, height);
}

}  // namespace

TFrm_Jevchprint::TFrm_Jevchprint(const frame::PackageIdentity& package)
    : frame::ReportDialog(package, "Jevchprint"),
      Label1(&Panel1, "Label1"), Label2(&Panel1, "Label2"), Label3(&Panel1, "Label3"),
      Label4(&Panel1, "Label4"), Label5(&Panel1, "Label5"), Label6(&Panel1, "Label6"),
      Label7(&Panel1, "Label7"), Label8(&Panel1, "Label8"), Label9(&Panel1, "Label9"),
      YearCB(&Panel1, "YearCB"), MonthCB1(&Panel1, "MonthCB1"), BatchesCB(&Panel1, "BatchesCB"),
      vnoCB1(&Panel1, "vnoCB1"), vnoCB2(&Panel1, "vnoCB2"), UserCB(&Panel1, "UserCB"),
      RadioButton1(&Panel1, "RadioButton1"), RadioButton2(&Panel1, "RadioButton2"),
      RadioButton3(&Panel1, "RadioButton3"), CheckBox1(&Panel1, "CheckBox1"),
      frxReport1("frxReport1"), frxReport2("frxReport2"),
      edition_(EditionOf(package.edition)) {
  // Labels stand right-aligned before their controls.
  frame::PlaceLabelRight(Label1, "帐套名称：", 86, 32);
  Place(*sobCB, 88, 28, 354);
  frame::PlaceLabelRight(Label2, "会计期间：", 86, 60);
  Place(YearCB, 88, 56, 51);
  Label3.SetCaption("年");
  Label3.SetBounds(142, 60, 12, 12);
  Place(MonthCB1, 156, 56, 40);
  Label4.SetCaption("月");
  Label4.SetBounds(199, 60, 12, 12);
  frame::PlaceLabelRight(Label5, "日记帐批：", 86, 89);
  Place(BatchesCB, 88, 85, 237);
  Place(RadioButton1, 340, 87, 113, 17);
  RadioButton1.SetCaption("按日记帐批查询");
  frame::PlaceLabelRight(Label6, "凭证范围：", 86, 117);
  Place(vnoCB1, 88, 113, 105);
  Label7.SetCaption("—");
  Label7.SetBounds(200, 117, 12, 12);
  Place(vnoCB2, 220, 113, 105);
  Place(RadioButton2, 340, 115, 113, 17);
  RadioButton2.SetCaption("按记帐凭证查询");
  frame::PlaceLabelRight(Label8, "制作人：", 86, 148);
  Place(UserCB, 88, 144, 105);
  Place(RadioButton3, 340, 147, 113, 17);
  RadioButton3.SetCaption("按制作人查询");
  frame::PlaceLabelRight(Label9, "过账状态：", 86, 176);
  Place(CheckBox1, 88, 174, 97, 17);
  CheckBox1.SetCaption("包含未过账");

  // Tab order follows the rows from top to bottom, with each radio button after the controls of
  // its mode.
  frame::SetTabOrder({sobCB, &YearCB, &MonthCB1, &BatchesCB, &RadioButton1, &vnoCB1, &vnoCB2, &RadioButton2, &UserCB, &RadioButton3, &CheckBox1});

  // The year list is the only thing the edition changes here: _N starts at 2015, _J at 2006.
  YearCB.Items().Assign(edition_.years);
  YearCB.SetText(edition_.default_year);
  frame::FillMonthList(MonthCB1);
  // The list shows last names, but KeyValue yields the user id, which is what CREATE_USER needs.
  UserCB.key_field = "USER_ID";
  UserCB.list_field = "LAST_NAME";
  RadioButton1.SetChecked(true);

  // Handlers are attached last, so that none of the initial values set above can start a query
  // while the dialog is still being constructed.
  YearCB.OnChange = [this](forms::Control& s) { YearCBChange(s); };
  MonthCB1.OnChange = [this](forms::Control& s) { MonthCB1Change(s); };
  RadioButton1.OnClick = [this](forms::Control& s) { RadioButton1Click(s); };
  RadioButton2.OnClick = [this](forms::Control& s) { RadioButton2Click(s); };
  RadioButton3.OnClick = [this](forms::Control& s) { RadioButton3Click(s); };
  CheckBox1.OnClick = [this](forms::Control& s) { CheckBox1Click(s); };
  Button1.OnClick = [this](forms::Control& s) { Button1Click(s); };
}

TFrm_Jevchprint::~TFrm_Jevchprint() = default;

std::unique_ptr<frame::TDM> TFrm_Jevchprint::CreateDataModule() {
  return std::make_unique<TDM>();
}

// The cast holds because CreateDataModule makes this family's TDM.
TDM* TFrm_Jevchprint::DataModule() const {
  return static_cast<TDM*>(frame::ReportDialog::DataModule());
}

void TFrm_Jevchprint::FormCreate(forms::Control& sender) {
  frame::ReportDialog::FormCreate(sender);
  TDM* dm = DataModule();
  UserCB.SetListSource(&dm->DataSource1);
  // Both templates read the same frxDBDataset2, so a request has to repoint only that one dataset,
  // whichever template it shows.
  voucherform::BuildVoucherForm(frxReport1, voucherform::JevchprintSpec(false),
                                dm->frxDBDataset2, dm->BookSetsF);
  voucherform::BuildVoucherForm(frxReport2, voucherform::JevchprintSpec(true),
                                dm->frxDBDataset2, dm->BookSetsF);
}

// Fills all three lists, then enables only the batch list, which fits the mode the constructor
// checks.
void TFrm_Jevchprint::SetReportLists() {
  SetBatchesList();
  SetVnoList();
  SetUserList();
  BatchesCB.SetEnabled(true);
  vnoCB1.SetEnabled(false);
  vnoCB2.SetEnabled(false);
  UserCB.SetEnabled(false);
}

// Clears before querying, so a period without batches leaves an empty list, not the previous
// period's. CheckInput relies on that: zero items in batch mode means there is nothing to print.
void TFrm_Jevchprint::SetBatchesList() {
  BatchesCB.Items().Clear();
  SetSQLParam();
  TDM* dm = DataModule();
  if (!dm->OpenAcctBatches()) return;
  voucherform::FillBatchList(BatchesCB, dm->AcctBatches);
}

void TFrm_Jevchprint::SetVnoList() {
  vnoCB1.Items().Clear();
  vnoCB2.Items().Clear();
  SetSQLParam();
  TDM* dm = DataModule();
  if (!dm->OpenVoucherHead()) return;
  voucherform::FillVoucherLists(vnoCB1, vnoCB2, dm->VoucherHead);
}

// Nothing is copied into the combo box: it reads the rows of the query User through DataSource1,
// so it needs a Refresh once the query has been reopened.
void TFrm_Jevchprint::SetUserList() {
  SetSQLParam();
  DataModule()->OpenUserHead();
  UserCB.Refresh();
}

// Reloads only the list of the checked mode. In preparer mode a new year or month reloads nothing;
// the new period reaches the globals when Button1Click calls SetSQLParam.
void TFrm_Jevchprint::ReloadModeList() {
  if (RadioButton1.Checked())
    SetBatchesList();
  else if (RadioButton2.Checked())
    SetVnoList();
}

void TFrm_Jevchprint::YearCBChange(forms::Control&) { ReloadModeList(); }
void TFrm_Jevchprint::MonthCB1Change(forms::Control&) { ReloadModeList(); }

// The batch list is queried again because RadioButton2Click empties it and the period may have
// changed since.
void TFrm_Jevchprint::RadioButton1Click(forms::Control&) {
  BatchesCB.SetEnabled(true);
  SetBatchesList();
  vnoCB1.Items().Clear();
  vnoCB2.Items().Clear();
  vnoCB1.SetEnabled(false);
  vnoCB2.SetEnabled(false);
  UserCB.SetEnabled(false);
}

void TFrm_Jevchprint::RadioButton2Click(forms::Control&) {
  vnoCB1.SetEnabled(true);
  vnoCB2.SetEnabled(true);
  BatchesCB.Items().Clear();
  SetVnoList();
  BatchesCB.SetEnabled(false);
  UserCB.SetEnabled(false);
}

void TFrm_Jevchprint::RadioButton3Click(forms::Control&) {
  UserCB.SetEnabled(true);
  SetUserList();
  BatchesCB.SetEnabled(false);
  vnoCB1.SetEnabled(false);
  vnoCB2.SetEnabled(false);
}

// Runs through all checks without stopping at the first failure, so one click can show several
// messages.
bool TFrm_Jevchprint::CheckInput() {
  bool ok = true;
  auto fail = [&ok](const char* message) {
    rt::App().ShowMessage(message);
    ok = false;
  };
  // Compares positions in the two lists, not the number texts. First at position 4 and last at
  // position 2 fails; equal positions pass and ask for a single voucher.
  if (vnoCB2.ItemIndex() < vnoCB1.ItemIndex()) fail(kMsgRange);
  if (RadioButton1.Checked() && BatchesCB.Items().Count() == 0) fail(kMsgNoVoucher);
  if (RadioButton2.Checked() && vnoCB1.Items().Count() == 0) fail(kMsgNoVoucher);
  // Typed texts that would print the vouchers of another set of books than the one
  // named, or an empty voucher for a period that cannot exist.
  if (sobCB->ItemIndex() < 0) fail(frame::kMsgNoSetOfBooks);
  if (!frame::CheckPeriodTexts(YearCB, {&MonthCB1})) ok = false;
  return ok;
}

void TFrm_Jevchprint::SetSQLParam() {
  // SOB_NO counts from 1 and ItemIndex from 0: the third item has index 2 and gives 3. No
  // selection gives 0, which CheckInput keeps from reaching a print request.
  frame::SOB_NO = sobCB->ItemIndex() + 1;
  // The query variant, its template and the project value set follow the chart of the
  // chosen set of books (SEGMENT was set from the first one at start-up).
  jj_books_ = DataModule()->ChosenSetOfBooks.Take(frame::SOB_NO);
  frame::YEAR = YearCB.Text();
  // Month first: month 03 of 2015 becomes "03-2015".
  SELE_PERIOD = MonthCB1.Text() + "-" + YearCB.Text();
  SELE_ABATCH = BatchesCB.Text();
  SELE_ANO1 = vnoCB1.Text();
  SELE_ANO2 = vnoCB2.Text();
  CREATE_USER = UserCB.KeyValue();
}

void TFrm_Jevchprint::Button1Click(forms::Control&) {
  if (!CheckInput()) return;
  // Must precede the building of q, because it also sets jj_books_ for the chosen set of books.
  SetSQLParam();
  VoucherQuery q;
  q.mode = RadioButton1.Checked()   ? Mode::ABatch
           : RadioButton2.Checked() ? Mode::ANo
                                    : Mode::AUser;
  q.unposted = CheckBox1.Checked();
  q.jj = jj_books_;
  TDM* dm = DataModule();
  // For example, the number mode with unposted lines on a JJ chart gives 1 * 4 + 2 + 1 = 7. It is
  // recorded before the query opens, so it also names a request that finds no rows.
  last_query_ = IndexOf(q);
  // The result is not tested: the form is shown even when no rows came back.
  dm->OpenVoucher(q);
  // Has to happen before ShowReport, since the templates reach the rows only through this dataset.
  // The same q.jj then picks the template, which keeps query and layout on the same chart.
  dm->frxDBDataset2.SetDataSet(&dm->VoucherQueryOf(q));
  rt::PreviewOptions options;
  options.title = "记账凭证";
  options.package = Package().name;
  options.overwrite_without_asking = true;  // both editions' exports replace a file silently
  (q.jj ? frxReport2 : frxReport1).ShowReport(options);
}

}  // namespace jevchprint
