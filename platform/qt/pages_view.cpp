/*
 * Lays the pages out in one vertical column of content pixels and paints those that meet the
 * exposed area. Relayout() turns page sizes in millimetres into tops_ and the scroll ranges, so it
 * must run after a change of report, page count, zoom or viewport size and before any scrolling
 * that relies on them. The current page is derived from the scroll position, and NoteCurrentPage()
 * reports when it changes. The report is only borrowed: it must stay alive until another one, or
 * null, is set.
 */
#include "platform/qt/pages_view.h"

#include <algorithm>
#include <cmath>

#include <QKeyEvent>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include "platform/render/paint.h"

namespace qtui {
namespace {
constexpr int kGap = 12;     // pixels between pages and around them
constexpr int kShadow = 3;   // drop shadow offset
}  // namespace

// Strong focus lets a click or Tab bring the keys here. The background fill is off because
// paintEvent() paints the whole exposed area itself.
PagesView::PagesView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setAutoFillBackground(false);
  verticalScrollBar()->setSingleStep(20);
  horizontalScrollBar()->setSingleStep(20);
}

// The limit may exceed what exists: 5 shown of 3 prepared pages gives 3. Without a report the
// count is 0.
int PagesView::PageCount() const {
  if (!rep_) return 0;
  const int all = static_cast<int>(rep_->pages.size());
  return shown_ < 0 ? all : std::min(shown_, all);
}

// The scroll position survives because Relayout() changes only the range; the bar pulls the value
// back if the column became shorter than that.
void PagesView::SetShownPages(int count) {
  shown_ = count;
  Relayout();
  viewport()->update();
  NoteCurrentPage();
}

// The new page is stored before the signal goes out, so a slot that scrolls within the same page
// causes no second signal.
void PagesView::NoteCurrentPage() {
  const int cur = CurrentPage();
  if (cur != last_current_) {
    last_current_ = cur;
    emit currentPageChanged(cur);
  }
}

// The pointer is replaced before anything is laid out, so the old place is not read again. Unlike
// SetReport(), this keeps the highlight.
void PagesView::MoveReport(const report::PreparedReport* rep, int count) {
  rep_ = rep;
  SetShownPages(count);
}

// The signal at the end is sent even if the page number equals the old one, as it now means a page
// of another report. With no pages it carries -1.
void PagesView::SetReport(const report::PreparedReport* rep) {
  rep_ = rep;
  shown_ = -1;
  highlight_page_ = -1;
  last_current_ = -1;
  Relayout();
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  viewport()->update();
  emit currentPageChanged(CurrentPage());
}

// At 96 dpi and zoom 1 this is about 3.78, so an A4 page 297 mm high takes 1123 pixels.
double PagesView::PxPerMm() const { return zoom_ * logicalDpiX() / 25.4; }

void PagesView::SetZoom(double zoom) {
  zoom = std::clamp(zoom, 0.1, 8.0);
  if (zoom == zoom_) return;
  // Keep the page position at the viewport's top while the scale changes.
  const int page = CurrentPage();
  double y_mm = 0;
  // The offset is kept in millimetres, which do not depend on zoom, and must be computed while
  // zoom_ and tops_ still hold the old scale. It is negative when the current page starts below
  // the viewport's top; the later max() then brings that page's top into place.
  if (page >= 0) y_mm = (verticalScrollBar()->value() - tops_[page]) / PxPerMm();
  zoom_ = zoom;
  Relayout();
  if (page >= 0) ScrollToPage(page, std::max(0.0, y_mm));
  viewport()->update();
}

void PagesView::Relayout() {
  tops_.clear();
  content_w_ = content_h_ = 0;
  if (rep_) {
    const double s = PxPerMm();
    int y = kGap;
    int w = 0;
    // Two A4 pages at 96 dpi and zoom 1 get tops 12 and 1147 and a content height of 2282. Heights
    // are rounded here exactly as in paintEvent(), so the gaps stay even.
    for (int i = 0; i < PageCount(); ++i) {
      const auto& pg = rep_->pages[i];
      tops_.push_back(y);
      y += static_cast<int>(std::lround(pg.height_mm * s)) + kGap;
      w = std::max(w, static_cast<int>(std::lround(pg.width_mm * s)));
    }
    content_w_ = w + 2 * kGap;
    content_h_ = y;
  }
  const QSize vp = viewport()->size();
  // Content smaller than the viewport gives the range 0..0, so there is nothing to scroll.
  verticalScrollBar()->setRange(0, std::max(0, content_h_ - vp.height()));
  verticalScrollBar()->setPageStep(vp.height());
  horizontalScrollBar()->setRange(0, std::max(0, content_w_ - vp.width()));
  horizontalScrollBar()->setPageStep(vp.width());
}

