// Excel export. The report becomes one table on one sheet: the title and the column
// headings once at the top (frozen, and repeated as print titles), then the rows of all
// pages one after another, then the unit line and the print time once. What a page only
// repeats is left out: headings identical to those already written, page numbers (the
// printed sheet's footer numbers its pages instead). A heading that changes (a new
// account, project or counterparty) stays, as a row where it changed.
//
// The sheet's columns come from the table's cell edges over all pages, each page's rows
// from its memos' top and bottom edges. Rows that memos join (a memo spanning them) form
// a unit, which goes to the top, to the body or to the end as a whole. Body rows hold no
// merged cells, so the table can be sorted and filtered: a text spanning columns stands
// in its first cell.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <unordered_map>
#include <string>
#include <vector>
#include <xlsxwriter.h>

#include "platform/render/export.h"
#include "platform/render/internal.h"
#include "platform/runtime/application.h"

namespace render {

namespace {

using report::PreparedObject;
using report::PreparedPage;

constexpr double kSnapMm = 0.3;  // edges closer than this are one grid line
constexpr size_t kMaxCellBytes = 32767;

// Sorted grid lines; positions closer than kSnapMm fall on one line.
class Edges {
 public:
  explicit Edges(std::vector<double> raw) {
    std::sort(raw.begin(), raw.end());
    for (double v : raw) {
      if (v_.empty() || v - cluster_start_ > kSnapMm) {
        v_.push_back(v);
        cluster_start_ = v;
      }
    }
  }
  size_t size() const { return v_.size(); }
  double operator[](size_t i) const { return v_[i]; }
  // Index of the grid line nearest to x.
  int Index(double x) const {
    auto it = std::lower_bound(v_.begin(), v_.end(), x);
    if (it == v_.end()) return static_cast<int>(v_.size()) - 1;
    size_t i = static_cast<size_t>(it - v_.begin());
    if (i > 0 && x - v_[i - 1] < *it - x) --i;
    return static_cast<int>(i);
  }

 private:
  std::vector<double> v_;
  double cluster_start_ = 0;
};

// Distinct positions of a whole report, kept few as they come: a long report repeats the
// same edges on every page. Duplicates change no grid line of Edges.
class DistinctEdges {
 public:
  void Add(double v) {
    v_.push_back(v);
    if (v_.size() >= compact_at_) Compact();
  }
  bool empty() const { return v_.empty(); }
  std::vector<double> Take() {
    Compact();
    return std::move(v_);
  }

 private:
  void Compact() {
    std::sort(v_.begin(), v_.end());
    v_.erase(std::unique(v_.begin(), v_.end()), v_.end());
    compact_at_ = std::max<size_t>(4096, 2 * v_.size());
  }
  std::vector<double> v_;
  size_t compact_at_ = 4096;
};

// A text of blanks only prints nothing: its cell stays empty.
bool Blank(std::string_view t) {
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == ' ' || t[i] == '\t' || t[i] == '\r' || t[i] == '\n') continue;
    if (t.compare(i, 3, "\xE3\x80\x80") == 0) {  // ideographic space
      i += 2;
      continue;
    }
    return false;
  }
  return true;
}

bool IsExported(const PreparedObject& o) {
  if (o.kind() == PreparedObject::Kind::Line)
    return (std::abs(o.w()) < 1e-9) != (std::abs(o.h()) < 1e-9);  // horizontal or vertical
  if (o.shows_page_number()) return false;  // the printed sheet's footer numbers its pages
  return !Blank(o.text()) || o.frame().any() || o.fill_color() != 0xFFFFFFFFu;
}

bool HasContent(const PreparedObject& o) {
  return !Blank(o.text()) || o.fill_color() != 0xFFFFFFFFu;
}

// Frame widths are pixels at 96 dpi: 1 thin, 2 and more thick.
uint8_t Weight(double width_px) { return width_px >= 1.5 ? 2 : 1; }

// Excel number format for a memo that shows one number, from its display format, or
// from the printed text when the format says nothing. Empty: write the text instead.
std::string NumberFormat(const PreparedObject& o) {
  const std::string& f = o.display_format();
  auto decimals = [](int n) { return n > 0 ? "." + std::string(static_cast<size_t>(n), '0') : std::string(); };
  if (!f.empty() && f[0] == '%') {
    char conv = f.back();
    int prec = -1;
    auto dot = f.find('.');
    if (dot != std::string::npos) prec = std::atoi(f.c_str() + dot + 1);
    if (conv == 'n' || conv == 'm') return "#,##0" + decimals(prec < 0 ? 2 : prec);
    if (conv == 'f') return "0" + decimals(prec < 0 ? 2 : prec);
    if (conv == 'd') return "0";
    if (conv == 'g') return "General";
    return {};
  }
  if (!f.empty()) {
    if (f.find_first_not_of("#,0.-;()") == std::string::npos) return f;  // already numeric
    return {};  // a date or text format: the printed text stays text
  }
  // No format: repeat what was printed (thousands separators, number of decimals).
  std::string_view t = o.text();
  if (t.find_first_not_of("0123456789,.-+ ") != std::string::npos) return {};
  bool thousands = t.find(',') != std::string_view::npos;
  auto dot = t.find('.');
  int prec = dot == std::string_view::npos ? 0 : static_cast<int>(t.size() - dot - 1);
  return std::string(thousands ? "#,##0" : "0") + decimals(prec);
}

