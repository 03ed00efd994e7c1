// Long work in the window host: the preview opens on page 1 while the report is still
// being prepared, and a preparation or a query stops when the user cancels it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "platform/data/memtable.h"
#include "platform/data/query.h"
#include "platform/data/session.h"
#include "platform/qt/pages_view.h"
#include "platform/qt/preview_window.h"
#include "platform/qt/progress_dialog.h"
#include "platform/qt/qt_frontend.h"
#include "platform/report/report.h"
#include "platform/runtime/application.h"
#include "platform/runtime/exceptions.h"
#include "tests/qt/fixtures.h"

namespace {

using report::BandKind;

// The visible window of that class, if any.
template <class W>
W* Visible() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* x = qobject_cast<W*>(w); x && x->isVisible()) return x;
  return nullptr;
}

QPushButton* CancelButtonOf(QWidget* w) { return w->findChild<QPushButton*>(QStringLiteral("cancelButton")); }

// The text of the page-number memo on a page of what the window shows.
std::string PageNoText(const qtui::PreviewWindow& w, int page) {
  for (const auto& o : w.Report().pages.at(page).objects)
    if (o.memo_name() == "PageNoM") return std::string(o.text());
  return "";
}

// A report of one row a page over `rows` rows, with "[Page#]/[TotalPages#]" at the foot
// of every page; `on_row` runs in every row's before-print handler (row numbers from 1).
struct PagedReport {
  std::unique_ptr<data::MemTable> table;
  report::Report rep;
  int rows_printed = 0;
  std::function<void(int row, bool final_pass)> on_row;

  PagedReport(int rows, bool two_pass) {
    std::vector<std::vector<data::Value>> r;
    for (int i = 1; i <= rows; ++i) r.push_back({data::Value(i)});
    table = std::make_unique<data::MemTable>("T", std::vector<std::string>{"N"}, r);
    rep.TwoPass(two_pass).AddDataset("T", *table);
    rep.Handler("Row", [this](report::Script& s) {
      if (s.FinalPass()) ++rows_printed;
      if (on_row) on_row(static_cast<int>(s.Field("T", "N").AsInteger()), s.FinalPass());
    });
    auto& page = rep.AddPage().Paper(100, 30).Margins(0, 0, 0, 0);
    page.AddBand(BandKind::MasterData, "MD", 20).Dataset("T").OnBeforePrint("Row")
        .AddMemo("Row", {0, 0, 50, 10}).Text("[T.\"N\"]");
    page.AddBand(BandKind::PageFooter, "PF", 10).AddMemo("PageNoM", {0, 0, 50, 10}).Text("[Page#]/[TotalPages#]");
  }
};

// `pages` dense ledger pages: 30 rows of ten framed cells with amounts.
report::PreparedReport DenseReport(int pages) {
  report::PreparedReport rep = qttest::SampleReport(1);
  const report::PreparedObject cell = rep.pages[0].objects[3];
  rep.pages.clear();
  rep.outline.clear();
  for (int p = 0; p < pages; ++p) {
    report::PreparedPage& pg = rep.pages.emplace_back();
    for (int r = 0; r < 30; ++r)
      for (int c = 0; c < 10; ++c) {
        report::PreparedObject& o = pg.objects.emplace_back(cell);
        o.set_x(10 + 19 * c);
        o.set_y(10 + 9 * r);
        o.set_w(19);
        o.set_number(p * 1000.0 + r * 10 + c + 0.25);
        o.set_text(std::to_string(p * 1000 + r * 10 + c) + ".25");
        o.set_memo_name("Memo" + std::to_string(c));
      }
  }
  return rep;
}

