#include "platform/qt/preview_window.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/qt/page_setup.h"
#include "platform/qt/pages_view.h"
#include "platform/qt/progress_dialog.h"
#include "platform/qt/report_file.h"
#include "platform/render/export.h"
#include "platform/render/paint.h"
#include "platform/runtime/application.h"
#include "platform/runtime/exceptions.h"

namespace qtui {
namespace {

// Data slots on an outline item for its target page and height, read back when the item is clicked
// or activated.
constexpr int kOutlinePageRole = Qt::UserRole;
constexpr int kOutlineYRole = Qt::UserRole + 1;
// Must stay in ascending order: ZoomIn takes the first larger entry and ZoomOut searches from the
// end.
const double kZoomSteps[] = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0, 6.0, 8.0};

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The wait cursor while a long file or printer job runs on the interface thread.
class BusyCursor {
 public:
  BusyCursor() {
    // Override cursors need a QApplication here; set_ records whether one was pushed, so the
    // destructor pops just its own entry from Qt's cursor stack.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      set_ = true;
    }
  }
  ~BusyCursor() {
    if (set_) QApplication::restoreOverrideCursor();
  }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  bool set_ = false;
};

// What the last preview of the session was left with.
struct SessionState {
  bool sized = false;  // a preview was closed in this session
  QSize size;          // its size when not maximized
  bool maximized = false;
  bool zoom_chosen = false;  // the user chose a zoom there
  int zoom_mode = 0;         // PreviewWindow::ZoomMode
  double zoom = 1.0;
};
SessionState& Session() {
  static SessionState s;
  return s;
}

// The folder of the last file chosen in this session (exports, save, open).
QString& LastFolder() {
  // One value shared by all preview windows of the process, empty until a file has been chosen.
  static QString folder;
  return folder;
}

// A file name from the report title in the last folder used: characters a file system
// refuses become '_'.
QString SuggestedName(const report::PreparedReport& rep, const char* suffix) {
  // A blank title becomes "report". The title "Sales 1/2" with the suffix "pdf" gives "Sales
  // 1_2.pdf".
  QString base = Q(rep.title).trimmed();
  if (base.isEmpty()) base = QStringLiteral("report");
  for (QChar& c : base)
    if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 0x20) c = u'_';
  const QDir dir = LastFolder().isEmpty() ? QDir::current() : QDir(LastFolder());
  return dir.filePath(base + '.' + QLatin1String(suffix));
}

// The functions keep the plain owner pointer, so they must not be called after that window is
// gone.
PreviewHooks DefaultHooks(QWidget* owner) {
  PreviewHooks h;
  // A cancelled dialog gives an empty string, which the callers take as "do nothing".
  h.choose_file = [owner](PreviewHooks::FileKind kind, const QString& suggested) {
    QString filter;
    switch (kind) {
      case PreviewHooks::FileKind::Pdf: filter = QStringLiteral("PDF 文件 (*.pdf)"); break;
      case PreviewHooks::FileKind::Excel: filter = QStringLiteral("Excel 文件 (*.xlsx)"); break;
      case PreviewHooks::FileKind::ReportSave:
      case PreviewHooks::FileKind::ReportOpen:
        filter = QStringLiteral("报表文件 (*.%1)").arg(QLatin1String(kReportFileSuffix));
        break;
    }
    if (kind == PreviewHooks::FileKind::ReportOpen)
      return QFileDialog::getOpenFileName(owner, QStringLiteral("打开"), QFileInfo(suggested).path(), filter);
    // The overwrite question is asked by the window itself, by the edition's rule.
    return QFileDialog::getSaveFileName(owner, kind == PreviewHooks::FileKind::ReportSave
                                                   ? QStringLiteral("保存")
                                                   : QStringLiteral("导出"),
                                        suggested, filter, nullptr, QFileDialog::DontConfirmOverwrite);
  };
  // No is the default button, so a hasty Enter does not replace a file.
  h.confirm = [owner](const QString& q) {
    return QMessageBox::question(owner, QApplication::applicationDisplayName(), q,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
  };
  h.show_error = [owner](const QString& msg) {
    QMessageBox::warning(owner, QApplication::applicationDisplayName(), msg);
  };
  return h;
}

// Text of a memo as it is searched: line breaks count as blanks.
QString SearchText(const report::PreparedObject& o) {
  return Q(o.text()).replace(u'\n', u' ');
}

}  // namespace

