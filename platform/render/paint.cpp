#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintEngine>
#include <QRawFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QTextOption>

#include "platform/render/internal.h"
#include "platform/render/paint.h"
#include "platform/runtime/application.h"
#include "platform/runtime/exceptions.h"

namespace render {

namespace {

// Frame and line widths are pixels at 96 dpi, as the layouts give them ("2 pixels wide").
constexpr double kMmPerLinePx = 25.4 / 96.0;
constexpr double kMmPerPx96 = 25.4 / 96.0;
constexpr double kEps = 1e-6;

using report::PreparedObject;
using report::PreparedPage;

int HFlags(report::HAlign a) {
  switch (a) {
    case report::HAlign::Center: return Qt::AlignHCenter;
    case report::HAlign::Right: return Qt::AlignRight;
    case report::HAlign::Justify: return Qt::AlignJustify;
    case report::HAlign::Left: break;
  }
  return Qt::AlignLeft;
}

int VFlags(report::VAlign a) {
  switch (a) {
    case report::VAlign::Center: return Qt::AlignVCenter;
    case report::VAlign::Bottom: return Qt::AlignBottom;
    case report::VAlign::Top: break;
  }
  return Qt::AlignTop;
}

// One straight frame or line segment, in millimetres. Horizontal: pos is y, [a, b] the
// x range; vertical: pos is x, [a, b] the y range.
struct Segment {
  bool vertical;
  double width_px;
  double pos;
  double a, b;
};

void AddSegment(std::vector<Segment>& out, bool vertical, double width_px, double pos,
                double a, double b) {
  if (b < a) std::swap(a, b);
  if (b - a < kEps) return;
  if (!(width_px > 0)) width_px = 1;
  out.push_back({vertical, width_px, pos, a, b});
}

// Joins collinear segments of equal width that touch or overlap, so a table's grid is
// a few long lines instead of four short ones per cell (the PDF engine pays per line).
std::vector<Segment> MergeSegments(std::vector<Segment> segs) {
  std::sort(segs.begin(), segs.end(), [](const Segment& l, const Segment& r) {
    return std::tie(l.vertical, l.width_px, l.pos, l.a) < std::tie(r.vertical, r.width_px, r.pos, r.a);
  });
  std::vector<Segment> out;
  constexpr double kTouch = 0.01;  // mm
  for (const Segment& s : segs) {
    if (!out.empty()) {
      Segment& c = out.back();
      if (c.vertical == s.vertical && c.width_px == s.width_px && std::abs(c.pos - s.pos) < kTouch &&
          s.a <= c.b + kTouch) {
        c.b = std::max(c.b, s.b);
        continue;
      }
    }
    out.push_back(s);
  }
  return out;
}

// Fonts of one page, converted once for the painter's device.
class FontCache {
 public:
  FontCache(QPaintDevice* device, double px_per_mm) : device_(device), px_per_mm_(px_per_mm) {
    dpi_ = device != nullptr ? device->logicalDpiY() : 96;
    if (dpi_ <= 0) dpi_ = 96;
  }
  struct Entry {
    QFont font;
    QFontMetricsF metrics;
    const QPaintDevice* device = nullptr;
    double height = 0, ascent = 0, descent = 0, leading = 0;  // of metrics, asked once
    mutable std::unordered_map<char16_t, double> advances;
    // The font's primary face at the device's size and its glyphs by character, for
    // drawing text as glyph runs (see TextRuns).
    mutable std::optional<QRawFont> raw;
    mutable std::unordered_map<char16_t, quint32> glyphs;
    static bool Complex(QChar ch) {
      char16_t u = ch.unicode();
      return ch.isSurrogate() || (u >= 0x0300 && u < 0x0370) || (u >= 0x0590 && u < 0x2000);
    }
    // Width of one line: the sum of cached character advances (kerning is off, so it
    // matches the shaped width for the scripts the reports print); the full shaper for
    // surrogate pairs and other complex text.
    double Width(const QString& line) const {
      double w = 0;
      for (QChar ch : line) {
        if (Complex(ch)) return metrics.horizontalAdvance(line);
        w += Advance(ch);
      }
      return w;
    }
    double Advance(QChar ch) const {
      auto it = advances.find(ch.unicode());
      if (it == advances.end()) it = advances.emplace(ch.unicode(), metrics.horizontalAdvance(ch)).first;
      return it->second;
    }
    // Appends the glyphs of one line that starts at `origin` (its baseline), placed by
    // the same advances that measured it. False when a character needs the shaper or a
    // fallback font (nothing appended then).
    bool AppendGlyphs(const QString& line, QPointF origin, std::vector<quint32>& out_glyphs,
                      std::vector<QPointF>& out_positions) const {
      if (!raw) {
        raw = QRawFont::fromFont(device != nullptr ? QFont(font, device) : font);
      }
      if (!raw->isValid()) return false;
      const size_t start = out_glyphs.size();
      double x = origin.x();
      for (QChar ch : line) {
        quint32 g = 0;
        if (Complex(ch)) {
          g = 0;
        } else if (auto it = glyphs.find(ch.unicode()); it != glyphs.end()) {
          g = it->second;
        } else {
          int n = 1;
          if (!raw->glyphIndexesForChars(&ch, 1, &g, &n) || n != 1) g = 0;
          glyphs.emplace(ch.unicode(), g);
        }
        if (g == 0) {
          out_glyphs.resize(start);
          out_positions.resize(start);
          return false;
        }
        out_glyphs.push_back(g);
        out_positions.emplace_back(x, origin.y());
        x += Advance(ch);
      }
      return true;
    }
  };
  const Entry& Get(const report::Font& f) {
    auto key = std::make_tuple(f.family, f.height_px, f.bold, f.italic, f.underline);
    auto it = map_.find(key);
    if (it != map_.end()) return it->second;
    QFont qf = detail::MakeFont(f);
    // Template sizes are pixels at 96 dpi; the device's point size follows from its dpi.
    double logical_px = f.height_px * kMmPerPx96 * px_per_mm_;
    qf.setPointSizeF(std::max(0.01, logical_px * 72.0 / dpi_));
    QFontMetricsF fm = device_ != nullptr ? QFontMetricsF(qf, device_) : QFontMetricsF(qf);
    return map_.emplace(key, Entry{qf, fm, device_, fm.height(), fm.ascent(), fm.descent(), fm.leading(), {}, {}, {}})
        .first->second;
  }

