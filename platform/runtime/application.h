#pragma once
// The application object: messages, modal dialogs, the report preview, the display of
// uncaught errors and the end of the application. There is one, in the runtime library
// (rt::App()). Each operation is delegated to the Frontend the host installs (the Qt
// windows, the batch host's steps, a test's script); with none installed, messages and
// reports are recorded in memory and questions get their default answers.
#include <chrono>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/api.h"

namespace forms { class Form; }
namespace report {
struct PreparedReport;
class PreparationObserver;
}  // namespace report

namespace rt {

// Buttons of a message box.
enum class MsgButtons { OK, OKCancel, YesNo, YesNoCancel };

// Answers, with the old platform's modal result numbers.
enum class MsgResult : int { None = 0, OK = 1, Cancel = 2, Yes = 6, No = 7 };

// How a report is shown.
struct PreviewOptions {
  std::string title;                    // window / document title
  bool overwrite_without_asking = false;  // exports replace an existing file silently
  std::string package;                  // the package showing it, e.g. "Trialbal_N"
};

// A report handed to the application to show, prepared by the frontend when it is
// ready for it: a preview can open on the first pages while the rest are prepared.
class NRV_API ReportJob {
 public:
  virtual ~ReportJob();
  // Prepares the report (the pages stay with the job). `observer`, when given, is told
  // of every page as it is completed. Raises what preparation raises; rt::EAbort when
  // the work was cancelled.
  virtual const report::PreparedReport& Prepare(report::PreparationObserver* observer) = 0;
};

// Long work under way (a query, a report's preparation, an export), as the frontend
// is told of it once it has lasted half a second.
struct ProgressInfo {
  std::string what;    // "正在查询…", "正在准备报表…", ...
  long done = 0;       // units done (pages), 0 when not counted
  long total = 0;      // units in all, 0 when unknown
  double seconds = 0;  // since the outermost piece of work began
};

// What a host provides. Every call comes on the user-interface thread.
class NRV_API Frontend {
 public:
  virtual ~Frontend();
  // A modal box with the text and an OK button.
  virtual void ShowMessage(const std::string& text) = 0;
  // A modal box with a caption and the given buttons; returns the button chosen.
  virtual MsgResult MessageBox(const std::string& text, const std::string& caption,
                               MsgButtons buttons) = 0;
  // Runs a modal dialog that is already shown (OnShow has run) until it closes (its
  // ModalResult is set or it is hidden) or the application is terminated; returns the
  // form's ModalResult. A form still open on return is cancelled by forms::Form.
  virtual int RunModal(forms::Form& form) = 0;
  // Shows a prepared report (preview window, or files). Returns when the preview closes.
  virtual void ShowReport(const report::PreparedReport& prepared,
                          const PreviewOptions& options) = 0;
  // Prepares and shows a report. Default: prepare it all, then ShowReport(prepared).
  virtual void PrepareAndShow(ReportJob& job, const PreviewOptions& options);
  // Long work goes on (called often once it has lasted half a second, at most every
  // few hundredths of a second); returns false when the user asked to stop it. Default:
  // nothing shown, never stopped.
  virtual bool ShowProgress(const ProgressInfo& progress);
  // The long work that ShowProgress showed has ended.
  virtual void HideProgress();
  // Shows an error that escaped a handler. Default: ShowMessage(e.what()).
  virtual void ShowException(const std::exception& e);
  // Notifications: a form became visible / was hidden; the application was terminated.
  virtual void FormOpened(forms::Form& form);
  virtual void FormClosed(forms::Form& form);
  virtual void Terminated();
};

// What the application recorded (always, whether or not a frontend is installed).
struct RecordedEvent {
  enum class Kind { Message, Question, Exception, Report };
  Kind kind = Kind::Message;
  std::string text;     // message text, exception text, or report title
  std::string caption;  // message box caption (Question), package (Report)
  MsgResult answer = MsgResult::None;  // Question: the answer given
};

class NRV_API Application {
 public:
  Application();
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // ---- what the system's code calls ----
  void ShowMessage(const std::string& text);
  MsgResult MessageBox(const std::string& text, const std::string& caption = "",
                       MsgButtons buttons = MsgButtons::OK);
  // Runs `form` modally through the frontend and returns its modal result. Called by
  // forms::Form::ShowModal after OnShow; without a frontend the form is cancelled
  // (returns 2, the old platform's mrCancel).
  int RunModal(forms::Form& form);
  void ShowReport(const report::PreparedReport& prepared, const PreviewOptions& options);
  // Hands a report to the frontend, which prepares and shows it (without a frontend it
  // is prepared and recorded). Recorded as a report once it is prepared.
  void ShowReport(ReportJob& job, const PreviewOptions& options);
  // Long work (see rt::Progress). Pieces of work nest; the frontend sees the innermost
  // one's text and the outermost one's time. StepProgress returns false once the user
  // cancelled, until the outermost piece ends. Only work on the application's own thread
  // (the one that first called App()) is shown and can be cancelled: from any other
  // thread (an export written beside another) these calls do nothing, StepProgress
  // returns true and ProgressCancelled false.
  void BeginProgress(const std::string& what);
  bool StepProgress(long done, long total);
  void EndProgress();
  bool ProgressCancelled() const { return OnOwnThread() && progress_cancelled_; }
  // The uncaught-error display. rt::EAbort is silent.
  void ShowException(const std::exception& e);
  // Ends the application: Terminated() becomes true and the frontend is told. The
  // running handler continues; the host stops after it.
  void Terminate();
  bool Terminated() const { return terminated_; }