// rep_ points at the window's own member, so the report lives exactly as long as the window or
// until another one is opened.
PreviewWindow::PreviewWindow(report::PreparedReport rep, PreviewConfig cfg, QWidget* parent)
    : QDialog(parent), owned_(std::move(rep)), rep_(&owned_), cfg_(cfg),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  Init();
}

// The report is not copied: it must be non-null, as Init reads it at once, and stay alive while
// the window shows it.
PreviewWindow::PreviewWindow(const report::PreparedReport* borrowed, PreviewConfig cfg, QWidget* parent)
    : QDialog(parent), rep_(borrowed), cfg_(cfg), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  Init();
}

PreviewWindow::PreviewWindow(const report::PreparedReport* live, int ready, PreviewConfig cfg, QWidget* parent)
    : QDialog(parent), rep_(live), cfg_(cfg), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  Init();
  preparing_ = true;
  SetWaitingActionsEnabled(false);
  rt::ProgressInfo start;
  start.what = "正在准备报表…";
  progress_row_->Show(start);
  progress_row_->show();
  PagesReady(live, ready);
}

void PreviewWindow::PagesReady(const report::PreparedReport* live, int ready) {
  rep_ = live;
  view_->MoveReport(live, ready);
  page_box_->blockSignals(true);
  page_box_->setRange(1, std::max(1, PageCount()));
  page_box_->blockSignals(false);
  UpdateNavigator();
}

void PreviewWindow::ShowPreparationProgress(const rt::ProgressInfo& info) { progress_row_->Show(info); }

void PreviewWindow::PreparationDone(const report::PreparedReport* prepared) {
  preparing_ = false;
  rep_ = prepared;
  view_->MoveReport(prepared);
  progress_row_->hide();
  SetWaitingActionsEnabled(true);
  LoadOutline();
  const bool has_outline = !rep_->outline.empty();
  outline_act_->setEnabled(has_outline);
  outline_act_->setChecked(has_outline);
  outline_->setVisible(has_outline);
  page_box_->blockSignals(true);
  page_box_->setRange(rep_->pages.empty() ? 0 : 1, std::max(1, PageCount()));
  page_box_->blockSignals(false);
  UpdateNavigator();
}

void PreviewWindow::SetWaitingActionsEnabled(bool on) {
  for (QAction* a : waiting_actions_) a->setEnabled(on);
  for (QWidget* w : waiting_widgets_) w->setEnabled(on);
}

void PreviewWindow::done(int result) {
  // Closed while its report is being prepared: the preparation stops.
  if (preparing_) cancel_requested_ = true;
  QDialog::done(result);
}

int PreviewWindow::PageCount() const { return view_->PageCount(); }

bool PreviewWindow::StillPreparing(QString* error) const {
  if (!preparing_) return false;
  if (error) *error = QStringLiteral("报表还在准备中，请稍候。");
  return true;
}

void PreviewWindow::Init() {
  hooks_ = DefaultHooks(this);
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  setSizeGripEnabled(true);
  BuildUi();
  ReportChanged();
  const SessionState& session = Session();
  if (cfg_.zoom)
    SetZoom(*cfg_.zoom);
  else if (session.zoom_chosen)
    SetZoomMode(static_cast<ZoomMode>(session.zoom_mode), session.zoom);
  else
    SetZoomMode(ZoomMode::Opening, 1.0);
  // As large as the screen: a window manager maximizes it at ShowAtSessionSize, and
  // without one it fills the available area all the same.
  QScreen* scr = QGuiApplication::primaryScreen();
  const QRect avail = scr ? scr->availableGeometry() : QRect(0, 0, 1100, 860);
  if (session.sized && !session.maximized) {
    resize(session.size.boundedTo(avail.size()));
  } else {
    setGeometry(avail);
  }
}

