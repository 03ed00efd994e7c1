// Renders a ledger of 40,000 rows of ten framed cells (about 1,000 A4 landscape pages)
// to PDF and to Excel, and paints pages to images as the preview does. Prints rows per
// second and peak memory; the PDF variants (texts only, frames only) show where the
// time goes.
//
//   bench_render [rows] [what...]   what: pdf, pdf-text, pdf-frames, xlsx, png, text, all
//                                   (default); "engine" prepares the pages with the report
//                                   engine from a template instead of building them directly
#include <malloc.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include <QImage>
#include <QPainter>

#include "bench/bench_util.h"
#include "platform/render/export.h"
#include "platform/render/paint.h"
#include "platform/report/report.h"

namespace {

using bench::PeakMb;

using report::PreparedObject;
using report::PreparedPage;
using report::PreparedReport;

PreparedObject Cell(const char* band, const char* name, double x, double y, double w, double h, std::string text,
                    bool frame) {
  PreparedObject o;
  o.set_band_name(band);
  o.set_memo_name(name);
  o.set_x(x);
  o.set_y(y);
  o.set_w(w);
  o.set_h(h);
  o.set_text(std::move(text));
  o.set_valign(report::VAlign::Center);
  o.set_word_wrap(false);
  if (frame) {
    report::Frame f = o.frame();
    f.left = f.top = f.right = f.bottom = true;
    o.set_frame(f);
  }
  return o;
}

std::string Money(double v) {
  char buf[64];
  // Adding 0.5 before the cast rounds to the nearest cent and is right only for amounts that are
  // not negative. 1234.56 becomes 123456 cents and comes out as 1,234.56.
  long long cents = static_cast<long long>(v * 100 + 0.5);
  long long units = cents / 100;
  std::string digits = std::to_string(units), grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in when the digits left are a multiple of three: in 1234567 before the 2 and
    // the 5. The test on i prevents a leading comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  std::snprintf(buf, sizeof buf, "%s.%02lld", grouped.c_str(), cents % 100);
  return buf;
}

// A three-column ledger layout: title, account line, ten headings, rows of 4 mm.
PreparedReport Ledger(int rows, bool texts, bool frames) {
  const double L = 30, T = 10, row_h = 4, body_top = T + 25, body_bottom = 210 - 10 - 13;
  const double widths[10] = {7, 7, 22, 22, 78, 22, 29, 29, 12, 29};
  const char* heads[10] = {"月", "日", "凭证编号", "经办人", "摘     要", "课题编号", "借方金额", "贷方金额", "借/贷", "余额"};
  const int per_page = static_cast<int>((body_bottom - body_top) / row_h);
  PreparedReport rep;
  rep.title = "科目三栏式明细账";
  int done = 0;
  while (done < rows) {
    PreparedPage p;
    p.width_mm = 297;
    p.height_mm = 210;
    p.landscape = true;
    auto title = Cell("PageHeader1", "TitleM", L + 86.5, T, 84, 7, texts ? "科目三栏式明细账" : "", false);
    title.edit()->font.family = "黑体";
    title.edit()->font.height_px = 20;
    title.set_halign(report::HAlign::Center);
    p.objects.push_back(title);
    p.objects.push_back(Cell("PageHeader1", "AcctM", L, T + 9, 257, 5, texts ? "科目名称：(1001) 库存现金" : "", false));
    double x = L;
    for (int c = 0; c < 10; ++c) {
      auto h = Cell("PageHeader1", "Head", x, T + 15, widths[c], 10, texts ? heads[c] : "", frames);
      h.edit()->font.bold = true;
      h.set_halign(report::HAlign::Center);
      p.objects.push_back(h);
      x += widths[c];
    }
    double y = body_top;
    for (int r = 0; r < per_page && done < rows; ++r, ++done, y += row_h) {
      x = L;
      double dr = (done % 97) * 1234.56 + 0.01 * done;
      std::string cells[10] = {"03", std::to_string(1 + done % 28), "记-" + std::to_string(1000 + done % 9000), "张三",
                               "报销差旅费 第" + std::to_string(done) + "笔", "2024ZX" + std::to_string(done % 50),
                               Money(dr), done % 3 == 0 ? Money(dr / 3) : "", "借", Money(dr * 7)};
      for (int c = 0; c < 10; ++c) {
        auto o = Cell("MasterData1", "Memo", x, y, widths[c], row_h, texts ? cells[c] : "", frames);
        if (c >= 6 && c != 8) {
          o.set_halign(report::HAlign::Right);
          o.set_display_format("%2.2n");
          if (!cells[c].empty()) o.set_number(c == 6 ? dr : c == 7 ? dr / 3 : dr * 7);
        }
        p.objects.push_back(std::move(o));
        x += widths[c];
      }
    }
    PreparedObject line;
    line.set_kind(PreparedObject::Kind::Line);
    line.set_x(L);
    line.set_y(y);
    line.set_w(257);
    line.set_line_width(2);
    p.objects.push_back(line);
    p.objects.push_back(Cell("ColumnFooter1", "OrgM", L, y + 1, 138, 5, texts ? "单位：Norvale研究所" : "", false));
    p.objects.push_back(Cell("PageFooter1", "PageNoM", L + 82.5, 190, 92, 5,
                             texts ? std::to_string(rep.pages.size() + 1) + "/?" : "", false));
    rep.pages.push_back(std::move(p));
  }
  return rep;
}

// Ledger lines held in memory, served to the engine as a report dataset.
class Lines : public report::RowSource {
 public:
  // No row is stored: the object holds the row count and the cursor, and GetAt works out each
  // value from the row number.
  explicit Lines(int n) : n_(n) {}
  void First() override { cur_ = 0; }
  // The cursor stops at n_, one past the last row, which is what Eof tests.
  void Next() override {
    if (cur_ < n_) ++cur_;
  }
  bool Eof() const override { return cur_ >= n_; }
  // Counts from 1 and stays on the last row after the end: with 5 rows and cur_ at 5 it gives 5.
  // An empty source gives 0.
  int RecNo() const override { return n_ == 0 ? 0 : std::min(cur_, n_ - 1) + 1; }
  int RowCount() const override { return n_; }
  bool HasField(std::string_view f) const override { return Index(f) >= 0; }
  // After the end this still reads the last row. With no rows the index is -1, for which GetAt
  // returns null.
  report::Value Get(std::string_view f) const override { return GetAt(std::min(cur_, n_ - 1), f); }
  report::Value GetAt(int row, std::string_view f) const override {
    if (row < 0 || row >= n_) return report::Value::Null();
    double dr = (row % 97) * 1234.56 + 0.01 * row;
    // The case numbers are positions in the names array of Index, so both must change together.
    switch (Index(f)) {
      case 0: return "03";
      case 1: return std::to_string(1 + row % 28);
      case 2: return "记-" + std::to_string(1000 + row % 9000);
      case 3: return "张三";
      case 4: return "报销差旅费 第" + std::to_string(row) + "笔";
      case 5: return "2024ZX" + std::to_string(row % 50);
      case 6: return dr;
      // A missing credit is 0.0 here, not null; the template blanks it with HideZeros.
      case 7: return row % 3 == 0 ? dr / 3 : 0.0;
      case 8: return "借";
      case 9: return dr * 7;
    }
    // Reached for an unknown field name, for which Index gives -1.
    return report::Value::Null();
  }

