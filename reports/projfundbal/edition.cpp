/*
 * Holds the settings of the three editions and assembles the SQL texts of the list and balance
 * queries. Blocks builds a map of placeholders, and each text function expands one SQL file with
 * it. Edition and posting status enter through that map, so one file serves several queries. The
 * numeric order of FundsQuery carries meaning: status, grouping and file are all worked out from
 * it.
 */
#include "reports/projfundbal/edition.h"

#include <stdexcept>

#include "frame/dialog_util.h"
#include "platform/data/sqlfile.h"
#include "projfundbal_sql.h"

namespace projfundbal {
namespace {

Edition MakeN() {
  Edition e;
  e.edition = frame::Edition::N;
  e.years = frame::YearRange(2015, 2025);
  e.default_year = "2015";
  e.page_no_text = "[Page#]/[TotalPages#]";
  return e;
}

Edition MakeJ() {
  Edition e;
  e.edition = frame::Edition::J;
  e.years = frame::YearRange(2005, 2014);
  e.default_year = "2006";
  e.page_no_text = "第[Page#]页  共[TotalPages]页";
  e.two_pass = true;
  return e;
}

Edition MakePlain() {
  Edition e;
  e.edition = frame::Edition::Plain;
  e.years = frame::YearRange(2005, 2020);
  e.default_year = "2006";
  e.default_year_chosen = true;
  e.page_no_text = "第[Page#]页  共[TotalPages#]页";
  e.year_includes_13 = true;
  return e;
}

std::string FileText(std::string_view name) {
  std::string_view text = projfundbal_sql(name);
  if (text.empty()) throw std::logic_error("query text missing: " + std::string(name));
  return std::string(text);
}

// The family's own placeholders beside the frame's blocks (constants only).
frame::SqlBlockMap Blocks(const Edition* e, bool unposted) {
  frame::SqlBlockMap m = frame::SqlBlocks(frame::SqlConstants{});
  // A null end date leaves the value active. The end is compared with midnight today, so a value
  // whose end date is today still counts until the day is over.
  m["PF_SERVICE_ACTIVE_LV"] =
      "LV.LOOKUP_TYPE = 'SERVICE TYPE' AND LV.START_DATE_ACTIVE <= SYSDATE"
      " AND (LV.END_DATE_ACTIVE IS NULL OR LV.END_DATE_ACTIVE >= TRUNC(SYSDATE))";
  // Expansion sees only the entries already in the map, so a fragment must come after those it
  // refers to.
  m["PF_GROUPS"] = data::ExpandSql(FileText("pf_groups.sql"), m);
  m["PF_PROJECTS"] = data::ExpandSql(FileText("pf_projects.sql"), m);
  m["PF_TASK_JOIN"] = data::ExpandSql(FileText("pf_task_join.sql"), m);
  m["PF_MANAGER_T"] = data::ExpandSql(FileText("pf_manager.sql"), m);
  if (e) {
    const std::string month = "SUBSTR(:PERIOD_NAME1, 1, 2)";
    // For period "13-2015" the plain edition takes months up to 13, while the others add X.MN <>
    // '13' and stop at 12.
    m["PF_YEAR_MONTHS_X"] =
        "X.MN <= " + month + (e->year_includes_13 ? std::string() : " AND X.MN <> '13'");
    // The loans outstanding at the chosen month: its opening plus its own lines (the
    // opening already holds the months before it).
    m["PF_LOAN_MONTHS_X"] = "X.MN = " + month;
    // Replaces the frame's block with nothing. This has to precede the expansion of PF_AMOUNTS,
    // which would otherwise see the frame's text.
    if (unposted) m["POSTED_L"] = "";
    m["PF_STATUS"] = unposted ? "A" : "P";
    m["PF_AMOUNTS"] = data::ExpandSql(FileText("pf_amounts.sql"), m);
  }
  return m;
}

}  // namespace

const Edition& EditionOf(frame::Edition edition) {
  // Built on the first call and kept until the program ends, so the dialog can hold the reference.
  static const Edition n = MakeN(), j = MakeJ(), plain = MakePlain();
  switch (edition) {
    case frame::Edition::N: return n;
    case frame::Edition::J: return j;
    case frame::Edition::Plain: return plain;
  }
  return plain;
}

std::string_view QueryName(FundsQuery q) {
  switch (q) {
    case FundsQuery::ProjBooks: return "ProjBooks";
    case FundsQuery::ProjBooksU: return "ProjBooksU";
    case FundsQuery::ProjBooksP: return "ProjBooksP";
    case FundsQuery::ProjBooksPU: return "ProjBooksPU";
    case FundsQuery::ProJ: return "ProJ";
    case FundsQuery::ProJU: return "ProJU";
  }
  return {};
}

// Relies on posted and unposted variants alternating: ProjBooksP is 2 and ProjBooksPU is 3, so the
// lowest bit marks unposted.
bool IsUnposted(FundsQuery q) { return (static_cast<int>(q) & 1) != 0; }
bool IsGrouped(FundsQuery q) { return static_cast<int>(q) < 4; }

FundsQuery ChooseFundsQuery(int selection, bool unposted) {
  // Selection 3 with unposted gives 4 + 1 = 5, ProJU. Any selection other than 2 or 3 counts as
  // funding sources.
  const int base = selection == 2 ? 2 : selection == 3 ? 4 : 0;
  return static_cast<FundsQuery>(base + (unposted ? 1 : 0));
}

std::string FundsQueryText(const Edition& e, FundsQuery q) {
  const frame::SqlBlockMap m = Blocks(&e, IsUnposted(q));
  const char* file = static_cast<int>(q) < 2   ? "ProjBooks.sql"
                     : static_cast<int>(q) < 4 ? "ProjBooksP.sql"
                                               : "ProJ.sql";
  return data::ExpandSql(FileText(file), m);
}

std::string SeleList1Text() { return data::ExpandSql(FileText("SeleList1.sql"), Blocks(nullptr, false)); }
std::string SeleList2Text() { return data::ExpandSql(FileText("SeleList2.sql"), Blocks(nullptr, false)); }
std::string SeleList3Text() { return data::ExpandSql(FileText("SeleList3.sql"), Blocks(nullptr, false)); }

}  // namespace projfundbal
