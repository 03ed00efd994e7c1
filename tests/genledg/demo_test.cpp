// The figures of the demo ledger. On every account's page the closing balance is the
// year-opening balance plus the year-to-date net activity on the account's normal side,
// and the year-to-date totals are the sums of the period rows; and each account's
// opening, year-to-date totals and closing agree with the level-1 row of the trial
// balance (the Trialbal package's own query) for the same year, months 01 to the last,
// once the rules that differ between the two are accounted for: the posted-only trial
// balance counts the lines of disabled accounts, which the ledger never counts; the
// unposted one leaves out their opening balances, which the ledger's opening keeps; and
// the trial balance signs each detail account by its own type, the ledger by the level-1
// account's, so signed figures are compared where the two sides agree.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <functional>
#include <map>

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

struct Page {
  double bal0 = 0, tdr = 0, tcr = 0, closing = 0;
  std::string direction_type;
};

// An object without a numeric value counts as 0, so a blank cell compares equal to no movement.
double Number(const report::PreparedObject& o) { return o.number ? *o.number : 0; }

// The pages of the prepared ledger by account code.
std::map<std::string, Page> Pages(const report::PreparedReport& r) {
  // A code that occurs on several pages keeps the figures of its last page, since a later page
  // replaces the earlier entry. A page without the AcctNameM object is left out.
  std::map<std::string, Page> out;
  for (const auto& page : r.pages) {
    std::string code;
    Page p;
    for (const auto& o : page.objects) {
      if (o.memo_name == "AcctNameM") {
        const std::string open = "（", close = "）";
        const size_t a = o.text.find(open), b = o.text.find(close);
        // Positions are in bytes, and a full-width bracket takes three in UTF-8. In 现金（1001） the
        // bracket starts at 6, so the code starts at 9 and has 13 - 6 - 3 = 4 bytes.
        code = o.text.substr(a + open.size(), b - a - open.size());
      }
      if (o.memo_name == "Memo22") p.bal0 = Number(o);
      if (o.memo_name == "Memo9") p.tdr = Number(o);
      if (o.memo_name == "Memo10") p.tcr = Number(o);
      if (o.memo_name == "Memo12") p.closing = Number(o);
    }
    if (!code.empty()) out[code] = p;
  }
  return out;
}

// Debits minus credits of the lines on disabled values of the account value set, per
// level-1 code, read from the raw rows.
std::map<std::string, std::pair<double, double>> DisabledLines(const std::string& path,
                                                               const Request& r, size_t len,
                                                               bool unposted) {
  // The two sums are kept apart, debits first, so the caller can correct the totals one by one and
  // net them by the account's side. If the file cannot be opened the map is empty, which later
  // means no correction.
  std::map<std::string, std::pair<double, double>> out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return out;
  // A period name such as 05-2016 is split into its year, from character 4, and its month. The
  // months are compared as text, which works because they have two digits, so 01 to 05 qualify.
  // TOTAL gives 0 where SUM would give NULL.
  const std::string sql =
      "SELECT CC.SEGMENT3, TOTAL(L.ACCOUNTED_DR), TOTAL(L.ACCOUNTED_CR) FROM GL_JE_LINES L "
      "JOIN GL_JE_HEADERS H ON H.JE_HEADER_ID = L.JE_HEADER_ID "
      "JOIN GL_CODE_COMBINATIONS CC ON CC.CODE_COMBINATION_ID = L.CODE_COMBINATION_ID "
      "JOIN FND_FLEX_VALUES V ON V.FLEX_VALUE_SET_ID = " + std::to_string(r.coa_id) +
      " AND V.FLEX_VALUE = CC.SEGMENT3 AND V.ENABLED_FLAG = 'N' WHERE L.SET_OF_BOOKS_ID = " +
      std::to_string(r.sob_id) + " AND H.ACTUAL_FLAG = 'A' AND CC.SEGMENT1 = '" + r.ins_code +
      "' AND substr(L.PERIOD_NAME, 4) = '" + r.year + "' AND substr(L.PERIOD_NAME, 1, 2) <= '" +
      r.period_name.substr(0, 2) + "'" + (unposted ? "" : " AND L.STATUS = 'P'") +
      " GROUP BY CC.SEGMENT3";
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) {
      const std::string code(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
      // Detail codes fold onto their level-1 code: with len 4, 10020100000000 and 10020200000000
      // both add to 1002.
      auto& a = out[code.substr(0, len)];
      a.first += sqlite3_column_double(st, 1);
      a.second += sqlite3_column_double(st, 2);
    }
  }
  // The order matters: SQLite refuses to close a connection that still has an unfinalised
  // statement. Finalising a null statement, after a failed prepare, does nothing.
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

