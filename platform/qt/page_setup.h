#pragma once
// The preview's page setup: paper, orientation and margins for printing, chosen without
// asking a printer driver, so it works with no system printer installed (printing to a
// PDF file, or choosing the paper before a printer is there).
#include <QDialog>
#include <QPageLayout>

class QComboBox;
class QDoubleSpinBox;
class QRadioButton;

namespace qtui {

class PageSetupDialog : public QDialog {
  Q_OBJECT

 public:
  // Starts with the paper, orientation and margins of `start` (a size that is not a
  // standard paper is offered as its own item).
  explicit PageSetupDialog(const QPageLayout& start, QWidget* parent = nullptr);
  // The paper as chosen; margins are cut so that a printable area remains.
  QPageLayout Layout() const;

 private:
  QComboBox* paper_ = nullptr;
  QRadioButton* portrait_ = nullptr;
  QRadioButton* landscape_ = nullptr;
  QDoubleSpinBox* margins_[4] = {};  // left, top, right, bottom
};

}  // namespace qtui
