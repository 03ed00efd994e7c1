#include "platform/qt/qt_frontend.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "platform/forms/form.h"
#include "platform/qt/form_window.h"
#include "platform/qt/preview_window.h"
#include "platform/report/prepared.h"

namespace qtui {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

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
  PreviewConfig cfg;
  cfg.ask_before_overwrite = !options.overwrite_without_asking;
  cfg.title = options.title;
  PreviewWindow win(&prepared, cfg, DialogParent());  // the caller's report, not a copy
  win.setWindowModality(Qt::ApplicationModal);
  previews_.push_back(&win);
  win.ShowAtSessionSize();
  win.exec();
  previews_.pop_back();
}

void QtFrontend::Terminated() {
  terminated_ = true;
  for (QWidget* p : previews_) static_cast<QDialog*>(p)->reject();
  for (auto& [f, loop] : loops_) loop->quit();
}

}  // namespace qtui
