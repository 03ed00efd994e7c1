// The preview window: navigator, zoom, outline, find, painting only what is on screen,
// save and open, exports and the overwrite rule of the editions.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>
#include <unistd.h>
#include <fstream>

#include "platform/qt/pages_view.h"
#include "platform/qt/preview_window.h"
#include "platform/qt/report_file.h"
#include "platform/render/export.h"
#include "tests/qt/fixtures.h"

namespace {

namespace fs = std::filesystem;

// One folder per process: the plain and the sanitizer builds may run at once.
fs::path ProcessDir() { return fs::path(::testing::TempDir()) / ("qt_preview_" + std::to_string(::getpid())); }

fs::path TestDir(const char* name) {
  fs::path d = ProcessDir() / name;
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

// At a fixed 100 %, so that positions on screen are known.
qtui::PreviewConfig Config(bool ask_before_overwrite) {
  qtui::PreviewConfig c;
  c.ask_before_overwrite = ask_before_overwrite;
  c.zoom = 1.0;
  return c;
}

// Records what the window asked; answers from the test.
struct FakeUser {
  QString file;          // path to return from a file dialog
  bool answer = false;   // answer to a yes/no question
  QStringList questions, errors;
  QString suggested;  // what the last file dialog was offered
  int file_dialogs = 0;
  qtui::PreviewHooks Hooks() {
    qtui::PreviewHooks h;
    h.choose_file = [this](qtui::PreviewHooks::FileKind, const QString& offered) {
      ++file_dialogs;
      suggested = offered;
      return file;
    };
    h.confirm = [this](const QString& q) {
      questions << q;
      return answer;
    };
    h.show_error = [this](const QString& m) { errors << m; };
    return h;
  }
};

struct PreviewFixture : ::testing::Test {
  static void TearDownTestSuite() { fs::remove_all(ProcessDir()); }
  void SetUp() override { qtui::PreviewWindow::ForgetSession(); }
  void TearDown() override { qtui::PreviewWindow::ForgetSession(); }
  std::unique_ptr<qtui::PreviewWindow> Open(int pages, bool ask = true) {
    auto w = std::make_unique<qtui::PreviewWindow>(qttest::SampleReport(pages),
                                                   Config(ask));
    w->SetHooks(user.Hooks());
    w->resize(1000, 800);
    w->show();
    QApplication::processEvents();
    return w;
  }
  qtui::PagesView* View(qtui::PreviewWindow& w) { return w.findChild<qtui::PagesView*>(); }
  FakeUser user;
};

TEST_F(PreviewFixture, OpensAtFullSizeOnTheFirstPage) {
  auto w = Open(5);
  EXPECT_DOUBLE_EQ(w->Zoom(), 1.0);
  EXPECT_EQ(w->PageCount(), 5);
  EXPECT_EQ(w->CurrentPage(), 0);
  EXPECT_EQ(w->windowTitle(), QString("科目发生额及余额表"));
  // 100 %: an A4 page is as wide on screen as on paper at the screen's resolution.
  EXPECT_NEAR(View(*w)->PxPerMm(), View(*w)->logicalDpiX() / 25.4, 1e-9);
}

report::PreparedReport SizedReport(int pages, double width_mm, double height_mm) {
  report::PreparedReport rep = qttest::SampleReport(pages);
  for (auto& pg : rep.pages) {
    pg.width_mm = width_mm;
    pg.height_mm = height_mm;
    pg.landscape = width_mm > height_mm;
  }
  return rep;
}

// The page's whole width is on screen, and its left edge at the left.
void ExpectWholeWidthShows(qtui::PreviewWindow& w, double width_mm) {
  auto* view = w.findChild<qtui::PagesView*>();
  ASSERT_NE(view, nullptr);
  EXPECT_LE(width_mm * view->PxPerMm(), view->viewport()->width());
  EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
}

// With no zoom of its own the preview opens at 100 %, or at the zoom that shows the
// page's whole width where 100 % would cut it off (A4 landscape, A3).
TEST_F(PreviewFixture, OpensShowingThePagesWholeWidth) {
  struct Case {
    const char* paper;
    double w, h;
  };
  const Case cases[] = {{"A4", 210, 297}, {"A4 landscape", 297, 210}, {"A3 landscape", 420, 297},
                        {"A3", 297, 420}, {"A5", 148, 210}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paper);
    qtui::PreviewWindow w(SizedReport(3, c.w, c.h), qtui::PreviewConfig{});
    w.resize(1200, 800);
    w.show();
    QApplication::processEvents();
    auto* view = View(w);
    const double fit = view->FitWidthZoom();
    EXPECT_DOUBLE_EQ(w.Zoom(), std::min(1.0, fit));
    ExpectWholeWidthShows(w, c.w);
    EXPECT_EQ(w.CurrentPage(), 0);
    w.hide();
    qtui::PreviewWindow::ForgetSession();
  }
}

// The opening zoom and the fitted ones follow the window's size; a zoom the user set
// stays.
TEST_F(PreviewFixture, FittedZoomFollowsTheWindow) {
  qtui::PreviewWindow w(SizedReport(3, 420, 297), qtui::PreviewConfig{});
  w.resize(1200, 800);
  w.show();
  QApplication::processEvents();
  const double wide = w.Zoom();
  w.resize(800, 700);
  QApplication::processEvents();
  EXPECT_LT(w.Zoom(), wide);
  ExpectWholeWidthShows(w, 420);
  w.SetZoom(0.75);
  w.resize(1000, 700);
  QApplication::processEvents();
  EXPECT_DOUBLE_EQ(w.Zoom(), 0.75);
  w.FitWholePage();
  w.resize(900, 900);
  QApplication::processEvents();
  auto* view = View(w);
  EXPECT_LE(297 * view->PxPerMm(), view->viewport()->height());
  EXPECT_LE(420 * view->PxPerMm(), view->viewport()->width());
  w.FitPageWidth();
  w.resize(1300, 900);
  QApplication::processEvents();
  EXPECT_NEAR(420 * view->PxPerMm(), view->viewport()->width(), 60);
  ExpectWholeWidthShows(w, 420);
}

// The next preview of the session opens with the zoom and the size the user left the
// last one with; the first one fills the screen.
TEST_F(PreviewFixture, SessionKeepsTheLastZoomAndSize) {
  const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
  {
    qtui::PreviewWindow first(SizedReport(2, 297, 210), qtui::PreviewConfig{});
    first.ShowAtSessionSize();
    QApplication::processEvents();
    EXPECT_EQ(first.frameGeometry(), avail);
    ExpectWholeWidthShows(first, 297);
    first.showNormal();
    first.resize(700, 500);
    first.SetZoom(0.5);
    QApplication::processEvents();
    first.close();
  }
  qtui::PreviewWindow second(SizedReport(2, 210, 297), qtui::PreviewConfig{});
  second.ShowAtSessionSize();
  QApplication::processEvents();
  EXPECT_EQ(second.size(), QSize(700, 500));
  EXPECT_DOUBLE_EQ(second.Zoom(), 0.5);
  second.FitPageWidth();
  second.close();
  qtui::PreviewWindow third(SizedReport(2, 420, 297), qtui::PreviewConfig{});
  third.ShowAtSessionSize();
  QApplication::processEvents();
  ExpectWholeWidthShows(third, 420);  // "页宽" again, on this report's page
  EXPECT_NEAR(420 * View(third)->PxPerMm(), View(third)->viewport()->width(), 60);
}

// F3 goes to the next match as Enter in the find field does, wherever the focus is.
TEST_F(PreviewFixture, F3FindsTheNextMatch) {
  auto w = Open(3);
  auto* edit = w->findChild<QLineEdit*>("findEdit");
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  QTest::keyClicks(edit, "1001");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(w->MatchPage(), 0);
  QTest::keyClick(edit, Qt::Key_F3);
  EXPECT_EQ(w->MatchPage(), 1);
  View(*w)->setFocus();
  QTest::keyClick(View(*w), Qt::Key_F3);
  EXPECT_EQ(w->MatchPage(), 2);
  EXPECT_TRUE(user.errors.isEmpty());
  QTest::keyClick(View(*w), Qt::Key_F3);  // no more: said so
  EXPECT_EQ(user.errors.size(), 1);
}

// The outline button works only for a report that has an outline.
TEST_F(PreviewFixture, OutlineButtonIsOffWithoutAnOutline) {
  auto dir = TestDir("outline");
  report::PreparedReport flat = qttest::SampleReport(2);
  flat.outline.clear();
  qtui::PreviewWindow w(flat, Config(true));
  w.SetHooks(user.Hooks());
  w.show();
  QApplication::processEvents();
  EXPECT_FALSE(w.OutlineAction()->isEnabled());
  EXPECT_FALSE(w.OutlineTree()->isVisible());
  // A report file with an outline, opened in the same window, turns it on.
  const std::string path = (dir / "with.nrp").string();
  std::string err;
  ASSERT_TRUE(qtui::SaveReportFile(qttest::SampleReport(2), path, &err)) << err;
  QString qerr;
  ASSERT_TRUE(w.OpenFrom(QString::fromStdString(path), &qerr)) << qerr.toStdString();
  QApplication::processEvents();
  EXPECT_TRUE(w.OutlineAction()->isEnabled());
  EXPECT_TRUE(w.OutlineAction()->isChecked());
  EXPECT_TRUE(w.OutlineTree()->isVisible());
  w.OutlineAction()->trigger();
  EXPECT_FALSE(w.OutlineTree()->isVisible());
}

TEST_F(PreviewFixture, NavigatorMovesAndClamps) {
  auto w = Open(6);
  struct Step {
    int go_to;
    int expect;
  };
  const Step steps[] = {{3, 3}, {5, 5}, {9, 5}, {0, 0}, {-4, 0}, {2, 2}};
  for (const Step& s : steps) {
    w->GoToPage(s.go_to);
    QApplication::processEvents();
    EXPECT_EQ(w->CurrentPage(), s.expect) << "go to " << s.go_to;
  }
}

TEST_F(PreviewFixture, ZoomStepsAndLimits) {
  auto w = Open(2);
  w->ZoomIn();
  EXPECT_DOUBLE_EQ(w->Zoom(), 1.25);
  w->ZoomOut();
  w->ZoomOut();
  EXPECT_DOUBLE_EQ(w->Zoom(), 0.75);
  w->SetZoom(100);
  EXPECT_DOUBLE_EQ(w->Zoom(), 8.0);
  w->ZoomIn();
  EXPECT_DOUBLE_EQ(w->Zoom(), 8.0);
  w->SetZoom(0);
  EXPECT_DOUBLE_EQ(w->Zoom(), 0.1);
  // Zooming keeps the page on screen.
  w->SetZoom(1.0);
  w->GoToPage(1);
  w->SetZoom(2.0);
  EXPECT_EQ(w->CurrentPage(), 1);
}

TEST_F(PreviewFixture, PaintsOnlyThePagesOnScreen) {
  auto w = Open(200);
  auto* view = View(*w);
  w->GoToPage(120);
  view->viewport()->repaint();
  const auto& painted = view->LastPaintedPages();
  ASSERT_FALSE(painted.empty());
  EXPECT_LE(painted.size(), 3u);
  EXPECT_NE(std::find(painted.begin(), painted.end(), 120), painted.end());
  for (int p : painted) EXPECT_NEAR(p, 120, 1);
}

TEST_F(PreviewFixture, OutlineFollowsLevelsAndGoesToItsPage) {
  auto w = Open(3);
  QTreeWidget* tree = w->OutlineTree();
  ASSERT_EQ(tree->topLevelItemCount(), 3);
  EXPECT_EQ(tree->topLevelItem(2)->text(0), QString("第3页"));
  ASSERT_EQ(tree->topLevelItem(2)->childCount(), 1);
  EXPECT_EQ(tree->topLevelItem(2)->child(0)->text(0), QString("1001-库存现金"));
  emit tree->itemClicked(tree->topLevelItem(2), 0);
  EXPECT_EQ(w->CurrentPage(), 2);
  emit tree->itemClicked(tree->topLevelItem(0)->child(0), 0);
  EXPECT_EQ(w->CurrentPage(), 0);
}

TEST_F(PreviewFixture, FindGoesFromMatchToMatchAcrossPages) {
  auto w = Open(3);
  // "库存现金" is on every page once; the amounts differ by page.
  for (int page = 0; page < 3; ++page) {
    ASSERT_TRUE(w->FindNext("库存现金")) << page;
    EXPECT_EQ(w->MatchPage(), page);
    EXPECT_EQ(w->CurrentPage(), page);
  }
  EXPECT_FALSE(w->FindNext("库存现金"));
  EXPECT_EQ(w->MatchPage(), -1);
  // A new search starts on the page on screen; case is ignored.
  w->GoToPage(1);
  ASSERT_TRUE(w->FindNext("页3金额"));
  EXPECT_EQ(w->MatchPage(), 2);
  EXPECT_FALSE(w->FindNext("no such text"));
  EXPECT_FALSE(w->FindNext(""));
}

TEST_F(PreviewFixture, SaveAndOpenRoundTrip) {
  auto dir = TestDir("save_open");
  auto w = Open(4);
  QString err;
  const QString path = QString::fromStdString((dir / "r.nrp").string());
  ASSERT_TRUE(w->SaveTo(path, &err)) << err.toStdString();

  auto other = Open(1);
  ASSERT_TRUE(other->OpenFrom(path, &err)) << err.toStdString();
  EXPECT_EQ(other->PageCount(), 4);
  EXPECT_EQ(other->OutlineTree()->topLevelItemCount(), 4);
  EXPECT_EQ(qtui::EncodeReport(other->Report()), qtui::EncodeReport(w->Report()));
}

TEST_F(PreviewFixture, DamagedFileIsRefusedAndTheReportStays) {
  auto dir = TestDir("damaged");
  const auto path = dir / "bad.nrp";
  {
    std::string bytes = qtui::EncodeReport(qttest::SampleReport(2));
    bytes[bytes.size() / 2] ^= 0x55;
    std::ofstream(path, std::ios::binary) << bytes;
  }
  auto w = Open(3);
  // Through the toolbar's action path: the file dialog answers, the error is shown.
  user.file = QString::fromStdString(path.string());
  w->Open();
  ASSERT_EQ(user.errors.size(), 1);
  EXPECT_FALSE(user.errors[0].isEmpty());
  EXPECT_EQ(w->PageCount(), 3);
  // A file that is not ours at all.
  std::ofstream(dir / "plain.nrp") << "hello";
  user.file = QString::fromStdString((dir / "plain.nrp").string());
  w->Open();
  EXPECT_EQ(user.errors.size(), 2);
  EXPECT_EQ(w->PageCount(), 3);
  // Cancelling the file dialog does nothing.
  user.file.clear();
  w->Open();
  EXPECT_EQ(user.errors.size(), 2);
}

std::string Pdftotext(const fs::path& pdf) {
  QProcess p;
  p.start("pdftotext", {"-layout", QString::fromStdString(pdf.string()), "-"});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return "<pdftotext failed>";
  return p.readAllStandardOutput().toStdString();
}

int PdfPages(const fs::path& pdf) {
  QProcess p;
  p.start("pdfinfo", {QString::fromStdString(pdf.string())});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return -1;
  for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
    if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
  return -1;
}

TEST_F(PreviewFixture, PdfExportIsTheRenderedDocument) {
  auto dir = TestDir("pdf");
  auto w = Open(3);
  user.file = QString::fromStdString((dir / "preview.pdf").string());
  w->ExportPdf();
  ASSERT_TRUE(user.errors.isEmpty()) << user.errors.join("; ").toStdString();
  render::ExportPdf(w->Report(), (dir / "direct.pdf").string());
  EXPECT_EQ(PdfPages(dir / "preview.pdf"), 3);
  EXPECT_EQ(PdfPages(dir / "preview.pdf"), PdfPages(dir / "direct.pdf"));
  const std::string text = Pdftotext(dir / "preview.pdf");
  EXPECT_EQ(text, Pdftotext(dir / "direct.pdf"));
  EXPECT_NE(text.find("页3金额1236.50"), std::string::npos) << text;
}

// The plain editions ask before replacing a file; _N and _J replace it silently.
TEST_F(PreviewFixture, OverwriteRuleOfTheEditions) {
  auto dir = TestDir("overwrite");
  const auto path = dir / "out.pdf";
  struct Case {
    const char* what;
    bool ask;
    bool answer;
    int questions;
    bool replaced;
  };
  const Case cases[] = {
      {"plain, user says no", true, false, 1, false},
      {"plain, user says yes", true, true, 1, true},
      {"_N/_J edition", false, false, 0, true},
  };
  for (const Case& c : cases) {
    std::ofstream(path) << "old";
    FakeUser u;
    u.answer = c.answer;
    u.file = QString::fromStdString(path.string());
    qtui::PreviewWindow w(qttest::SampleReport(1), Config(c.ask));
    w.SetHooks(u.Hooks());
    w.ExportPdf();
    EXPECT_EQ(u.questions.size(), c.questions) << c.what;
    EXPECT_TRUE(u.errors.isEmpty()) << c.what << ": " << u.errors.join("; ").toStdString();
    EXPECT_EQ(fs::file_size(path) != 3, c.replaced) << c.what;
  }
  // A new file is written without a question even in the plain editions.
  FakeUser u;
  u.file = QString::fromStdString((dir / "new.xlsx").string());
  qtui::PreviewWindow w(qttest::SampleReport(1), Config(true));
  w.SetHooks(u.Hooks());
  w.ExportXlsx();
  EXPECT_TRUE(u.questions.isEmpty());
  EXPECT_TRUE(u.errors.isEmpty()) << u.errors.join("; ").toStdString();
  EXPECT_TRUE(fs::exists(dir / "new.xlsx"));
}

TEST_F(PreviewFixture, FailedExportIsShown) {
  auto dir = TestDir("failed");
  auto w = Open(1);
  user.file = QString::fromStdString((dir / "no_such_dir" / "x.pdf").string());
  w->ExportPdf();
  EXPECT_EQ(user.errors.size(), 1);
  EXPECT_FALSE(fs::exists(dir / "no_such_dir" / "x.pdf"));
}

}  // namespace

