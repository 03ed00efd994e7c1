/*
 * Builds predictable reports for the Qt tests and gives edited report bytes a matching checksum
 * again. SampleReport repeats one layout on each page and changes only the page number and amount,
 * so tests can tell pages apart by text. Resealed drops the old trailer and appends what Crc32
 * gets from the remaining bytes.
 */
#include "tests/qt/fixtures.h"

namespace qttest {

report::PreparedReport SampleReport(int pages) {
  report::PreparedReport rep;
  rep.title = "科目发生额及余额表";
  for (int i = 0; i < pages; ++i) {
    report::PreparedPage pg;
    report::PreparedObject title;
    title.x = 60;
    title.y = 10;
    title.w = 90;
    title.h = 8;
    title.text = "科目发生额及余额表";
    title.font.family = "黑体";
    title.font.height_px = 20;
    title.halign = report::HAlign::Center;
    title.memo_name = "TitleM";
    title.band_name = "PageHeader1";
    pg.objects.push_back(title);
    const char* cells[] = {"1001", "库存现金", "1,234.50"};
    double x = 20;
    for (int c = 0; c < 3; ++c) {
      report::PreparedObject m;
      m.x = x;
      m.y = 30;
      m.w = 50;
      m.h = 8;
      m.text = cells[c];
      if (c == 2) {
        // Number and text are set separately and must agree: for i = 1 the number is 1235.5 and
        // the text ends in 1235.50.
        m.number = 1234.5 + i;
        m.text = "页" + std::to_string(i + 1) + "金额" + std::to_string(1234 + i) + ".50";
        m.display_format = "%2.2n";
        m.halign = report::HAlign::Right;
      }
      m.valign = report::VAlign::Center;
      m.frame = {true, true, true, true, 1, 1, 1, 1};
      m.memo_name = "Memo" + std::to_string(c + 1);
      m.band_name = "CodeBalsBand";
      pg.objects.push_back(m);
      x += 50;
    }
    report::PreparedObject line;
    line.kind = report::PreparedObject::Kind::Line;
    line.x = 20;
    line.y = 50;
    line.w = 150;
    line.h = 0;
    line.line_width = 2;
    pg.objects.push_back(line);
    rep.pages.push_back(pg);
    // The label counts from 1, the page index from 0: 第3页 points to page 2.
    rep.outline.push_back({"第" + std::to_string(i + 1) + "页", i, 0, 0});
    rep.outline.push_back({"1001-库存现金", i, 30, 1});
  }
  return rep;
}

namespace {
std::uint32_t Crc32(const std::string& data) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : data) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return c ^ 0xFFFFFFFFu;
}
}  // namespace

std::string Resealed(std::string bytes) {
  // Input shorter than a checksum has no trailer to replace and comes back unchanged.
  if (bytes.size() < 4) return bytes;
  bytes.resize(bytes.size() - 4);
  std::uint32_t crc = Crc32(bytes);
  // Low byte first: 0x11223344 is appended as 44 33 22 11.
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((crc >> (8 * i)) & 0xFF));
  return bytes;
}

}  // namespace qttest
