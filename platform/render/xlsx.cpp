// Excel export. The pages go one after another onto one continuous sheet (page after
// page, each with its own headings, a page break between pages), so a ledger can be
// sorted and summed as one table. The sheet's columns come from the table's cell edges
// over all pages, each page's rows from its memos' top and bottom edges.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include <xlsxwriter.h>

#include "platform/render/export.h"
#include "platform/render/internal.h"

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

bool IsExported(const PreparedObject& o) {
  if (o.kind == PreparedObject::Kind::Line)
    return (std::abs(o.w) < 1e-9) != (std::abs(o.h) < 1e-9);  // horizontal or vertical
  return !o.text.empty() || o.frame.any() || o.fill_color != 0xFFFFFFFFu;
}

bool HasContent(const PreparedObject& o) {
  return !o.text.empty() || o.fill_color != 0xFFFFFFFFu;
}

// Frame widths are pixels at 96 dpi: 1 thin, 2 and more thick.
uint8_t Weight(double width_px) { return width_px >= 1.5 ? 2 : 1; }

// Excel number format for a memo that shows one number, from its display format, or
// from the printed text when the format says nothing. Empty: write the text instead.
std::string NumberFormat(const PreparedObject& o) {
  const std::string& f = o.display_format;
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
  const std::string& t = o.text;
  if (t.find_first_not_of("0123456789,.-+ ") != std::string::npos) return {};
  bool thousands = t.find(',') != std::string::npos;
  auto dot = t.find('.');
  int prec = dot == std::string::npos ? 0 : static_cast<int>(t.size() - dot - 1);
  return std::string(thousands ? "#,##0" : "0") + decimals(prec);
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

  std::string Key() const {
    std::string k = font;
    char buf[160];
    std::snprintf(buf, sizeof buf, "|%.3f|%d%d%d|%06X|%d|%d|%d|%08X|%d%d%d%d|", size_pt, bold, italic,
                  underline, color, halign, valign, wrap, fill, border[0], border[1], border[2], border[3]);
    return k + buf + num_format;
  }
};