namespace {

// Printing follows the print dialog's range: all pages, pages 2 to 3, the page on screen.
TEST_F(PreviewFixture, PrintsTheChosenPages) {
  auto dir = TestDir("print");
  auto w = Open(5);
  w->GoToPage(3);
  QApplication::processEvents();
  struct Case {
    const char* what;
    QPrinter::PrintRange range;
    int from, to;
    int pages;
    const char* text;  // a text of the first printed page
  };
  const Case cases[] = {
      {"all", QPrinter::AllPages, 0, 0, 5, "页1金额"},
      {"range", QPrinter::PageRange, 2, 3, 2, "页2金额"},
      {"current", QPrinter::CurrentPage, 0, 0, 1, "页4金额"},
  };
  for (const Case& c : cases) {
    const fs::path out = dir / (std::string(c.what) + ".pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(out.string()));
    printer.setPrintRange(c.range);
    if (c.range == QPrinter::PageRange) printer.setFromTo(c.from, c.to);
    QString err;
    ASSERT_TRUE(w->PrintWith(printer, &err)) << c.what << ": " << err.toStdString();
    EXPECT_EQ(PdfPages(out), c.pages) << c.what;
    const std::string text = Pdftotext(out);
    const size_t first_break = text.find('\f');
    EXPECT_NE(text.substr(0, first_break).find(c.text), std::string::npos) << c.what << ": " << text;
  }
}

}  // namespace

namespace {

std::string PdfPageSize(const fs::path& pdf) {
  QProcess p;
  p.start("pdfinfo", {QString::fromStdString(pdf.string())});
  if (!p.waitForFinished(30000)) return {};
  for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
    if (line.startsWith("Page size:")) return line.mid(10).trimmed().toStdString();
  return {};
}

// The paper of page setup: an A3 landscape page printed on A4 portrait paper is scaled
// to fit it; without page setup each page keeps its own paper.
TEST_F(PreviewFixture, PageSetupPaperIsUsedForPrinting) {
  auto dir = TestDir("paper");
  report::PreparedReport rep = qttest::SampleReport(2);
  for (auto& pg : rep.pages) {
    pg.width_mm = 420;
    pg.height_mm = 297;
    pg.landscape = true;
  }
  qtui::PreviewWindow w(rep, qtui::PreviewConfig{});
  auto print = [&](const char* name) {
    const fs::path out = dir / name;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(out.string()));
    QString err;
    EXPECT_TRUE(w.PrintWith(printer, &err)) << err.toStdString();
    return out;
  };
  const fs::path own = print("own.pdf");
  EXPECT_NE(PdfPageSize(own).find("1191 x 842"), std::string::npos) << PdfPageSize(own);
  w.SetPrintPaper(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                              QPageLayout::Millimeter));
  const fs::path fitted = print("fitted.pdf");
  EXPECT_NE(PdfPageSize(fitted).find("595 x 842"), std::string::npos) << PdfPageSize(fitted);
  EXPECT_EQ(PdfPages(fitted), 2);
  EXPECT_NE(Pdftotext(fitted).find("页2金额"), std::string::npos);
}

