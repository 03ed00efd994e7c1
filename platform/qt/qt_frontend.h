#pragma once
// The application object's frontend for the interactive host: real message boxes, forms
// of the model shown as windows (modal ones in a nested event loop), the preview window,
// and Terminate ending every loop.
#include <map>
#include <memory>
#include <vector>

#include "platform/runtime/application.h"

class QEventLoop;
class QWidget;

namespace qtui {

class FormWindow;
class PreviewWindow;
class ProgressDialog;

class QtFrontend : public rt::Frontend {
 public:
  QtFrontend();
  ~QtFrontend() override;

  void ShowMessage(const std::string& text) override;
  rt::MsgResult MessageBox(const std::string& text, const std::string& caption,
                           rt::MsgButtons buttons) override;
  int RunModal(forms::Form& form) override;
  void ShowReport(const report::PreparedReport& prepared, const rt::PreviewOptions& options) override;
  // Opens the preview on the report's first page as soon as it is prepared (in a
  // two-pass report, the first page of the second pass) and shows the later pages as
  // they come; the window's events are handled at page boundaries. Closing the window
  // or "取消" stops the preparation (rt::EAbort).
  void PrepareAndShow(rt::ReportJob& job, const rt::PreviewOptions& options) override;
  // A modal box with "取消" over the windows, or the progress row of the preview whose
  // report is being prepared.
  bool ShowProgress(const rt::ProgressInfo& progress) override;
  void HideProgress() override;
  void ShowException(const std::exception& e) override;
  void FormOpened(forms::Form& form) override;
  void FormClosed(forms::Form& form) override;
  void Terminated() override;

  // The window showing `form`, or null when it is not shown.
  FormWindow* WindowOf(const forms::Form& form) const;
  // Runs an event loop until `form` is hidden or the application is terminated.
  void RunUntilClosed(forms::Form& form);
  bool TerminateRequested() const { return terminated_; }

 private:
  QWidget* DialogParent() const;

  std::map<const forms::Form*, std::unique_ptr<FormWindow>> windows_;
  // Running loops, innermost last, with the form each waits for.
  std::vector<std::pair<const forms::Form*, QEventLoop*>> loops_;
  std::vector<QWidget*> previews_;   // open preview windows, innermost last
  PreviewWindow* live_preview_ = nullptr;  // the preview whose report is being prepared
  std::unique_ptr<ProgressDialog> progress_;
  bool terminated_ = false;
};

}  // namespace qtui