void PreviewWindow::ShowAtSessionSize() {
  const SessionState& session = Session();
  if (!session.sized || session.maximized)
    showMaximized();
  else
    show();
}

void PreviewWindow::ForgetSession() { Session() = SessionState{}; }

void PreviewWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ApplyZoomMode();
}

void PreviewWindow::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  SessionState& session = Session();
  session.sized = true;
  session.maximized = isMaximized();
  session.size = session.maximized ? normalGeometry().size() : size();
  if (zoom_mode_ != ZoomMode::Opening && !cfg_.zoom) {
    session.zoom_chosen = true;
    session.zoom_mode = static_cast<int>(zoom_mode_);
    session.zoom = fixed_zoom_;
  }
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::SetHooks(PreviewHooks hooks) {
  PreviewHooks d = DefaultHooks(this);
  // Hooks left empty get the standard dialogs, so the rest of the class can call them without
  // checking.
  if (!hooks.choose_file) hooks.choose_file = d.choose_file;
  if (!hooks.confirm) hooks.confirm = d.confirm;
  if (!hooks.show_error) hooks.show_error = d.show_error;
  hooks_ = std::move(hooks);
}

void PreviewWindow::BuildUi() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* bar = new QToolBar(this);
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  bar->setIconSize(QSize(16, 16));
  QStyle* st = style();

  // `icon_only`: the text is the tool tip (navigation and zoom), so the bar fits a
  // window of ordinary width.
  auto add = [&](const QString& text, QStyle::StandardPixmap icon, const QKeySequence& key, auto slot,
                 bool icon_only = false) {
    QAction* a = bar->addAction(st->standardIcon(icon), text);
    QString tip = text;
    if (!key.isEmpty()) {
      a->setShortcut(key);
      tip += " (" + key.toString(QKeySequence::NativeText) + ")";
    }
    a->setToolTip(tip);
    if (icon_only)
      if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(a))) b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };

  QAction* print = add(QStringLiteral("打印"), QStyle::SP_ComputerIcon, QKeySequence::Print, [this] { Print(); });
  const QIcon printer_icon = QIcon::fromTheme(QStringLiteral("document-print"));
  if (!printer_icon.isNull()) print->setIcon(printer_icon);
  waiting_actions_.push_back(print);
  waiting_actions_.push_back(
      add(QStringLiteral("打开"), QStyle::SP_DialogOpenButton, QKeySequence::Open, [this] { Open(); }));
  waiting_actions_.push_back(
      add(QStringLiteral("保存"), QStyle::SP_DialogSaveButton, QKeySequence::Save, [this] { Save(); }));
  {
    auto* menu = new QMenu(this);
    connect(menu->addAction(QStringLiteral("PDF 文件...")), &QAction::triggered, this, [this] { ExportPdf(); });
    connect(menu->addAction(QStringLiteral("Excel 文件...")), &QAction::triggered, this, [this] { ExportXlsx(); });
    auto* b = new QToolButton(bar);
    b->setText(QStringLiteral("导出"));
    b->setIcon(st->standardIcon(QStyle::SP_FileIcon));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setPopupMode(QToolButton::InstantPopup);
    b->setMenu(menu);
    bar->addWidget(b);
    waiting_widgets_.push_back(b);
  }
  bar->addSeparator();

  add(QStringLiteral("缩小"), QStyle::SP_ArrowDown, QKeySequence::ZoomOut, [this] { ZoomOut(); }, true);
  zoom_box_ = new QComboBox(bar);
  zoom_box_->setEditable(true);
  zoom_box_->setInsertPolicy(QComboBox::NoInsert);
  for (double z : kZoomSteps) zoom_box_->addItem(QStringLiteral("%1%").arg(std::lround(z * 100)), z);
  zoom_box_->addItem(QStringLiteral("页宽"), -1.0);
  zoom_box_->addItem(QStringLiteral("整页"), -2.0);
  zoom_box_->setMinimumContentsLength(5);
  bar->addWidget(zoom_box_);
  connect(zoom_box_, &QComboBox::activated, this, [this](int i) {
    const double z = zoom_box_->itemData(i).toDouble();
    if (z == -1.0)
      FitPageWidth();
    else if (z == -2.0)
      FitWholePage();
    else
      SetZoom(z);
  });
  connect(zoom_box_->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    QString t = zoom_box_->lineEdit()->text().trimmed();
    t.remove(u'%');
    bool ok = false;
    const double pct = t.toDouble(&ok);
    if (ok && pct > 0) SetZoom(pct / 100.0);
    else SetZoom(Zoom());  // restores the shown value
  });
  add(QStringLiteral("放大"), QStyle::SP_ArrowUp, QKeySequence::ZoomIn, [this] { ZoomIn(); }, true);
  bar->addSeparator();

  find_edit_ = new QLineEdit(bar);
  find_edit_->setObjectName(QStringLiteral("findEdit"));
  find_edit_->setPlaceholderText(QStringLiteral("查找"));
  find_edit_->setClearButtonEnabled(true);
  find_edit_->setMaximumWidth(160);
  bar->addWidget(find_edit_);
  auto find = [this] {
    const QString t = find_edit_->text();
    if (t.isEmpty()) return;
    if (!FindNext(t)) hooks_.show_error(QStringLiteral("没有找到“%1”。").arg(t));
  };
  connect(find_edit_, &QLineEdit::returnPressed, this, find);
  QAction* find_next =
      add(QStringLiteral("查找下一个"), QStyle::SP_FileDialogContentsView, QKeySequence(Qt::Key_F3), find, true);
  // F3 on every platform, with the platform's own key for it besides.
  QList<QKeySequence> find_keys{QKeySequence(Qt::Key_F3)};
  for (const QKeySequence& k : QKeySequence::keyBindings(QKeySequence::FindNext))
    if (!find_keys.contains(k)) find_keys << k;
  find_next->setShortcuts(find_keys);
  find_next->setShortcutContext(Qt::WindowShortcut);
  auto* find_key = new QShortcut(QKeySequence::Find, this);
  connect(find_key, &QShortcut::activated, this, [this] {
    find_edit_->setFocus();
    find_edit_->selectAll();
  });

  outline_act_ = bar->addAction(st->standardIcon(QStyle::SP_FileDialogListView), QStringLiteral("大纲"));
  outline_act_->setCheckable(true);
  outline_act_->setObjectName(QStringLiteral("outlineAction"));
  waiting_actions_.push_back(
      add(QStringLiteral("页面设置"), QStyle::SP_FileDialogDetailedView, QKeySequence(), [this] { PageSetup(); }));
  bar->addSeparator();

  add(QStringLiteral("首页"), QStyle::SP_MediaSkipBackward, QKeySequence(Qt::CTRL | Qt::Key_Home),
      [this] { GoToPage(0); }, true);
  add(QStringLiteral("上一页"), QStyle::SP_MediaSeekBackward, QKeySequence(Qt::CTRL | Qt::Key_PageUp),
      [this] { GoToPage(CurrentPage() - 1); }, true);
  page_box_ = new QSpinBox(bar);
  page_box_->setKeyboardTracking(false);
  page_box_->setButtonSymbols(QAbstractSpinBox::NoButtons);
  page_box_->setAlignment(Qt::AlignRight);
  page_box_->setMinimumWidth(50);
  bar->addWidget(page_box_);
  page_count_ = new QLabel(bar);
  bar->addWidget(page_count_);
  connect(page_box_, &QSpinBox::valueChanged, this, [this](int v) {
    if (v - 1 != CurrentPage()) GoToPage(v - 1);
  });
  add(QStringLiteral("下一页"), QStyle::SP_MediaSeekForward, QKeySequence(Qt::CTRL | Qt::Key_PageDown),
      [this] { GoToPage(CurrentPage() + 1); }, true);
  add(QStringLiteral("末页"), QStyle::SP_MediaSkipForward, QKeySequence(Qt::CTRL | Qt::Key_End),
      [this] { GoToPage(PageCount() - 1); }, true);
  bar->addSeparator();
  add(QStringLiteral("关闭"), QStyle::SP_DialogCloseButton, QKeySequence(), [this] { reject(); });
  layout->addWidget(bar);

  splitter_ = new QSplitter(Qt::Horizontal, this);
  outline_ = new QTreeWidget(splitter_);
  outline_->setHeaderHidden(true);
  outline_->setColumnCount(1);
  outline_->header()->setStretchLastSection(true);
  view_ = new PagesView(splitter_);
  splitter_->addWidget(outline_);
  splitter_->addWidget(view_);
  splitter_->setStretchFactor(0, 0);
  splitter_->setStretchFactor(1, 1);
  splitter_->setSizes({200, 900});
  layout->addWidget(splitter_, 1);

  // The progress of a preparation still under way, with its cancel button.
  progress_row_ = new ProgressRow(this);
  progress_row_->setObjectName(QStringLiteral("preparationProgress"));
  connect(progress_row_, &ProgressRow::cancelRequested, this, [this] { cancel_requested_ = true; });
  layout->addWidget(progress_row_);
  progress_row_->hide();

  connect(outline_act_, &QAction::toggled, outline_, &QWidget::setVisible);
  connect(outline_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* it, int) {
    GoToPage(it->data(0, kOutlinePageRole).toInt(), it->data(0, kOutlineYRole).toDouble());
  });
  connect(outline_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* it, int) {
    GoToPage(it->data(0, kOutlinePageRole).toInt(), it->data(0, kOutlineYRole).toDouble());
  });
  connect(view_, &PagesView::currentPageChanged, this, [this](int) { UpdateNavigator(); });
  connect(view_, &PagesView::zoomStepRequested, this, [this](int steps) {
    for (; steps > 0; --steps) ZoomIn();
    for (; steps < 0; ++steps) ZoomOut();
  });
  connect(view_, &PagesView::resized, this, [this] { ApplyZoomMode(); });
  view_->setFocus();
}

