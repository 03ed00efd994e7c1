/*
 * Builds the payment voucher dialog, which selects vouchers either by invoice batch or by a range
 * of accounting dates. BatchMode keeps the two groups of controls mutually exclusive, and the
 * batch list follows the year and month. SetSQLParam copies the controls into the parameter
 * globals and notes the chart of the chosen set of books; it runs before the batch list is loaded
 * and before a voucher query is opened. Button1Click combines mode and chart into one of four
 * queries and shows it through a single template.
 */
#include "reports/payvchprint/dialog.h"

#include "frame/dialog_util.h"
#include "platform/runtime/application.h"
#include "platform/runtime/sysutils.h"
#include "reports/payvchprint/template.h"

namespace payvchprint {
namespace {

constexpr int kComboHeight = 20;

void Place(forms::Control& c, int left, int top, int width, int height = kComboHeight) {
  c.SetBounds(left, top, width, height);
}

}  // namespace

TFrm_Payvchprint::TFrm_Payvchprint(const frame::PackageIdentity& package)
    : frame::ReportDialog(package, "Payvchprint"),
      Label1(&Panel1, "Label1"), Label2(&Panel1, "Label2"), Label3(&Panel1, "Label3"),
      Label4(&Panel1, "Label4"), Label5(&Panel1, "Label5"), Label6(&Panel1, "Label6"),
      Label7(&Panel1, "Label7"),
      YearCB(&Panel1, "YearCB"), MonthCB1(&Panel1, "MonthCB1"), batch_id(&Panel1, "batch_id"),
      RadioButton3(&Panel1, "RadioButton3"),
      DateTimePicker1(&Panel1, "DateTimePicker1"), DateTimePicker2(&Panel1, "DateTimePicker2"),
      RadioButton1(&Panel1, "RadioButton1"),
      frxReport1("frxReport1"),
      edition_(EditionOf(package.edition)) {
  frame::PlaceLabelRight(Label1, "帐套名称：", 86, 32);
  Place(*sobCB, 88, 28, 354);
  frame::PlaceLabelRight(Label2, "批期间：", 86, 64);
  Place(YearCB, 88, 60, 51);
  Label3.SetCaption("年");
  Label3.SetBounds(142, 64, 12, 12);
  Place(MonthCB1, 156, 60, 40);
  Label4.SetCaption("月");
  Label4.SetBounds(199, 64, 12, 12);
  frame::PlaceLabelRight(Label5, "发票批号：", 86, 95);
  Place(batch_id, 88, 91, 171);
  Place(RadioButton3, 355, 96, 121, 17);
  RadioButton3.SetCaption("按发票批号查询");
  frame::PlaceLabelRight(Label6, "记账期间：", 86, 132);
  Place(DateTimePicker1, 88, 128, 105);
  Label7.SetCaption("—");
  Label7.SetBounds(200, 132, 12, 12);
  Place(DateTimePicker2, 219, 128, 106);
  Place(RadioButton1, 356, 133, 113, 17);
  RadioButton1.SetCaption("按记账日期查询");
  Button1.SetBounds(317, 6, 75, 25);
  Button2.SetBounds(396, 6, 75, 25);

  frame::SetTabOrder({sobCB, &YearCB, &MonthCB1, &batch_id, &RadioButton3, &DateTimePicker1,
                      &DateTimePicker2, &RadioButton1});

  YearCB.Items().Assign(edition_.years);
  YearCB.SetText(edition_.default_year);
  frame::FillMonthList(MonthCB1);
  // The list shows batch names, while KeyValue yields the batch id that goes into SELE_BATCH_ID.
  batch_id.key_field = "BATCH_ID";
  batch_id.list_field = "BATCH_NAME";
  const forms::FontInfo picker_font{"MS Sans Serif", 12, false};
  for (forms::DateTimePicker* p : {&DateTimePicker1, &DateTimePicker2}) {
    p->SetKind(forms::DateTimeKind::Date);
    p->SetFont(picker_font);
  }
  // The date range starts at the edition's own first and last date, not at today.
  DateTimePicker1.SetDate(rt::ParseDateTime(edition_.first_date));
  DateTimePicker2.SetDate(rt::ParseDateTime(edition_.last_date));
  RadioButton3.SetChecked(true);

  // Attached after the initial values, so that setting those cannot query a data module before
  // FormCreate has run.
  YearCB.OnChange = [this](forms::Control& s) { YearCBChange(s); };
  MonthCB1.OnChange = [this](forms::Control& s) { MonthCB1Change(s); };
  RadioButton1.OnClick = [this](forms::Control& s) { RadioButton1Click(s); };
  RadioButton3.OnClick = [this](forms::Control& s) { RadioButton3Click(s); };
  Button1.OnClick = [this](forms::Control& s) { Button1Click(s); };
}

TFrm_Payvchprint::~TFrm_Payvchprint() = default;

std::unique_ptr<frame::TDM> TFrm_Payvchprint::CreateDataModule() {
  return std::make_unique<TDM>(edition_.edition);
}

// The cast holds because CreateDataModule makes this family's TDM.
TDM* TFrm_Payvchprint::DataModule() const {
  return static_cast<TDM*>(frame::ReportDialog::DataModule());
}

void TFrm_Payvchprint::FormCreate(forms::Control& sender) {
  frame::ReportDialog::FormCreate(sender);
  TDM* dm = DataModule();
  batch_id.SetListSource(&dm->DataSource1);
  // One template serves all four queries; only the query behind frxDBDataset2 changes from request
  // to request.
  BuildPayVoucherForm(frxReport1, dm->frxDBDataset2, dm->BookSetsF);
}

// Loads the batches first, then puts the dialog into batch mode whatever was checked before.
void TFrm_Payvchprint::SetReportLists() {
  SetAPHeadList();
  RadioButton3.SetChecked(true);
  RadioButton1.SetChecked(false);
  BatchMode(true);
}

// True enables year, month and batch and disables both date pickers; false does the reverse.
void TFrm_Payvchprint::BatchMode(bool on) {
  YearCB.SetEnabled(on);
  MonthCB1.SetEnabled(on);
  batch_id.SetEnabled(on);
  DateTimePicker1.SetEnabled(!on);
  DateTimePicker2.SetEnabled(!on);
}

// The batch box reads the rows of APHead through DataSource1, so it is refreshed after the query
// is reopened. An empty result is not reported here.
void TFrm_Payvchprint::SetAPHeadList() {
  SetSQLParam();
  DataModule()->OpenAPHead();
  batch_id.Refresh();
}

void TFrm_Payvchprint::YearCBChange(forms::Control&) { SetAPHeadList(); }
void TFrm_Payvchprint::MonthCB1Change(forms::Control&) { SetAPHeadList(); }

// Needs no query: the dates are read from the pickers when the globals are set.
void TFrm_Payvchprint::RadioButton1Click(forms::Control&) { BatchMode(false); }

void TFrm_Payvchprint::RadioButton3Click(forms::Control&) {
  BatchMode(true);
  SetAPHeadList();
}

void TFrm_Payvchprint::SetSQLParam() {
  // The set of books chosen in the list (not always the first): its vouchers, and the
  // query variant and project value set of its own chart.
  frame::SOB_NO = sobCB->ItemIndex() + 1;
  jj_books_ = DataModule()->ChosenSetOfBooks.Take(frame::SOB_NO);
  // Year first, unlike a period name: month 03 of 2015 becomes "2015-03".
  SELE_PERIOD = YearCB.Text() + "-" + MonthCB1.Text();
  // Both dates are passed as text in year-month-day form, without a time of day.
  SELE_PERIOD1 = rt::FormatDateTime("yyyy-mm-dd", DateTimePicker1.Date());
  SELE_PERIOD2 = rt::FormatDateTime("yyyy-mm-dd", DateTimePicker2.Date());
  SELE_BATCH_ID = batch_id.KeyValue();
}

void TFrm_Payvchprint::Button1Click(forms::Control&) {
  if (!CheckInput()) return;
  // A typed set-of-books text that names no item would print the first books' vouchers.
  if (sobCB->ItemIndex() < 0) {
    rt::App().ShowMessage(frame::kMsgNoSetOfBooks);
    return;
  }
  // Only batch mode depends on the typed year and month, so a bad text there does not block a
  // request by dates.
  if (RadioButton3.Checked() && !frame::CheckPeriodTexts(YearCB, {&MonthCB1})) return;
  // Must run before q is filled, because it sets jj_books_ from the chosen set of books.
  SetSQLParam();
  VoucherQuery q;
  q.by_dates = RadioButton1.Checked();
  q.jj = jj_books_;
  TDM* dm = DataModule();
  last_query_ = IndexOf(q);
  // The result is not tested, so the form opens even without rows.
  dm->OpenVoucher(q);
  // Repoints the template's dataset at the query just opened; without this the report would still
  // read the previous request's query.
  dm->frxDBDataset2.SetDataSet(&dm->VoucherQueryOf(q));
  rt::PreviewOptions options;
  options.title = kReportTitle;
  options.package = Package().name;
  frxReport1.ShowReport(options);
}

}  // namespace payvchprint