// Debits and credits of the CNY year-opening balances of disabled detail accounts, per
// level-1 code; and the level-1 codes with a detail account on the other side.
struct RawFacts {
  std::map<std::string, std::pair<double, double>> disabled_opening;
  std::map<std::string, bool> mixed_sides;
};

RawFacts ReadFacts(const std::string& path, const Request& r, const genledg::Edition& e) {
  RawFacts f;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return f;
  const size_t len = e.code_keep;
  // Hands each row to fn and finalises the statement afterwards, so fn must copy what it needs. A
  // statement that fails to prepare yields no rows.
  auto each = [&](const std::string& sql, const std::function<void(sqlite3_stmt*)>& fn) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW) fn(st);
    sqlite3_finalize(st);
  };
  auto text = [](sqlite3_stmt* st, int i) {
    const unsigned char* t = sqlite3_column_text(st, i);
    return std::string(t ? reinterpret_cast<const char*>(t) : "");
  };
  // The beginning balance of period 01 is the opening balance of the year, whatever month the
  // request ends in.
  each("SELECT CC.SEGMENT3, B.BEGIN_BALANCE_DR, B.BEGIN_BALANCE_CR FROM GL_BALANCES B "
       "JOIN GL_CODE_COMBINATIONS CC ON CC.CODE_COMBINATION_ID = B.CODE_COMBINATION_ID "
       "JOIN FND_FLEX_VALUES V ON V.FLEX_VALUE_SET_ID = " + std::to_string(r.coa_id) +
           " AND V.FLEX_VALUE = CC.SEGMENT3 AND V.ENABLED_FLAG = 'N' "
           "WHERE B.SET_OF_BOOKS_ID = " + std::to_string(r.sob_id) +
           " AND B.CURRENCY_CODE = 'CNY' AND B.ACTUAL_FLAG = 'A' AND B.PERIOD_NAME = '01-" +
           r.year + "' AND CC.SEGMENT1 = '" + r.ins_code + "'",
       [&](sqlite3_stmt* st) {
         const std::string seg3 = text(st, 0);
         // Keeps to the codes the edition counts as detail: 14 characters for N, odd length for J,
         // any length otherwise. Counting others would make the correction too large.
         if (e.edition == frame::Edition::N && seg3.size() != 14) return;
         if (e.edition == frame::Edition::J && seg3.size() % 2 == 0) return;
         auto& a = f.disabled_opening[seg3.substr(0, len)];
         a.first += sqlite3_column_double(st, 1);
         a.second += sqlite3_column_double(st, 2);
       });
  std::map<std::string, std::string> types;
  std::vector<std::pair<std::string, std::string>> details;
  each("SELECT FLEX_VALUE, COMPILED_VALUE_ATTRIBUTES, SUMMARY_FLAG FROM FND_FLEX_VALUES "
       "WHERE FLEX_VALUE_SET_ID = " + std::to_string(r.coa_id),
       [&](sqlite3_stmt* st) {
         const std::string code = text(st, 0), attrs = text(st, 1);
         // The account type is the fifth character. A shorter attribute string gives an empty
         // type, which debit below treats as the credit side.
         const std::string type = attrs.size() >= 5 ? attrs.substr(4, 1) : "";
         types[code] = type;
         if (text(st, 2) == "N") details.push_back({code, type});
       });
  auto debit = [](const std::string& t) { return t == "A" || t == "E"; };
  // Runs after all rows are in types, because the query sets no order and a detail row may precede
  // its level-1 row. A code with no level-1 value is not marked.
  for (const auto& [code, type] : details) {
    const std::string l1 = code.substr(0, std::min(len, code.size()));
    if (types.count(l1) && debit(types[l1]) != debit(type)) f.mixed_sides[l1] = true;
  }
  sqlite3_close(db);
  return f;
}

