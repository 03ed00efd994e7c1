// The generator's own types, shared by the files that write each part of a ledger:
// the random numbers, the size of each part, the records it writes, and the generator
// whose members those files define (generator.cpp runs the parts in order; gen_chart.cpp
// writes the foundation, value sets, accounts and calendar; gen_people.cpp projects,
// people and suppliers; gen_journals.cpp combinations and journals; gen_payables.cpp the
// payables subledger; gen_balances.cpp balances and the year-end close).
#pragma once

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "ledger/chart.h"
#include "ledger/facts.h"
#include "ledger/gen_db.h"
#include "ledger/generator.h"

namespace ledgergen::gen {

// ---- Deterministic random numbers (splitmix64) ----------------------------------------

class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  uint64_t Next() {
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [lo, hi].
  int64_t Range(int64_t lo, int64_t hi) {
    return lo + static_cast<int64_t>(Next() % static_cast<uint64_t>(hi - lo + 1));
  }
  bool Chance(int percent) { return Range(1, 100) <= percent; }
  // An amount in cents between lo and hi yuan; round amounts now and then.
  int64_t Amount(int64_t lo_yuan, int64_t hi_yuan) {
    int64_t c = Range(lo_yuan * 100, hi_yuan * 100);
    if (Chance(30)) c = c / 10000 * 10000 + 10000;
    return c;
  }
  template <typename T>
  const T& Pick(const std::vector<T>& v) {
    return v[static_cast<size_t>(Range(0, static_cast<int64_t>(v.size()) - 1))];
  }

