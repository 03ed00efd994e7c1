#pragma once
// The batch front end: drives a dialog from steps, prints every message box's text to
// stdout, answers message boxes and modal dialogs from the steps, and writes each
// report the dialog shows to files named per request. An error that escapes a handler
// (a database error, a report that cannot be prepared) is printed and makes the run
// exit with kExitFailure, whatever the steps after it do; the dialog stays usable and
// the remaining steps still run.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "host/steps.h"
#include "platform/runtime/application.h"

namespace forms { class Form; }

namespace host {

class PdfFeed;

// Exit codes of the host program.
enum ExitCode : int {
  kExitSuccess = 0,
  kExitFailure = 1,       // an error: in a handler (database, report), an export, a dialog
                          // that cannot be created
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

// Runs the writers of one report's outputs at the same time, each on a thread of its own
// but the first, which runs on the calling thread (progress is shown for it only), waits
// for all, then rethrows the first failure in the order of `writers`. A writer leaves no
// partial file when it fails; the others' files are written all the same. Without a
// thread to be had, the rest are written one after the other on the calling thread.
void WriteOutputs(const std::vector<std::function<void()>>& writers);

class BatchFrontend : public rt::Frontend {
 public:
  BatchFrontend(std::vector<Step> steps, OutputOptions output, std::ostream& out, std::ostream& err);

  void ShowMessage(const std::string& text) override;
  rt::MsgResult MessageBox(const std::string& text, const std::string& caption,
                           rt::MsgButtons buttons) override;
  int RunModal(forms::Form& form) override;
  // With a PDF asked for, the PDF is written while the report is prepared (PdfFeed).
  void PrepareAndShow(rt::ReportJob& job, const rt::PreviewOptions& options) override;
  void ShowReport(const report::PreparedReport& prepared, const rt::PreviewOptions& options) override;
  void ShowException(const std::exception& e) override;
  // One line on the error stream, rewritten in place (a terminal's carriage return),
  // when progress is shown; nothing otherwise.
  bool ShowProgress(const rt::ProgressInfo& progress) override;
  void HideProgress() override;
  void SetProgressShown(bool on) { progress_shown_ = on; }

  // Runs `dialog`: shows it, applies the steps, closes it; returns the exit code.
  int Run(forms::Form& dialog);

  int ReportsShown() const { return reports_; }
  // A failure that stops the run (a step, an unanswered dialog, an export).
  bool Failed() const { return stopped_; }

 private:
  // The files of report n: this, plus ".pdf", ".xlsx", ...
  std::string ReportBase(int n) const;
  // Applies the next step; false (and the failure recorded) when it failed.
  bool ApplyNext();
  // Prints the message and records `code` as the run's exit code unless an earlier
  // failure was recorded; `stop` ends the run.
  void FailWith(int code, const std::string& message, bool stop = true);
  bool NextIsAnswer() const;
  // The exit code of a run whose dialog is done: the first failure, else `outcome`.
  int Outcome(int outcome) const { return fail_code_ != kExitSuccess ? fail_code_ : outcome; }

  std::vector<Step> steps_;
  size_t next_ = 0;
  OutputOptions output_;
  std::ostream& out_;
  std::ostream& err_;
  int reports_ = 0;
  PdfFeed* pdf_feed_ = nullptr;  // the PDF of the report being prepared, written meanwhile
  int fail_code_ = kExitSuccess;
  bool stopped_ = false;
  bool told_nothing_written_ = false;
  bool progress_shown_ = false;
  bool progress_line_ = false;  // a progress line stands on the terminal
};

}  // namespace host
