// Painting: fonts, the text measurer, alignment, clipping, wrapping and batched frames.
#include <gtest/gtest.h>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include "platform/render/export.h"
#include "platform/render/paint.h"
#include "platform/report/measure.h"
#include "tests/render/fixtures.h"
#include "tests/render/util.h"

namespace {

// About 3.78 pixels per millimetre, so 10 mm is 37.8 pixels.
constexpr double kPxPerMm = 96 / 25.4;

TEST(Fonts, MappedFamiliesAreInstalled) {
  std::string missing = render::MissingFonts();
  ASSERT_EQ(missing, "") << "fonts missing: " << missing
                         << " (install fonts-arphic-uming and fonts-wqy-microhei, see the setup script)";
}

TEST(Fonts, MeasurerUsesTheRealFontMetrics) {
  // Must come before GetTextMeasurer, so that the reference taken next is to the Qt measurer.
  render::InstallQtTextMeasurer();
  const report::TextMeasurer& m = report::GetTextMeasurer();
  report::Font song;  // 宋体 12 px
  report::Font hei = rtest::Hei(12);
  // One em in millimetres. Four ideographs should thus measure 12.7 mm, give or take 0.16.
  const double em = 12 * 25.4 / 96;  // 3.175 mm
  for (const report::Font& f : {song, hei}) {
    SCOPED_TRACE(f.family);
    EXPECT_NEAR(m.TextWidthMm("借方金额", f), 4 * em, 0.05 * em);  // ideographs are one em wide
    double digits = m.TextWidthMm("1,234.50", f);
    // Eight digits and marks must stay well under the 8 em that as many ideographs would take. The
    // bounds are loose enough for both families.
    EXPECT_GT(digits, 2 * em);
    EXPECT_LT(digits, 6 * em);
    report::Font big = f;
    big.height_px = 24;
    EXPECT_NEAR(m.TextWidthMm("1,234.50", big), 2 * digits, 0.01 * digits);  // linear in the size
    EXPECT_GE(m.LineHeightMm(f), em);
    EXPECT_LT(m.LineHeightMm(f), 2 * em);
    EXPECT_EQ(m.TextWidthMm("", f), 0);
  }
}

// Dark pixels of an image inside a rectangle given in millimetres.
int DarkPixels(const QImage& img, double x, double y, double w, double h) {
  int n = 0;
  // Both edges are truncated and the far one is left out, so adjoining rectangles share no pixel:
  // 10 to 30 mm covers columns 37 to 112, and the next starts at 113. Pixels outside the image are
  // skipped, so a probe may overhang. Grey below 128 counts as dark, which leaves out faint
  // smoothed edges.
  for (int py = static_cast<int>(y * kPxPerMm); py < static_cast<int>((y + h) * kPxPerMm); ++py)
    for (int px = static_cast<int>(x * kPxPerMm); px < static_cast<int>((x + w) * kPxPerMm); ++px)
      if (px >= 0 && py >= 0 && px < img.width() && py < img.height() && qGray(img.pixel(px, py)) < 128) ++n;
  return n;
}

QImage Paint(const report::PreparedPage& page) {
  // Qt needs the GUI application before any text is drawn.
  render::EnsureGuiApplication();
  // The extra pixel makes room for a partial one at the edge: 100 mm is 377.95 pixels and gives
  // 378.
  QImage img(static_cast<int>(page.width_mm * kPxPerMm) + 1, static_cast<int>(page.height_mm * kPxPerMm) + 1,
             QImage::Format_RGB32);
  // A new QImage has undefined contents, and the pixel counts rely on a white ground.
  img.fill(Qt::white);
  QPainter p(&img);
  render::PaintPage(p, page, kPxPerMm);
  return img;
}

report::PreparedPage OneMemo(report::PreparedObject o) {
  report::PreparedPage page;
  page.width_mm = 100;
  page.height_mm = 40;
  page.objects.push_back(std::move(o));
  return page;
}

TEST(PaintPage, HorizontalAlignmentPlacesTheText) {
  struct Case { report::HAlign align; double ink_from, ink_to; } cases[] = {
      {report::HAlign::Left, 10, 30}, {report::HAlign::Center, 30, 50}, {report::HAlign::Right, 50, 70}};
  for (const Case& c : cases) {
    auto m = rtest::Memo({"B", "M", 10, 10, 60, 10, "1,234.50"});
    m.set_halign(c.align);
    QImage img = Paint(OneMemo(m));
    EXPECT_GT(DarkPixels(img, c.ink_from, 10, 20, 10), 20) << static_cast<int>(c.align);
    for (double x : {10.0, 30.0, 50.0}) {
      if (x == c.ink_from) continue;
      EXPECT_EQ(DarkPixels(img, x, 10, 20, 10), 0) << static_cast<int>(c.align) << " at " << x;
    }
  }
}

// Where the ink of a painted page lies, in millimetres (grey below 200 counts).
struct Ink {
  double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
  bool any() const { return right >= left; }
};

Ink InkOf(const report::PreparedPage& page, double px_per_mm) {
  render::EnsureGuiApplication();
  QImage img(static_cast<int>(page.width_mm * px_per_mm) + 1, static_cast<int>(page.height_mm * px_per_mm) + 1,
             QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    QPainter p(&img);
    render::PaintPage(p, page, px_per_mm);
  }
  Ink ink;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qGray(img.pixel(x, y)) < 200) {
        ink.left = std::min(ink.left, x / px_per_mm);
        ink.right = std::max(ink.right, (x + 1) / px_per_mm);
        ink.top = std::min(ink.top, y / px_per_mm);
        ink.bottom = std::max(ink.bottom, (y + 1) / px_per_mm);
      }
  return ink;
}

