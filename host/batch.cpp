/*
 * Drives a dialog from a list of steps in place of a user. Run applies the steps in order, and the
 * message boxes and modal dialogs that open meanwhile take theirs from the same list through the
 * shared index next_. Failures are recorded by FailWith, which keeps the first exit code and can
 * stop the run. A report goes from PrepareAndShow to ShowReport, which hands one writer per
 * requested format to WriteOutputs.
 */
#include "host/batch.h"

#include <exception>
#include <filesystem>
#include <functional>
#include <ostream>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/forms/form.h"
#include "platform/report/prepared.h"
#include "platform/runtime/exceptions.h"

#if defined(NRV_HAVE_RENDER) && __has_include("platform/render/export.h")
#include "platform/render/export.h"
#include "platform/render/paint.h"
#include "host/pdf_feed.h"
// Needs both the build flag and the header; otherwise the export code is left out and a request
// for files ends in a failure.
#define NRV_EXPORTS 1
#else
#define NRV_EXPORTS 0
#endif

namespace host {

// The two streams are kept as references and must outlive this object.
BatchFrontend::BatchFrontend(std::vector<Step> steps, OutputOptions output, std::ostream& out,
                             std::ostream& err)
    : steps_(std::move(steps)), output_(std::move(output)), out_(out), err_(err) {
#if NRV_EXPORTS
  // Reports prepared in batch measure text with the same fonts as the windows and the
  // PDF, so auto widths and wrapping come out the same.
  render::InstallQtTextMeasurer();
#endif
}

// The progress line is cleared first so that the message starts on a clean line. Only the first
// code is kept: a handler error (1) followed by a failed step (3) exits with 1.
void BatchFrontend::FailWith(int code, const std::string& message, bool stop) {
  HideProgress();
  err_ << "nrvhost: " << message << std::endl;
  if (fail_code_ == kExitSuccess) fail_code_ = code;
  if (stop) stopped_ = true;
}

bool BatchFrontend::NextIsAnswer() const {
  return next_ < steps_.size() && steps_[next_].verb == Step::Verb::Answer;
}

void BatchFrontend::ShowMessage(const std::string& text) {
  out_ << text << std::endl;
  // An explicit "answer:ok" for a plain message is allowed.
  if (NextIsAnswer() && steps_[next_].value == "ok") ++next_;
}

// The caption is not printed. An answer step is used up even when the box does not offer it, and
// once the run has stopped no more steps are taken.
rt::MsgResult BatchFrontend::MessageBox(const std::string& text, const std::string&,
                                        rt::MsgButtons buttons) {
  out_ << text << std::endl;
  auto offered = [&](rt::MsgResult r) {
    switch (buttons) {
      case rt::MsgButtons::OK: return r == rt::MsgResult::OK;
      case rt::MsgButtons::OKCancel: return r == rt::MsgResult::OK || r == rt::MsgResult::Cancel;
      case rt::MsgButtons::YesNo: return r == rt::MsgResult::Yes || r == rt::MsgResult::No;
      case rt::MsgButtons::YesNoCancel:
        return r == rt::MsgResult::Yes || r == rt::MsgResult::No || r == rt::MsgResult::Cancel;
    }
    return false;
  };
  // The answer given when the steps supply none that fits: Cancel if offered, else No, else OK. A
  // YesNo box therefore yields No.
  rt::MsgResult cancel = offered(rt::MsgResult::Cancel) ? rt::MsgResult::Cancel
                         : offered(rt::MsgResult::No)   ? rt::MsgResult::No
                                                        : rt::MsgResult::OK;
  if (!Failed() && NextIsAnswer()) {
    const Step& s = steps_[next_++];
    rt::MsgResult r = ParseAnswer(s);
    if (offered(r)) return r;
    FailWith(kExitStepFailed, "step \"" + s.text + "\": the message box does not offer that answer");
    return cancel;
  }
  if (buttons == rt::MsgButtons::OK) return rt::MsgResult::OK;
  FailWith(kExitStepFailed, "a message box asks a question and no answer step follows: cancelled");
  return cancel;
}

void BatchFrontend::ShowException(const std::exception& e) {
  // What the window host shows in its error box; the dialog lives on.
  out_ << e.what() << std::endl;
  // next_ already points past the last step taken, so it serves as that step's number counted from
  // 1: at 3 the text is steps_[2]. That step may be an answer taken by a message box.
  const std::string where = next_ == 0 ? std::string("start-up")
                                       : "step " + std::to_string(next_) + " \"" + steps_[next_ - 1].text + "\"";
  FailWith(kExitFailure, where + ": error: " + e.what(), false);
}

bool BatchFrontend::ShowProgress(const rt::ProgressInfo& progress) {
  if (!progress_shown_) return true;
  err_ << "\r" << progress.what;
  // Counts are left out while unknown: done 5 of 20 prints "5 / 20", a total of 0 prints just "5".
  if (progress.done > 0) {
    err_ << ' ' << progress.done;
    if (progress.total > 0) err_ << " / " << progress.total;
  }
  err_ << "\x1b[K" << std::flush;  // the rest of the earlier line is cleared
  progress_line_ = true;
  return true;
}

void BatchFrontend::HideProgress() {
  if (!progress_line_) return;
  err_ << "\r\x1b[K" << std::flush;
  progress_line_ = false;
}

// The caller makes sure a step is left. next_ moves on before the step is applied, so that a
// message box or modal dialog opened by it reads the steps that follow.
bool BatchFrontend::ApplyNext() {
  const Step& s = steps_[next_++];
  try {
    ApplyStep(s);
  } catch (const std::exception& e) {
    FailWith(kExitStepFailed, "step " + std::to_string(next_) + " \"" + s.text + "\": " + e.what());
    return false;
  }
  return true;
}

int BatchFrontend::RunModal(forms::Form& form) {
  while (form.Visible() && form.ModalResult() == forms::mrNone && !rt::App().Terminated() && !Failed()) {
    if (next_ >= steps_.size()) {
      FailWith(kExitStepFailed, "the dialog " + form.Name() + " waits for input and no steps are left: cancelled");
      break;
    }
    if (!ApplyNext()) break;
  }
  // However the loop ended, a form still waiting is closed here, so the caller is not left with an
  // open modal dialog.
  if (form.Visible() && form.ModalResult() == forms::mrNone) form.Close();
  return form.ModalResult();
}

void WriteOutputs(const std::vector<std::function<void()>>& writers) {
  // One slot per writer, so the threads store their failures without a lock. An exception leaving
  // a thread's function would end the whole program.
  std::vector<std::exception_ptr> errors(writers.size());
  auto write = [&](size_t i) {
    try {
      writers[i]();
    } catch (...) {
      errors[i] = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  // Index of the first writer without a thread. If the thread for index 2 of 4 cannot be started,
  // writer 1 runs on its thread while 0, 2 and 3 run here.
  size_t started = 1;
  try {
    for (; started < writers.size(); ++started) threads.emplace_back(write, started);
  } catch (const std::system_error&) {
    // No thread to be had: the rest are written here, after the first.
  }
  if (!writers.empty()) write(0);
  // Joined before anything is rethrown: the threads use this function's locals, and destroying a
  // thread that is not joined ends the program.
  for (std::thread& t : threads) t.join();
  for (size_t i = started; i < writers.size(); ++i) write(i);
  for (const std::exception_ptr& e : errors)
    if (e) std::rethrow_exception(e);
}

std::string BatchFrontend::ReportBase(int n) const {
  return (std::filesystem::path(output_.dir) / (output_.package + "-" + std::to_string(n))).string();
}

void BatchFrontend::PrepareAndShow(rt::ReportJob& job, const rt::PreviewOptions& options) {
#if NRV_EXPORTS
  if (output_.pdf) {
    // The preparation is held back to the painting's pace unless other outputs wait for it.
    PdfFeed feed(ReportBase(reports_ + 1) + ".pdf", !(output_.xlsx || output_.png || output_.txt));
    // Clears the member on every way out, exceptions included, since it points to the local
    // `feed`.
    struct Reset {
      PdfFeed*& feed;
      ~Reset() { feed = nullptr; }
    } reset{pdf_feed_};
    const report::PreparedReport& prepared = job.Prepare(&feed);
    pdf_feed_ = &feed;
    ShowReport(prepared, options);
    return;
  }
#endif
  rt::Frontend::PrepareAndShow(job, options);
}

void BatchFrontend::ShowReport(const report::PreparedReport& prepared, const rt::PreviewOptions& options) {
  ++reports_;
  const std::string base = ReportBase(reports_);
  // Taken and cleared at once, so that a later report cannot pick up this one's feed.
  PdfFeed* const feed = std::exchange(pdf_feed_, nullptr);
  out_ << "report " << reports_ << ": " << (options.title.empty() ? prepared.title : options.title) << " ("
       << prepared.pages.size() << (prepared.pages.size() == 1 ? " page)" : " pages)") << std::endl;
  // With no format chosen the report is still counted and announced. The hint is printed once per
  // run and does not change the exit code.
  if (!(output_.pdf || output_.xlsx || output_.png || output_.txt)) {
    if (!told_nothing_written_)
      err_ << "nrvhost: no file was written: give --pdf or --xlsx (or --png, --txt) to write the "
              "reports, and --out DIR for their folder"
           << std::endl;
    told_nothing_written_ = true;
    return;
  }
#if NRV_EXPORTS
  try {
    // The writers capture locals by reference, which holds because WriteOutputs returns only after
    // all of them are done.
    std::vector<std::function<void()>> writers;  // in the order their failures are told
    if (output_.pdf)
      writers.emplace_back([&] {
        // With a feed the PDF was begun during preparation and only has to be completed; otherwise
        // it is written whole.
        if (feed) feed->Finish(prepared);
        else render::ExportPdf(prepared, base + ".pdf");
      });
    if (output_.xlsx) writers.emplace_back([&] { render::ExportXlsx(prepared, base + ".xlsx"); });
    if (output_.png) writers.emplace_back([&] { render::ExportPng(prepared, base, output_.png_dpi); });
    if (output_.txt) writers.emplace_back([&] { render::ExportText(prepared, base + ".txt"); });
    WriteOutputs(writers);
  } catch (const std::exception& e) {
    FailWith(kExitFailure, std::string("cannot write report ") + std::to_string(reports_) + ": " + e.what());
  }
#else
  FailWith(kExitFailure, "this host was built without the render layer: cannot write " + base);
#endif
}

int BatchFrontend::Run(forms::Form& dialog) {
  dialog.Show();
  // Tells a dialog that never stayed open from one closed later by a step; the first is an error
  // even with no steps given.
  bool closed_at_start = !dialog.Visible();
  for (;;) {
    if (Failed()) break;
    if (rt::App().Terminated()) {
      err_ << "nrvhost: the application was ended" << std::endl;
      return Outcome(kExitTerminated);
    }
    if (!dialog.Visible()) {
      if (closed_at_start) {
        err_ << "nrvhost: the dialog closed itself" << std::endl;
        return Outcome(kExitDialogClosed);
      }
      if (next_ < steps_.size()) {
        err_ << "nrvhost: the dialog closed with " << steps_.size() - next_ << " step(s) left" << std::endl;
        return Outcome(kExitDialogClosed);
      }
      return Outcome(kExitSuccess);
    }
    if (next_ >= steps_.size()) break;
    // Message boxes take their answers while a step is being applied, so an answer still standing
    // here belongs to none.
    if (steps_[next_].verb == Step::Verb::Answer) {
      FailWith(kExitStepFailed, "step " + std::to_string(next_ + 1) + " \"" + steps_[next_].text +
                                    "\": there is no message box to answer");
      break;
    }
    // The result can be ignored, as the top of the loop checks Failed().
    ApplyNext();
  }
  // Closing can run handlers of the dialog, so failure and termination are checked once more
  // afterwards.
  if (dialog.Visible()) dialog.Close();
  if (Failed()) return fail_code_;
  if (rt::App().Terminated()) {
    err_ << "nrvhost: the application was ended" << std::endl;
    return Outcome(kExitTerminated);
  }
  return Outcome(kExitSuccess);
}

}  // namespace host
