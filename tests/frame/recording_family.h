#pragma once
// A minimal family that records what the frame does: the host calls, the connect, each
// query run, the session script, the lists, messages and the end. It names any row of
// the start-up table, so one dialog class stands for every family in the tests.
#include <functional>
#include <string>
#include <vector>

#include "frame/dialog.h"
#include "platform/runtime/application.h"

namespace frametest {

// The record, in order.
std::vector<std::string>& Log();

// Records the messages and the end of the application into Log().
class RecordingFrontend : public rt::Frontend {
 public:
  void ShowMessage(const std::string& text) override;
  rt::MsgResult MessageBox(const std::string& text, const std::string& caption,
                           rt::MsgButtons buttons) override;
  // Runs `on_modal` (the user's actions in a modal dialog), then returns its result.
  int RunModal(forms::Form& form) override;
  std::function<void(forms::Form&)> on_modal;
  void ShowReport(const report::PreparedReport& prepared,
                  const rt::PreviewOptions& options) override;
  void ShowException(const std::exception& e) override;
  void Terminated() override;
};

class RecordingDM : public frame::TDM {
 public:
  explicit RecordingDM(frame::BookSetsText kind);
  ~RecordingDM() override;
  bool ConnDB(const std::string& logon) override;
  void ExecuteScript() override;
  void CloseDB() override;
};

class RecordingDialog : public frame::ReportDialog {
 public:
  RecordingDialog(const frame::PackageIdentity& package, std::string_view family);

 protected:
  std::unique_ptr<frame::TDM> CreateDataModule() override;
  void StartupFamilyStep() override;
  void SetReportLists() override;
};

// The start-up row a package of this family word stands for (its own row when the word
// is a family's, else Genledg's).
std::string_view RowFor(std::string_view family);

}  // namespace frametest