  // ---- set-up by the host and tests ----
  // Installs a frontend (not owned); nullptr removes it. Returns the previous one.
  Frontend* SetFrontend(Frontend* frontend);
  Frontend* GetFrontend() const { return frontend_; }
  // Without a frontend: answers for the next questions, in order (else the default
  // answer: OK, or Cancel when offered, else No).
  void QueueAnswer(MsgResult answer);
  // The record of messages, questions, errors and reports since the last Reset.
  const std::vector<RecordedEvent>& Events() const { return events_; }
  // The texts of messages, questions and errors, in order.
  std::vector<std::string> MessageTexts() const;
  // Clears the record, queued answers and the terminated flag (for tests and for a
  // host that runs several dialogs). Open forms stay registered.
  void Reset();

  // ---- open forms (maintained by forms::Form) ----
  void FormOpened(forms::Form& form);
  void FormClosed(forms::Form& form);
  // Visible forms, oldest first; the last is the top-most.
  const std::vector<forms::Form*>& OpenForms() const { return open_forms_; }
  forms::Form* TopForm() const { return open_forms_.empty() ? nullptr : open_forms_.back(); }

 private:
  bool OnOwnThread() const { return std::this_thread::get_id() == thread_; }

  std::thread::id thread_ = std::this_thread::get_id();
  Frontend* frontend_ = nullptr;
  bool terminated_ = false;
  std::vector<RecordedEvent> events_;
  std::vector<MsgResult> answers_;
  std::vector<forms::Form*> open_forms_;
  struct ProgressLevel {
    std::string what;
    long done = 0, total = 0;
  };
  std::vector<ProgressLevel> progress_;
  std::chrono::steady_clock::time_point progress_start_, progress_last_;
  bool progress_shown_ = false;
  bool progress_cancelled_ = false;
};

// A piece of long work, from construction to destruction: the frontend shows progress
// when it lasts (a dialog with 取消 in the window host, a line on a terminal's standard
// error in the batch host). Step often (every page, every few thousand rows): it is cheap.
// Off the application's thread it does nothing (see Application::BeginProgress).
class NRV_API Progress {
 public:
  explicit Progress(const std::string& what);
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;
  // Work goes on: `done` of `total` (0: unknown). Throws rt::EAbort once cancelled.
  void Step(long done = 0, long total = 0);
};

// Steps the innermost piece of long work under way (for a loop deep inside one, such as
// an export's pages); throws rt::EAbort once cancelled.
NRV_API void ProgressStep(long done, long total);

// The application object.
NRV_API Application& App();

}  // namespace rt
