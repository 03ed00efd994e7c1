/*
 * Holds the data that sets the three editions apart and builds the query texts from it. Each text
 * is a stored SQL file whose placeholders are expanded with the edition's blocks.
 */
#include "reports/cashdaily/edition.h"

#include <stdexcept>

#include "cashdaily_sql.h"
#include "frame/dialog_util.h"
#include "platform/data/sqlfile.h"

namespace cashdaily {
namespace {

Edition MakeN() {
  Edition e;
  e.edition = frame::Edition::N;
  e.years = frame::YearRange(2015, 2025);
  e.default_year = "2015";
  e.cash_code = "100101";
  e.sql = {14, frame::Parity::None, 4};
  e.page_no_text = "[Page#]/[TotalPages#]";
  // Code and name widths add up to 90 in every edition (27 + 63, 24 + 66); with four amounts of 25
  // the table is 190 mm wide.
  e.code_width = 27;
  e.name_width = 63;
  return e;
}

Edition MakeJ() {
  Edition e;
  e.edition = frame::Edition::J;
  e.years = frame::YearRange(2005, 2014);
  e.default_year = "2006";
  e.cash_code = "10101";
  e.sql = {13, frame::Parity::None, 3};
  e.page_no_text = "第[Page#]页  共[TotalPages]页";
  // [TotalPages] is known only after a first pass; the [TotalPages#] form of the other editions
  // needs none.
  e.two_pass = true;
  e.code_width = 24;
  e.name_width = 66;
  return e;
}

Edition MakePlain() {
  // Starts from J, so a change there to the cash code, SQL constants, default year or widths
  // applies here too.
  Edition e = MakeJ();
  e.edition = frame::Edition::Plain;
  e.years = frame::YearRange(2005, 2020);
  e.years.push_back("");  // the empty last item
  e.default_year_chosen = true;
  e.page_no_text = "第[Page#]页  共[TotalPages#]页";
  e.two_pass = false;
  return e;
}

std::string FileText(std::string_view name) {
  std::string_view text = cashdaily_sql(name);
  // An empty text counts as missing and throws, so no blank statement reaches the database.
  if (text.empty()) throw std::logic_error("query text missing: " + std::string(name));
  return std::string(text);
}

}  // namespace

const Edition& EditionOf(frame::Edition edition) {
  // Built once and kept until the program ends, which keeps the references held elsewhere valid.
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

std::string CashCodeOf(const Edition& e, std::string_view coa_name) {
  return IsJJChart(coa_name) ? std::string(kJJCashCode) : e.cash_code;
}

std::string DateListText(const Edition& e) {
  return data::ExpandSql(FileText("DateList.sql"), frame::SqlBlocks(e.sql));
}

std::string AcctBooksText(const Edition& e, bool unposted) {
  frame::SqlBlockMap m = frame::SqlBlocks(e.sql);
  m["CD_STATUS"] = unposted ? "A" : "P";
  // Blanks the POSTED_L block for the unposted variant only.
  if (unposted) m["POSTED_L"] = "";
  return data::ExpandSql(FileText("AcctBooks.sql"), m);
}

}  // namespace cashdaily
