// Every dialog with a typed year or month, given the texts a user can type, through the
// batch host on the small ledger: each text gives either the report asked for or a
// message, never an empty report that looks like a real one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/dialogs/host_runs.h"
#include "tests/support/support.h"

namespace dialogs_test {
namespace {

const std::string kYearMessageN = "年份应为2015至2025的四位数字！";
const std::string kMonthMessage = "月份应为01至13的两位数字！";

// What a typed text must give.
enum class Answer { Report, BadYear, BadMonth };

struct TypedText {
  const char* what;
  const char* year;   // typed into YearCB; null: the dialog's valid year
  const char* month;  // typed into the dialog's month box; null: its valid month
  Answer answer;
};

const TypedText kTexts[] = {
    {"valid texts", nullptr, nullptr, Answer::Report},
    {"letter l for 1", "20l6", nullptr, Answer::BadYear},
    {"letter x", "20x6", nullptr, Answer::BadYear},
    {"empty year", "", nullptr, Answer::BadYear},
    {"two-digit year", "16", nullptr, Answer::BadYear},
    {"blank before the year", " 2016", nullptr, Answer::BadYear},
    {"blank after the year", "2016 ", nullptr, Answer::BadYear},
    {"year after the list", "2030", nullptr, Answer::BadYear},
    {"year of the other chart", "2014", nullptr, Answer::BadYear},
    {"month 14", nullptr, "14", Answer::BadMonth},
    {"one-digit month", nullptr, "3", Answer::BadMonth},
    {"empty month", nullptr, "", Answer::BadMonth},
};

// A dialog's answer that differs from the plain period message.
struct Special {
  const char* what;  // the TypedText
  std::vector<std::string> lines;
};

struct Dialog {
  const char* package;
  const char* month_box;  // the (last) month of the request
  const char* year;       // a valid request: year and month
  const char* month;
  std::vector<std::string> steps;       // the rest of the request, after year and month
  std::vector<std::string> when_valid;  // steps that choose from the period's lists
  const char* title;                    // the report of a valid request
  // Shown before the period message when the typed period leaves the dialog's voucher
  // list empty ("" when none).
  std::string empty_list = "";
  std::vector<Special> special = {};
};

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Cashdaily answers a period without a cash day with its own message.
std::vector<std::string> NoCash(const std::string& year, const std::string& month) {
  return {year + "年" + month + "月没有现金业务发生!"};
}

const std::vector<Dialog>& Dialogs() {
  static const std::vector<Dialog> dialogs = {
      {"Trialbal_N", "MonthCB2", "2016", "12", {"set:CodeCB2=9999"}, {}, "科目发生额及余额表"},
      {"Genledg_N", "MonthCB", "2016", "12", {"set:CodeCB1=1001", "set:CodeCB2=1002"}, {}, "总分类账"},
      // The range pick compares the months as texts: "01" comes after an empty last month.
      {"Acctthreecol_N", "MonthCB2", "2016", "03",
       Join({PickAccount("SpeedButton1", "1001-库存现金"), PickAccount("SpeedButton2", "1002-银行存款")}), {},
       "科目三栏式明细账", "",
       {{"empty month", {"会计期间范围错误！", kMonthMessage}}}},
      {"Acctmulticol_N", "MonthCB2", "2016", "12",
       Join({PickAccount("SpeedButton1", "1002-银行存款"), PickAccount("SpeedButton2", "1002-银行存款")}), {},
       "科目多栏式明细账", "",
       {{"empty month", {"会计期间范围错误！", kMonthMessage}}}},
      {"Projthreecol_N", "MonthCB2", "2016", "06",
       Join({PickAccount("SpeedButton1", "5001-业务活动费用"), PickAccount("SpeedButton2", "5001-业务活动费用")}),
       {}, "课题科目三栏式明细账", "",
       {{"empty month", {"会计期间范围错误！", kMonthMessage}}}},
      {"Projmulticol_N", "MonthCB2", "2016", "12",
       Join({PickAccount("SpeedButton1", "5001-业务活动费用"), PickAccount("SpeedButton2", "5001-业务活动费用")}),
       {}, "课题多栏式明细帐"},
      {"Projfundbal_N", "MonthCB1", "2016", "12", {"set:CB2=99999-x"}, {}, "课题经费余额表"},
      // The books hold vouchers of 2014 (old chart): the list is not empty then.
      {"Jevchprint_N", "MonthCB1", "2016", "03", {}, {}, "记账凭证", "没有需要查询的凭证！",
       {{"year of the other chart", {kYearMessageN}}}},
      {"Jesumvch_N", "MonthCB1", "2016", "06", {"choose:JE_SOURCECB=结转"}, {}, "记账凭证"},
      {"Vchsummary_N", "MonthCB1", "2016", "03", {}, {}, "记账凭证汇总表", "没有需要汇总的凭证！",
       {{"year of the other chart", {kYearMessageN}}}},
      {"Cashbankjnl_N", "MonthCB2", "2016", "03", {}, {}, "现金日记账", "",
       {{"empty month", {"会计期间范围错误！", kMonthMessage}}}},
      // Cashdaily answers every period without cash days with its own message.
      {"Cashdaily_N", "MonthCB", "2015", "02", {}, {"choose:DateCB=#2"}, "库存现金日报表", "",
       {{"letter l for 1", NoCash("20l6", "02")},
        {"letter x", NoCash("20x6", "02")},
        {"empty year", NoCash("", "02")},
        {"two-digit year", NoCash("16", "02")},
        {"blank before the year", NoCash(" 2016", "02")},
        {"blank after the year", NoCash("2016 ", "02")},
        {"year after the list", NoCash("2030", "02")},
        {"year of the other chart", NoCash("2014", "02")},
        {"month 14", NoCash("2015", "14")},
        {"one-digit month", NoCash("2015", "3")},
        {"empty month", NoCash("2015", "")}}},
      {"Payvchprint_N", "MonthCB1", "2016", "03", {}, {"choose:batch_id=#0"}, "记账凭证"},
  };
  return dialogs;
}

// The lines a dialog must print for a typed text ("report 1: <title>" for a report).
std::vector<std::string> Expected(const Dialog& d, const TypedText& t) {
  for (const Special& s : d.special)
    if (std::string(s.what) == t.what) return s.lines;
  if (t.answer == Answer::Report) return {std::string("report 1: ") + d.title};
  std::vector<std::string> lines;
  if (!d.empty_list.empty()) lines.push_back(d.empty_list);
  lines.push_back(t.answer == Answer::BadYear ? kYearMessageN : kMonthMessage);
  return lines;
}

void PrintTo(const Dialog& d, std::ostream* os) { *os << d.package; }

class TypedTexts : public ::testing::TestWithParam<Dialog> {
 protected:
  void SetUp() override {
    if (testsupport::SmallLedger().empty()) GTEST_SKIP() << "small ledger not built";
    if (!std::filesystem::exists(testsupport::BinDir() + "/nrvhost")) GTEST_SKIP() << "nrvhost not built";
  }
};

TEST_P(TypedTexts, EachTextGivesTheReportOrAMessage) {
  const Dialog& d = GetParam();
  for (const TypedText& t : kTexts) {
    std::vector<std::string> args = {"--batch", d.package,
                                     std::string("set:YearCB=") + (t.year ? t.year : d.year),
                                     std::string("set:") + d.month_box + "=" + (t.month ? t.month : d.month)};
    args.insert(args.end(), d.steps.begin(), d.steps.end());
    if (t.answer == Answer::Report) args.insert(args.end(), d.when_valid.begin(), d.when_valid.end());
    args.push_back("click:Button1");
    args.push_back("click:Button2");
    const HostOutput run = RunOnSmallLedger(args);
    const std::string what = std::string(d.package) + ", " + t.what;
    // A message is an answer: the run goes on and ends well.
    EXPECT_EQ(run.code, 0) << what << "\n" << run.All();
    const std::vector<std::string> want = Expected(d, t);
    if (t.answer == Answer::Report) {
      ASSERT_EQ(run.lines.size(), 1u) << what << "\n" << run.All();
      EXPECT_EQ(run.lines[0].rfind(want[0] + " (", 0), 0u) << what << "\n" << run.All();
    } else {
      EXPECT_EQ(run.lines, want) << what << "\n" << run.All();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, TypedTexts, ::testing::ValuesIn(Dialogs()),
                         [](const ::testing::TestParamInfo<Dialog>& i) { return std::string(i.param.package); });

// The year message names the edition's own years.
TEST(TypedYears, TheMessageNamesTheEditionsYears) {
  if (testsupport::SmallLedger().empty()) GTEST_SKIP() << "small ledger not built";
  struct Case {
    const char* package;
    const char* year;
    std::string message;
  };
  const Case cases[] = {
      {"Genledg_J", "2015", "年份应为2005至2014的四位数字！"},
      {"Trialbal", "2021", "年份应为2005至2020的四位数字！"},
      {"Projfundbal_J", "2004", "年份应为2005至2014的四位数字！"},
  };
  for (const Case& c : cases) {
    const HostOutput run = RunOnSmallLedger(
        {"--batch", c.package, std::string("set:YearCB=") + c.year, "click:Button1", "click:Button2"});
    EXPECT_EQ(run.code, 0) << c.package << "\n" << run.All();
    EXPECT_EQ(run.lines, std::vector<std::string>{c.message}) << c.package << "\n" << run.All();
  }
}

// Trialbal's level boxes: a level of the charts (1 to 6), blanks around allowed; any
// other text is refused with the level message before a query runs.
TEST(TypedLevels, TrialbalRefusesWhatIsNoLevel) {
  if (testsupport::SmallLedger().empty()) GTEST_SKIP() << "small ledger not built";
  const std::string level = "科目级数应为1至6的数字！";
  struct Case {
    const char* what;
    std::string from, to;
    std::vector<std::string> want;  // "report 1: ..." or the messages
  };
  const Case cases[] = {
      {"levels 1 to 6", "1", "6", {"report 1: 科目发生额及余额表"}},
      {"blanks around", " 2", "3 ", {"report 1: 科目发生额及余额表"}},
      {"level 0", "0", "3", {level}},
      {"above the charts' levels", "1", "7", {level}},
      {"a hundred thousand digits", "1", std::string(100000, '9'), {level}},
      {"letters", "a", "3", {level}},
      {"empty", "1", "", {level}},
      {"negative", "-1", "3", {level}},
  };
  for (const Case& c : cases) {
    const HostOutput run = RunOnSmallLedger({"--batch", "Trialbal_N", "set:YearCB=2016", "set:CodeCB2=9999",
                                      "set:ComboBox1=" + c.from, "set:ComboBox2=" + c.to,
                                      "click:Button1", "click:Button2"});
    EXPECT_EQ(run.code, 0) << c.what << "\n" << run.All();
    if (c.want[0].rfind("report 1: ", 0) == 0) {
      ASSERT_EQ(run.lines.size(), 1u) << c.what << "\n" << run.All();
      EXPECT_EQ(run.lines[0].rfind(c.want[0], 0), 0u) << c.what << "\n" << run.All();
    } else {
      EXPECT_EQ(run.lines, c.want) << c.what << "\n" << run.All();
    }
  }
}

}  // namespace
}  // namespace dialogs_test