// Page setup needs no system printer: the paper, orientation and margins chosen are
// those of printing to a PDF file.
TEST_F(PreviewFixture, PageSetupWorksWithoutAPrinter) {
  auto dir = TestDir("setup");
  qtui::PreviewWindow w(SizedReport(2, 420, 297), Config(true));
  w.show();
  QApplication::processEvents();
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->windowTitle(), QString("页面设置"));
    auto* paper = dlg->findChild<QComboBox*>("paper");
    ASSERT_NE(paper, nullptr);
    EXPECT_TRUE(paper->currentText().startsWith("A3")) << paper->currentText().toStdString();
    EXPECT_TRUE(dlg->findChild<QRadioButton*>("landscape")->isChecked());
    paper->setCurrentIndex(paper->findText("A4", Qt::MatchStartsWith));
    dlg->findChild<QRadioButton*>("portrait")->setChecked(true);
    dlg->findChild<QDoubleSpinBox*>("left")->setValue(25);
    dlg->findChild<QDoubleSpinBox*>("top")->setValue(15);
    seen = true;
    dlg->accept();
  });
  w.PageSetup();
  ASSERT_TRUE(seen);
  ASSERT_TRUE(w.PrintPaper().has_value());
  EXPECT_EQ(w.PrintPaper()->pageSize().id(), QPageSize::A4);
  EXPECT_EQ(w.PrintPaper()->orientation(), QPageLayout::Portrait);
  EXPECT_DOUBLE_EQ(w.PrintPaper()->margins(QPageLayout::Millimeter).left(), 25);
  EXPECT_DOUBLE_EQ(w.PrintPaper()->margins(QPageLayout::Millimeter).top(), 15);
  // Printing to a PDF uses it; a second page setup starts from it.
  w.Printer().setOutputFormat(QPrinter::PdfFormat);
  w.Printer().setOutputFileName(QString::fromStdString((dir / "a4.pdf").string()));
  QString err;
  ASSERT_TRUE(w.PrintWith(w.Printer(), &err)) << err.toStdString();
  EXPECT_NE(PdfPageSize(dir / "a4.pdf").find("595 x 842"), std::string::npos) << PdfPageSize(dir / "a4.pdf");
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->findChild<QComboBox*>("paper")->currentText().startsWith("A4"));
    EXPECT_DOUBLE_EQ(dlg->findChild<QDoubleSpinBox*>("left")->value(), 25);
    dlg->reject();  // cancelled: nothing changes
  });
  w.PageSetup();
  EXPECT_EQ(w.PrintPaper()->pageSize().id(), QPageSize::A4);
}

}  // namespace

