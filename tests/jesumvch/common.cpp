/*
 * Gives the tests a ledger path, a fixed clock, requests and a connected data module, and turns
 * query results into rows that can be compared. A typical check builds a request, copies it into
 * the globals the queries read, opens a query, and passes its rows with the reference rows to
 * ExpectSameRows. Both sides are sorted by the same cell order first, so row order does not matter
 * but duplicates do. The globals and the clock are process-wide and stay set until something
 * changes them.
 */
#include "tests/jesumvch/common.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "frame/datamodule.h"
#include "ledger/facts.h"
#include "platform/runtime/sysutils.h"

namespace jesumvch_test {
namespace {

std::string Show(const Cell& c) {
  if (c.null) return "NULL";
  if (c.number) {
    std::ostringstream s;
    // 17 significant digits tell any two different doubles apart, so a failure message never shows
    // two unequal values as the same text.
    s.precision(17);
    s << c.value;
    return s.str();
  }
  return "'" + c.text + "'";
}

// A total order on cells: NULL first, then numbers (rounded to 6 places), then texts.
bool CellLess(const Cell& a, const Cell& b) {
  // Differing flags decide at once: the cell with the flag set comes first.
  if (a.null != b.null) return a.null;
  // Two NULLs are equal, so neither is less; std::sort needs that answer to be false both ways.
  if (a.null) return false;
  if (a.number != b.number) return a.number;
  // Works in steps of 0.000001: 2.0000001 and 2.0000002 both round to 2000000 and count as equal,
  // leaving the next column to decide.
  if (a.number) return std::round(a.value * 1e6) < std::round(b.value * 1e6);
  return a.text < b.text;
}

bool RowLess(const Row& a, const Row& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), CellLess);
}

}  // namespace

// A non-empty environment variable wins and is returned without checking that the file exists. The
// built-in path is used only if its file is there. An empty result means no ledger, on which the
// dialog tests skip.
std::string SmallLedger() {
  if (const char* v = std::getenv("NRV_SMALL_LEDGER"); v && *v) return v;
#ifdef JS_SMALL_LEDGER
  if (std::filesystem::exists(JS_SMALL_LEDGER)) return JS_SMALL_LEDGER;
#endif
  return {};
}

void FixClock() { rt::SetFixedClock(rt::ParseDateTime(kNow)); }

Request BooksRequest(Books books, const std::string& year, const std::string& month,
                     const std::string& source) {
  Request r;
  r.year = year;
  // Month first: "06" and "2016" give "06-2016". The voucher range, ano1 and ano2, is left for the
  // caller to fill.
  r.period = month + "-" + year;
  r.source = source;
  switch (books) {
    case Books::Main:
      r.sob_id = ledger::kSobMain;
      r.acct_id = ledger::kChartMain;
      r.coa_id = ledger::kVsAccount;
      r.ins_code = std::string(ledger::kUnitMain);
      break;
    // Differs from Main in the unit code alone, as Second does in the set of books alone, so a
    // query that ignores either one gives the wrong rows.
    case Books::SecondUnit:
      r.sob_id = ledger::kSobMain;
      r.acct_id = ledger::kChartMain;
      r.coa_id = ledger::kVsAccount;
      r.ins_code = std::string(ledger::kUnitSecond);
      break;
    case Books::Second:
      r.sob_id = ledger::kSobSecond;
      r.acct_id = ledger::kChartMain;
      r.coa_id = ledger::kVsAccount;
      r.ins_code = std::string(ledger::kUnitMain);
      break;
    case Books::JJ:
      r.sob_id = ledger::kSobJJ;
      r.acct_id = ledger::kChartJJ;
      r.coa_id = ledger::kVsAccountJJ;
      r.ins_code = std::string(ledger::kUnitJJ);
      break;
  }
  return r;
}

std::unique_ptr<jesumvch::TDM> ConnectedDM(const std::string& path) {
  auto dm = std::make_unique<jesumvch::TDM>();
  dm->OraSession1.SetConnectString("sqlite:" + path);
  dm->OraSession1.Connect();
  return dm;
}

// Call this before opening a query. All nine values are overwritten, so no voucher range stays
// behind from an earlier request.
void SetGlobals(const Request& r) {
  frame::YEAR = r.year;
  frame::SOB_ID = r.sob_id;
  frame::ACCT_ID = r.acct_id;
  frame::COA_ID = r.coa_id;
  frame::INS_CODE = r.ins_code;
  jesumvch::SELE_PERIOD = r.period;
  jesumvch::JE_SOURCE = r.source;
  jesumvch::SELE_ANO1 = r.ano1;
  jesumvch::SELE_ANO2 = r.ano2;
}

std::vector<Row> RowsOf(const data::Query& q) {
  std::vector<Row> rows;
  for (int r = 0; r < q.RowCount(); ++r) {
    Row row;
    for (int c = 0; c < q.FieldCount(); ++c) {
      const data::Value& v = q.ValueAt(r, c);
      // NULL is tested first, before the value is asked for its kind or content.
      if (v.IsNull())
        row.push_back(Cell::Null());
      else if (v.IsNumber())
        row.push_back(Cell::Num(v.AsFloat()));
      else if (v.AsString().empty())
        row.push_back(Cell::Null());
      else
        row.push_back(Cell::Text(v.AsString()));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// Takes copies because it sorts them. The size checks guard the indexing below; a failed one
// returns from this function only, and the calling test goes on.
void ExpectSameRows(std::vector<Row> got, std::vector<Row> want, const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  std::sort(got.begin(), got.end(), RowLess);
  std::sort(want.begin(), want.end(), RowLess);
  for (size_t r = 0; r < got.size(); ++r) {
    ASSERT_EQ(got[r].size(), want[r].size()) << what;
    for (size_t c = 0; c < got[r].size(); ++c) {
      const Cell &g = got[r][c], &w = want[r][c];
      // The row number is the 1-based place after sorting, not the place in the query's result.
      const std::string where = what + " row " + std::to_string(r + 1) + " column " +
                                std::to_string(c + 1) + ": got " + Show(g) + " want " + Show(w);
      // The tolerance applies only when both are numbers. A number against a text or NULL takes
      // the other branch and fails on the flags.
      if (w.number && g.number)
        EXPECT_NEAR(g.value, w.value, 1e-6) << where;
      else
        EXPECT_TRUE(g.null == w.null && g.number == w.number && g.text == w.text) << where;
    }
  }
}

}  // namespace jesumvch_test