// Rebuilds the tree from a flat list by level. For levels 0, 1, 1, 0 the two middle items hang
// under the first, and the last one is a new top item.
void PreviewWindow::LoadOutline() {
  outline_->clear();
  std::vector<QTreeWidgetItem*> parents;  // latest item of each level
  for (const report::OutlineItem& o : rep_->outline) {
    // A negative level counts as the top level.
    const int level = std::max(0, o.level);
    // Drops items at the same level or deeper, which leaves the new item's parent at the end of
    // the list.
    if (static_cast<int>(parents.size()) > level) parents.resize(level);
    QTreeWidgetItem* item;
    if (parents.empty())
      item = new QTreeWidgetItem(outline_);
    else
      item = new QTreeWidgetItem(parents.back());
    item->setText(0, Q(o.text));
    item->setData(0, kOutlinePageRole, o.page);
    item->setData(0, kOutlineYRole, o.y_mm);
    // A skipped level hangs the item under the deepest one there is.
    while (static_cast<int>(parents.size()) < level) parents.push_back(item);
    parents.push_back(item);
  }
}

void PreviewWindow::ReportChanged() {
  setWindowTitle(Q(cfg_.title.empty() ? rep_->title : cfg_.title));
  match_page_ = match_object_ = -1;
  view_->SetReport(rep_);
  view_->SetHighlight(-1, {});
  LoadOutline();
  // The outline is shown when the report has one; without one its button is off.
  const bool has_outline = !rep_->outline.empty();
  outline_act_->setEnabled(has_outline);
  outline_act_->setChecked(has_outline);
  outline_->setVisible(has_outline);
  // The printer starts with the paper and orientation of the first page.
  if (!rep_->pages.empty()) {
    const auto& pg = rep_->pages.front();
    printer_->setPageSize(QPageSize(QSizeF(std::min(pg.width_mm, pg.height_mm), std::max(pg.width_mm, pg.height_mm)),
                                    QPageSize::Millimeter));
    printer_->setPageOrientation(pg.width_mm > pg.height_mm ? QPageLayout::Landscape : QPageLayout::Portrait);
  }
  page_box_->blockSignals(true);
  page_box_->setRange(rep_->pages.empty() ? 0 : 1, std::max(1, PageCount()));
  page_box_->blockSignals(false);
  UpdateNavigator();
}

