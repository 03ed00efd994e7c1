// Save and open of prepared reports: a round trip keeps every value; files that are not
// ours, cut short or damaged are refused with a message.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <iterator>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/qt/report_file.h"
#include "tests/qt/fixtures.h"

namespace {

using qtui::DecodeReport;
using qtui::EncodeReport;

void ExpectSameObject(const report::PreparedObject& a, const report::PreparedObject& b) {
  EXPECT_EQ(a.kind(), b.kind());
  EXPECT_EQ(a.x(), b.x());
  EXPECT_EQ(a.y(), b.y());
  EXPECT_EQ(a.w(), b.w());
  EXPECT_EQ(a.h(), b.h());
  EXPECT_EQ(a.text(), b.text());
  EXPECT_EQ(a.font().family, b.font().family);
  EXPECT_EQ(a.font().height_px, b.font().height_px);
  EXPECT_EQ(a.font().bold, b.font().bold);
  EXPECT_EQ(a.font().italic, b.font().italic);
  EXPECT_EQ(a.font().underline, b.font().underline);
  EXPECT_EQ(a.font().color, b.font().color);
  EXPECT_EQ(a.halign(), b.halign());
  EXPECT_EQ(a.valign(), b.valign());
  EXPECT_EQ(a.frame().left, b.frame().left);
  EXPECT_EQ(a.frame().top, b.frame().top);
  EXPECT_EQ(a.frame().right, b.frame().right);
  EXPECT_EQ(a.frame().bottom, b.frame().bottom);
  EXPECT_EQ(a.frame().left_width, b.frame().left_width);
  EXPECT_EQ(a.frame().top_width, b.frame().top_width);
  EXPECT_EQ(a.frame().right_width, b.frame().right_width);
  EXPECT_EQ(a.frame().bottom_width, b.frame().bottom_width);
  EXPECT_EQ(a.word_wrap(), b.word_wrap());
  EXPECT_EQ(a.gap_mm(), b.gap_mm());
  EXPECT_EQ(a.fill_color(), b.fill_color());
  EXPECT_EQ(a.number(), b.number());
  EXPECT_EQ(a.display_format(), b.display_format());
  EXPECT_EQ(a.memo_name(), b.memo_name());
  EXPECT_EQ(a.band_name(), b.band_name());
  EXPECT_EQ(a.line_width(), b.line_width());
}

// The sizes are checked with ASSERT because the loops index both sides by the length of `a`. A
// failed ASSERT leaves only this helper: the test is marked as failed, but its caller goes on.
void ExpectSameReport(const report::PreparedReport& a, const report::PreparedReport& b) {
  EXPECT_EQ(a.title, b.title);
  ASSERT_EQ(a.pages.size(), b.pages.size());
  for (size_t i = 0; i < a.pages.size(); ++i) {
    EXPECT_EQ(a.pages[i].width_mm, b.pages[i].width_mm);
    EXPECT_EQ(a.pages[i].height_mm, b.pages[i].height_mm);
    EXPECT_EQ(a.pages[i].landscape, b.pages[i].landscape);
    ASSERT_EQ(a.pages[i].objects.size(), b.pages[i].objects.size());
    for (size_t k = 0; k < a.pages[i].objects.size(); ++k)
      ExpectSameObject(a.pages[i].objects[k], b.pages[i].objects[k]);
  }
  ASSERT_EQ(a.outline.size(), b.outline.size());
  for (size_t i = 0; i < a.outline.size(); ++i) {
    EXPECT_EQ(a.outline[i].text, b.outline[i].text);
    EXPECT_EQ(a.outline[i].page, b.outline[i].page);
    EXPECT_EQ(a.outline[i].y_mm, b.outline[i].y_mm);
    EXPECT_EQ(a.outline[i].level, b.outline[i].level);
  }
}

// data/sample-3-pages.nrp is SampleReport(3) as an earlier build saved it: it still loads
// to the same report, and saving that report now gives the same bytes, so files saved
// now open in earlier builds too.
TEST(ReportFile, FilesOfEarlierBuildsLoadAndSavesMatchThemByteForByte) {
  std::ifstream in(std::string(QT_TEST_DATA) + "/sample-3-pages.nrp", std::ios::binary);
  ASSERT_TRUE(in);
  const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  report::PreparedReport loaded;
  std::string error;
  ASSERT_TRUE(DecodeReport(saved, &loaded, &error)) << error;
  const report::PreparedReport sample = qttest::SampleReport(3);
  ExpectSameReport(loaded, sample);
  EXPECT_TRUE(EncodeReport(sample) == saved);
  EXPECT_TRUE(EncodeReport(loaded) == saved);
}

TEST(ReportFile, RoundTripKeepsEveryValue) {
  report::PreparedReport rep = qttest::SampleReport(3);
  // Values that a careless encoding would lose.
  auto& o = rep.pages[1].objects[0];
  o.set_number(-0.0);
  o.edit()->font.color = 0xFF0000;
  o.set_fill_color(0x00FFEE);
  o.set_frame({true, false, true, true, 2, 1, 0.5, 3});
  o.set_halign(report::HAlign::Justify);
  o.set_valign(report::VAlign::Bottom);
  o.set_text(std::string("nul\0inside", 11) + "多行\n文本 \"quoted\"");
  o.set_word_wrap(false);
  rep.pages[2].objects.back().set_number(std::numeric_limits<double>::max());

  report::PreparedReport back;
  std::string err;
  ASSERT_TRUE(DecodeReport(EncodeReport(rep), &back, &err)) << err;
  ExpectSameReport(rep, back);
}

TEST(ReportFile, EmptyReportRoundTrips) {
  report::PreparedReport rep;
  report::PreparedReport back;
  // Decoding must replace what the target held: the stale title has to give way to the empty one.
  back.title = "stale";
  std::string err;
  ASSERT_TRUE(DecodeReport(EncodeReport(rep), &back, &err)) << err;
  ExpectSameReport(rep, back);
}

TEST(ReportFile, SaveAndLoadThroughFiles) {
  // The process id keeps test processes running at the same time out of each other's folder;
  // remove_all clears what an earlier run with the same id left.
  auto dir = std::filesystem::path(::testing::TempDir()) / ("qt_report_file_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  auto path = (dir / "科目余额.nrp").string();
  report::PreparedReport rep = qttest::SampleReport(2);
  std::string err;
  ASSERT_TRUE(qtui::SaveReportFile(rep, path, &err)) << err;
  // Saving again over the file replaces it.
  rep.title = "第二次";
  ASSERT_TRUE(qtui::SaveReportFile(rep, path, &err)) << err;
  report::PreparedReport back;
  ASSERT_TRUE(qtui::LoadReportFile(path, &back, &err)) << err;
  ExpectSameReport(rep, back);
  // No temporary files are left beside it.
  int files = 0;
  // Each regular file adds 1, so after two saves to the same path the sum must be 1.
  for (auto& e : std::filesystem::directory_iterator(dir)) files += e.is_regular_file();
  EXPECT_EQ(files, 1);

  EXPECT_FALSE(qtui::LoadReportFile((dir / "missing.nrp").string(), &back, &err));
  EXPECT_FALSE(err.empty());
  // Saving does not create missing parent folders; it fails and leaves none behind.
  EXPECT_FALSE(qtui::SaveReportFile(rep, (dir / "no_such_dir" / "x.nrp").string(), &err));
  EXPECT_FALSE(std::filesystem::exists(dir / "no_such_dir"));
  std::filesystem::remove_all(dir);
}

// Every damaged form is refused, and the report the caller holds is left unchanged.
TEST(ReportFile, DamagedFilesAreRefused) {
  const std::string good = EncodeReport(qttest::SampleReport(2));
  // Works on a copy, so each case differs from the good encoding in one byte only. The checksum is
  // not recomputed here.
  auto with_byte = [&](size_t pos, char v) {
    std::string s = good;
    s[pos] = v;
    return s;
  };
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The cuts follow the layout: 8 bytes of magic, the version from offset 8, and a header of 20
  // bytes in all. XOR with a nonzero mask changes the byte whatever it held, so the flipped cases
  // can't equal the good file by chance.
  const Case cases[] = {
      {"empty", ""},
      {"a PDF", "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n"},
      {"magic only", good.substr(0, 8)},
      {"cut after the header", good.substr(0, 20)},
      {"cut in the middle", good.substr(0, good.size() / 2)},
      {"last byte missing", good.substr(0, good.size() - 1)},
      {"a byte appended", good + "x"},
      {"a flipped byte in the pages", with_byte(good.size() / 2, static_cast<char>(good[good.size() / 2] ^ 0x40))},
      {"a flipped checksum byte", with_byte(good.size() - 1, static_cast<char>(good.back() ^ 1))},
      {"a newer version", with_byte(8, 9)},
      {"version zero", with_byte(8, 0)},
  };
  for (const Case& c : cases) {
    // The held report has one page and the encoded one two, so a decoder that fills its target
    // before it has finished checking would show in the title or the page count.
    report::PreparedReport held = qttest::SampleReport(1);
    held.title = "held";
    std::string err;
    EXPECT_FALSE(DecodeReport(c.bytes, &held, &err)) << c.what;
    EXPECT_FALSE(err.empty()) << c.what;
    EXPECT_EQ(held.title, "held") << c.what;
    EXPECT_EQ(held.pages.size(), 1u) << c.what;
  }
}

// A file whose checksum is right but whose contents are not (written by a faulty or
// hostile writer) is refused too: a count larger than the data, an outline entry past
// the last page, an alignment out of range, sizes no painter can use.
TEST(ReportFile, InconsistentContentWithValidChecksumIsRefused) {
  report::PreparedReport rep;
  rep.title = "t";
  rep.pages.resize(1);
  rep.pages[0].objects.resize(1);

  std::string huge_count = EncodeReport(rep);
  huge_count[20 + 3] = 0x7f;  // high byte of the string table's count, after the 20-byte header
  huge_count = qttest::Resealed(huge_count);

  report::PreparedReport past_end = rep;
  past_end.outline.push_back({"x", 5, 0, 0});
  report::PreparedReport bad_align = rep;
  bad_align.pages[0].objects[0].set_halign(static_cast<report::HAlign>(7));

  report::PreparedReport nan_page = rep;
  nan_page.pages[0].width_mm = std::nan("");
  report::PreparedReport huge_page = rep;
  huge_page.pages[0].height_mm = 1e300;
  report::PreparedReport inf_object = rep;
  inf_object.pages[0].objects[0].set_x(std::numeric_limits<double>::infinity());
  // A frame width beyond what a float holds: the file's 1234.5 patched to 1e300.
  report::PreparedReport wide_frame = rep;
  wide_frame.pages[0].objects[0].edit()->frame.left_width = 1234.5f;
  std::string huge_frame = EncodeReport(wide_frame);
  auto le_bytes = [](double v) {
    std::uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    std::string b;
    for (int i = 0; i < 8; ++i) b += static_cast<char>((u >> (8 * i)) & 0xFF);
    return b;
  };
  const size_t at = huge_frame.find(le_bytes(1234.5));
  ASSERT_NE(at, std::string::npos);
  huge_frame.replace(at, 8, le_bytes(1e300));
  huge_frame = qttest::Resealed(huge_frame);

  const std::pair<const char*, std::string> cases[] = {
      {"huge string count", huge_count},
      {"page width not a number", EncodeReport(nan_page)},
      {"page a light year high", EncodeReport(huge_page)},
      {"object at infinity", EncodeReport(inf_object)},
      {"frame line wider than a float holds", huge_frame},
      {"outline past the last page", EncodeReport(past_end)},
      {"alignment out of range", EncodeReport(bad_align)},
  };
  for (const auto& [what, bytes] : cases) {
    report::PreparedReport out;
    std::string err;
    EXPECT_FALSE(DecodeReport(bytes, &out, &err)) << what;
    EXPECT_FALSE(err.empty()) << what;
  }
  // The untouched encoding is read (so the cases above fail for their fault alone).
  report::PreparedReport out;
  std::string err;
  EXPECT_TRUE(DecodeReport(EncodeReport(rep), &out, &err)) << err;
}

}  // namespace