// Finds the last top at or above the position. With tops 12 and 1147, 1140 gives page 0 although
// it lies in the gap, and 1147 gives page 1. Positions above the first page count as page 0, those
// past the end as the last page.
int PagesView::PageAt(int content_y) const {
  if (tops_.empty()) return -1;
  auto it = std::upper_bound(tops_.begin(), tops_.end(), content_y);
  if (it == tops_.begin()) return 0;
  return static_cast<int>(it - tops_.begin()) - 1;
}

// The result is in viewport coordinates and can be negative once scrolled. A page 794 wide in a
// view of 1000 starts at 103. Needs a report and a valid page index.
int PagesView::PageLeft(int page) const {
  const int w = static_cast<int>(std::lround(rep_->pages[page].width_mm * PxPerMm()));
  const int avail = std::max(content_w_, viewport()->width());
  return (avail - w) / 2 - horizontalScrollBar()->value();
}

int PagesView::CurrentPage() const {
  if (tops_.empty()) return -1;
  // The page that holds the point a third of the way down the viewport, so a page
  // counts as current once it fills most of the view.
  return PageAt(verticalScrollBar()->value() + viewport()->height() / 3);
}

void PagesView::ScrollToPage(int page, double y_mm) {
  if (tops_.empty()) return;
  // Clamping lets the key handler pass the page before the first or after the last without
  // checking.
  page = std::clamp(page, 0, static_cast<int>(tops_.size()) - 1);
  const int y = tops_[page] + static_cast<int>(std::lround(y_mm * PxPerMm()));
  // Going to a page's start leaves half a gap, 6 pixels, visible above it.
  verticalScrollBar()->setValue(y_mm <= 0 ? tops_[page] - kGap / 2 : y);
  viewport()->update();
  NoteCurrentPage();
}

void PagesView::SetHighlight(int page, const QRectF& box_mm) {
  highlight_page_ = page;
  highlight_mm_ = box_mm;
  if (page >= 0 && page < static_cast<int>(tops_.size())) {
    const double s = PxPerMm();
    const int top = tops_[page] + static_cast<int>(box_mm.top() * s);
    const int bottom = tops_[page] + static_cast<int>(std::ceil(box_mm.bottom() * s));
    auto* vs = verticalScrollBar();
    // The view stays put if the box is already fully visible. Otherwise the box's top lands a
    // third of the way down, the point CurrentPage() tests, so its page becomes current unless the
    // scroll range ends first.
    if (top < vs->value() || bottom > vs->value() + viewport()->height())
      vs->setValue(top - viewport()->height() / 3);
    auto* hs = horizontalScrollBar();
    // PageLeft() has the scroll value subtracted; adding it back gives content coordinates, which
    // can be compared with the scroll bar.
    const int left = PageLeft(page) + hs->value() + static_cast<int>(box_mm.left() * s);
    const int right = PageLeft(page) + hs->value() + static_cast<int>(std::ceil(box_mm.right() * s));
    if (left < hs->value() || right > hs->value() + viewport()->width()) hs->setValue(left - kGap);
  }
  viewport()->update();
}

QSize PagesView::PageArea() const {
  // The area inside the frame with room for the vertical scroll bar kept free, so the
  // fitted zoom does not change when the bar comes or goes.
  const QRect r = contentsRect();
  const int bar = verticalScrollBar()->sizeHint().width();
  // The gaps Relayout() adds on both sides are taken off. The minimum of 1 keeps sizes positive in
  // a tiny window.
  return QSize(std::max(1, r.width() - bar - 2 * kGap), std::max(1, r.height() - 2 * kGap));
}

// Inverts PxPerMm(): an area of 1000 pixels and a widest page of 210 mm at 96 dpi give about 1.26.
// Without pages the present zoom is returned, which SetZoom() ignores.
double PagesView::FitWidthZoom() const {
  if (PageCount() == 0) return zoom_;
  double w = 0;
  for (int i = 0; i < PageCount(); ++i) w = std::max(w, rep_->pages[i].width_mm);
  return std::max(0.1, PageArea().width() / (w * logicalDpiX() / 25.4));
}

