#include "platform/qt/qt_frontend.h"

#include <algorithm>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "platform/forms/form.h"
#include "platform/qt/form_window.h"
#include "platform/qt/preview_window.h"
#include "platform/qt/progress_dialog.h"
#include "platform/report/report.h"
#include "platform/runtime/exceptions.h"

namespace qtui {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// While a report is prepared, the preview handles its events this often.
constexpr int kPreviewEventsMs = 40;

PreviewConfig ConfigFor(const rt::PreviewOptions& options) {
  PreviewConfig cfg;
  cfg.ask_before_overwrite = !options.overwrite_without_asking;
  cfg.title = options.title;
  return cfg;
}

QString AppTitle() {
  QString t = QApplication::applicationDisplayName();
  return t.isEmpty() ? QApplication::applicationName() : t;
}

}  // namespace

QtFrontend::QtFrontend() = default;

QtFrontend::~QtFrontend() {
  for (auto& [form, win] : windows_) win->hide();
  windows_.clear();
}

QWidget* QtFrontend::DialogParent() const {
  // The top-most open form's window, so boxes and sub-dialogs stay above it.
  if (!previews_.empty()) return previews_.back();
  for (auto it = rt::App().OpenForms().rbegin(); it != rt::App().OpenForms().rend(); ++it)
    if (FormWindow* w = WindowOf(**it)) return w;
  return QApplication::activeWindow();
}

FormWindow* QtFrontend::WindowOf(const forms::Form& form) const {
  auto it = windows_.find(&form);
  return it == windows_.end() ? nullptr : it->second.get();
}

void QtFrontend::ShowMessage(const std::string& text) {
  // After Terminate the application is on its way out: boxes are not shown any more
  // (the record in rt::App() still has them).
  if (terminated_) return;
  FormWindow::FlushAll();  // the dialog under the box shows what the handler did so far
  QMessageBox box(QMessageBox::NoIcon, AppTitle(), Q(text), QMessageBox::Ok, DialogParent());
  box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
  box.exec();
}

rt::MsgResult QtFrontend::MessageBox(const std::string& text, const std::string& caption,
                                     rt::MsgButtons buttons) {
  QMessageBox::StandardButtons qb = QMessageBox::Ok;
  switch (buttons) {
    case rt::MsgButtons::OK: qb = QMessageBox::Ok; break;
    case rt::MsgButtons::OKCancel: qb = QMessageBox::Ok | QMessageBox::Cancel; break;
    case rt::MsgButtons::YesNo: qb = QMessageBox::Yes | QMessageBox::No; break;
    case rt::MsgButtons::YesNoCancel: qb = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
  }
  const bool has_cancel = buttons == rt::MsgButtons::OKCancel || buttons == rt::MsgButtons::YesNoCancel;
  if (terminated_) return has_cancel ? rt::MsgResult::Cancel : (buttons == rt::MsgButtons::YesNo ? rt::MsgResult::No : rt::MsgResult::OK);
  FormWindow::FlushAll();
  QMessageBox box(QMessageBox::NoIcon, caption.empty() ? AppTitle() : Q(caption), Q(text), qb, DialogParent());
  if (auto* b = box.button(QMessageBox::Ok)) b->setText(QStringLiteral("确定"));
  if (auto* b = box.button(QMessageBox::Cancel)) b->setText(QStringLiteral("取消"));
  if (auto* b = box.button(QMessageBox::Yes)) b->setText(QStringLiteral("是(&Y)"));
  if (auto* b = box.button(QMessageBox::No)) b->setText(QStringLiteral("否(&N)"));
  if (buttons != rt::MsgButtons::OK) box.setIcon(QMessageBox::Question);
  switch (box.exec()) {
    case QMessageBox::Ok: return rt::MsgResult::OK;
    case QMessageBox::Yes: return rt::MsgResult::Yes;
    case QMessageBox::No: return rt::MsgResult::No;
    case QMessageBox::Cancel: return rt::MsgResult::Cancel;
    default:
      // Closed by the window manager: the answer a box gives to Escape.
      return has_cancel ? rt::MsgResult::Cancel : (buttons == rt::MsgButtons::YesNo ? rt::MsgResult::No : rt::MsgResult::OK);
  }
}

void QtFrontend::ShowException(const std::exception& e) {
  if (terminated_) return;
  FormWindow::FlushAll();
  QMessageBox box(QMessageBox::Critical, AppTitle(), QString::fromUtf8(e.what()), QMessageBox::Ok, DialogParent());
  box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
  box.exec();
}

void QtFrontend::FormOpened(forms::Form& form) {
  if (WindowOf(form)) return;
  QWidget* parent = DialogParent();
  auto win = std::make_unique<FormWindow>(form, parent);
  FormWindow* w = win.get();
  windows_[&form] = std::move(win);
  if (form.Modal()) w->setWindowModality(Qt::ApplicationModal);
  w->PlaceOnScreen();
  w->show();
  w->PlaceOnScreen();  // again, now that the frame's size is known
  w->raise();
  w->activateWindow();
}

