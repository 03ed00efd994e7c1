// The three packages end to end: the batch host loads each, drives its dialog by control
// name on the small ledger, writes PDF and Excel; the files are read back with pdftotext
// and openpyxl, and the first page is rendered to a picture with pdftoppm.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ledger/facts.h"
#include "tests/support/host_test.h"
#include "tests/support/support.h"

namespace projfundbal_test {
namespace {

namespace fs = std::filesystem;

// One package run: the dialog steps and the texts that only this package's settings put on the
// page. What all three share is checked in the loop body instead.
struct Case {
  const char* package;
  // Each step is "verb:control", with "=value" for set and choose. Order matters: Button1 comes
  // last in every case, after the period and range are in place.
  std::vector<std::string> steps;
  std::vector<std::string> pdf_texts;  // each must appear in the PDF's text
};

// Supplies ledger_, the ledger each run reads, and out_, the directory that receives the output
// files.
class EndToEnd : public testsupport::HostRunTest {
 protected:
  EndToEnd() : HostRunTest("projfundbal_e2e") {}
};

TEST_F(EndToEnd, EachPackageWritesItsPdfExcelAndPicture) {
  const std::vector<std::string> headings = {"课题编号", "课题名称", "负责人", "年初结余资金",
                                             "本年合同预收款", "本年收入", "本年支出",
                                             "借款未报销", "课题可用余额"};
  // The third case sets no year yet expects 2006, so it also checks the year the dialog starts
  // with. The J case ticks CheckBox1 and therefore expects the unposted marker 含未过账. "第1页" and
  // "共1页" are searched separately, so the spacing between them in the extracted text does not
  // matter.
  const Case cases[] = {
      {"Projfundbal_N",
       {"set:YearCB=2016", "choose:MonthCB1=12", "set:CB2=99999-x", "click:Button1"},
       {"会计期间：2016年01月--12月", "00000-虚拟课题", "1/1"}},
      {"Projfundbal_J",
       {"set:YearCB=2014", "choose:MonthCB1=13", "click:RadioButton2", "set:CB4=999999-x",
        "click:CheckBox1", "click:Button1"},
       {"会计期间：2014年01月--13月", "含未过账", "000000-虚拟课题组", "第1页", "共1页"}},
      {"Projfundbal",
       {"choose:MonthCB1=12", "click:RadioButton3", "set:CB6=99999999-z", "click:Button1"},
       {"会计期间：2006年01月--12月", "第1页", "共1页"}},
  };
  for (const Case& c : cases) {
    const testsupport::HostRun run = testsupport::RunBatchHost(
        ledger_, ledger::kRespMain, ledger::kOrgMain, c.package, c.steps, out_.string());
    // An ASSERT failure ends the whole test, so later packages are not run; the EXPECT checks
    // below let the loop go on.
    ASSERT_EQ(run.exit_code, 0) << c.package << ": " << run.output;

    // All runs write to the same out_, and the package name in the file name keeps their results
    // apart.
    const fs::path pdf = out_ / (std::string(c.package) + "-1.pdf");
    const fs::path xlsx = out_ / (std::string(c.package) + "-1.xlsx");
    ASSERT_TRUE(fs::exists(pdf)) << c.package << ": " << run.output;
    ASSERT_TRUE(fs::exists(xlsx)) << c.package << ": " << run.output;

    const std::string text = testsupport::PdfText(pdf.string());
    ASSERT_FALSE(text.empty()) << c.package;
    EXPECT_NE(text.find("课题经费余额表"), std::string::npos) << c.package;
    EXPECT_NE(text.find("单位：Norvale" + std::string(ledger::kUnitMainName)), std::string::npos)
        << c.package;
    EXPECT_NE(text.find("打印时间："), std::string::npos) << c.package;
    for (const std::string& h : headings)
      EXPECT_NE(text.find(h), std::string::npos) << c.package << " " << h;
    for (const std::string& t : c.pdf_texts)
      EXPECT_NE(text.find(t), std::string::npos) << c.package << " " << t << "\n"
                                                 << text.substr(0, 2000);

    const testsupport::XlsxContent x = testsupport::ReadXlsx(xlsx.string());
    ASSERT_TRUE(x.ok) << x.error;
    EXPECT_GT(x.amounts, 0) << c.package << " amounts are not numeric cells formatted #,##0.00";
    EXPECT_TRUE(x.HasText("课题经费余额表")) << c.package;
    EXPECT_TRUE(x.HasText("课题可用余额")) << c.package;

    // The first page as a picture: A3 landscape at 30 dpi is about 496 x 350 pixels.
    const fs::path png_base = out_ / (std::string(c.package) + "-page");
    std::string out;
    // With -singlefile, pdftoppm adds only ".png" to the base name and no page number, which is
    // the name built below.
    ASSERT_EQ(testsupport::Shell("pdftoppm -png -r 30 -f 1 -l 1 -singlefile " +
                                     testsupport::Quote(pdf.string()) + " " +
                                     testsupport::Quote(png_base.string()),
                                 out),
              0)
        << c.package;
    const fs::path png = png_base.string() + ".png";
    ASSERT_TRUE(fs::exists(png)) << c.package;
    EXPECT_GT(fs::file_size(png), 2000u) << c.package;
    // A PNG holds its width and height as two big-endian 32-bit numbers at bytes 16 to 23, so the
    // first 24 bytes are enough and no image library is needed.
    ASSERT_EQ(testsupport::Shell("/usr/bin/python3 -c \"import struct,sys; d=open(sys.argv[1],'rb').read(24); "
                                 "print(*struct.unpack('>II', d[16:24]))\" " +
                                     testsupport::Quote(png.string()),
                                 out),
              0);
    int w = 0, h = 0;
    ASSERT_EQ(std::sscanf(out.c_str(), "%d %d", &w, &h), 2) << out;
    EXPECT_GT(w, h) << c.package << " landscape";
    // A3 landscape is 420 x 297 mm: 420 / 25.4 * 30 = 496.1 and 297 / 25.4 * 30 = 350.8. The
    // margin of 3 pixels absorbs rounding.
    EXPECT_NEAR(w, 496, 3) << c.package;
    EXPECT_NEAR(h, 351, 3) << c.package;
  }
}

}  // namespace
}  // namespace projfundbal_test
