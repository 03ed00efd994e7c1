/*
 * Supplies a test family whose dialog, data module and front end write a short word to one shared
 * log at each step, and then call the frame's own code where there is some to run. Tests read the
 * order of events from that log. CreateFamilyDialog and FamilyQueries at the end are the two
 * functions through which the frame reaches this family; both choose the start-up row through
 * RowFor but keep the identity and edition of the package they are given.
 */
#include "tests/frame/recording_family.h"

#include "frame/codedict.h"
#include "frame_probe_sql.h"
#include "platform/data/sqlfile.h"
#include "platform/forms/form.h"

namespace frametest {

// One log for the whole process, created on first use; entries stay until a test clears them.
std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

void RecordingFrontend::ShowMessage(const std::string& text) { Log().push_back("Message:" + text); }
rt::MsgResult RecordingFrontend::MessageBox(const std::string& text, const std::string&,
                                            rt::MsgButtons) {
  // Every question is answered with OK at once, so code waiting for an answer goes on without a
  // user.
  Log().push_back("Question:" + text);
  return rt::MsgResult::OK;
}
int RecordingFrontend::RunModal(forms::Form& form) {
  // With no on_modal set the form is left untouched and its current result is returned.
  if (on_modal) on_modal(form);
  return form.ModalResult();
}
void RecordingFrontend::ShowReport(const report::PreparedReport&, const rt::PreviewOptions&) {
  Log().push_back("Report");
}
void RecordingFrontend::ShowException(const std::exception& e) {
  Log().push_back(std::string("Exception:") + e.what());
}
void RecordingFrontend::Terminated() { Log().push_back("Terminate"); }

RecordingDM::RecordingDM(frame::BookSetsText kind) : frame::TDM(kind) {
  BookSets.AfterOpen = [](data::Query&) { Log().push_back("BookSets"); };
  BookSet.AfterOpen = [](data::Query&) { Log().push_back("BookSet"); };
}
RecordingDM::~RecordingDM() {
  // The session is a member of the base class and still exists while this body runs, so its state
  // can be recorded.
  Log().push_back(OraSession1.Connected() ? "Freed:connected" : "Freed");
}
bool RecordingDM::ConnDB(const std::string& logon) {
  // Logged before the call, so an attempt that fails is recorded too.
  Log().push_back("ConnDB");
  return frame::TDM::ConnDB(logon);
}
void RecordingDM::ExecuteScript() {
  Log().push_back("Script");
  frame::TDM::ExecuteScript();
}
void RecordingDM::CloseDB() {
  frame::TDM::CloseDB();
  // Logged after the base call, so the suffix tells whether either query is still open once the
  // frame has closed its data.
  Log().push_back(BookSets.Active() || BookSet.Active() ? "CloseDB:open" : "CloseDB");
  // Nothing may stay connected once the data module goes.
  OraSession1.Disconnect();
}

std::string_view RowFor(std::string_view family) {
  // A known family comes back as the caller's own view, so the text behind it must outlive the
  // result.
  return frame::FindStartupVariant(family) ? family : std::string_view("Genledg");
}

RecordingDialog::RecordingDialog(const frame::PackageIdentity& package, std::string_view family)
    : frame::ReportDialog(package, family) {}

std::unique_ptr<frame::TDM> RecordingDialog::CreateDataModule() {
  return std::make_unique<RecordingDM>(Variant().booksets);
}

void RecordingDialog::StartupFamilyStep() { Log().push_back("FamilyStep"); }

void RecordingDialog::SetReportLists() { Log().push_back("Lists"); }

}  // namespace frametest

namespace frame {

std::unique_ptr<forms::Form> CreateFamilyDialog(const PackageIdentity& package) {
  return forms::CreateForm<frametest::RecordingDialog>(package, frametest::RowFor(package.family));
}

std::vector<QueryText> FamilyQueries(const PackageIdentity& package) {
  // RowFor falls back to Genledg, so the table has to contain that row for this lookup to give
  // one.
  const StartupVariant* row = FindStartupVariant(frametest::RowFor(package.family));
  std::vector<QueryText> out = FrameQueries(row->booksets);
  if (row->has_code_dict)
    out.push_back(CodeDictQuery(CodeDictSettingsFor(row->family, package.edition)));
  // A query of the family's own, assembled from the ledger blocks.
  SqlConstants c;
  // Edition decides the constants: N uses cut 14, even lengths and a first level of 4; J uses 13,
  // odd and 3; plain uses 13, no parity rule and 3.
  c.cut = package.edition == Edition::N ? 14 : 13;
  c.parity = package.edition == Edition::N ? Parity::Even
             : package.edition == Edition::J ? Parity::Odd
                                             : Parity::None;
  c.level1_len = package.edition == Edition::N ? 4 : 3;
  out.push_back({"ProbeBalance", data::ExpandSql(frame_probe_sql("ProbeBalance.sql"), SqlBlocks(c))});
  return out;
}

}  // namespace frame
