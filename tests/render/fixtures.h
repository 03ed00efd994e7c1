/*
 * Builds report pages in memory, so the rendering tests run without a report template or data. The
 * page builders compose small helpers that take an object by value, change it and return it, so
 * calls nest from the inside out: position and text first, then frame, then amount. Positions are
 * millimetres from the page corner. Objects are appended in reading order, and several steps
 * adjust the object appended last, so inserting another push between such a pair would change the
 * wrong cell. Tests rely on page sizes, object positions and one object index, so layout edits can
 * break them.
 */
#pragma once
// Small prepared reports built by hand: a trial-balance page (A4 landscape, framed
// table with amounts), a voucher page (255 x 127 mm custom paper), an A3 page.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/report/prepared.h"

namespace rtest {

using report::PreparedObject;
using report::PreparedPage;
using report::PreparedReport;

// Filled by position in braces, so the field order is part of every call: band, name, x, y, w, h,
// text.
struct MemoSpec {
  std::string band, name;
  double x = 0, y = 0, w = 0, h = 0;
  std::string text;
};

// The kind of band a fixture's band name stands for ("PageHeader1", "GroupFooter2", ...);
// other names are data bands.
inline report::BandKind KindOf(const std::string& band) {
  using report::BandKind;
  // Matching is anchored at the start of the name, so "PageFooter1" cannot be taken for "Footer"
  // and the order of the table does not matter. "CodeBalsBand" matches nothing and becomes a data
  // band.
  const std::pair<const char*, BandKind> kinds[] = {
      {"PageHeader", BandKind::PageHeader},   {"PageFooter", BandKind::PageFooter},
      {"ColumnHeader", BandKind::ColumnHeader}, {"ColumnFooter", BandKind::ColumnFooter},
      {"GroupHeader", BandKind::GroupHeader}, {"GroupFooter", BandKind::GroupFooter},
      {"Footer", BandKind::DataFooter}};
  for (const auto& [prefix, kind] : kinds)
    if (band.rfind(prefix, 0) == 0) return kind;
  return BandKind::MasterData;
}

inline PreparedObject Memo(const MemoSpec& s) {
  PreparedObject o;
  o.set_kind(PreparedObject::Kind::Memo);
  o.set_band_name(s.band);
  o.set_band_kind(KindOf(s.band));
  o.set_memo_name(s.name);
  o.set_x(s.x);
  o.set_y(s.y);
  o.set_w(s.w);
  o.set_h(s.h);
  o.set_text(s.text);
  o.set_valign(report::VAlign::Center);
  return o;
}

// Switches on all four sides at one width; a caller wanting one thicker side changes it
// afterwards.
inline PreparedObject Framed(PreparedObject o, double width = 1) {
  report::Frame f = o.frame();
  f.left = f.top = f.right = f.bottom = true;
  f.left_width = f.top_width = f.right_width = f.bottom_width = static_cast<float>(width);
  o.set_frame(f);
  return o;
}

// The number and the printed text are set independently, so a cell can hold 0 yet print nothing.
// The text given here replaces the one the memo was built with.
inline PreparedObject Amount(PreparedObject o, double v, std::string printed) {
  o.set_number(v);
  o.set_text(std::move(printed));
  o.set_display_format("%2.2n");
  o.set_halign(report::HAlign::Right);
  return o;
}

inline PreparedObject HLine(std::string band, double x, double y, double w, double width_pt) {
  PreparedObject o;
  o.set_kind(PreparedObject::Kind::Line);
  // The kind must be read before the name is moved away on the next line.
  o.set_band_kind(KindOf(band));
  o.set_band_name(std::move(band));
  o.set_memo_name("Line1");
  o.set_x(x);
  o.set_y(y);
  o.set_w(w);
  o.set_h(0);
  o.set_line_width(width_pt);
  return o;
}

inline report::Font Hei(double px) {
  report::Font f;
  f.family = "黑体";
  f.height_px = px;
  return f;
}

// A4 landscape, bands 262 mm wide from 25 mm: title, two-level framed headings, rows
// of codes, names and amounts, a thick closing line, unit line and page number.
inline PreparedPage TrialbalPage(int rows, int page_no = 1) {
  PreparedPage p;
  p.width_mm = 297;
  p.height_mm = 210;
  p.landscape = true;
  // Left and top of the layout. The title is centred on the 262 mm band: 84.5 + 93 / 2 = 131.
  const double L = 25, T = 10;
  auto title = Memo({"PageHeader1", "TitleM", L + 84.5, T + 1, 93, 6, "科目发生额及余额表"});
  title.set_font(Hei(20));
  title.set_halign(report::HAlign::Center);
  p.objects.push_back(title);
  auto period = Memo({"PageHeader1", "PeriodM", L, T + 11, 136, 5, "会计期间：2024年01月-03月"});
  period.set_font(Hei(15));
  p.objects.push_back(period);
  // Headings: code, name, then 本期发生额 over 借方 / 贷方.
  auto head = [&](std::string name, double x, double y, double w, double h, std::string text) {
    auto m = Framed(Memo({"PageHeader1", std::move(name), L + x, T + y, w, h, std::move(text)}));
    m.edit()->font.bold = true;
    m.set_halign(report::HAlign::Center);
    return m;
  };
  p.objects.push_back(head("Memo11", 0, 16, 27, 12, "科目编码"));
  p.objects.push_back(head("Memo12", 27, 16, 56, 12, "科目名称"));
  p.objects.push_back(head("Memo9", 83, 16, 54, 6, "本期发生额"));
  p.objects.push_back(head("Memo15", 83, 22, 27, 6, "借方"));
  p.objects.push_back(head("Memo16", 110, 22, 27, 6, "贷方"));
  // Thickens the outer right edge of the heading just appended, the credit column ending at 110 +
  // 27 = 137 mm.
  p.objects.back().edit()->frame.right_width = 2;
  p.objects.push_back(HLine("PageHeader1", L, T + 16, 137, 2));
  // The first row starts where the headings end, 16 + 12 = 28 mm below the top. After the loop y
  // is the bottom of the last row, for 2 rows 38 + 16 = 54 mm, and with no rows it stays at 38.
  double y = T + 28;
  for (int r = 0; r < rows; ++r, y += 8) {
    std::string code = "1001" + std::to_string(10 + r);
    p.objects.push_back(Framed(Memo({"CodeBalsBand", "Memo2", L, y, 27, 8, code})));
    // The PNG export test looks for this thick edge at 25 mm, beside the first row.
    p.objects.back().edit()->frame.left_width = 2;
    p.objects.push_back(Framed(Memo({"CodeBalsBand", "Memo3", L + 27, y, 56, 8, "库存现金" + std::to_string(r)})));
    double dr = 1234.5 * (r + 1);
    p.objects.push_back(Amount(Framed(Memo({"CodeBalsBand", "Memo4", L + 83, y, 27, 8, ""})), dr, ""));
    char buf[64];
    // Groups thousands by hand: 1234.5 gives 1, 234 and 50, printed "1,234.50". The padding keeps
    // inner zeros, as in 16,048.50 for the thirteenth row. The smallest amount is 1234.5, so the
    // thousands part is never 0.
    std::snprintf(buf, sizeof buf, "%d,%03d.%02d", static_cast<int>(dr) / 1000, static_cast<int>(dr) % 1000,
                  static_cast<int>(dr * 100 + 0.5) % 100);
    p.objects.back().set_text(buf);
    // Zero hidden: the number is 0 and the cell prints nothing.
    p.objects.push_back(Amount(Framed(Memo({"CodeBalsBand", "Memo5", L + 110, y, 27, 8, ""})), 0, ""));
    p.objects.back().edit()->frame.right_width = 2;
  }
  p.objects.push_back(HLine("ColumnFooter1", L, y, 137, 2));
  auto org = Memo({"ColumnFooter1", "OrgNameM", L, y + 2, 87, 5, "单位：Norvale研究所"});
  org.set_font(Hei(15));
  p.objects.push_back(org);
  // The total after the slash is fixed text, not a count of the report's pages.
  auto pn = Memo({"PageFooter1", "PageNoM", L + 78, 195, 92, 5, std::to_string(page_no) + "/2"});
  pn.set_font(Hei(15));
  pn.set_halign(report::HAlign::Center);
  pn.set_shows_page_number(true);
  p.objects.push_back(pn);
  return p;
}

// The voucher form: 255 x 127 mm paper, grid from 29 mm / 7 mm.
inline PreparedPage VoucherPage() {
  PreparedPage p;
  p.width_mm = 255;
  p.height_mm = 127;
  // False although the paper is wider than tall; the PNG test expects 964 x 480 pixels at 96 dpi,
  // the width and height as given.
  p.landscape = false;
  const double L = 29, T = 7;
  auto title = Memo({"PageHeader1", "TitleM", L + 79, T + 2, 58, 7, "记  账  凭  证"});
  title.set_font(Hei(20));
  title.set_halign(report::HAlign::Center);
  p.objects.push_back(title);
  struct Col { const char* name; double x, w; const char* head; };
  // Each x is the previous x plus its width, ending at 190 + 26 = 216 mm. The rows split the first
  // column into 12 mm for the number and 50 mm for the note.
  const Col cols[] = {{"Memo12", 0, 62, "摘      要"}, {"Memo13", 62, 17, "经办人"}, {"Memo14", 79, 85, "帐户信息"},
                      {"Memo15", 164, 26, "借方金额"}, {"Memo16", 190, 26, "贷方金额"}};
  for (const Col& c : cols) {
    auto m = Framed(Memo({"PageHeader1", c.name, L + c.x, T + 18, c.w, 7, c.head}));
    m.set_halign(report::HAlign::Center);
    p.objects.push_back(m);
  }
  // The form has six framed rows whatever its content; only the first two carry text.
  for (int r = 0; r < 6; ++r) {
    double y = T + 25 + 12 * r;
    p.objects.push_back(Framed(Memo({"MasterData1", "Memo25", L, y, 12, 12, r < 2 ? std::to_string(r + 1) : ""})));
    auto note = Framed(Memo({"MasterData1", "Memo2", L + 12, y, 50, 12, r < 2 ? "报销差旅费" : ""}));
    // Five pixels at 96 per inch, about 1.32 mm.
    note.set_gap_mm(5 * 25.4 / 96);
    p.objects.push_back(note);
    p.objects.push_back(Framed(Memo({"MasterData1", "Memo8", L + 62, y, 17, 12, r < 2 ? "张三" : ""})));
    auto acct = Framed(Memo({"MasterData1", "Memo3", L + 79, y, 85, 12,
                             r == 0 ? "5001.0101\n事业支出.课题甲" : r == 1 ? "1001.\n库存现金." : ""}));
    p.objects.push_back(acct);
    // Debit 10 on the first row balances credit 10 on the second, matching both totals and the
    // amount in words below.
    p.objects.push_back(Amount(Framed(Memo({"MasterData1", "Memo6", L + 164, y, 26, 12, ""})), r == 0 ? 10 : 0,
                               r == 0 ? "10.00" : ""));
    p.objects.push_back(Amount(Framed(Memo({"MasterData1", "Memo7", L + 190, y, 26, 12, ""})), r == 1 ? 10 : 0,
                               r == 1 ? "10.00" : ""));
  }
  // Just under the grid: 7 + 25 + 6 rows of 12 = 104 mm.
  double fy = T + 25 + 72;
  p.objects.push_back(Framed(Memo({"PageFooter1", "Memo1", L, fy, 12, 8, "合计"})));
  p.objects.back().set_halign(report::HAlign::Center);
  auto total = Framed(Memo({"PageFooter1", "TotalMemo", L + 12, fy, 152, 8, "人民币（大写）：壹拾元整"}));
  total.set_gap_mm(10 * 25.4 / 96);
  p.objects.push_back(total);
  p.objects.push_back(Amount(Framed(Memo({"PageFooter1", "Memo20", L + 164, fy, 26, 8, ""})), 10, "10.00"));
  p.objects.push_back(Amount(Framed(Memo({"PageFooter1", "Memo21", L + 190, fy, 26, 8, ""})), 10, "10.00"));
  p.objects.push_back(Memo({"PageFooter1", "Memo24", L + 2, fy + 10, 46, 5, "财务负责人：李四"}));
  return p;
}

inline PreparedPage A3Page() {
  PreparedPage p;
  p.width_mm = 420;
  p.height_mm = 297;
  p.landscape = true;
  auto t = Memo({"PageHeader1", "TitleM", 184, 10, 84, 8, "课题经费余额表"});
  t.set_font(Hei(19));
  t.set_halign(report::HAlign::Center);
  p.objects.push_back(t);
  return p;
}

// The PNG test checks image sizes in this page order, and each page has a different size.
inline PreparedReport ThreePageReport() {
  PreparedReport rep;
  rep.title = "科目发生额及余额表";
  rep.pages.push_back(TrialbalPage(5));
  rep.pages.push_back(VoucherPage());
  rep.pages.push_back(A3Page());
  return rep;
}

}  // namespace rtest
