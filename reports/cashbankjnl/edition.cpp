/*
 * Holds what differs between the editions of the journal and builds their query texts. The Make
 * functions fill one Edition apiece, EditionOf hands them out, and AcctCodeText and AcctBooksText
 * expand SQL templates with blocks derived from the edition's sql constants. A chart name
 * containing "JJ" switches both the account codes and the journal text.
 */
#include "reports/cashbankjnl/edition.h"

#include <stdexcept>

#include "cashbankjnl_sql.h"
#include "frame/dialog_util.h"
#include "platform/data/sqlfile.h"

namespace cashbankjnl {
namespace {

// The "JJ" chart's codes are the same in every edition.
void SetJJCodes(Edition& e) {
  e.cash_jj = {"233", "233"};
  e.bank_jj = {"232", "234"};
}

Edition MakeN() {
  Edition e;
  e.edition = frame::Edition::N;
  e.years = frame::YearRange(2015, 2025);
  e.default_year = "2015";
  e.cash = {"1001", "1001"};
  e.bank = {"1002", "1011"};
  SetJJCodes(e);
  e.sql = {14, frame::Parity::Even, 4};
  e.page_no_text = "[Page#]/[TotalPages#]";
  return e;
}

Edition MakeJ() {
  Edition e;
  e.edition = frame::Edition::J;
  e.years = frame::YearRange(2005, 2014);
  e.default_year = "2006";
  e.cash = {"101", "101"};
  e.bank = {"102", "103"};
  SetJJCodes(e);
  e.sql = {13, frame::Parity::None, 3};
  e.page_no_text = "第[Page#]页  共[TotalPages]页";
  e.two_pass = true;
  return e;
}

Edition MakePlain() {
  // Starts as a copy of J, so a change to J's codes, sql or default year reaches this edition too.
  Edition e = MakeJ();
  e.edition = frame::Edition::Plain;
  e.years = frame::YearRange(2005, 2020);
  e.default_year_chosen = true;
  e.page_no_text = "第[Page#]页  共[TotalPages#]页";
  e.two_pass = false;
  return e;
}

std::string FileText(std::string_view name) {
  std::string_view text = cashbankjnl_sql(name);
  // An empty text counts as missing and stops here instead of going on as an empty query.
  if (text.empty()) throw std::logic_error("query text missing: " + std::string(name));
  return std::string(text);
}

}  // namespace

const Edition& EditionOf(frame::Edition edition) {
  // Built once and kept for the life of the program, so callers may hold the reference, as the
  // dialog and data module do.
  static const Edition n = MakeN(), j = MakeJ(), plain = MakePlain();
  switch (edition) {
    case frame::Edition::N: return n;
    case frame::Edition::J: return j;
    case frame::Edition::Plain: return plain;
  }
  return plain;
}

bool IsJJChart(std::string_view coa_name) {
  return coa_name.find("JJ") != std::string_view::npos;
}

const ListCodes& ListCodesOf(const Edition& e, bool cash, bool jj_chart) {
  if (cash) return jj_chart ? e.cash_jj : e.cash;
  return jj_chart ? e.bank_jj : e.bank;
}

std::string AcctCodeText(const Edition& e) {
  return data::ExpandSql(FileText("AcctCode.sql"), frame::SqlBlocks(e.sql));
}

std::string AcctBooksText(const Edition& e, bool unposted, bool jj_chart) {
  frame::SqlConstants c = e.sql;
  // Changes the local copy, so the edition keeps its parity for other charts.
  if (jj_chart) c.parity = frame::Parity::None;
  frame::SqlBlockMap m = frame::SqlBlocks(c);
  m["CB_STATUS"] = unposted ? "A" : "P";
  if (unposted) m["POSTED_L"] = "";
  return data::ExpandSql(FileText("AcctBooks.sql"), m);
}

}  // namespace cashbankjnl