 private:
  QPaintDevice* device_;
  double px_per_mm_;
  double dpi_;
  std::map<std::tuple<report::SharedString, double, bool, bool, bool>, Entry> map_;
};

// One-line texts of a page collected by font and colour and drawn as one glyph run
// each: the PDF engine then writes one text object per font instead of one per cell, and
// nothing is shaped again (the glyphs of a character are looked up once per font).
class TextRuns {
 public:
  bool Add(const FontCache::Entry& fe, unsigned color, const QString& line, QPointF origin) {
    Run* run = Find(fe, color);
    return fe.AppendGlyphs(line, origin, run->glyphs, run->positions);
  }
  // Moves the glyphs of `other` into these runs.
  void Take(TextRuns& other) {
    for (Run& o : other.runs_) {
      Run* run = Find(*o.fe, o.color);
      run->glyphs.insert(run->glyphs.end(), o.glyphs.begin(), o.glyphs.end());
      run->positions.insert(run->positions.end(), o.positions.begin(), o.positions.end());
    }
    other.runs_.clear();
  }
  void Draw(QPainter& p) {
    for (const Run& r : runs_) {
      if (r.glyphs.empty()) continue;
      QGlyphRun gr;
      gr.setRawFont(*r.fe->raw);
      gr.setRawData(r.glyphs.data(), r.positions.data(), static_cast<int>(r.glyphs.size()));
      p.setPen(QColor::fromRgb(r.color));
      p.drawGlyphRun(QPointF(0, 0), gr);
    }
    runs_.clear();
  }