void PreviewWindow::UpdateNavigator() {
  // While the report is prepared, the count grows and is marked as not final.
  page_count_->setText(preparing_ ? QStringLiteral(" / %1… ").arg(PageCount()) : QStringLiteral(" / %1 ").arg(PageCount()));
  page_box_->blockSignals(true);
  page_box_->setValue(CurrentPage() + 1);
  page_box_->blockSignals(false);
  zoom_box_->lineEdit()->setText(QStringLiteral("%1%").arg(std::lround(Zoom() * 100)));
}

double PreviewWindow::Zoom() const { return view_->Zoom(); }

void PreviewWindow::SetZoom(double zoom) { SetZoomMode(ZoomMode::Fixed, zoom); }

void PreviewWindow::FitPageWidth() { SetZoomMode(ZoomMode::PageWidth, Zoom()); }

void PreviewWindow::FitWholePage() { SetZoomMode(ZoomMode::WholePage, Zoom()); }

void PreviewWindow::SetZoomMode(ZoomMode mode, double zoom) {
  zoom_mode_ = mode;
  fixed_zoom_ = std::clamp(zoom, 0.1, 8.0);
  ApplyZoomMode();
}

void PreviewWindow::ApplyZoomMode() {
  // A fitted zoom waits for the window's real size (it is applied again when shown).
  if (applying_zoom_ || (zoom_mode_ != ZoomMode::Fixed && !isVisible())) return;
  applying_zoom_ = true;
  switch (zoom_mode_) {
    case ZoomMode::Opening:
      // 100 %, or less where the page's whole width would not show.
      view_->SetZoom(std::min(1.0, view_->FitWidthZoom()));
      break;
    case ZoomMode::Fixed: view_->SetZoom(fixed_zoom_); break;
    case ZoomMode::PageWidth: view_->SetZoom(view_->FitWidthZoom()); break;
    case ZoomMode::WholePage: view_->SetZoom(view_->FitPageZoom()); break;
  }
  applying_zoom_ = false;
  UpdateNavigator();
}