Style ContentStyle(const PreparedObject& o, const std::string& num_format) {
  Style s;
  s.font = o.font.family.empty() ? "宋体" : o.font.family;
  s.size_pt = o.font.height_px * 0.75;
  s.bold = o.font.bold;
  s.italic = o.font.italic;
  s.underline = o.font.underline;
  s.color = o.font.color & 0xFFFFFF;
  switch (o.halign) {
    case report::HAlign::Left: s.halign = LXW_ALIGN_LEFT; break;
    case report::HAlign::Center: s.halign = LXW_ALIGN_CENTER; break;
    case report::HAlign::Right: s.halign = LXW_ALIGN_RIGHT; break;
    case report::HAlign::Justify: s.halign = LXW_ALIGN_JUSTIFY; break;
  }
  switch (o.valign) {
    case report::VAlign::Top: s.valign = LXW_ALIGN_VERTICAL_TOP; break;
    case report::VAlign::Center: s.valign = LXW_ALIGN_VERTICAL_CENTER; break;
    case report::VAlign::Bottom: s.valign = LXW_ALIGN_VERTICAL_BOTTOM; break;
  }
  s.wrap = o.word_wrap || o.text.find('\n') != std::string::npos;
  s.fill = o.fill_color;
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

class XlsxWriter {
 public:
  XlsxWriter(const report::PreparedReport& rep, const std::string& path) : rep_(rep) {
    lxw_workbook_options opts{};
    opts.constant_memory = 0;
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
    // Columns follow the table: the edges of framed memos and lines, so every cell of a
    // ledger row is one column (sortable, no merges). Unframed texts (titles, unit lines)
    // span the columns nearest their edges. A report without any frame uses every edge.
    std::vector<double> grid_xs, all_xs;
    for (const PreparedPage& page : rep_.pages)
      for (const PreparedObject& o : page.objects) {
        if (!IsExported(o)) continue;
        all_xs.push_back(o.x);
        all_xs.push_back(o.x + o.w);
        if (o.kind == PreparedObject::Kind::Line || o.frame.any()) {
          grid_xs.push_back(o.x);
          grid_xs.push_back(o.x + o.w);
        }
      }
    if (!grid_xs.empty()) {
      auto [lo, hi] = std::minmax_element(all_xs.begin(), all_xs.end());
      grid_xs.push_back(*lo);
      grid_xs.push_back(*hi);
      cols_ = Edges(std::move(grid_xs));
    } else {
      cols_ = Edges(std::move(all_xs));
    }
    NewSheet();
    for (size_t i = 0; i < rep_.pages.size(); ++i) WritePage(rep_.pages[i]);
    FinishSheet();
  }

  void Close() {
    lxw_error err = workbook_close(wb_);
    wb_ = nullptr;
    if (err != LXW_NO_ERROR) detail::Fail(std::string("导出失败：") + lxw_strerror(err));
  }

 private:
  struct Cell {
    int owner = -1;  // index into placed_, -1: free
    uint8_t border[4] = {0, 0, 0, 0};
  };
  struct Placed {
    const PreparedObject* o;
    int r0, c0, r1, c1;  // cells [r0, r1) x [c0, c1)
    std::string text;
    std::string num_format;
  };

  void Check(lxw_error err) {
    if (err != LXW_NO_ERROR) detail::Fail(std::string("导出失败：") + lxw_strerror(err));
  }

  lxw_format* Format(const Style& s) {
    std::string key = s.Key();
    auto it = formats_.find(key);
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
    formats_.emplace(std::move(key), f);
    return f;
  }

  void NewSheet() {
    ++sheet_index_;
    std::string name = SheetName(rep_.title, sheet_index_);
    ws_ = workbook_add_worksheet(wb_, name.c_str());
    if (ws_ == nullptr) ws_ = workbook_add_worksheet(wb_, nullptr);
    if (ws_ == nullptr) detail::Fail("导出失败：无法添加工作表");
    row_ = 0;
    breaks_.clear();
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
        // The page's own margins, a little narrower: Excel rounds column widths to whole
        // pixels, and a table that fills the band exactly must not spill onto a second
        // sheet of paper.
        double left = 0.8 * std::max(0.0, cols_[0]) / 25.4;
        double right = 0.8 * std::max(0.0, p.width_mm - cols_[cols_.size() - 1]) / 25.4;
        worksheet_set_margins(ws_, left, right, 0.4, 0.4);
      }
    }
  }

  void FinishSheet() {
    if (breaks_.empty()) return;
    // Excel keeps at most 1,023 manual breaks; later pages break where Excel puts them.
    if (breaks_.size() > LXW_BREAKS_MAX) breaks_.resize(LXW_BREAKS_MAX);
    breaks_.push_back(0);
    Check(worksheet_set_h_pagebreaks(ws_, breaks_.data()));
  }

  void WritePage(const PreparedPage& page) {
    std::vector<double> ys;
    for (const PreparedObject& o : page.objects)
      if (IsExported(o)) {
        ys.push_back(o.y);
        ys.push_back(o.y + o.h);
      }
    Edges rows(std::move(ys));
    if (rows.size() < 2 || cols_.size() < 2) return;
    const int nr = static_cast<int>(rows.size()) - 1, nc = static_cast<int>(cols_.size()) - 1;
    if (row_ + static_cast<uint32_t>(nr) > LXW_ROW_MAX) {
      FinishSheet();
      NewSheet();
    }
    if (row_ > 0) breaks_.push_back(row_);
    std::vector<Cell> grid(static_cast<size_t>(nr) * static_cast<size_t>(nc));
    auto at = [&](int r, int c) -> Cell& { return grid[static_cast<size_t>(r) * static_cast<size_t>(nc) + static_cast<size_t>(c)]; };
    placed_.clear();

    // Memos with content take cells in page order, texts before empty framed boxes;
    // a memo overlapping cells already taken keeps the free part of its span, so no
    // two merged ranges ever overlap.
    std::vector<const PreparedObject*> memos;
    for (const PreparedObject& o : page.objects)
      if (o.kind == PreparedObject::Kind::Memo && IsExported(o) && !o.text.empty()) memos.push_back(&o);
    for (const PreparedObject& o : page.objects)
      if (o.kind == PreparedObject::Kind::Memo && IsExported(o) && o.text.empty()) memos.push_back(&o);

    for (const PreparedObject* o : memos) {
      int c0 = cols_.Index(o->x), c1 = cols_.Index(o->x + o->w);
      int r0 = rows.Index(o->y), r1 = rows.Index(o->y + o->h);
      c0 = std::min(c0, nc - 1);
      r0 = std::min(r0, nr - 1);
      if (c1 <= c0) c1 = c0 + 1;
      if (r1 <= r0) r1 = r0 + 1;
      // Frames are drawn whoever owns the cells.
      const report::Frame& f = o->frame;
      for (int r = r0; r < r1; ++r) {
        if (f.left) at(r, c0).border[0] = std::max(at(r, c0).border[0], Weight(f.left_width));
        if (f.right) at(r, c1 - 1).border[2] = std::max(at(r, c1 - 1).border[2], Weight(f.right_width));
      }
      for (int c = c0; c < c1; ++c) {
        if (f.top) at(r0, c).border[1] = std::max(at(r0, c).border[1], Weight(f.top_width));
        if (f.bottom) at(r1 - 1, c).border[3] = std::max(at(r1 - 1, c).border[3], Weight(f.bottom_width));
      }
      if (!HasContent(*o)) continue;
      Place(*o, r0, c0, r1, c1, at);
    }

    for (const PreparedObject& o : page.objects) {
      if (o.kind != PreparedObject::Kind::Line || !IsExported(o)) continue;
      uint8_t w = Weight(o.line_width);
      if (std::abs(o.h) < 1e-9) {
        int e = rows.Index(o.y);
        int c0 = cols_.Index(std::min(o.x, o.x + o.w)), c1 = cols_.Index(std::max(o.x, o.x + o.w));
        for (int c = c0; c < c1; ++c) {
          if (e < nr) at(e, c).border[1] = std::max(at(e, c).border[1], w);
          else at(e - 1, c).border[3] = std::max(at(e - 1, c).border[3], w);
        }
      } else {
        int e = cols_.Index(o.x);
        int r0 = rows.Index(std::min(o.y, o.y + o.h)), r1 = rows.Index(std::max(o.y, o.y + o.h));
        for (int r = r0; r < r1; ++r) {
          if (e < nc) at(r, e).border[0] = std::max(at(r, e).border[0], w);
          else at(r, e - 1).border[2] = std::max(at(r, e - 1).border[2], w);
        }
      }
    }

    for (int r = 0; r < nr; ++r) {
      double pt = (rows[static_cast<size_t>(r) + 1] - rows[static_cast<size_t>(r)]) * 72.0 / 25.4;
      Check(worksheet_set_row(ws_, row_ + static_cast<lxw_row_t>(r), std::min(409.0, pt), nullptr));
    }

    std::vector<char> written(grid.size(), 0);
    for (const Placed& p : placed_) {
      Style base = ContentStyle(*p.o, p.num_format);
      auto style_at = [&](int r, int c) {
        Style s = base;
        std::memcpy(s.border, at(r, c).border, sizeof s.border);
        return s;
      };
      Style anchor = style_at(p.r0, p.c0);
      lxw_format* af = Format(anchor);
      lxw_row_t R = row_ + static_cast<lxw_row_t>(p.r0);
      lxw_col_t C = static_cast<lxw_col_t>(p.c0);
      if (p.r1 - p.r0 > 1 || p.c1 - p.c0 > 1) {
        Check(worksheet_merge_range(ws_, R, C, row_ + static_cast<lxw_row_t>(p.r1 - 1),
                                    static_cast<lxw_col_t>(p.c1 - 1), "", af));
      }
      if (!p.num_format.empty() && p.o->number && std::isfinite(*p.o->number) && !p.text.empty()) {
        Check(worksheet_write_number(ws_, R, C, *p.o->number, af));
      } else if (!p.text.empty()) {
        Check(worksheet_write_string(ws_, R, C, CellText(p.text).c_str(), af));
      } else {
        Check(worksheet_write_blank(ws_, R, C, af));
      }
      std::string akey = anchor.Key();
      for (int r = p.r0; r < p.r1; ++r)
        for (int c = p.c0; c < p.c1; ++c) {
          written[static_cast<size_t>(r) * static_cast<size_t>(nc) + static_cast<size_t>(c)] = 1;
          if (r == p.r0 && c == p.c0) continue;
          Style s = style_at(r, c);
          if (s.Key() != akey)
            Check(worksheet_write_blank(ws_, row_ + static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), Format(s)));
        }
    }
    // Cells that carry only frame lines.
    for (int r = 0; r < nr; ++r)
      for (int c = 0; c < nc; ++c) {
        const Cell& cell = at(r, c);
        if (written[static_cast<size_t>(r) * static_cast<size_t>(nc) + static_cast<size_t>(c)]) continue;
        if (!(cell.border[0] | cell.border[1] | cell.border[2] | cell.border[3])) continue;
        Style s;
        std::memcpy(s.border, cell.border, sizeof s.border);
        Check(worksheet_write_blank(ws_, row_ + static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), Format(s)));
      }
    row_ += static_cast<lxw_row_t>(nr);
  }

  template <class At>
  void Place(const PreparedObject& o, int r0, int c0, int r1, int c1, At& at) {
    auto free_rect = [&](int ra, int ca, int rb, int cb) {
      for (int r = ra; r < rb; ++r)
        for (int c = ca; c < cb; ++c)
          if (at(r, c).owner >= 0) return false;
      return true;
    };
    std::string fmt = o.number ? NumberFormat(o) : std::string();
    if (!free_rect(r0, c0, r1, c1)) {
      // Keep the largest free rectangle that starts at the first free cell of the span.
      int fr = -1, fc = -1;
      for (int r = r0; r < r1 && fr < 0; ++r)
        for (int c = c0; c < c1; ++c)
          if (at(r, c).owner < 0) {
            fr = r;
            fc = c;
            break;
          }
      if (fr < 0) {
        // Wholly covered: its text joins the text of the memo that holds its first cell.
        Placed& owner = placed_[static_cast<size_t>(at(r0, c0).owner)];
        if (!o.text.empty()) {
          owner.text = owner.text.empty() ? o.text : owner.text + " " + o.text;
          owner.num_format.clear();
        }
        return;
      }
      int ec = fc + 1;
      while (ec < c1 && at(fr, ec).owner < 0) ++ec;
      int er = fr + 1;
      while (er < r1 && free_rect(er, fc, er + 1, ec)) ++er;
      r0 = fr;
      c0 = fc;
      r1 = er;
      c1 = ec;
    }
    int idx = static_cast<int>(placed_.size());
    placed_.push_back({&o, r0, c0, r1, c1, o.text, fmt});
    for (int r = r0; r < r1; ++r)
      for (int c = c0; c < c1; ++c) at(r, c).owner = idx;
  }

  const report::PreparedReport& rep_;
  lxw_workbook* wb_ = nullptr;
  lxw_worksheet* ws_ = nullptr;
  Edges cols_{{}};
  lxw_row_t row_ = 0;
  int sheet_index_ = 0;
  std::vector<lxw_row_t> breaks_;
  std::vector<Placed> placed_;
  std::map<std::string, lxw_format*> formats_;
};

}  // namespace

void ExportXlsx(const report::PreparedReport& rep, const std::string& path) {
  detail::PendingFile out(path);
  {
    XlsxWriter w(rep, out.temp_path());
    w.Write();
    w.Close();
  }
  out.Commit();
}

}  // namespace render
