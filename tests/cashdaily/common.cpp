/*
 * Carries a daily report test from a set of books to a list of differences. MakeRequest combines
 * the books with the edition's cash prefix, SetGlobals copies the request into the globals the
 * queries bind, and ConnectedDM supplies a connected module. The globals have to be set before a
 * query is opened. CompareRows and CompareDates then walk the open query and return an empty
 * string when it agrees with the reference.
 */
#include "tests/cashdaily/common.h"

#include <cmath>
#include <sstream>

#include "frame/datamodule.h"
#include "ledger/facts.h"
#include "tests/support/support.h"

namespace cd_test {

std::string SmallLedger() { return testsupport::SmallLedger(); }

Books MainBooks() {
  // Filled by position, and the first three ids are all integers, so a swapped pair would still
  // compile.
  return {ledger::kSobMain, ledger::kChartMain, ledger::kVsAccount,
          std::string(ledger::kUnitMain), false};
}

Books JJBooks() {
  return {ledger::kSobJJ, ledger::kChartJJ, ledger::kVsAccountJJ, std::string(ledger::kUnitJJ),
          true};
}

Request MakeRequest(const cashdaily::Edition& e, const Books& b, const std::string& year,
                    const std::string& month, const std::string& date) {
  Request r;
  r.sob_id = b.sob_id;
  r.acct_id = b.acct_id;
  r.coa_id = b.coa_id;
  r.ins_code = b.ins_code;
  r.cash_code = CashCodeRule(e.edition, b.jj);
  r.year = year;
  // Month "03" and year "2016" give "03-2016".
  r.period = month + "-" + year;
  r.date = date;
  return r;
}

// The editions' rules, as the daily report is defined: the cash accounts lie under
// 100101 in _N and under 10101 in _J and plain, under 233 in every edition's "JJ"
// chart; account codes are cut to 14 characters in _N and to 13 in _J and plain.
std::string CashCodeRule(frame::Edition ed, bool jj) {
  // The chart is tested before the edition, because the "JJ" prefix is the same in all of them.
  if (jj) return "233";
  return ed == frame::Edition::N ? "100101" : "10101";
}

Rules RulesOf(const cashdaily::Edition& e, bool unposted) {
  return {e.edition == frame::Edition::N ? 14 : 13, !unposted};
}

std::unique_ptr<cashdaily::TDM> ConnectedDM(const cashdaily::Edition& e,
                                            const std::string& path) {
  auto dm = std::make_unique<cashdaily::TDM>(e);
  // The connect string has to be in place before Connect.
  dm->OraSession1.SetConnectString("sqlite:" + path);
  dm->OraSession1.Connect();
  return dm;
}

// These globals are shared by the whole process and keep their values until the next call, so each
// request sets them afresh.
void SetGlobals(const Request& r) {
  frame::SOB_ID = r.sob_id;
  frame::ACCT_ID = r.acct_id;
  frame::COA_ID = r.coa_id;
  frame::INS_CODE = r.ins_code;
  frame::YEAR = r.year;
  cashdaily::CASH_CODE = r.cash_code;
  cashdaily::SelePeriod = r.period;
  cashdaily::SeleDate = r.date;
}

std::string CompareRows(data::Query& q, const std::vector<Row>& expected) {
  std::ostringstream diff;
  // A wrong row count is noted but does not stop the walk: the rows both sides have are still
  // compared.
  if (q.RecordCount() != static_cast<int>(expected.size()))
    diff << "rows: " << q.RecordCount() << " expected " << expected.size() << "\n";
  // The cells below are read by position, 0 to 7, so the column order is part of what is checked.
  if (q.FieldCount() != 8) diff << "columns: " << q.FieldCount() << "\n";
  int i = 0;
  for (q.First(); !q.Eof() && i < static_cast<int>(expected.size()); q.Next(), ++i) {
    const Row& e = expected[i];
    auto text = [&](int col, const std::string& want) {
      const std::string got = q.Fields(col).AsString();
      if (got != want)
        diff << "row " << i + 1 << " " << q.Fields(col).FieldName() << ": '" << got
             << "' expected '" << want << "'\n";
    };
    auto amount = [&](int col, double want) {
      data::Field& f = q.Fields(col);
      // NULL is a difference even where 0 is expected; other amounts may be off by up to 1e-6.
      if (f.IsNull() || std::fabs(f.AsFloat() - want) > 1e-6)
        diff << "row " << i + 1 << " " << e.code << " " << f.FieldName() << ": "
             << (f.IsNull() ? std::string("NULL") : std::to_string(f.AsFloat()))
             << " expected " << want << "\n";
    };
    text(0, e.adate);
    text(1, e.code);
    text(2, e.codename);
    amount(3, e.ba0);
    amount(4, e.pdr);
    amount(5, e.pcr);
    amount(6, e.bal);
    text(7, e.astatus);
  }
  return diff.str();
}

std::string CompareDates(data::Query& q, const std::vector<std::string>& expected) {
  std::ostringstream diff;
  std::vector<std::string> got;
  for (q.First(); !q.Eof(); q.Next()) got.push_back(q.FieldByName("LDate").AsString());
  // Order and duplicates count as well as the values, and a mismatch prints both lists whole.
  if (got != expected) {
    diff << "got";
    for (const auto& d : got) diff << " " << d;
    diff << "; expected";
    for (const auto& d : expected) diff << " " << d;
  }
  return diff.str();
}

}  // namespace cd_test
