// Every cell of the header and line queries of every variant and edition against the
// plain-loop reference, on the small ledger's ordinary and "JJCOA" sets of books; the
// line query follows the header through the detail link.
#include <gtest/gtest.h>

#include <memory>

#include "frame/datamodule.h"
#include "ledger/facts.h"
#include "platform/data/portable.h"
#include "reports/projmulticol/datamodule.h"
#include "reports/projmulticol/edition.h"
#include "tests/projmulticol/reference.h"
#include "tests/support/support.h"

namespace pmc_test {
namespace {

using projmulticol::MultiQuery;

void ExpectText(const data::Field& f, const std::optional<std::string>& want,
                const std::string& what) {
  EXPECT_EQ(f.IsNull(), !want.has_value()) << what;
  if (want) {
    EXPECT_EQ(f.AsString(), *want) << what;
  }
}

void ExpectNum(const data::Field& f, const std::optional<double>& want, const std::string& what) {
  EXPECT_EQ(f.IsNull(), !want.has_value()) << what;
  if (want) {
    EXPECT_NEAR(f.AsFloat(), *want, 1e-6) << what;
  }
}

void ExpectInt(const data::Field& f, const std::optional<int>& want, const std::string& what) {
  EXPECT_EQ(f.IsNull(), !want.has_value()) << what;
  if (want) {
    EXPECT_EQ(f.AsInteger(), *want) << what;
  }
}

std::string N(int n) { return std::to_string(n); }

struct Case {
  const char* what;
  bool jj_books;
  const char* year;
  const char* m1;
  const char* m2;
  const char* proj1;
  const char* proj2;
  const char* code1;
  const char* code2;
};

const Case kCases[] = {
    {"one project, expenses, whole year", false, "2016", "01", "12", "11010101", "11010101",
     "5001", "5001"},
    {"all projects, every account, March to 13", false, "2016", "03", "13", "0", "99999999",
     "1", "9"},
    {"sub-projects, funds codes", false, "2015", "01", "13", "11010102", "1101010299", "9",
     "9"},
    {"old chart, 2006 names, expenses", false, "2006", "01", "12", "11010101", "11010102",
     "504", "504"},
    {"old chart, December to 13", false, "2014", "12", "13", "0", "99999999", "1", "5"},
    {"first month after the last", false, "2016", "05", "03", "11010101", "11010101", "5",
     "5"},
    {"empty project bound", false, "2016", "01", "12", "", "11010101", "5", "5"},
    {"JJ books, whole year", true, "2016", "01", "12", "J", "K", "2", "3"},
    {"JJ books, 2006 from May", true, "2006", "05", "13", "J", "K", "1", "9"},
};

class QueryTest : public ::testing::TestWithParam<frame::Edition> {
 protected:
  void SetUp() override {
    path_ = testsupport::SmallLedger();
    if (path_.empty()) GTEST_SKIP() << "small ledger not built";
    frame::ResetGlobals();
    projmulticol::ResetFamilyGlobals();
  }
  std::string path_;
};

Request MakeRequest(const Case& c) {
  Request r;
  r.sob_id = c.jj_books ? ledger::kSobJJ : ledger::kSobMain;
  r.acct_id = c.jj_books ? ledger::kChartJJ : ledger::kChartMain;
  r.coa_id = c.jj_books ? ledger::kVsAccountJJ : ledger::kVsAccount;
  r.proj_id = c.jj_books ? ledger::kVsProjectJJ : ledger::kVsProject;
  r.ins_code = std::string(c.jj_books ? ledger::kUnitJJ : ledger::kUnitMain);
  r.year = c.year;
  r.period1 = std::string(c.m1) + "-" + c.year;
  r.period2 = std::string(c.m2) + "-" + c.year;
  r.proj1 = c.proj1;
  r.proj2 = c.proj2;
  r.code1 = c.code1;
  r.code2 = c.code2;
  return r;
}

void SetGlobals(const Request& r) {
  frame::SOB_ID = r.sob_id;
  frame::ACCT_ID = r.acct_id;
  frame::COA_ID = r.coa_id;
  frame::PROJ_ID = r.proj_id;
  frame::INS_CODE = r.ins_code;
  frame::YEAR = r.year;
  frame::SelePeriod1 = r.period1;
  frame::SelePeriod2 = r.period2;
  frame::SeleCode1 = r.code1;
  frame::SeleCode2 = r.code2;
  projmulticol::SeleProj1 = r.proj1;
  projmulticol::SeleProj2 = r.proj2;
}

// Opens the pair as a request does and checks every header row and, through the detail
// link, the line rows of every header row. Returns the header and line row counts.
std::pair<int, int> CheckPair(projmulticol::TDM& dm, const std::string& path, const Request& r,
                              const projmulticol::Edition& e, MultiQuery header) {
  Rules rules;
  rules.posted_only = !projmulticol::IsUnposted(header);
  rules.segment2 = projmulticol::IsJJ(header);
  rules.even_or_9 = !rules.segment2 && e.parity == frame::Parity::EvenOr9;
  const std::vector<HeaderRow> want = ReferenceHeader(path, r, rules);
  SetGlobals(r);
  EXPECT_EQ(dm.OpenMulti(header), !want.empty());
  dm.OpenMulti(projmulticol::LineOf(header));
  data::Query& h = dm.QueryOf(header);
  data::Query& l = dm.QueryOf(projmulticol::LineOf(header));
  EXPECT_EQ(h.RecordCount(), static_cast<int>(want.size()));
  if (h.RecordCount() != static_cast<int>(want.size())) return {0, 0};
  int lines = 0;
  h.First();
  for (const HeaderRow& w : want) {
    const std::string at = w.proj_code + " page " + N(w.page_no);
    EXPECT_EQ(h.FieldByName("PROJCODE").AsString(), w.proj_code) << at;
    EXPECT_EQ(h.FieldByName("PROJNAME").AsString(), w.proj_name) << at;
    EXPECT_EQ(h.FieldByName("PAGENO").AsInteger(), w.page_no) << at;
    EXPECT_EQ(h.FieldByName("TOTPAGE").AsInteger(), w.tot_page) << at;
    ExpectNum(h.FieldByName("BAL1"), w.bal1, at + " BAL1");
    EXPECT_EQ(h.FieldByName("ACCTTYPE").AsInteger(), w.acct_type) << at;
    EXPECT_EQ(h.FieldByName("ASTATUS").AsString(), w.astatus) << at;
    for (int n = 0; n < 12; ++n) {
      ExpectText(h.FieldByName("H" + N(n + 1)), w.h[n], at + " H" + N(n + 1));
      ExpectNum(h.FieldByName("B" + N(n + 1)), w.b[n], at + " B" + N(n + 1));
    }
    const std::vector<LineRow> wl = ReferenceLines(path, r, rules, w.proj_code);
    EXPECT_EQ(l.RecordCount(), static_cast<int>(wl.size())) << at;
    if (l.RecordCount() == static_cast<int>(wl.size())) {
      l.First();
      for (size_t i = 0; i < wl.size(); ++i, l.Next()) {
        const LineRow& x = wl[i];
        const std::string la = at + " line " + N(static_cast<int>(i) + 1);
        EXPECT_EQ(l.FieldByName("PROJCODE").AsString(), x.proj_code) << la;
        ExpectText(l.FieldByName("ACCTCODE"), x.acct_code, la + " ACCTCODE");
        ExpectInt(l.FieldByName("PAGENO"), x.page_no, la + " PAGENO");
        ExpectInt(l.FieldByName("COLNO"), x.col_no, la + " COLNO");
        EXPECT_EQ(l.FieldByName("PERIODNAME").AsString(), x.period_name) << la;
        EXPECT_EQ(l.FieldByName("ADATE").IsNull(), !x.adate.has_value()) << la;
        EXPECT_EQ(l.FieldByName("AYEAR").AsString(), x.ayear) << la;
        EXPECT_EQ(l.FieldByName("AMONTH").AsString(), x.amonth) << la;
        ExpectText(l.FieldByName("ADAY"), x.aday, la + " ADAY");
        ExpectText(l.FieldByName("VOUCHERNAME"), x.voucher_name, la + " VOUCHERNAME");
        ExpectText(l.FieldByName("NOTE"), x.note, la + " NOTE");
        EXPECT_NEAR(l.FieldByName("PDR").AsFloat(), x.pdr, 1e-6) << la;
        EXPECT_NEAR(l.FieldByName("PCR").AsFloat(), x.pcr, 1e-6) << la;
        ExpectNum(l.FieldByName("PDCR"), x.pdcr, la + " PDCR");
        ExpectInt(l.FieldByName("ACCTTYPE"), x.acct_type, la + " ACCTTYPE");
        for (int n = 0; n < 12; ++n) ExpectNum(l.FieldByName("P" + N(n + 1)), x.p[n], la + " P");
      }
    }
    lines += static_cast<int>(wl.size());
    h.Next();  // the detail link re-runs the line query
  }
  return {static_cast<int>(want.size()), lines};
}

TEST_P(QueryTest, EveryCellOfEveryVariantEqualsTheReference) {
  const projmulticol::Edition& e = projmulticol::EditionOf(GetParam());
  auto dm = std::make_unique<projmulticol::TDM>(e);
  dm->OraSession1.SetConnectString("sqlite:" + path_);
  dm->OraSession1.Connect();
  int headers = 0, lines = 0, multi_page = 0;
  for (const Case& c : kCases) {
    const Request r = MakeRequest(c);
    // The JJ variants on the JJ books, the plain ones on the ordinary books.
    const MultiQuery variants[2] = {
        c.jj_books ? MultiQuery::ProjBooksJJH : MultiQuery::ProjBooksH,
        c.jj_books ? MultiQuery::ProjBooksJJHU : MultiQuery::ProjBooksHU};
    for (MultiQuery q : variants) {
      SCOPED_TRACE(std::string(c.what) + " / " + std::string(projmulticol::QueryName(q)));
      const auto [hn, ln] = CheckPair(*dm, path_, r, e, q);
      headers += hn;
      lines += ln;
      if (dm->QueryOf(q).Active() && hn > 0) {
        dm->QueryOf(q).First();
        for (int i = 0; i < hn; ++i, dm->QueryOf(q).Next())
          if (dm->QueryOf(q).FieldByName("TOTPAGE").AsInteger() > 1) ++multi_page;
      }
    }
  }
  // The cases reach rows, lines and projects with more than one column page.
  EXPECT_GT(headers, 0);
  EXPECT_GT(lines, 0);
  EXPECT_GT(multi_page, 0);
}

TEST_P(QueryTest, TextsArePortable) {
  const projmulticol::Edition& e = projmulticol::EditionOf(GetParam());
  for (int i = 0; i < projmulticol::kMultiQueryCount; ++i) {
    const auto q = static_cast<MultiQuery>(i);
    EXPECT_EQ(data::CheckPortable(projmulticol::QueryText(e, q)), std::vector<std::string>{})
        << projmulticol::QueryName(q);
  }
}

INSTANTIATE_TEST_SUITE_P(Editions, QueryTest,
                         ::testing::Values(frame::Edition::N, frame::Edition::J),
                         [](const auto& info) {
                           return std::string(info.param == frame::Edition::N ? "N" : "J");
                         });

}  // namespace
}  // namespace pmc_test
