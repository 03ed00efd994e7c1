/*
 * Routes messages, questions, reports and exceptions to an optional frontend and records them as
 * events, so the program also runs with nobody at the screen. Without a frontend, questions are
 * answered from a queue or by a default, and dialogs return cancel. The application also tracks
 * open forms and the terminated flag, all in the one instance returned by App.
 */
#include "platform/runtime/application.h"

#include <algorithm>

#include "platform/runtime/exceptions.h"

namespace rt {

Frontend::~Frontend() = default;
// A frontend that does not override this shows exceptions as ordinary messages.
void Frontend::ShowException(const std::exception& e) { ShowMessage(e.what()); }
void Frontend::FormOpened(forms::Form&) {}
void Frontend::FormClosed(forms::Form&) {}
void Frontend::Terminated() {}

Application::Application() = default;
Application::~Application() = default;

void Application::ShowMessage(const std::string& text) {
  // Recorded before the frontend is called, so the event exists even if that call throws.
  events_.push_back({RecordedEvent::Kind::Message, text, "", MsgResult::OK});
  if (frontend_) frontend_->ShowMessage(text);
}

MsgResult Application::MessageBox(const std::string& text, const std::string& caption,
                                  MsgButtons buttons) {
  MsgResult answer;
  // A frontend takes precedence and leaves queued answers untouched. Without one, answers are used
  // in the order they were queued, and are not checked against the buttons offered.
  if (frontend_) {
    answer = frontend_->MessageBox(text, caption, buttons);
  } else if (!answers_.empty()) {
    answer = answers_.front();
    answers_.erase(answers_.begin());
  } else {
    // With no answer available the reply is the declining one, Cancel or No; OK is given only when
    // it is the sole button.
    switch (buttons) {
      case MsgButtons::OK: answer = MsgResult::OK; break;
      case MsgButtons::OKCancel:
      case MsgButtons::YesNoCancel: answer = MsgResult::Cancel; break;
      case MsgButtons::YesNo: answer = MsgResult::No; break;
      default: answer = MsgResult::Cancel; break;
    }
  }
  // Recorded last because the event includes the answer; events raised while the frontend shows
  // the question therefore come before it.
  events_.push_back({RecordedEvent::Kind::Question, text, caption, answer});
  return answer;
}

int Application::RunModal(forms::Form& form) {
  if (frontend_) return frontend_->RunModal(form);
  return 2;  // mrCancel: nobody can answer the dialog
}

void Application::ShowReport(const report::PreparedReport& prepared,
                             const PreviewOptions& options) {
  events_.push_back({RecordedEvent::Kind::Report, options.title, options.package, MsgResult::None});
  if (frontend_) frontend_->ShowReport(prepared, options);
}

void Application::ShowException(const std::exception& e) {
  // EAbort ends an operation silently, so it is neither recorded nor shown.
  if (dynamic_cast<const EAbort*>(&e)) return;
  events_.push_back({RecordedEvent::Kind::Exception, e.what(), "", MsgResult::OK});
  if (frontend_) frontend_->ShowException(e);
}

void Application::Terminate() {
  bool first = !terminated_;
  // Set before the notification, so a nested Terminate does not notify the frontend again.
  terminated_ = true;
  if (first && frontend_) frontend_->Terminated();
}

// The pointer is not owned: the frontend must outlive its use here. Returning the previous one
// lets a caller restore it, and null detaches.
Frontend* Application::SetFrontend(Frontend* frontend) {
  Frontend* old = frontend_;
  frontend_ = frontend;
  return old;
}

void Application::QueueAnswer(MsgResult answer) { answers_.push_back(answer); }

std::vector<std::string> Application::MessageTexts() const {
  std::vector<std::string> texts;
  for (const auto& e : events_)
    if (e.kind != RecordedEvent::Kind::Report) texts.push_back(e.text);
  return texts;
}

// Leaves the frontend and the list of open forms in place.
void Application::Reset() {
  events_.clear();
  answers_.clear();
  terminated_ = false;
}

void Application::FormOpened(forms::Form& form) {
  auto it = std::find(open_forms_.begin(), open_forms_.end(), &form);
  // A form opened again moves to the end, so the list has no duplicates and its last entry is the
  // most recently opened.
  if (it != open_forms_.end()) open_forms_.erase(it);
  open_forms_.push_back(&form);
  if (frontend_) frontend_->FormOpened(form);
}

void Application::FormClosed(forms::Form& form) {
  auto it = std::find(open_forms_.begin(), open_forms_.end(), &form);
  // An unknown form is ignored, so closing twice notifies the frontend once.
  if (it == open_forms_.end()) return;
  open_forms_.erase(it);
  if (frontend_) frontend_->FormClosed(form);
}

Application& App() {
  static Application app;
  return app;
}

}  // namespace rt
