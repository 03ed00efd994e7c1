/*
 * Builds the form's widgets from a starting page layout and turns their state back into a page
 * layout on demand. The constructor is the only place that reads the start layout; afterwards the
 * widgets alone hold the choice. Each paper item carries its page size as item data, so Layout()
 * needs no table lookup. Closing the dialog stores nothing, so the caller has to call Layout()
 * while the dialog still exists.
 */
#include "platform/qt/page_setup.h"

#include <algorithm>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qtui {
namespace {

constexpr QPageSize::PageSizeId kPapers[] = {QPageSize::A3,     QPageSize::A4,    QPageSize::A5,
                                             QPageSize::B4,     QPageSize::B5,    QPageSize::JisB4,
                                             QPageSize::JisB5,  QPageSize::Letter, QPageSize::Legal};

// Millimetres are rounded for display only: Letter, 215.9 by 279.4, reads 216 × 279, while the
// item's data keeps the exact size.
QString PaperText(const QPageSize& size) {
  const QSizeF mm = size.size(QPageSize::Millimeter);
  return QStringLiteral("%1（%2 × %3 毫米）")
      .arg(size.name())
      .arg(mm.width(), 0, 'f', 0)
      .arg(mm.height(), 0, 'f', 0);
}

}  // namespace

PageSetupDialog::PageSetupDialog(const QPageLayout& start, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("页面设置"));
  setObjectName(QStringLiteral("PageSetupDialog"));
  auto* layout = new QVBoxLayout(this);

  auto* form = new QFormLayout;
  paper_ = new QComboBox(this);
  paper_->setObjectName(QStringLiteral("paper"));
  const QPageSize start_size = start.isValid() ? start.pageSize() : QPageSize(QPageSize::A4);
  int chosen = -1;
  for (QPageSize::PageSizeId id : kPapers) {
    const QPageSize size(id);
    // Equivalence compares dimensions and ignores names, so a custom size as large as A4 selects
    // the A4 item. The count is taken before the item is added and is therefore its index.
    if (size.isEquivalentTo(start_size)) chosen = paper_->count();
    paper_->addItem(PaperText(size), QVariant::fromValue(size));
  }
  if (chosen < 0) {
    // The report's own paper, not one of the list.
    const QSizeF mm = start_size.size(QPageSize::Millimeter);
    paper_->insertItem(0, QStringLiteral("%1 × %2 毫米").arg(mm.width(), 0, 'f', 0).arg(mm.height(), 0, 'f', 0),
                       QVariant::fromValue(start_size));
    chosen = 0;
  }
  paper_->setCurrentIndex(chosen);
  form->addRow(QStringLiteral("纸张："), paper_);

  auto* orientation = new QHBoxLayout;
  // Radio buttons with the same parent exclude each other, so Layout() needs to look at landscape_
  // only.
  portrait_ = new QRadioButton(QStringLiteral("纵向"), this);
  portrait_->setObjectName(QStringLiteral("portrait"));
  landscape_ = new QRadioButton(QStringLiteral("横向"), this);
  landscape_->setObjectName(QStringLiteral("landscape"));
  (start.isValid() && start.orientation() == QPageLayout::Landscape ? landscape_ : portrait_)->setChecked(true);
  orientation->addWidget(portrait_);
  orientation->addWidget(landscape_);
  orientation->addStretch(1);
  form->addRow(QStringLiteral("方向："), orientation);
  layout->addLayout(form);

  auto* box = new QGroupBox(QStringLiteral("页边距（毫米）"), this);
  auto* grid = new QGridLayout(box);
  const QMarginsF m = start.isValid() ? start.margins(QPageLayout::Millimeter) : QMarginsF(10, 10, 10, 10);
  const double values[4] = {m.left(), m.top(), m.right(), m.bottom()};
  const char* names[4] = {"left", "top", "right", "bottom"};
  const QString labels[4] = {QStringLiteral("左："), QStringLiteral("上："), QStringLiteral("右："),
                             QStringLiteral("下：")};
  // Two margins go on each grid row, each a label and a box: left and top on row 0, right and
  // bottom on row 1. Range and decimals are set before the value, which is then clamped to 0..100
  // and rounded to a tenth.
  for (int i = 0; i < 4; ++i) {
    margins_[i] = new QDoubleSpinBox(box);
    margins_[i]->setObjectName(QLatin1String(names[i]));
    margins_[i]->setRange(0, 100);
    margins_[i]->setDecimals(1);
    margins_[i]->setValue(values[i]);
    grid->addWidget(new QLabel(labels[i], box), i / 2, (i % 2) * 2);
    grid->addWidget(margins_[i], i / 2, (i % 2) * 2 + 1);
  }
  layout->addWidget(box);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

QPageLayout PageSetupDialog::Layout() const {
  const QPageSize size = paper_->currentData().value<QPageSize>();
  const auto orientation = landscape_->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
  // The size is turned for landscape so that left and right are measured against the side they lie
  // on: A4 becomes 297 wide and 210 high.
  QSizeF mm = size.size(QPageSize::Millimeter);
  if (orientation == QPageLayout::Landscape) mm.transpose();
  // At least a fifth of the paper stays printable each way.
  auto fit = [](double a, double b, double length) {
    // On 210 mm, room is 168: margins of 100 and 100 are scaled by 0.84 to 84 each, leaving 42 mm.
    // Scaling keeps their ratio. Two zero margins return early, so the division never sees a zero
    // sum.
    const double room = length * 0.8;
    if (a + b <= room) return std::pair{a, b};
    const double k = room / (a + b);
    return std::pair{a * k, b * k};
  };
  const auto [l, r] = fit(margins_[0]->value(), margins_[2]->value(), mm.width());
  const auto [t, b] = fit(margins_[1]->value(), margins_[3]->value(), mm.height());
  // The unturned size is passed, since QPageLayout applies the orientation itself. The empty last
  // argument sets the minimum margins to zero.
  return QPageLayout(size, orientation, QMarginsF(l, t, r, b), QPageLayout::Millimeter, QMarginsF());
}

}  // namespace qtui
