/*
 * Runs the summary voucher print dialog: year, month and journal source decide which voucher
 * numbers are offered, and the chosen range is then printed on the shared voucher form. As
 * SetSQLParam copies the controls into globals that the queries read, it runs before the number
 * list is opened and again before printing. The form is built once in FormCreate over one dataset,
 * which each request points at the posted-only query or the one including unposted lines.
 */
#include "reports/jesumvch/dialog.h"

#include "frame/dialog_util.h"
#include "platform/runtime/application.h"
#include "platform/runtime/sysutils.h"
#include "reports/voucherform/voucher_lists.h"

namespace jesumvch {
namespace {

constexpr int kComboHeight = 20;

void Place(forms::Control& c, int left, int top, int width, int height = kComboHeight) {
  c.SetBounds(left, top, width, height);
}

// A label standing right-aligned before the control at x = 88.
void LabelBefore(forms::Label& l, const char* caption, int top) {
  // Allows 12 pixels a character and ends at x = 86, two short of the control. Three characters
  // such as "来源：" give a width of 36 and a left edge of 50.
  const int width = 12 * static_cast<int>(rt::Length(caption));
  l.SetCaption(caption);
  l.SetBounds(86 - width, top, width, 12);
}

}  // namespace

// Starts from the JevchprintSpec form and replaces only what differs, so a change to that spec
// also reaches this form in the fields not set here. The six column widths add up to 216.
voucherform::VoucherFormSpec SummarySpec() {
  voucherform::VoucherFormSpec spec = voucherform::JevchprintSpec(false);
  spec.account_text = "[Voucher.\"CODE3\"]\n[Voucher.\"CODENAME\"]";
  spec.column_widths = {12, 44, 13, 89, 29, 29};
  spec.right_cells_x = 175;
  spec.org_name_x = 0;
  spec.vcount_field = "FJ";
  return spec;
}

TFrm_Jesumvch::TFrm_Jesumvch(const frame::PackageIdentity& package)
    : frame::ReportDialog(package, "Jesumvch"),
      Label1(&Panel1, "Label1"), Label2(&Panel1, "Label2"), Label3(&Panel1, "Label3"),
      Label4(&Panel1, "Label4"), Label5(&Panel1, "Label5"), Label6(&Panel1, "Label6"),
      Label7(&Panel1, "Label7"), Label8(&Panel1, "Label8"),
      YearCB(&Panel1, "YearCB"), MonthCB1(&Panel1, "MonthCB1"),
      JE_SOURCECB(&Panel1, "JE_SOURCECB"), vnoCB1(&Panel1, "vnoCB1"),
      vnoCB2(&Panel1, "vnoCB2"), CheckBox1(&Panel1, "CheckBox1"), frxReport1("frxReport1"),
      edition_(EditionOf(package.edition)) {
  LabelBefore(Label1, "帐套名称：", 32);
  Place(*sobCB, 88, 28, 353);
  LabelBefore(Label2, "会计期间：", 60);
  Place(YearCB, 88, 56, 51);
  Label3.SetCaption("年");
  Label3.SetBounds(142, 60, 12, 12);
  Place(MonthCB1, 156, 56, 40);
  Label4.SetCaption("月");
  Label4.SetBounds(199, 60, 12, 12);
  LabelBefore(Label5, "来源：", 89);
  Place(JE_SOURCECB, 88, 85, 105);
  LabelBefore(Label6, "凭证范围：", 117);
  Place(vnoCB1, 88, 113, 105);
  Label7.SetCaption("—");
  Label7.SetBounds(200, 117, 12, 12);
  Place(vnoCB2, 220, 113, 105);
  LabelBefore(Label8, "过账状态：", 144);
  Place(CheckBox1, 88, 142, 97, 17);
  CheckBox1.SetCaption("包含未过账");

  frame::SetTabOrder({sobCB, &YearCB, &MonthCB1, &JE_SOURCECB, &vnoCB1, &vnoCB2, &CheckBox1});

  YearCB.Items().Assign(edition_.years);
  YearCB.SetText(edition_.default_year);
  frame::FillMonthList(MonthCB1);
  // JournalSourceOf compares this text exactly: "结转" gives "Carry Forward" and any other text
  // "Payroll". Rewording the first item here alone would make it select payroll vouchers.
  JE_SOURCECB.Items().Assign({"结转", "工资单"});
  JE_SOURCECB.SetText("结转");

  // Attached last, so that setting the default texts above cannot start SetVnoList from the
  // constructor.
  YearCB.OnChange = [this](forms::Control& s) { YearCBChange(s); };
  MonthCB1.OnChange = [this](forms::Control& s) { MonthCB1Change(s); };
  JE_SOURCECB.OnChange = [this](forms::Control& s) { JE_SOURCECBChange(s); };
  CheckBox1.OnClick = [this](forms::Control& s) { CheckBox1Click(s); };
  Button1.OnClick = [this](forms::Control& s) { Button1Click(s); };
}

TFrm_Jesumvch::~TFrm_Jesumvch() = default;

std::unique_ptr<frame::TDM> TFrm_Jesumvch::CreateDataModule() {
  return std::make_unique<TDM>();
}

// Valid because CreateDataModule makes a jesumvch::TDM.
TDM* TFrm_Jesumvch::DataModule() const {
  return static_cast<TDM*>(frame::ReportDialog::DataModule());
}

void TFrm_Jesumvch::FormCreate(forms::Control& sender) {
  frame::ReportDialog::FormCreate(sender);
  TDM* dm = DataModule();
  voucherform::BuildVoucherForm(frxReport1, SummarySpec(), dm->frxDBDataset2, dm->BookSetsF);
}

// The old numbers are cleared first, so a period or source without vouchers leaves both lists
// empty rather than offering numbers from the previous choice. SetSQLParam has to precede
// OpenVoucherHead, which binds its parameters from the globals.
void TFrm_Jesumvch::SetVnoList() {
  vnoCB1.Items().Clear();
  vnoCB2.Items().Clear();
  SetSQLParam();
  TDM* dm = DataModule();
  if (!dm->OpenVoucherHead()) return;
  voucherform::FillVoucherLists(vnoCB1, vnoCB2, dm->VoucherHead);
}

void TFrm_Jesumvch::YearCBChange(forms::Control&) { SetVnoList(); }
void TFrm_Jesumvch::MonthCB1Change(forms::Control&) { SetVnoList(); }
void TFrm_Jesumvch::JE_SOURCECBChange(forms::Control&) { SetVnoList(); }

// Unlike a check that stops at the first problem, this one runs every test, so one click can show
// several messages; a single failure is enough to refuse the request.
bool TFrm_Jesumvch::CheckInput() {
  bool ok = true;
  auto fail = [&ok](const char* message) {
    rt::App().ShowMessage(message);
    ok = false;
  };
  // Compares positions in the lists, not the number texts: first at index 4 and last at index 2 is
  // refused, equal positions print one voucher.
  if (vnoCB2.ItemIndex() < vnoCB1.ItemIndex()) fail(kMsgRange);
  // Typed texts that would print the vouchers of another set of books than the one
  // named, or of a period that cannot exist.
  if (sobCB->ItemIndex() < 0) fail(frame::kMsgNoSetOfBooks);
  if (!frame::CheckPeriodTexts(YearCB, {&MonthCB1})) ok = false;
  return ok;
}

void TFrm_Jesumvch::SetSQLParam() {
  TDM* dm = DataModule();
  // The list index counts from 0 and the set-of-books number from 1, so the first item gives 1.
  frame::SOB_NO = sobCB->ItemIndex() + 1;
  dm->TakeSetOfBooks(frame::SOB_NO);
  frame::YEAR = YearCB.Text();
  // Month "03" and year "2015" give "03-2015".
  SELE_PERIOD = MonthCB1.Text() + "-" + YearCB.Text();
  JE_SOURCE = JournalSourceOf(JE_SOURCECB.Text());
  SELE_ANO1 = vnoCB1.Text();
  SELE_ANO2 = vnoCB2.Text();
}

void TFrm_Jesumvch::Button1Click(forms::Control&) {
  if (!CheckInput()) return;
  SetSQLParam();
  TDM* dm = DataModule();
  // The posting status is kept in no global; it acts only through the choice of query, so the
  // query opened and the one given to the dataset must come from the same value.
  const bool unposted = CheckBox1.Checked();
  if (unposted)
    dm->OpenVoucher_By_ANoU();
  else
    dm->OpenVoucher_By_ANo();
  // Has to happen before ShowReport, or the form would read the query of the previous request.
  dm->frxDBDataset2.SetDataSet(unposted ? &dm->Voucher_By_ANoU : &dm->Voucher_By_ANo);
  rt::PreviewOptions options;
  options.title = "记账凭证";
  options.package = Package().name;
  options.overwrite_without_asking = true;  // as the other voucher prints' exports
  frxReport1.ShowReport(options);
}

}  // namespace jesumvch
