#pragma once
// Helpers shared by the painting and export units of the render library.
#include <memory>
#include <string>
#include <vector>
#include <QFont>

#include "platform/report/prepared.h"

namespace render::detail {

// Throws the platform's error type with the given message.
[[noreturn]] void Fail(const std::string& message);

// The installed family a template family name maps to (宋体, 黑体); others pass through.
QString MapFamily(const std::string& family);

// A Qt font for a template font, without its size (callers set it for their device).
// Hinting is off so widths scale linearly and match between screen, image and PDF.
QFont MakeFont(const report::Font& font);

// A file written under a temporary name beside its target and renamed over the target
// only by Commit(). Destroying an uncommitted file removes the temporary.
class PendingFile {
 public:
  explicit PendingFile(const std::string& target);
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  const std::string& temp_path() const { return temp_; }
  const std::string& target() const { return target_; }
  void Commit();  // renames the temporary over the target; throws on failure

 private:
  std::string target_;
  std::string temp_;
  bool committed_ = false;
};

}  // namespace render::detail

class QPagedPaintDevice;
class QPageLayout;
class QPainter;

namespace render::detail {

// Throws when a page's size or an object's position is not a usable number.
void CheckPage(const report::PreparedPage& page);

// The page layout of a prepared page (checked with CheckPage): its paper size (custom
// sizes too), orientation, no margins (positions are from the paper's top-left corner).
QPageLayout LayoutFor(const report::PreparedPage& page);

// Sets a page layout on a PDF writer or printer (paper size and orientation at least).
void ApplyLayout(QPagedPaintDevice& device, const QPageLayout& layout);

// Paints pages one after the other onto a paged device whose painter is active and
// whose layout is already that of the first page; sets each further page's layout
// before starting it. Fonts are converted for the device once for all the pages.
class PagePainter {
 public:
  PagePainter(QPainter& painter, QPagedPaintDevice& device);
  ~PagePainter();
  PagePainter(const PagePainter&) = delete;
  PagePainter& operator=(const PagePainter&) = delete;
  void Paint(const report::PreparedPage& page);
  int painted() const { return painted_; }

 private:
  struct Fonts;
  QPainter& painter_;
  QPagedPaintDevice& device_;
  std::unique_ptr<Fonts> fonts_;
  int painted_ = 0;
};

// Paints pages [first, last] with a PagePainter.
void PaintPages(QPainter& painter, QPagedPaintDevice& device,
                const std::vector<report::PreparedPage>& pages, int first, int last);

}  // namespace render::detail