 private:
  uint64_t s_;
};

// FNV-1a: a stable hash of a code, the same on every platform.
inline uint64_t Fnv(const std::string& s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

// ---- Dates and periods ----------------------------------------------------------------

inline std::string Date(int y, int m, int d) {
  char b[32];
  std::snprintf(b, sizeof b, "%04d-%02d-%02d 00:00:00", y, m, d);
  return b;
}
inline int DaysIn(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
  return kDays[(m - 1) % 12];
}
inline std::string PeriodName(int y, int m) {
  char b[16];
  std::snprintf(b, sizeof b, "%02d-%04d", m, y);
  return b;
}
inline std::string Two(int n) {
  char b[16];
  std::snprintf(b, sizeof b, "%02d", n);
  return b;
}

// ---- Sizes -------------------------------------------------------------------------------

struct SizeConfig {
  std::vector<int> years;
  int extra_accounts;  // details added under each expandable parent
  int nested;          // intermediate parents for them
  int groups;          // project groups (课题组)
  int projects_per_group;
  int jj_groups;
  int vendors;
  int journals_main, journals_unit2, journals_sob2, journals_jj;  // per period
  // A busy year of the main unit: its journals per period in that year (none: 0).
  int busy_year = 0, journals_busy = 0;
  int ap_docs;         // payables documents per month
  int managers;
};

// The sizes of each part of a ledger of that size.
SizeConfig ConfigFor(Size size);

const char* const kSurnames[] = {"张", "王", "李", "赵", "刘", "陈", "杨", "黄", "周", "吴",
                                 "徐", "孙", "马", "朱", "胡", "郭", "何", "林", "罗", "高"};
const char* const kGiven[] = {"伟", "芳", "娜", "敏", "静", "强", "磊", "军", "洋", "勇",
                              "艳", "杰", "涛", "明", "超", "秀英", "华", "建国", "晓东", "丽"};
inline std::string PersonName(int i) {
  return std::string(kSurnames[i % 20]) + kGiven[(i / 20 + i * 7) % 20];
}

const char* const kTitles[] = {"新型功能材料制备与表征", "凝聚态物理理论研究", "量子调控与器件",
                               "纳米结构光电性能", "复杂系统动力学", "高压物性研究",
                               "低温强磁场实验平台", "计算材料学方法", "表面界面物理",
                               "超导机理研究", "软物质与生物物理", "光谱学新方法"};
const char* const kFunders[] = {"国家自然科学基金&面上项目", "国家重点研发计划&课题",
                                "院级课题&先导专项", "横向合作&技术开发", "所级自主项目&青年基金"};

// HIERARCHY_ID bases: a value's STRUCTURED_HIERARCHY_LEVEL is base + level.
constexpr int kHierAccount = 100;
constexpr int kHierAccountJJ = 200;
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
  int sob;
  int sob_index;
  std::string unit;
  int chart;
  bool jj;
  int journals;
  bool main;  // the main books: payables, payroll, special cases
  int busy_journals = 0;  // journals per period in the busy year, when it has one
};

struct Ccid {
  int chart;
  std::string unit, account, project;
  int acct;  // index in its value set
  char type;
  Era era;
  bool summary;
};

struct Line {
  int ccid;
  int64_t dr = 0, cr = 0;    // accounted (CNY)
  int64_t edr = 0, ecr = 0;  // entered
  std::string desc, handler, cheque, preparer, attach;
  int64_t link = 0;          // GL_SL_LINK_ID
};

struct Journal {
  std::string source = "Manual", category = "Adjustment", desc;
  std::string currency = "CNY";
  std::string actual = "A";
  bool posted = true;
  int day = 1;
  int creator = ledger::kUserPreparer, updater = ledger::kUserPoster;
  std::string voucher;  // reuse another header's voucher number when set
  int unposted_from = -1;  // lines from this index on stay unposted in a posted header
  std::vector<Line> lines;
};

struct Bal {
  int64_t dr = 0, cr = 0, ndr = 0, ncr = 0;
};

struct BatchInfo {
  int64_t id;
  std::string name;
  int sob;
  std::string period, date;
  std::string actual;
  bool posted = true;
  int64_t dr = 0, cr = 0;
  int creator;
};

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
    if (project == 0) return rng_.Pick(main_.pool[era][kExpProject]);
    return project_expenses_[project][(era == kNew ? 4 : 0) + rng_.Range(0, 3)];
  }
  const ValueSetAccounts& VsOf(const Book& b) const { return b.jj ? jj_ : main_; }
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
  void AddCaseAccounts();
  void LedgerCases(const Book& b, int year, int month);
  void WriteJournal(const Book& b, int year, int month, Journal& j, int64_t* batch = nullptr);
  void FundPayments(const Book& b, int year, int month, const Journal& j);
  std::string NextVoucher(const Book& b, int year, int month);
  int64_t ManualBatch(const Book& b, int year, int month, int day);
  void FlushBatches();
  void EmitBalances(int year, int month);
  void CloseYear();
  void WriteSummaryCombinations();

  Bal& CnyBal(int s, int ccid) {
    if (static_cast<size_t>(ccid) >= bal_[s].size()) bal_[s].resize(ccid + 1024);
    return bal_[s][ccid];
  }
  int64_t Current(int s, int ccid) {
    Bal& b = CnyBal(s, ccid);
    return b.dr + b.ndr - b.cr - b.ncr;
  }

  // The balance the random draws see: without the journals written aside (the top-ups of
  // FundPayments, the fixed cases), so that those add journals and leave every draw of the
  // rest of the ledger as it was.
  int64_t Drawn(int s, int ccid) {
    auto it = aside_[s].find(ccid);
    return Current(s, ccid) - (it == aside_[s].end() ? 0 : it->second);
  }

  Db& db_;
  SizeConfig cfg_;
  Rng rng_;
  Size size_;
  Stats stats_;

  ValueSetAccounts main_, jj_;
  std::vector<Project> projects_, jj_projects_;
  std::vector<std::string> detail_projects_, jj_detail_projects_;
  std::vector<std::vector<int>> project_expenses_;  // per main detail project: its expense accounts
  std::vector<Book> books_;
  std::vector<Ccid> ccids_;
  std::unordered_map<std::string, int> ccid_by_key_;
  std::vector<int> managers_;
  std::vector<std::string> handlers_;

  std::unique_ptr<Insert> ins_ccid_, ins_header_, ins_line_, ins_balance_, ins_batch_;
  std::unique_ptr<Insert> ins_ae_header_, ins_ae_line_, ins_invoice_, ins_dist_, ins_check_,
      ins_payment_;

  std::vector<Bal> bal_[3];
  std::map<int, Bal> usd_[3];
  std::map<int, int64_t> aside_[3];  // per books: what the journals written aside added
  bool writing_aside_ = false;       // WriteJournal adds the lines to aside_
  std::map<std::pair<char, int>, Bal> plan_[3];  // budget ('B') and encumbrance ('E')
  std::vector<BatchInfo> batches_;
  std::map<std::string, int64_t> open_batch_;  // book+period -> batch of manual journals
  std::map<std::string, int> open_batch_count_;
  std::map<std::string, int> voucher_seq_;

  int64_t next_header_ = 1, next_batch_ = 1, next_link_ = 1;
  int64_t next_ae_header_ = 1, next_ae_line_ = 1, next_invoice_ = 1, next_dist_ = 1,
          next_check_ = 1, next_payment_ = 1, next_ap_batch_ = 1;
  int64_t next_value_id_ = 1;

  struct SummaryCcid {
    int ccid, s;
    std::string unit, prefix;
    Era era;
    int chart;
  };
  std::vector<SummaryCcid> summaries_;

  struct Vendor {
    int id;
    std::string name, type;
  };
  std::vector<Vendor> vendors_;
  struct PendingPay {
    int sob;
    int64_t invoice;
    int vendor;
    int64_t amount;
    int pay_ccid;  // liability account
    int due;       // months from the start
    Era era;
    std::string inv_num;
  };
  std::vector<PendingPay> pending_;
  struct Prepay {
    int sob;
    int64_t dist;
    int vendor;
    int64_t amount;
    int recv_ccid;
    std::string project;
    size_t project_index;
    int due;
    Era era;
  };
  std::vector<Prepay> prepays_;
  int month_index_ = 0;
  std::map<int, std::pair<int, int>> payroll_ccids_;  // books -> salary and payable combinations
  // Once a year each: an accounted prepayment not transferred to the ledger, a reversed
  // distribution pair, an accounting line with an error code.
  bool want_unposted_ = true, want_reversal_ = true, want_error_ = true;
  // Once a year each: an error code on a receivable line and on a payable line.
  bool want_error_recv_ = true, want_error_pay_ = true;
  int last_year_ = 0;
  // The values of the fixed ledger cases (indexes in main_, set by AddCaseAccounts).
  int cash_long_[2] = {-1, -1};
  int expense_long_ = -1, other_type_ = -1;
};

}  // namespace ledgergen::gen
