/*
 * Shows how far a long job has got as text, a bar and a cancel button, either as a row inside
 * another window or as a modal box holding one such row. Each Show call repaints the row from the
 * given progress. Cancelling travels the other way: the row emits a signal, the dialog only
 * records it, and the running job has to ask for it.
 */
#include "platform/qt/progress_dialog.h"

#include <algorithm>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace qtui {

ProgressRow::ProgressRow(QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(6, 3, 6, 3);
  label_ = new QLabel(this);
  label_->setMinimumWidth(220);
  bar_ = new QProgressBar(this);
  bar_->setRange(0, 0);
  bar_->setTextVisible(false);
  bar_->setMaximumWidth(240);
  cancel_ = new QPushButton(QStringLiteral("取消"), this);
  cancel_->setObjectName(QStringLiteral("cancelButton"));
  // Push buttons in a dialog are auto-default, so without this Enter could press it and cancel the
  // job.
  cancel_->setAutoDefault(false);
  connect(cancel_, &QPushButton::clicked, this, &ProgressRow::cancelRequested);
  row->addWidget(label_, 1);
  row->addWidget(bar_);
  row->addWidget(cancel_);
}

void ProgressRow::Show(const rt::ProgressInfo& info) {
  QString text = QString::fromStdString(info.what);
  // 3 done of 10 appends " 3 / 10", 3 with no known total appends " 3", and 0 appends nothing.
  if (info.done > 0)
    text += info.total > 0 ? QStringLiteral(" %1 / %2").arg(info.done).arg(info.total)
                           : QStringLiteral(" %1").arg(info.done);
  label_->setText(text);
  if (info.total > 0) {
    // The bar takes int values, so the cap keeps both casts in range.
    const long total = std::min<long>(info.total, 1L << 30);
    bar_->setRange(0, static_cast<int>(total));
    bar_->setValue(static_cast<int>(std::clamp(info.done, 0L, total)));
  } else {
    bar_->setRange(0, 0);  // busy
  }
}

ProgressDialog::ProgressDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("progressDialog"));
  QString title = QApplication::applicationDisplayName();
  setWindowTitle(title.isEmpty() ? QApplication::applicationName() : title);
  setWindowModality(Qt::ApplicationModal);
  auto* layout = new QVBoxLayout(this);
  row_ = new ProgressRow(this);
  layout->addWidget(row_);
  connect(row_, &ProgressRow::cancelRequested, this, [this] { cancelled_ = true; });
}

void ProgressDialog::Show(const rt::ProgressInfo& info) {
  row_->Show(info);
  // show() returns at once, unlike exec(), so the job carries on.
  if (!isVisible()) show();
}

void ProgressDialog::done(int result) {
  cancelled_ = true;  // closed by the window manager or Escape: a cancel too
  QDialog::done(result);
}

}  // namespace qtui
