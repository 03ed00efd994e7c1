/*
 * Keeps one fixed settings object per edition and composes the query texts from it. QueryText
 * joins the frame's common SQL blocks with the edition's own values and expands the placeholders
 * of the stored file; the data module does this for its queries when it is constructed.
 */
#include "reports/genledg/edition.h"

#include <stdexcept>

#include "genledg_sql.h"
#include "frame/dialog_util.h"
#include "platform/data/sqlfile.h"

namespace genledg {
namespace {

Edition MakeN() {
  Edition e;
  e.edition = frame::Edition::N;
  e.years = frame::YearRange(2015, 2025);
  e.default_year = "2015";
  e.code_keep = 4;
  e.detail_cc = "AND LENGTH(CC.SEGMENT3) = 14";
  e.page_no_text = "[Page#]/[TotalPages#]";
  return e;
}

Edition MakeJ() {
  Edition e;
  e.edition = frame::Edition::J;
  e.years = frame::YearRange(2005, 2014);
  e.default_year = "2006";
  e.code_keep = 3;
  // Odd lengths in the opening balances as in the activity, so that a balance never
  // stands without the lines that move it.
  e.detail_cc = "AND " + frame::ParityCondition(frame::Parity::Odd, "CC.SEGMENT3");
  e.page_no_text = "[Page#]/[TotalPages#]";
  return e;
}

Edition MakePlain() {
  Edition e;
  e.edition = frame::Edition::Plain;
  e.years = frame::YearRange(2005, 2020);
  e.default_year = "2006";
  e.default_year_chosen = true;
  e.code_keep = 3;
  e.page_no_text = "第[Page#]页  共[TotalPages#]页";
  return e;
}

// An empty result counts as a missing file and throws, so the fault shows while the data module is
// being built and not at the first request.
std::string FileText(std::string_view name) {
  std::string_view text = genledg_sql(name);
  if (text.empty()) throw std::logic_error("query text missing: " + std::string(name));
  return std::string(text);
}

}  // namespace

// The objects are made on the first call and live until the program ends, which lets the dialog
// and the data module keep references to them.
const Edition& EditionOf(frame::Edition edition) {
  static const Edition n = MakeN(), j = MakeJ(), plain = MakePlain();
  switch (edition) {
    case frame::Edition::N: return n;
    case frame::Edition::J: return j;
    case frame::Edition::Plain: return plain;
  }
  return plain;
}

std::string_view QueryName(GenledgQuery q) {
  switch (q) {
    case GenledgQuery::AcctCode: return "AcctCode";
    case GenledgQuery::AcctBalance: return "AcctBalance";
    case GenledgQuery::AcctBooks: return "AcctBooks";
    case GenledgQuery::AcctBooksU: return "AcctBooksU";
  }
  return {};
}

std::string QueryText(const Edition& e, GenledgQuery q) {
  frame::SqlConstants c;
  // The same number cuts the code in the dialog, so the level-1 length in the queries and the
  // codes bound to them agree.
  c.level1_len = e.code_keep;
  frame::SqlBlockMap m = frame::SqlBlocks(c);
  m["GL_DETAIL_CC"] = e.detail_cc;
  switch (q) {
    case GenledgQuery::AcctCode: return data::ExpandSql(FileText("AcctCode.sql"), m);
    case GenledgQuery::AcctBalance: return data::ExpandSql(FileText("AcctBalance.sql"), m);
    case GenledgQuery::AcctBooks: return data::ExpandSql(FileText("AcctBooks.sql"), m);
    case GenledgQuery::AcctBooksU:
      // Shares AcctBooks.sql and replaces just this block, so an edit to that file changes both
      // period queries.
      m["POSTED_L"] = "";
      return data::ExpandSql(FileText("AcctBooks.sql"), m);
  }
  return {};
}

}  // namespace genledg
