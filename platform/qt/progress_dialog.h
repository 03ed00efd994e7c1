#pragma once
// Progress of long work (a query, a report's preparation, an export): what is done, a
// bar, and "取消". ProgressRow sits inside a window (the preview while its report is
// prepared); ProgressDialog is the modal box shown over the windows otherwise.
#include <QDialog>
#include <QWidget>

#include "platform/runtime/application.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace qtui {

class ProgressRow : public QWidget {
  Q_OBJECT

 public:
  explicit ProgressRow(QWidget* parent = nullptr);
  void Show(const rt::ProgressInfo& info);
  QPushButton* CancelButton() const { return cancel_; }

 signals:
  void cancelRequested();

 private:
  QLabel* label_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

class ProgressDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ProgressDialog(QWidget* parent = nullptr);
  void Show(const rt::ProgressInfo& info);
  // "取消" was pressed or the box was closed.
  bool Cancelled() const { return cancelled_; }
  void done(int result) override;

 private:
  ProgressRow* row_ = nullptr;
  bool cancelled_ = false;
};

}  // namespace qtui
