// The Excel files of the ledger reports read back as tables: the batch host writes each
// from the small ledger, openpyxl reads it, and the test checks what an accountant needs
// to sort, filter and sum it: the headings once at the top (frozen, repeated as print
// titles, carrying the filter), no page numbers or print times inside the table, dates
// as dates, and the detail rows, filtered by their label column, adding up to the
// report's own totals.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ledger/facts.h"
#include "tests/support/host_test.h"
#include "tests/support/support.h"

namespace excel_test {
namespace {

namespace fs = std::filesystem;

struct Cell {
  char kind = 's';  // s text, n number, d date
  std::string format, value;
  double Number() const { return kind == 'n' ? std::stod(value) : 0; }
};

// The first sheet of a workbook as sheet_dump.py prints it.
struct Sheet {
  int sheets = 0;
  std::string freeze, titles, filter, footer;
  std::map<int, std::map<int, Cell>> rows;  // row -> column -> cell, both from 1

  // The rows the print titles repeat: "$1:$4" gives 4.
  int HeadingRows() const {
    std::smatch m;
    static const std::regex re(R"(\$1:\$(\d+))");
    return std::regex_match(titles, m, re) ? std::stoi(m[1]) : 0;
  }
  // The column of the first heading cell with this text.
  int Column(const std::string& heading) const {
    for (const auto& [r, cells] : rows) {
      if (r > HeadingRows()) break;
      for (const auto& [c, cell] : cells)
        if (cell.value == heading) return c;
    }
    return 0;
  }
  std::string Text(int row, int col) const {
    auto r = rows.find(row);
    if (r == rows.end()) return {};
    auto c = r->second.find(col);
    return c == r->second.end() ? std::string() : c->second.value;
  }
  double Number(int row, int col) const {
    auto r = rows.find(row);
    if (r == rows.end()) return 0;
    auto c = r->second.find(col);
    return c == r->second.end() ? 0 : c->second.Number();
  }
  // Rows below the headings whose cells satisfy `pred`.
  std::vector<int> Body(const std::function<bool(int row)>& pred) const {
    std::vector<int> out;
    for (const auto& [r, cells] : rows)
      if (r > HeadingRows() && pred(r)) out.push_back(r);
    return out;
  }
  double Sum(const std::vector<int>& rs, int col) const {
    double s = 0;
    for (int r : rs) s += Number(r, col);
    return s;
  }
};

Sheet ReadSheet(const std::string& xlsx, std::string& error) {
  std::string out;
  int status = testsupport::Shell("/usr/bin/python3 " + testsupport::Quote(NRV_EXCEL_DUMP) + " " +
                                      testsupport::Quote(xlsx) + " 2>&1",
                                  out);
  Sheet s;
  if (status != 0) {
    error = out;
    return s;
  }
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    auto setting = [&](const char* key, std::string& into) {
      std::string k = std::string(key) + " ";
      if (line.rfind(k, 0) != 0) return false;
      into = line.substr(k.size());
      if (into == "None") into.clear();
      return true;
    };
    std::string sheets;
    if (setting("sheets", sheets)) {
      s.sheets = std::stoi(sheets);
      continue;
    }
    if (setting("freeze", s.freeze) || setting("titles", s.titles) || setting("filter", s.filter) ||
        setting("footer", s.footer))
      continue;
    if (line.rfind("c ", 0) != 0) continue;
    size_t tab = line.find('\t');
    std::istringstream f(line.substr(2, tab - 2));
    int r = 0, c = 0;
    Cell cell;
    f >> r >> c >> cell.kind >> cell.format;
    cell.value = line.substr(tab + 1);
    s.rows[r][c] = cell;
  }
  return s;
}

bool Near(double a, double b) { return std::fabs(a - b) < 0.005; }

// A report's own check of its sums, on its sheet read back.
using SumCheck = std::function<void(const Sheet&)>;

struct Case {
  const char* package;
  std::vector<std::string> steps;
  std::vector<std::string> headings;  // texts of the heading rows
  std::vector<std::string> changing;  // headings that change, each once as a row of the table
  const char* date_column;            // heading of a column of dates, or nullptr
  SumCheck sums;
};

std::vector<std::string> Pick(const char* button, const std::string& node) {
  return {std::string("click:") + button, "set:CodeDictForm.EditCode1=" + node,
          "click:CodeDictForm.FindCodeBtn1", "click:CodeDictForm.Button1"};
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The detail rows of a journal-like report: a row with a voucher number whose label
// (summary) cell holds none of the report's own labels.
std::vector<int> JournalLines(const Sheet& s, const char* label_heading, const std::set<std::string>& labels) {
  const int label = s.Column(label_heading), voucher = s.Column("凭证编号");
  return s.Body([&](int r) { return !s.Text(r, voucher).empty() && !labels.count(s.Text(r, label)); });
}

std::vector<int> Labelled(const Sheet& s, const char* label_heading, const std::string& text) {
  const int label = s.Column(label_heading);
  return s.Body([&](int r) { return s.Text(r, label) == text; });
}

// Trialbal: the amounts of the detail accounts (the rows no other row's code extends)
// add up to those of the first-level accounts, which carry the sums of their subtree.
void TrialbalSums(const Sheet& s) {
  const int code = s.Column("科目编码"), level = s.Column("级 次"), debit = s.Column("借方"),
            credit = s.Column("贷方");
  std::vector<int> accounts = s.Body([&](int r) { return !s.Text(r, level).empty(); });
  std::vector<int> leaves, tops;
  for (size_t i = 0; i < accounts.size(); ++i) {
    const std::string c = s.Text(accounts[i], code);
    const std::string next = i + 1 < accounts.size() ? s.Text(accounts[i + 1], code) : std::string();
    if (next.rfind(c, 0) != 0) leaves.push_back(accounts[i]);
    if (s.Text(accounts[i], level) == "1") tops.push_back(accounts[i]);
  }
  ASSERT_FALSE(tops.empty());
  EXPECT_GT(s.Sum(tops, debit), 0);
  EXPECT_TRUE(Near(s.Sum(leaves, debit), s.Sum(tops, debit))) << s.Sum(leaves, debit) << " " << s.Sum(tops, debit);
  EXPECT_TRUE(Near(s.Sum(leaves, credit), s.Sum(tops, credit))) << s.Sum(leaves, credit) << " " << s.Sum(tops, credit);
}

// Genledg: the period rows of each account add up to its last year-to-date row.
void GenledgSums(const Sheet& s) {
  const int label = s.Column("摘        要"), debit = s.Column("借方"), credit = s.Column("贷方");
  double periods_dr = 0, periods_cr = 0, ytd_dr = 0, ytd_cr = 0, last_dr = 0, last_cr = 0;
  int accounts = 0;
  for (int r : s.Body([](int) { return true; })) {
    const std::string first = s.Text(r, 1);
    if (first.rfind("科目名称：", 0) == 0) {
      ytd_dr += last_dr;
      ytd_cr += last_cr;
      last_dr = last_cr = 0;
      ++accounts;
    }
    if (s.Text(r, label) == "本期发生") {
      periods_dr += s.Number(r, debit);
      periods_cr += s.Number(r, credit);
    }
    if (s.Text(r, label) == "本年累计") {
      last_dr = s.Number(r, debit);
      last_cr = s.Number(r, credit);
    }
  }
  ytd_dr += last_dr;
  ytd_cr += last_cr;
  EXPECT_EQ(accounts, 2);
  EXPECT_GT(periods_cr, 0);
  EXPECT_TRUE(Near(periods_dr, ytd_dr)) << periods_dr << " " << ytd_dr;
  EXPECT_TRUE(Near(periods_cr, ytd_cr)) << periods_cr << " " << ytd_cr;
}

// The journals: the lines add up to the month totals (and to the day totals where the
// report prints them).
SumCheck JournalSums(std::set<std::string> labels, std::vector<std::string> totals) {
  return [labels, totals](const Sheet& s) {
    const std::vector<int> lines = JournalLines(s, "摘     要", labels);
    ASSERT_FALSE(lines.empty());
    for (const char* amount : {"借方金额", "贷方金额"}) {
      const int col = s.Column(amount);
      const double sum = s.Sum(lines, col);
      for (const std::string& t : totals) {
        const std::vector<int> rows = Labelled(s, "摘     要", t);
        ASSERT_FALSE(rows.empty()) << t;
        EXPECT_TRUE(Near(sum, s.Sum(rows, col))) << amount << " " << t << ": " << sum << " " << s.Sum(rows, col);
      }
    }
  };
}

// Recvdetail: the openings plus the movements of the lines give the grand balance.
void RecvdetailSums(const Sheet& s) {
  const char* label = "摘      要";
  const int lcol = s.Column(label), dr = s.Column("借款金额"), cr = s.Column("还款金额"),
            bal = s.Column("欠款余额");
  const std::set<std::string> labels = {"期初余额", "小      计", "累      计"};
  const std::vector<int> lines = s.Body([&](int r) { return !s.Text(r, 1).empty() && !labels.count(s.Text(r, lcol)); });
  const std::vector<int> grand = Labelled(s, label, "累      计");
  ASSERT_EQ(grand.size(), 1u);
  ASSERT_FALSE(lines.empty());
  const double expect = s.Sum(Labelled(s, label, "期初余额"), bal) + s.Sum(lines, dr) - s.Sum(lines, cr);
  EXPECT_TRUE(Near(expect, s.Number(grand[0], bal))) << expect << " " << s.Number(grand[0], bal);
}

class ExcelTable : public testsupport::HostRunTest {
 protected:
  ExcelTable() : HostRunTest("excel_table") {}
};

TEST_F(ExcelTable, LedgerReportsReadBackAsTables) {
  const std::set<std::string> journal_labels = {"年初余额", "期初余额", "本日合计", "本月合计", "本年累计"};
  const Case cases[] = {
      {"Trialbal_N",
       {"set:YearCB=2016", "choose:MonthCB2=12", "set:CodeCB2=9999", "set:ComboBox2=6", "click:Button1"},
       {"科目发生额及余额表", "科目编码", "科目名称", "本期发生额", "本年累计发生额", "期末余额"},
       {},
       nullptr,
       TrialbalSums},
      {"Genledg_N",
       {"set:YearCB=2016", "choose:MonthCB=12", "set:CodeCB1=1001", "set:CodeCB2=1002", "click:Button1"},
       {"总分类账", "期间", "摘        要", "借方", "贷方", "借/贷", "余额"},
       {"科目名称：（1001）库存现金", "科目名称：（1002）银行存款"},
       nullptr,
       GenledgSums},
      {"Acctthreecol_N",
       Join({{"set:YearCB=2016", "choose:MonthCB2=03"}, Pick("SpeedButton1", "1001-库存现金"),
             Pick("SpeedButton2", "1002-银行存款"), {"click:Button1"}}),
       {"科目三栏式明细账", "2016年", "月", "日", "凭证编号", "经办人", "摘     要", "借方金额", "贷方金额"},
       {"科目名称：(1001) 库存现金", "科目名称：(1002) 银行存款"},
       nullptr,
       JournalSums(journal_labels, {"本月合计"})},
      {"Cashbankjnl_N",
       {"set:YearCB=2016", "choose:MonthCB2=12", "click:Button1"},
       {"现金日记账", "账簿名称：(1001) 库存现金", "支票号", "凭证编号", "摘     要", "借方金额", "贷方金额"},
       {},
       nullptr,
       JournalSums(journal_labels, {"本月合计", "本日合计"})},
      {"Cashbankjnl_J",
       {"set:YearCB=2014", "click:RadioButton2", "choose:MonthCB1=12", "choose:MonthCB2=13", "click:CheckBox1",
        "click:Button1"},
       {"银行存款日记账", "含未过账", "账簿名称：(102) 银行存款", "支票号", "凭证编号", "借方金额", "贷方金额"},
       {},
       nullptr,
       JournalSums(journal_labels, {"本月合计", "本日合计"})},
      {"Recvdetail_N",
       {"set:DateCB1=2016-01-01", "set:DateCB2=2016-12-31", "set:CodeCB1=1211-", "set:CodeCB2=1215-",
        "uncheck:CheckBox1", "click:Button1"},
       {"应收款项明细表", "科目范围：1211 至 1215", "供应商信息", "发票信息", "日    期", "摘      要", "借款金额",
        "还款金额", "欠款余额"},
       {},
       "日    期",
       RecvdetailSums},
  };
  static const std::regex page_number(R"(^\s*(\d+\s*/\s*\d+|第\s*\d+\s*页.*)\s*$)");
  static const std::regex iso_date(R"(^\d{4}-\d{2}-\d{2}$)");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.package);
    const testsupport::HostRun run = testsupport::RunBatchHost(ledger_, ledger::kRespMain, ledger::kOrgMain,
                                                               c.package, c.steps, out_.string(), "--xlsx");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const fs::path xlsx = out_ / (std::string(c.package) + "-1.xlsx");
    ASSERT_TRUE(fs::exists(xlsx)) << run.output;
    std::string error;
    const Sheet s = ReadSheet(xlsx.string(), error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(s.sheets, 1);

    // The headings at the top: frozen, repeated on every printed page, with the filter
    // on their last row; the printed pages numbered by the footer.
    const int n = s.HeadingRows();
    ASSERT_GE(n, 2) << s.titles;
    EXPECT_EQ(s.freeze, "A" + std::to_string(n + 1));
    EXPECT_EQ(s.filter.rfind("A" + std::to_string(n) + ":", 0), 0u) << s.filter;
    EXPECT_NE(s.footer.find("&P"), std::string::npos) << s.footer;
    std::map<std::string, int> heading_count;
    for (const auto& [r, cells] : s.rows)
      if (r <= n)
        for (const auto& [col, cell] : cells) ++heading_count[cell.value];
    for (const std::string& h : c.headings) EXPECT_GT(heading_count[h], 0) << h;

    int last_number_row = 0;
    for (const auto& [r, cells] : s.rows)
      for (const auto& [col, cell] : cells)
        if (cell.kind == 'n') last_number_row = r;
    std::map<std::string, std::vector<int>> changing_rows;
    int print_times = 0;
    for (const auto& [r, cells] : s.rows) {
      for (const auto& [col, cell] : cells) {
        // A heading text never comes back inside the table.
        if (r > n) {
          EXPECT_EQ(heading_count.count(cell.value), 0u) << "row " << r << ": " << cell.value;
        }
        // No page numbers; the print time once, after the table.
        EXPECT_FALSE(std::regex_match(cell.value, page_number)) << "row " << r << ": " << cell.value;
        if (cell.value.rfind("打印时间：", 0) == 0) {
          ++print_times;
          EXPECT_GT(r, last_number_row) << "print time inside the table";
        }
        // Empty texts are empty cells; a date never stays text.
        if (cell.kind == 's') {
          EXPECT_NE(cell.value.find_first_not_of(' '), std::string::npos) << "row " << r;
          EXPECT_FALSE(std::regex_match(cell.value, iso_date)) << "row " << r << ": " << cell.value;
        }
        if (cell.kind == 'n' && cell.format != "0") {
          EXPECT_EQ(cell.format, "#,##0.00") << "row " << r << ": " << cell.value;
        }
      }
      if (r > n)
        for (const std::string& h : c.changing)
          if (s.Text(r, 1) == h) changing_rows[h].push_back(r);
    }
    EXPECT_EQ(print_times, 1);
    // A heading that changes stays, once where it changes.
    for (const std::string& h : c.changing) EXPECT_EQ(changing_rows[h].size(), 1u) << h;

    if (c.date_column) {
      const int col = s.Column(c.date_column);
      int dates = 0;
      for (int r : s.Body([](int) { return true; }))
        if (s.rows.at(r).count(col)) {
          const Cell& cell = s.rows.at(r).at(col);
          EXPECT_EQ(cell.kind, 'd') << "row " << r << ": " << cell.value;
          EXPECT_EQ(cell.format, "yyyy-mm-dd");
          ++dates;
        }
      EXPECT_GT(dates, 0);
    }
    c.sums(s);
  }
}

}  // namespace
}  // namespace excel_test