// From 1.21 this goes to 1.25 and ZoomOut goes to 1.0. The small margin keeps a zoom that equals a
// step, apart from rounding, from being chosen again. Above the last step nothing happens.
void PreviewWindow::ZoomIn() {
  const double z = Zoom();
  for (double s : kZoomSteps)
    if (s > z + 1e-9) return SetZoom(s);
}

// Mirror of ZoomIn; at or below the smallest step the zoom stays as it is.
void PreviewWindow::ZoomOut() {
  const double z = Zoom();
  for (auto it = std::rbegin(kZoomSteps); it != std::rend(kZoomSteps); ++it)
    if (*it < z - 1e-9) return SetZoom(*it);
}

int PreviewWindow::CurrentPage() const { return view_->CurrentPage(); }

void PreviewWindow::GoToPage(int page, double y_mm) {
  if (PageCount() == 0) return;
  view_->ScrollToPage(std::clamp(page, 0, PageCount() - 1), y_mm);
  UpdateNavigator();
}

bool PreviewWindow::FindNext(const QString& text) {
  if (text.isEmpty() || PageCount() == 0) return false;
  int page = match_page_, obj = match_object_ + 1;
  if (text != last_find_ || match_page_ < 0) {
    // A new search starts at the page on screen.
    last_find_ = text;
    page = std::max(0, CurrentPage());
    obj = 0;
  }
  for (; page < PageCount(); ++page, obj = 0) {
    const auto& objs = rep_->pages[page].objects;
    for (; obj < static_cast<int>(objs.size()); ++obj) {
      const auto& o = objs[obj];
      if (o.kind() != report::PreparedObject::Kind::Memo) continue;
      if (SearchText(o).contains(text, Qt::CaseInsensitive)) {
        match_page_ = page;
        match_object_ = obj;
        view_->SetHighlight(page, QRectF(o.x(), o.y(), o.w(), o.h()));
        UpdateNavigator();
        return true;
      }
    }
  }
  match_page_ = match_object_ = -1;
  view_->SetHighlight(-1, {});
  return false;
}