// Excel number format for a date memo: its display format ("yyyy年mm月dd日"; minutes
// "nn" become Excel's "mm" after hours), "yyyy-mm-dd" (the engine's own date text) when
// it has none. Characters that are not date parts are quoted as literals.
std::string DateFormat(const PreparedObject& o) {
  const std::string f = o.display_format().empty() ? std::string("yyyy-mm-dd") : o.display_format().str();
  std::string out, literal;
  auto flush = [&] {
    if (literal.empty()) return;
    out += '"' + literal + '"';
    literal.clear();
  };
  for (char c : f) {
    char l = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (l == 'y' || l == 'm' || l == 'd' || l == 'h' || l == 's' || l == 'n') {
      flush();
      out += l == 'n' ? 'm' : l;
    } else if (c == '"') {
      continue;
    } else if (std::strchr("-/:. ", c) != nullptr) {
      flush();
      out += c;
    } else {
      literal += c;
    }
  }
  flush();
  return out;
}

struct Style {
  std::string font = "宋体";
  double size_pt = 9;
  bool bold = false, italic = false, underline = false;
  unsigned color = 0;
  uint8_t halign = LXW_ALIGN_LEFT, valign = LXW_ALIGN_VERTICAL_TOP;
  bool wrap = false;
  unsigned fill = 0xFFFFFFFFu;
  std::string num_format;
  uint8_t border[4] = {0, 0, 0, 0};  // left, top, right, bottom: 0 none, 1 thin, 2 medium

