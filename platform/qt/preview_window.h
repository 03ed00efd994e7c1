#pragma once
// The report preview window: the prepared pages one under another, with zoom, a page
// navigator, the outline, find, page setup, print, export to PDF and Excel, and save and
// open of prepared reports. Only the pages on screen are painted.
//
// It opens as large as the screen at 100 %, or smaller where the widest page would not
// show its whole width (A4 landscape, A3); the zoom follows the window's size until the
// user chooses one. The zoom and the window size the user leaves a preview with are
// those of the next preview in the same session.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QDialog>
#include <QPageLayout>
#include <QString>

#include "platform/report/prepared.h"
#include "platform/runtime/application.h"

class QAction;
class QLabel;
class QLineEdit;
class QPainter;
class QPrinter;
class QSpinBox;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class QComboBox;

namespace qtui {

class PagesView;
class ProgressRow;

struct PreviewConfig {
  // The plain editions ask before an export overwrites an existing file; the _N and _J
  // editions overwrite without asking.
  bool ask_before_overwrite = true;
  // A fixed zoom (1.0 = 100 %); none: the session's last choice, else the opening zoom.
  std::optional<double> zoom;
  std::string title;  // window title; empty: the report's title
};

// What the window asks the user through dialogs. Tests replace these; the defaults
// open QFileDialog and QMessageBox windows.
struct PreviewHooks {
  enum class FileKind { Pdf, Excel, ReportSave, ReportOpen };
  // The chosen path, or an empty text when the user cancelled.
  std::function<QString(FileKind, const QString& suggested)> choose_file;
  // Yes/no question; true for yes.
  std::function<bool(const QString& question)> confirm;
  std::function<void(const QString& message)> show_error;
};

class PreviewWindow : public QDialog {
  Q_OBJECT

 public:
  PreviewWindow(report::PreparedReport rep, PreviewConfig cfg, QWidget* parent = nullptr);
  ~PreviewWindow() override;

  // Shows a report that the caller keeps alive while the window lives (no copy: a large
  // report is not held twice).
  PreviewWindow(const report::PreparedReport* borrowed, PreviewConfig cfg, QWidget* parent = nullptr);

  // A report still being prepared: `live` holds its pages so far, of which the first
  // `ready` are complete. The window shows those, with the preparation's progress and
  // "取消"; print, export, save and open wait for the end, find searches what is ready.
  // Closing the window or "取消" asks the preparation to stop (CancelRequested).
  PreviewWindow(const report::PreparedReport* live, int ready, PreviewConfig cfg, QWidget* parent = nullptr);
  bool Preparing() const { return preparing_; }
  // More pages are complete (`live` may have moved since: it is read again).
  void PagesReady(const report::PreparedReport* live, int ready);
  void ShowPreparationProgress(const rt::ProgressInfo& info);
  // The preparation ended: `prepared` is the whole report, kept alive by the caller.
  void PreparationDone(const report::PreparedReport* prepared);
  bool CancelRequested() const { return cancel_requested_; }
  void done(int result) override;

  const report::PreparedReport& Report() const { return *rep_; }
  void SetHooks(PreviewHooks hooks);

  // Zoom: 1.0 is 100 %. Clamped to 10 % .. 800 %. A zoom set here is kept when the
  // window is resized; the fitted ones ("页宽", "整页") follow the window's size.
  double Zoom() const;
  void SetZoom(double zoom);
  void ZoomIn();
  void ZoomOut();
  void FitPageWidth();
  void FitWholePage();

  // Shows the window at the size of the last preview of the session, or maximized on
  // its screen the first time.
  void ShowAtSessionSize();
  // Forgets the session's zoom and window size (for tests).
  static void ForgetSession();

  // Navigator; pages are 0-based here and shown 1-based.
  int PageCount() const;
  int CurrentPage() const;
  void GoToPage(int page, double y_mm = 0);

  // Find: the next memo after the current match whose text contains `text` (ignoring
  // case); it is highlighted and scrolled into view. Returns false when there is none
  // after the current one (the search then starts again from the first page next time).
  bool FindNext(const QString& text);
  // The current match: page and object index, or -1 when none.
  int MatchPage() const { return match_page_; }
  int MatchObject() const { return match_object_; }

  // The file actions without dialogs. Each returns false and sets *error on failure.
  // Exports obey the overwrite rule of the configuration (asking through the hooks).
  bool ExportPdfTo(const QString& path, QString* error);
  bool ExportXlsxTo(const QString& path, QString* error);
  bool SaveTo(const QString& path, QString* error);
  bool OpenFrom(const QString& path, QString* error);

  // Prints on `printer` as its settings say (all pages, a page range, or the page on
  // screen for QPrinter::CurrentPage). Print() asks for them through QPrintDialog.
  // Without a paper chosen in page setup every page prints on its own paper size; with
  // one, pages are printed on that paper, scaled down to fit where they are larger.
  bool PrintWith(QPrinter& printer, QString* error);
  void SetPrintPaper(std::optional<QPageLayout> paper);
  const std::optional<QPageLayout>& PrintPaper() const { return print_paper_; }

  // The printer used by page setup and print (its paper and orientation persist).
  QPrinter& Printer();

  // The outline tree and its button (for tests).
  QTreeWidget* OutlineTree() const { return outline_; }
  QAction* OutlineAction() const { return outline_act_; }

 public slots:
  void Print();
  void PageSetup();
  void ExportPdf();
  void ExportXlsx();
  void Save();
  void Open();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  enum class ZoomMode { Opening, Fixed, PageWidth, WholePage };
  void SetZoomMode(ZoomMode mode, double zoom);
  void ApplyZoomMode();
  void BuildUi();
  void LoadOutline();
  void ReportChanged();
  void UpdateNavigator();
  bool MayWrite(const QString& path, QString* error);
  void PrintFitted(QPrinter& printer);
  void PrintFittedPages(QPrinter& printer, QPainter& painter, int first, int last);
  void ShowError(const QString& msg);
  QString ChooseFile(PreviewHooks::FileKind kind, const QString& suggested);

  void Init();
  void SetWaitingActionsEnabled(bool on);
  bool StillPreparing(QString* error) const;

  report::PreparedReport owned_;             // the report when the window holds its own
  const report::PreparedReport* rep_ = nullptr;  // the report shown
  PreviewConfig cfg_;
  PreviewHooks hooks_;
  std::unique_ptr<QPrinter> printer_;
  std::optional<QPageLayout> print_paper_;
  PagesView* view_ = nullptr;
  QTreeWidget* outline_ = nullptr;
  QSpinBox* page_box_ = nullptr;
  QLabel* page_count_ = nullptr;
  QComboBox* zoom_box_ = nullptr;
  QLineEdit* find_edit_ = nullptr;
  QSplitter* splitter_ = nullptr;
  QAction* outline_act_ = nullptr;
  ZoomMode zoom_mode_ = ZoomMode::Opening;
  double fixed_zoom_ = 1.0;
  bool applying_zoom_ = false;
  QString last_find_;
  int match_page_ = -1;
  int match_object_ = -1;
  bool preparing_ = false;
  bool cancel_requested_ = false;
  std::vector<QAction*> waiting_actions_;  // wait for the end of a preparation
  std::vector<QWidget*> waiting_widgets_;
  ProgressRow* progress_row_ = nullptr;
};

}  // namespace qtui
