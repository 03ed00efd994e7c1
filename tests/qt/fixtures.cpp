/*
 * Builds the prepared report that the Qt tests display and export, and rewrites the checksum of
 * report bytes a test has edited. The two parts share no state; everything is returned by value.
 */
#include "tests/qt/fixtures.h"

namespace qttest {

report::PreparedReport SampleReport(int pages) {
  report::PreparedReport rep;
  rep.title = "科目发生额及余额表";
  // Zero or negative `pages` yields a report with a title but no pages or outline.
  for (int i = 0; i < pages; ++i) {
    report::PreparedPage pg;
    report::PreparedObject title;
    title.set_x(60);
    title.set_y(10);
    title.set_w(90);
    title.set_h(8);
    title.set_text("科目发生额及余额表");
    title.edit()->font.family = "黑体";
    title.edit()->font.height_px = 20;
    title.set_halign(report::HAlign::Center);
    title.set_memo_name("TitleM");
    title.set_band_name("PageHeader1");
    pg.objects.push_back(title);
    const char* cells[] = {"1001", "库存现金", "1,234.50"};
    double x = 20;
    for (int c = 0; c < 3; ++c) {
      report::PreparedObject m;
      m.set_x(x);
      m.set_y(30);
      m.set_w(50);
      m.set_h(8);
      m.set_text(cells[c]);
      if (c == 2) {
        m.set_number(1234.5 + i);
        // Replaces the literal from `cells` so that each page's text is distinct: page index 1
        // gives "页2金额1235.50", matching its number 1235.5.
        m.set_text("页" + std::to_string(i + 1) + "金额" + std::to_string(1234 + i) + ".50");
        m.set_display_format("%2.2n");
        m.set_halign(report::HAlign::Right);
      }
      m.set_valign(report::VAlign::Center);
      m.set_frame({true, true, true, true, 1, 1, 1, 1});
      m.set_memo_name("Memo" + std::to_string(c + 1));
      m.set_band_name("CodeBalsBand");
      // Push order matters: the title is object 0 and the cells 1 to 3, and DenseReport copies
      // objects[3] as its amount cell.
      pg.objects.push_back(m);
      x += 50;
    }
    report::PreparedObject line;
    line.set_kind(report::PreparedObject::Kind::Line);
    line.set_x(20);
    line.set_y(50);
    line.set_w(150);
    line.set_h(0);
    line.set_line_width(2);
    pg.objects.push_back(line);
    rep.pages.push_back(pg);
    rep.outline.push_back({"第" + std::to_string(i + 1) + "页", i, 0, 0});
    rep.outline.push_back({"1001-库存现金", i, 30, 1});
  }
  return rep;
}

namespace {
std::uint32_t Crc32(const std::string& data) {
  std::uint32_t c = 0xFFFFFFFFu;
  // Unsigned bytes keep values above 0x7F from sign-extending into the upper bits of `c`.
  for (unsigned char b : data) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return c ^ 0xFFFFFFFFu;
}
}  // namespace

std::string Resealed(std::string bytes) {
  if (bytes.size() < 4) return bytes;
  bytes.resize(bytes.size() - 4);
  std::uint32_t crc = Crc32(bytes);
  // Lowest byte first: 0xCBF43926 is appended as 26 39 F4 CB.
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((crc >> (8 * i)) & 0xFF));
  return bytes;
}

}  // namespace qttest