double PagesView::FitPageZoom() const {
  if (PageCount() == 0) return zoom_;
  const int p = std::max(0, CurrentPage());
  const auto& pg = rep_->pages[p];
  const double unit = logicalDpiX() / 25.4;
  const QSize area = PageArea();
  const double zw = area.width() / (pg.width_mm * unit);
  const double zh = area.height() / (pg.height_mm * unit);
  return std::max(0.1, std::min(zw, zh));
}

void PagesView::paintEvent(QPaintEvent* event) {
  QPainter p(viewport());
  p.fillRect(event->rect(), QColor(0x80, 0x80, 0x80));
  last_painted_.clear();
  if (!rep_ || tops_.empty()) return;
  const double s = PxPerMm();
  const int scroll_y = verticalScrollBar()->value();
  const int view_top = scroll_y + event->rect().top();
  const int view_bottom = scroll_y + event->rect().bottom();
  // Pages are ordered by their tops, so the walk starts at the page holding the upper edge and
  // stops at the first one below the exposed area.
  for (int i = PageAt(view_top); i >= 0 && i < static_cast<int>(tops_.size()); ++i) {
    if (tops_[i] > view_bottom) break;
    const auto& pg = rep_->pages[i];
    const int w = static_cast<int>(std::lround(pg.width_mm * s));
    const int h = static_cast<int>(std::lround(pg.height_mm * s));
    const QRect box(PageLeft(i), tops_[i] - scroll_y, w, h);
    // The first page may end above the exposed area when that begins in a gap; the shadow counts
    // as part of the page.
    if (!box.adjusted(0, 0, kShadow, kShadow).intersects(event->rect())) continue;
    p.fillRect(box.translated(kShadow, kShadow), QColor(0x40, 0x40, 0x40));
    p.fillRect(box, Qt::white);
    // Origin and clip are set per page and undone by restore(), so a page's drawing cannot spill
    // over its edge or shift the next page.
    p.save();
    p.translate(box.topLeft());
    p.setClipRect(QRect(0, 0, w, h));
    render::PaintPage(p, pg, s);
    if (i == highlight_page_) {
      const QRectF hl(highlight_mm_.left() * s, highlight_mm_.top() * s, highlight_mm_.width() * s,
                      highlight_mm_.height() * s);
      p.fillRect(hl, QColor(255, 220, 0, 110));
      p.setPen(QPen(QColor(230, 120, 0), 2));
      p.drawRect(hl);
    }
    p.restore();
    last_painted_.push_back(i);
  }
}

void PagesView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // Runs after the base class because ranges and centring depend on the viewport's size.
  Relayout();
  if (event->size() != event->oldSize()) emit resized();
}

// Called when a scroll bar's value changes, whether by user or code, so scrolling of either kind
// updates the current page.
void PagesView::scrollContentsBy(int, int) {
  viewport()->update();
  NoteCurrentPage();
}

void PagesView::wheelEvent(QWheelEvent* event) {
  if (event->modifiers() & Qt::ControlModifier) {
    // One notch of a common wheel is 120 units, so 240 asks for two steps and -120 for one step
    // back. The zoom itself is left to the signal's receiver.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0) emit zoomStepRequested(steps);
    event->accept();
    return;
  }
  QAbstractScrollArea::wheelEvent(event);
}

void PagesView::keyPressEvent(QKeyEvent* event) {
  const int page = CurrentPage();
  switch (event->key()) {
    case Qt::Key_Home:
      ScrollToPage(0, 0);
      return;
    case Qt::Key_End:
      ScrollToPage(static_cast<int>(tops_.size()) - 1, 0);
      return;
    case Qt::Key_PageDown:
      if (event->modifiers() & Qt::ControlModifier) {
        ScrollToPage(page + 1, 0);
        return;
      }
      // Without Ctrl the key goes to the base class, which scrolls by the page step set in
      // Relayout().
      break;
    case Qt::Key_PageUp:
      if (event->modifiers() & Qt::ControlModifier) {
        ScrollToPage(page - 1, 0);
        return;
      }
      break;
    default:
      break;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

}  // namespace qtui