// A text never leaves its memo's box. One line wider than its cell (a voucher number in
// the 17 and 20 mm cells, a long name in a cell without word wrap, explicit lines)
// shrinks until it fits, so its first and last characters both print; wrapped text
// that is taller than its box shows its first lines and is cut at the box's bottom.
TEST(PaintPage, TextStaysInsideItsBox) {
  const std::string heading = "50010201230000业务活动费用-项目支出-科研项目费用-邮电费";
  struct Case {
    const char* what;
    double w, h;
    std::string text;
    bool word_wrap;
    report::HAlign halign;
    bool whole_width;  // the ink reaches both ends of the box: nothing was cut
  } cases[] = {
      {"voucher number, 17 mm", 17, 5, "记字1601-0001", false, report::HAlign::Center, true},
      {"voucher number, 20 mm", 20, 5, "记字1601-0001", false, report::HAlign::Center, true},
      {"voucher number, wrapping one-line cell", 17, 5, "记字1601-0001", true, report::HAlign::Center, true},
      {"long name without wrap", 30, 6, "课题经费余额表课题经费余额表课题经费余额表", false, report::HAlign::Left, true},
      {"explicit lines", 15, 10, "1001020304050607\n借", false, report::HAlign::Left, true},
      {"amount, right-aligned", 18, 5, "-14,709,114,000.75", false, report::HAlign::Right, true},
      {"long heading, wrapped", 24, 8, heading, true, report::HAlign::Center, false},
      {"long heading, wrapped, tall cell", 24, 30, heading, true, report::HAlign::Center, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto m = rtest::Memo({"B", "M", 10, 10, c.w, c.h, c.text});
    m.set_word_wrap(c.word_wrap);
    m.set_halign(c.halign);
    m.edit()->font.height_px = 12;
    report::PreparedPage page = OneMemo(m);
    page.width_mm = 60;
    page.height_mm = 50;
    const double res = 16;  // pixels per millimetre
    const Ink ink = InkOf(page, res);
    ASSERT_TRUE(ink.any());
    const double px = 1 / res;
    EXPECT_GE(ink.left, 10 - px);
    EXPECT_LE(ink.right, 10 + c.w + px);
    EXPECT_GE(ink.top, 10 - px);
    EXPECT_LE(ink.bottom, 10 + c.h + px);
    if (c.whole_width) {
      // Shrunk to fit between the text gaps (0.5 mm), not cut at the box's edge, and
      // filling that width.
      EXPECT_GE(ink.left, 10 + 0.5 - 2 * px);
      EXPECT_LE(ink.right, 10 + c.w - 0.5 + 2 * px);
      EXPECT_LT(ink.left, 10 + 1.5) << ink.left;
      EXPECT_GT(ink.right, 10 + c.w - 1.5) << ink.right;
    }
  }
  // The wrapped heading in a short cell shows its first line at the top.
  auto m = rtest::Memo({"B", "M", 10, 10, 24, 8, heading});
  m.set_halign(report::HAlign::Center);
  const Ink ink = InkOf(OneMemo(m), 16);
  EXPECT_LT(ink.top, 10 + 1.5);
}

// A text that fits keeps its size, and wrapped text that fits keeps its lines.
TEST(PaintPage, TextThatFitsKeepsItsSizeAndWrappedTextBreaks) {
  std::string longtext = "课题经费余额表课题经费余额表课题经费余额表课题经费余额表";
  auto wrapped = rtest::Memo({"B", "M", 10, 10, 30, 20, longtext});
  wrapped.set_valign(report::VAlign::Top);
  QImage img = Paint(OneMemo(wrapped));
  EXPECT_GT(DarkPixels(img, 10, 15, 30, 5), 50) << "no second line";
  EXPECT_EQ(DarkPixels(img, 40.2, 0, 59, 40), 0);

  auto lines = rtest::Memo({"B", "M", 10, 10, 30, 20, "借\n贷"});
  lines.set_valign(report::VAlign::Top);
  img = Paint(OneMemo(lines));
  EXPECT_GT(DarkPixels(img, 10, 10, 8, 4), 5);
  EXPECT_GT(DarkPixels(img, 10, 14, 8, 4), 5);

  // A short code in a wide cell: the ink is as high as the font's, not shrunk.
  auto code = rtest::Memo({"B", "M", 10, 10, 40, 8, "记字1601-0001"});
  code.set_word_wrap(false);
  const Ink ink = InkOf(OneMemo(code), 16);
  EXPECT_GT(ink.bottom - ink.top, 12 * 25.4 / 96 * 0.7);
}

TEST(PaintPage, CutTextUnderTheCallersClipLeavesTheRestOfThePageIntact) {
  // The preview clips to the page before painting; a cut text must not lose that clip
  // nor the font, colour and frames of what follows.
  render::EnsureGuiApplication();
  report::PreparedPage page = OneMemo(rtest::Memo({"B", "Long", 10, 5, 20, 6, "课题经费余额表课题经费余额表"}));
  page.objects[0].set_word_wrap(false);
  auto red = rtest::Framed(rtest::Memo({"B", "Next", 10, 20, 40, 8, "借方金额"}));
  red.edit()->font.color = 0xFF0000;
  page.objects.push_back(red);
  QImage img(static_cast<int>(100 * kPxPerMm), static_cast<int>(40 * kPxPerMm), QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    QPainter p(&img);
    p.setClipRect(QRectF(0, 0, 60 * kPxPerMm, 40 * kPxPerMm));  // the caller's clip
    render::PaintPage(p, page, kPxPerMm);
  }
  EXPECT_EQ(DarkPixels(img, 30.3, 5, 30, 6), 0) << "the cut text ran on";
  int red_ink = 0;
  for (int y = static_cast<int>(20 * kPxPerMm) + 3; y < static_cast<int>(28 * kPxPerMm) - 3; ++y)
    for (int x = static_cast<int>(11 * kPxPerMm); x < static_cast<int>(49 * kPxPerMm); ++x) {
      QRgb c = img.pixel(x, y);
      if (qRed(c) - qGreen(c) > 100 && qRed(c) - qBlue(c) > 100) ++red_ink;
    }
  EXPECT_GT(red_ink, 20) << "the next text lost its colour";
  EXPECT_GT(DarkPixels(img, 15, 27.5, 30, 1), 50) << "the next memo lost its frame";
}

TEST(PaintPage, FramesDrawOnlyTheirSides) {
  auto m = rtest::Memo({"B", "M", 10, 10, 40, 10, ""});
  m.edit()->frame.left = true;
  m.edit()->frame.bottom = true;
  QImage img = Paint(OneMemo(m));
  EXPECT_GT(DarkPixels(img, 9.5, 12, 1, 6), 5);    // left
  EXPECT_GT(DarkPixels(img, 15, 19.5, 30, 1), 50); // bottom
  EXPECT_EQ(DarkPixels(img, 15, 9, 30, 1.5), 0);   // no top
  EXPECT_EQ(DarkPixels(img, 49, 12, 2, 6), 0);     // no right
}

// A paint engine that counts what reaches it.
class CountingEngine : public QPaintEngine {
 public:
  // Claiming all features makes QPainter hand its primitives over instead of emulating them, so
  // the counts reflect the painter's own calls.
  CountingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawTextItem(const QPointF&, const QTextItem&) override { ++texts; }
  // Counts calls and lines separately: one call with 52 lines is a batch, 52 calls with one line
  // each are not.
  void drawLines(const QLineF* l, int n) override {
    ++line_calls;
    lines += n;
    for (int i = 0; i < n; ++i) length += l[i].length();
  }
  // Integer lines raise the counts but add nothing to length.
  void drawLines(const QLine*, int n) override {
    ++line_calls;
    lines += n;
  }
  Type type() const override { return QPaintEngine::User; }
  int texts = 0, line_calls = 0, lines = 0;
  double length = 0;
};

class CountingDevice : public QPaintDevice {
 public:
  QPaintEngine* paintEngine() const override { return &engine; }
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth: return 1200;
      case PdmHeight: return 800;
      // 96 dots per inch agrees with kPxPerMm.
      case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
      case PdmDepth: return 32;
      case PdmDevicePixelRatio: return 1;
      // Qt reads this metric as the ratio times a fixed scale, so the scale itself means a ratio
      // of 1.
      case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
      default: return 0;
    }
  }
  // Mutable because paintEngine() is const yet returns a pointer through which the counters
  // change.
  mutable CountingEngine engine;
};