bool PreviewWindow::MayWrite(const QString& path, QString* error) {
  if (error) error->clear();
  if (StillPreparing(error)) return false;
  if (!cfg_.ask_before_overwrite || !QFileInfo::exists(path)) return true;
  return hooks_.confirm(QStringLiteral("%1 已存在。\n要替换它吗？").arg(QDir::toNativeSeparators(path)));
}

bool PreviewWindow::ExportPdfTo(const QString& path, QString* error) {
  if (!MayWrite(path, error)) return false;
  BusyCursor busy;
  try {
    render::ExportPdf(*rep_, path.toStdString());
    return true;
  } catch (const rt::EAbort&) {
    return false;  // cancelled: no file, nothing to say
  } catch (const std::exception& e) {
    if (error) *error = QString::fromUtf8(e.what());
    return false;
  }
}

bool PreviewWindow::ExportXlsxTo(const QString& path, QString* error) {
  if (!MayWrite(path, error)) return false;
  BusyCursor busy;
  try {
    render::ExportXlsx(*rep_, path.toStdString());
    return true;
  } catch (const rt::EAbort&) {
    return false;
  } catch (const std::exception& e) {
    if (error) *error = QString::fromUtf8(e.what());
    return false;
  }
}

bool PreviewWindow::SaveTo(const QString& path, QString* error) {
  if (StillPreparing(error)) return false;
  BusyCursor busy;
  std::string err;
  if (SaveReportFile(*rep_, path.toStdString(), &err)) return true;
  if (error) *error = Q(err);
  return false;
}

bool PreviewWindow::OpenFrom(const QString& path, QString* error) {
  if (StillPreparing(error)) return false;
  BusyCursor busy;
  std::string err;
  report::PreparedReport rep;
  if (!LoadReportFile(path.toStdString(), &rep, &err)) {
    if (error) *error = Q(err);
    return false;
  }
  owned_ = std::move(rep);
  rep_ = &owned_;
  cfg_.title.clear();  // the window shows the opened report's own title
  ReportChanged();
  ApplyZoomMode();
  return true;
}

QPrinter& PreviewWindow::Printer() { return *printer_; }

void PreviewWindow::ShowError(const QString& msg) {
  // An empty text stands for a declined overwrite and shows nothing.
  if (!msg.isEmpty()) hooks_.show_error(msg);
}

QString PreviewWindow::ChooseFile(PreviewHooks::FileKind kind, const QString& suggested) {
  const QString path = hooks_.choose_file(kind, suggested);
  // Remembered as soon as a file is chosen, even if writing or reading it fails later.
  if (!path.isEmpty()) LastFolder() = QFileInfo(path).absolutePath();
  return path;
}

void PreviewWindow::Print() {
  if (rep_->pages.empty()) return;
  // The dialog works on the window's own printer, so its settings are still there the next time.
  QPrintDialog dlg(printer_.get(), this);
  dlg.setWindowTitle(QStringLiteral("打印"));
  dlg.setMinMax(1, PageCount());
  dlg.setOption(QAbstractPrintDialog::PrintCurrentPage, true);
  if (dlg.exec() != QDialog::Accepted) return;
  QString err;
  if (!PrintWith(*printer_, &err)) ShowError(err);
}

bool PreviewWindow::PrintWith(QPrinter& printer, QString* error) {
  if (StillPreparing(error)) return false;
  if (rep_->pages.empty()) return true;
  // The page range is the printing routine's; the current page is one page of it.
  if (printer.printRange() == QPrinter::CurrentPage) {
    const int page = std::max(0, CurrentPage()) + 1;
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(page, page);
  }
  try {
    BusyCursor busy;
    if (print_paper_) PrintFitted(printer);
    else render::PrintReport(*rep_, printer);
    return true;
  } catch (const rt::EAbort&) {
    return false;
  } catch (const std::exception& e) {
    if (error) *error = QString::fromUtf8(e.what());
    return false;
  }
}

// An empty value goes back to printing without fitting.
void PreviewWindow::SetPrintPaper(std::optional<QPageLayout> paper) { print_paper_ = std::move(paper); }