namespace {

// A report without pages (a broken file, or a report engine fault) shows an empty
// window whose actions do nothing harmful.
TEST_F(PreviewFixture, EmptyReportIsHarmless) {
  qtui::PreviewWindow w(report::PreparedReport{}, qtui::PreviewConfig{});
  w.SetHooks(user.Hooks());
  w.show();
  QApplication::processEvents();
  EXPECT_EQ(w.PageCount(), 0);
  EXPECT_EQ(w.CurrentPage(), -1);
  w.GoToPage(3);
  w.ZoomIn();
  EXPECT_FALSE(w.FindNext("x"));
  QString err;
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString((TestDir("empty") / "e.pdf").string()));
  EXPECT_TRUE(w.PrintWith(printer, &err));
  EXPECT_TRUE(w.OutlineTree()->topLevelItemCount() == 0);
}

}  // namespace

namespace {

// The file dialog offers the report title in the folder used last; a name typed without
// a suffix gets the export's suffix.
TEST_F(PreviewFixture, ExportFileNames) {
  auto dir = TestDir("names");
  auto w = Open(1);
  user.file = QString::fromStdString((dir / "无后缀").string());
  w->ExportPdf();
  EXPECT_TRUE(fs::exists(dir / "无后缀.pdf"));
  w->ExportXlsx();
  EXPECT_TRUE(fs::exists(dir / "无后缀.xlsx"));
  EXPECT_EQ(user.suggested, QString::fromStdString((dir / "科目发生额及余额表.xlsx").string()));
  EXPECT_TRUE(user.errors.isEmpty()) << user.errors.join("; ").toStdString();
}

}  // namespace
