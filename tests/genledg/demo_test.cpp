// The cross-checks an accountant makes on the demo ledger, in every edition and year the
// ledger holds: for each level-1 account, the general ledger's page, the trial balance's
// level-1 row (the Trialbal package's own query) and the three-column ledger of the
// account (the Acctthreecol package's own query) show the same year opening, year-to-date
// debits and credits and closing balance, and on each the closing is the opening plus the
// year's net activity on the account's normal side.
//
// Rules that differ between the reports by design are accounted for here: which account
// segments an edition counts (stated in SegmentCounted), and the trial balance's unposted
// variant leaving out disabled accounts, so a pair of reports is compared on an account
// only where both count the same combinations of it; and the
// trial balance signs each detail account by its own type where the ledgers sign by the
// level-1 account's, so signed figures of the trial balance are compared only on
// accounts whose detail accounts all lie on the account's side.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>

#include "frame/catalog.h"
#include "frame/datamodule.h"
#include "platform/data/memtable.h"
#include "platform/data/query.h"
#include "platform/data/report_dataset.h"
#include "platform/data/session.h"
#include "platform/report/report.h"
#include "platform/runtime/package.h"
#include "reports/genledg/templates.h"
#include "tests/genledg/common.h"

namespace genledg_test {
namespace {

struct Figures {
  double opening = 0, debit = 0, credit = 0, closing = 0;
};

double Number(const report::PreparedObject& o) { return o.number() ? *o.number() : 0; }

// The general ledger's pages by account code: the year opening, the last year-to-date
// totals and the last balance printed.
std::map<std::string, Figures> LedgerPages(const report::PreparedReport& r) {
  std::map<std::string, Figures> out;
  for (const auto& page : r.pages) {
    std::string code;
    Figures f;
    for (const auto& o : page.objects) {
      if (o.memo_name() == "AcctNameM") {
        const std::string open = "（", close = "）";
        const size_t a = o.text().find(open), b = o.text().find(close);
        if (a != std::string::npos && b != std::string::npos)
          code = o.text().substr(a + open.size(), b - a - open.size());
      }
      if (o.memo_name() == "Memo22") f.opening = Number(o);
      if (o.memo_name() == "Memo9") f.debit = Number(o);
      if (o.memo_name() == "Memo10") f.credit = Number(o);
      if (o.memo_name() == "Memo12") f.closing = Number(o);
    }
    if (!code.empty()) out[code] = f;
  }
  return out;
}

enum class Report { Genledg, Trialbal, Acctthreecol };
const char* NameOf(Report r) {
  return r == Report::Genledg ? "Genledg" : r == Report::Trialbal ? "Trialbal" : "Acctthreecol";
}

// Whether a report of an edition counts the combinations of an account segment: the
// general ledger takes 14-character segments in _N and odd lengths in _J; the trial
// balance even lengths in _N and odd in _J; the three-column ledger even lengths or a
// leading '9' in _N and every length in _J; the plain editions, and the "JJCOA" queries
// of the trial balance and the three-column ledger, every length.
bool SegmentCounted(Report rep, frame::Edition e, bool jj, const std::string& seg3) {
  if (e == frame::Edition::Plain) return true;
  const bool even = seg3.size() % 2 == 0;
  switch (rep) {
    case Report::Genledg: return e == frame::Edition::N ? seg3.size() == 14 : !even;
    case Report::Trialbal: return jj || (e == frame::Edition::N ? even : !even);
    case Report::Acctthreecol:
      return jj || e != frame::Edition::N || even || (!seg3.empty() && seg3[0] == '9');
  }
  return false;
}

// From the raw rows: per level-1 code, the account segments of the unit's detail
// combinations that hold a CNY year opening or a counted line of the year up to the
// last month; and the level-1 codes with a detail account on the other side.
struct RawFacts {
  std::map<std::string, std::set<std::string>> segments;
  std::set<std::string> mixed_sides;
  std::set<std::string> disabled;  // disabled values of the account value set
};

RawFacts ReadFacts(const std::string& path, const Request& r, size_t level1_len) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    throw std::runtime_error("cannot open " + path);
  }
  auto each = [&](const std::string& sql, const std::function<void(sqlite3_stmt*)>& fn) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
      const std::string error = sqlite3_errmsg(db);
      sqlite3_close(db);
      throw std::runtime_error(error);
    }
    while (sqlite3_step(st) == SQLITE_ROW) fn(st);
    sqlite3_finalize(st);
  };
  auto text = [](sqlite3_stmt* st, int i) {
    const unsigned char* t = sqlite3_column_text(st, i);
    return std::string(t ? reinterpret_cast<const char*>(t) : "");
  };
  RawFacts f;
  auto add = [&](sqlite3_stmt* st) {
    const std::string seg3 = text(st, 0);
    f.segments[seg3.substr(0, std::min(level1_len, seg3.size()))].insert(seg3);
  };
  const std::string combs = " AND CC.CHART_OF_ACCOUNTS_ID = " + std::to_string(r.acct_id) +
                            " AND CC.SEGMENT1 = '" + r.ins_code + "' AND CC.SUMMARY_FLAG = 'N'";
  each("SELECT DISTINCT CC.SEGMENT3 FROM GL_BALANCES B JOIN GL_CODE_COMBINATIONS CC "
       "ON CC.CODE_COMBINATION_ID = B.CODE_COMBINATION_ID WHERE B.SET_OF_BOOKS_ID = " +
           std::to_string(r.sob_id) + " AND B.CURRENCY_CODE = 'CNY' AND B.ACTUAL_FLAG = 'A' "
           "AND B.PERIOD_NAME = '01-" + r.year + "'" + combs,
       add);
  each("SELECT DISTINCT CC.SEGMENT3 FROM GL_JE_LINES L JOIN GL_JE_HEADERS H "
       "ON H.JE_HEADER_ID = L.JE_HEADER_ID JOIN GL_CODE_COMBINATIONS CC "
       "ON CC.CODE_COMBINATION_ID = L.CODE_COMBINATION_ID WHERE L.SET_OF_BOOKS_ID = " +
           std::to_string(r.sob_id) + " AND H.ACTUAL_FLAG = 'A' AND substr(L.PERIOD_NAME, 4) = '" +
           r.year + "' AND substr(L.PERIOD_NAME, 1, 2) <= '" + r.period_name.substr(0, 2) + "'" +
           (r.unposted ? "" : " AND L.STATUS = 'P'") + combs,
       add);
  std::map<std::string, std::string> types;
  each("SELECT FLEX_VALUE, COMPILED_VALUE_ATTRIBUTES, ENABLED_FLAG FROM FND_FLEX_VALUES "
       "WHERE FLEX_VALUE_SET_ID = " + std::to_string(r.coa_id),
       [&](sqlite3_stmt* st) {
         const std::string attrs = text(st, 1);
         types[text(st, 0)] = attrs.size() >= 5 ? attrs.substr(4, 1) : "";
         if (text(st, 2) != "Y") f.disabled.insert(text(st, 0));
       });
  sqlite3_close(db);
  auto debit = [](const std::string& t) { return t == "A" || t == "E"; };
  for (const auto& [code, segs] : f.segments)
    for (const std::string& s : segs)
      if (types.count(code) && types.count(s) && debit(types[code]) != debit(types[s]))
        f.mixed_sides.insert(code);
  return f;
}