TEST(PaintPage, FrameLinesOfAGridAreMergedIntoOneBatch) {
  render::EnsureGuiApplication();
  // 40 rows of 10 framed cells: 1,600 frame sides become 41 rows and 11 columns of lines.
  report::PreparedPage page;
  // Neighbouring cells share edges exactly, 20 mm apart across and 6 mm down, so their sides can
  // be merged.
  for (int r = 0; r < 40; ++r)
    for (int c = 0; c < 10; ++c)
      page.objects.push_back(rtest::Framed(rtest::Memo({"B", "M", 10.0 + 20 * c, 10.0 + 6 * r, 20, 6, "x"})));
  CountingDevice dev;
  {
    QPainter p(&dev);
    render::PaintPage(p, page, kPxPerMm);
  }
  EXPECT_EQ(dev.engine.line_calls, 1);
  EXPECT_EQ(dev.engine.lines, 41 + 11);
  // 41 lines of 200 mm and 11 of 240 make 10,840 mm. Checking the length as well catches merged
  // lines that are too short or drawn twice.
  EXPECT_NEAR(dev.engine.length / kPxPerMm, 41 * 200 + 11 * 240, 0.5);
  EXPECT_EQ(dev.engine.texts, 400);
}

TEST(PngExport, OneImagePerPageAtTheRequestedResolution) {
  rtest::TempDir dir;
  auto names = render::ExportPng(rtest::ThreePageReport(), dir.File("rep"), 96);
  ASSERT_EQ(names.size(), 3u);
  // Sizes round up: 420 mm is 1587.4 pixels and gives 1588, while 127 mm is exactly 480.
  struct Case { int w, h; } cases[] = {{1123, 794}, {964, 480}, {1588, 1123}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(names[i], dir.File("rep-p" + std::to_string(i + 1) + ".png"));
    QImage img(QString::fromStdString(names[i]));
    ASSERT_FALSE(img.isNull()) << names[i];
    EXPECT_EQ(img.width(), cases[i].w);
    EXPECT_EQ(img.height(), cases[i].h);
  }
  // The code column's thick left frame on the first page, white inside the cell.
  QImage p1(QString::fromStdString(names[0]));
  // The first row spans 38 to 46 mm, and this probe straddles its left edge at 25 mm. The next one
  // lies in the same cell, to the right of the six-digit code.
  EXPECT_GT(DarkPixels(p1, 24.5, 40, 1, 4), 3);
  EXPECT_EQ(DarkPixels(p1, 40, 39, 10, 6), 0);
  // A resolution of 0 must throw rather than write an image.
  EXPECT_THROW(render::ExportPng(rtest::ThreePageReport(), dir.File("bad"), 0), std::runtime_error);
}

}  // namespace
