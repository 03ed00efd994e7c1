#include "frame/dialog.h"

#include <stdexcept>

#include "frame/chosen_books.h"
#include "platform/runtime/application.h"
#include "platform/runtime/sysutils.h"

namespace frame {
namespace {

// The constructor keeps the address of the returned row, so the row must outlive the dialog. An
// unknown family throws before the form is laid out.
const StartupVariant& VariantOf(std::string_view family) {
  const StartupVariant* row = FindStartupVariant(family);
  if (!row) throw std::invalid_argument("unknown report family: " + std::string(family));
  return *row;
}

}  // namespace

ReportDialog::ReportDialog(const PackageIdentity& package, std::string_view family)
    : forms::Form("Frm_" + package.name),
      Bevel2(this, "Bevel2"),
      Panel1(this, "Panel1"),
      Bevel1(&Panel1, "Bevel1"),
      Panel2(this, "Panel2"),
      Button1(&Panel2, "Button1"),
      Button2(&Panel2, "Button2"),
      package_(package),
      variant_(&VariantOf(family)) {
  SetCaption(std::string(variant_->caption));
  SetBorderStyle(forms::BorderStyle::Dialog);
  SetPosition(forms::Position::ScreenCenter);
  SetClientSize(variant_->client_width, variant_->client_height);
  const int w = variant_->client_width, h = variant_->client_height;
  Panel2.SetAlign(forms::Align::Bottom);
  Panel2.SetBounds(0, h - 41, w, 41);
  Panel2.SetBevelOuter(forms::BevelCut::None);
  Panel1.SetAlign(forms::Align::Client);
  Panel1.SetBounds(0, 0, w, h - 41);
  Panel1.SetBevelOuter(forms::BevelCut::None);
  Panel1.SetBorderWidth(6);
  Bevel2.SetAlign(forms::Align::Client);
  Bevel2.SetBounds(0, 0, w, h - 41);
  Bevel2.SetShape(forms::BevelShape::Frame);
  Bevel1.SetAlign(forms::Align::Client);
  Bevel1.SetBounds(6, 6, w - 12, h - 41 - 12);
  Bevel1.SetShape(forms::BevelShape::Frame);
  // The two buttons sit 6 pixels below the panel's top, Button2 79 pixels right of
  // Button1, both towards the right edge.
  const int left1 = w - 6 - 75 - 79;
  Button1.SetBounds(left1, 6, 75, 25);
  Button1.SetCaption("显示");
  Button1.SetTabOrder(0);
  Button2.SetBounds(left1 + 79, 6, 75, 25);
  Button2.SetCaption("退出");
  Button2.SetTabOrder(1);
  if (variant_->sob_list != SobListKind::None) {
    sob_cb_ = std::make_unique<forms::ComboBox>(&Panel1, "sobCB");
    sobCB = sob_cb_.get();
  }
  OnCreate = [this](forms::Control& s) { FormCreate(s); };
  OnShow = [this](forms::Control& s) { FormShow(s); };
  OnClose = [this](forms::Control& s, forms::CloseAction& a) { FormClose(s, a); };
  Button2.OnClick = [this](forms::Control& s) { Button2Click(s); };
}

ReportDialog::~ReportDialog() {
  // The code dictionary and the data module go with the dialog when it was never
  // closed; the globals must not keep pointing at them.
  if (code_dict_ && CodeDictForm == code_dict_.get()) CodeDictForm = nullptr;
  // The dictionary goes first, because its query may still hold the data module's session.
  code_dict_.reset();
  if (dm_ && DM == dm_.get()) DM = nullptr;
  dm_.reset();
}

std::unique_ptr<TDM> ReportDialog::CreateDataModule() {
  return std::make_unique<TDM>(variant_->booksets);
}

CodeDictSettings ReportDialog::CodeDictConfig() const {
  return CodeDictSettingsFor(variant_->family, package_.edition);
}

void ReportDialog::FormCreate(forms::Control&) {
  // The data module has to exist first: the dictionary's query is given its session.
  dm_ = CreateDataModule();
  DM = dm_.get();
  if (variant_->has_code_dict) {
    code_dict_ = std::make_unique<TCodeDictForm>(&dm_->OraSession1, CodeDictConfig());
    code_dict_->AfterConstruction();
    CodeDictForm = code_dict_.get();
  }
}

// Close can run FormClose, which destroys the data module, so the start-up has to end at once;
// RunStep sees to that by returning false.
void ReportDialog::LogonFailed() {
  if (variant_->logon_failure == LogonFailure::Message) {
    rt::App().ShowMessage(std::string(kMsgNoConnection));
    rt::App().Terminate();
  } else {
    Close();
  }
}

bool ReportDialog::ReadProfileIds() {
  const std::string res = GetHostLink().responsibility();
  std::int32_t resp = 0;
  if (!ParseProfileId(res, resp)) {
    rt::App().ShowMessage(std::string(kMsgBadResponsibility) + res);
    return false;
  }
  // RESP_ID is stored before the unit is checked, so a bad unit leaves it changed. Either failure
  // ends the start-up but does not close the dialog.
  RESP_ID = resp;
  const std::string org = GetHostLink().operating_unit();
  std::int32_t org_id = 0;
  if (!ParseProfileId(org, org_id)) {
    rt::App().ShowMessage(std::string(kMsgBadOperatingUnit) + org);
    return false;
  }
  ORG_ID = org_id;
  return true;
}

void ReportDialog::ChooseSegment(bool through_bookset) {
  SEGMENT = "SEGMENT5";
  std::string coa_name;
  if (through_bookset) {
    dm_->OpenBookSet();
    COA_NAME = dm_->BookSet.FieldByName("COA_NAME").AsString();
    coa_name = COA_NAME;
  } else {
    dm_->OpenBookSets();
    dm_->BookSets.First();
    coa_name = dm_->BookSets.FieldByName("COA_NAME").AsString();
  }
  SEGMENT = ProjectSegmentOf(coa_name);
}

bool ReportDialog::RunStep(StartStep step, std::string& logon) {
  switch (step) {
    case StartStep::Logon:
      logon = GetHostLink().logon();
      if (!dm_->ConnDB(logon)) {
        LogonFailed();
        return false;
      }
      return true;
    // The first half of Logon: the text waits in FormShow's variable until Connect, so a variant
    // can place other steps between them.
    case StartStep::GrabLogon:
      logon = GetHostLink().logon();
      return true;
    case StartStep::Connect:
      if (!dm_->ConnDB(logon)) {
        LogonFailed();
        return false;
      }
      return true;
    case StartStep::ClearSelection:
      for (std::string* s : {&SelePeriod1, &SelePeriod2, &SeleCode1, &SeleName1, &SeleCode2,
                             &SeleName2})
        s->clear();
      return true;
    case StartStep::ProfileIds:
      return ReadProfileIds();
    case StartStep::AccessCheck:
      if (!dm_->OpenBookSets()) {
        rt::App().ShowMessage(std::string(kMsgNoAccess));
        rt::App().Terminate();
        return false;
      }
      return true;
    case StartStep::Segment:
      ChooseSegment(true);
      return true;
    case StartStep::SegmentFromBookSets:
      ChooseSegment(false);
      return true;
    case StartStep::ReopenBookSets:
      dm_->OpenBookSets();
      return true;
    case StartStep::FamilyStep:
      StartupFamilyStep();
      return true;
    case StartStep::Script:
      dm_->ExecuteScript();
      return true;
    case StartStep::Lists:
      if (variant_->sob_list != SobListKind::None) SetSOBList();
      SetReportLists();
      return true;
  }
  return true;
}

void ReportDialog::FormShow(forms::Control&) {
  // The logon text is handed to the session unchanged and never shown.
  if (!dm_) return;
  std::string logon;
  for (StartStep step : variant_->steps)
    if (!RunStep(step, logon)) break;
}

void ReportDialog::SetSOBList() {
  if (!sobCB) return;
  // The Reopening kind runs the query itself and leaves the list and SOB_NO alone when no rows
  // come; the other kinds read what an earlier step left in BookSets.
  if (variant_->sob_list == SobListKind::Reopening && !dm_->OpenBookSets()) return;
  data::Query& q = dm_->BookSets;
  q.First();
  while (!q.Eof()) {
    sobCB->Items().Add(q.FieldByName("SOB_NAME").AsString() + "（" +
                       q.FieldByName("INS_CODE").AsString() + "）");
    q.Next();
  }
  // The first set of books is shown chosen (an empty list keeps no choice).
  if (sobCB->Items().Count() > 0) sobCB->SetItemIndex(0);
  // Items follow the row order, so an item's index plus 1 is the position TakeSetOfBooks expects:
  // index 0 gives 1, and the third item, index 2, gives 3.
  SOB_NO = 1;
}

void ReportDialog::FormClose(forms::Control&, forms::CloseAction&) {
  // The code dictionary's query runs on the data module's session, which goes now.
  if (code_dict_) {
    code_dict_->AcctCode.Close();
    // The dictionary lives on until the dialog is destroyed, so its query must not keep the
    // address of a session about to go.
    code_dict_->AcctCode.SetSession(nullptr);
  }
  if (dm_) {
    dm_->CloseDB();
    // DM is cleared only when it is this dialog's, as another dialog may have set it since.
    if (DM == dm_.get()) DM = nullptr;
    dm_.reset();
  }
}

void ReportDialog::Button2Click(forms::Control&) { Close(); }

}  // namespace frame