// A query of another package, by its name in the package's query list.
std::string PackageQuery(std::map<std::string, std::unique_ptr<rt::LoadedPackage>>& loaded,
                         const std::string& package, const std::string& name) {
  if (!loaded.count(package)) {
    const std::string file = rt::FindPackageFile(package);
    if (file.empty()) return {};
    loaded[package] = rt::LoadPackage(file);
  }
  const frame::QueryListProc list = frame::FindPackageQueries(package);
  if (!list) return {};
  for (const frame::QueryText& q : list())
    if (q.name == name) return q.text;
  return {};
}

struct Case {
  frame::Edition edition;
  bool jj;
  const char* year;
  const char* month;
};

TEST(DemoLedger, LevelOneFiguresOfTheThreeLedgerReportsAgree) {
  const std::string path = DemoLedger();
  if (path.empty()) GTEST_SKIP() << "demo ledger not built";
  using E = frame::Edition;
  // Every year of the demo ledger in each edition's year list, both charts where the
  // edition's general ledger reads the chart's codes, the adjustment period included.
  const Case cases[] = {
      {E::N, false, "2015", "13"}, {E::N, false, "2016", "13"}, {E::N, false, "2016", "06"},
      {E::J, false, "2014", "13"}, {E::J, true, "2014", "13"},
      {E::Plain, false, "2014", "13"}, {E::Plain, false, "2015", "13"},
      {E::Plain, false, "2016", "13"}, {E::Plain, true, "2015", "12"},
      {E::Plain, true, "2016", "13"},
  };
  std::map<std::string, std::unique_ptr<rt::LoadedPackage>> loaded;
  for (const Case& c : cases) {
    for (bool unposted : {false, true}) {
      const genledg::Edition& e = genledg::EditionOf(c.edition);
      const std::string suffix(frame::EditionSuffix(c.edition));
      const std::string what = "Genledg" + suffix + " " + c.year + "/" + c.month +
                               (c.jj ? " JJCOA" : "") + (unposted ? " unposted" : " posted");
      SCOPED_TRACE(what);
      const size_t len = c.edition == E::N ? 4 : 3;  // level-1 code length
      const std::string lo(len, '0'), hi(len, '9');
      const Request r = MakeRequest(c.jj ? JJBooks() : MainBooks(), c.year, c.month, lo, hi,
                                    unposted);

      // The general ledger, as printed.
      frame::ResetGlobals();
      SetGlobals(r);
      auto dm = ConnectedDM(e, path);
      dm->OpenAcctBalance();
      data::Query& books = unposted ? dm->AcctBooksU : dm->AcctBooks;
      unposted ? dm->OpenAcctBooksU() : dm->OpenAcctBooks();
      dm->frxDBDataset1.SetDataSet(&books);
      data::MemTable sets("BookSets", std::vector<std::string>{"INS_NAME"}, {{"单位"}});
      data::ReportDataset bs("BookSetsF", &sets);
      report::Report rep("frxReport1");
      genledg::BuildTemplate(rep, e, dm->frxDBDataset2, dm->frxDBDataset1, bs);
      const std::map<std::string, Figures> ledger = LedgerPages(rep.PrepareReport());
      ASSERT_GT(ledger.size(), 3u);
      std::map<std::string, bool> debit;
      for (dm->AcctBalance.First(); !dm->AcctBalance.Eof(); dm->AcctBalance.Next())
        debit[dm->AcctBalance.FieldByName("CODE").AsString()] =
            dm->AcctBalance.FieldByName("ACCTTYPE").AsString() == "借";
      auto net = [&](const std::string& code, const Figures& f) {
        return debit[code] ? f.debit - f.credit : f.credit - f.debit;
      };
      for (const auto& [code, f] : ledger) {
        if (!debit.count(code)) continue;  // a code with lines and no level-1 value
        EXPECT_NEAR(f.closing, f.opening + net(code, f), 0.005) << code;
      }

      // The trial balance's level-1 rows for months 01 to the last.
      const std::string jj = c.jj ? "JJ" : "", u = unposted ? "U" : "";
      const std::string tb_sql = PackageQuery(loaded, "Trialbal" + suffix, "AcctBalance" + jj + u);
      if (tb_sql.empty()) GTEST_SKIP() << "Trialbal" << suffix << " not built";
      data::Query tb(&dm->OraSession1, "AcctBalance");
      tb.LoadSql(tb_sql);
      tb.ParamByName("YEAR").AsString(r.year);
      tb.ParamByName("SOB_ID").AsInteger(r.sob_id);
      tb.ParamByName("INS_CODE").AsString(r.ins_code);
      tb.ParamByName("ACCT_ID").AsInteger(r.acct_id);
      tb.ParamByName("COA_ID").AsInteger(r.coa_id);
      tb.ParamByName("PERIOD_NAME1").AsString("01-" + r.year);
      tb.ParamByName("PERIOD_NAME2").AsString(r.period_name);
      tb.ParamByName("SELE_CODE1").AsString(lo);
      tb.ParamByName("SELE_CODE2").AsString(hi);
      tb.ParamByName("P1").AsString("1");
      tb.ParamByName("P2").AsString("1");
      tb.Open();
      std::map<std::string, Figures> trial;
      for (tb.First(); !tb.Eof(); tb.Next())
        trial[tb.FieldByName("Code").AsString()] = {
            tb.FieldByName("BA1").AsFloat(), tb.FieldByName("SDR1").AsFloat(),
            tb.FieldByName("SCR1").AsFloat(), tb.FieldByName("BAL").AsFloat()};

      // The three-column ledger of the level-1 accounts for months 01 to the last: the
      // year opening and every line, summed on the account's side.
      const std::string a3_sql = PackageQuery(loaded, "Acctthreecol" + suffix, "AcctBooks" + jj + u);
      if (a3_sql.empty()) GTEST_SKIP() << "Acctthreecol" << suffix << " not built";
      data::Query a3(&dm->OraSession1, "AcctBooks");
      a3.LoadSql(a3_sql);
      a3.ParamByName("SOB_ID").AsInteger(r.sob_id);
      a3.ParamByName("INS_CODE").AsString(r.ins_code);
      a3.ParamByName("SELE_CODE1").AsString(lo);
      a3.ParamByName("SELE_CODE2").AsString(hi);
      a3.ParamByName("YEAR").AsString(r.year);
      a3.ParamByName("PERIOD_NAME0").AsString("01-" + r.year);
      a3.ParamByName("PERIOD_NAME1").AsString("01-" + r.year);
      a3.ParamByName("PERIOD_NAME2").AsString(r.period_name);
      a3.ParamByName("ACCT_ID").AsInteger(r.acct_id);
      a3.ParamByName("COA_ID").AsInteger(r.coa_id);
      a3.Open();
      std::map<std::string, Figures> three;
      for (a3.First(); !a3.Eof(); a3.Next()) {
        const std::string code = a3.FieldByName("CODE").AsString();
        const bool is_new = !three.count(code);
        Figures& f = three[code];
        if (is_new) f.opening = f.closing = a3.FieldByName("BA0").AsFloat();
        const double dr = a3.FieldByName("PDR").AsFloat(), cr = a3.FieldByName("PCR").AsFloat();
        f.debit += dr;
        f.credit += cr;
        f.closing += a3.FieldByName("ACCTTYPE").AsString() == "借" ? dr - cr : cr - dr;
      }

      const RawFacts facts = ReadFacts(path, r, len);
      auto counted = [&](Report rep, const std::string& seg3) {
        if (rep == Report::Trialbal && unposted && facts.disabled.count(seg3)) return false;
        return SegmentCounted(rep, c.edition, c.jj, seg3);
      };
      auto comparable = [&](Report a, Report b, const std::string& code) {
        auto it = facts.segments.find(code);
        if (it == facts.segments.end()) return true;
        for (const std::string& s : it->second)
          if (counted(a, s) != counted(b, s)) return false;
        return true;
      };
      std::map<Report, int> compared;
      for (const auto& [code, f] : ledger) {
        if (!debit.count(code)) continue;
        SCOPED_TRACE(code);
        if (auto t = trial.find(code); t != trial.end() &&
                                       comparable(Report::Genledg, Report::Trialbal, code)) {
          ++compared[Report::Trialbal];
          EXPECT_NEAR(t->second.debit, f.debit, 0.005) << NameOf(Report::Trialbal);
          EXPECT_NEAR(t->second.credit, f.credit, 0.005) << NameOf(Report::Trialbal);
          if (!facts.mixed_sides.count(code)) {
            EXPECT_NEAR(t->second.opening, f.opening, 0.005) << NameOf(Report::Trialbal);
            EXPECT_NEAR(t->second.closing, f.closing, 0.005) << NameOf(Report::Trialbal);
          }
        }
        if (auto t = three.find(code); t != three.end() &&
                                       comparable(Report::Genledg, Report::Acctthreecol, code)) {
          ++compared[Report::Acctthreecol];
          EXPECT_NEAR(t->second.opening, f.opening, 0.005) << NameOf(Report::Acctthreecol);
          EXPECT_NEAR(t->second.debit, f.debit, 0.005) << NameOf(Report::Acctthreecol);
          EXPECT_NEAR(t->second.credit, f.credit, 0.005) << NameOf(Report::Acctthreecol);
          EXPECT_NEAR(t->second.closing, f.closing, 0.005) << NameOf(Report::Acctthreecol);
        }
      }
      // The trial balance's own closing is its opening plus the year's activity.
      for (const auto& [code, t] : trial) {
        if (!debit.count(code) || facts.mixed_sides.count(code)) continue;
        const double n = debit[code] ? t.debit - t.credit : t.credit - t.debit;
        EXPECT_NEAR(t.closing, t.opening + n, 0.005) << "Trialbal " << code;
      }
      // Not vacuous: in the plain edition's later years only three of the chart's level-1
      // accounts have three-character codes.
      EXPECT_GE(compared[Report::Trialbal], 3);
      EXPECT_GE(compared[Report::Acctthreecol], 3);
    }
  }
}

}  // namespace
}  // namespace genledg_test