  // Styles that come out as the same Excel format (sizes to a thousandth of a point).
  bool operator==(const Style& o) const {
    return SizeMilli() == o.SizeMilli() && bold == o.bold && italic == o.italic && underline == o.underline &&
           color == o.color && halign == o.halign && valign == o.valign && wrap == o.wrap && fill == o.fill &&
           std::memcmp(border, o.border, sizeof border) == 0 && font == o.font && num_format == o.num_format;
  }
  long long SizeMilli() const { return std::llround(size_pt * 1000); }
  struct Hash {
    size_t operator()(const Style& s) const {
      size_t h = std::hash<std::string>{}(s.font) ^ (std::hash<std::string>{}(s.num_format) * 31);
      auto mix = [&h](unsigned long long v) { h ^= std::hash<unsigned long long>{}(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
      mix(static_cast<unsigned long long>(s.SizeMilli()));
      mix((static_cast<unsigned long long>(s.color) << 32) | s.fill);
      mix(static_cast<unsigned long long>(s.bold) | s.italic << 1 | s.underline << 2 | s.wrap << 3 |
          static_cast<unsigned long long>(s.halign) << 8 | static_cast<unsigned long long>(s.valign) << 16 |
          static_cast<unsigned long long>(s.border[0]) << 24 | static_cast<unsigned long long>(s.border[1]) << 32 |
          static_cast<unsigned long long>(s.border[2]) << 40 | static_cast<unsigned long long>(s.border[3]) << 48);
      return h;
    }
  };
};

Style ContentStyle(const PreparedObject& o, const std::string& num_format) {
  Style s;
  s.font = o.font().family.empty() ? "宋体" : o.font().family;
  s.size_pt = o.font().height_px * 0.75;
  s.bold = o.font().bold;
  s.italic = o.font().italic;
  s.underline = o.font().underline;
  s.color = o.font().color & 0xFFFFFF;
  switch (o.halign()) {
    case report::HAlign::Left: s.halign = LXW_ALIGN_LEFT; break;
    case report::HAlign::Center: s.halign = LXW_ALIGN_CENTER; break;
    case report::HAlign::Right: s.halign = LXW_ALIGN_RIGHT; break;
    case report::HAlign::Justify: s.halign = LXW_ALIGN_JUSTIFY; break;
  }
  switch (o.valign()) {
    case report::VAlign::Top: s.valign = LXW_ALIGN_VERTICAL_TOP; break;
    case report::VAlign::Center: s.valign = LXW_ALIGN_VERTICAL_CENTER; break;
    case report::VAlign::Bottom: s.valign = LXW_ALIGN_VERTICAL_BOTTOM; break;
  }
  s.wrap = o.word_wrap() || o.text().find('\n') != std::string_view::npos;
  s.fill = o.fill_color();
  s.num_format = num_format;
  return s;
}

// Cuts a text to Excel's cell limit without splitting a UTF-8 character.
std::string CellText(const std::string& t) {
  if (t.size() <= kMaxCellBytes) return t;
  size_t n = kMaxCellBytes;
  while (n > 0 && (static_cast<unsigned char>(t[n]) & 0xC0) == 0x80) --n;
  return t.substr(0, n);
}

std::string SheetName(const std::string& title, int index) {
  // Excel: at most 31 characters, none of []:*?/\ , no apostrophe at either end.
  std::u32string chars;
  for (size_t i = 0; i < title.size();) {
    unsigned char c = static_cast<unsigned char>(title[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    char32_t cp = len == 1 ? c : c & (0x3F >> (len - 1));
    for (int k = 1; k < len && i + static_cast<size_t>(k) < title.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(title[i + static_cast<size_t>(k)]) & 0x3F);
    i += static_cast<size_t>(len);
    if (cp < 0x20 || std::u32string_view(U"[]:*?/\\").find(cp) != std::u32string_view::npos) cp = U'_';
    chars.push_back(cp);
  }
  while (!chars.empty() && (chars.front() == U'\'' || chars.front() == U' ')) chars.erase(chars.begin());
  std::string suffix = index > 1 ? " (" + std::to_string(index) + ")" : "";
  size_t room = 31 - suffix.size();
  if (chars.size() > room) chars.resize(room);
  while (!chars.empty() && (chars.back() == U'\'' || chars.back() == U' ')) chars.pop_back();
  if (chars.empty()) return "Sheet" + std::to_string(index);
  std::string out;
  for (char32_t cp : chars) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out + suffix;
}

struct Cell {
  int owner = -1;  // index into PageGrid::placed, -1: free
  uint8_t border[4] = {0, 0, 0, 0};
};

// A memo with content on its cells [r0, r1) x [c0, c1) of a page's grid.
struct Placed {
  enum class Kind { Text, Number, Date };
  const PreparedObject* o;
  int r0, c0, r1, c1;
  std::string text;
  Kind kind = Kind::Text;
  std::string num_format;
};

// One page laid onto the sheet's columns: its rows, the cells its memos take and the
// frame lines of every cell.
struct PageGrid {
  Edges rows{{}};
  int nr = 0, nc = 0;
  std::vector<Cell> cells;
  std::vector<Placed> placed;  // memos with content, in page order
  std::vector<char> blank_at;  // rows where an empty framed memo starts
  Cell& at(int r, int c) { return cells[static_cast<size_t>(r) * static_cast<size_t>(nc) + static_cast<size_t>(c)]; }
};

// Rows of a page that memos join: a memo spanning rows keeps them together.
struct Unit {
  int r0, r1;
  std::vector<int> memos;  // into PageGrid::placed
};

// Where a unit goes: to the top of the sheet, to the table, to its end, or nowhere.
enum class Role { Top, Body, Bottom, Drop };

// Takes the memo's cells; a memo overlapping cells already taken keeps the free part of
// its span, so no two merged ranges ever overlap, and a memo wholly covered gives its
// text to the memo that holds its first cell.
void Place(const PreparedObject& o, int r0, int c0, int r1, int c1, PageGrid& g) {
  auto free_rect = [&](int ra, int ca, int rb, int cb) {
    for (int r = ra; r < rb; ++r)
      for (int c = ca; c < cb; ++c)
        if (g.at(r, c).owner >= 0) return false;
    return true;
  };
  if (!free_rect(r0, c0, r1, c1)) {
    // Keep the largest free rectangle that starts at the first free cell of the span.
    int fr = -1, fc = -1;
    for (int r = r0; r < r1 && fr < 0; ++r)
      for (int c = c0; c < c1; ++c)
        if (g.at(r, c).owner < 0) {
          fr = r;
          fc = c;
          break;
        }
    if (fr < 0) {
      Placed& owner = g.placed[static_cast<size_t>(g.at(r0, c0).owner)];
      if (!Blank(o.text())) {
        owner.text = Blank(owner.text) ? std::string(o.text()) : owner.text + " " + std::string(o.text());
        owner.kind = Placed::Kind::Text;
        owner.num_format.clear();
      }
      return;
    }
    int ec = fc + 1;
    while (ec < c1 && g.at(fr, ec).owner < 0) ++ec;
    int er = fr + 1;
    while (er < r1 && free_rect(er, fc, er + 1, ec)) ++er;
    r0 = fr;
    c0 = fc;
    r1 = er;
    c1 = ec;
  }
  Placed p{&o, r0, c0, r1, c1, Blank(o.text()) ? std::string() : std::string(o.text()), Placed::Kind::Text, {}};
  if (!p.text.empty()) {
    std::string fmt = o.number() ? NumberFormat(o) : std::string();
    if (!fmt.empty() && std::isfinite(*o.number())) {
      p.kind = Placed::Kind::Number;
      p.num_format = std::move(fmt);
    } else if (o.date() && std::isfinite(*o.date()) && *o.date() >= 61) {
      // Excel counts days as we do from 1900-03-01 on; earlier dates stay text.
      p.kind = Placed::Kind::Date;
      p.num_format = DateFormat(o);
    }
  }
  int idx = static_cast<int>(g.placed.size());
  g.placed.push_back(std::move(p));
  for (int r = r0; r < r1; ++r)
    for (int c = c0; c < c1; ++c) g.at(r, c).owner = idx;
}

void LayPage(const PreparedPage& page, const Edges& cols, PageGrid& g) {
  std::vector<double> ys;
  for (const PreparedObject& o : page.objects)
    if (IsExported(o)) {
      ys.push_back(o.y());
      ys.push_back(o.y() + o.h());
    }
  g.rows = Edges(std::move(ys));
  g.placed.clear();
  g.nr = g.rows.size() < 2 || cols.size() < 2 ? 0 : static_cast<int>(g.rows.size()) - 1;
  g.nc = g.nr == 0 ? 0 : static_cast<int>(cols.size()) - 1;
  g.cells.assign(static_cast<size_t>(g.nr) * static_cast<size_t>(g.nc), Cell{});
  g.blank_at.assign(static_cast<size_t>(g.nr), 0);
  if (g.nr == 0) return;
  const int nr = g.nr, nc = g.nc;

  // Texts take cells before empty framed boxes.
  std::vector<const PreparedObject*> memos;
  for (const PreparedObject& o : page.objects)
    if (o.kind() == PreparedObject::Kind::Memo && IsExported(o) && !Blank(o.text())) memos.push_back(&o);
  for (const PreparedObject& o : page.objects)
    if (o.kind() == PreparedObject::Kind::Memo && IsExported(o) && Blank(o.text())) memos.push_back(&o);

  for (const PreparedObject* o : memos) {
    int c0 = cols.Index(o->x()), c1 = cols.Index(o->x() + o->w());
    int r0 = g.rows.Index(o->y()), r1 = g.rows.Index(o->y() + o->h());
    c0 = std::min(c0, nc - 1);
    r0 = std::min(r0, nr - 1);
    if (c1 <= c0) c1 = c0 + 1;
    if (r1 <= r0) r1 = r0 + 1;
    // Frames are drawn whoever owns the cells.
    const report::Frame& f = o->frame();
    for (int r = r0; r < r1; ++r) {
      if (f.left) g.at(r, c0).border[0] = std::max(g.at(r, c0).border[0], Weight(f.left_width));
      if (f.right) g.at(r, c1 - 1).border[2] = std::max(g.at(r, c1 - 1).border[2], Weight(f.right_width));
    }
    for (int c = c0; c < c1; ++c) {
      if (f.top) g.at(r0, c).border[1] = std::max(g.at(r0, c).border[1], Weight(f.top_width));
      if (f.bottom) g.at(r1 - 1, c).border[3] = std::max(g.at(r1 - 1, c).border[3], Weight(f.bottom_width));
    }
    if (HasContent(*o)) Place(*o, r0, c0, r1, c1, g);
    else g.blank_at[static_cast<size_t>(r0)] = 1;
  }

  for (const PreparedObject& o : page.objects) {
    if (o.kind() != PreparedObject::Kind::Line || !IsExported(o)) continue;
    uint8_t w = Weight(o.line_width());
    if (std::abs(o.h()) < 1e-9) {
      int e = g.rows.Index(o.y());
      int c0 = cols.Index(std::min(o.x(), o.x() + o.w())), c1 = cols.Index(std::max(o.x(), o.x() + o.w()));
      for (int c = c0; c < c1; ++c) {
        if (e < nr) g.at(e, c).border[1] = std::max(g.at(e, c).border[1], w);
        else g.at(e - 1, c).border[3] = std::max(g.at(e - 1, c).border[3], w);
      }
    } else {
      int e = cols.Index(o.x());
      int r0 = g.rows.Index(std::min(o.y(), o.y() + o.h())), r1 = g.rows.Index(std::max(o.y(), o.y() + o.h()));
      for (int r = r0; r < r1; ++r) {
        if (e < nc) g.at(r, e).border[0] = std::max(g.at(r, e).border[0], w);
        else g.at(r, e - 1).border[2] = std::max(g.at(r, e - 1).border[2], w);
      }
    }
  }
}

// The page's units, top to bottom. Rows no text reaches (gaps, empty boxes) are in none.
std::vector<Unit> Units(const PageGrid& g) {
  std::vector<int> end(static_cast<size_t>(g.nr), -1), unit_of(static_cast<size_t>(g.nr), -1);
  for (const Placed& p : g.placed) end[static_cast<size_t>(p.r0)] = std::max(end[static_cast<size_t>(p.r0)], p.r1);
  std::vector<Unit> units;
  for (int r = 0; r < g.nr;) {
    if (end[static_cast<size_t>(r)] <= r) {
      ++r;
      continue;
    }
    Unit u{r, end[static_cast<size_t>(r)], {}};
    for (; r < u.r1; ++r) {
      u.r1 = std::max(u.r1, end[static_cast<size_t>(r)]);
      unit_of[static_cast<size_t>(r)] = static_cast<int>(units.size());
    }
    units.push_back(std::move(u));
  }
  for (size_t i = 0; i < g.placed.size(); ++i)
    units[static_cast<size_t>(unit_of[static_cast<size_t>(g.placed[i].r0)])].memos.push_back(static_cast<int>(i));
  return units;
}

bool IsDataBand(report::BandKind k) {
  return k == report::BandKind::MasterData || k == report::BandKind::DetailData;
}

std::string MemoKey(const PreparedObject& o) { return o.band_name() + '\x1f' + o.memo_name(); }

class XlsxWriter {
 public:
  XlsxWriter(const report::PreparedReport& rep, const std::string& path) : rep_(rep) {
    // Constant memory: each row goes to the file when a later row is started, so the
    // export's memory does not grow with the report. Writes must come in row order
    // (WriteUnit buffers a unit's and gives them row by row); texts are stored in their
    // cells, not in a shared-string table.
    lxw_workbook_options opts{};
    opts.constant_memory = 1;
    opts.use_zip64 = 0;  // plain zip: every spreadsheet program reads it
    wb_ = workbook_new_opt(path.c_str(), &opts);
    if (wb_ == nullptr) detail::Fail("导出失败：无法创建 Excel 文件：" + path);
  }
  ~XlsxWriter() {
    if (wb_ != nullptr) lxw_workbook_free(wb_);
  }

  void Write() {
    lxw_doc_properties props{};
    std::string title = rep_.title;
    props.title = title.data();
    workbook_set_properties(wb_, &props);

    for (const PreparedPage& page : rep_.pages) detail::CheckPage(page);
    Columns();
    ReadFurniture();

    // First the role of every unit, so the headings found anywhere go to the top.
    std::vector<std::vector<Role>> roles(rep_.pages.size());
    PageGrid g;
    const long steps = 2 * static_cast<long>(rep_.pages.size());
    for (size_t i = 0; i < rep_.pages.size(); ++i) {
      rt::ProgressStep(static_cast<long>(i), steps);
      LayPage(rep_.pages[i], cols_, g);
      for (const Unit& u : Units(g)) {
        Role role = Classify(u, g);
        roles[i].push_back(role);
        if (role == Role::Top) top_.push_back({i, u.r0, u.r1});
        if (role == Role::Bottom) bottom_.push_back({i, u.r0, u.r1});
      }
    }

    NewSheet();
    for (size_t i = 0; i < rep_.pages.size(); ++i) {
      rt::ProgressStep(static_cast<long>(rep_.pages.size() + i), steps);
      if (std::find(roles[i].begin(), roles[i].end(), Role::Body) == roles[i].end()) continue;
      LayPage(rep_.pages[i], cols_, g);
      std::vector<Unit> units = Units(g);
      for (size_t k = 0; k < units.size(); ++k)
        if (roles[i][k] == Role::Body) WriteUnit(g, units[k], false);
    }
    body_end_ = row_;
    FinishSheet();  // before the end block: the filter's last row must not have gone out yet
    WriteBlock(bottom_);
  }

  void Close() {
    lxw_error err = workbook_close(wb_);
    wb_ = nullptr;
    if (err != LXW_NO_ERROR) detail::Fail(std::string("导出失败：") + lxw_strerror(err));
  }

 private:
  struct Block {
    size_t page;
    int r0, r1;
  };

  void Check(lxw_error err) {
    if (err != LXW_NO_ERROR) detail::Fail(std::string("导出失败：") + lxw_strerror(err));
  }

  // Columns follow the table: the edges of framed memos and lines, so every cell of a
  // ledger row is one column. Unframed texts (titles, unit lines) span the columns
  // nearest their edges. A report without any frame uses every edge.
  void Columns() {
    DistinctEdges grid_xs, all_xs;
    for (const PreparedPage& page : rep_.pages)
      for (const PreparedObject& o : page.objects) {
        if (!IsExported(o)) continue;
        all_xs.Add(o.x());
        all_xs.Add(o.x() + o.w());
        if (o.kind() == PreparedObject::Kind::Line || o.frame().any()) {
          grid_xs.Add(o.x());
          grid_xs.Add(o.x() + o.w());
        }
      }
    if (!grid_xs.empty()) {
      std::vector<double> all = all_xs.Take(), grid = grid_xs.Take();
      grid.push_back(all.front());  // sorted: the table's outermost edges
      grid.push_back(all.back());
      cols_ = Edges(std::move(grid));
    } else {
      cols_ = Edges(all_xs.Take());
    }
  }

  // Which memos outside the data bands print the same text wherever they print (titles,
  // headings, the unit line), and how the pages are numbered.
  void ReadFurniture() {
    for (const PreparedPage& page : rep_.pages)
      for (const PreparedObject& o : page.objects) {
        if (o.kind() != PreparedObject::Kind::Memo) continue;
        if (o.shows_page_number()) {
          if (footer_.empty())
            footer_ = o.text().find("第") != std::string_view::npos ? "&C第&P页  共&N页" : "&C&P/&N";
          continue;
        }
        if (IsDataBand(o.band_kind()) || !IsExported(o)) continue;
        auto [it, fresh] = same_text_.try_emplace(MemoKey(o), SameText{o.text(), true});
        if (!fresh && it->second.constant && it->second.text != o.text()) it->second.constant = false;
      }
  }

  bool SameEverywhere(const PreparedObject& o) const {
    auto it = same_text_.find(MemoKey(o));
    return it != same_text_.end() && it->second.constant;
  }

  // Furniture in a group band: a row of texts that every print repeats, all its cells
  // filled, no amount or date (the headings or the unit line of a ledger that starts each
  // account from a new page). A group's opening or total row always has an empty cell, an
  // amount, or a text that differs.
  static bool GroupFurniture(const Unit& u, const PageGrid& g) {
    if (u.memos.size() < 2) return false;
    for (int r = u.r0; r < u.r1; ++r)
      if (g.blank_at[static_cast<size_t>(r)]) return false;
    for (int i : u.memos) {
      const Placed& p = g.placed[static_cast<size_t>(i)];
      if (p.kind != Placed::Kind::Text || p.o->number() || p.o->date()) return false;
    }
    return true;
  }

  static std::string Signature(const Unit& u, const PageGrid& g) {
    std::string sig;
    for (int i : u.memos) {
      const Placed& p = g.placed[static_cast<size_t>(i)];
      sig += std::to_string(p.r0 - u.r0) + ',' + std::to_string(p.c0) + ',' + std::to_string(p.r1 - u.r0) + ',' +
             std::to_string(p.c1) + ':' + p.text + '\x1f';
    }
    return sig;
  }

  Role Classify(const Unit& u, const PageGrid& g) {
    using report::BandKind;
    const PreparedObject& first = *g.placed[static_cast<size_t>(u.memos.front())].o;
    const BandKind k = first.band_kind();
    const bool page_head = k == BandKind::PageHeader || k == BandKind::ColumnHeader || k == BandKind::ReportTitle;
    const bool page_foot = k == BandKind::PageFooter || k == BandKind::ColumnFooter;
    const bool group_head = k == BandKind::GroupHeader || k == BandKind::DataHeader;
    const bool group_foot = k == BandKind::GroupFooter || k == BandKind::DataFooter;
    if (!page_head && !page_foot && !group_head && !group_foot) return Role::Body;
    bool constant = true;
    for (int i : u.memos) constant = constant && SameEverywhere(*g.placed[static_cast<size_t>(i)].o);
    if ((group_head || group_foot) && !(constant && GroupFurniture(u, g))) return Role::Body;
    std::string sig = Signature(u, g);
    if (constant) {
      if (page_head || group_head) return top_seen_.insert(sig).second ? Role::Top : Role::Drop;
      return bottom_seen_.insert(sig).second ? Role::Bottom : Role::Drop;
    }
    if (page_head) {
      // A page heading that changes stays where it changed; a continuation page's copy goes.
      std::string& last = last_heading_[MemoKey(first)];
      if (last == sig) return Role::Drop;
      last = std::move(sig);
    }
    return Role::Body;
  }

  lxw_format* Format(const Style& s) {
    auto it = formats_.find(s);
    if (it != formats_.end()) return it->second;
    lxw_format* f = workbook_add_format(wb_);
    format_set_font_name(f, s.font.c_str());
    format_set_font_size(f, s.size_pt);
    if (s.bold) format_set_bold(f);
    if (s.italic) format_set_italic(f);
    if (s.underline) format_set_underline(f, LXW_UNDERLINE_SINGLE);
    if (s.color != 0) format_set_font_color(f, static_cast<lxw_color_t>(s.color));
    format_set_align(f, s.halign);
    format_set_align(f, s.valign);
    if (s.wrap) format_set_text_wrap(f);
    if (s.fill != 0xFFFFFFFFu) {
      format_set_pattern(f, LXW_PATTERN_SOLID);
      format_set_bg_color(f, static_cast<lxw_color_t>(s.fill & 0xFFFFFF));
    }
    if (!s.num_format.empty()) format_set_num_format(f, s.num_format.c_str());
    auto lxw_border = [](uint8_t w) -> uint8_t { return w == 2 ? LXW_BORDER_MEDIUM : w == 1 ? LXW_BORDER_THIN : LXW_BORDER_NONE; };
    if (s.border[0]) format_set_left(f, lxw_border(s.border[0]));
    if (s.border[1]) format_set_top(f, lxw_border(s.border[1]));
    if (s.border[2]) format_set_right(f, lxw_border(s.border[2]));
    if (s.border[3]) format_set_bottom(f, lxw_border(s.border[3]));
    formats_.emplace(s, f);
    return f;
  }

  void NewSheet() {
    ++sheet_index_;
    std::string name = SheetName(rep_.title, sheet_index_);
    ws_ = workbook_add_worksheet(wb_, name.c_str());
    if (ws_ == nullptr) ws_ = workbook_add_worksheet(wb_, nullptr);
    if (ws_ == nullptr) detail::Fail("导出失败：无法添加工作表");
    row_ = 0;
    for (size_t c = 0; c + 1 < cols_.size(); ++c) {
      double px = (cols_[c + 1] - cols_[c]) * 96.0 / 25.4;
      Check(worksheet_set_column_pixels(ws_, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                        static_cast<uint32_t>(std::lround(std::max(1.0, px))), nullptr));
    }
    if (!rep_.pages.empty()) {
      const PreparedPage& p = rep_.pages.front();
      if (p.landscape) worksheet_set_landscape(ws_);
      auto near = [](double a, double b) { return std::abs(a - b) < 1; };
      double s = std::min(p.width_mm, p.height_mm), l = std::max(p.width_mm, p.height_mm);
      if (near(s, 210) && near(l, 297)) worksheet_set_paper(ws_, 9);
      else if (near(s, 297) && near(l, 420)) worksheet_set_paper(ws_, 8);
      if (cols_.size() >= 2) {
        double left = 0.8 * std::max(0.0, cols_[0]) / 25.4;
        double right = 0.8 * std::max(0.0, p.width_mm - cols_[cols_.size() - 1]) / 25.4;
        worksheet_set_margins(ws_, left, right, 0.4, 0.6);
      }
      worksheet_fit_to_pages(ws_, 1, 0);  // the table's width on one sheet of paper
    }
    if (!footer_.empty()) Check(worksheet_set_footer(ws_, footer_.c_str()));
    WriteBlock(top_);
    top_rows_ = row_;
    if (top_rows_ > 0) {
      worksheet_freeze_panes(ws_, top_rows_, 0);
      Check(worksheet_repeat_rows(ws_, 0, top_rows_ - 1));
    }
    heading_row_framed_ = last_row_framed_;
  }

  // Called while the table's last row is the sheet's current row: in constant memory the
  // library refuses a filter whose last row has gone to the file.
  void FinishSheet() {
    // The filter stands on the last heading row when the headings are a framed table.
    lxw_row_t end = std::max(body_end_, top_rows_);
    if (top_rows_ > 0 && heading_row_framed_ && end > top_rows_ && cols_.size() >= 2)
      Check(worksheet_autofilter(ws_, top_rows_ - 1, 0, end - 1, static_cast<lxw_col_t>(cols_.size() - 2)));
  }

  // Units taken from several pages, in their order, merged as on the page.
  void WriteBlock(const std::vector<Block>& blocks) {
    PageGrid g;
    size_t laid = SIZE_MAX;
    std::vector<Unit> units;
    for (const Block& b : blocks) {
      if (b.page != laid) {
        LayPage(rep_.pages[b.page], cols_, g);
        units = Units(g);
        laid = b.page;
      }
      for (const Unit& u : units)
        if (u.r0 == b.r0 && u.r1 == b.r1) WriteUnit(g, u, true);
    }
  }

  // Writes the unit's rows at the next rows of the sheet. `merge`: a memo spanning cells
  // becomes a merged range (headings); else its value stands in its first cell, so the
  // table's rows can be sorted and filtered, and rows where no memo starts join the row
  // above them.
  void WriteUnit(PageGrid& g, const Unit& u, bool merge) {
    const int n = u.r1 - u.r0, nc = g.nc;
    // Sheet row of each of the unit's rows (from 0), and the number of sheet rows.
    std::vector<int> out(static_cast<size_t>(n), -1);
    for (int i : u.memos) out[static_cast<size_t>(g.placed[static_cast<size_t>(i)].r0 - u.r0)] = 0;
    int rows = 0;
    for (int k = 0; k < n; ++k) {
      if (merge || out[static_cast<size_t>(k)] == 0 || k == 0) ++rows;
      out[static_cast<size_t>(k)] = rows - 1;
    }
    if (row_ + static_cast<lxw_row_t>(rows) > LXW_ROW_MAX) {
      body_end_ = row_;
      FinishSheet();
      body_end_ = 0;
      NewSheet();
    }
    // Heights and frame lines of the sheet rows: a joined row takes the height of its
    // rows together, the top line of the first and the bottom line of the last.
    std::vector<double> height(static_cast<size_t>(rows), 0);
    std::vector<Cell> border(static_cast<size_t>(rows) * static_cast<size_t>(nc));
    auto at = [&](int k, int c) -> Cell& { return border[static_cast<size_t>(k) * static_cast<size_t>(nc) + static_cast<size_t>(c)]; };
    for (int r = u.r0; r < u.r1; ++r) {
      const int k = out[static_cast<size_t>(r - u.r0)];
      const bool first = r == u.r0 || out[static_cast<size_t>(r - u.r0 - 1)] != k;
      const bool last = r + 1 == u.r1 || out[static_cast<size_t>(r - u.r0 + 1)] != k;
      height[static_cast<size_t>(k)] += g.rows[static_cast<size_t>(r) + 1] - g.rows[static_cast<size_t>(r)];
      for (int c = 0; c < nc; ++c) {
        const uint8_t* b = g.at(r, c).border;
        uint8_t* o = at(k, c).border;
        o[0] = std::max(o[0], b[0]);
        o[2] = std::max(o[2], b[2]);
        if (first) o[1] = b[1];
        if (last) o[3] = b[3];
      }
    }
    row_height_.resize(static_cast<size_t>(rows));
    for (int k = 0; k < rows; ++k) row_height_[static_cast<size_t>(k)] = std::min(409.0, height[static_cast<size_t>(k)] * 72.0 / 25.4);
    auto sheet_row = [&](int r) { return row_ + static_cast<lxw_row_t>(out[static_cast<size_t>(r - u.r0)]); };

    for (int i : u.memos) {
      const Placed& p = g.placed[static_cast<size_t>(i)];
      Style base = ContentStyle(*p.o, p.num_format);
      const bool spans = p.r1 - p.r0 > 1 || p.c1 - p.c0 > 1;
      bool across = false;
      if (!merge && p.c1 - p.c0 > 1) {
        // Unmerged, a wide text overflows into the empty cells beside it; a centred one
        // is centred across them.
        base.wrap = p.text.find('\n') != std::string::npos;
        if (base.halign == LXW_ALIGN_CENTER) {
          base.halign = LXW_ALIGN_CENTER_ACROSS;
          across = true;
        }
      }
      auto style_at = [&](int r, int c) {
        Style s = base;
        std::memcpy(s.border, at(out[static_cast<size_t>(r - u.r0)], c).border, sizeof s.border);
        return s;
      };
      Style anchor = style_at(p.r0, p.c0);
      lxw_format* af = Format(anchor);
      const lxw_row_t R = sheet_row(p.r0);
      const lxw_col_t C = static_cast<lxw_col_t>(p.c0);
      if (merge && spans) {
        // The range's cells all take its format first, as the library's own merge does.
        const lxw_row_t R1 = sheet_row(p.r1 - 1);
        const lxw_col_t C1 = static_cast<lxw_col_t>(p.c1 - 1);
        merges_.push_back({R, C, R1, C1, af});
        for (lxw_row_t r = R; r <= R1; ++r)
          for (lxw_col_t c = C; c <= C1; ++c)
            if (r != R || c != C) PutBlank(r, c, af);
      }
      switch (p.kind) {
        case Placed::Kind::Number: Put({R, C, PendingCell::Kind::Number, *p.o->number(), {}, af}); break;
        case Placed::Kind::Date: Put({R, C, PendingCell::Kind::Number, *p.o->date(), {}, af}); break;
        case Placed::Kind::Text:
          if (!p.text.empty()) Put({R, C, PendingCell::Kind::String, 0, CellText(p.text), af});
          else PutBlank(R, C, af);
          break;
      }
      for (int r = p.r0; r < p.r1; ++r)
        for (int c = p.c0; c < p.c1; ++c) {
          Cell& cell = at(out[static_cast<size_t>(r - u.r0)], c);
          if (cell.owner >= 0) continue;  // written
          cell.owner = i;
          if (r == p.r0 && c == p.c0) continue;
          Style s = style_at(r, c);
          const bool framed = s.border[0] | s.border[1] | s.border[2] | s.border[3];
          if (merge ? !(s == anchor) : (across && r == p.r0) || framed)
            PutBlank(sheet_row(r), static_cast<lxw_col_t>(c), Format(s));
        }
    }
    // Cells that carry only frame lines.
    last_row_framed_ = false;
    for (int k = 0; k < rows; ++k)
      for (int c = 0; c < nc; ++c) {
        const Cell& cell = at(k, c);
        const bool framed = cell.border[0] | cell.border[1] | cell.border[2] | cell.border[3];
        if (framed && k == rows - 1) last_row_framed_ = true;
        if (!framed || cell.owner >= 0) continue;
        Style s;
        std::memcpy(s.border, cell.border, sizeof s.border);
        PutBlank(row_ + static_cast<lxw_row_t>(k), static_cast<lxw_col_t>(c), Format(s));
      }
    FlushUnit();
    row_ += static_cast<lxw_row_t>(rows);
  }

  // A write of the unit being written, kept until the unit is complete.
  struct PendingCell {
    enum class Kind : uint8_t { Blank, Number, String };
    lxw_row_t row;
    lxw_col_t col;
    Kind kind;
    double number;
    std::string text;
    lxw_format* format;
  };
  struct PendingMerge {
    lxw_row_t r0;
    lxw_col_t c0;
    lxw_row_t r1;
    lxw_col_t c1;
    lxw_format* format;
  };

  void Put(PendingCell cell) { pending_.push_back(std::move(cell)); }
  void PutBlank(lxw_row_t r, lxw_col_t c, lxw_format* f) { Put({r, c, PendingCell::Kind::Blank, 0, {}, f}); }

  // Gives the unit's rows (from row_) to the sheet in order: each row's height, then the
  // merged ranges that end on it, then its cells by column, the last write of a cell
  // winning. A merged range is registered on its last row, once its earlier rows have
  // gone to the file: the library takes the range and fills only the row it is on with
  // blanks, which the unit's own writes of the range's cells there then replace (the
  // export's tests of merged headings pin this down).
  void FlushUnit() {
    std::stable_sort(pending_.begin(), pending_.end(), [](const PendingCell& a, const PendingCell& b) {
      return a.row != b.row ? a.row < b.row : a.col < b.col;
    });
    size_t i = 0;
    for (size_t k = 0; k < row_height_.size(); ++k) {
      const lxw_row_t r = row_ + static_cast<lxw_row_t>(k);
      Check(worksheet_set_row(ws_, r, row_height_[k], nullptr));
      for (const PendingMerge& m : merges_)
        if (m.r1 == r) Check(worksheet_merge_range(ws_, m.r0, m.c0, m.r1, m.c1, "", m.format));
      for (; i < pending_.size() && pending_[i].row == r; ++i) {
        const PendingCell& c = pending_[i];
        if (i + 1 < pending_.size() && pending_[i + 1].row == r && pending_[i + 1].col == c.col) continue;  // overwritten
        switch (c.kind) {
          case PendingCell::Kind::Blank: Check(worksheet_write_blank(ws_, r, c.col, c.format)); break;
          case PendingCell::Kind::Number: Check(worksheet_write_number(ws_, r, c.col, c.number, c.format)); break;
          case PendingCell::Kind::String: Check(worksheet_write_string(ws_, r, c.col, c.text.c_str(), c.format)); break;
        }
      }
    }
    if (i != pending_.size()) detail::Fail("导出失败：单元格超出了所写的行");
    pending_.clear();
    merges_.clear();
    row_height_.clear();
  }

  struct SameText {
    std::string_view text;  // into a prepared page, which outlives the export
    bool constant;
  };

  const report::PreparedReport& rep_;
  lxw_workbook* wb_ = nullptr;
  lxw_worksheet* ws_ = nullptr;
  Edges cols_{{}};
  lxw_row_t row_ = 0;
  lxw_row_t top_rows_ = 0;   // the sheet's heading rows
  lxw_row_t body_end_ = 0;   // the row after the table
  bool last_row_framed_ = false, heading_row_framed_ = false;
  int sheet_index_ = 0;
  std::string footer_;       // the printed sheet's page numbers, when the report prints them
  std::unordered_map<std::string, SameText> same_text_;
  std::set<std::string> top_seen_, bottom_seen_;
  std::unordered_map<std::string, std::string> last_heading_;
  std::vector<Block> top_, bottom_;
  std::unordered_map<Style, lxw_format*, Style::Hash> formats_;
  // The unit being written: its writes, merged ranges and row heights (from row_).
  std::vector<PendingCell> pending_;
  std::vector<PendingMerge> merges_;
  std::vector<double> row_height_;
};

}  // namespace

void ExportXlsx(const report::PreparedReport& rep, const std::string& path) {
  rt::Progress progress("正在导出 Excel 文件…");
  detail::PendingFile out(path);
  {
    XlsxWriter w(rep, out.temp_path());
    w.Write();
    w.Close();
  }
  out.Commit();
}

}  // namespace render