struct LiveFixture : ::testing::Test {
  qtui::QtFrontend frontend;
  rt::Frontend* previous = nullptr;
  QTimer poll;  // runs `tick` whenever the window host handles its events
  std::function<void()> tick;
  void SetUp() override {
    rt::App().Reset();
    qtui::PreviewWindow::ForgetSession();
    previous = rt::App().SetFrontend(&frontend);
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [this] {
      if (tick) tick();
    });
    poll.start();
  }
  // Clicks "取消" in the progress box once it shows; *clicked tells whether it did.
  void CancelInTheProgressBox(bool* clicked) {
    tick = [clicked] {
      if (*clicked) return;
      if (auto* d = Visible<qtui::ProgressDialog>()) {
        QTest::mouseClick(CancelButtonOf(d), Qt::LeftButton);
        *clicked = true;
      }
    };
  }
  void TearDown() override {
    poll.stop();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    rt::App().SetFrontend(previous);
    rt::App().Reset();
    qtui::PreviewWindow::ForgetSession();
  }
};

TEST_F(LiveFixture, PreviewOpensOnPageOneBeforeTheReportIsPrepared) {
  for (bool two_pass : {false, true}) {
    SCOPED_TRACE(two_pass ? "two passes" : "one pass");
    constexpr int kPages = 40;
    PagedReport r(kPages, two_pass);
    // What the window showed while row 20 of the final pass was being prepared.
    qtui::PreviewWindow* during = nullptr;
    bool preparing = false;
    int shown_pages = 0;
    std::vector<int> painted;
    std::string first_page_no;
    r.on_row = [&](int row, bool final_pass) {
      if (!final_pass) {
        // The first pass only counts: no window yet.
        if (row == 20) {
          EXPECT_EQ(Visible<qtui::PreviewWindow>(), nullptr);
        }
        return;
      }
      if (row != 20) return;
      during = Visible<qtui::PreviewWindow>();
      ASSERT_NE(during, nullptr);
      preparing = during->Preparing();
      shown_pages = during->PageCount();
      painted = during->findChild<qtui::PagesView*>()->LastPaintedPages();
      first_page_no = PageNoText(*during, 0);
    };
    qtui::PreviewWindow* after = nullptr;
    int final_pages = 0;
    std::string final_first_page_no;
    tick = [&] {
      auto* w = Visible<qtui::PreviewWindow>();
      if (!w || w->Preparing()) return;
      after = w;
      final_pages = w->PageCount();
      final_first_page_no = PageNoText(*w, 0);
      w->close();
    };
    rt::PreviewOptions opt;
    opt.title = "试算平衡表";
    r.rep.ShowReport(opt);
    tick = nullptr;

    ASSERT_NE(during, nullptr);
    EXPECT_TRUE(preparing);
    EXPECT_GE(shown_pages, 1);
    EXPECT_LT(shown_pages, 20);  // the page being prepared and those after it are not shown
    ASSERT_FALSE(painted.empty());
    EXPECT_EQ(painted.front(), 0);  // page 1 was on screen
    // The count is pending in one pass; a second pass knows the first one's.
    EXPECT_EQ(first_page_no, two_pass ? "1/40" : "1/…");
    EXPECT_EQ(after, during);  // the same window, now holding the whole report
    EXPECT_EQ(final_pages, kPages);
    EXPECT_EQ(final_first_page_no, "1/40");
    EXPECT_EQ(r.rows_printed, kPages);
  }
}

TEST_F(LiveFixture, CancelStopsALongPreparation) {
  enum class How { PreviewCancelButton, ClosePreview, ProgressDialogCancelButton };
  struct Case {
    const char* name;
    How how;
    bool two_pass;
  };
  const Case cases[] = {
      {"取消 in the preview", How::PreviewCancelButton, false},
      {"closing the preview", How::ClosePreview, false},
      // Before the preview opens (the first of two passes), the progress box shows.
      {"取消 in the progress box", How::ProgressDialogCancelButton, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    constexpr int kPages = 200;
    PagedReport r(kPages, c.two_pass);
    int rows_seen = 0;
    r.on_row = [&](int, bool) {
      ++rows_seen;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));  // a slow report
    };
    bool acted = false;
    tick = [&] {
      if (acted) return;
      if (c.how == How::ProgressDialogCancelButton) {
        auto* d = Visible<qtui::ProgressDialog>();
        if (!d) return;
        EXPECT_EQ(Visible<qtui::PreviewWindow>(), nullptr);
        QTest::mouseClick(CancelButtonOf(d), Qt::LeftButton);
      } else {
        auto* w = Visible<qtui::PreviewWindow>();
        if (!w || w->PageCount() < 3) return;
        EXPECT_TRUE(w->Preparing());
        if (c.how == How::ClosePreview) w->close();
        else QTest::mouseClick(CancelButtonOf(w->findChild<QWidget*>(QStringLiteral("preparationProgress"))), Qt::LeftButton);
      }
      acted = true;
    };
    rt::PreviewOptions opt;
    EXPECT_THROW(r.rep.ShowReport(opt), rt::EAbort);
    tick = nullptr;
    EXPECT_TRUE(acted);
    EXPECT_LT(rows_seen, c.two_pass ? 2 * kPages : kPages);  // it stopped early
    QApplication::processEvents();
    EXPECT_EQ(Visible<qtui::PreviewWindow>(), nullptr);
    EXPECT_EQ(Visible<qtui::ProgressDialog>(), nullptr);
    EXPECT_FALSE(rt::App().ProgressCancelled());  // the next work starts afresh
  }
}