 private:
  struct Run {
    const FontCache::Entry* fe;
    unsigned color;
    std::vector<quint32> glyphs;
    std::vector<QPointF> positions;
  };
  Run* Find(const FontCache::Entry& fe, unsigned color) {
    for (Run& r : runs_)
      if (r.fe == &fe && r.color == color) return &r;
    return &runs_.emplace_back(Run{&fe, color, {}, {}});
  }
  std::vector<Run> runs_;
};

// Lines broken by hand ('\n') placed as the painter's rectangle-based drawText places
// them (lines one font height apart, the block aligned in the box, each line aligned on
// its own) and added to the page's glyph runs. False, with nothing added, where that
// placement is not known to match: fonts with leading or a fractional height, justified
// lines, trailing spaces on a line that is not left-aligned, characters for the shaper.
bool AddLines(TextRuns& runs, const FontCache::Entry& fe, unsigned color, const QString& text, const QRectF& inner,
              report::HAlign halign, report::VAlign valign) {
  if (fe.leading != 0 || fe.height != std::floor(fe.height) || halign == report::HAlign::Justify) return false;
  const QStringList lines = text.split(QChar('\n'));
  std::vector<double> widths;
  widths.reserve(static_cast<size_t>(lines.size()));
  for (const QString& l : lines) {
    if (halign != report::HAlign::Left && !l.isEmpty() && l.back().isSpace()) return false;
    for (QChar ch : l)
      if (FontCache::Entry::Complex(ch)) return false;
    widths.push_back(fe.Width(l));
  }
  const double block = static_cast<double>(lines.size()) * fe.height;
  double top = inner.top();
  if (valign == report::VAlign::Center) top += (inner.height() - block) / 2;
  else if (valign == report::VAlign::Bottom) top += inner.height() - block;
  TextRuns trial;  // all lines or none
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const double w = widths[static_cast<size_t>(i)];
    double x = inner.left();
    if (halign == report::HAlign::Center) x += (inner.width() - w) / 2;
    else if (halign == report::HAlign::Right) x = inner.right() - w;
    if (!trial.Add(fe, color, lines[i], QPointF(x, top + static_cast<double>(i) * fe.height + fe.ascent))) return false;
  }
  runs.Take(trial);
  return true;
}

// The width of the widest line of `text` in the font of `fe`.
double WidestLine(const FontCache::Entry& fe, const QString& text, bool multi) {
  if (!multi) return fe.Width(text);
  double w = 0;
  for (const QString& l : text.split(QChar('\n'))) w = std::max(w, fe.Width(l));
  return w;
}

// Text never leaves its memo's box:
// - lines that are not wrapped (a one-line cell, a memo without word wrap, explicit
//   line breaks) keep every character: where the widest is wider than the box, the font
//   shrinks until it fits;
// - wrapped text that is taller than its box starts at the box's top and is cut at its
//   bottom.
void PaintText(QPainter& p, FontCache& fonts, const PreparedObject& o, double s,
               const QFont*& current_font, unsigned& current_color, bool caller_clips, TextRuns* runs) {
  if (o.text().empty()) return;
  QString text = QString::fromUtf8(o.text().data(), static_cast<qsizetype>(o.text().size()));
  if (o.text().find('\r') != std::string::npos) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar('\r'), QChar('\n'));
  }
  const FontCache::Entry* fe = &fonts.Get(o.font());
  unsigned color = o.font().color & 0xFFFFFF;
  auto set_font = [&] {
    if (color != current_color) {
      p.setPen(QColor::fromRgb(color));
      current_color = color;
    }
    if (current_font != &fe->font) {
      p.setFont(fe->font);
      current_font = &fe->font;
    }
  };
  QRectF box(o.x() * s, o.y() * s, o.w() * s, o.h() * s);
  double g = std::max(0.0, o.gap_mm()) * s;
  QRectF inner = box;
  if (box.width() > 2 * g) inner.adjust(g, 0, -g, 0);
  if (box.height() > 2 * g) inner.adjust(0, g, 0, -g);
  int flags = HFlags(o.halign()) | VFlags(o.valign());

  const bool multi = text.contains(QChar('\n'));
  double width = WidestLine(*fe, text, multi);
  // Devices round font sizes to whole pixels (up to 0.3 % wider at printer resolutions
  // than the measured auto width); such a sliver may reach into the text gap.
  const double slack = std::max(0.01 * s, 0.006 * width);
  // A cell one line high never wraps its one line: wrapping would push the rest out.
  const bool one_line_high = box.height() < 2 * fe->height;
  const bool wraps = o.word_wrap() && (multi || !one_line_high) && width > inner.width() + slack;
  if (!wraps && width > inner.width() + slack && inner.width() > 0) {
    // Smaller sizes until the widest line fits (glyph advances do not scale exactly
    // linearly at small pixel sizes, hence a few rounds).
    double factor = inner.width() / width;
    for (int round = 0; round < 4; ++round) {
      report::Font smaller = o.font();
      smaller.height_px = std::max(0.5, o.font().height_px * factor);
      fe = &fonts.Get(smaller);
      width = WidestLine(*fe, text, multi);
      if (width <= inner.width() + slack || smaller.height_px <= 0.5) break;
      factor *= inner.width() / width * 0.995;
    }
  }
  const QFontMetricsF& fm = fe->metrics;

  // Clipping costs a graphics-state change per memo in PDF; clip only when the text
  // would reach past the box.
  bool clip = false;
  QTextOption wrap_opt;
  if (!multi && !wraps) {
    clip = fe->height > box.height() + 0.01 * s || width > box.width() + 0.01 * s;
  } else if (!wraps) {
    // The painter stacks such lines one font height apart (measured equal to its
    // bounding rectangle where the font has no leading and a whole-pixel height).
    const bool stacked = runs != nullptr && fe->leading == 0 && fe->height == std::floor(fe->height);
    const double block = stacked ? static_cast<double>(text.count(QChar('\n')) + 1) * fe->height
                                 : fm.boundingRect(inner, flags, text).height();
    clip = block > box.height() + 0.01 * s || width > box.width() + 0.01 * s;
    if (runs != nullptr && !clip && !o.font().bold && !o.font().italic && !o.font().underline &&
        AddLines(*runs, *fe, color, text, inner, o.halign(), o.valign()))
      return;
  } else {
    set_font();  // the painter measures with its font
    wrap_opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    wrap_opt.setAlignment(Qt::Alignment(flags));
    const QRectF br = p.boundingRect(inner, text, wrap_opt);
    if (br.height() > inner.height() + 0.01 * s) {
      // Taller than the box: the first lines show.
      flags = (flags & ~Qt::AlignVertical_Mask) | Qt::AlignTop;
      wrap_opt.setAlignment(Qt::Alignment(flags));
      clip = true;
    }
    clip = clip || br.width() > inner.width() + slack;
  }
  auto baseline = [&] {
    double x = inner.left();
    if (o.halign() == report::HAlign::Center) x = inner.left() + (inner.width() - width) / 2;
    else if (o.halign() == report::HAlign::Right) x = inner.right() - width;
    double y;
    if (o.valign() == report::VAlign::Top) y = inner.top() + fe->ascent;
    else if (o.valign() == report::VAlign::Bottom) y = inner.bottom() - fe->descent;
    else y = inner.top() + (inner.height() - fe->height) / 2 + fe->ascent;
    return QPointF(x, y);
  };
  // Plain one-line texts that stay in their box go to the page's glyph runs.
  if (runs != nullptr && !multi && !wraps && !clip && !o.font().bold && !o.font().italic && !o.font().underline &&
      runs->Add(*fe, color, text, baseline()))
    return;
  set_font();
  if (clip) {
    if (caller_clips) {
      p.save();
      p.setClipRect(box, Qt::IntersectClip);
    } else {
      p.setClipRect(box);
    }
  }
  if (!multi && !wraps) {
    // One line: place it from its measured width, which skips the line layout that a
    // rectangle-based drawText does (most cells of a ledger).
    p.drawText(baseline(), text);
  } else if (wraps) {
    p.drawText(inner, text, wrap_opt);
  } else {
    p.drawText(inner, flags | Qt::TextDontClip, text);
  }
  if (clip) {
    if (caller_clips) {
      p.restore();
      current_font = nullptr;  // restore() put back the caller's font and pen
      current_color = 0xFFFFFFFF;
    } else {
      p.setClipping(false);
    }
  }
}

