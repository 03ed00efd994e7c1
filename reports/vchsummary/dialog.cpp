/*
 * Runs the voucher summary dialog, from the choice of period and vouchers to the preview. A change
 * of set of books, year, month or mode reloads the list of the mode in force: SetSQLParam copies
 * the controls into the parameter globals, the data module binds them and runs the list query, and
 * the rows fill the combo boxes. Button1Click takes the same path after CheckInput, with the
 * summary query in place of the list query. The globals are shared state, so SetSQLParam must run
 * before a query is opened.
 */
#include "reports/vchsummary/dialog.h"

#include "frame/dialog_util.h"
#include "platform/runtime/application.h"
#include "reports/vchsummary/templates.h"
#include "reports/voucherform/voucher_lists.h"

namespace vchsummary {
namespace {

constexpr int kComboHeight = 20;

// The default height suits the combo boxes; radio buttons and the check box pass 17.
void Place(forms::Control& c, int left, int top, int width, int height = kComboHeight) {
  c.SetBounds(left, top, width, height);
}

}  // namespace

TFrm_Vchsummary::TFrm_Vchsummary(const frame::PackageIdentity& package)
    : frame::ReportDialog(package, "Vchsummary"),
      Label1(&Panel1, "Label1"), Label2(&Panel1, "Label2"), Label3(&Panel1, "Label3"),
      Label4(&Panel1, "Label4"), Label5(&Panel1, "Label5"), Label6(&Panel1, "Label6"),
      Label7(&Panel1, "Label7"), Label8(&Panel1, "Label8"),
      YearCB(&Panel1, "YearCB"), MonthCB1(&Panel1, "MonthCB1"), BatchesCB(&Panel1, "BatchesCB"),
      vnoCB1(&Panel1, "vnoCB1"), vnoCB2(&Panel1, "vnoCB2"),
      RadioButton1(&Panel1, "RadioButton1"), RadioButton2(&Panel1, "RadioButton2"),
      CheckBox1(&Panel1, "CheckBox1"), frxReport1("frxReport1"),
      edition_(EditionOf(package.edition)) {
  // Labels stand right-aligned before their controls.
  frame::PlaceLabel(Label1, "帐套名称：", 26, 32);
  Place(*sobCB, 88, 28, 354);
  frame::PlaceLabel(Label2, "会计期间：", 26, 60);
  Place(YearCB, 88, 56, 51);
  frame::PlaceLabel(Label3, "年", 142, 60);
  Place(MonthCB1, 156, 56, 40);
  frame::PlaceLabel(Label4, "月", 199, 60);
  frame::PlaceLabel(Label5, "日记帐批：", 26, 89);
  Place(BatchesCB, 88, 85, 237);
  Place(RadioButton1, 340, 87, 113, 17);
  RadioButton1.SetCaption("按日记帐批查询");
  frame::PlaceLabel(Label6, "凭证范围：", 26, 117);
  Place(vnoCB1, 88, 113, 105);
  frame::PlaceLabel(Label7, "—", 200, 117);
  Place(vnoCB2, 220, 113, 105);
  Place(RadioButton2, 340, 115, 113, 17);
  RadioButton2.SetCaption("按记帐凭证查询");
  frame::PlaceLabel(Label8, "过账状态：", 26, 144);
  Place(CheckBox1, 88, 142, 97, 17);
  CheckBox1.SetCaption("包含未过账");

  frame::SetTabOrder({sobCB, &YearCB, &MonthCB1, &BatchesCB, &RadioButton1, &vnoCB1, &vnoCB2,
                      &RadioButton2, &CheckBox1});

  frame::FillYearList(YearCB, edition_.years, edition_.default_year, edition_.default_year_chosen);
  frame::FillMonthList(MonthCB1);
  RadioButton1.SetChecked(true);

  // The handlers are attached after the lists are filled and the mode is checked, so none of the
  // steps above can start a query through them.
  sobCB->OnChange = [this](forms::Control& s) { sobCBChange(s); };
  YearCB.OnChange = [this](forms::Control& s) { YearCBChange(s); };
  MonthCB1.OnChange = [this](forms::Control& s) { MonthCB1Change(s); };
  BatchesCB.OnChange = [this](forms::Control& s) { BatchesCBChange(s); };
  vnoCB1.OnChange = [this](forms::Control& s) { vnoCB1Change(s); };
  vnoCB2.OnChange = [this](forms::Control& s) { vnoCB2Change(s); };
  RadioButton1.OnClick = [this](forms::Control& s) { RadioButton1Click(s); };
  RadioButton2.OnClick = [this](forms::Control& s) { RadioButton2Click(s); };
  CheckBox1.OnClick = [this](forms::Control& s) { CheckBox1Click(s); };
  Button1.OnClick = [this](forms::Control& s) { Button1Click(s); };
}

TFrm_Vchsummary::~TFrm_Vchsummary() = default;

// The data module made here is a vchsummary::TDM, which is what makes the static_cast in
// DataModule() valid.
std::unique_ptr<frame::TDM> TFrm_Vchsummary::CreateDataModule() {
  return std::make_unique<TDM>(edition_);
}

TDM* TFrm_Vchsummary::DataModule() const {
  return static_cast<TDM*>(frame::ReportDialog::DataModule());
}

void TFrm_Vchsummary::FormCreate(forms::Control& sender) {
  frame::ReportDialog::FormCreate(sender);
  TDM* dm = DataModule();
  // The template is bound to frxDBDataset2 once; Button1Click later points that dataset at the
  // query of the chosen mode, so the template need not be rebuilt.
  BuildTemplate(frxReport1, edition_, dm->frxDBDataset2, dm->BookSetsF);
}

void TFrm_Vchsummary::SetSOBList() {
  // The set-of-books list comes first, because loading the mode's list reads the chosen index from
  // sobCB.
  frame::ReportDialog::SetSOBList();
  ReloadModeList();
}

void TFrm_Vchsummary::SetBatchesList() {
  // The list is emptied before the query, so a period without batches leaves it empty and
  // CheckInput can report that there is nothing to summarize.
  BatchesCB.Items().Clear();
  SetSQLParam();
  TDM* dm = DataModule();
  if (!dm->OpenAcctBatches()) return;
  voucherform::FillBatchList(BatchesCB, dm->AcctBatches);
}

void TFrm_Vchsummary::SetVnoList() {
  vnoCB1.Items().Clear();
  vnoCB2.Items().Clear();
  SetSQLParam();
  TDM* dm = DataModule();
  if (!dm->OpenVoucherHead()) return;
  // Both boxes are filled from one query, which lets CheckInput compare their positions as a
  // voucher range.
  voucherform::FillVoucherLists(vnoCB1, vnoCB2, dm->VoucherHead);
}

void TFrm_Vchsummary::ReloadModeList() {
  if (RadioButton1.Checked())
    SetBatchesList();
  else if (RadioButton2.Checked())
    SetVnoList();
}

void TFrm_Vchsummary::sobCBChange(forms::Control&) { ReloadModeList(); }
void TFrm_Vchsummary::YearCBChange(forms::Control&) { ReloadModeList(); }
void TFrm_Vchsummary::MonthCB1Change(forms::Control&) { ReloadModeList(); }

void TFrm_Vchsummary::RadioButton1Click(forms::Control&) {
  BatchesCB.SetEnabled(true);
  SetBatchesList();
  // The lists of the mode not in use are emptied, so no voucher numbers of an earlier period stay
  // on show.
  vnoCB1.Items().Clear();
  vnoCB2.Items().Clear();
  vnoCB1.SetEnabled(false);
  vnoCB2.SetEnabled(false);
}

void TFrm_Vchsummary::RadioButton2Click(forms::Control&) {
  vnoCB1.SetEnabled(true);
  vnoCB2.SetEnabled(true);
  BatchesCB.Items().Clear();
  SetVnoList();
  BatchesCB.SetEnabled(false);
}

// The checks do not stop at the first failure: each one that fails shows its own message, and ok
// is only ever lowered.
bool TFrm_Vchsummary::CheckInput() {
  bool ok = true;
  auto fail = [&ok](const char* message) {
    rt::App().ShowMessage(message);
    ok = false;
  };
  // Positions are compared, not texts: 5 to 2 fails, while 3 to 3 passes as a range of one
  // voucher.
  if (vnoCB1.ItemIndex() > vnoCB2.ItemIndex()) fail(kMsgRange);
  if (RadioButton1.Checked() && BatchesCB.Items().Count() == 0) fail(kMsgNoVoucher);
  if (RadioButton2.Checked() && vnoCB1.Items().Count() == 0) fail(kMsgNoVoucher);
  // A typed set-of-books text matches no row: the summary would be of the first set of
  // books under a name the user did not choose.
  if (sobCB->ItemIndex() < 0) fail(frame::kMsgNoSetOfBooks);
  if (!frame::CheckPeriodTexts(YearCB, {&MonthCB1})) ok = false;
  return ok;
}

void TFrm_Vchsummary::SetSQLParam() {
  // List positions count from 0 and set-of-books numbers from 1, so the first item gives 1 and no
  // selection gives 0.
  DataModule()->TakeSetOfBooks(sobCB->ItemIndex() + 1);
  frame::YEAR = YearCB.Text();
  // Month "03" and year "2015" give "03-2015", the form in which the period name is bound.
  SELE_PERIOD = MonthCB1.Text() + "-" + YearCB.Text();
  SELE_ABATCH = BatchesCB.Text();
  SELE_ANO1 = vnoCB1.Text();
  SELE_ANO2 = vnoCB2.Text();
  MStatus = CheckBox1.Checked() ? "A" : "P";
}

void TFrm_Vchsummary::Button1Click(forms::Control&) {
  if (!CheckInput()) return;
  // The globals are taken again here because the batch, the voucher range or the check box may
  // have changed since a list was last loaded.
  SetSQLParam();
  TDM* dm = DataModule();
  if (RadioButton1.Checked()) {
    dm->OpenVoucher_By_ABatch();
    // The dataset must be switched before ShowReport, or the table would print the query of the
    // mode used before.
    dm->frxDBDataset2.SetDataSet(&dm->Voucher_By_ABatch);
  } else if (RadioButton2.Checked()) {
    dm->OpenVoucher_By_ANo();
    dm->frxDBDataset2.SetDataSet(&dm->Voucher_By_ANo);
  }
  rt::PreviewOptions options;
  options.title = kTitle;
  options.package = Package().name;
  // The _N and _J editions' exports replace an existing file without asking.
  options.overwrite_without_asking = edition_.edition != frame::Edition::Plain;
  frxReport1.ShowReport(options);
}

}  // namespace vchsummary