void QtFrontend::FormClosed(forms::Form& form) {
  auto it = windows_.find(&form);
  if (it == windows_.end()) return;
  std::unique_ptr<FormWindow> win = std::move(it->second);
  windows_.erase(it);
  win->hide();
  // The window may be inside one of its own slots right now (a handler closed the
  // form): it is deleted from the event loop, after that slot has returned. Its
  // bindings let go of the model at once, since the form may be destroyed before then.
  FormWindow* raw = win.release();
  // A form that is still visible here is being destroyed (its controls are gone).
  raw->DetachFromModel(!form.Visible());
  raw->deleteLater();
  for (auto& [f, loop] : loops_)
    if (f == &form) loop->quit();
}

int QtFrontend::RunModal(forms::Form& form) {
  FormWindow* w = WindowOf(form);
  if (!w) FormOpened(form);
  w = WindowOf(form);
  if (w && !w->isModal()) {
    w->hide();
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
  }
  RunUntilClosed(form);
  return form.ModalResult();
}

void QtFrontend::RunUntilClosed(forms::Form& form) {
  if (terminated_ || !WindowOf(form)) return;
  FormWindow::FlushAll();  // what OnShow filled in shows before the first event
  QEventLoop loop;
  loops_.push_back({&form, &loop});
  loop.exec();  // ended by FormClosed of this form, or by Terminate
  loops_.pop_back();
}

void QtFrontend::ShowReport(const report::PreparedReport& prepared, const rt::PreviewOptions& options) {
  if (terminated_) return;
  FormWindow::FlushAll();
  PreviewWindow win(&prepared, ConfigFor(options), DialogParent());  // the caller's report, not a copy
  win.setWindowModality(Qt::ApplicationModal);
  previews_.push_back(&win);
  win.ShowAtSessionSize();
  win.exec();
  previews_.pop_back();
}

void QtFrontend::PrepareAndShow(rt::ReportJob& job, const rt::PreviewOptions& options) {
  if (terminated_) return;
  FormWindow::FlushAll();
  const PreviewConfig cfg = ConfigFor(options);
  std::unique_ptr<PreviewWindow> win;

  struct Live : report::PreparationObserver {
    QtFrontend& fe;
    const PreviewConfig& cfg;
    std::unique_ptr<PreviewWindow>& win;
    QElapsedTimer since_events;
    Live(QtFrontend& f, const PreviewConfig& c, std::unique_ptr<PreviewWindow>& w) : fe(f), cfg(c), win(w) {}
    void PagesReady(const report::PreparedReport& so_far, int ready, bool final_pass) override {
      if (!final_pass) return;  // a first pass only counts pages: its progress shows
      if (!win) {
        win = std::make_unique<PreviewWindow>(&so_far, ready, cfg, fe.DialogParent());
        win->setWindowModality(Qt::ApplicationModal);
        fe.previews_.push_back(win.get());
        fe.live_preview_ = win.get();
        fe.progress_.reset();  // the window shows the progress from now on
        win->ShowAtSessionSize();
        QApplication::processEvents();  // the first page on screen now
        since_events.start();
      } else if (since_events.elapsed() >= kPreviewEventsMs) {
        win->PagesReady(&so_far, ready);
        QApplication::processEvents();
        since_events.restart();
      }
      if (win->CancelRequested() || fe.terminated_) throw rt::EAbort();
    }
  } live(*this, cfg, win);

  // The window leaves the stack however the preparation ends; one that still shows
  // pages of an unfinished preparation is destroyed before any event can paint them.
  struct Unwind {
    QtFrontend& fe;
    std::unique_ptr<PreviewWindow>& win;
    ~Unwind() {
      if (!win) return;
      fe.live_preview_ = nullptr;
      auto it = std::find(fe.previews_.begin(), fe.previews_.end(), win.get());
      if (it != fe.previews_.end()) fe.previews_.erase(it);
      win.reset();
    }
  } unwind{*this, win};

  const report::PreparedReport& prepared = job.Prepare(&live);
  if (!win) {
    win = std::make_unique<PreviewWindow>(&prepared, cfg, DialogParent());
    win->setWindowModality(Qt::ApplicationModal);
    previews_.push_back(win.get());
    win->ShowAtSessionSize();
  } else {
    live_preview_ = nullptr;
    win->PreparationDone(&prepared);
  }
  // Closed just as the last page came: nothing more to wait for.
  if (!terminated_ && win->isVisible()) win->exec();
}

bool QtFrontend::ShowProgress(const rt::ProgressInfo& progress) {
  if (terminated_) return false;
  if (live_preview_) {
    live_preview_->ShowPreparationProgress(progress);
  } else {
    if (!progress_) progress_ = std::make_unique<ProgressDialog>(DialogParent());
    progress_->Show(progress);
  }
  QApplication::processEvents();
  if (terminated_) return false;
  if (live_preview_) return !live_preview_->CancelRequested();
  return !(progress_ && progress_->Cancelled());
}

void QtFrontend::HideProgress() { progress_.reset(); }

void QtFrontend::Terminated() {
  terminated_ = true;
  for (QWidget* p : previews_) static_cast<QDialog*>(p)->reject();
  for (auto& [f, loop] : loops_) loop->quit();
}

}  // namespace qtui
