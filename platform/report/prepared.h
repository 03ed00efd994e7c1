#pragma once
// Prepared pages: the result of preparing a report template. Plain values only, so
// painting, exporting and tests never touch a dataset or a script again.
// All positions and sizes are in millimetres from the page's top-left corner.
#include <optional>
#include <string>
#include <vector>

#include "platform/report/shared_string.h"

namespace report {

enum class BandKind : unsigned char {
  ReportTitle,   // once, on the first page after the page header
  ReportSummary, // once, after the last data
  PageHeader,    // top of every page
  PageFooter,    // bottom of every page
  ColumnHeader,  // under the page header on every page
  ColumnFooter,  // right after the rows of every page
  MasterData,    // one print per row of its dataset (zero height allowed)
  DetailData,    // one print per row of its dataset, for every row of its master
  DataHeader,    // before the first row of its data band
  DataFooter,    // after the last row of its data band
  GroupHeader,   // at the start of every group of its data band
  GroupFooter,   // at the end of every group
  Child,         // printed after its parent when visible, or on demand (Script::ShowBand)
};

enum class HAlign : unsigned char { Left, Center, Right, Justify };
enum class VAlign : unsigned char { Top, Center, Bottom };

struct Font {
  SharedString family = "宋体";  // the template's family name; render/ maps it to an installed font
  double height_px = 12;        // character height in pixels at 96 dpi (a font height of -12)
  bool bold = false;
  bool italic = false;
  bool underline = false;
  unsigned color = 0x000000;    // 0xRRGGBB
};

// Which sides of a memo carry a frame line, and how thick each is (in pixels at 96 dpi; 1 = thin).
struct Frame {
  bool left = false, top = false, right = false, bottom = false;
  float left_width = 1, top_width = 1, right_width = 1, bottom_width = 1;  // float: a pixel width needs no more
  bool any() const { return left || top || right || bottom; }
};

// One memo or line as it prints. Fields are ordered for a small object (a dense page
// holds hundreds); names and formats are shared strings.
struct PreparedObject {
  enum class Kind : unsigned char { Memo, Line };
  Kind kind = Kind::Memo;
  HAlign halign = HAlign::Left;       // memo
  VAlign valign = VAlign::Top;
  bool word_wrap = true;
  bool shows_page_number = false;     // the text holds the page number or the page count
  BandKind band_kind = BandKind::MasterData;  // the kind of band that printed it (memos and lines)
  double x = 0, y = 0, w = 0, h = 0;  // box (memo) or start point and extent (line: x2 = x + w, y2 = y + h)
  // Memo
  std::string text;                   // the text as it prints (expanded, formatted; may hold '\n')
  Font font;
  Frame frame;
  unsigned fill_color = 0xFFFFFFFF;   // 0xFFFFFFFF: transparent
  double gap_mm = 0.5;                // text inset from the box edges
  std::optional<double> number;       // set when the memo shows one number (for Excel cells)
  std::optional<double> date;         // set when the memo shows one date: days since 1899-12-30
  SharedString display_format;        // e.g. "%2.2n", "#,##0.00", "yyyy年mm月dd日" (empty: plain text)
  SharedString memo_name;             // template names, so tests and exports find cells
  SharedString band_name;
  // Line
  double line_width = 1;              // pixels at 96 dpi
};

struct PreparedPage {
  double width_mm = 210, height_mm = 297;  // paper size as the printer sees it (orientation applied)
  bool landscape = false;
  std::vector<PreparedObject> objects;
};

struct OutlineItem {
  std::string text;
  int page = 0;       // 0-based page index
  double y_mm = 0;    // position on that page
  int level = 0;      // 0 = top level
};

struct PreparedReport {
  std::string title;                 // window title / document title
  std::vector<PreparedPage> pages;
  std::vector<OutlineItem> outline;
};

}  // namespace report
