#pragma once
// The application object: messages, modal dialogs, the report preview, the display of
// uncaught errors and the end of the application. There is one, in the runtime library
// (rt::App()). Each operation is delegated to the Frontend the host installs (the Qt
// windows, the batch host's steps, a test's script); with none installed, messages and
// reports are recorded in memory and questions get their default answers.
#include <exception>
#include <string>
#include <vector>

#include "platform/runtime/api.h"

namespace forms { class Form; }
namespace report { struct PreparedReport; }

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
  Frontend* frontend_ = nullptr;
  bool terminated_ = false;
  std::vector<RecordedEvent> events_;
  std::vector<MsgResult> answers_;
  std::vector<forms::Form*> open_forms_;
};

// The application object.
NRV_API Application& App();

}  // namespace rt
