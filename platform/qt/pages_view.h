#pragma once
// The scrolling page area of the preview window: pages one under another, centred,
// painted through render::PaintPage only where they meet the viewport.
#include <vector>

#include <QAbstractScrollArea>
#include <QRectF>

#include "platform/report/prepared.h"

namespace qtui {

class PagesView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit PagesView(QWidget* parent = nullptr);

  void SetReport(const report::PreparedReport* rep);
  // While a report is being prepared: only its first `count` pages are shown (the rest
  // are not complete). -1: all. Keeps the scroll position.
  void SetShownPages(int count);
  // The same report's pages at another place (its preparation ended): keeps the scroll
  // position and shows `count` pages (-1: all).
  void MoveReport(const report::PreparedReport* rep, int count = -1);
  int PageCount() const;
  double Zoom() const { return zoom_; }
  void SetZoom(double zoom);
  // Device pixels per millimetre at the current zoom.
  double PxPerMm() const;

  int CurrentPage() const;
  void ScrollToPage(int page, double y_mm);
  // Highlights a box (millimetres) on a page and scrolls it into view; page -1 clears.
  void SetHighlight(int page, const QRectF& box_mm);

  // The zoom at which the widest page fills the view's width, or the current page fits
  // whole. Room for the vertical scroll bar is kept either way.
  double FitWidthZoom() const;
  double FitPageZoom() const;

  // Pages painted by the last paint event (for tests).
  const std::vector<int>& LastPaintedPages() const { return last_painted_; }

 signals:
  void currentPageChanged(int page);
  void zoomStepRequested(int steps);
  // The view's size changed (window resized, outline shown or hidden).
  void resized();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Relayout();
  // Tells of a change of the current page.
  void NoteCurrentPage();
  int PageAt(int content_y) const;
  int PageLeft(int page) const;
  QSize PageArea() const;

  const report::PreparedReport* rep_ = nullptr;
  int shown_ = -1;  // pages shown, -1: all
  double zoom_ = 1.0;
  std::vector<int> tops_;  // content y of every page's top edge
  int content_w_ = 0, content_h_ = 0;
  int highlight_page_ = -1;
  QRectF highlight_mm_;
  int last_current_ = -1;
  std::vector<int> last_painted_;
};

}  // namespace qtui