 private:
  static int Index(std::string_view f) {
    static const char* names[] = {"AMONTH", "ADAY", "VOUCHERNAME", "NAME", "NOTE", "PROJNO", "PDR", "PCR", "DC", "BAL"};
    for (int i = 0; i < 10; ++i)
      if (f == names[i]) return i;
    return -1;
  }
  int n_;
  int cur_ = 0;
};

// The same ledger as a template the report engine prepares.
report::Report LedgerTemplate(int rows) {
  // These widths and headings repeat those in Ledger and must stay equal for the two ways to be
  // comparable.
  const double widths[10] = {7, 7, 22, 22, 78, 22, 29, 29, 12, 29};
  const char* heads[10] = {"月", "日", "凭证编号", "经办人", "摘     要", "课题编号", "借方金额", "贷方金额", "借/贷", "余额"};
  const char* fields[10] = {"AMONTH", "ADAY", "VOUCHERNAME", "NAME", "NOTE", "PROJNO", "PDR", "PCR", "DC", "BAL"};
  report::Report rep("frxReport1");
  rep.Title("科目三栏式明细账");
  // The band and the field expressions below refer to the dataset by this name.
  rep.AddDataset("AcctBooks", std::make_shared<Lines>(rows));
  report::Font song;
  report::Font hei;
  hei.family = "黑体";
  hei.height_px = 20;
  // The paper size is given upright and turned by the orientation. The margins hold the 30 and 10
  // mm offsets, so positions in the bands start at 0.
  auto& page = rep.AddPage().Paper(210, 297).Orient(report::Orientation::Landscape).Margins(30, 10, 10, 10)
                   .DefaultFont(song);
  // Bands of 25, 7 and 6 mm leave 152 of the 190 mm inside the margins, the same space for rows as
  // in Ledger.
  auto& ph = page.AddBand(report::BandKind::PageHeader, "PageHeader1", 25);
  ph.AddMemo("TitleM", {86.5, 0, 84, 7}).Font(hei).HAlign(report::HAlign::Center).Text("科目三栏式明细账");
  double x = 0;
  for (int c = 0; c < 10; ++c) {
    ph.AddMemo("Head" + std::to_string(c), {x, 15, widths[c], 10}).Text(heads[c]).Bold()
        .HAlign(report::HAlign::Center).VAlign(report::VAlign::Center).Frame(report::kAllSides);
    x += widths[c];
  }
  auto& md = page.AddBand(report::BandKind::MasterData, "MasterData1", 4).Dataset("AcctBooks");
  x = 0;
  for (int c = 0; c < 10; ++c) {
    // Each memo's text is an expression naming one field, such as [AcctBooks."PDR"].
    auto& m = md.AddMemo("Memo" + std::to_string(c), {x, 0, widths[c], 4})
                  .Text(std::string("[AcctBooks.\"") + fields[c] + "\"]").Frame(report::kAllSides)
                  .VAlign(report::VAlign::Center).Clip();
    if (c == 6 || c == 7 || c == 9) m.Format("%2.2n").HideZeros().HAlign(report::HAlign::Right);
    x += widths[c];
  }
  auto& cf = page.AddBand(report::BandKind::ColumnFooter, "ColumnFooter1", 7);
  cf.AddLine("Line1", {0, 0, 257, 0}).Width(2);
  report::Font hei15 = hei;
  hei15.height_px = 15;
  cf.AddMemo("OrgM", {0, 1, 138, 5}).Font(hei15).Text("单位：Norvale研究所");
  auto& pf = page.AddBand(report::BandKind::PageFooter, "PageFooter1", 6);
  // The engine fills in both numbers, so here the total is printed too.
  pf.AddMemo("PageNoM", {82.5, 0, 92, 5}).Font(hei15).HAlign(report::HAlign::Center)
      .Text("[Page#]/[TotalPages#]");
  return rep;
}

// Bytes the heap holds now (what a prepared report costs is the difference).
double HeapBytes() {
  struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd);
}

