#pragma once
// The batch front end: drives a dialog from steps, prints every message box's text to
// stdout, answers message boxes and modal dialogs from the steps, and writes each
// report the dialog shows to files named per request.
#include <iosfwd>
#include <string>
#include <vector>

#include "host/steps.h"
#include "platform/runtime/application.h"

namespace forms { class Form; }

namespace host {

// Exit codes of the host program.
enum ExitCode : int {
  kExitSuccess = 0,
  kExitFailure = 1,       // an unexpected error (a dialog that cannot be created, an export)
  kExitBadArguments = 2,  // bad command line, unknown package, bad settings
  kExitStepFailed = 3,    // a step could not be applied, or a dialog was left unanswered
  kExitDialogClosed = 4,  // the dialog closed by itself before the steps were done
  kExitTerminated = 5,    // the application was ended (Application.Terminate)
};

struct OutputOptions {
  std::string dir = ".";
  std::string package;  // names the files: <package>-<n>.pdf, ...
  bool pdf = false, xlsx = false, png = false, txt = false;
  int png_dpi = 96;
};

class BatchFrontend : public rt::Frontend {
 public:
  BatchFrontend(std::vector<Step> steps, OutputOptions output, std::ostream& out, std::ostream& err);

  void ShowMessage(const std::string& text) override;
  rt::MsgResult MessageBox(const std::string& text, const std::string& caption,
                           rt::MsgButtons buttons) override;
  int RunModal(forms::Form& form) override;
  void ShowReport(const report::PreparedReport& prepared, const rt::PreviewOptions& options) override;
  void ShowException(const std::exception& e) override;

  // Runs `dialog`: shows it, applies the steps, closes it; returns the exit code.
  int Run(forms::Form& dialog);

  int ReportsShown() const { return reports_; }
  bool Failed() const { return fail_code_ != kExitSuccess; }

 private:
  // Applies the next step; false (and the failure recorded) when it failed.
  bool ApplyNext();
  void FailWith(int code, const std::string& message);
  bool NextIsAnswer() const;

  std::vector<Step> steps_;
  size_t next_ = 0;
  OutputOptions output_;
  std::ostream& out_;
  std::ostream& err_;
  int reports_ = 0;
  int fail_code_ = kExitSuccess;
};

}  // namespace host
