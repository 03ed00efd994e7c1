// The three packages end to end: the batch host loads each, drives its dialog by control
// name on the small ledger, writes PDF and Excel, and the files are read back with
// pdftotext and openpyxl; the first page is rendered to a picture with pdftoppm.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ledger/facts.h"
#include "tests/paydetail/common.h"
#include "tests/recvpay_support/recvpay_support.h"
#include "tests/support/host_test.h"
#include "tests/support/support.h"

namespace paydetail_test {
namespace {

namespace fs = std::filesystem;

// One package's run. The dates and codes are used twice: as text put into the dialog's controls
// and as the arguments of the reference request, so the files are measured against the same
// selection that the host was given.
struct Case {
  const char* package;
  frame::Edition edition;
  int resp, org;
  Books books;
  const char* p1;
  const char* p2;
  const char* code1;
  const char* code2;
  // Sets CheckBox1 and also picks the expectations below: with it, one page per counterparty and
  // no "累计"; without it, "累计" and the grand balance must be in the text.
  bool per_page;
  // Searched in the text as pdftotext gives it, before blanks are removed, so the spacing inside
  // these strings counts.
  std::vector<std::string> pdf_texts;
};

class EndToEnd : public testsupport::HostRunTest {
 protected:
  EndToEnd() : HostRunTest("paydetail_e2e") {}
};

TEST_F(EndToEnd, EachPackageWritesItsPdfAndExcel) {
  const Case cases[] = {
      {"Paydetail_N", frame::Edition::N, ledger::kRespMain, ledger::kOrgMain, MainBooks(),
       "2016-01-01", "2016-12-31", "2301", "2305", false,
       {"科目范围：2301 至 2305", "日期范围：2016-01-01 至 2016-12-31", "1/"}},
      {"Paydetail_J", frame::Edition::J, ledger::kRespMain, ledger::kOrgMain, MainBooks(),
       "2007-01-01", "2007-12-31", "202", "207", true,
       {"科目范围：202 至 207", "日期范围：2007-01-01 至 2007-12-31", "第1页"}},
      {"Paydetail", frame::Edition::Plain, ledger::kRespJJ, ledger::kOrgJJ, JJBooks(),
       "2016-01-01", "2016-12-31", "331", "353", false,
       {"科目范围：331 至 353", "日期范围：2016-01-01 至 2016-12-31", "第1页"}},
  };
  // A failed ASSERT leaves the whole test, so the packages after it are not run; a failed EXPECT
  // lets the loop go on. The ASSERTs therefore stand where later steps need the result, such as a
  // file that must exist before it is read.
  for (const Case& c : cases) {
    // The click comes last, so that the report runs with the dates, codes and box already set. The
    // codes carry the hyphen that parts code and name in the account list: 2301 is sent as
    // "set:CodeCB1=2301-".
    const std::vector<std::string> steps = {
        std::string("set:DateCB1=") + c.p1, std::string("set:DateCB2=") + c.p2,
        std::string("set:CodeCB1=") + c.code1 + "-", std::string("set:CodeCB2=") + c.code2 + "-",
        c.per_page ? "check:CheckBox1" : "uncheck:CheckBox1", "click:Button1"};
    const testsupport::HostRun run = testsupport::RunBatchHost(
        ledger_, c.resp, c.org, c.package, steps, out_.string(), "--pdf --xlsx");
    ASSERT_EQ(run.exit_code, 0) << c.package << ": " << run.output;
    const fs::path pdf = out_ / (std::string(c.package) + "-1.pdf");
    const fs::path xlsx = out_ / (std::string(c.package) + "-1.xlsx");
    ASSERT_TRUE(fs::exists(pdf)) << c.package << ": " << run.output;
    ASSERT_TRUE(fs::exists(xlsx)) << c.package << ": " << run.output;

    // Computed from the ledger under the edition's rules, without the host's output. An empty
    // result would leave the page count and the grand balance with nothing to prove, hence the
    // ASSERT.
    const std::vector<Row> rows = ReferenceRows(
        ledger_, On(c.books, c.p1, c.p2, c.code1, c.code2), RulesOf(c.edition));
    ASSERT_FALSE(rows.empty()) << c.package;
    // Rows repeat a number once per line, so the set reduces them to distinct counterparties: rows
    // numbered 9, 9, 10 give 2.
    std::set<long long> counterparties;
    for (const Row& r : rows) counterparties.insert(r.no);

    const std::string text = testsupport::PdfText(pdf.string());
    ASSERT_FALSE(text.empty()) << c.package;
    for (const char* t : {"应付款项明细表", "供应商信息", "发票信息", "发票金额", "暂存金额",
                          "支付金额", "暂存余额", "期初余额", "单位：Norvale",
                          "打印时间："})
      EXPECT_NE(text.find(t), std::string::npos) << c.package << " " << t;
    // The spaced captions, read back without their blanks.
    std::string packed;
    // Dropping single bytes is sound for UTF-8 text, because no byte of a multi-byte character
    // equals a blank. Line breaks stay, so a caption split over two lines would not match.
    for (char ch : text)
      if (ch != ' ') packed += ch;
    EXPECT_NE(packed.find("小计"), std::string::npos) << c.package;
    // Compares two truth values, so it checks both directions: "累计" must be absent with a page per
    // counterparty and present without.
    EXPECT_EQ(packed.find("累计") == std::string::npos, c.per_page) << c.package;
    for (const std::string& t : c.pdf_texts)
      EXPECT_NE(text.find(t), std::string::npos) << c.package << " " << t << "\n"
                                                 << text.substr(0, 3000);
    if (c.per_page) {
      // sed keeps only the number of the "Pages:" line: "Pages:  12" leaves 12.
      std::string pages;
      ASSERT_EQ(testsupport::Shell("pdfinfo " + testsupport::Quote(pdf.string()) +
                                       " | sed -n 's/^Pages: *//p'",
                                   pages),
                0);
      EXPECT_EQ(std::stoi(pages), static_cast<int>(counterparties.size())) << c.package;
      // The printed total must agree too: with 12 counterparties the text holds "共12页".
      EXPECT_NE(text.find("共" + std::to_string(counterparties.size()) + "页"), std::string::npos)
          << c.package;
    } else {
      // The grand balance held closes the table.
      const std::string grand = Amount(GrandBalance(rows));
      EXPECT_NE(text.find(grand), std::string::npos) << c.package << " " << grand;
    }

    const testsupport::XlsxContent x = testsupport::ReadXlsx(xlsx.string());
    ASSERT_TRUE(x.ok) << x.error;
    // Amounts written as text would still pass the HasText checks below, so numeric cells are
    // counted separately.
    EXPECT_GT(x.amounts, 0) << c.package << " amounts are not numeric cells formatted #,##0.00";
    for (const char* t : {"应付款项明细表", "期初余额", "暂存余额", "支付金额"})
      EXPECT_TRUE(x.HasText(t)) << c.package << " " << t;

    // The first page as a picture.
    const std::string png = (out_ / c.package).string();
    std::string ignored;
    // With -singlefile pdftoppm adds no page number to the name, only ".png", which is why the
    // target is passed without an extension and looked up with it.
    ASSERT_EQ(testsupport::Shell("pdftoppm -png -r 40 -f 1 -l 1 -singlefile " +
                                     testsupport::Quote(pdf.string()) + " " +
                                     testsupport::Quote(png),
                                 ignored),
              0);
    ASSERT_TRUE(fs::exists(png + ".png")) << c.package;
    // Existence alone would also accept a picture with next to no content, so a minimum size is
    // asked for as well.
    EXPECT_GT(fs::file_size(png + ".png"), 5000u) << c.package;
  }
}

// On the demo ledger, for 2016 and every edition, "累      计" shows the payable accounts'
// balance plus the payables lines that never reached the ledger.
TEST(Totals, AgreeWithTheLedgerOnTheDemoLedger) {
  const recvpaytest::TotalRule rule = {false, true, false, true, recvpaytest::PayableRules,
                                         "TotalBalM"};
  recvpaytest::ExpectTotalsAgreeWithTheLedger(recvpaytest::YearRuns("Paydetail", false),
                                              rule);
}

}  // namespace
}  // namespace paydetail_test