// Only the call itself is timed. Results leave the lambda through its captures.
template <class F>
double Seconds(F&& f) {
  auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void Report(const char* what, int rows, size_t pages, double s, const std::string& file) {
  std::error_code ec;
  // The export has finished by now, because its Seconds call is evaluated as an argument of
  // Report. The error_code overload keeps a missing file from throwing.
  auto size = file.empty() ? 0 : std::filesystem::file_size(file, ec);
  std::printf("%-11s rows=%d pages=%zu  %.2f s  %.0f rows/s  file=%.1f MB  peak RSS so far=%.0f MB\n", what, rows,
              pages, s, rows / s, size / 1e6, PeakMb());
  // Shows each result at once even when the output goes to a pipe.
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  int rows = argc > 1 ? std::atoi(argv[1]) : 40000;
  std::vector<std::string> what;
  for (int i = 2; i < argc; ++i) what.push_back(argv[i]);
  if (what.empty()) what = {"all"};
  auto want = [&](const char* w) {
    for (auto& s : what)
      if (s == w || (s == "all" && std::string(w) != "engine")) return true;
    return false;
  };
  render::EnsureGuiApplication();
  std::string dir = std::filesystem::temp_directory_path() / "nrv-bench-render";
  std::filesystem::create_directories(dir);

  PreparedReport full;
  if (want("engine")) {
    // Prepared by the report engine from a template (text measured with the real fonts).
    render::InstallQtTextMeasurer();
    report::Report tpl = LedgerTemplate(rows);
    double heap0 = HeapBytes();
    double prep = Seconds([&] { full = tpl.PrepareReport(); });
    double per_page = full.pages.empty() ? 0 : (HeapBytes() - heap0) / static_cast<double>(full.pages.size());
    std::printf("engine     rows=%d pages=%zu objects/page=%zu  prepared in %.2f s  %.0f rows/s  %.1f KB a page  "
                "peak RSS=%.0f MB\n",
                rows, full.pages.size(), full.pages.empty() ? 0 : full.pages[0].objects.size(), prep, rows / prep,
                per_page / 1024, PeakMb());
  } else {
    double build = Seconds([&] { full = Ledger(rows, true, true); });
    std::printf("prepared   rows=%d pages=%zu objects/page=%zu  built in %.2f s  peak RSS=%.0f MB\n", rows,
                full.pages.size(), full.pages[0].objects.size(), build, PeakMb());
  }

  if (want("pdf")) {
    std::string f = dir + "/ledger.pdf";
    Report("pdf", rows, full.pages.size(), Seconds([&] { render::ExportPdf(full, f); }), f);
  }
  if (want("pdf-text")) {
    PreparedReport r = Ledger(rows, true, false);
    std::string f = dir + "/ledger-text.pdf";
    Report("pdf-text", rows, r.pages.size(), Seconds([&] { render::ExportPdf(r, f); }), f);
  }
  if (want("pdf-frames")) {
    PreparedReport r = Ledger(rows, false, true);
    std::string f = dir + "/ledger-frames.pdf";
    Report("pdf-frames", rows, r.pages.size(), Seconds([&] { render::ExportPdf(r, f); }), f);
  }
  if (want("xlsx")) {
    std::string f = dir + "/ledger.xlsx";
    Report("xlsx", rows, full.pages.size(), Seconds([&] { render::ExportXlsx(full, f); }), f);
  }
  if (want("png")) {
    // The preview paints one page at a time at screen resolution.
    int n = std::min<int>(50, static_cast<int>(full.pages.size()));
    double s = Seconds([&] {
      const double px_per_mm = 96 / 25.4;
      QImage img(1123, 794, QImage::Format_RGB32);
      for (int i = 0; i < n; ++i) {
        img.fill(Qt::white);
        QPainter p(&img);
        render::PaintPage(p, full.pages[static_cast<size_t>(i)], px_per_mm);
      }
    });
    std::printf("paint      %d pages at 96 dpi: %.1f ms a page\n", n, 1000 * s / n);
  }
  if (want("text")) {
    std::string f = dir + "/ledger.txt";
    Report("text", rows, full.pages.size(), Seconds([&] { render::ExportText(full, f); }), f);
  }
  return 0;
}
