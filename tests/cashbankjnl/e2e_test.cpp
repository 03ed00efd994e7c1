// The three packages end to end: the batch host loads each, drives its dialog by control
// name on the small ledger, writes PDF and Excel; the files are read back with pdftotext
// and openpyxl, the closing balance checked against the reference, and the first page
// drawn as a picture with pdftoppm.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "ledger/facts.h"
#include "platform/runtime/sysutils.h"
#include "tests/cashbankjnl/common.h"
#include "tests/support/host_test.h"
#include "tests/support/support.h"

namespace cbj_test {
namespace {

namespace fs = std::filesystem;

// Strips blanks, tabs and newlines from both ends. Text made only of these gives an empty string,
// since the first search then returns npos and the substr is not evaluated.
std::string Trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\n"), b = s.find_last_not_of(" \t\n");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// One package run. The steps are not parsed to build the request, so the year, months, code, type
// and unposted flag must be kept in agreement with them by hand, including whatever the dialog
// preselects.
struct Case {
  const char* package;
  frame::Edition ed;
  int resp, org;
  Books books;
  std::vector<std::string> steps;
  // The request the steps make, for the reference.
  const char *year, *m1, *m2, *code, *type;
  bool unposted;
  std::vector<std::string> texts;  // each must appear in the PDF and in the workbook
  bool chinese_page_no;            // "第K页 共N页" (pdftotext keeps one blank), else "K/N"
};

class EndToEnd : public testsupport::HostRunTest {
 protected:
  EndToEnd() : HostRunTest("cashbankjnl_e2e") {}
};

TEST_F(EndToEnd, EachPackageWritesItsPdfAndExcel) {
  const std::vector<std::string> headings = {"支票号", "凭证编号", "经办人", "借方金额",
                                             "贷方金额", "借/贷", "余额", "本日合计",
                                             "本月合计", "本年累计", "打印时间："};
  // Steps set only what differs from the dialog's preselection: the last case picks just the end
  // month, yet expects 2006, start month 01 and account 233. In the _J case RadioButton2 goes with
  // type bank and CheckBox1 with unposted.
  const Case cases[] = {
      {"Cashbankjnl_N", frame::Edition::N, ledger::kRespMain, ledger::kOrgMain, MainBooks(),
       {"set:YearCB=2016", "choose:MonthCB2=03", "click:Button1"},
       "2016", "01", "03", "1001", "cash", false,
       {"现金日记账", "账簿名称：(1001) 库存现金", "年初余额", "2016年",
        "单位：Norvale物质科学研究所"},
       false},
      {"Cashbankjnl_J", frame::Edition::J, ledger::kRespMain, ledger::kOrgMain, MainBooks(),
       {"set:YearCB=2014", "click:RadioButton2", "choose:MonthCB1=12", "choose:MonthCB2=13",
        "click:CheckBox1", "click:Button1"},
       "2014", "12", "13", "102", "bank", true,
       {"银行存款日记账", "账簿名称：(102) 银行存款", "期初余额", "含未过账"},
       true},
      {"Cashbankjnl", frame::Edition::Plain, ledger::kRespJJ, ledger::kOrgJJ, JJBooks(),
       {"choose:MonthCB2=12", "click:Button1"},
       "2006", "01", "12", "233", "cash", false,
       {"现金日记账", "账簿名称：(233) 现金", "年初余额", "单位：Norvale科学基金管理中心"},
       true},
  };
  for (const Case& c : cases) {
    const testsupport::HostRun run =
        testsupport::RunBatchHost(ledger_, c.resp, c.org, c.package, c.steps, out_.string());
    // ASSERT leaves the whole test, so a package that fails here also keeps the later ones from
    // running; the EXPECT checks let the loop go on.
    ASSERT_EQ(run.exit_code, 0) << c.package << ": " << run.output;
    const fs::path pdf = out_ / (std::string(c.package) + "-1.pdf");
    const fs::path xlsx = out_ / (std::string(c.package) + "-1.xlsx");
    ASSERT_TRUE(fs::exists(pdf)) << c.package << ": " << run.output;
    ASSERT_TRUE(fs::exists(xlsx)) << c.package << ": " << run.output;

    // The closing balance the reference gives: the opening of the year plus the
    // year-to-date debits less credits (debit-normal accounts here).
    const Request r = MakeRequest(c.books, c.year, c.m1, c.m2, c.code, c.type);
    const cashbankjnl::Edition& e = cashbankjnl::EditionOf(c.ed);
    // Computed from the same ledger file the host was given, so no expected amount is written into
    // the cases.
    const std::vector<Row> rows = ReferenceRows(ledger_, r, RulesOf(e, c.unposted));
    // The front() calls below need at least one row.
    ASSERT_FALSE(rows.empty()) << c.package;
    // BDR1 and BCR1 hold the year to date before the range, which the rows themselves do not
    // include. With an opening of 1200, 100 and 30 before the range and one debit of 50, dr is
    // 150, cr is 30 and the closing balance is 1200 + 150 - 30 = 1320.
    double dr = rows.front().bdr1, cr = rows.front().bcr1;
    for (const Row& row : rows) {
      dr += row.pdr;
      cr += row.pcr;
    }
    // The closing formula holds only for a debit-normal account. On a credit-normal one with
    // opening 100 and a debit of 100 it would give 200 instead of 0.
    ASSERT_EQ(rows.front().accttype, "借");
    const std::string closing = rt::FormatFloat("#,##0.00", rows.front().ba0 + dr - cr);
    const std::string year_debit = rt::FormatFloat("#,##0.00", dr);

    const std::string text = testsupport::PdfText(pdf.string());
    ASSERT_FALSE(text.empty()) << c.package;
    for (const std::string& h : headings)
      EXPECT_NE(text.find(h), std::string::npos) << c.package << " " << h;
    for (const std::string& t : c.texts)
      EXPECT_NE(text.find(t), std::string::npos) << c.package << " " << t;
    // The year-to-date label is printed once per period, so the last occurrence is the one that
    // carries the closing balance.
    const size_t last_year_line = text.rfind("本年累计");
    ASSERT_NE(last_year_line, std::string::npos);
    // If no newline follows, find gives npos and the oversized length is cut by substr to the rest
    // of the text.
    const std::string last_line = text.substr(last_year_line, text.find('\n', last_year_line) - last_year_line);
    EXPECT_NE(last_line.find(closing), std::string::npos) << c.package << " " << last_line
                                                           << " expected " << closing;
    EXPECT_NE(last_line.find(year_debit), std::string::npos) << c.package << " " << last_line;

    // Every page carries its number and the page count.
    std::string info;
    ASSERT_EQ(testsupport::Shell("pdfinfo " + testsupport::Quote(pdf.string()) + " 2>&1", info), 0);
    const size_t at = info.find("Pages:");
    ASSERT_NE(at, std::string::npos) << info;
    // Skips the six characters of the label; stoi passes over the padding and stops after the
    // digits.
    const int pages = std::stoi(info.substr(at + 6));
    // The document titles follow the journal chosen, like the page title.
    const std::string title = std::string(c.type) == "cash" ? "现金日记账" : "银行存款日记账";
    const size_t title_at = info.find("Title:");
    ASSERT_NE(title_at, std::string::npos) << info;
    // The length runs from after the six-character label to the end of that line, so the fields
    // that follow stay out; Trimmed drops the column padding.
    EXPECT_EQ(Trimmed(info.substr(title_at + 6, info.find('\n', title_at) - title_at - 6)), title)
        << c.package;
    std::string book_title;
    // The path goes in as an argument, sys.argv[1], so its quoting stays apart from that of the
    // Python code. print adds a newline, which Trimmed removes below.
    ASSERT_EQ(testsupport::Shell("/usr/bin/python3 -c 'import sys, openpyxl; "
                                 "print(openpyxl.load_workbook(sys.argv[1]).properties.title)' " +
                                     testsupport::Quote(xlsx.string()) + " 2>&1",
                                 book_title),
              0)
        << book_title;
    EXPECT_EQ(Trimmed(book_title), title) << c.package;
    const std::string n = std::to_string(pages);
    for (int p = 1; p <= pages; ++p) {
      const std::string k = std::to_string(p);
      const std::string page_no = c.chinese_page_no ? "第" + k + "页 共" + n + "页" : k + "/" + n;
      EXPECT_NE(text.find(page_no), std::string::npos) << c.package << " " << page_no;
    }

    const testsupport::XlsxContent x = testsupport::ReadXlsx(xlsx.string());
    ASSERT_TRUE(x.ok) << c.package << ": " << x.error;
    // Needed beside the next check, which a workbook without numeric cells would pass as 0 equal
    // to 0.
    EXPECT_GT(x.numbers, 0) << c.package << ": amounts are not numeric cells";
    EXPECT_EQ(x.amounts, x.numbers) << c.package << ": every number is an amount";
    for (const std::string& t : c.texts) EXPECT_TRUE(x.HasText(t)) << c.package << " " << t;
    // The summary heading, with its inner blanks, is looked for only in the workbook; the PDF
    // headings above leave it out.
    for (const char* t : {"本日合计", "本月合计", "本年累计", "摘     要"})
      EXPECT_TRUE(x.HasText(t)) << c.package << " " << t;

    // The first page as a picture.
    const std::string png_base = (out_ / c.package).string();
    std::string out;
    ASSERT_EQ(testsupport::Shell("pdftoppm -png -r 50 -f 1 -l 1 " +
                                     testsupport::Quote(pdf.string()) + " " +
                                     testsupport::Quote(png_base) + " 2>&1",
                                 out),
              0)
        << out;
    bool found = false;
    // pdftoppm adds a dash and the page number, padded to the width of the page count, so the name
    // is found by prefix. The dash in the prefix matters: all packages write to this directory,
    // and without it Cashbankjnl would also match the pictures of Cashbankjnl_N and Cashbankjnl_J.
    for (const auto& entry : fs::directory_iterator(out_))
      if (entry.path().extension() == ".png" &&
          entry.path().filename().string().rfind(c.package + std::string("-"), 0) == 0) {
        found = true;
        // Only the file size is tested, not what the picture shows.
        EXPECT_GT(fs::file_size(entry.path()), 5000u) << entry.path();
      }
    EXPECT_TRUE(found) << c.package;
  }
}

}  // namespace
}  // namespace cbj_test
