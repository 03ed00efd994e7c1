#pragma once
// What the report templates share: the two fonts (宋体 for tables and texts, 黑体 for
// titles and heading lines, sized in pixels as the layouts give them), a table's heading
// cell and the page-number footer.
#include "platform/report/prepared.h"
#include "platform/report/report.h"

namespace frame {

inline report::Font Song(double px = 12, bool bold = false) {
  report::Font f;
  f.family = "宋体";
  f.height_px = px;
  f.bold = bold;
  return f;
}

inline report::Font Hei(double px) {
  report::Font f;
  f.family = "黑体";
  f.height_px = px;
  return f;
}

// A cell of a table's heading: 宋体 12 bold, centred both ways, framed all round; a cell of
// the top row has a thick top line.
inline report::Memo& HeadingCell(report::Band& band, const char* name, double x, double top, double w,
                                 double h, bool top_row) {
  report::Memo& m = band.AddMemo(name, {x, top, w, h})
                        .Font(Song(12, true))
                        .HAlign(report::HAlign::Center)
                        .VAlign(report::VAlign::Center)
                        .Frame(report::kAllSides);
  if (top_row) m.Frame(report::kTopSide, 2);
  return m;
}

// The page footer: the page number ("PageNoM", its text the edition's) centred on the page
// in a box of 92 mm.
inline report::Memo& AddPageNumberFooter(report::Page& page, double band_width, const report::Font& font) {
  report::Band& pf = page.AddBand(report::BandKind::PageFooter, "PageFooter1", 6);
  return pf.AddMemo("PageNoM", {(band_width - 92) / 2, 0, 92, 6})
      .Align(report::ObjectAlign::Center)
      .Font(font)
      .HAlign(report::HAlign::Center);
}

}  // namespace frame
