/*
 * Builds a complete synthetic ledger in a new SQLite file, the same for equal size and seed.
 * Master data comes first and makes no random draw; then each book gets its journals period by
 * period, thirteen periods a year. Every journal passes through one writer, which stores the rows
 * and adds posted amounts to in-memory running balances. Later journals read those balances to
 * decide what can be paid, closed or converted. At the end of a period batches and balance rows
 * are written and the movement rolls into the opening figures; after period 13 the year is closed
 * in memory.
 */
#include "ledger/generator.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "ledger/chart.h"
#include "ledger/facts.h"
#include "ledger/gen_db.h"
#include "ledger_schema.h"

namespace ledgergen {
namespace {

// ---- Deterministic random numbers (splitmix64) ----------------------------------------

class Rng {
 public:
  // Multiplying and offsetting the seed spreads small neighbouring seeds over the state, so seeds
  // 1 and 2 do not start a single step apart.
  explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  // Advances the state by a fixed odd step and scrambles a copy of it. Unsigned arithmetic wraps
  // at 64 bits, which keeps the sequence identical on every compiler; the standard library's
  // distributions give no such promise.
  uint64_t Next() {
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [lo, hi].
  int64_t Range(int64_t lo, int64_t hi) {
    // Needs lo <= hi: with hi = lo - 1 the span is zero and the modulo divides by zero. Both ends
    // are reachable, so Range(0, 3) has four outcomes.
    return lo + static_cast<int64_t>(Next() % static_cast<uint64_t>(hi - lo + 1));
  }
  // Uses up exactly one draw whatever the percentage. 0 never succeeds and 100 always does, as the
  // number drawn runs from 1 to 100.
  bool Chance(int percent) { return Range(1, 100) <= percent; }
  // An amount in cents between lo and hi yuan; round amounts now and then.
  int64_t Amount(int64_t lo_yuan, int64_t hi_yuan) {
    // The limits are whole yuan and the draw is in cents, so Amount(10, 200) draws from 1000 to
    // 20000.
    int64_t c = Range(lo_yuan * 100, hi_yuan * 100);
    // Rounds up to the next whole hundred yuan: 123456 cents (1234.56) becomes 12 * 10000 + 10000
    // = 130000 (1300.00). An exact multiple also moves up, so the result can pass the upper limit
    // by 100 yuan; it is never zero.
    if (Chance(30)) c = c / 10000 * 10000 + 10000;
    return c;
  }
  // The vector must not be empty, since Range(0, -1) would divide by zero. The reference returned
  // points into the vector and lasts only until that vector changes.
  template <typename T>
  const T& Pick(const std::vector<T>& v) {
    return v[static_cast<size_t>(Range(0, static_cast<int64_t>(v.size()) - 1))];
  }

 private:
  uint64_t s_;
};

// FNV-1a: a stable hash of a code, the same on every platform.
uint64_t Fnv(const std::string& s) {
  // The hash picks accounts for projects and for the conversion, without using a random draw.
  // Changing either constant would move those bookings to other accounts in every generated
  // ledger.
  uint64_t h = 1469598103934665603ull;
  // Reading the bytes as unsigned matters for UTF-8 text: a signed char would be extended with
  // ones and hash differently from platform to platform.
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

// ---- Dates and periods ----------------------------------------------------------------

std::string Date(int y, int m, int d) {
  // Zero-padded from year down to second, so comparing these texts in SQL also compares the dates.
  char b[32];
  std::snprintf(b, sizeof b, "%04d-%02d-%02d 00:00:00", y, m, d);
  return b;
}
int DaysIn(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The century rule is tested in full: 2000 and 2016 have 29 days in February, 2100 would have
  // 28.
  if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
  // The modulo only keeps the index inside the table. Period 13 would land on January, which is
  // why callers turn it into month 12 before they ask for a date.
  return kDays[(m - 1) % 12];
}
std::string PeriodName(int y, int m) {
  char b[16];
  // Month first, as in "03-2014", so period names do not sort by time. Queries order by
  // PERIOD_YEAR and PERIOD_NUM or by EFFECTIVE_PERIOD_NUM instead.
  std::snprintf(b, sizeof b, "%02d-%04d", m, y);
  return b;
}
std::string Two(int n) {
  char b[16];
  // A minimum width, not a maximum: 7 gives "07" but 100 gives "100". Project codes built with it
  // keep their fixed length only while the counts stay below 100.
  std::snprintf(b, sizeof b, "%02d", n);
  return b;
}

// ---- Sizes -------------------------------------------------------------------------------

struct SizeConfig {
  // In ascending order, but gaps are allowed. The running balances do not look at the year number,
  // so in the small size 2014 opens with what 2007 closed with.
  std::vector<int> years;
  int extra_accounts;  // details added under each expandable parent
  int nested;          // intermediate parents for them
  int groups;          // project groups (课题组)
  int projects_per_group;
  int jj_groups;
  int vendors;
  // Holds for periods 1 to 12; the adjustment period 13 gets two ordinary journals per book at
  // every size.
  int journals_main, journals_unit2, journals_sob2, journals_jj;  // per period
  int ap_docs;         // payables documents per month
  int managers;
};

// The integer fields have no default values, so each case has to set all of them; one left out
// would be read uninitialized.
SizeConfig ConfigFor(Size size) {
  SizeConfig c;
  switch (size) {
    case Size::kSmall:
      c.years = {ledger::kYearsSmall.begin(), ledger::kYearsSmall.end()};
      c.extra_accounts = 10; c.nested = 0;  // more than twelve sub-accounts under some heads
      c.groups = 3; c.projects_per_group = 4; c.jj_groups = 2; c.vendors = 10;
      c.journals_main = 14; c.journals_unit2 = 3; c.journals_sob2 = 3; c.journals_jj = 5;
      c.ap_docs = 3; c.managers = 6;
      break;
    case Size::kDemo:
      c.years = {ledger::kYearsDemo.begin(), ledger::kYearsDemo.end()};
      c.extra_accounts = 8; c.nested = 0;
      c.groups = 6; c.projects_per_group = 6; c.jj_groups = 3; c.vendors = 30;
      c.journals_main = 90; c.journals_unit2 = 12; c.journals_sob2 = 12; c.journals_jj = 25;
      c.ap_docs = 12; c.managers = 15;
      break;
    case Size::kLarge:
      for (int y = ledger::kFirstYearLarge; y <= ledger::kLastYearLarge; ++y) c.years.push_back(y);
      c.extra_accounts = 350; c.nested = 18;
      c.groups = 25; c.projects_per_group = 20; c.jj_groups = 5; c.vendors = 300;
      c.journals_main = 1750; c.journals_unit2 = 200; c.journals_sob2 = 200; c.journals_jj = 300;
      c.ap_docs = 60; c.managers = 40;
      break;
  }
  return c;
}

// Both name tables must keep exactly 20 entries, because PersonName takes its indexes modulo 20.
const char* const kSurnames[] = {"张", "王", "李", "赵", "刘", "陈", "杨", "黄", "周", "吴",
                                 "徐", "孙", "马", "朱", "胡", "郭", "何", "林", "罗", "高"};
const char* const kGiven[] = {"伟", "芳", "娜", "敏", "静", "强", "磊", "军", "洋", "勇",
                              "艳", "杰", "涛", "明", "超", "秀英", "华", "建国", "晓东", "丽"};
std::string PersonName(int i) {
  // The first 400 numbers give 400 different names: i % 20 fixes the surname, and each further
  // block of 20 shifts the given name by one. Number 3 uses given name (0 + 21) % 20 = 1, number
  // 23 uses (1 + 161) % 20 = 2. From 400 on names repeat. The number must not be negative.
  return std::string(kSurnames[i % 20]) + kGiven[(i / 20 + i * 7) % 20];
}

// Twelve titles and five funders are addressed by literal modulo 12 and 5 further down; the tables
// and those numbers must change together.
const char* const kTitles[] = {"新型功能材料制备与表征", "凝聚态物理理论研究", "量子调控与器件",
                               "纳米结构光电性能", "复杂系统动力学", "高压物性研究",
                               "低温强磁场实验平台", "计算材料学方法", "表面界面物理",
                               "超导机理研究", "软物质与生物物理", "光谱学新方法"};
// Each entry already holds one "&" between funder and kind, so adding "&" and the title gives a
// description of three parts.
const char* const kFunders[] = {"国家自然科学基金&面上项目", "国家重点研发计划&课题",
                                "院级课题&先导专项", "横向合作&技术开发", "所级自主项目&青年基金"};

// HIERARCHY_ID bases: a value's STRUCTURED_HIERARCHY_LEVEL is base + level.
constexpr int kHierAccount = 100;
constexpr int kHierAccountJJ = 200;
// Unlike the two account bases, these are hierarchy ids themselves: 301 marks project groups, 301
// + 1 marks projects, and 401 marks the groups of the "JJCOA" chart.
constexpr int kHierGroup = 301;
constexpr int kHierGroupJJ = 401;

struct Project {
  std::string code;
  std::string desc;   // DESCRIPTION: funder & kind & title
  std::string title;  // task name
  bool summary = false;
  bool enabled = true;
  int group = 0;
};

// ---- Books: a set of books and a unit that journals are written for ---------------------

struct Book {
  // The fields from here to the last one are filled by position in Run, so their order matters.
  int sob;
  // Position 0 to 2 of the set of books in bal_, usd_ and plan_. Two units of the same set of
  // books share the index and so the same balance arrays.
  int sob_index;
  std::string unit;
  int chart;
  bool jj;
  int journals;
  bool main;  // the main books: payables, payroll, special cases
};

// One account combination. Its CODE_COMBINATION_ID is its position in ccids_ plus 1000, so entries
// may be appended but never removed or reordered.
struct Ccid {
  int chart;
  std::string unit, account, project;
  // Refers to main_.accounts or jj_.accounts depending on the chart; the number means nothing
  // without knowing which.
  int acct;  // index in its value set
  char type;
  Era era;
  // Marks a total over other combinations. Carry-forward, conversion, year end and the summing
  // itself skip these, or amounts would count twice.
  bool summary;
};

// One side of a booking, in cents, with the other side left at zero. A zero is stored as NULL, so
// a line never shows an amount of 0.00. Lines are built by position, in the order the fields have
// here.
struct Line {
  int ccid;
  int64_t dr = 0, cr = 0;    // accounted (CNY)
  // In the currency of the journal. For a CNY journal both pairs carry the same figures; for a
  // dollar journal 1,000.00 entered stands beside 6,500.00 accounted.
  int64_t edr = 0, ecr = 0;  // entered
  std::string desc, handler, cheque, preparer, attach;
  int64_t link = 0;          // GL_SL_LINK_ID
};

// The defaults describe a posted manual journal in CNY, so callers set only what differs. The
// lines must balance by themselves for actual journals; WriteJournal sums them but does not check.
struct Journal {
  std::string source = "Manual", category = "Adjustment", desc;
  std::string currency = "CNY";
  // "A" actual, "B" budget, "E" encumbrance. Only "A" reaches the actual balances.
  std::string actual = "A";
  bool posted = true;
  int day = 1;
  int creator = ledger::kUserPreparer, updater = ledger::kUserPoster;
  // Left empty, it receives the number WriteJournal assigns, so the caller can read it afterwards
  // and give it to a second journal.
  std::string voucher;  // reuse another header's voucher number when set
  std::vector<Line> lines;
};

// dr and cr are the totals before the current period, ndr and ncr the movement within it.
// EmitBalances writes all four and then folds the movement into the totals.
struct Bal {
  int64_t dr = 0, cr = 0, ndr = 0, ncr = 0;
};

// A batch is kept in memory until its period ends, since its totals and status depend on journals
// that are still to come.
struct BatchInfo {
  int64_t id;
  std::string name;
  int sob;
  std::string period, date;
  std::string actual;
  // Turns false with the first unposted journal and never back, so a single open journal leaves
  // the whole batch unposted.
  bool posted = true;
  int64_t dr = 0, cr = 0;
  int creator;
};

// Holds the whole state of one run. It keeps a reference to the Db and owns prepared statements on
// it, so it has to be destroyed before the Db is closed.
class Generator {
 public:
  Generator(Db& db, const Options& opts)
      : db_(db), cfg_(ConfigFor(opts.size)), rng_(opts.seed), size_(opts.size) {}

  Stats Run();

 private:
  // master data
  void WriteFoundation();
  void WriteValueSets();
  void WriteAccounts(const ValueSetAccounts& vs, int vsid, int hier_base);
  void WriteProjects();
  void WriteCalendar();
  void WritePeople();
  void WriteVendors();

  // journals
  int CcidFor(const Book& b, int acct, const std::string& project);
  int Pick(const Book& b, Era era, Role role, const std::string& project, int year);
  // A spending account of a project of the ordinary chart (index in detail_projects_).
  int ProjectExpense(size_t project, Era era) {
    // Project 0 is kProjDetail, which draws from the full pool so that its spending spreads over
    // more accounts than any other project's.
    if (project == 0) return rng_.Pick(main_.pool[era][kExpProject]);
    // Each list holds eight combinable account indexes, the four old-chart ones first: an old year
    // draws from 0 to 3, a new one from 4 to 7. The result is an account index for CcidFor, not a
    // combination id.
    return project_expenses_[project][(era == kNew ? 4 : 0) + rng_.Range(0, 3)];
  }
  const ValueSetAccounts& VsOf(const Book& b) const { return b.jj ? jj_ : main_; }
  // Decides which codes a journal may use: for the ordinary chart 2014 still gives kOld and 2015
  // gives kNew, while the "JJCOA" chart has one era for all years.
  Era EraOf(const Book& b, int year) const {
    return b.jj ? kJJ : (year <= ledger::kLastOldYear ? kOld : kNew);
  }
  bool ManualJournal(const Book& b, int year, Journal* j);
  void GenerateBook(const Book& b, int year, int month);
  void Payroll(const Book& b, int year, int month);
  void CarryForward(const Book& b, int year, int month);
  void UnpostedPayroll(const Book& b, int year, int month);
  void CashSpecials(const Book& b, int year, int month);
  void Conversion(const Book& b, int year);
  void Payables(const Book& b, int year, int month);
  void WriteJournal(const Book& b, int year, int month, Journal& j, int64_t* batch = nullptr);
  std::string NextVoucher(const Book& b, int year, int month);
  int64_t ManualBatch(const Book& b, int year, int month, int day);
  void FlushBatches();
  void EmitBalances(int year, int month);
  void CloseYear();
  void WriteSummaryCombinations();

  // Grows the array on first use of an id, with room for 1024 more. Growing moves the elements, so
  // a reference obtained earlier from the same set of books must not be used after another call.
  // The index is the combination id itself, which leaves the first 1000 entries empty.
  Bal& CnyBal(int s, int ccid) {
    if (static_cast<size_t>(ccid) >= bal_[s].size()) bal_[s].resize(ccid + 1024);
    return bal_[s][ccid];
  }
  // Debit minus credit, including this period's posted lines so far: cash with money in it is
  // positive, a debt is negative. Unposted, budget and encumbrance journals are not in it.
  int64_t Current(int s, int ccid) {
    Bal& b = CnyBal(s, ccid);
    return b.dr + b.ndr - b.cr - b.ncr;
  }

  Db& db_;
  SizeConfig cfg_;
  // One stream serves the whole run. An additional draw anywhere changes every random choice made
  // after it, even in other books and years.
  Rng rng_;
  Size size_;
  Stats stats_;

  ValueSetAccounts main_, jj_;
  // These lists include the parents of sub-projects; the two lists below hold only the codes that
  // can be booked on.
  std::vector<Project> projects_, jj_projects_;
  // The order counts: entry 0 is kProjDetail, and the position in detail_projects_ is also the
  // position in project_expenses_.
  std::vector<std::string> detail_projects_, jj_detail_projects_;
  std::vector<std::vector<int>> project_expenses_;  // per main detail project: its expense accounts
  std::vector<Book> books_;
  std::vector<Ccid> ccids_;
  // Finds an existing combination by chart, unit, account and project. Summary combinations are
  // left out on purpose of the lookup: no journal can reach one through CcidFor.
  std::unordered_map<std::string, int> ccid_by_key_;
  std::vector<int> managers_;
  std::vector<std::string> handlers_;

  // Created in Run only after the master data is written. Each is reused for all rows of its
  // table, so the SQL is parsed once.
  std::unique_ptr<Insert> ins_ccid_, ins_header_, ins_line_, ins_balance_, ins_batch_;
  std::unique_ptr<Insert> ins_ae_header_, ins_ae_line_, ins_invoice_, ins_dist_, ins_check_,
      ins_payment_;

  // Accounted CNY amounts, one array per set of books. Two sets of books may share a combination
  // id, and only this split keeps their balances apart.
  std::vector<Bal> bal_[3];
  // Entered amounts of lines in another currency, by combination id. The same lines are also in
  // bal_ with their CNY value.
  std::map<int, Bal> usd_[3];
  std::map<std::pair<char, int>, Bal> plan_[3];  // budget ('B') and encumbrance ('E')
  // Emptied at the end of each period; any search or numbering over it therefore sees the current
  // period only.
  std::vector<BatchInfo> batches_;
  std::map<std::string, int64_t> open_batch_;  // book+period -> batch of manual journals
  // How many journals the open batch has taken; the ninth one opens a new batch.
  std::map<std::string, int> open_batch_count_;
  // Never cleared: the key holds the period, so each new period starts from zero by itself.
  std::map<std::string, int> voucher_seq_;

  int64_t next_header_ = 1, next_batch_ = 1, next_link_ = 1;
  int64_t next_ae_header_ = 1, next_ae_line_ = 1, next_invoice_ = 1, next_dist_ = 1,
          next_check_ = 1, next_payment_ = 1, next_ap_batch_ = 1;
  // Shared by the writers of all value sets, which keeps FLEX_VALUE_ID unique across the whole
  // table.
  int64_t next_value_id_ = 1;

  // What is needed to recompute a summary combination each period: the details that count are
  // those of the same unit, chart and era whose account code starts with the prefix.
  struct SummaryCcid {
    int ccid, s;
    std::string unit, prefix;
    Era era;
    int chart;
  };
  std::vector<SummaryCcid> summaries_;

  struct Vendor {
    // The VENDOR_ID in the database, which is not the position in vendors_.
    int id;
    std::string name, type;
  };
  std::vector<Vendor> vendors_;
  // An invoice waiting for payment. It remembers the liability combination that was credited, so
  // the payment debits exactly that one.
  struct PendingPay {
    int sob;
    int64_t invoice;
    // Position in vendors_, not a VENDOR_ID.
    int vendor;
    int64_t amount;
    int pay_ccid;  // liability account
    // Compared with month_index_, so a due month can fall in the next listed year.
    int due;       // months from the start
    Era era;
    std::string inv_num;
  };
  std::vector<PendingPay> pending_;
  // A staff advance waiting for an expense claim. It keeps the distribution id, because the
  // claim's negative distribution has to point back to it.
  struct Prepay {
    int sob;
    int64_t dist;
    int vendor;
    int64_t amount;
    int recv_ccid;
    std::string project;
    // The position in the project list, kept beside the code because the project's expense
    // accounts are looked up by position.
    size_t project_index;
    int due;
    Era era;
  };
  std::vector<Prepay> prepays_;
  // Counts ordinary months over all years. Period 13 does not advance it, so a payment due in one
  // month from December falls in January.
  int month_index_ = 0;
  // Rewritten by each month's payroll and read by UnpostedPayroll, which must therefore run later
  // in the same month.
  std::map<int, std::pair<int, int>> payroll_ccids_;  // books -> salary and payable combinations
  // Once a year each: an accounted prepayment not transferred to the ledger, a reversed
  // distribution pair, an accounting line with an error code.
  bool want_unposted_ = true, want_reversal_ = true, want_error_ = true;
  // Once a year each: an error code on a receivable line and on a payable line.
  bool want_error_recv_ = true, want_error_pay_ = true;
  int last_year_ = 0;
};

// ---- Master data ----------------------------------------------------------------------------

void Generator::WriteFoundation() {
  using namespace ledger;
  // The logon data and its decoys are all fixed here. Rows are bound by position against the
  // column list, and a wrong number of values throws; two values in the wrong order do not.
  Insert st(db_, "FND_ID_FLEX_STRUCTURES",
            "APPLICATION_ID,ID_FLEX_CODE,ID_FLEX_NUM,ID_FLEX_STRUCTURE_CODE,ID_FLEX_STRUCTURE_NAME,"
            "DESCRIPTION,ENABLED_FLAG,FREEZE_FLEX_DEFINITION_FLAG,LAST_UPDATE_DATE");
  st.Row(101, "GL#", kChartMain, kStructMain, "研究所会计科目", "事业单位会计科目结构", "Y", "Y",
         "2005-01-01 00:00:00");
  st.Row(101, "GL#", kChartJJ, kStructJJ, "基金会计科目", "基金会计科目结构", "Y", "Y",
         "2005-01-01 00:00:00");
  Insert seg(db_, "FND_ID_FLEX_SEGMENTS",
             "APPLICATION_ID,ID_FLEX_CODE,ID_FLEX_NUM,APPLICATION_COLUMN_NAME,SEGMENT_NAME,"
             "SEGMENT_NUM,FLEX_VALUE_SET_ID,ENABLED_FLAG,DISPLAY_FLAG");
  // APPLICATION_COLUMN_NAME is the link that tells which SEGMENT column holds which value set.
  // CcidFor fills the columns in this same layout: the project is SEGMENT5 here, SEGMENT2 in the
  // other chart.
  seg.Row(101, "GL#", kChartMain, "SEGMENT1", "单位", 1, kVsUnitMain, "Y", "Y");
  seg.Row(101, "GL#", kChartMain, "SEGMENT2", "部门", 2, kVsDept, "Y", "Y");
  seg.Row(101, "GL#", kChartMain, "SEGMENT3", "科目", 3, kVsAccount, "Y", "Y");
  seg.Row(101, "GL#", kChartMain, "SEGMENT4", "资金性质", 4, kVsFund, "Y", "Y");
  seg.Row(101, "GL#", kChartMain, "SEGMENT5", "课题", 5, kVsProject, "Y", "Y");
  seg.Row(101, "GL#", kChartMain, "SEGMENT6", "备用", 6, kVsSpare, "Y", "N");
  seg.Row(101, "GL#", kChartJJ, "SEGMENT1", "单位", 1, kVsUnitJJ, "Y", "Y");
  seg.Row(101, "GL#", kChartJJ, "SEGMENT2", "项目", 2, kVsProjectJJ, "Y", "Y");
  seg.Row(101, "GL#", kChartJJ, "SEGMENT3", "科目", 3, kVsAccountJJ, "Y", "Y");
  seg.Row(101, "GL#", kChartJJ, "SEGMENT4", "部门", 4, kVsDeptJJ, "Y", "Y");

  // Sets of books.
  std::string last = PeriodName(cfg_.years.back(), 12);
  // The latest opened period is period 12 of the last year, not the adjustment period 13.
  Insert sob(db_, "GL_SETS_OF_BOOKS",
             "SET_OF_BOOKS_ID,NAME,SHORT_NAME,CHART_OF_ACCOUNTS_ID,CURRENCY_CODE,PERIOD_SET_NAME,"
             "ACCOUNTED_PERIOD_TYPE,LATEST_OPENED_PERIOD_NAME,LATEST_ENCUMBRANCE_YEAR,DESCRIPTION");
  sob.Row(kSobMain, kSobMainName, "NRV_MAIN", kChartMain, "CNY", "NRV_CALENDAR", "Month", last,
          cfg_.years.back(), "事业单位会计核算");
  sob.Row(kSobSecond, kSobSecondName, "NRV_BUILD", kChartMain, "CNY", "NRV_CALENDAR", "Month",
          last, cfg_.years.back(), "基本建设会计核算");
  sob.Row(kSobJJ, kSobJJName, "NRV_JJ", kChartJJ, "CNY", "NRV_CALENDAR", "Month", last,
          cfg_.years.back(), "基金会计核算");

  // Organizations.
  Insert org(db_, "HR_ALL_ORGANIZATION_UNITS",
             "ORGANIZATION_ID,BUSINESS_GROUP_ID,NAME,TYPE,DATE_FROM,DATE_TO,ATTRIBUTE_CATEGORY,"
             "ATTRIBUTE1,ATTRIBUTE2,ATTRIBUTE3,ATTRIBUTE4,ATTRIBUTE5");
  org.Row(1, 1, "诺维尔科学院", "BG", "2000-01-01 00:00:00", kNull, kNull, kNull, kNull, kNull,
          kNull, kNull);
  org.Row(kOrgMain, 1, kUnitMainName, "OU", "2000-01-01 00:00:00", kNull, "OU", kUnitMain, kNull,
          kNull, kNull, kNull);
  org.Row(kOrgSecond, 1, kUnitSecondName, "OU", "2000-01-01 00:00:00", kNull, "OU", kUnitSecond,
          kNull, kNull, kNull, kNull);
  org.Row(kOrgJJ, 1, kUnitJJName, "OU", "2000-01-01 00:00:00", kNull, "OU", kUnitJJ, kNull,
          kNull, kNull, kNull);
  // The unit code is NULL while the organization row is otherwise ordinary, so a logon with it
  // finds an organization but no unit.
  org.Row(kOrgNoUnit, 1, "后勤服务中心", "OU", "2000-01-01 00:00:00", kNull, "OU", kNull, kNull,
          kNull, kNull, kNull);
  Insert info(db_, "HR_ORGANIZATION_INFORMATION",
              "ORG_INFORMATION_ID,ORGANIZATION_ID,ORG_INFORMATION_CONTEXT,ORG_INFORMATION1,"
              "ORG_INFORMATION2,ORG_INFORMATION3");
  info.Row(1, kOrgMain, "Operating Unit Information", kNull, kNull, std::to_string(kSobMain));
  info.Row(2, kOrgSecond, "Operating Unit Information", kNull, kNull, std::to_string(kSobMain));
  info.Row(3, kOrgJJ, "Operating Unit Information", kNull, kNull, std::to_string(kSobJJ));
  // The unit without a code still names kSobMain here. Whoever takes the set of books from this
  // table alone would let it in.
  info.Row(4, kOrgNoUnit, "Operating Unit Information", kNull, kNull, std::to_string(kSobMain));

  // Responsibilities and the profile values that give them their sets of books.
  Insert resp(db_, "FND_RESPONSIBILITY",
              "APPLICATION_ID,RESPONSIBILITY_ID,RESPONSIBILITY_KEY,RESPONSIBILITY_NAME,"
              "DESCRIPTION,START_DATE,END_DATE");
  resp.Row(101, kRespMain, "NRV_GL_MAIN", "总账会计-研究所", "研究所总账会计", "2005-01-01 00:00:00", kNull);
  resp.Row(101, kRespJJ, "NRV_GL_JJ", "总账会计-基金中心", "基金中心总账会计", "2005-01-01 00:00:00", kNull);
  resp.Row(101, kRespNone, "NRV_GL_QUERY", "总账查询", "未分配账套", "2005-01-01 00:00:00", kNull);
  resp.Row(101, kRespOtherChart, "NRV_GL_CROSS", "总账会计-跨账套", "基金账套", "2005-01-01 00:00:00", kNull);

  Insert po(db_, "FND_PROFILE_OPTIONS",
            "APPLICATION_ID,PROFILE_OPTION_ID,PROFILE_OPTION_NAME,USER_PROFILE_OPTION_NAME,"
            "START_DATE_ACTIVE,END_DATE_ACTIVE");
  po.Row(101, 1001, "GL_SET_OF_BKS_ID", "GL Set of Books ID", "2000-01-01 00:00:00", kNull);
  po.Row(101, 2001, "GL_MONITOR", "财务负责人", "2000-01-01 00:00:00", kNull);
  // The option name is in lower case, unlike its neighbours. SQLite compares text case-sensitively
  // by default, so a lookup has to spell it this way.
  po.Row(101, 2002, "gl_chuna", "出纳", "2000-01-01 00:00:00", kNull);
  po.Row(101, 2003, "GLJJ_CHUNA", "基金出纳", "2000-01-01 00:00:00", kNull);
  Insert pv(db_, "FND_PROFILE_OPTION_VALUES",
            "APPLICATION_ID,PROFILE_OPTION_ID,LEVEL_ID,LEVEL_VALUE,LEVEL_VALUE_APPLICATION_ID,"
            "PROFILE_OPTION_VALUE");
  pv.Row(101, 1001, 10003, kRespMain, 101, std::to_string(kSobMain));
  // A second value for the same option and responsibility, told apart only by the application id.
  // It is what gives kRespMain two sets of books.
  pv.Row(101, 1001, 10003, kRespMain, 200, std::to_string(kSobSecond));
  pv.Row(101, 1001, 10003, kRespJJ, 101, std::to_string(kSobJJ));
  pv.Row(101, 1001, 10003, kRespOtherChart, 101, std::to_string(kSobJJ));
  // Values at other levels must never grant a set of books to a responsibility.
  pv.Row(101, 1001, 10004, kRespNone, kNull, std::to_string(kSobMain));
  // Site level: it belongs to nobody in particular, so the level value is 0.
  pv.Row(101, 1001, 10001, 0, kNull, std::to_string(kSobMain));
  pv.Row(101, 2001, 10001, 0, kNull, kProfileMonitor);
  // A value at responsibility level that differs from the site-level one above. A query without a
  // filter on LEVEL_ID finds two rows for kRespMain instead of kProfileMonitor alone. The
  // user-level row of the next option does the same.
  pv.Row(101, 2001, 10003, kRespMain, 101, "钱立新");
  pv.Row(101, 2002, 10001, 0, kNull, kProfileChuna);
  pv.Row(101, 2002, 10004, kUserPreparer, kNull, "郑小红");
  pv.Row(101, 2003, 10001, 0, kNull, kProfileChunaJJ);

  // Journal sources and categories.
  Insert src(db_, "GL_JE_SOURCES_TL",
             "JE_SOURCE_NAME,LANGUAGE,SOURCE_LANG,USER_JE_SOURCE_NAME,DESCRIPTION");
  const char* sources[][3] = {{"Manual", "手工", "手工录入凭证"},
                              {"Carry Forward", "结转", "期末结转"},
                              {"Payroll", "工资单", "工资发放"},
                              {"Payables", "应付款", "应付款管理"},
                              {"Other", "其他", "其他来源"}};
  // Every source gets two language rows, so a join that does not filter LANGUAGE returns each
  // journal twice. The US row repeats the internal name as its label.
  for (auto& s : sources) {
    src.Row(s[0], "ZHS", "ZHS", s[1], s[2]);
    src.Row(s[0], "US", "US", s[0], s[0]);
  }
  Insert cat(db_, "GL_JE_CATEGORIES_TL",
             "JE_CATEGORY_NAME,LANGUAGE,SOURCE_LANG,USER_JE_CATEGORY_NAME,DESCRIPTION");
  const char* cats[][2] = {{"Adjustment", "调整"},  {"Payroll", "工资"},
                           {"Purchase Invoices", "采购发票"}, {"Payments", "付款"},
                           {"Carry Forward", "结转"}, {"Budget", "预算"},
                           {"Conversion", "新旧衔接"}};
  for (auto& c : cats) {
    cat.Row(c[0], "ZHS", "ZHS", c[1], c[1]);
    cat.Row(c[0], "US", "US", c[0], c[0]);
  }

  // Funding sources of project tasks.
  Insert lk(db_, "FND_LOOKUP_VALUES",
            "LOOKUP_TYPE,LANGUAGE,LOOKUP_CODE,MEANING,DESCRIPTION,ENABLED_FLAG,START_DATE_ACTIVE,"
            "END_DATE_ACTIVE,VIEW_APPLICATION_ID,SECURITY_GROUP_ID");
  // The columns are code, Chinese label, US label and end date. An empty end date is bound as
  // NULL, meaning open-ended; code 10009 ended in 2012 although its ENABLED_FLAG is "Y".
  const char* st_codes[][4] = {{"10001", "自然科学基金", "NSF", ""},
                               {"10002", "重点研发计划", "KEY R&D", ""},
                               {"10003", "院级课题", "ACADEMY", ""},
                               {"10004", "横向合作", "CONTRACT", ""},
                               {"10005", "所级自主", "INSTITUTE", ""},
                               {"10009", "已停用资助", "EXPIRED", "2012-12-31 00:00:00"},
                               {"10010", "模板资助", "TEMPLATE", ""},
                               {"10011", "停用课题资助", "DISABLED", ""}};
  for (auto& c : st_codes) {
    lk.Row("SERVICE TYPE", "ZHS", c[0], c[1], c[1], "Y", "2000-01-01 00:00:00", c[3], 275, 0);
    lk.Row("SERVICE TYPE", "US", c[0], c[2], c[2], "Y", "2000-01-01 00:00:00", c[3], 275, 0);
  }
}

void Generator::WriteValueSets() {
  using namespace ledger;
  // Writes the value set headers, the hierarchy levels and the small sets. Accounts and projects
  // have writers of their own, which rely on the hierarchy ids given here.
  Insert vs(db_, "FND_FLEX_VALUE_SETS",
            "FLEX_VALUE_SET_ID,FLEX_VALUE_SET_NAME,DESCRIPTION,VALIDATION_TYPE,FORMAT_TYPE,"
            "MAXIMUM_SIZE");
  vs.Row(kVsUnitMain, kCoaNameMain, "单位", "I", "C", 4);
  vs.Row(kVsDept, "NRV_COA_CC", "科研财务单元", "I", "C", 9);
  vs.Row(kVsAccount, "NRV_COA_ACCOUNT", "会计科目", "I", "C", 16);
  vs.Row(kVsFund, "NRV_COA_FUND", "资金性质", "I", "C", 4);
  vs.Row(kVsProject, "NRV_COA_PROJECT", "课题", "I", "C", 12);
  vs.Row(kVsSpare, "NRV_COA_SPARE", "备用", "I", "C", 4);
  vs.Row(kVsUnitJJ, kCoaNameJJ, "单位", "I", "C", 4);
  vs.Row(kVsProjectJJ, "NRV_JJCOA_PROJECT", "项目", "I", "C", 12);
  vs.Row(kVsAccountJJ, "NRV_JJCOA_ACCOUNT", "会计科目", "I", "C", 13);
  vs.Row(kVsDeptJJ, "NRV_JJCOA_CC", "部门", "I", "C", 6);

  Insert h(db_, "FND_FLEX_HIERARCHIES", "FLEX_VALUE_SET_ID,HIERARCHY_ID,HIERARCHY_CODE,HIERARCHY_NAME,DESCRIPTION");
  const char* levels[] = {"一级科目", "二级科目", "三级科目", "四级科目", "五级科目", "六级科目"};
  // Hierarchy ids are unique over all value sets.
  for (int i = 0; i < 6; ++i) h.Row(kVsAccount, kHierAccount + i + 1, levels[i], levels[i], levels[i]);
  // Five levels here against six for the ordinary chart: the ids run from 201 to 205 and from 101
  // to 106.
  for (int i = 0; i < 5; ++i) h.Row(kVsAccountJJ, kHierAccountJJ + i + 1, levels[i], levels[i], levels[i]);
  h.Row(kVsProject, kHierGroup, "课题组", "课题组", "课题组");
  h.Row(kVsProject, kHierGroup + 1, "课题", "课题", "课题");
  h.Row(kVsProjectJJ, kHierGroupJJ, "课题组", "课题组", "项目组");

  // Small value sets.
  Insert v(db_, "FND_FLEX_VALUES",
           "FLEX_VALUE_ID,FLEX_VALUE_SET_ID,FLEX_VALUE,DESCRIPTION,ENABLED_FLAG,SUMMARY_FLAG,"
           "START_DATE_ACTIVE,END_DATE_ACTIVE,STRUCTURED_HIERARCHY_LEVEL,COMPILED_VALUE_ATTRIBUTES,"
           "ATTRIBUTE5,ATTRIBUTE6");
  // Takes the summary flag before the enabled flag, the reverse of the column order: "N", "Y"
  // means a detail value that is enabled.
  auto simple = [&](int set, const std::string& value, const std::string& desc, const char* sum,
                    const char* enabled) {
    v.Row(next_value_id_++, set, value, desc, enabled, sum, kNull, kNull, kNull, "Y\nY", kNull, kNull);
  };
  simple(kVsUnitMain, std::string(kUnitMain), std::string(kUnitMainName), "N", "Y");
  simple(kVsUnitMain, std::string(kUnitSecond), std::string(kUnitSecondName), "N", "Y");
  // The one unit code that is disabled; a list of units that ignores ENABLED_FLAG shows three
  // instead of two for this set.
  simple(kVsUnitMain, "0199", "已撤销单位", "N", "N");
  simple(kVsUnitJJ, std::string(kUnitJJ), std::string(kUnitJJName), "N", "Y");
  simple(kVsDept, "0", "无部门", "N", "Y");
  simple(kVsDept, "110101", "理论物理研究室", "Y", "Y");
  simple(kVsDept, "120000", "科研管理处", "Y", "Y");
  simple(kVsDept, "130000", "财务处", "Y", "Y");
  simple(kVsDept, "120001", "科研计划科", "N", "Y");
  simple(kVsFund, "0", "无", "N", "Y");
  simple(kVsFund, "1", "财政拨款", "N", "Y");
  simple(kVsSpare, "0", "无", "N", "Y");
  simple(kVsDeptJJ, "0", "无部门", "N", "Y");
}

// Writes one value set's accounts and the ranges that tie parents to their children. The caller
// passes the base that matches the set: a level-3 account gets 103 in the ordinary chart and 203
// in the other.
void Generator::WriteAccounts(const ValueSetAccounts& vs, int vsid, int hier_base) {
  Insert v(db_, "FND_FLEX_VALUES",
           "FLEX_VALUE_ID,FLEX_VALUE_SET_ID,FLEX_VALUE,DESCRIPTION,ENABLED_FLAG,SUMMARY_FLAG,"
           "START_DATE_ACTIVE,END_DATE_ACTIVE,STRUCTURED_HIERARCHY_LEVEL,COMPILED_VALUE_ATTRIBUTES,"
           "ATTRIBUTE5,ATTRIBUTE6,CREATION_DATE");
  Insert nh(db_, "FND_FLEX_VALUE_NORM_HIERARCHY",
            "FLEX_VALUE_SET_ID,PARENT_FLEX_VALUE,RANGE_ATTRIBUTE,CHILD_FLEX_VALUE_LOW,"
            "CHILD_FLEX_VALUE_HIGH");
  const auto& acc = vs.accounts;
  for (const Account& a : acc) {
    // Level-6 values of the new chart have no hierarchy row (they map to 6 all the same).
    bool no_level = a.level >= 6 && a.era == kNew;
    // Three lines in one text, the account type being the last. A reader has to take the third
    // line, not a fixed flag column.
    std::string cva = std::string("Y\nY\n") + a.type;
    v.Row(next_value_id_++, vsid, a.code, a.full_name, a.enabled ? "Y" : "N",
          a.summary ? "Y" : "N", a.start, a.end,
          no_level ? OptInt{} : Some(hier_base + a.level), cva, a.name2006, a.name_late,
          "2005-01-01 00:00:00");
    // Only account values count here; units, funds and projects written to the same table do not.
    ++stats_.accounts;
  }
  // Child ranges of each parent: one row for its detail children, one for its parents.
  std::map<std::string, std::pair<std::string, std::string>> low_high[2];
  // The parent is the longest shorter prefix that is itself an account of the same era, so levels
  // of different width need no table of lengths. Codes of three characters never enter the inner
  // loop and have no parent.
  for (const Account& a : acc) {
    for (size_t len = a.code.size() - 1; len >= 3; --len) {
      int p = vs.Find(a.code.substr(0, len));
      // A prefix can be a code of the other chart: the new "1011" shortens to "101", which is the
      // old cash account. Without the era test it would become a child of that account.
      if (p < 0 || acc[p].era != a.era) continue;
      // Children that are parents themselves are collected apart from detail children, because the
      // two kinds go into separate rows.
      auto& lh = low_high[a.summary ? 1 : 0][acc[p].code];
      // An empty low end means no child was seen yet. Children 10101, 10102 and 10103 leave the
      // range 10101 to 10103; the bounds are compared as text.
      if (lh.first.empty() || a.code < lh.first) lh.first = a.code;
      if (a.code > lh.second) lh.second = a.code;
      break;
    }
  }
  // "C" rows give the range of detail children, "P" rows that of child parents. An account without
  // children appears in neither map and gets no row.
  for (int k = 0; k < 2; ++k)
    for (auto& [parent, lh] : low_high[k]) nh.Row(vsid, parent, k ? "P" : "C", lh.first, lh.second);
}

void Generator::WriteProjects() {
  using namespace ledger;
  // Needs main_ for the expense pools and managers_ for the tasks, so the accounts must be built
  // and the people written before this runs.
  Insert v(db_, "FND_FLEX_VALUES",
           "FLEX_VALUE_ID,FLEX_VALUE_SET_ID,FLEX_VALUE,DESCRIPTION,ENABLED_FLAG,SUMMARY_FLAG,"
           "START_DATE_ACTIVE,END_DATE_ACTIVE,STRUCTURED_HIERARCHY_LEVEL,COMPILED_VALUE_ATTRIBUTES");
  Insert nh(db_, "FND_FLEX_VALUE_NORM_HIERARCHY",
            "FLEX_VALUE_SET_ID,PARENT_FLEX_VALUE,RANGE_ATTRIBUTE,CHILD_FLEX_VALUE_LOW,"
            "CHILD_FLEX_VALUE_HIGH");
  const char* kGroupNames[] = {"理论物理研究室", "实验物理研究室", "材料制备研究室",
                               "光电技术研究室", "计算模拟研究室", "低温物理研究室"};
  // The ordinary chart's projects: groups of 6 characters, projects of 8, sub-projects of 10.
  v.Row(next_value_id_++, kVsProject, kNoProject, "无课题", "Y", "N", kNull, kNull, kNull, "Y\nY");
  // One round more than there are groups: the last one writes the disabled group 110199.
  for (int g = 0; g <= cfg_.groups; ++g) {
    bool revoked = g == cfg_.groups;  // a disabled group, with one project
    // Group 0 becomes 110101, which is kProjGroup. The same expression is used again for the
    // project accounting rows below, and both have to agree for tasks to find their projects.
    std::string gc = revoked ? "110199" : "1101" + Two(g + 1);
    // Six names serve all groups; from the seventh on a number is added, so group 6 is the first
    // name followed by 2.
    std::string gname = revoked ? "已撤销课题组" : std::string(kGroupNames[g % 6]) +
                                                 (g >= 6 ? std::to_string(g / 6 + 1) : "");
    v.Row(next_value_id_++, kVsProject, gc, gname, revoked ? "N" : "Y", "Y", kNull, kNull, kHierGroup,
          "Y\nY");
    // The range covers all two-digit endings whether used or not. Sub-projects fall inside it as
    // text too, as 1101010201 sorts between 11010100 and 11010199.
    nh.Row(kVsProject, gc, "C", gc + "00", gc + "99");
    int n = revoked ? 1 : cfg_.projects_per_group;
    for (int p = 0; p < n; ++p) {
      Project pr;
      pr.code = gc + Two(p + 1);
      int t = (g * 7 + p) % 12;
      pr.title = kTitles[t];
      pr.desc = std::string(kFunders[(g + p) % 5]) + "&" + pr.title;
      pr.group = g;
      // The second project of a group becomes the parent of two sub-projects: in the first group
      // 11010102 with 1101010201 and 1101010202. The disabled group has only one project and
      // therefore no parent.
      pr.summary = (p == 1);
      projects_.push_back(pr);
      v.Row(next_value_id_++, kVsProject, pr.code, pr.desc, "Y", pr.summary ? "Y" : "N", kNull,
            kNull, kHierGroup + 1, "Y\nY");
      if (pr.summary) {
        nh.Row(kVsProject, pr.code, "C", pr.code + "01", pr.code + "99");
        for (int s = 1; s <= 2; ++s) {
          // Copied from the parent so that group and funding stay the same; code, texts and the
          // summary flag are then replaced.
          Project sub = pr;
          sub.code = pr.code + Two(s);
          sub.summary = false;
          sub.title = pr.title + "子课题" + std::to_string(s);
          sub.desc = pr.desc + "子课题" + std::to_string(s);
          projects_.push_back(sub);
          v.Row(next_value_id_++, kVsProject, sub.code, sub.desc, "Y", "N", kNull, kNull, kNull,
                "Y\nY");
        }
      }
    }
  }
  // Parents are left out because nothing may be booked on them. For the first group the order is
  // 11010101, 1101010201, 1101010202, 11010103 and so on, which fixes the positions used later.
  for (const Project& p : projects_)
    if (!p.summary) detail_projects_.push_back(p.code);
  stats_.projects += static_cast<int64_t>(detail_projects_.size());

  // Each project books its spending on four of the project expense accounts of each
  // chart; the first project (kProjDetail) on all of them, more than a column page holds.
  for (size_t i = 0; i < detail_projects_.size(); ++i) {
    // Four old accounts followed by four new ones, the order ProjectExpense counts on. Project 1
    // takes positions 5, 8, 11 and 14, each modulo the pool size. The pools must not be empty.
    std::vector<int> mine;
    for (Era era : {kOld, kNew}) {
      const auto& pool = main_.pool[era][kExpProject];
      for (int k = 0; k < 4; ++k) mine.push_back(pool[(i * 5 + k * 3) % pool.size()]);
    }
    project_expenses_.push_back(mine);
  }

  // The "JJCOA" chart's projects.
  v.Row(next_value_id_++, kVsProjectJJ, kNoProject, "无项目", "Y", "N", kNull, kNull, kNull, "Y\nY");
  for (int g = 0; g < cfg_.jj_groups; ++g) {
    // One digit for the group keeps the code at six characters, which holds for up to ten groups.
    // Group 0 and project 01 give J0101001, which is kProjJJ.
    std::string gc = "J0101" + std::to_string(g);
    v.Row(next_value_id_++, kVsProjectJJ, gc, "资助项目组" + std::to_string(g + 1), "Y", "Y", kNull,
          kNull, kHierGroupJJ, "Y\nY");
    nh.Row(kVsProjectJJ, gc, "C", gc + "00", gc + "99");
    for (int p = 0; p < 4; ++p) {
      Project pr;
      pr.code = gc + Two(p + 1);
      pr.title = kTitles[(g + p * 5) % 12];
      pr.desc = "基金资助&" + pr.title;
      jj_projects_.push_back(pr);
      jj_detail_projects_.push_back(pr.code);
      v.Row(next_value_id_++, kVsProjectJJ, pr.code, pr.desc, "Y", "N", kNull, kNull, kNull, "Y\nY");
    }
  }
  stats_.projects += static_cast<int64_t>(jj_detail_projects_.size());

  // Project accounting: one project per group, one task per project value (a few have
  // none), plus a template and a disabled project whose funding sources must not show.
  Insert pa(db_, "PA_PROJECTS_ALL",
            "PROJECT_ID,SEGMENT1,NAME,DESCRIPTION,PROJECT_TYPE,PROJECT_STATUS_CODE,ENABLED_FLAG,"
            "SUMMARY_FLAG,TEMPLATE_FLAG,CARRYING_OUT_ORGANIZATION_ID,ORG_ID,START_DATE");
  Insert task(db_, "PA_TASKS",
              "TASK_ID,PROJECT_ID,TASK_NUMBER,TASK_NAME,DESCRIPTION,WBS_LEVEL,"
              "TASK_MANAGER_PERSON_ID,SERVICE_TYPE_CODE,CARRYING_OUT_ORGANIZATION_ID,START_DATE");
  const char* types[] = {"纵向课题", "横向课题"};
  const char* services[] = {"10001", "10002", "10003", "10004", "10005", "10009"};
  int task_id = 1;
  for (int g = 0; g <= cfg_.groups; ++g) {
    std::string gc = g == cfg_.groups ? "110199" : "1101" + Two(g + 1);
    // Project ids start at 5001, and 5900 and 5901 are taken by the two special projects below, so
    // the groups have to stay under 899.
    int pid = 5001 + g;
    pa.Row(pid, gc, "课题组" + gc, kNull, types[g % 2], "APPROVED", "Y", "N", "N", ledger::kOrgMain,
           ledger::kOrgMain, "2005-01-01 00:00:00");
    int k = 0;
    for (const Project& p : projects_) {
      // Matches by the first six characters, so sub-projects get tasks like other detail projects
      // while their parents do not.
      if (p.code.compare(0, 6, gc) != 0 || p.summary) continue;
      ++k;
      // The count was raised just above, so the fourth detail project of a group is the first
      // without a task: 11010103 in the first group.
      if (k % 5 == 4) continue;  // no task: the value's description names it
      int manager = managers_[(g * 3 + k) % managers_.size()];
      // The fifth detail project has a task with no funding source (stored as NULL). The list
      // includes the expired code 10009, so some tasks point to a source that has ended.
      std::string service = (k % 6 == 5) ? "" : services[(g + k) % 6];
      task.Row(task_id++, pid, p.code, p.title, kNull, 1, manager, service, ledger::kOrgMain,
               "2005-01-01 00:00:00");
    }
  }
  pa.Row(5900, "999999", "课题模板", kNull, "纵向课题", "APPROVED", "Y", "N", "Y", ledger::kOrgMain,
         ledger::kOrgMain, "2005-01-01 00:00:00");
  task.Row(task_id++, 5900, "99999901", "模板任务", kNull, 1, managers_[0], "10010",
           ledger::kOrgMain, "2005-01-01 00:00:00");
  pa.Row(5901, "999998", "已停用课题", kNull, "横向课题", "CLOSED", "N", "N", "N", ledger::kOrgMain,
         ledger::kOrgMain, "2005-01-01 00:00:00");
  task.Row(task_id++, 5901, "99999801", "停用任务", kNull, 1, managers_[0], "10011",
           ledger::kOrgMain, "2005-01-01 00:00:00");
}

void Generator::WriteCalendar() {
  Insert p(db_, "GL_PERIODS",
           "PERIOD_SET_NAME,PERIOD_NAME,START_DATE,END_DATE,PERIOD_TYPE,PERIOD_YEAR,PERIOD_NUM,"
           "QUARTER_NUM,ENTERED_PERIOD_NAME,ADJUSTMENT_PERIOD_FLAG,DESCRIPTION");
  Insert ps(db_, "GL_PERIOD_STATUSES",
            "APPLICATION_ID,SET_OF_BOOKS_ID,PERIOD_NAME,CLOSING_STATUS,START_DATE,END_DATE,"
            "PERIOD_TYPE,PERIOD_YEAR,PERIOD_NUM,QUARTER_NUM,ADJUSTMENT_PERIOD_FLAG,"
            "EFFECTIVE_PERIOD_NUM");
  for (int y : cfg_.years) {
    // Period 13 is a single day, 31 December, which also belongs to period 12. A date alone
    // therefore does not identify a period; lines carry PERIOD_NAME for that.
    for (int m = 1; m <= 13; ++m) {
      int cm = m == 13 ? 12 : m;
      std::string start = m == 13 ? Date(y, 12, 31) : Date(y, m, 1);
      std::string end = Date(y, cm, DaysIn(y, cm));
      std::string name = PeriodName(y, m);
      // The quarter comes from the calendar month: 7 gives (7 - 1) / 3 + 1 = 3, and period 13
      // counts as month 12, in quarter 4.
      p.Row("NRV_CALENDAR", name, start, end, "Month", y, m, (cm - 1) / 3 + 1, Two(m),
            m == 13 ? "Y" : "N", std::to_string(y) + "年" + Two(m) + "期");
      // Two applications per set of books, so a join that omits APPLICATION_ID doubles its rows.
      // Only the last year is open. The last column makes an ordered number: year 2014 and period
      // 13 give 20140013.
      for (int sob : {ledger::kSobMain, ledger::kSobSecond, ledger::kSobJJ})
        for (int app : {101, 200})
          ps.Row(app, sob, name, y == cfg_.years.back() ? "O" : "C", start, end, "Month", y, m,
                 (cm - 1) / 3 + 1, m == 13 ? "Y" : "N", y * 10000 + m);
    }
  }
}

void Generator::WritePeople() {
  using namespace ledger;
  Insert per(db_, "PER_ALL_PEOPLE_F",
             "PERSON_ID,EFFECTIVE_START_DATE,EFFECTIVE_END_DATE,BUSINESS_GROUP_ID,PERSON_TYPE_ID,"
             "EMPLOYEE_NUMBER,LAST_NAME,FIRST_NAME,FULL_NAME,SEX,EMAIL_ADDRESS,CURRENT_EMPLOYEE_FLAG");
  Insert asg(db_, "PER_ALL_ASSIGNMENTS_F",
             "ASSIGNMENT_ID,EFFECTIVE_START_DATE,EFFECTIVE_END_DATE,PERSON_ID,SUPERVISOR_ID,"
             "ORGANIZATION_ID,BUSINESS_GROUP_ID,ASSIGNMENT_TYPE,PRIMARY_FLAG,JOB_ID");
  Insert usr(db_, "FND_USER", "USER_ID,USER_NAME,EMPLOYEE_ID,DESCRIPTION,START_DATE,END_DATE");
  Insert rg(db_, "FND_USER_RESP_GROUPS",
            "USER_ID,RESPONSIBILITY_ID,RESPONSIBILITY_APPLICATION_ID,SECURITY_GROUP_ID,DESCRIPTION,"
            "START_DATE,END_DATE");
  // The end-of-time date customary in Oracle's dated tables. A current row is one whose end date
  // lies ahead, not one whose end date is NULL.
  const char* kForever = "4712-12-31 00:00:00";
  const char* kStart = "2000-01-01 00:00:00";
  auto person = [&](int id, const std::string& name, const char* from, const char* to) {
    per.Row(id, from, to, 1, 6, std::to_string(id), name, kNull, name, "M", kNull, "Y");
  };
  // Finance staff: users 2001.. with their people 3001..
  struct Staff {
    int user;
    const char* login;
    int person;
    const char* name;
    const char* resp_desc;  // FND_USER_RESP_GROUPS.DESCRIPTION; empty: no grant
  };
  // One of the descriptions spells the ledger with 帐 where the others have 账, so a text filter on
  // either character misses the other.
  const Staff staff[] = {
      {kUserPreparer, "ZHANGWEI", 3001, "张伟", "总账会计"},
      {2002, "LIMIN", 3002, "李敏", "总帐会计"},
      {kUserPoster, "WANGFANG", 3003, "王芳", "总账超级用户"},
      {kUserNoSupervisor, "CHENJING", 3004, "陈静", "总账会计（基金）"},
      {2005, "ZHAOQIANG", 3005, "赵强", "总账查询"},
      {2006, "LIUYANG", 3006, "刘洋", "总账会计"},
  };
  for (const Staff& s : staff) {
    // The two rows meet without gap or overlap at the turn of 2012 to 2013. A join on PERSON_ID
    // alone returns this person twice.
    if (s.person == 3006) {
      // A person whose last name changed: two rows of validity.
      person(s.person, "刘阳", kStart, "2012-12-31 00:00:00");
      person(s.person, s.name, "2013-01-01 00:00:00", kForever);
    } else {
      person(s.person, s.name, kStart, kForever);
    }
    usr.Row(s.user, s.login, s.person, s.name, kStart, kNull);
    // The user without a supervisor prepares the "JJCOA" journals and gets the responsibility for
    // those books; the others get kRespMain.
    rg.Row(s.user, s.user == kUserNoSupervisor ? kRespJJ : kRespMain, 101, 0, s.resp_desc, kStart,
           kNull);
  }
  usr.Row(2007, "SYSADMIN", kNull, "系统管理员", kStart, kNull);
  // This USER_ID equals the responsibility id kRespNone, which gives the user-level profile value
  // written earlier a real owner. Only LEVEL_ID tells the two meanings of the number apart.
  usr.Row(kRespNone, "AUDITOR", kNull, "审计查询", kStart, kNull);
  // Supervisors: 王芳 reviews 张伟, 李敏 and 刘洋; 李敏 has a second current supervisor;
  // 陈静 has none; 赵强's assignment ended.
  asg.Row(1, kStart, kForever, 3001, 3003, kOrgMain, 1, "E", "Y", 1);
  asg.Row(2, kStart, kForever, 3002, 3003, kOrgMain, 1, "E", "Y", 1);
  // The second supervisor sits on an assignment that is not primary, so PRIMARY_FLAG is what
  // reduces the two rows to one.
  asg.Row(3, kStart, kForever, 3002, 3005, kOrgSecond, 1, "E", "N", 1);
  asg.Row(4, kStart, kForever, 3003, 3005, kOrgMain, 1, "E", "Y", 1);
  asg.Row(5, kStart, kForever, 3004, kNull, kOrgJJ, 1, "E", "Y", 1);
  asg.Row(6, kStart, "2010-12-31 00:00:00", 3005, 3003, kOrgMain, 1, "E", "Y", 1);
  asg.Row(7, kStart, kForever, 3006, 3003, kOrgMain, 1, "E", "Y", 1);
  // Researchers: project managers and handlers; one manager left in 2012.
  for (int i = 0; i < cfg_.managers; ++i) {
    int id = 3101 + i;
    std::string name = PersonName(i + 3);
    // The second manager's only row ended in 2012, while tasks may still name that person; a
    // lookup at a later date finds nobody.
    person(id, name, kStart, i == 1 ? "2012-06-30 00:00:00" : kForever);
    // Tasks store these person ids, so the list must be filled before WriteProjects runs.
    managers_.push_back(id);
  }
  // Handlers are plain names for the journal lines, without person rows. Steps of three stay far
  // below 400, so all 24 are different, though some equal a manager's name.
  for (int i = 0; i < 24; ++i) handlers_.push_back(PersonName(i * 3 + 1));
}

void Generator::WriteVendors() {
  Insert v(db_, "PO_VENDORS",
           "VENDOR_ID,VENDOR_NAME,SEGMENT1,VENDOR_TYPE_LOOKUP_CODE,EMPLOYEE_ID,ENABLED_FLAG,"
           "START_DATE_ACTIVE,END_DATE_ACTIVE,CREATION_DATE");
  const char* companies[] = {"华科仪器有限公司", "北辰试剂有限公司", "中联精密机械厂",
                             "东方光电技术有限公司", "新纪元信息技术有限公司", "长城低温设备厂"};
  for (int i = 0; i < cfg_.vendors; ++i) {
    Vendor vd;
    vd.id = 10001 + i;
    // The remainder decides the kind, which gives every size the same mix: two staff members in
    // five, one company, one partner or internal unit, and one without a type.
    switch (i % 5) {
      case 0: case 1:
        vd.type = "EMPLOYEE";
        vd.name = PersonName(i * 7 + 2);
        break;
      case 2:
        vd.type = "VENDOR";
        // The six company names repeat every 30 vendors, so from number 30 on a counter is added:
        // vendor 2 has the bare name, vendor 32 the same with 1.
        vd.name = std::string(companies[(i / 5) % 6]) + (i >= 30 ? std::to_string(i / 30) : "");
        break;
      case 3:
        vd.type = i % 2 ? "NEI" : "PARTNER";
        vd.name = i % 2 ? "后勤服务中心" + std::to_string(i) : "合作单位" + std::to_string(i);
        break;
      default:
        // An empty type is stored as NULL, so a comparison with any type, equal or unequal, does
        // not match these vendors.
        vd.type = "";
        vd.name = "零星供应商" + std::to_string(i);
        if (i % 10 == 4) vd.name += "-个体";  // a name holding "-"
    }
    // Two members of staff share a name: they stay two suppliers with their own lines.
    if (i == 5) vd.name = vendors_[0].name;
    v.Row(vd.id, vd.name, "V" + std::to_string(vd.id), vd.type, kNull, "Y", "2005-01-01 00:00:00",
          kNull, "2005-01-01 00:00:00");
    vendors_.push_back(vd);
  }
}

// ---- Combinations ---------------------------------------------------------------------------

int Generator::CcidFor(const Book& b, int acct, const std::string& project) {
  // Returns the id for this account and project in the book's unit and writes the combination on
  // first use. It may append to ccids_, so callers must not hold a reference into that vector
  // across the call.
  const ValueSetAccounts& vs = VsOf(b);
  const Account& a = vs.accounts[acct];
  // Accounts that do not carry a project all fall back to "0", so a payment from the bank for ten
  // projects still uses one combination.
  std::string proj = a.project ? project : std::string(ledger::kNoProject);
  // The set of books is not part of the key: kSobMain and kSobSecond share the combinations of
  // unit kUnitMain. Queries have to filter by SET_OF_BOOKS_ID as well.
  std::string key = std::to_string(b.chart) + "|" + b.unit + "|" + a.code + "|" + proj;
  auto it = ccid_by_key_.find(key);
  if (it != ccid_by_key_.end()) return it->second;
  // Taken before the entry is appended, so position 0 gets id 1000. Every "- 1000" and "+ 1000" in
  // this code depends on it.
  int id = static_cast<int>(ccids_.size()) + 1000;
  Ccid c{b.chart, b.unit, a.code, proj, acct, a.type, a.era, false};
  ccids_.push_back(c);
  ccid_by_key_[key] = id;
  // The charts put their segments in different columns: here the project goes into SEGMENT2 and
  // SEGMENT5 stays NULL, in the other branch SEGMENT2 is the department and SEGMENT5 the project.
  if (b.jj)
    ins_ccid_->Row(id, b.chart, a.type, "Y", "N", "Y", kNull, b.unit, proj, a.code, "0", kNull,
                   kNull, "2005-01-01 00:00:00");
  else
    ins_ccid_->Row(id, b.chart, a.type, "Y", "N", "Y", kNull, b.unit, "0", a.code, "0", proj, "0",
                   "2005-01-01 00:00:00");
  ++stats_.combinations;
  return id;
}

int Generator::Pick(const Book& b, Era era, Role role, const std::string& project, int year) {
  // Draws an account with the given role that is valid in the year and returns its combination, or
  // -1. Callers have to test for -1 before using the result as an id.
  const ValueSetAccounts& vs = VsOf(b);
  const auto& pool = vs.pool[era][role];
  if (pool.empty()) return -1;
  // Values dated 2007-01-01 carry lines from 2007, values that ended in 2006 up to 2006,
  // values dated 9999-01-01 none.
  // A project books on a few accounts of a wide pool, not on all of them.
  size_t spread = pool.size();
  size_t base = 0;
  // With a real project and a pool of more than six, the choice narrows to three neighbours
  // starting at the project's hash: in a pool of 40 with the hash at 38 these are 38, 39 and 0.
  // The same project thus meets the same accounts every year.
  if (!project.empty() && project != ledger::kNoProject && pool.size() > 6) {
    spread = 3;
    base = Fnv(project);
  }
  // A drawn account may be outside its dates, so up to eight draws are made. How many are used
  // depends on the accounts met, and that shifts the random stream for what follows.
  for (int tries = 0; tries < 8; ++tries) {
    int acct = pool[(base + static_cast<size_t>(rng_.Range(0, static_cast<int64_t>(spread) - 1))) %
                    pool.size()];
    const Account& a = vs.accounts[acct];
    // Only the years are compared, so an account that starts within the year counts as valid from
    // January. For the new chart the start date is not looked at.
    if (!a.start.empty() && std::stoi(a.start.substr(0, 4)) > year && era != kNew) continue;
    if (!a.end.empty() && std::stoi(a.end.substr(0, 4)) < year) continue;
    return CcidFor(b, acct, project);
  }
  // Also reached when valid accounts exist but eight draws missed them, so -1 does not prove that
  // the role is absent.
  return -1;
}

// ---- Journals ---------------------------------------------------------------------------------

std::string Generator::NextVoucher(const Book& b, int year, int month) {
  // Unit and set of books are in the key but not in the number, so the same voucher number occurs
  // in several books of the same month.
  std::string key = std::to_string(b.sob) + b.unit + PeriodName(year, month);
  // A missing key starts at 0, so the first voucher of a period is 1: for March 2015 the text ends
  // in 1503-0001. Beyond 9999 the number would take a fifth digit and the text a twelfth
  // character.
  int n = ++voucher_seq_[key];
  char v[64];
  // 11 characters: 记字 + YYMM + "-" + 4 digits.
  std::snprintf(v, sizeof v, "记字%02d%02d-%04d", year % 100, month, n);
  return v;
}

int64_t Generator::ManualBatch(const Book& b, int year, int month, int day) {
  // Gives a manual journal its batch. Up to eight journals share one; the date is that of the
  // journal which opened it.
  std::string key = std::to_string(b.sob) + b.unit + PeriodName(year, month);
  auto it = open_batch_.find(key);
  if (it != open_batch_.end() && open_batch_count_[key] < 8) {
    ++open_batch_count_[key];
    return it->second;
  }
  BatchInfo bi;
  bi.id = next_batch_++;
  // Counts the manual batches of this unit and set of books to number the next. As the list is
  // emptied every period, numbering restarts with 01 each month.
  int n = static_cast<int>(std::count_if(batches_.begin(), batches_.end(), [&](const BatchInfo& x) {
            return x.name.rfind(b.unit + " 手工", 0) == 0 && x.sob == b.sob;
          })) + 1;
  bi.name = b.unit + " 手工 " + std::to_string(year) + "-" + Two(month) + " " + Two(n);
  bi.sob = b.sob;
  bi.period = PeriodName(year, month);
  bi.date = Date(year, month == 13 ? 12 : month, day);
  bi.actual = "A";
  bi.creator = ledger::kUserPreparer;
  batches_.push_back(bi);
  open_batch_[key] = bi.id;
  // The count starts at 1 for the journal that is being written now, so seven more can join.
  open_batch_count_[key] = 1;
  return bi.id;
}

void Generator::FlushBatches() {
  // Written after all journals of the period, when totals and status are final. An unposted batch
  // gets an empty posting date, which is stored as NULL.
  for (const BatchInfo& bi : batches_)
    ins_batch_->Row(bi.id, bi.name, bi.sob, bi.period, bi.date, bi.actual, bi.posted ? "P" : "U",
                    bi.name, Cents(bi.dr), Cents(bi.cr), Cents(bi.dr), Cents(bi.cr),
                    bi.posted ? bi.date : std::string(), bi.creator, bi.date, ledger::kUserPoster,
                    bi.date);
  batches_.clear();
  // The open batches must go together with the list: an id kept here would send a later journal to
  // a batch whose row is already written.
  open_batch_.clear();
  open_batch_count_.clear();
}

// The single way into the journal tables: it chooses the batch and voucher number, writes header
// and lines, and updates the running balances. With `batch`, several journals can share one batch:
// the first call finds 0 and stores the new id, later calls join it. The journal is changed, as
// its voucher number is filled in.
void Generator::WriteJournal(const Book& b, int year, int month, Journal& j, int64_t* batch) {
  // A journal without lines leaves no trace and uses up no voucher number, header id or batch, so
  // callers may pass one that came out empty.
  if (j.lines.empty()) return;
  int cm = month == 13 ? 12 : month;
  // Period 13 is booked on 31 December. Otherwise the day is brought into the month: day 31 in
  // June becomes 30, day 0 becomes 1.
  int day = month == 13 ? 31 : std::min(std::max(j.day, 1), DaysIn(year, cm));
  std::string date = Date(year, cm, day);
  int64_t bid;
  // Three cases: join the batch named by the caller, share an ordinary manual batch, or open one
  // for this journal. Only the last stores an id in *batch.
  if (batch && *batch) {
    bid = *batch;
  } else if (j.source == "Manual" && j.actual == "A") {
    bid = ManualBatch(b, year, month, day);
  } else {
    BatchInfo bi;
    bi.id = next_batch_++;
    // The source is tested before the actual flag. Budget and encumbrance journals keep the source
    // "Manual" and are recognized by the flag further down.
    const char* kind = j.source == "Payroll"         ? "工资"
                       : j.source == "Carry Forward" ? "结转"
                       : j.source == "Payables"      ? "应付款"
                       : j.actual == "B"             ? "预算"
                       : j.actual == "E"             ? "保留款"
                                                     : "其他";
    // The id at the end keeps the names of generated batches unique within a month.
    bi.name = b.unit + " " + kind + " " + std::to_string(year) + "-" + Two(month) + " " +
              std::to_string(bi.id);
    bi.sob = b.sob;
    bi.period = PeriodName(year, month);
    bi.date = date;
    bi.actual = j.actual;
    bi.creator = j.creator;
    batches_.push_back(bi);
    bid = bi.id;
    if (batch) *batch = bid;
  }
  BatchInfo* bi = nullptr;
  // Searched from the back, as the batch is usually among the newest. The pointer stays valid
  // because nothing is added to the list during the rest of this call.
  for (auto it = batches_.rbegin(); it != batches_.rend(); ++it)
    if (it->id == bid) {
      bi = &*it;
      break;
    }
  // Stored in the caller's journal, which is how the dollar receipt passes its number on to the
  // fee.
  if (j.voucher.empty()) j.voucher = NextVoucher(b, year, month);
  std::string period = PeriodName(year, month);
  int64_t hid = next_header_++;
  int64_t tdr = 0, tcr = 0, tedr = 0, tecr = 0;
  for (const Line& l : j.lines) {
    tdr += l.dr; tcr += l.cr; tedr += l.edr; tecr += l.ecr;
  }
  std::string status = j.posted ? "P" : "U";
  // An unposted journal was last changed by its creator, since nobody has posted it yet.
  int updater = j.posted ? j.updater : j.creator;
  // NAME is the voucher number, a space and the description, so the number can be cut from the
  // front. The budget version and encumbrance type are filled only for flags "B" and "E";
  // elsewhere they are NULL.
  ins_header_->Row(hid, bid, b.sob, j.voucher + " " + j.desc, j.source, j.category, period,
                   j.currency, j.actual, status, date, j.desc, hid, NonZero(j.actual == "B" ? 1001 : 0),
                   NonZero(j.actual == "E" ? 1000 : 0), Cents(tedr), Cents(tecr), Cents(tdr), Cents(tcr),
                   j.posted ? date : std::string(), j.creator, date, updater, date);
  if (bi) {
    bi->dr += tdr;
    bi->cr += tcr;
    if (!j.posted) bi->posted = false;
  }
  int n = 0;
  for (const Line& l : j.lines) {
    ++n;
    ins_line_->Row(hid, n, b.sob, l.ccid, period, date, status, CentsOrNull(l.edr),
                   CentsOrNull(l.ecr), CentsOrNull(l.dr), CentsOrNull(l.cr), l.desc, l.handler,
                   l.cheque, kNull, l.preparer, l.attach, NonZero(l.link),
                   j.creator, date);
    ++stats_.journal_lines;
    // The line is stored but counts in no balance. Reports that sum lines must filter the status
    // to agree with GL_BALANCES.
    if (!j.posted) continue;
    if (j.actual == "A") {
      Bal& bal = CnyBal(b.sob_index, l.ccid);
      // Added at once and not at the period end, because later journals of the same month ask
      // Current whether an account still holds enough.
      bal.ndr += l.dr;
      bal.ncr += l.cr;
      // Dollar lines count twice: with their CNY value just above and with the entered amount
      // here, which becomes a balance row of its own currency.
      if (j.currency != "CNY") {
        Bal& u = usd_[b.sob_index][l.ccid];
        u.ndr += l.edr;
        u.ncr += l.ecr;
      }
    } else {
      // Budget and encumbrance amounts are kept by flag and combination, apart from bal_, so they
      // never affect what can be paid.
      Bal& p = plan_[b.sob_index][{j.actual[0], l.ccid}];
      p.ndr += l.dr;
      p.ncr += l.cr;
    }
  }
}

// One ordinary journal of the books; false when the chart lacks an account it needs.
bool Generator::ManualJournal(const Book& b, int year, Journal* j) {
  // One random number from 0 to 99 picks the kind of transaction, so the limits below are running
  // percentages: below 6 is 6 %, up to 14 another 8 %, up to 36 another 22 %. On false, lines may
  // already have been added, and the caller has to clear them before trying again.
  Era era = EraOf(b, year);
  int kind = static_cast<int>(rng_.Range(0, 99));
  const auto& plist = b.jj ? jj_detail_projects_ : detail_projects_;
  // The position is kept along with the code, because ProjectExpense needs the position.
  size_t pidx = static_cast<size_t>(rng_.Range(0, static_cast<int64_t>(plist.size()) - 1));
  std::string proj = plist[pidx];
  // About one journal in eight has no handler; the empty text becomes NULL in the line.
  auto handler = [&]() { return rng_.Chance(12) ? std::string() : rng_.Pick(handlers_); };
  auto cheque = [&]() {
    return rng_.Chance(40) ? std::string() : "ZP" + std::to_string(rng_.Range(10000000, 99999999));
  };
  // Adds a debit and a credit of the same amount, with one handler and one cheque number for both.
  // Entered equals accounted, so it fits CNY journals only.
  auto pair = [&](int dr_ccid, int cr_ccid, int64_t amount, const std::string& desc, bool bank) {
    std::string h = handler();
    std::string ch = bank ? cheque() : std::string();
    Line d{dr_ccid, amount, 0, amount, 0, desc, h, ch, "", "", 0};
    Line c{cr_ccid, 0, amount, 0, amount, desc, h, ch, "", "", 0};
    j->lines.push_back(d);
    j->lines.push_back(c);
  };
  // Repeats the transaction on the project-funds codes. Both accounts must be found or neither is
  // booked, which keeps the journal balanced; the "JJCOA" chart has no such codes and skips it.
  auto funds = [&](Role dr, Role cr, int64_t amount, const std::string& desc) {
    if (b.jj) return;
    int d = Pick(b, kNine, dr, proj, year), c = Pick(b, kNine, cr, proj, year);
    if (d >= 0 && c >= 0) pair(d, c, amount, desc, false);
  };
  // Pays from cash only while the cash account holds the amount.
  int64_t amt = 0;
  // Bank in 60 % of cases, the other half and half between the second bank account and cash. It
  // reads `amt` by reference, so the amount must be set before the call.
  auto payer = [&]() {
    Role r = rng_.Chance(60) ? kBank : (rng_.Chance(50) ? kBank2 : kCash);
    int c = Pick(b, era, r, proj, year);
    if (r == kCash && c >= 0 && Current(b.sob_index, c) < amt) {
      r = kBank;
      c = Pick(b, era, kBank, proj, year);
    }
    // The second bank account is the last resort and is not tested itself, so it is the one that
    // can end up in credit.
    if (r == kBank && c >= 0 && Current(b.sob_index, c) < amt) c = Pick(b, era, kBank2, proj, year);
    return c;
  };
  // Also false for -1, so one test covers both a missing account and a balance that is too small.
  auto holds = [&](int ccid) { return ccid >= 0 && Current(b.sob_index, ccid) >= amt; };
  if (kind < 6) {  // appropriation
    amt = rng_.Amount(50000, 500000);
    int d = Pick(b, era, rng_.Chance(40) ? kBank : kBank2, proj, year);
    int c = Pick(b, era, kRevFiscal, proj, year);
    if (d < 0 || c < 0) return false;
    j->desc = "收到财政拨款";
    pair(d, c, amt, j->desc, false);
  } else if (kind < 14) {  // project funds received
    amt = rng_.Amount(20000, 300000);
    int d = Pick(b, era, kBank, proj, year), c = Pick(b, era, kRevProject, proj, year);
    if (d < 0 || c < 0) return false;
    j->desc = "收到课题经费";
    pair(d, c, amt, j->desc, true);
    // The fund codes follow the money: receipts raise the source and the income, spending further
    // down lowers the source again.
    funds(kFSource, kFIncome, amt, j->desc);
  } else if (kind < 36) {  // project spending
    amt = rng_.Amount(300, 50000);
    int c = payer();
    if (c < 0) return false;
    j->desc = "报销课题支出";
    int parts = static_cast<int>(rng_.Range(1, 3));
    int64_t left = amt;
    std::string h = handler();
    for (int p = 0; p < parts; ++p) {
      // Each part takes half of what is left and the last takes the rest, so the parts always add
      // up: 1000 cents in three parts are 500, 250 and 250.
      int64_t part = p == parts - 1 ? left : left / 2;
      left -= part;
      int d;
      if (b.jj) {
        d = Pick(b, era, kExpProject, proj, year);
      } else {
        // Uses the project's own accounts instead of a drawn role, so a project keeps to its four
        // accounts a chart.
        d = CcidFor(b, ProjectExpense(pidx, era), proj);
      }
      if (d < 0) return false;
      // Only the credit line carries a cheque number, so the spending lines of such a voucher have
      // none.
      j->lines.push_back(Line{d, part, 0, part, 0, j->desc, h, "", "", "", 0});
    }
    j->lines.push_back(Line{c, 0, amt, 0, amt, j->desc, h, cheque(), "", "", 0});
    funds(kFSpend, kFSource, amt, j->desc);
  } else if (kind < 52) {  // administration
    amt = rng_.Amount(100, 20000);
    int d = Pick(b, era, kExpAdmin, proj, year), c = payer();
    if (d < 0 || c < 0) return false;
    j->desc = rng_.Chance(50) ? "报销办公用品" : "报销差旅费";
    pair(d, c, amt, j->desc, true);
  } else if (kind < 57) {  // cash withdrawal
    amt = rng_.Amount(1000, 20000);
    int d = Pick(b, era, kCash, proj, year), c = Pick(b, era, kBank, proj, year);
    if (d < 0 || c < 0) return false;
    j->desc = "提取备用金";
    pair(d, c, amt, j->desc, true);
  } else if (kind < 65) {  // personal loan
    amt = rng_.Amount(500, 30000);
    int d = Pick(b, era, kRecvPerson, proj, year), c = Pick(b, era, kCash, proj, year);
    // Loans are paid in cash while there is enough and from the bank otherwise.
    if (!holds(c)) c = Pick(b, era, kBank, proj, year);
    if (d < 0 || c < 0) return false;
    j->desc = "职工借款";
    pair(d, c, amt, j->desc, false);
    funds(kFLoan, kFSource, amt, j->desc);
  } else if (kind < 71) {  // loan reimbursed with an expense claim
    amt = rng_.Amount(500, 20000);
    int d = b.jj ? Pick(b, era, kExpProject, proj, year) : -1;
    if (!b.jj) {
      d = CcidFor(b, ProjectExpense(pidx, era), proj);
    }
    int c = Pick(b, era, kRecvPerson, proj, year);
    // A loan can only be settled if the receivable holds at least the amount; otherwise it would
    // turn into a credit balance.
    if (d < 0 || !holds(c)) return false;
    j->desc = "借款报销冲账";
    pair(d, c, amt, j->desc, false);
    funds(kFSpend, kFLoan, amt, j->desc);
  } else if (kind < 74) {  // contract advance
    amt = rng_.Amount(10000, 200000);
    int d = Pick(b, era, kBank, proj, year), c = Pick(b, era, kPayOther, proj, year);
    if (d < 0 || c < 0) return false;
    j->desc = "收到合同预收款";
    pair(d, c, amt, j->desc, true);
    funds(kFSource, kFAdvance, amt, j->desc);
  } else if (kind < 78) {  // other income
    amt = rng_.Amount(100, 30000);
    int d = Pick(b, era, kBank, proj, year), c = Pick(b, era, kRevOther, proj, year);
    if (d < 0 || c < 0) return false;
    j->desc = "收到其他收入";
    pair(d, c, amt, j->desc, true);
  } else if (kind < 81) {  // business spending
    amt = rng_.Amount(100, 30000);
    int d = Pick(b, era, kExpBusiness, proj, year), c = Pick(b, era, kBank, proj, year);
    if (d < 0 || c < 0) return false;
    j->desc = "经营支出";
    pair(d, c, amt, j->desc, true);
  } else if (kind < 83) {  // fixed asset
    amt = rng_.Amount(5000, 200000);
    int fa = Pick(b, era, kFixed, proj, year), fund = Pick(b, era, kEqFund, proj, year);
    int ex = Pick(b, era, kExpAdmin, proj, year), bank = Pick(b, era, kBank, proj, year);
    if (fa < 0 || fund < 0 || ex < 0 || bank < 0) return false;
    j->desc = "购置设备";
    // Buying equipment takes two balanced pairs: the payment as an expense, and the asset against
    // the equity fund. Both carry the same amount, so the voucher totals twice the price.
    pair(ex, bank, amt, j->desc, true);
    pair(fa, fund, amt, j->desc, false);
  } else if (kind < 88) {  // receivable raised or settled
    amt = rng_.Amount(1000, 50000);
    int r = Pick(b, era, kRecv, proj, year);
    int o = rng_.Chance(50) ? Pick(b, era, kRevOther, proj, year) : Pick(b, era, kBank, proj, year);
    if (r < 0 || o < 0) return false;
    j->desc = "技术服务应收款";
    // Against a revenue account the receivable can only rise. Against the bank it is settled if it
    // holds the amount, and raised otherwise.
    if (ccids_[o - 1000].type == 'R' || !holds(r)) pair(r, o, amt, j->desc, false);
    else pair(o, r, amt, "收回应收款", true);
  } else if (kind < 91) {  // dealings with other units
    amt = rng_.Amount(1000, 50000);
    int r = Pick(b, era, kRecvUnit, proj, year), c = Pick(b, era, kBank, proj, year);
    if (r < 0 || c < 0) return false;
    j->desc = "单位往来款";
    // Lends in at least 60 % of cases, and whenever there is not enough outstanding to collect.
    if (rng_.Chance(60) || !holds(r)) pair(r, c, amt, j->desc, true);
    else pair(c, r, amt, "收回往来款", true);
  } else if (kind < 94) {  // notes
    amt = rng_.Amount(5000, 80000);
    int d = Pick(b, era, kRecvNote, proj, year), c = Pick(b, era, kRevOther, proj, year);
    int e = Pick(b, era, kExpAdmin, proj, year), n = Pick(b, era, kPayNote, proj, year);
    if (d < 0 || c < 0 || e < 0 || n < 0) return false;
    j->desc = "票据业务";
    if (rng_.Chance(50)) pair(d, c, amt, "收到商业汇票", false);
    else pair(e, n, amt, "开出商业汇票", false);
  } else if (kind < 96) {  // prepayment
    amt = rng_.Amount(5000, 100000);
    int d = Pick(b, era, kPrepay, proj, year), c = Pick(b, era, kBank, proj, year);
    if (d < 0 || c < 0) return false;
    j->desc = "预付设备款";
    pair(d, c, amt, j->desc, true);
  } else {  // tax
    amt = rng_.Amount(100, 10000);
    int d = Pick(b, era, kTax, proj, year), c = Pick(b, era, kBank, proj, year);
    // Tax owed is a credit balance, so Current is negative: with 5000 owed it returns -5000, and
    // paying 4000 passes the test. Without the test the tax account could become a debit.
    if (d < 0 || c < 0 || -Current(b.sob_index, d) < amt) return false;  // pays what is owed
    j->desc = "缴纳税金";
    pair(d, c, amt, j->desc, true);
  }
  return true;
}

// Writes one book's ordinary journals for a period, then the fixed monthly cases that the query
// tests rely on. The second part runs only for books marked main and not in period 13.
void Generator::GenerateBook(const Book& b, int year, int month) {
  Era era = EraOf(b, year);
  int n = month == 13 ? 2 : b.journals;
  int last_day = month == 13 ? 31 : DaysIn(year, month);
  std::vector<int> days;
  for (int i = 0; i < n; ++i) days.push_back(static_cast<int>(rng_.Range(1, last_day)));
  // Sorted before the journals are written, so that the voucher numbers of these journals rise
  // with their dates.
  std::sort(days.begin(), days.end());
  // The last months of the last year, period 13 included, leave a fifth of the journals unposted;
  // elsewhere it is 3 %.
  bool late = year == cfg_.years.back() && month >= 11;
  for (int i = 0; i < n; ++i) {
    Journal j;
    j.day = days[i];
    // 70 % by the main preparer, 15 % by each of two colleagues. For the "JJCOA" chart the result
    // is replaced afterwards, but the draws have been made all the same.
    j.creator = rng_.Chance(70) ? ledger::kUserPreparer : (rng_.Chance(50) ? 2002 : 2006);
    if (b.jj) j.creator = ledger::kUserNoSupervisor;
    j.updater = rng_.Chance(90) ? ledger::kUserPoster : 2005;
    j.posted = !rng_.Chance(late ? 20 : 3);
    // A failed attempt may leave lines behind, hence the clearing. After ten failures the journal
    // stays empty and WriteJournal drops it, so a period can have fewer journals than planned.
    for (int tries = 0; tries < 10 && j.lines.empty(); ++tries)
      if (!ManualJournal(b, year, &j)) j.lines.clear();
    if (rng_.Chance(15)) {
      std::string typed = rng_.Pick(handlers_);
      // Lines alternate between debit and credit in most journals, so the typed name stands on the
      // first line and every second one after it, never on all lines.
      for (size_t k = 0; k < j.lines.size(); ++k)
        if (k % 2 == 0) j.lines[k].preparer = typed;
    }
    std::string attach = std::to_string(rng_.Range(0, 6));
    // Zero attachments are stored as NULL and not as "0".
    for (Line& l : j.lines) l.attach = attach == "0" ? "" : attach;
    WriteJournal(b, year, month, j);
  }
  if (!b.main || month == 13) return;
  // Monthly special cases of the main books.
  auto special = [&](Role dr_role, Role cr_role, int64_t amt, const char* desc) {
    // No project is given, so the whole pool of the role is open to the draw. If either account is
    // missing nothing is booked; the amount has then been drawn already.
    int d = Pick(b, era, dr_role, "", year), c = Pick(b, era, cr_role, "", year);
    if (d < 0 || c < 0) return;
    Journal j;
    j.day = 15;
    j.desc = desc;
    j.lines.push_back(Line{d, amt, 0, amt, 0, desc, rng_.Pick(handlers_), "", "", "", 0});
    j.lines.push_back(Line{c, 0, amt, 0, amt, desc, rng_.Pick(handlers_), "", "", "", 0});
    WriteJournal(b, year, month, j);
  };
  // The only journal here that uses the disabled bank accounts. It gives them lines, so a report
  // that drops disabled accounts can be seen to differ from one that does not.
  if (month == 3) special(kBank, kBankDisabled, rng_.Amount(100, 5000), "原账户余额划转");
  if (month == 4 && era == kNew) special(kBankOdd, kBank, rng_.Amount(1000, 9000), "转入临时存款户");
  // May takes back at most 1,000 yuan after rounding, and April put in at least that much.
  if (month == 5 && era == kNew) special(kBank, kBankOdd, rng_.Amount(100, 900), "临时存款户划回");
  if (month == 2 || month == 8) CashSpecials(b, year, month);
  // The first project spends on every project expense account in the year, more
  // accounts than one column page of the project ledgers holds.
  if (!b.jj) {
    // Two accounts a month in a fixed order: January takes positions 2 and 3, December 24 and 25,
    // modulo the pool size. Together these are 24 neighbouring positions, so a pool of up to 24
    // accounts is fully covered each year.
    const auto& pool = main_.pool[era][kExpProject];
    const std::string& proj = detail_projects_[0];
    int bank = Pick(b, era, kBank, "", year);
    int fs = Pick(b, kNine, kFSpend, proj, year), fsrc = Pick(b, kNine, kFSource, proj, year);
    // Without a bank account the loop does not start, and no random amount is drawn.
    for (int k = 0; k < 2 && bank >= 0; ++k) {
      int d = CcidFor(b, pool[(static_cast<size_t>(month) * 2 + k) % pool.size()], proj);
      int64_t amt = rng_.Amount(200, 5000);
      Journal j;
      j.day = 25;
      j.desc = "课题专项支出";
      j.lines.push_back(Line{d, amt, 0, amt, 0, j.desc, rng_.Pick(handlers_), "", "", "", 0});
      j.lines.push_back(Line{bank, 0, amt, 0, amt, j.desc, rng_.Pick(handlers_), "", "", "", 0});
      // The fund lines are part of the same journal here, and they have no handler.
      if (fs >= 0 && fsrc >= 0) {
        j.lines.push_back(Line{fs, amt, 0, amt, 0, j.desc, "", "", "", "", 0});
        j.lines.push_back(Line{fsrc, 0, amt, 0, amt, j.desc, "", "", "", "", 0});
      }
      WriteJournal(b, year, month, j);
    }
  }
  // Dealings with other units: the values valid in the year (dated from 2007, or ended 2006).
  if (month == 6) special(kRecvUnit, kBank, rng_.Amount(1000, 9000), "单位往来款");
  // A receipt in US dollars, booked with a fee in CNY under the same voucher number.
  if (!b.jj) {
    int usd = Pick(b, era, kBankUsd, "", year), rev = Pick(b, era, kRevOther, "", year);
    int fee = Pick(b, era, kExpAdmin, "", year), bank = Pick(b, era, kBank, "", year);
    if (usd >= 0 && rev >= 0 && fee >= 0 && bank >= 0) {
      int64_t dollars = rng_.Amount(1000, 20000);
      // A fixed rate of 6.5 in integer arithmetic: 100000 cents of dollars become 650000 cents of
      // yuan. Fractions of a cent are cut off, and both lines use the same result, so they
      // balance.
      int64_t yuan = dollars * 65 / 10;
      Journal u;
      u.day = 20;
      u.currency = "USD";
      u.desc = "收到美元合作经费";
      u.lines.push_back(Line{usd, yuan, 0, dollars, 0, u.desc, "", "", "", "", 0});
      u.lines.push_back(Line{rev, 0, yuan, 0, dollars, u.desc, "", "", "", "", 0});
      int64_t batch = 0;
      WriteJournal(b, year, month, u, &batch);
      Journal f;
      f.day = 20;
      f.desc = "外汇手续费";
      // Must come after the first WriteJournal call, which assigns the number. Two headers then
      // share one voucher number, so a voucher cannot be identified with a single header.
      f.voucher = u.voucher;
      int64_t c = rng_.Amount(10, 200);
      f.lines.push_back(Line{fee, c, 0, c, 0, f.desc, "", "", "", "", 0});
      f.lines.push_back(Line{bank, 0, c, 0, c, f.desc, "", "", "", "", 0});
      WriteJournal(b, year, month, f, &batch);
    }
  }
  // Budget and encumbrance journals: actual flag 'B' and 'E', never in actual balances.
  if (month == 1 || month == 7) {
    // Both kinds carry debit lines only, so their totals do not balance, unlike those of actual
    // journals.
    for (char flag : {'B', 'E'}) {
      Journal j;
      j.actual = std::string(1, flag);
      j.category = flag == 'B' ? "Budget" : "Adjustment";
      j.desc = flag == 'B' ? "年度预算" : "合同保留款";
      j.day = 2;
      for (int k = 0; k < 3; ++k) {
        int d = Pick(b, era, kExpAdmin, "", year);
        // Without an account the journal stays empty and is not written.
        if (d < 0) break;
        int64_t a = rng_.Amount(10000, 500000);
        j.lines.push_back(Line{d, a, 0, a, 0, j.desc, "", "", "", "", 0});
      }
      WriteJournal(b, year, month, j);
    }
  }
}

// Two journals in one batch: salaries booked as owed, then paid out. The first debits every salary
// account of the chart and credits the payable; the second clears the payable through the bank and
// the withheld tax.
void Generator::Payroll(const Book& b, int year, int month) {
  Era era = EraOf(b, year);
  const auto& pool = VsOf(b).pool[era][kExpSalary];
  int pay = Pick(b, era, kPayroll, "", year), bank = Pick(b, era, kBank, "", year);
  int tax = Pick(b, era, kTax, "", year);
  if (pool.empty() || pay < 0 || bank < 0) return;
  Journal j;
  j.source = "Payroll";
  j.category = "Payroll";
  j.desc = std::to_string(month) + "月工资";
  j.day = 10;
  int64_t total = 0;
  for (int acct : pool) {
    // One amount per account; the large size pays four times as much through the same number of
    // lines.
    int64_t a = rng_.Amount(20000, 200000) * (size_ == Size::kLarge ? 4 : 1);
    total += a;
    j.lines.push_back(Line{CcidFor(b, acct, ""), a, 0, a, 0, j.desc, "人事处", "", "", "", 0});
  }
  // A wrong amount booked on the first salary account and reversed: that account has two
  // debits and a credit of the same date, handler and description in the voucher.
  const int64_t kMisbooked = 12345;
  // Copied from the first salary line, so date, handler and description are equal and only the
  // amounts differ. The pair cancels out and is not in `total`, so the credit to the payable still
  // matches.
  Line wrong = j.lines.front();
  wrong.dr = wrong.edr = kMisbooked;
  Line reversal = wrong;
  reversal.dr = reversal.edr = 0;
  reversal.cr = reversal.ecr = kMisbooked;
  j.lines.push_back(wrong);
  j.lines.push_back(reversal);
  j.lines.push_back(Line{pay, 0, total, 0, total, j.desc, "人事处", "", "", "", 0});
  for (Line& l : j.lines) l.attach = "2";
  // Remembered without a further draw for the supplementary payroll of the same month.
  payroll_ccids_[b.sob_index] = {wrong.ccid, pay};
  int64_t batch = 0;
  WriteJournal(b, year, month, j, &batch);
  Journal p;
  p.source = "Payroll";
  p.category = "Payroll";
  p.desc = "发放" + std::to_string(month) + "月工资";
  p.day = 10;
  // A tenth goes to tax: from 1000000 cents 100000 are withheld and 900000 leave the bank. Without
  // a tax account the whole sum is paid out and no tax line is written.
  int64_t withheld = tax >= 0 ? total / 10 : 0;
  p.lines.push_back(Line{pay, total, 0, total, 0, p.desc, "人事处", "", "", "", 0});
  p.lines.push_back(Line{bank, 0, total - withheld, 0, total - withheld, p.desc, "人事处", "", "", "", 0});
  if (withheld) p.lines.push_back(Line{tax, 0, withheld, 0, withheld, "代扣个人所得税", "人事处", "", "", "", 0});
  // Joins the batch whose id the first call stored.
  WriteJournal(b, year, month, p, &batch);
}

// Lines on the cash values the cash reports leave out (disabled, outside their dates):
// received in February, paid out in August, so that they hold nothing at the year end;
// fixed amounts and no random draw, so the rest of the ledger stays as it is.
void Generator::CashSpecials(const Book& b, int year, int month) {
  Era era = EraOf(b, year);
  const ValueSetAccounts& vs = VsOf(b);
  const auto& rev = vs.pool[era][kRevOther];
  if (rev.empty()) return;
  // The first account of the pool instead of a drawn one, which leaves the random stream
  // untouched.
  int other = CcidFor(b, rev.front(), "");
  const bool in = month == 2;
  const std::string& handler = handlers_.front();
  Journal j;
  j.day = 12;
  j.desc = in ? "收到零星现金" : "零星现金转出";
  // The amounts are 21000, 22000 and so on, in the order the accounts are met. February and August
  // walk the same accounts in the same order, so each gets back exactly what it received.
  int64_t amt = 20000;
  for (Role role : {kCashDisabled, kCashDated}) {
    for (int acct : vs.pool[era][role]) {
      const Account& a = vs.accounts[acct];
      // The same date rules as in Pick, so these accounts have lines only in years when they are
      // valid.
      if (era != kNew && !a.start.empty() && std::stoi(a.start.substr(0, 4)) > year) continue;
      if (!a.end.empty() && std::stoi(a.end.substr(0, 4)) < year) continue;
      int cash = CcidFor(b, acct, "");
      amt += 1000;
      j.lines.push_back(Line{in ? cash : other, amt, 0, amt, 0, j.desc, handler, "", "", "", 0});
      j.lines.push_back(Line{in ? other : cash, 0, amt, 0, amt, j.desc, handler, "", "", "", 0});
    }
  }
  WriteJournal(b, year, month, j);
}

// A payroll journal entered and not posted: it stays out of the balances.
void Generator::UnpostedPayroll(const Book& b, int year, int month) {
  // The combinations of this month's payroll: no random draw, so the rest of the ledger
  // stays as it is.
  auto it = payroll_ccids_.find(b.sob_index);
  // No payroll has run for these books, so there are no combinations to use.
  if (it == payroll_ccids_.end()) return;
  auto [ccid, pay] = it->second;
  Journal j;
  j.source = "Payroll";
  j.category = "Payroll";
  j.desc = "补发" + std::to_string(month) + "月工资";
  j.day = 28;
  j.posted = false;
  // In cents: 3,000 yuan of salary and 500 yuan booked and reversed. Debits of 350000 meet credits
  // of 50000 and 300000.
  const int64_t a = 300000, c = 50000;
  j.lines.push_back(Line{ccid, a, 0, a, 0, j.desc, "人事处", "", "", "3", 0});
  j.lines.push_back(Line{ccid, c, 0, c, 0, j.desc, "人事处", "", "", "3", 0});
  j.lines.push_back(Line{ccid, 0, c, 0, c, j.desc, "人事处", "", "", "3", 0});
  j.lines.push_back(Line{pay, 0, a, 0, a, j.desc, "人事处", "", "", "3", 0});
  WriteJournal(b, year, month, j);
}

// Moves the revenue and expense balances of the books' unit into the surplus account.
void Generator::CarryForward(const Book& b, int year, int month) {
  Era era = EraOf(b, year);
  // One surplus account serves both journals. If none is found nothing is closed, and the balances
  // wait for CloseYear.
  int surplus = Pick(b, era, kEqSurplus, "", year);
  if (surplus < 0) return;
  int64_t batch = 0;
  for (char type : {'R', 'E'}) {
    Journal j;
    j.source = "Carry Forward";
    j.category = "Carry Forward";
    j.desc = type == 'R' ? "结转本期收入" : "结转本期支出";
    j.day = 31;
    int64_t sum = 0;
    for (size_t i = 0; i < ccids_.size(); ++i) {
      const Ccid& c = ccids_[i];
      // Restricted to the book's own unit, because another unit of the same set of books is
      // carried forward by its own book. Project funds are excluded; they close only at year end,
      // into their own account.
      if (c.type != type || c.summary || c.unit != b.unit || c.chart != b.chart || c.era == kNine)
        continue;
      int id = static_cast<int>(i) + 1000;
      int64_t bal = Current(b.sob_index, id);  // debit minus credit
      if (bal == 0) continue;
      // Books the balance away on the opposite side. Revenue of 500 stands at -500, so it is
      // debited with 500; the sum of -500 then credits the surplus with 500.
      if (bal > 0) j.lines.push_back(Line{id, 0, bal, 0, bal, j.desc, "", "", "", "", 0});
      else j.lines.push_back(Line{id, -bal, 0, -bal, 0, j.desc, "", "", "", "", 0});
      sum += bal;
    }
    if (j.lines.empty()) continue;
    // If the closed balances cancel out there is nothing for the surplus account, and the journal
    // balances without this line.
    if (sum > 0) j.lines.push_back(Line{surplus, sum, 0, sum, 0, j.desc, "", "", "", "", 0});
    else if (sum < 0) j.lines.push_back(Line{surplus, 0, -sum, 0, -sum, j.desc, "", "", "", "", 0});
    // A debit to the surplus account and its reversal, with the same description.
    const int64_t kMisbooked = 6789;
    // The pair adds 67.89 to both sides of the surplus account and changes no balance. Reports
    // that show turnover see it, those that show balances do not.
    j.lines.push_back(Line{surplus, kMisbooked, 0, kMisbooked, 0, j.desc, "", "", "", "1", 0});
    j.lines.push_back(Line{surplus, 0, kMisbooked, 0, kMisbooked, j.desc, "", "", "", "1", 0});
    int cm = month == 13 ? 12 : month;
    // Replaces the day set above with the true last day: 30 June or 31 December.
    j.day = DaysIn(year, cm);
    WriteJournal(b, year, month, j, &batch);
  }
}

// In period 13 of the last old year the old codes' balances move to the new chart.
void Generator::Conversion(const Book& b, int year) {
  // From old to new level-1 codes. Several old codes may share a new one, as 301 and 302 do. A
  // balance under a code that is not listed stays where it is.
  static const std::map<std::string, std::string> kMap = {
      {"101", "1001"}, {"102", "1002"}, {"103", "1011"}, {"105", "1211"}, {"106", "1212"},
      {"108", "1215"}, {"110", "1213"}, {"117", "1601"}, {"202", "2301"}, {"203", "2302"},
      {"207", "2305"}, {"208", "2201"}, {"210", "2101"}, {"301", "3101"}, {"302", "3101"},
      {"306", "3001"}, {"401", "4001"}, {"405", "4101"}, {"409", "4609"}, {"504", "5001"},
      {"505", "5101"}};
  // A journal has a single currency, so accounts with dollar amounts are moved in a second
  // journal.
  Journal cny, usd;
  cny.source = usd.source = "Other";
  cny.category = usd.category = "Conversion";
  cny.desc = usd.desc = "新旧制度衔接";
  usd.currency = "USD";
  // Fixed before the loop, because CcidFor appends the new combinations to the same vector; they
  // are not to be visited.
  size_t n = ccids_.size();
  for (size_t i = 0; i < n; ++i) {
    // A copy and not a reference, as CcidFor below can move the vector's contents.
    Ccid c = ccids_[i];
    if (c.era != kOld || c.unit != b.unit || c.chart != b.chart || c.summary) continue;
    int id = static_cast<int>(i) + 1000;
    int64_t bal = Current(b.sob_index, id);
    int64_t ebal = 0;
    auto u = usd_[b.sob_index].find(id);
    bool is_usd = u != usd_[b.sob_index].end();
    if (is_usd) ebal = u->second.dr + u->second.ndr - u->second.cr - u->second.ncr;
    // An account can be at zero in yuan and still hold dollars, so both must be zero before it is
    // skipped.
    if (bal == 0 && ebal == 0) continue;
    const Account& a = main_.accounts[c.acct];
    auto m = kMap.find(a.code.substr(0, 3));
    if (m == kMap.end()) continue;
    // The new detail account of the same role under the mapped level-1 account.
    std::vector<int> cands;
    // First the new accounts of the same role under the mapped code; if there are none, any role
    // under that code will do.
    for (int k : main_.pool[kNew][a.role])
      if (main_.accounts[k].code.compare(0, 4, m->second) == 0) cands.push_back(k);
    if (cands.empty())
      for (int r = 0; r < kRoleCount; ++r)
        for (int k : main_.pool[kNew][r])
          if (main_.accounts[k].code.compare(0, 4, m->second) == 0) cands.push_back(k);
    if (cands.empty()) continue;
    // The hash of the old code selects the target, so each old account always moves to the same
    // new one without a random draw. The project goes along where the new account carries one.
    int target = CcidFor(b, cands[Fnv(a.code) % cands.size()], c.project);
    Journal& j = is_usd ? usd : cny;
    int64_t e = is_usd ? ebal : bal;
    // The sign of the CNY balance decides the accounted side, the sign of the entered balance its
    // own side. With 650 yuan and 100 dollars the target is debited with both and the old account
    // credited with both.
    if (bal >= 0) {
      j.lines.push_back(Line{target, bal, 0, e > 0 ? e : 0, e < 0 ? -e : 0, j.desc, "", "", "", "", 0});
      j.lines.push_back(Line{id, 0, bal, e < 0 ? -e : 0, e > 0 ? e : 0, j.desc, "", "", "", "", 0});
    } else {
      j.lines.push_back(Line{target, 0, -bal, e > 0 ? e : 0, e < 0 ? -e : 0, j.desc, "", "", "", "", 0});
      j.lines.push_back(Line{id, -bal, 0, e < 0 ? -e : 0, e > 0 ? e : 0, j.desc, "", "", "", "", 0});
    }
  }
  int64_t batch = 0;
  WriteJournal(b, year, 13, cny, &batch);
  WriteJournal(b, year, 13, usd, &batch);
}

// ---- Payables -----------------------------------------------------------------------------

void Generator::Payables(const Book& b, int year, int month) {
  // Writes one month of payables for a book: payments that have become due, new documents, then
  // claims that settle earlier advances. Each document goes into the AP tables and, when
  // transferred, into a matching ledger journal.
  Era era = EraOf(b, year);
  const int org = b.jj ? ledger::kOrgJJ : ledger::kOrgMain;
  std::string period = PeriodName(year, month);
  const auto& plist = b.jj ? jj_detail_projects_ : detail_projects_;
  // Returns the code and hands back the position as well, which ProjectExpense and later claims
  // need.
  auto pick_project = [&](size_t* pi) {
    *pi = static_cast<size_t>(rng_.Range(0, static_cast<int64_t>(plist.size()) - 1));
    return plist[*pi];
  };
  // The project's spending accounts (the "JJCOA" chart: any of its project accounts).
  auto expense_for = [&](size_t pi, const std::string& proj) {
    if (b.jj) return Pick(b, era, kExpProject, proj, year);
    return CcidFor(b, ProjectExpense(pi, era), proj);
  };
  char batch_name[64];
  std::snprintf(batch_name, sizeof batch_name, "AP-%s-%04d%02d", b.unit.c_str(), year, month);
  int64_t ap_batch = next_ap_batch_++;
  db_.Exec("INSERT INTO AP_BATCHES_ALL (BATCH_ID,BATCH_NAME,BATCH_DATE,ORG_ID,CREATED_BY,CREATION_DATE) VALUES (" +
           std::to_string(ap_batch) + ",'" + batch_name + "','" + Date(year, month, 1) + "'," +
           std::to_string(org) + "," + std::to_string(ledger::kUserPreparer) + ",'" +
           Date(year, month, 1) + "')");
  // All payables journals of this book and month share one ledger batch; the first that is written
  // fills in the id.
  int64_t gl_batch = 0;
  // Voucher numbers of the payables documents, unique over all books.
  int64_t seq_base = (b.jj ? 900000000LL : 0) + static_cast<int64_t>(year % 100) * 1000000 + month * 10000;
  // Counts accounting events. March 2015 starts at 15030001, the "JJCOA" books at 915030001, so
  // numbers stay apart as long as a month has fewer than 10000 events.
  int seq = 0;

  // One accounting event: an AE header with its lines, mirrored into a GL journal.
  struct AeLine {
    int ccid;
    int64_t dr, cr;
    std::string table;
    int64_t source;
    std::string desc;
  };
  // Writes the AE header and lines and, if `to_gl`, a ledger journal with the same lines. All
  // lines of the event share one document number. The error code goes to the header and to the one
  // line chosen by `error_line`, counted from 1.
  auto account = [&](int day, const std::string& category, const std::string& ref6,
                     const Vendor& v, int64_t invoice_id, const std::string& inv_num,
                     int64_t check_id, int64_t check_no, const std::string& handler,
                     std::vector<AeLine> lines, bool to_gl, const std::string& error,
                     int error_line = 1) {
    int64_t hid = next_ae_header_++;
    std::string date = Date(year, month, day);
    int64_t docseq = seq_base + (++seq);
    db_.Exec("INSERT INTO AP_AE_HEADERS_ALL (AE_HEADER_ID,SET_OF_BOOKS_ID,ORG_ID,AE_CATEGORY,"
             "ACCOUNTING_DATE,PERIOD_NAME,GL_TRANSFER_FLAG,ACCOUNTING_ERROR_CODE,CREATION_DATE) VALUES (" +
             std::to_string(hid) + "," + std::to_string(b.sob) + "," + std::to_string(org) +
             ",'" + category + "','" + date + "','" + period + "','" + (to_gl ? "Y" : "N") + "'," +
             (error.empty() ? "NULL" : "'" + error + "'") + ",'" + date + "')");
    Journal j;
    j.source = "Payables";
    j.category = category;
    j.desc = (ref6 == "AP Invoices" ? "应付发票 " : "付款 ") + inv_num;
    j.day = day;
    j.creator = ledger::kUserPreparer;
    int n = 0;
    for (const AeLine& l : lines) {
      // The number both sides share: it is stored in the AE line and in the ledger line, and
      // joining on it leads from a voucher to its document. An event that is not transferred uses
      // up numbers too, but stores NULL.
      int64_t link = next_link_++;
      int64_t lid = next_ae_line_++;
      ++n;
      // The debit or credit type follows the side with an amount. The check line gets no invoice
      // number, and the handler appears, behind a "P", only on payments.
      ins_ae_line_->Row(lid, hid, n, l.dr ? "DEBIT" : "CREDIT", org, l.ccid, "CNY",
                        CentsOrNull(l.dr), CentsOrNull(l.cr), CentsOrNull(l.dr), CentsOrNull(l.cr),
                        l.table, l.source, v.id, kNull, l.desc, n == error_line ? error : std::string(),
                        to_gl ? Some(link) : OptInt{}, 1, docseq, v.name, std::to_string(invoice_id),
                        check_id ? std::to_string(check_id) : std::string(),
                        check_no ? std::to_string(check_no) : std::string(),
                        l.table == "AP_CHECKS" ? std::string() : inv_num, ref6,
                        ref6 == "AP Payments" ? "P" + handler : std::string(), kNull, kNull, kNull,
                        date);
      ++stats_.ap_lines;
      if (to_gl)
        j.lines.push_back(Line{l.ccid, l.dr, l.cr, l.dr, l.cr, l.desc, handler, "", "", "1", link});
    }
    // The journal is posted by default, so a transferred event changes the ledger balances at
    // once.
    if (to_gl) WriteJournal(b, year, month, j, &gl_batch);
  };
  auto pay_ccid = [&]() { return Pick(b, era, kPay, "", year); };
  auto bank_ccid = [&]() { return Pick(b, era, kBank, "", year); };
  auto new_invoice = [&](const Vendor& v, const char* type, const std::string& num, int64_t amount,
                         int day, const char* status, int64_t paid, const std::string& handler) {
    // Writes only the invoice row and returns its id; distributions and accounting are up to the
    // caller. `paid` and `status` are given separately and have to fit together.
    int64_t id = next_invoice_++;
    std::string date = Date(year, month, day);
    ins_invoice_->Row(id, num, v.id, ap_batch, b.sob, org, type, "CNY", "CNY",
                      Cents(amount), Cents(paid), date, date, status, std::string(type) + " " + num,
                      kNull, handler, kNull, std::to_string(rng_.Range(1, 5)), kNull, kNull,
                      ledger::kUserPreparer, date, ledger::kUserPoster, date);
    return id;
  };
  auto new_dist = [&](int64_t invoice, int line, const char* type, int64_t amount, int ccid,
                      int day, int64_t prepay, const char* reversal, const char* posted) {
    // Amounts may be negative, as in reversals and applied advances. A `prepay` of 0 is stored as
    // NULL, and the posted flag fills both posting columns.
    int64_t id = next_dist_++;
    ins_dist_->Row(id, invoice, line, type, b.sob, org, Cents(amount),
                   Date(year, month, day), period, ccid, NonZero(prepay), reversal,
                   posted, posted, kNull, ledger::kUserPreparer, Date(year, month, day));
    return id;
  };
  auto pay_invoice = [&](int64_t invoice, const Vendor& v, const std::string& inv_num,
                         int64_t amount, int liab, int day) {
    // Records check, payment and accounting for one invoice. It does not touch the invoice's own
    // status, so callers either created it as paid or update it afterwards.
    int64_t check = next_check_++;
    // A number apart from the id: check 1 has number 100001, so the two columns cannot be mistaken
    // for each other in a join.
    int64_t check_no = 100000 + check;
    std::string date = Date(year, month, day);
    std::string handler = rng_.Pick(handlers_);
    ins_check_->Row(check, check_no, v.id, v.name, "工商银行基本存款户", Cents(amount), date, "CNY",
                    "NEGOTIABLE", org, kNull, std::to_string(rng_.Range(1, 4)), kNull,
                    kNull, kNull, ledger::kUserPreparer, date, ledger::kUserPoster, date);
    int64_t ip = next_payment_++;
    ins_payment_->Row(ip, invoice, check, b.sob, org, Cents(amount), date, period,
                      "Y", kNull, liab, ledger::kUserPreparer, date);
    int bank = bank_ccid();
    if (bank < 0) return;
    account(day, "Payments", "AP Payments", v, invoice, inv_num, check, check_no, handler,
            {{liab, amount, 0, "AP_INVOICE_PAYMENTS", ip, "支付 " + inv_num},
             {bank, 0, amount, "AP_CHECKS", check, "支付 " + inv_num}},
            true, "");
  };

  // Payments that fall due this month (within the same chart).
  std::vector<PendingPay> keep;
  for (const PendingPay& p : pending_) {
    // Everything of other books or not yet due is kept. What is due is paid only if it was booked
    // in the same era: after the change of chart the invoice drops out and stays unpaid, since its
    // liability combination has an old code.
    if (p.sob != b.sob || p.due > month_index_) {
      keep.push_back(p);
    } else if (p.era == era) {
      pay_invoice(p.invoice, vendors_[p.vendor], p.inv_num, p.amount, p.pay_ccid,
                  static_cast<int>(rng_.Range(5, 25)));
      // Sets the full invoice amount, also where this payment covers only the rest of a claim
      // whose first part was settled by an advance.
      db_.Exec("UPDATE AP_INVOICES_ALL SET PAYMENT_STATUS_FLAG='Y', AMOUNT_PAID=INVOICE_AMOUNT "
               "WHERE INVOICE_ID=" + std::to_string(p.invoice));
    }
  }
  pending_ = keep;

  for (int k = 0; k < cfg_.ap_docs; ++k) {
    int day = static_cast<int>(rng_.Range(1, DaysIn(year, month)));
    int vi = static_cast<int>(rng_.Range(0, static_cast<int64_t>(vendors_.size()) - 1));
    const Vendor& v = vendors_[vi];
    std::string handler = rng_.Pick(handlers_);
    int liab = pay_ccid();
    if (liab < 0) return;
    char num[32];
    // Two of three documents for a staff member are advances; every third one, and all for other
    // vendors, are ordinary invoices.
    if (v.type == "EMPLOYEE" && k % 3 != 2) {
      // An advance to a member of staff: a prepayment, paid at once, applied later.
      std::snprintf(num, sizeof num, "YF%02d%02d%04d", year % 100, month, k + 1);
      size_t pi = 0;
      std::string proj = pick_project(&pi);
      int recv = Pick(b, era, kRecvPerson, proj, year);
      if (recv < 0) continue;
      int64_t amt = rng_.Amount(1000, 30000);
      // Entered as fully paid, because the payment follows a few lines below and does not update
      // the invoice.
      int64_t inv = new_invoice(v, "PREPAYMENT", num, amt, day, "Y", amt, handler);
      // The switch is shared by all books and reset each year, so the first suitable advance from
      // March on takes it, in whichever book it occurs.
      bool unposted = want_unposted_ && month >= 3;  // accounted, not transferred
      if (unposted) want_unposted_ = false;
      int64_t dist = new_dist(inv, 1, "ITEM", amt, recv, day, 0, "", unposted ? "N" : "Y");
      // Once a year an error code on the receivable line of a transferred prepayment.
      bool error = !unposted && want_error_recv_ && month >= 5;
      if (error) want_error_recv_ = false;
      // First the advance is owed: receivable against liability. The payment after it clears the
      // liability, which leaves the receivable open until a claim settles it.
      account(day, "Purchase Invoices", "AP Invoices", v, inv, num, 0, 0, handler,
              {{recv, amt, 0, "AP_INVOICE_DISTRIBUTIONS", dist, "预付 " + std::string(num)},
               {liab, 0, amt, "AP_INVOICES", inv, "预付 " + std::string(num)}},
              !unposted, error ? "AP_INVALID_ACCOUNT" : "");
      // The day after, but never beyond the end of the month, as the period is fixed.
      pay_invoice(inv, v, num, amt, liab, std::min(day + 1, DaysIn(year, month)));
      // Every fourth document is never claimed and stays open. The others fall due one or two
      // months later, because k % 3 is 0 or 1 in this branch.
      if (k % 4 != 3) prepays_.push_back({b.sob, dist, vi, amt, recv, proj, pi, month_index_ + 1 + k % 3, era});
    } else {
      // A supplier's invoice for project spending; paid now, later or never.
      std::snprintf(num, sizeof num, "INV%02d%02d%04d", year % 100, month, k + 1);
      size_t pi = 0;
      std::string proj = pick_project(&pi);
      int exp = expense_for(pi, proj);
      if (exp < 0) continue;
      int64_t amt = rng_.Amount(2000, 80000);
      bool reversed = want_reversal_ && month >= 2;
      if (reversed) want_reversal_ = false;
      int64_t inv = new_invoice(v, "STANDARD", num, amt, day, "N", 0, handler);
      std::vector<AeLine> lines;
      int64_t d1 = new_dist(inv, 1, "ITEM", amt, exp, day, 0, "", "Y");
      lines.push_back({exp, amt, 0, "AP_INVOICE_DISTRIBUTIONS", d1, "采购 " + std::string(num)});
      if (reversed) {
        // A distribution entered and reversed: both carry REVERSAL_FLAG 'Y'.
        int64_t r1 = new_dist(inv, 2, "ITEM", 1000 * 100, exp, day, 0, "Y", "Y");
        int64_t r2 = new_dist(inv, 3, "ITEM", -1000 * 100, exp, day, 0, "Y", "Y");
        lines.push_back({exp, 1000 * 100, 0, "AP_INVOICE_DISTRIBUTIONS", r1, "错录"});
        lines.push_back({exp, 0, 1000 * 100, "AP_INVOICE_DISTRIBUTIONS", r2, "冲销错录"});
      }
      lines.push_back({liab, 0, amt, "AP_INVOICES", inv, "应付 " + std::string(num)});
      bool error = want_error_ && month >= 4;
      if (error) want_error_ = false;
      // Once a year, on another invoice, an error code on the payable (last) line.
      bool pay_error = !error && want_error_pay_ && month >= 6;
      if (pay_error) want_error_pay_ = false;
      account(day, "Purchase Invoices", "AP Invoices", v, inv, num, 0, 0, handler, lines, true,
              error || pay_error ? "AP_INVALID_ACCOUNT" : "",
              pay_error ? static_cast<int>(lines.size()) : 1);
      // 0 is paid within two days, 1 and 2 are paid that many months later, and 3 is never paid.
      int when = static_cast<int>(rng_.Range(0, 3));
      if (when == 0) {
        pay_invoice(inv, v, num, amt, liab, std::min(day + 2, DaysIn(year, month)));
        db_.Exec("UPDATE AP_INVOICES_ALL SET PAYMENT_STATUS_FLAG='Y', AMOUNT_PAID=INVOICE_AMOUNT "
                 "WHERE INVOICE_ID=" + std::to_string(inv));
      } else if (when < 3) {
        pending_.push_back({b.sob, inv, vi, amt, liab, month_index_ + when, era, num});
      }
    }
  }

  // Expense claims that settle earlier advances (same chart only).
  std::vector<Prepay> left;
  for (const Prepay& p : prepays_) {
    // The list holds the advances of all books, so those of another book have to be carried over
    // untouched.
    if (p.sob != b.sob) {
      left.push_back(p);
      continue;
    }
    // Not yet due: kept. Booked under the old chart while the new one is in use: dropped, and the
    // advance stays unclaimed.
    if (p.due > month_index_ || p.era != era) {
      if (p.era == era) left.push_back(p);
      continue;
    }
    const Vendor& v = vendors_[p.vendor];
    char num[32];
    // Numbered after the advance it settles, using the last four digits of its distribution id.
    std::snprintf(num, sizeof num, "BX%02d%02d%04lld", year % 100, month,
                  static_cast<long long>(p.dist % 10000));
    int day = static_cast<int>(rng_.Range(1, DaysIn(year, month)));
    int exp = expense_for(p.project_index, p.project);
    if (exp < 0) continue;
    int liab = pay_ccid();
    // Half of the claims exceed the advance. For an advance of 1000 and an extra of 200 the
    // expense is debited with 1200, the receivable credited with 1000 and the liability with 200.
    int64_t extra = rng_.Chance(50) ? rng_.Amount(100, 3000) : 0;
    int64_t total = p.amount + extra;
    std::string handler = rng_.Pick(handlers_);
    // The applied advance counts as paid from the start. With an extra the invoice stays open
    // until that part is paid.
    int64_t inv = new_invoice(v, "STANDARD", num, total, day, extra ? "N" : "Y", p.amount, handler);
    int64_t d1 = new_dist(inv, 1, "ITEM", total, exp, day, 0, "", "Y");
    // The negative distribution takes the advance off the invoice and names the distribution it
    // came from; it uses the receivable of the advance and not a newly drawn one.
    int64_t d2 = new_dist(inv, 2, "PREPAY", -p.amount, p.recv_ccid, day, p.dist, "", "Y");
    std::vector<AeLine> lines = {
        {exp, total, 0, "AP_INVOICE_DISTRIBUTIONS", d1, "报销 " + std::string(num)},
        {p.recv_ccid, 0, p.amount, "AP_INVOICE_DISTRIBUTIONS", d2, "冲借款 " + std::string(num)}};
    if (extra) lines.push_back({liab, 0, extra, "AP_INVOICES", inv, "应付 " + std::string(num)});
    account(day, "Purchase Invoices", "AP Invoices", v, inv, num, 0, 0, handler, lines, true, "");
    // Only the extra amount is still to be paid, in the following month.
    if (extra) pending_.push_back({b.sob, inv, p.vendor, extra, liab, month_index_ + 1, era, num});
  }
  prepays_ = left;
}

// ---- Balances ---------------------------------------------------------------------------------

void Generator::WriteSummaryCombinations() {
  // Creates the combinations that hold totals. `book` is a position in books_, so that list must
  // be filled first and keep its order.
  struct Def {
    int book;
    const char* prefix;
    Era era;
  };
  const Def defs[] = {{0, "102", kOld}, {0, "504", kOld}, {0, "1002", kNew},
                      {0, "5001", kNew}, {3, "232", kJJ}};
  for (const Def& d : defs) {
    const Book& b = books_[d.book];
    int acct = VsOf(b).Find(d.prefix);
    if (acct < 0) continue;
    const Account& a = VsOf(b).accounts[acct];
    int id = static_cast<int>(ccids_.size()) + 1000;
    // Added to ccids_ to keep ids and positions in step, but not to the lookup by key, so no
    // journal is booked on it. "T" stands where a detail combination has a value.
    ccids_.push_back(Ccid{b.chart, b.unit, a.code, "T", acct, a.type, d.era, true});
    if (b.jj)
      ins_ccid_->Row(id, b.chart, a.type, "Y", "Y", "N", 1, b.unit, "T", a.code, "T", kNull, kNull,
                     "2005-01-01 00:00:00");
    else
      ins_ccid_->Row(id, b.chart, a.type, "Y", "Y", "N", 1, b.unit, "T", a.code, "T", "T", "T",
                     "2005-01-01 00:00:00");
    ++stats_.combinations;
    // The prefix is kept so that details created at any later time are still included.
    summaries_.push_back({id, b.sob_index, b.unit, d.prefix, d.era, b.chart});
  }
}

// Writes the balance rows of a period and makes its movement part of the next opening balance. It
// has to run once per period, after all its journals: a second call would write the same period
// again with no movement.
void Generator::EmitBalances(int year, int month) {
  const int sobs[3] = {ledger::kSobMain, ledger::kSobSecond, ledger::kSobJJ};
  std::string period = PeriodName(year, month);
  std::string now = Date(year, month == 13 ? 12 : month, 28);
  auto row = [&](int s, int ccid, const char* cur, const char* flag, const Bal& b) {
    ins_balance_->Row(sobs[s], ccid, cur, period, flag, NonZero(flag[0] == 'B' ? 1001 : 0),
                      NonZero(flag[0] == 'E' ? 1000 : 0), kNull, kNull, "Month", year, month, Cents(b.ndr),
                      Cents(b.ncr), Cents(b.dr), Cents(b.cr), now);
    ++stats_.balance_rows;
  };
  for (int s = 0; s < 3; ++s) {
    // Summary combinations carry the sums of their detail combinations.
    for (const SummaryCcid& sc : summaries_) {
      // Computed before the detail loop below, which clears the movement; in the other order the
      // totals would lose it.
      if (sc.s != s) continue;
      Bal sum;
      for (size_t i = 0; i < ccids_.size(); ++i) {
        const Ccid& c = ccids_[i];
        if (c.summary || c.era != sc.era || c.unit != sc.unit || c.chart != sc.chart ||
            c.account.compare(0, sc.prefix.size(), sc.prefix) != 0)
          continue;
        // Balance arrays grow only when needed, so later combinations have no amounts in these
        // books and the search can stop.
        if (i + 1000 >= bal_[s].size()) break;
        const Bal& b = bal_[s][i + 1000];
        sum.dr += b.dr; sum.cr += b.cr; sum.ndr += b.ndr; sum.ncr += b.ncr;
      }
      if (sum.dr || sum.cr || sum.ndr || sum.ncr) row(s, sc.ccid, "CNY", "A", sum);
    }
    for (size_t id = 0; id < bal_[s].size(); ++id) {
      Bal& b = bal_[s][id];
      // Combinations without any amount get no row, so a missing row means zero. Equal debits and
      // credits still give a row.
      if (b.dr || b.cr || b.ndr || b.ncr) row(s, static_cast<int>(id), "CNY", "A", b);
      // With an opening of 100 and a movement of 50 debit and 20 credit the row shows those three,
      // and the next period opens with 150 and 20. Debit and credit are not netted within a year.
      b.dr += b.ndr;
      b.cr += b.ncr;
      b.ndr = b.ncr = 0;
    }
    for (auto& [id, b] : usd_[s]) {
      if (b.dr || b.cr || b.ndr || b.ncr) row(s, id, "USD", "A", b);
      b.dr += b.ndr;
      b.cr += b.ncr;
      b.ndr = b.ncr = 0;
    }
    for (auto& [key, b] : plan_[s]) {
      // Turns the flag character into a terminated text, which is what `row` binds.
      const char flag[2] = {key.first, 0};
      if (b.dr || b.cr || b.ndr || b.ncr) row(s, key.second, "CNY", flag, b);
      b.dr += b.ndr;
      b.cr += b.ncr;
      b.ndr = b.ncr = 0;
    }
  }
}

// Year end: revenue and expense close into equity, balance-sheet balances are netted.
void Generator::CloseYear() {
  // Runs after period 13 has been written and changes only the figures in memory: no journal is
  // created, so the next year's opening balances differ from the last closing ones without a
  // voucher.
  for (int s = 0; s < 3; ++s) {
    Book* book = nullptr;
    for (Book& b : books_)
      if (b.sob_index == s) book = &b;
    for (size_t id = 0; id < bal_[s].size(); ++id) {
      // The first 1000 entries and the spare room at the end belong to no combination.
      if (id < 1000 || id - 1000 >= ccids_.size()) continue;
      // A copy, because CcidFor below may add a surplus combination and move the vector.
      const Ccid c = ccids_[id - 1000];
      Bal& b = bal_[s][id];
      int64_t net = b.dr - b.cr;
      if (c.summary) continue;
      if (c.type == 'R' || c.type == 'E') {
        // Cleared before the surplus is touched: CnyBal may enlarge the array, after which this
        // reference is no longer valid.
        b.dr = b.cr = 0;
        if (net == 0) continue;
        // The surplus account of the combination's chart and unit (project funds: the
        // carried-over funds of the same project).
        Book target_book = *book;
        target_book.unit = c.unit;
        target_book.chart = c.chart;
        target_book.jj = c.era == kJJ;
        int target;
        if (c.era == kNine) {
          // Project funds keep their project when they close, so each project carries its own
          // remainder into the next year. The other accounts lose it.
          target = CcidFor(target_book, main_.pool[kNine][kFCarried][0], c.project);
        } else {
          const ValueSetAccounts& vs = c.era == kJJ ? jj_ : main_;
          target = CcidFor(target_book, vs.pool[c.era][kEqSurplus][0], "");
        }
        Bal& t = CnyBal(s, target);
        if (net > 0) t.dr += net;
        else t.cr += -net;
      }
    }
    // A second pass, when all surplus amounts are in. Each balance keeps one side only: 150 debit
    // and 20 credit open the year as 130 debit.
    for (size_t id = 0; id < bal_[s].size(); ++id) {
      Bal& b = bal_[s][id];
      int64_t net = b.dr - b.cr;
      b.dr = net > 0 ? net : 0;
      b.cr = net < 0 ? -net : 0;
    }
    for (auto& [id, b] : usd_[s]) {
      const Ccid& c = ccids_[id - 1000];
      int64_t net = b.dr - b.cr;
      // Dollar amounts on revenue and expense accounts simply end; their CNY value has already
      // moved to the surplus.
      if (c.type == 'R' || c.type == 'E') net = 0;
      b.dr = net > 0 ? net : 0;
      b.cr = net < 0 ? -net : 0;
    }
    // Budgets and encumbrances do not carry over into the next year.
    plan_[s].clear();
  }
}

// The order of the master data steps is fixed: projects need the account pools and the managers,
// and vendors and calendar must be there before journals. Then each year runs through 13 periods
// and is closed.
Stats Generator::Run() {
  WriteFoundation();
  WriteValueSets();
  // Both sets are built before anything that looks up an account; from here on their positions
  // must not change, since combinations store them.
  main_ = BuildMainAccounts(cfg_.extra_accounts, cfg_.nested);
  jj_ = BuildJJAccounts(size_ == Size::kLarge ? 20 : 0);
  WriteAccounts(main_, ledger::kVsAccount, kHierAccount);
  WriteAccounts(jj_, ledger::kVsAccountJJ, kHierAccountJJ);
  WritePeople();
  WriteProjects();
  WriteCalendar();
  WriteVendors();

  ins_ccid_ = std::make_unique<Insert>(
      db_, "GL_CODE_COMBINATIONS",
      "CODE_COMBINATION_ID,CHART_OF_ACCOUNTS_ID,ACCOUNT_TYPE,ENABLED_FLAG,SUMMARY_FLAG,"
      "DETAIL_POSTING_ALLOWED_FLAG,TEMPLATE_ID,SEGMENT1,SEGMENT2,SEGMENT3,SEGMENT4,SEGMENT5,"
      "SEGMENT6,START_DATE_ACTIVE");
  ins_header_ = std::make_unique<Insert>(
      db_, "GL_JE_HEADERS",
      "JE_HEADER_ID,JE_BATCH_ID,SET_OF_BOOKS_ID,NAME,JE_SOURCE,JE_CATEGORY,PERIOD_NAME,"
      "CURRENCY_CODE,ACTUAL_FLAG,STATUS,DEFAULT_EFFECTIVE_DATE,DESCRIPTION,DOC_SEQUENCE_VALUE,"
      "BUDGET_VERSION_ID,ENCUMBRANCE_TYPE_ID,RUNNING_TOTAL_DR,RUNNING_TOTAL_CR,"
      "RUNNING_TOTAL_ACCOUNTED_DR,RUNNING_TOTAL_ACCOUNTED_CR,POSTED_DATE,CREATED_BY,"
      "CREATION_DATE,LAST_UPDATED_BY,LAST_UPDATE_DATE");
  ins_line_ = std::make_unique<Insert>(
      db_, "GL_JE_LINES",
      "JE_HEADER_ID,JE_LINE_NUM,SET_OF_BOOKS_ID,CODE_COMBINATION_ID,PERIOD_NAME,EFFECTIVE_DATE,"
      "STATUS,ENTERED_DR,ENTERED_CR,ACCOUNTED_DR,ACCOUNTED_CR,DESCRIPTION,ATTRIBUTE1,ATTRIBUTE2,"
      "ATTRIBUTE3,ATTRIBUTE4,ATTRIBUTE5,GL_SL_LINK_ID,CREATED_BY,CREATION_DATE");
  ins_balance_ = std::make_unique<Insert>(
      db_, "GL_BALANCES",
      "SET_OF_BOOKS_ID,CODE_COMBINATION_ID,CURRENCY_CODE,PERIOD_NAME,ACTUAL_FLAG,"
      "BUDGET_VERSION_ID,ENCUMBRANCE_TYPE_ID,TRANSLATED_FLAG,TEMPLATE_ID,PERIOD_TYPE,PERIOD_YEAR,"
      "PERIOD_NUM,PERIOD_NET_DR,PERIOD_NET_CR,BEGIN_BALANCE_DR,BEGIN_BALANCE_CR,LAST_UPDATE_DATE");
  ins_batch_ = std::make_unique<Insert>(
      db_, "GL_JE_BATCHES",
      "JE_BATCH_ID,NAME,SET_OF_BOOKS_ID,DEFAULT_PERIOD_NAME,DEFAULT_EFFECTIVE_DATE,ACTUAL_FLAG,"
      "STATUS,DESCRIPTION,RUNNING_TOTAL_DR,RUNNING_TOTAL_CR,RUNNING_TOTAL_ACCOUNTED_DR,"
      "RUNNING_TOTAL_ACCOUNTED_CR,POSTED_DATE,CREATED_BY,CREATION_DATE,LAST_UPDATED_BY,"
      "LAST_UPDATE_DATE");
  ins_ae_line_ = std::make_unique<Insert>(
      db_, "AP_AE_LINES_ALL",
      "AE_LINE_ID,AE_HEADER_ID,AE_LINE_NUMBER,AE_LINE_TYPE_CODE,ORG_ID,CODE_COMBINATION_ID,"
      "CURRENCY_CODE,ENTERED_DR,ENTERED_CR,ACCOUNTED_DR,ACCOUNTED_CR,SOURCE_TABLE,SOURCE_ID,"
      "THIRD_PARTY_ID,THIRD_PARTY_SUB_ID,DESCRIPTION,ACCOUNTING_ERROR_CODE,GL_SL_LINK_ID,"
      "SUBLEDGER_DOC_SEQUENCE_ID,SUBLEDGER_DOC_SEQUENCE_VALUE,REFERENCE1,REFERENCE2,REFERENCE3,"
      "REFERENCE4,REFERENCE5,REFERENCE6,REFERENCE7,REFERENCE8,REFERENCE9,REFERENCE10,"
      "CREATION_DATE");
  ins_invoice_ = std::make_unique<Insert>(
      db_, "AP_INVOICES_ALL",
      "INVOICE_ID,INVOICE_NUM,VENDOR_ID,BATCH_ID,SET_OF_BOOKS_ID,ORG_ID,INVOICE_TYPE_LOOKUP_CODE,"
      "INVOICE_CURRENCY_CODE,PAYMENT_CURRENCY_CODE,INVOICE_AMOUNT,AMOUNT_PAID,INVOICE_DATE,"
      "GL_DATE,PAYMENT_STATUS_FLAG,DESCRIPTION,CANCELLED_DATE,ATTRIBUTE1,ATTRIBUTE2,ATTRIBUTE3,"
      "ATTRIBUTE4,ATTRIBUTE5,CREATED_BY,CREATION_DATE,LAST_UPDATED_BY,LAST_UPDATE_DATE");
  ins_dist_ = std::make_unique<Insert>(
      db_, "AP_INVOICE_DISTRIBUTIONS_ALL",
      "INVOICE_DISTRIBUTION_ID,INVOICE_ID,DISTRIBUTION_LINE_NUMBER,LINE_TYPE_LOOKUP_CODE,"
      "SET_OF_BOOKS_ID,ORG_ID,AMOUNT,ACCOUNTING_DATE,PERIOD_NAME,DIST_CODE_COMBINATION_ID,"
      "PREPAY_DISTRIBUTION_ID,REVERSAL_FLAG,POSTED_FLAG,ACCRUAL_POSTED_FLAG,DESCRIPTION,"
      "CREATED_BY,CREATION_DATE");
  ins_check_ = std::make_unique<Insert>(
      db_, "AP_CHECKS_ALL",
      "CHECK_ID,CHECK_NUMBER,VENDOR_ID,VENDOR_NAME,BANK_ACCOUNT_NAME,AMOUNT,CHECK_DATE,"
      "CURRENCY_CODE,STATUS_LOOKUP_CODE,ORG_ID,ATTRIBUTE1,ATTRIBUTE2,ATTRIBUTE3,ATTRIBUTE4,"
      "ATTRIBUTE5,CREATED_BY,CREATION_DATE,LAST_UPDATED_BY,LAST_UPDATE_DATE");
  ins_payment_ = std::make_unique<Insert>(
      db_, "AP_INVOICE_PAYMENTS_ALL",
      "INVOICE_PAYMENT_ID,INVOICE_ID,CHECK_ID,SET_OF_BOOKS_ID,ORG_ID,AMOUNT,ACCOUNTING_DATE,"
      "PERIOD_NAME,POSTED_FLAG,REVERSAL_FLAG,ACCTS_PAY_CODE_COMBINATION_ID,CREATED_BY,"
      "CREATION_DATE");

  using namespace ledger;
  // Positions 0 and 3 are referred to by WriteSummaryCombinations. Two entries are marked main,
  // one for each chart, and only they have payroll and payables.
  books_ = {
      {kSobMain, 0, std::string(kUnitMain), kChartMain, false, cfg_.journals_main, true},
      {kSobMain, 0, std::string(kUnitSecond), kChartMain, false, cfg_.journals_unit2, false},
      {kSobSecond, 1, std::string(kUnitMain), kChartMain, false, cfg_.journals_sob2, false},
      {kSobJJ, 2, std::string(kUnitJJ), kChartJJ, true, cfg_.journals_jj, true},
  };
  // Before the first journal, so the summary combinations take the lowest ids.
  WriteSummaryCombinations();

  for (size_t yi = 0; yi < cfg_.years.size(); ++yi) {
    int year = cfg_.years[yi];
    // The once-a-year cases are armed again for every year and are used up by the first book that
    // meets the conditions.
    want_unposted_ = want_reversal_ = want_error_ = true;
    want_error_recv_ = want_error_pay_ = true;
    for (int month = 1; month <= 13; ++month) {
      for (const Book& b : books_) {
        GenerateBook(b, year, month);
        // Payroll and payables come before the carry-forward, so that expenses of June and
        // December are included in what is closed.
        if (month <= 12 && b.main) Payroll(b, year, month);
        if (month <= 12 && b.main) Payables(b, year, month);
        if (month == 6 || month == 12) CarryForward(b, year, month);
        // After Payroll, whose combinations of the same month it uses.
        if ((month == 3 || month == 9) && b.main) UnpostedPayroll(b, year, month);
        // After this book's own period 13 journals, so their amounts move to the new chart too.
        if (month == 13 && year == kLastOldYear && !b.jj) Conversion(b, year);
      }
      // Must happen before the next period starts, or its journals could join batches of the old
      // one.
      FlushBatches();
      EmitBalances(year, month);
      // Advanced once for all books, after the last of them, so due dates mean the same month
      // everywhere.
      if (month <= 12) ++month_index_;
    }
    CloseYear();
  }
  return stats_;
}

}  // namespace

// Accepts exactly these lower-case words. On false the target keeps its previous value.
bool ParseSize(std::string_view text, Size* size) {
  if (text == "small") *size = Size::kSmall;
  else if (text == "demo") *size = Size::kDemo;
  else if (text == "large") *size = Size::kLarge;
  else return false;
  return true;
}

// Writes to a temporary file and renames it at the end, so `out` is either the earlier file or a
// complete new one. Any exception removes the temporary file and is passed on.
Stats Generate(const Options& opts) {
  namespace fs = std::filesystem;
  fs::path out(opts.out);
  fs::path tmp = out;
  // In the same directory as the target, because a rename cannot cross file systems. The process
  // id keeps two runs for the same target apart.
  tmp += ".tmp-" + std::to_string(::getpid());
  // A leftover of an earlier run with the same process id would be opened and not created anew,
  // and creating its tables again would fail.
  fs::remove(tmp);
  Stats stats;
  try {
    {
      Db db(tmp.string());
      // Without a rollback journal and disk syncs the load is much faster, but a failure leaves a
      // damaged file. That is acceptable only because this file is thrown away on any error.
      db.Exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA temp_store=MEMORY;"
              " PRAGMA cache_size=-200000;");
      std::string schema(ledger_schema("schema.sql"));
      if (schema.empty()) throw std::runtime_error("schema text missing");
      // Splits the schema at the marker: tables now, indexes after the data, which is quicker than
      // updating them with every row. If the marker is missing, the first part is the whole schema
      // and the second is left out.
      size_t cut = schema.find("\n-- @indexes\n");
      // One transaction around everything; otherwise each inserted row would be a transaction of
      // its own.
      db.Exec("BEGIN");
      db.Exec(schema.substr(0, cut));
      // Declared after the Db and therefore destroyed before it, so its prepared statements are
      // finalized while the connection is still open.
      Generator g(db, opts);
      stats = g.Run();
      if (cut != std::string::npos) db.Exec(schema.substr(cut));
      db.Exec("COMMIT");
      // Collects the statistics for the query planner, once the indexes exist.
      db.Exec("ANALYZE");
    }
    // The inner block has ended, so the database is closed and fully written before it takes its
    // final name.
    fs::rename(tmp, out);
  } catch (...) {
    std::error_code ec;
    // The variant with an error code does not throw, so a failed removal cannot replace the
    // original exception.
    fs::remove(tmp, ec);
    throw;
  }
  return stats;
}

}  // namespace ledgergen
