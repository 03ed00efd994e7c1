/*
 * Sets up a request against a ledger and checks the rows of the header and line queries cell by
 * cell against reference rows computed separately. A Request made from a set of books goes two
 * ways: SetGlobals hands it to the queries through the frame globals, and CheckPair hands it to
 * ReferenceHeader and ReferenceLines together with the Rules of the query variant. The data module
 * must be connected and the globals set before a query is opened. The globals are process-wide, so
 * the last request set is the one that counts.
 */
#include "tests/acctmulticol/common.h"

#include <gtest/gtest.h>

#include "frame/datamodule.h"
#include "ledger/facts.h"

namespace amc_test {

using acctmulticol::MultiQuery;

Books MainBooks() {
  return {ledger::kSobMain, ledger::kChartMain, ledger::kVsAccount, std::string(ledger::kUnitMain)};
}

Books JJBooks() {
  return {ledger::kSobJJ, ledger::kChartJJ, ledger::kVsAccountJJ, std::string(ledger::kUnitJJ)};
}

Request MakeRequest(const Books& b, const std::string& year, const std::string& m1,
                    const std::string& m2, const std::string& code1, const std::string& code2) {
  Request r;
  r.sob_id = b.sob_id;
  r.acct_id = b.acct_id;
  r.coa_id = b.coa_id;
  r.ins_code = b.ins_code;
  r.year = year;
  // Months are two-digit texts put before the year, so "03" and "2016" give "03-2016"; both ends
  // of the range lie in the same year.
  r.period1 = m1 + "-" + year;
  r.period2 = m2 + "-" + year;
  r.code1 = code1;
  r.code2 = code2;
  return r;
}

std::unique_ptr<acctmulticol::TDM> ConnectedDM(const acctmulticol::Edition& e,
                                               const std::string& path) {
  auto dm = std::make_unique<acctmulticol::TDM>(e);
  dm->OraSession1.SetConnectString("sqlite:" + path);
  dm->OraSession1.Connect();
  return dm;
}

void SetGlobals(const Request& r) {
  frame::SOB_ID = r.sob_id;
  frame::ACCT_ID = r.acct_id;
  frame::COA_ID = r.coa_id;
  frame::INS_CODE = r.ins_code;
  frame::YEAR = r.year;
  frame::SelePeriod1 = r.period1;
  frame::SelePeriod2 = r.period2;
  frame::SeleCode1 = r.code1;
  frame::SeleCode2 = r.code2;
}

Rules RulesOf(const acctmulticol::Edition& e, MultiQuery q) {
  // The variants and editions as the queries' rules state them, not as the code under
  // test lists them: _N keeps codes of even length or beginning with 9 in its main
  // texts, _J has no rule; the SEGMENT2 line texts have none in either edition.
  const bool unposted = q == MultiQuery::ProjBooksHU || q == MultiQuery::ProjBooksLU ||
                        q == MultiQuery::ProjBooksLUJJ;
  const bool jj = q == MultiQuery::ProjBooksLJJ || q == MultiQuery::ProjBooksLUJJ;
  Rules r;
  // The three flags hang on one choice: an unposted variant takes in unposted lines, carries the
  // status text and drops the year filter on the heads.
  r.posted_only = !unposted;
  r.unposted_status = unposted;
  r.head_year_filter = !unposted;
  r.segment2 = jj;
  // Edition N with ProjBooksL applies the code rule, N with ProjBooksLJJ does not, and J never
  // does.
  r.even_or_9 = !jj && e.edition == frame::Edition::N;
  return r;
}

namespace {

// NULL and empty text count as different here: nullopt demands a NULL field, and an empty string
// demands a field that is not NULL.
void ExpectOptText(const data::Field& f, const std::optional<std::string>& want,
                   const std::string& what) {
  EXPECT_EQ(f.IsNull(), !want.has_value()) << what;
  if (want) {
    EXPECT_EQ(f.AsString(), *want) << what;
  }
}

void ExpectOptNum(const data::Field& f, const std::optional<double>& want,
                  const std::string& what) {
  EXPECT_EQ(f.IsNull(), !want.has_value()) << what;
  if (want) {
    EXPECT_NEAR(f.AsFloat(), *want, 1e-6) << what;
  }
}

void ExpectOptInt(const data::Field& f, const std::optional<int>& want, const std::string& what) {
  EXPECT_EQ(f.IsNull(), !want.has_value()) << what;
  if (want) {
    EXPECT_EQ(f.AsInteger(), *want) << what;
  }
}

}  // namespace

void ExpectHeader(data::Query& q, const std::vector<HeaderRow>& want) {
  // Cells are read by position: 0-3 head and page numbers, 4-15 H1 to H12, 16 BAL1, 17-28 B1 to
  // B12, 29 the type and 30 the status, 31 in all.
  ASSERT_EQ(q.FieldCount(), 31);
  int n = 0;
  for (q.First(); !q.Eof(); q.Next()) ++n;
  // Equal counts keep want[i] inside the vector in the loop below, so a mismatch has to end the
  // function here.
  ASSERT_EQ(n, static_cast<int>(want.size()));
  int i = 0;
  for (q.First(); !q.Eof(); q.Next(), ++i) {
    const HeaderRow& w = want[i];
    SCOPED_TRACE("header row " + std::to_string(i + 1) + " " + w.acct_code_h + " page " +
                 std::to_string(w.page_no));
    EXPECT_EQ(q.Fields(0).AsString(), w.acct_code_h);
    EXPECT_EQ(q.Fields(1).AsString(), w.acct_name_h);
    EXPECT_EQ(q.Fields(2).AsInteger(), w.page_no);
    EXPECT_EQ(q.Fields(3).AsInteger(), w.tot_page);
    for (int c = 0; c < 12; ++c) ExpectOptText(q.Fields(4 + c), w.h[c], "H" + std::to_string(c + 1));
    EXPECT_NEAR(q.Fields(16).AsFloat(), w.bal1, 1e-6) << "BAL1";
    for (int c = 0; c < 12; ++c) ExpectOptNum(q.Fields(17 + c), w.b[c], "B" + std::to_string(c + 1));
    EXPECT_EQ(q.Fields(29).AsInteger(), w.acct_type);
    EXPECT_EQ(q.Fields(30).AsString(), w.astatus);
  }
}

void ExpectLines(data::Query& q, const std::vector<LineRow>& want) {
  // Sixteen fixed columns, then P1 to P12 at positions 16 to 27.
  ASSERT_EQ(q.FieldCount(), 28);
  int n = 0;
  for (q.First(); !q.Eof(); q.Next()) ++n;
  ASSERT_EQ(n, static_cast<int>(want.size()));
  int i = 0;
  for (q.First(); !q.Eof(); q.Next(), ++i) {
    const LineRow& w = want[i];
    SCOPED_TRACE("line row " + std::to_string(i + 1) + " " + w.period_name + " " + w.adate);
    EXPECT_EQ(q.Fields(0).AsString(), w.acct_code_h);
    ExpectOptInt(q.Fields(1), w.page_no, "PageNo");
    ExpectOptInt(q.Fields(2), w.col_no, "ColNo");
    EXPECT_EQ(q.Fields(3).AsString(), w.period_name);
    // Ten characters cover the date alone, so a time of day after it makes no difference.
    EXPECT_EQ(q.Fields(4).AsString().substr(0, 10), w.adate.substr(0, 10));
    EXPECT_EQ(q.Fields(5).AsString(), w.ayear);
    EXPECT_EQ(q.Fields(6).AsString(), w.amonth);
    EXPECT_EQ(q.Fields(7).AsString(), w.aday);
    EXPECT_EQ(q.Fields(8).AsString(), w.voucher_name);
    ExpectOptText(q.Fields(9), w.note, "Note");
    EXPECT_NEAR(q.Fields(10).AsFloat(), w.pdr, 1e-6);
    EXPECT_NEAR(q.Fields(11).AsFloat(), w.pcr, 1e-6);
    ExpectOptNum(q.Fields(12), w.pdcr, "PDCR");
    EXPECT_EQ(q.Fields(13).AsString(), w.proj_no);
    ExpectOptText(q.Fields(14), w.name, "Name");
    ExpectOptInt(q.Fields(15), w.acct_type, "AcctType");
    for (int c = 0; c < 12; ++c) ExpectOptNum(q.Fields(16 + c), w.p[c], "P" + std::to_string(c + 1));
  }
}

int CheckPair(acctmulticol::TDM& dm, const std::string& path, const Request& r,
              const acctmulticol::Edition& e, const acctmulticol::QueryPair& pair) {
  // Must come before OpenMulti, which runs the queries with whatever the globals hold.
  SetGlobals(r);
  const std::vector<HeaderRow> want = ReferenceHeader(path, r, RulesOf(e, pair.header));
  const bool any = dm.OpenMulti(pair.header);
  // OpenMulti reports whether rows came back, so an empty reference must go with false; the line
  // query is then not opened at all.
  EXPECT_EQ(any, !want.empty());
  data::Query& h = dm.QueryOf(pair.header);
  ExpectHeader(h, want);
  if (!any) return 0;
  data::Query& l = dm.QueryOf(pair.line);
  // The line rows belong to the header's current row, so the header is placed on a row before the
  // line query opens.
  h.First();
  dm.OpenMulti(pair.line);
  for (int row = 1; row <= static_cast<int>(want.size()); ++row) {
    // Record numbers start at 1. Moving the header is enough to bring up that row's lines through
    // the detail link; the line query is not opened again.
    h.SetRecNo(row);
    const std::string head = h.FieldByName("AcctCodeH").AsString();
    SCOPED_TRACE("lines of " + head);
    // The reference lines depend on the head's code alone, so a head with several column pages is
    // checked against the same lines on each of its header rows.
    ExpectLines(l, ReferenceLines(path, r, RulesOf(e, pair.line), head));
  }
  return static_cast<int>(want.size());
}

}  // namespace amc_test
