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
  // The 60 mm cell is split into thirds of 20 mm. The text is narrower than 6 em, 19 mm, so each
  // alignment keeps its ink within one third.
  struct Case { report::HAlign align; double ink_from, ink_to; } cases[] = {
      {report::HAlign::Left, 10, 30}, {report::HAlign::Center, 30, 50}, {report::HAlign::Right, 50, 70}};
  for (const Case& c : cases) {
    auto m = rtest::Memo({"B", "M", 10, 10, 60, 10, "1,234.50"});
    m.halign = c.align;
    QImage img = Paint(OneMemo(m));
    EXPECT_GT(DarkPixels(img, c.ink_from, 10, 20, 10), 20) << static_cast<int>(c.align);
    // The other two thirds must be blank, so ink that strays out of its third also fails.
    for (double x : {10.0, 30.0, 50.0}) {
      if (x == c.ink_from) continue;
      EXPECT_EQ(DarkPixels(img, x, 10, 20, 10), 0) << static_cast<int>(c.align) << " at " << x;
    }
  }
}

TEST(PaintPage, UnwrappedTextIsCutAtTheCellEdgeAndWrappedTextBreaks) {
  // 28 ideographs of 12 px need about 89 mm, nearly three times the 30 mm box.
  std::string longtext = "课题经费余额表课题经费余额表课题经费余额表课题经费余额表";
  auto cut = rtest::Memo({"B", "M", 10, 10, 30, 6, longtext});
  // Wrapping is on by default; the second case below relies on that and sets nothing.
  cut.word_wrap = false;
  cut.valign = report::VAlign::Top;
  QImage img = Paint(OneMemo(cut));
  EXPECT_GT(DarkPixels(img, 10, 10, 30, 6), 50);
  EXPECT_EQ(DarkPixels(img, 40.2, 0, 59, 40), 0) << "text ran past the cell";

  auto wrapped = rtest::Memo({"B", "M", 10, 10, 30, 20, longtext});
  wrapped.valign = report::VAlign::Top;
  img = Paint(OneMemo(wrapped));
  // The first line starts at 10 mm with glyphs about 3.2 mm high, so ink between 15 and 20 mm has
  // to come from a later line.
  EXPECT_GT(DarkPixels(img, 10, 15, 30, 5), 50) << "no second line";
  EXPECT_EQ(DarkPixels(img, 40.2, 0, 59, 40), 0);

  auto lines = rtest::Memo({"B", "M", 10, 10, 30, 20, "借\n贷"});
  lines.valign = report::VAlign::Top;
  img = Paint(OneMemo(lines));
  // Each character stands on its own line, so one probe takes the 4 mm below the top and the next
  // the 4 mm after that.
  EXPECT_GT(DarkPixels(img, 10, 10, 8, 4), 5);
  EXPECT_GT(DarkPixels(img, 10, 14, 8, 4), 5);
}

TEST(PaintPage, CutTextUnderTheCallersClipLeavesTheRestOfThePageIntact) {
  // The preview clips to the page before painting; a cut text must not lose that clip
  // nor the font, colour and frames of what follows.
  render::EnsureGuiApplication();
  // 14 ideographs need about 44 mm and the box has 20, so the text is certain to be cut.
  report::PreparedPage page = OneMemo(rtest::Memo({"B", "Long", 10, 5, 20, 6, "课题经费余额表课题经费余额表"}));
  page.objects[0].word_wrap = false;
  auto red = rtest::Framed(rtest::Memo({"B", "Next", 10, 20, 40, 8, "借方金额"}));
  red.font.color = 0xFF0000;
  page.objects.push_back(red);
  QImage img(static_cast<int>(100 * kPxPerMm), static_cast<int>(40 * kPxPerMm), QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    // The painter lives in its own block so that it has finished before the pixels are read.
    QPainter p(&img);
    // The clip ends at 60 mm, beyond the second memo's right edge at 50, so it hides nothing that
    // is checked below.
    p.setClipRect(QRectF(0, 0, 60 * kPxPerMm, 40 * kPxPerMm));  // the caller's clip
    render::PaintPage(p, page, kPxPerMm);
  }
  EXPECT_EQ(DarkPixels(img, 30.3, 5, 30, 6), 0) << "the cut text ran on";
  int red_ink = 0;
  for (int y = static_cast<int>(20 * kPxPerMm) + 3; y < static_cast<int>(28 * kPxPerMm) - 3; ++y)
    for (int x = static_cast<int>(11 * kPxPerMm); x < static_cast<int>(49 * kPxPerMm); ++x) {
      QRgb c = img.pixel(x, y);
      // Black, white and grey have equal channels and never pass; only clearly red pixels count.
      if (qRed(c) - qGreen(c) > 100 && qRed(c) - qBlue(c) > 100) ++red_ink;
    }
  EXPECT_GT(red_ink, 20) << "the next text lost its colour";
  // A 30 mm stretch is about 113 pixels, and the centred text does not reach down to it, so more
  // than 50 dark ones means the bottom frame is there.
  EXPECT_GT(DarkPixels(img, 15, 27.5, 30, 1), 50) << "the next memo lost its frame";
}

TEST(PaintPage, FramesDrawOnlyTheirSides) {
  // With an empty text the only possible ink is the frame.
  auto m = rtest::Memo({"B", "M", 10, 10, 40, 10, ""});
  m.frame.left = true;
  m.frame.bottom = true;
  QImage img = Paint(OneMemo(m));
  EXPECT_GT(DarkPixels(img, 9.5, 12, 1, 6), 5);    // left
  EXPECT_GT(DarkPixels(img, 15, 19.5, 30, 1), 50); // bottom
  // The probe straddles the top edge at 10 mm and starts at 15 mm, clear of the left side. The
  // next one straddles the right edge and stops above the bottom side.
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