// An export cancelled in its progress box leaves the file that was there as it was, and
// no partial or temporary file beside it.
TEST_F(LiveFixture, CancelledExportLeavesNoPartialFile) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(::testing::TempDir()) / ("qt_cancel_export_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  qtui::PreviewConfig cfg;
  cfg.ask_before_overwrite = false;
  struct Case {
    const char* name;
    int pages;
  };
  for (const Case c : {Case{"report.pdf", 200}, Case{"report.xlsx", 900}}) {
    const std::string name = c.name;
    SCOPED_TRACE(name);
    qtui::PreviewWindow w(DenseReport(c.pages), cfg);
    const fs::path path = dir / name;
    std::ofstream(path) << "old";
    bool clicked = false;
    CancelInTheProgressBox(&clicked);
    QString error;
    const QString target = QString::fromStdString(path.string());
    bool ok = true;
    {
      // Work that has lasted half a second already: the box shows at the export's first page.
      rt::Progress work("正在导出…");
      std::this_thread::sleep_for(std::chrono::milliseconds(550));
      ok = name.ends_with(".pdf") ? w.ExportPdfTo(target, &error) : w.ExportXlsxTo(target, &error);
    }
    tick = nullptr;
    EXPECT_TRUE(clicked);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();  // a cancel is no error
    std::ifstream in(path);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "old");
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
      (void)e;
      ++files;
    }
    EXPECT_EQ(files, 1);
    EXPECT_EQ(Visible<qtui::ProgressDialog>(), nullptr);
    fs::remove(path);
  }
  fs::remove_all(dir);
}

#ifdef QT_SMALL_LEDGER
// A statement that runs long shows the progress box after half a second; "取消" there
// interrupts it, and the session serves the next query: on the embedded ledger and
// through the ODBC driver, whose statement blocks in the driver.
TEST_F(LiveFixture, CancelInterruptsALongQuery) {
  const std::string logons[] = {
      std::string("sqlite:") + QT_SMALL_LEDGER,
      std::string("odbc:DRIVER=" QT_SQLITE_ODBC_DRIVER ";Database=") + QT_SMALL_LEDGER +
          ";LoadExt=" QT_ORACLE_EXTENSION,
  };
  for (const auto& logon : logons) {
    SCOPED_TRACE(logon);
    data::Session session;
    session.SetConnectString(logon);
    session.SetConnected(true);
    data::Query q(&session, "Slow");
    q.SetSQL("WITH RECURSIVE c(x) AS (SELECT 1 FROM DUAL UNION ALL SELECT x + 1 FROM c WHERE x < 2000000000) "
             "SELECT COUNT(*) N FROM c");
    bool clicked = false;
    CancelInTheProgressBox(&clicked);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(q.Open(), rt::EAbort);
    tick = nullptr;
    EXPECT_TRUE(clicked);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_EQ(Visible<qtui::ProgressDialog>(), nullptr);
    q.SetSQL("SELECT COUNT(*) N FROM DUAL");
    q.Open();
    EXPECT_EQ(q.FieldByName("N").AsInteger(), 1);
  }
}
#endif

}  // namespace
