// Both packages end to end: the batch host loads each, drives its dialog by control name
// on the small ledger and writes PDF and Excel; the files are read back (pdfinfo,
// pdftotext, pdftoppm, openpyxl) and compared with the plain-loop reference.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "ledger/facts.h"
#include "platform/runtime/sysutils.h"
#include "tests/jesumvch/common.h"
#include "tests/support/host_test.h"
#include "tests/support/support.h"

namespace jesumvch_test {
namespace {

namespace fs = std::filesystem;
using testsupport::Quote;
using testsupport::Shell;

// Reads the size from the first 24 bytes of the file, where width and height are four-byte numbers
// with the high byte first: 00 00 02 5B gives 603. Returns false, leaving both outputs untouched,
// when the file is missing, shorter than that or does not start as a PNG.
bool PngSize(const fs::path& png, unsigned& width, unsigned& height) {
  std::ifstream in(png, std::ios::binary);
  unsigned char h[24];
  if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return false;
  if (h[0] != 0x89 || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return false;
  width = (h[16] << 24) | (h[17] << 16) | (h[18] << 8) | h[19];
  height = (h[20] << 24) | (h[21] << 16) | (h[22] << 8) | h[23];
  return true;
}

// One package run. source_item is the text chosen in the dialog and source the value the ledger
// stores for it; the two must agree, or the reference would select other vouchers than the host
// prints.
struct Case {
  const char* package;
  int resp, org;
  Books books;
  const char* year;
  const char* month;
  const char* source_item;  // JE_SOURCECB item
  std::string source;
  bool unposted;
  std::string chuna, unit;
};

class EndToEnd : public testsupport::HostRunTest {
 protected:
  EndToEnd() : HostRunTest("jesumvch_e2e") {}
};

TEST_F(EndToEnd, BothPackagesWriteTheSummaryVouchersToPdfAndExcel) {
  const Case cases[] = {
      {"Jesumvch_N", ledger::kRespMain, ledger::kOrgMain, Books::Main, "2016", "06", "结转",
       std::string(ledger::kSourceCarryForward), false, std::string(ledger::kProfileChuna),
       std::string(ledger::kUnitMainName)},
      // The "JJCOA" books print the same summary (cut 14, "gl_chuna").
      {"Jesumvch_J", ledger::kRespJJ, ledger::kOrgJJ, Books::JJ, "2007", "03", "工资单",
       std::string(ledger::kSourcePayroll), true, std::string(ledger::kProfileChuna),
       std::string(ledger::kUnitJJName)},
  };
  for (const Case& c : cases) {
    Request r = BooksRequest(c.books, c.year, c.month, c.source);
    const std::vector<Row> list = ReferenceVoucherHead(ledger_, r);
    // With two vouchers or more the first and last numbers differ, so finding both in the PDF
    // shows that the range was used.
    ASSERT_GE(list.size(), 2u) << c.package;
    r.ano1 = list.front()[0].text;
    r.ano2 = list.back()[0].text;
    // The order matters: year, month and source each reload the voucher lists, so the last number
    // is chosen after them. vnoCB1 needs no step because a reload selects its first item.
    std::vector<std::string> steps = {std::string("set:YearCB=") + c.year,
                                      std::string("choose:MonthCB1=") + c.month,
                                      std::string("choose:JE_SOURCECB=") + c.source_item,
                                      "choose:vnoCB2=" + r.ano2};
    if (c.unposted) steps.push_back("check:CheckBox1");
    steps.push_back("click:Button1");
    const testsupport::HostRun run =
        testsupport::RunBatchHost(ledger_, c.resp, c.org, c.package, steps, out_.string());
    ASSERT_EQ(run.exit_code, 0) << c.package << ": " << run.output;
    const fs::path pdf = out_ / (std::string(c.package) + "-1.pdf");
    const fs::path xlsx = out_ / (std::string(c.package) + "-1.xlsx");
    ASSERT_TRUE(fs::exists(pdf)) << run.output;
    ASSERT_TRUE(fs::exists(xlsx)) << run.output;

    // The reference rows: one voucher from a new page, six rows a page.
    FixClock();
    const std::vector<Row> rows = ReferenceSummary(ledger_, c.unposted, r, kNow);
    rt::SetClock(nullptr);
    ASSERT_FALSE(rows.empty());
    // Counted per voucher, not over all rows, because a voucher starts on a new page: two vouchers
    // of 1 and 2 rows take two pages, though three rows would fit on one.
    std::map<std::string, int> per_voucher;
    for (const Row& row : rows) ++per_voucher[row[4].text];
    int pages = 0;
    // Rounds up to whole pages: 6 rows give 11 / 6 = 1, and 7 rows give 12 / 6 = 2.
    for (const auto& [ano, n] : per_voucher) pages += (n + 5) / 6;

    std::string info;
    ASSERT_EQ(Shell("pdfinfo " + Quote(pdf.string()) + " 2>&1", info), 0) << info;
    EXPECT_NE(info.find("Page size:       723 x 360 pts"), std::string::npos) << info;
    // The newline ends the number, so a wanted 1 does not match a count such as 12.
    EXPECT_NE(info.find("Pages:           " + std::to_string(pages) + "\n"), std::string::npos)
        << c.package << " want " << pages << "\n" << info;

    const std::string text = testsupport::PdfText(pdf.string());
    std::vector<std::string> want = {"摘", "经办人", "帐户信息", "借方金额", "贷方金额", "合计",
                                     "人民币（大写）：", "财务负责人：" + std::string(ledger::kProfileMonitor),
                                     "出纳：" + c.chuna, "Norvale" + c.unit,
                                     "凭证编号：" + r.ano1, "凭证编号：" + r.ano2,
                                     std::string(c.year) + "年" + c.month + "月"};
    for (const Row& row : rows) {
      // A row carries its amount on one side: the debit if it is not 0, otherwise the credit. It
      // is formatted as printed, so 1234.5 is looked for as "1,234.50".
      const double amount = row[14].value != 0 ? row[14].value : row[15].value;
      want.push_back(rt::FormatFloat("#,##0.00", amount));
      want.push_back(row[9].text);  // the account code
    }
    // Checks presence only; the order and place of the texts on the page are not compared.
    for (const std::string& t : want)
      EXPECT_NE(text.find(t), std::string::npos) << c.package << " " << t << "\n" << text.substr(0, 1500);

    // A page as a picture has the voucher's proportions.
    const std::string prefix = (out_ / (std::string(c.package) + "-page")).string();
    std::string out;
    ASSERT_EQ(Shell("pdftoppm -png -r 60 -f 1 -l 1 " + Quote(pdf.string()) + " " + Quote(prefix) + " 2>&1",
                    out),
              0)
        << out;
    // pdftoppm adds the page number and extension to the prefix, so the picture is searched for by
    // both ends of its name. The package in the prefix keeps the second run from taking the first
    // one's picture. If none is found the path stays empty and PngSize fails.
    fs::path png;
    for (const auto& e : fs::directory_iterator(out_))
      if (e.path().string().rfind(prefix, 0) == 0 && e.path().extension() == ".png") png = e.path();
    unsigned w = 0, h = 0;
    ASSERT_TRUE(PngSize(png, w, h)) << png;
    // The tolerance allows for rounding to whole pixels: 723 x 360 points at 60 dpi is 602.5 x
    // 300, a ratio near 2.008, as is 255 / 127.
    EXPECT_NEAR(static_cast<double>(w) / h, 255.0 / 127.0, 0.02) << w << "x" << h;

    const testsupport::XlsxContent x = testsupport::ReadXlsx(xlsx.string());
    ASSERT_TRUE(x.ok) << x.error;
    // Each reference row has one amount, so there must be at least as many numeric cells; totals
    // may add more. Amounts written as text would fall short.
    EXPECT_GE(x.amounts, static_cast<int>(rows.size())) << c.package << " amounts are not numeric cells";
    EXPECT_TRUE(x.HasText("借方金额")) << c.package;
    EXPECT_TRUE(x.HasText("合计")) << c.package;
  }
}

}  // namespace
}  // namespace jesumvch_test