struct Case {
  frame::Edition edition;
  const char* trialbal;  // the package of the same edition
  bool jj;
  const char* year;
  const char* month;
};

TEST(DemoLedger, ClosingBalancesFollowFromTheOpeningAndAgreeWithTheTrialBalance) {
  const std::string path = DemoLedger();
  if (path.empty()) GTEST_SKIP() << "demo ledger not built";
  const Case cases[] = {
      {frame::Edition::N, "Trialbal_N", false, "2016", "12"},
      {frame::Edition::N, "Trialbal_N", false, "2015", "13"},
      {frame::Edition::N, "Trialbal_N", false, "2016", "05"},
      {frame::Edition::J, "Trialbal_J", false, "2014", "13"},
      {frame::Edition::J, "Trialbal_J", true, "2014", "12"},
      {frame::Edition::Plain, "Trialbal", false, "2014", "12"},
  };
  // Declared outside the loops, so a package that serves several cases is loaded once and stays
  // loaded while its query texts are in use.
  std::map<std::string, std::unique_ptr<rt::LoadedPackage>> loaded;
  for (const Case& c : cases) {
    for (bool unposted : {false, true}) {
      const genledg::Edition& e = genledg::EditionOf(c.edition);
      const std::string what = std::string(frame::EditionSuffix(c.edition)) + " " + c.year + "/" +
                               c.month + (c.jj ? " JJCOA" : "") + (unposted ? " unposted" : "");
      const Books b = c.jj ? JJBooks() : MainBooks();
      // With code_keep 4, the range is 0000 to 9999, which takes in every numeric level-1 code.
      const std::string lo(e.code_keep, '0'), hi(e.code_keep, '9');
      const Request r = MakeRequest(b, c.year, c.month, lo, hi, unposted);
      frame::ResetGlobals();
      SetGlobals(r);
      auto dm = ConnectedDM(e, path);
      dm->OpenAcctBalance();
      // One name for the posted or the unposted query, so the report and the sums below read the
      // same rows. The next statement must open that same query.
      data::Query& books = unposted ? dm->AcctBooksU : dm->AcctBooks;
      unposted ? dm->OpenAcctBooksU() : dm->OpenAcctBooks();
      dm->frxDBDataset1.SetDataSet(&books);
      data::MemTable sets("BookSets", std::vector<std::string>{"INS_NAME"}, {{"单位"}});
      data::ReportDataset bs("BookSetsF", &sets);
      report::Report rep("frxReport1");
      genledg::BuildTemplate(rep, e, dm->frxDBDataset2, dm->frxDBDataset1, bs);
      const std::map<std::string, Page> pages = Pages(rep.PrepareReport());
      ASSERT_GT(pages.size(), 3u) << what;

      std::map<std::string, std::pair<double, double>> sums;
      // Added up independently of the report's own totals. First rewinds the query, which the
      // report has already run through.
      for (books.First(); !books.Eof(); books.Next()) {
        auto& s = sums[books.FieldByName("CODE").AsString()];
        s.first += books.FieldByName("PDR").AsFloat();
        s.second += books.FieldByName("PCR").AsFloat();
      }
      std::map<std::string, bool> debit;
      for (dm->AcctBalance.First(); !dm->AcctBalance.Eof(); dm->AcctBalance.Next())
        debit[dm->AcctBalance.FieldByName("CODE").AsString()] =
            dm->AcctBalance.FieldByName("ACCTTYPE").AsString() == "借";
      for (const auto& [code, p] : pages) {
        // Stops on an unknown code, since debit[code] would otherwise insert false and treat the
        // account as credit-side.
        ASSERT_TRUE(debit.count(code)) << what << " " << code;
        // Half a cent absorbs the rounding of sums held as doubles.
        EXPECT_NEAR(p.tdr, sums[code].first, 0.005) << what << " " << code;
        EXPECT_NEAR(p.tcr, sums[code].second, 0.005) << what << " " << code;
        // For debits of 100 and credits of 30, the net is 70 on a debit account and -70 on a
        // credit one.
        const double net = debit[code] ? p.tdr - p.tcr : p.tcr - p.tdr;
        EXPECT_NEAR(p.closing, p.bal0 + net, 0.005) << what << " " << code;
      }

      // The trial balance of the same request, from the Trialbal package's own text.
      if (!loaded.count(c.trialbal)) {
        const std::string file = rt::FindPackageFile(c.trialbal);
        if (file.empty()) GTEST_SKIP() << c.trialbal << " not built";
        loaded[c.trialbal] = rt::LoadPackage(file);
      }
      const frame::QueryListProc list = frame::FindPackageQueries(c.trialbal);
      ASSERT_NE(list, nullptr);
      const std::string name = std::string("AcctBalance") + (c.jj ? "JJ" : "") + (unposted ? "U" : "");
      std::string text;
      for (const frame::QueryText& q : list())
        if (q.name == name) text = q.text;
      ASSERT_FALSE(text.empty()) << name;
      data::Query tb(&dm->OraSession1, name);
      tb.LoadSql(text);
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
      tb.ParamByName("P2").AsString("6");
      tb.Open();
      const auto disabled = DisabledLines(path, r, e.code_keep, unposted);
      const RawFacts facts = ReadFacts(path, r, e);
      int compared = 0;
      for (tb.First(); !tb.Eof(); tb.Next()) {
        const std::string code = tb.FieldByName("Code").AsString();
        auto it = pages.find(code);
        // Accounts without a ledger page are passed over; the count checked at the end keeps this
        // from skipping nearly all of them.
        if (it == pages.end()) continue;
        ++compared;
        const Page& p = it->second;
        double ddr = 0, dcr = 0, odr = 0, ocr = 0;
        // At most one pair is filled: movements in a posted run, openings in an unposted one.
        // Accounts with no disabled detail keep zeros, so their figures are compared as they are.
        if (!unposted) {
          if (auto d = disabled.find(code); d != disabled.end()) std::tie(ddr, dcr) = d->second;
        } else if (auto o = facts.disabled_opening.find(code); o != facts.disabled_opening.end()) {
          std::tie(odr, ocr) = o->second;
        }
        const double dnet = debit[code] ? ddr - dcr : dcr - ddr;
        const double onet = debit[code] ? odr - ocr : ocr - odr;
        // If the trial balance has debits of 500, with 20 of them on disabled accounts, the page
        // must show 480. These totals do not depend on the account's side, so they are compared
        // before mixed accounts are left out.
        EXPECT_NEAR(tb.FieldByName("SDR1").AsFloat() - ddr, p.tdr, 0.005) << what << " " << code;
        EXPECT_NEAR(tb.FieldByName("SCR1").AsFloat() - dcr, p.tcr, 0.005) << what << " " << code;
        if (facts.mixed_sides.count(code)) continue;
        EXPECT_NEAR(tb.FieldByName("BA1").AsFloat() + onet, p.bal0, 0.005) << what << " " << code;
        // In a posted run, a BAL of 1020 with dnet 20 must close at 1000. In an unposted run, a
        // BAL of 950 with onet 50 must also close at 1000, as the openings are added back.
        EXPECT_NEAR(tb.FieldByName("BAL").AsFloat() + onet - dnet, p.closing, 0.005)
            << what << " " << code;
      }
      EXPECT_GT(compared, 3) << what;
    }
  }
}

}  // namespace
}  // namespace genledg_test
