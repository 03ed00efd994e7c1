#pragma once
// Prepared pages: the result of preparing a report template. Plain values only, so
// painting, exporting and tests never touch a dataset or a script again.
// All positions and sizes are in millimetres from the page's top-left corner.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/compact_text.h"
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
  bool operator==(const Font&) const = default;
};

// Which sides of a memo carry a frame line, and how thick each is (in pixels at 96 dpi; 1 = thin).
struct Frame {
  bool left = false, top = false, right = false, bottom = false;
  float left_width = 1, top_width = 1, right_width = 1, bottom_width = 1;  // float: a pixel width needs no more
  bool any() const { return left || top || right || bottom; }
  bool operator==(const Frame&) const = default;
};

enum class PreparedObjectKind : unsigned char { Memo, Line };

// What a prepared object shares with others printed from the same template object:
// everything but its vertical position, text and value. The box's left edge and size are
// the template's, so they are shared too (a memo that sizes itself to its text has one
// style per width). Stored once for the process (Intern) and pointed to by every object
// that prints with it; distinct styles come from templates and the few changes handlers
// make, so there are few.
struct ObjectStyle {
  PreparedObjectKind kind = PreparedObjectKind::Memo;
  double x = 0, w = 0, h = 0;         // box left and size (memo) or start and extent (line), millimetres
  Font font;
  Frame frame;
  unsigned fill_color = 0xFFFFFFFF;   // 0xFFFFFFFF: transparent
  double gap_mm = 0.5;                // text inset from the box edges
  double line_width = 1;              // lines: pixels at 96 dpi
  HAlign halign = HAlign::Left;
  VAlign valign = VAlign::Top;
  bool word_wrap = true;
  BandKind band_kind = BandKind::MasterData;  // the kind of band that printed it
  SharedString display_format;        // e.g. "%2.2n", "#,##0.00", "yyyy年mm月dd日" (empty: plain text)
  SharedString memo_name;             // template names, so tests and exports find cells
  SharedString band_name;

  bool operator==(const ObjectStyle&) const = default;
  // The stored record equal to s (stored now if new); it lives as long as the process.
  static const ObjectStyle* Intern(const ObjectStyle& s);
  static const ObjectStyle* Default();
};

class PreparedObject;

// Changes the style of one object: o.edit()->font.bold = true. The changed style is
// stored when the edit ends (at the end of the statement).
class StyleEdit {
 public:
  explicit StyleEdit(PreparedObject& o);
  StyleEdit(const StyleEdit&) = delete;
  StyleEdit& operator=(const StyleEdit&) = delete;
  ~StyleEdit();
  ObjectStyle* operator->() { return &s_; }
  ObjectStyle& operator*() { return s_; }

 private:
  PreparedObject& o_;
  ObjectStyle s_;
};

// One memo or line as it prints: where it stands down the page, its text and the number
// or date it shows are its own; the rest is a shared style. A dense page holds hundreds,
// a long report millions, so the object is small (40 bytes); its few flags live in spare
// bits of its text.
class PreparedObject {
 public:
  using Kind = PreparedObjectKind;

  PreparedObject() : style_(ObjectStyle::Default()) {}

  Kind kind() const { return style_->kind; }
  // Box (memo) or start point and extent (line: x2 = x + w, y2 = y + h).
  double x() const { return style_->x; }
  double y() const { return y_; }
  double w() const { return style_->w; }
  double h() const { return style_->h; }
  // The text as it prints (expanded, formatted; may hold '\n').
  std::string_view text() const { return text_.view(); }
  // Set when the memo shows one number (for Excel cells), or one date (days since 1899-12-30).
  std::optional<double> number() const { return Flags() & kNumber ? std::optional<double>(value_) : std::nullopt; }
  std::optional<double> date() const { return Flags() & kDate ? std::optional<double>(value_) : std::nullopt; }
  bool shows_page_number() const { return Flags() & kPageNumber; }  // the text holds the page number or count

  const ObjectStyle& style() const { return *style_; }
  const Font& font() const { return style_->font; }
  const Frame& frame() const { return style_->frame; }
  unsigned fill_color() const { return style_->fill_color; }
  double gap_mm() const { return style_->gap_mm; }
  double line_width() const { return style_->line_width; }
  HAlign halign() const { return style_->halign; }
  VAlign valign() const { return style_->valign; }
  bool word_wrap() const { return style_->word_wrap; }
  BandKind band_kind() const { return style_->band_kind; }
  const SharedString& display_format() const { return style_->display_format; }
  const SharedString& memo_name() const { return style_->memo_name; }
  const SharedString& band_name() const { return style_->band_name; }

  void set_y(double v) { y_ = v; }
  void set_text(std::string_view t) { text_.Assign(t); }
  // A memo shows a number or a date, not both: setting one clears the other.
  void set_number(std::optional<double> v) { SetValue(v, kNumber); }
  void set_date(std::optional<double> v) { SetValue(v, kDate); }
  void set_shows_page_number(bool on) { SetFlag(kPageNumber, on); }

  void set_style(const ObjectStyle& s) { style_ = ObjectStyle::Intern(s); }
  void set_shared_style(const ObjectStyle* s) { style_ = s; }  // s from ObjectStyle::Intern
  StyleEdit edit() { return StyleEdit(*this); }
  void set_kind(Kind k) { edit()->kind = k; }
  void set_x(double v) { edit()->x = v; }
  void set_w(double v) { edit()->w = v; }
  void set_h(double v) { edit()->h = v; }
  void set_font(const Font& f) { edit()->font = f; }
  void set_frame(const Frame& f) { edit()->frame = f; }
  void set_fill_color(unsigned c) { edit()->fill_color = c; }
  void set_gap_mm(double v) { edit()->gap_mm = v; }
  void set_line_width(double v) { edit()->line_width = v; }
  void set_halign(HAlign a) { edit()->halign = a; }
  void set_valign(VAlign a) { edit()->valign = a; }
  void set_word_wrap(bool on) { edit()->word_wrap = on; }
  void set_band_kind(BandKind k) { edit()->band_kind = k; }
  void set_display_format(SharedString f) { edit()->display_format = f; }
  void set_memo_name(SharedString n) { edit()->memo_name = n; }
  void set_band_name(SharedString n) { edit()->band_name = n; }

 private:
  static constexpr unsigned kNumber = 1, kDate = 2, kPageNumber = 4;  // the text's owner bits
  unsigned Flags() const { return text_.owner_bits(); }
  void SetFlag(unsigned f, bool on) { text_.set_owner_bits(on ? Flags() | f : Flags() & ~f); }
  void SetValue(std::optional<double> v, unsigned which) {
    if (v) {
      value_ = *v;
      SetFlag(kNumber | kDate, false);
      SetFlag(which, true);
    } else if (Flags() & which) {
      value_ = 0;
      SetFlag(which, false);
    }
  }

  const ObjectStyle* style_;
  CompactText text_;
  double value_ = 0;
  double y_ = 0;
};

static_assert(sizeof(PreparedObject) <= 40, "a prepared object stays small: pages hold hundreds");

inline StyleEdit::StyleEdit(PreparedObject& o) : o_(o), s_(o.style()) {}
inline StyleEdit::~StyleEdit() { o_.set_style(s_); }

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