void PreviewWindow::PrintFitted(QPrinter& printer) {
  // The paper chosen in page setup: every page is scaled down to fit its printable area
  // (never enlarged) and centred on it.
  const int n = PageCount();
  int first = 0, last = n - 1;
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    first = std::clamp(printer.fromPage() - 1, 0, n - 1);
    last = printer.toPage() > 0 ? std::clamp(printer.toPage() - 1, first, n - 1) : n - 1;
  }
  printer.setFullPage(false);
  printer.setDocName(Q(rep_->title));
  if (!printer.setPageLayout(*print_paper_)) {
    printer.setPageSize(print_paper_->pageSize());
    printer.setPageOrientation(print_paper_->orientation());
  }
  QPainter painter;
  if (!painter.begin(&printer)) throw std::runtime_error("打印失败：无法启动打印机");
  rt::Progress progress("正在打印…");
  try {
    PrintFittedPages(printer, painter, first, last);
  } catch (const rt::EAbort&) {
    printer.abort();  // cancelled: nothing goes to the printer
    throw;
  }
  if (!painter.end()) throw std::runtime_error("打印失败");
}

void PreviewWindow::PrintFittedPages(QPrinter& printer, QPainter& painter, int first, int last) {
  for (int i = first; i <= last; ++i) {
    if (i > first && !printer.newPage()) {
      painter.end();
      throw std::runtime_error("打印失败：无法开始新的一页");
    }
    const report::PreparedPage& pg = rep_->pages[i];
    const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
    const double dev_per_mm = printer.logicalDpiX() / 25.4;
    const double w = pg.width_mm * dev_per_mm, h = pg.height_mm * dev_per_mm;
    const double scale = std::min({1.0, area.width() / w, area.height() / h});
    painter.save();
    painter.translate((area.width() - w * scale) / 2, (area.height() - h * scale) / 2);
    painter.scale(scale, scale);
    render::PaintPage(painter, pg, dev_per_mm);
    painter.restore();
    rt::ProgressStep(i - first + 1, last - first + 1);
  }
}

void PreviewWindow::PageSetup() {
  // Our own dialog: the system's needs a printer driver, and there may be none.
  PageSetupDialog dlg(print_paper_ ? *print_paper_ : printer_->pageLayout(), this);
  // Accepted, the paper is used for printing: pages that do not fit are scaled down.
  if (dlg.exec() != QDialog::Accepted) return;
  const QPageLayout layout = dlg.Layout();
  printer_->setPageLayout(layout);
  SetPrintPaper(layout);
}

void PreviewWindow::ExportPdf() {
  QString path = ChooseFile(PreviewHooks::FileKind::Pdf, SuggestedName(*rep_, "pdf"));
  if (path.isEmpty()) return;
  // Added before ExportPdfTo so that the overwrite question is about the final name. "sales"
  // becomes "sales.pdf", while "sales.v2" already has a suffix and stays as typed.
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
  QString err;
  if (!ExportPdfTo(path, &err)) ShowError(err);
}

void PreviewWindow::ExportXlsx() {
  QString path = ChooseFile(PreviewHooks::FileKind::Excel, SuggestedName(*rep_, "xlsx"));
  if (path.isEmpty()) return;
  // Follows the same suffix rule as the PDF export.
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".xlsx");
  QString err;
  if (!ExportXlsxTo(path, &err)) ShowError(err);
}

void PreviewWindow::Save() {
  // The report's own suffix serves both the suggested name and the completion of a name typed
  // without one.
  QString path = ChooseFile(PreviewHooks::FileKind::ReportSave, SuggestedName(*rep_, kReportFileSuffix));
  if (path.isEmpty()) return;
  if (QFileInfo(path).suffix().isEmpty()) path += '.' + QLatin1String(kReportFileSuffix);
  QString err;
  if (!SaveTo(path, &err)) ShowError(err);
}

void PreviewWindow::Open() {
  // The suggestion mainly supplies the starting folder; the standard dialog ignores its file name
  // when opening.
  const QString path = ChooseFile(PreviewHooks::FileKind::ReportOpen, SuggestedName(*rep_, kReportFileSuffix));
  if (path.isEmpty()) return;
  QString err;
  // On failure the window keeps showing the present report.
  if (!OpenFrom(path, &err)) ShowError(err);
}

}  // namespace qtui
