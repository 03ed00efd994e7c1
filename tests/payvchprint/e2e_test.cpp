// Both packages end to end: the batch host loads each, drives its dialog by control name
// on the small ledger, writes PDF and Excel; the files are checked with pdfinfo,
// pdftotext, pdftoppm and openpyxl.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ledger/facts.h"
#include "tests/support/host_test.h"
#include "tests/support/support.h"

namespace payvchprint_test {
namespace {

namespace fs = std::filesystem;
using testsupport::Quote;
using testsupport::Shell;

// Reads the size from the fixed start of a PNG: an 8-byte signature, the length and type of the
// first chunk, then width at byte 16 and height at byte 20, both big-endian. Bytes 00 00 02 5A
// give 2 * 256 + 90 = 602. A file shorter than 24 bytes, or one without the leading signature
// bytes, returns false and leaves the outputs unset.
bool PngSize(const fs::path& png, unsigned& width, unsigned& height) {
  std::ifstream in(png, std::ios::binary);
  unsigned char h[24];
  if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return false;
  if (h[0] != 0x89 || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return false;
  width = (h[16] << 24) | (h[17] << 16) | (h[18] << 8) | h[19];
  height = (h[20] << 24) | (h[21] << 16) | (h[22] << 8) | h[23];
  return true;
}

class EndToEnd : public testsupport::HostRunTest {
 protected:
  EndToEnd() : HostRunTest("payvchprint_e2e") {}
};

// Between them the two cases cover both modes: N prints a chosen batch, J a range of dates.
TEST_F(EndToEnd, BothPackagesWriteVoucherPdfAndExcel) {
  struct Case {
    const char* package;
    int resp, org;
    std::vector<std::string> steps;
    std::vector<std::string> pdf_texts;
  };
  // The steps run as a user would work: year and month come before the batch because the list
  // depends on them, and J's radio button comes before the dates because the pickers start
  // disabled.
  const Case cases[] = {
      {"Payvchprint_N", ledger::kRespMain, ledger::kOrgMain,
       {"set:YearCB=2016", "choose:MonthCB1=03", "choose:batch_id=#0", "click:Button1"},
       {"凭证编号：", "发票凭证号：", "2016年03月", "出纳：" + std::string(ledger::kProfileChuna),
        "财务负责人：" + std::string(ledger::kProfileMonitor),
        "Norvale" + std::string(ledger::kUnitMainName)}},
      {"Payvchprint_J", ledger::kRespJJ, ledger::kOrgJJ,
       {"click:RadioButton1", "set:DateTimePicker1=2007-03-01", "set:DateTimePicker2=2007-03-31",
        "click:Button1"},
       {"凭证编号：", "发票凭证号：", "2007年03月", "出纳：" + std::string(ledger::kProfileChuna),
        "Norvale" + std::string(ledger::kUnitJJName)}},
  };
  for (const Case& c : cases) {
    const testsupport::HostRun run =
        testsupport::RunBatchHost(ledger_, c.resp, c.org, c.package, c.steps, out_.string());
    ASSERT_EQ(run.exit_code, 0) << c.package << ": " << run.output;
    const fs::path pdf = out_ / (std::string(c.package) + "-1.pdf");
    const fs::path xlsx = out_ / (std::string(c.package) + "-1.xlsx");
    ASSERT_TRUE(fs::exists(pdf)) << run.output;
    ASSERT_TRUE(fs::exists(xlsx)) << run.output;

    // The voucher paper: 255 x 127 mm is 722.8 x 360 points.
    std::string info;
    ASSERT_EQ(Shell("pdfinfo " + Quote(pdf.string()) + " 2>&1", info), 0) << info;
    EXPECT_NE(info.find("Page size:       723 x 360 pts"), std::string::npos) << info;

    const std::string text = testsupport::PdfText(pdf.string());
    for (const char* t : {"摘", "经办人", "帐户信息", "借方金额", "贷方金额", "合计", "记账：",
                          "复核：", "制单：", "附件"})
      EXPECT_NE(text.find(t), std::string::npos) << c.package << " " << t;
    for (const std::string& t : c.pdf_texts)
      EXPECT_NE(text.find(t), std::string::npos) << c.package << " " << t << "\n"
                                                 << text.substr(0, 1500);

    // The package name is part of the prefix, so the second case cannot pick up the image left by
    // the first.
    const std::string prefix = (out_ / (std::string(c.package) + "-page")).string();
    std::string out;
    ASSERT_EQ(Shell("pdftoppm -png -r 60 -f 1 -l 1 " + Quote(pdf.string()) + " " + Quote(prefix) +
                        " 2>&1",
                    out),
              0)
        << out;
    fs::path png;
    // pdftoppm appends a page number whose zero padding depends on the page count, so the image is
    // searched for by prefix instead of by a fixed name.
    for (const auto& e : fs::directory_iterator(out_))
      if (e.path().string().rfind(prefix, 0) == 0 && e.path().extension() == ".png") png = e.path();
    unsigned w = 0, h = 0;
    ASSERT_TRUE(PngSize(png, w, h)) << png;
    // At 60 dpi the page is about 602.4 by 300 pixels. Rounding to whole pixels shifts the ratio
    // slightly from 2.008, for example to 603 / 300 = 2.01, which the tolerance allows.
    EXPECT_NEAR(static_cast<double>(w) / h, 255.0 / 127.0, 0.02) << w << "x" << h;

    const testsupport::XlsxContent x = testsupport::ReadXlsx(xlsx.string());
    ASSERT_TRUE(x.ok) << x.error;
    // Amounts written as text would look right in the sheet but could not be summed.
    EXPECT_GT(x.amounts, 0) << c.package << " amounts are not numeric cells";
    EXPECT_TRUE(x.HasText("借方金额")) << c.package;
    EXPECT_TRUE(x.HasText("合计")) << c.package;
  }
}

}  // namespace
}  // namespace payvchprint_test
