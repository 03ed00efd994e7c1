/*
 * Passes messages, questions, modal forms and reports to the installed frontend and records what
 * happened, choosing an answer itself when there is no frontend. Long work is kept as a stack of
 * levels that share one start time and one cancel flag. A refusal from ShowProgress sets that
 * flag, ProgressStep turns it into EAbort, and ShowException drops EAbort silently, so a cancelled
 * operation unwinds without an error box.
 */
#include "platform/runtime/application.h"

#include <algorithm>

#include "platform/runtime/exceptions.h"

namespace rt {

Frontend::~Frontend() = default;
ReportJob::~ReportJob() = default;
void Frontend::PrepareAndShow(ReportJob& job, const PreviewOptions& options) {
  ShowReport(job.Prepare(nullptr), options);
}
bool Frontend::ShowProgress(const ProgressInfo&) { return true; }
void Frontend::HideProgress() {}
// Calls the frontend's own ShowMessage, not the application's, so the error is recorded once, as
// an Exception event.
void Frontend::ShowException(const std::exception& e) { ShowMessage(e.what()); }
void Frontend::FormOpened(forms::Form&) {}
void Frontend::FormClosed(forms::Form&) {}
void Frontend::Terminated() {}

Application::Application() = default;
Application::~Application() = default;

void Application::ShowMessage(const std::string& text) {
  // Recorded before the frontend is called, so the event stands even if showing it throws.
  events_.push_back({RecordedEvent::Kind::Message, text, "", MsgResult::OK});
  if (frontend_) frontend_->ShowMessage(text);
}

MsgResult Application::MessageBox(const std::string& text, const std::string& caption,
                                  MsgButtons buttons) {
  MsgResult answer;
  // A frontend takes precedence and leaves queued answers unused.
  if (frontend_) {
    answer = frontend_->MessageBox(text, caption, buttons);
  } else if (!answers_.empty()) {
    answer = answers_.front();
    answers_.erase(answers_.begin());
  } else {
    switch (buttons) {
      case MsgButtons::OK: answer = MsgResult::OK; break;
      case MsgButtons::OKCancel:
      case MsgButtons::YesNoCancel: answer = MsgResult::Cancel; break;
      case MsgButtons::YesNo: answer = MsgResult::No; break;
      // Covers values outside the enumeration, so answer is set on every path.
      default: answer = MsgResult::Cancel; break;
    }
  }
  // Recorded last because the answer is part of the event; anything recorded while the box is open
  // comes before it.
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

void Application::ShowReport(ReportJob& job, const PreviewOptions& options) {
  if (frontend_) frontend_->PrepareAndShow(job, options);
  else job.Prepare(nullptr);
  // Unlike the overload above, this records afterwards: if preparation throws, no Report event is
  // left.
  events_.push_back({RecordedEvent::Kind::Report, options.title, options.package, MsgResult::None});
}

namespace {
// Progress is shown once work has lasted this long, and then refreshed this often.
constexpr auto kProgressDelay = std::chrono::milliseconds(500);
constexpr auto kProgressInterval = std::chrono::milliseconds(40);
}  // namespace

void Application::BeginProgress(const std::string& what) {
  // The progress fields have no lock; this check keeps other threads off them.
  if (!OnOwnThread()) return;
  // Only the outermost piece resets the clock and flags. A nested one inherits both, so it cannot
  // undo a cancellation.
  if (progress_.empty()) {
    progress_start_ = std::chrono::steady_clock::now();
    progress_last_ = progress_start_;
    progress_shown_ = false;
    progress_cancelled_ = false;
  }
  progress_.push_back({what, 0, 0});
}

bool Application::StepProgress(long done, long total) {
  if (!OnOwnThread()) return true;
  if (progress_cancelled_) return false;
  if (progress_.empty()) return true;
  // Counts are stored before the time checks, so the level stays current even when nothing is
  // shown.
  progress_.back().done = done;
  progress_.back().total = total;
  if (!frontend_) return true;
  const auto now = std::chrono::steady_clock::now();
  if (now - progress_start_ < kProgressDelay) return true;
  // progress_shown_ lets the first display through without an interval check. With steps at 490,
  // 510, 530 and 560 ms, the frontend is called at 510 and 560: the first is too early, and 530 is
  // only 20 ms after the last display.
  if (progress_shown_ && now - progress_last_ < kProgressInterval) return true;
  progress_last_ = now;
  progress_shown_ = true;
  ProgressInfo info;
  info.what = progress_.back().what;
  info.done = progress_.back().done;
  info.total = progress_.back().total;
  info.seconds = std::chrono::duration<double>(now - progress_start_).count();
  if (!frontend_->ShowProgress(info)) progress_cancelled_ = true;
  return !progress_cancelled_;
}

void Application::EndProgress() {
  if (!OnOwnThread() || progress_.empty()) return;
  // The enclosing level is on top again with its own text and counts, which the next step
  // overwrites or shows.
  progress_.pop_back();
  if (!progress_.empty()) return;
  // HideProgress is called only if ShowProgress was, so short work never reaches the frontend.
  if (progress_shown_ && frontend_) frontend_->HideProgress();
  progress_shown_ = false;
  progress_cancelled_ = false;
}

Progress::Progress(const std::string& what) { App().BeginProgress(what); }
// Also runs while EAbort unwinds, which pops each cancelled level and finally clears the flag.
Progress::~Progress() { App().EndProgress(); }
void Progress::Step(long done, long total) { ProgressStep(done, total); }
void ProgressStep(long done, long total) {
  if (!App().StepProgress(done, total)) throw EAbort();
}

void Application::ShowException(const std::exception& e) {
  // The test is on the dynamic type, so an EAbort caught as std::exception is still recognised; it
  // is neither recorded nor shown.
  if (dynamic_cast<const EAbort*>(&e)) return;
  events_.push_back({RecordedEvent::Kind::Exception, e.what(), "", MsgResult::OK});
  if (frontend_) frontend_->ShowException(e);
}

void Application::Terminate() {
  // The flag is set before the frontend is told, so a nested or repeated call does not notify it
  // again until Reset() clears the flag.
  bool first = !terminated_;
  terminated_ = true;
  if (first && frontend_) frontend_->Terminated();
}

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

// The frontend and any progress levels under way are left as they are.
void Application::Reset() {
  events_.clear();
  answers_.clear();
  terminated_ = false;
}

void Application::FormOpened(forms::Form& form) {
  // A form is listed once: opening A, B, then A again gives B, A, with A as the top form.
  auto it = std::find(open_forms_.begin(), open_forms_.end(), &form);
  if (it != open_forms_.end()) open_forms_.erase(it);
  open_forms_.push_back(&form);
  if (frontend_) frontend_->FormOpened(form);
}

void Application::FormClosed(forms::Form& form) {
  auto it = std::find(open_forms_.begin(), open_forms_.end(), &form);
  // Closing a form that is not listed, or closing it twice, sends no notification.
  if (it == open_forms_.end()) return;
  open_forms_.erase(it);
  if (frontend_) frontend_->FormClosed(form);
}

Application& App() {
  // Built on the first call, when thread_ takes the calling thread's id; that call must therefore
  // come from the user-interface thread for progress to work there.
  static Application app;
  return app;
}

}  // namespace rt
