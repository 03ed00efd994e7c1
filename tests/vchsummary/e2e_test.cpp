// The three packages end to end: the batch host loads each, drives its dialog by control
// name on the small ledger, writes PDF and Excel; the files are read back with pdfinfo,
// pdftotext, pdftoppm and openpyxl.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ledger/facts.h"
#include "tests/support/host_test.h"
#include "tests/support/support.h"

namespace vchsummary_test {
namespace {

namespace fs = std::filesystem;
using testsupport::Quote;
using testsupport::Shell;

// Width and height of a PNG file from its header; false when it is none.
bool PngSize(const fs::path& png, unsigned& width, unsigned& height) {
  std::ifstream in(png, std::ios::binary);
  // These 24 bytes are the 8-byte signature, the length and type of the first chunk, and then
  // width and height at offsets 16 and 20.
  unsigned char h[24];
  // A file shorter than the header fails here and leaves width and height untouched.
  if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return false;
  if (h[0] != 0x89 || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return false;
  // PNG stores numbers with the highest byte first: 00 00 01 4B is 256 + 75 = 331.
  width = (h[16] << 24) | (h[17] << 16) | (h[18] << 8) | h[19];
  height = (h[20] << 24) | (h[21] << 16) | (h[22] << 8) | h[23];
  return true;
}

class EndToEnd : public testsupport::HostRunTest {
 protected:
  EndToEnd() : HostRunTest("vchsummary_e2e") {}
};

TEST_F(EndToEnd, EveryPackageWritesTheSummaryTableAsPdfAndExcel) {
  struct Case {
    const char* package;
    std::vector<std::string> steps;
    std::vector<std::string> pdf_texts;
  };
  const std::string unit = "单位：Norvale" + std::string(ledger::kUnitMainName);
  // The steps run in the order given, so Button1 comes last. Without a click on RadioButton2 the
  // dialog stays in batch mode. The plain edition's page number is searched in two parts, so the
  // spacing between them in the extracted text does not matter.
  const Case cases[] = {
      {"Vchsummary_N",
       {"set:YearCB=2016", "choose:MonthCB1=03", "click:Button1"},
       {"会计期间：03-2016", "汇总批名：", "1/1"}},
      {"Vchsummary_J",
       {"set:YearCB=2007", "choose:MonthCB1=03", "click:RadioButton2", "check:CheckBox1",
        "click:Button1"},
       {"会计期间：03-2007", "汇总凭证：", "含未过账", "1/1"}},
      {"Vchsummary",
       {"choose:YearCB=2016", "choose:MonthCB1=03", "click:Button1"},
       {"会计期间：03-2016", "汇总批名：", "第1页", "共1页"}},
  };
  for (const Case& c : cases) {
    const testsupport::HostRun run = testsupport::RunBatchHost(
        ledger_, ledger::kRespMain, ledger::kOrgMain, c.package, c.steps, out_.string());
    ASSERT_EQ(run.exit_code, 0) << c.package << ": " << run.output;
    // The host numbers its output files, and a single click on Button1 yields the one ending in
    // -1.
    const fs::path pdf = out_ / (std::string(c.package) + "-1.pdf");
    const fs::path xlsx = out_ / (std::string(c.package) + "-1.xlsx");
    ASSERT_TRUE(fs::exists(pdf)) << run.output;
    ASSERT_TRUE(fs::exists(xlsx)) << run.output;

    // A4 portrait: 595 x 842 points.
    std::string info;
    // Error output is merged in, so a failing tool explains itself in the assertion message.
    ASSERT_EQ(Shell("pdfinfo " + Quote(pdf.string()) + " 2>&1", info), 0) << info;
    EXPECT_NE(info.find("Page size:       595"), std::string::npos) << info;

    const std::string text = testsupport::PdfText(pdf.string());
    for (const std::string t : {"记账凭证汇总表", "科目编码", "科目名称", "借方金额", "贷方金额",
                                "发生笔数", "借贷合计", "打印时间："})
      EXPECT_NE(text.find(t), std::string::npos) << c.package << " " << t;
    EXPECT_NE(text.find(unit), std::string::npos) << c.package;
    for (const std::string& t : c.pdf_texts)
      EXPECT_NE(text.find(t), std::string::npos) << c.package << " " << t << "\n" << text;

    // A page as a picture has the proportions of A4 portrait.
    const std::string prefix = (out_ / (std::string(c.package) + "-page")).string();
    std::string out;
    // Renders the first page only, at 40 dots per inch, which is enough to measure its
    // proportions.
    ASSERT_EQ(Shell("pdftoppm -png -r 40 -f 1 -l 1 " + Quote(pdf.string()) + " " + Quote(prefix) +
                        " 2>&1",
                    out),
              0)
        << out;
    fs::path png;
    // pdftoppm adds a page number and the extension to the prefix, so the file is found by its
    // beginning; if none matches, png stays empty and PngSize returns false.
    for (const auto& e : fs::directory_iterator(out_))
      if (e.path().string().rfind(prefix, 0) == 0 && e.path().extension() == ".png") png = e.path();
    unsigned w = 0, h = 0;
    ASSERT_TRUE(PngSize(png, w, h)) << png;
    // The tolerance absorbs rounding to whole pixels: about 331 by 468 gives 0.707, while
    // landscape would give about 1.41.
    EXPECT_NEAR(static_cast<double>(w) / h, 210.0 / 297.0, 0.02) << w << "x" << h;

    const testsupport::XlsxContent x = testsupport::ReadXlsx(xlsx.string());
    ASSERT_TRUE(x.ok) << x.error;
    // Amounts written as text would not count here, although they would look the same on the
    // sheet.
    EXPECT_GT(x.amounts, 0) << c.package << " amounts are not numeric cells";
    EXPECT_TRUE(x.HasText("借贷合计")) << c.package;
    EXPECT_TRUE(x.HasText("科目编码")) << c.package;
  }
}

}  // namespace
}  // namespace vchsummary_test