void PaintPageWith(QPainter& p, const PreparedPage& page, double s, FontCache& fonts);

}  // namespace

void PaintPage(QPainter& p, const PreparedPage& page, double s) {
  if (!p.isActive()) detail::Fail("render: PaintPage needs an active painter");
  FontCache fonts(p.device(), s);
  PaintPageWith(p, page, s, fonts);
}

namespace {

// Paints one page with fonts converted for its device (shared by the pages of a document).
void PaintPageWith(QPainter& p, const PreparedPage& page, double s, FontCache& fonts) {
  p.save();
  bool caller_clips = p.hasClipping();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setBrush(Qt::NoBrush);

  // Fills first, then texts, then every frame and line in a few batched strokes.
  for (const PreparedObject& o : page.objects) {
    if (o.kind() != PreparedObject::Kind::Memo || o.fill_color() == 0xFFFFFFFFu) continue;
    p.fillRect(QRectF(o.x() * s, o.y() * s, o.w() * s, o.h() * s), QColor::fromRgb(o.fill_color() & 0xFFFFFF));
  }

  const QFont* current_font = nullptr;
  unsigned current_color = 0xFFFFFFFF;
  std::vector<Segment> segs;
  std::vector<const PreparedObject*> diagonals;
  // Glyph runs for the PDF engine, which writes text objects by the item; raster
  // devices draw each text directly.
  std::optional<TextRuns> runs;
  if (p.paintEngine() != nullptr && p.paintEngine()->type() == QPaintEngine::Pdf) runs.emplace();
  for (const PreparedObject& o : page.objects) {
    if (o.kind() == PreparedObject::Kind::Line) {
      if (std::abs(o.h()) < kEps) AddSegment(segs, false, o.line_width(), o.y(), o.x(), o.x() + o.w());
      else if (std::abs(o.w()) < kEps) AddSegment(segs, true, o.line_width(), o.x(), o.y(), o.y() + o.h());
      else diagonals.push_back(&o);
      continue;
    }
    PaintText(p, fonts, o, s, current_font, current_color, caller_clips, runs ? &*runs : nullptr);
    const report::Frame& f = o.frame();
    if (f.left) AddSegment(segs, true, f.left_width, o.x(), o.y(), o.y() + o.h());
    if (f.right) AddSegment(segs, true, f.right_width, o.x() + o.w(), o.y(), o.y() + o.h());
    if (f.top) AddSegment(segs, false, f.top_width, o.y(), o.x(), o.x() + o.w());
    if (f.bottom) AddSegment(segs, false, f.bottom_width, o.y() + o.h(), o.x(), o.x() + o.w());
  }

  if (runs) runs->Draw(p);

  std::vector<Segment> merged = MergeSegments(std::move(segs));
  std::sort(merged.begin(), merged.end(),
            [](const Segment& l, const Segment& r) { return l.width_px < r.width_px; });
  std::vector<QLineF> batch;
  auto flush = [&](double width_px) {
    if (batch.empty()) return;
    QPen pen(QColor(Qt::black), width_px * kMmPerLinePx * s, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    p.setPen(pen);
    p.drawLines(batch.data(), static_cast<int>(batch.size()));
    batch.clear();
  };
  for (size_t i = 0; i < merged.size(); ++i) {
    const Segment& g = merged[i];
    if (i > 0 && merged[i - 1].width_px != g.width_px) flush(merged[i - 1].width_px);
    if (g.vertical) batch.emplace_back(g.pos * s, g.a * s, g.pos * s, g.b * s);
    else batch.emplace_back(g.a * s, g.pos * s, g.b * s, g.pos * s);
  }
  if (!merged.empty()) flush(merged.back().width_px);
  for (const PreparedObject* o : diagonals) {
    double w = o->line_width() > 0 ? o->line_width() : 1;
    p.setPen(QPen(QColor(Qt::black), w * kMmPerLinePx * s, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QLineF(o->x() * s, o->y() * s, (o->x() + o->w()) * s, (o->y() + o->h()) * s));
  }
  p.restore();
}

}  // namespace

namespace detail {

void CheckPage(const PreparedPage& page) {
  double w = page.width_mm, h = page.height_mm;
  if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h) || w > 5000 || h > 5000)
    Fail("导出失败：页面尺寸无效（" + std::to_string(w) + " x " + std::to_string(h) + " mm）");
  for (const PreparedObject& o : page.objects)
    if (!std::isfinite(o.x()) || !std::isfinite(o.y()) || !std::isfinite(o.w()) || !std::isfinite(o.h()) ||
        std::abs(o.x()) > 1e5 || std::abs(o.y()) > 1e5 || std::abs(o.w()) > 1e5 || std::abs(o.h()) > 1e5)
      Fail("导出失败：对象位置无效：" + o.band_name() + "/" + o.memo_name());
}

QPageLayout LayoutFor(const PreparedPage& page) {
  CheckPage(page);
  double w = page.width_mm, h = page.height_mm;
  // The page gives its size as printed; QPageSize wants it before rotation.
  QSizeF unrotated = page.landscape ? QSizeF(h, w) : QSizeF(w, h);
  QPageSize size(unrotated, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
  return QPageLayout(size, page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter, QMarginsF(0, 0, 0, 0));
}

void ApplyLayout(QPagedPaintDevice& device, const QPageLayout& layout) {
  // A printer that refuses the whole layout (its minimum margins) may still take the
  // paper size and orientation.
  if (device.setPageLayout(layout)) return;
  device.setPageSize(layout.pageSize());
  device.setPageOrientation(layout.orientation());
}

struct PagePainter::Fonts {
  Fonts(QPaintDevice* device, double px_per_mm) : cache(device, px_per_mm), px_per_mm(px_per_mm) {}
  FontCache cache;
  double px_per_mm;
};

PagePainter::PagePainter(QPainter& painter, QPagedPaintDevice& device) : painter_(painter), device_(device) {}
PagePainter::~PagePainter() = default;

void PagePainter::Paint(const PreparedPage& page) {
  if (!painter_.isActive()) Fail("render: PaintPage needs an active painter");
  if (painted_ > 0) {
    ApplyLayout(device_, LayoutFor(page));
    if (!device_.newPage()) Fail("导出失败：无法开始新的一页");
  }
  const double px_per_mm = device_.logicalDpiX() / 25.4;
  if (!fonts_ || fonts_->px_per_mm != px_per_mm) fonts_ = std::make_unique<Fonts>(painter_.device(), px_per_mm);
  PaintPageWith(painter_, page, px_per_mm, fonts_->cache);
  ++painted_;
}

void PaintPages(QPainter& painter, QPagedPaintDevice& device,
                const std::vector<PreparedPage>& pages, int first, int last) {
  PagePainter out(painter, device);
  for (int i = first; i <= last; ++i) {
    out.Paint(pages[static_cast<size_t>(i)]);
    rt::ProgressStep(i - first + 1, last - first + 1);
  }
}

}  // namespace detail

void PrintReport(const report::PreparedReport& rep, QPrinter& printer) {
  EnsureGuiApplication();
  if (rep.pages.empty()) return;
  int n = static_cast<int>(rep.pages.size());
  int first = 0, last = n - 1;
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    first = std::clamp(printer.fromPage() - 1, 0, n - 1);
    last = printer.toPage() > 0 ? std::clamp(printer.toPage() - 1, first, n - 1) : n - 1;
  }
  printer.setFullPage(true);  // positions are from the paper's corner
  printer.setDocName(QString::fromStdString(rep.title));
  detail::ApplyLayout(printer, detail::LayoutFor(rep.pages[first]));
  QPainter painter;
  if (!painter.begin(&printer)) detail::Fail("打印失败：无法启动打印机");
  rt::Progress progress("正在打印…");
  try {
    detail::PaintPages(painter, printer, rep.pages, first, last);
  } catch (const rt::EAbort&) {
    printer.abort();  // cancelled: nothing goes to the printer
    throw;
  }
  if (!painter.end()) detail::Fail("打印失败");
}

}  // namespace render
