/*
 * Holds what differs between the three editions as data and builds the query texts from it.
 * EditionOf hands out one of three fixed tables; the text functions turn its constants into a map
 * of named blocks, adjust some of them for the variant asked for and expand the SQL templates with
 * the map. The variant is a number from 0 to 7 whose bits carry the mode, the chart and the
 * posting status, so the order of the enumeration is part of the logic.
 */
#include "reports/trialbal/edition.h"

#include <stdexcept>

#include "frame/dialog_util.h"
#include "platform/data/sqlfile.h"
#include "trialbal_sql.h"

namespace trialbal {
namespace {

// code_keep equals the level-1 length, the last value in sql, here and in the other two editions.
// The two column widths add up to 83 mm in each edition, so widening one means narrowing the
// other.
Edition MakeN() {
  Edition e;
  e.edition = frame::Edition::N;
  e.years = frame::YearRange(2015, 2025);
  e.default_year = "2015";
  e.code_keep = 4;
  e.sql = {14, frame::Parity::Even, 4};
  e.page_no_text = "[Page#]/[TotalPages#]";
  e.code_width_mm = 27;
  e.name_width_mm = 56;
  return e;
}

Edition MakeJ() {
  Edition e;
  e.edition = frame::Edition::J;
  e.years = frame::YearRange(2005, 2014);
  e.default_year = "2006";
  e.code_keep = 3;
  e.sql = {13, frame::Parity::Odd, 3};
  e.page_no_text = "[Page#]/[TotalPages#]";
  e.code_width_mm = 24;
  e.name_width_mm = 59;
  return e;
}

Edition MakePlain() {
  Edition e;
  e.edition = frame::Edition::Plain;
  e.years = frame::YearRange(2005, 2020);
  e.default_year = "2006";
  // Here the default year is chosen as a list item, so it has to be one of the years above.
  e.default_year_chosen = true;
  e.code_keep = 3;
  e.sql = {13, frame::Parity::None, 3};
  e.acct_zero_filter = true;
  e.list_chart_year = true;
  e.page_no_text = "第[Page#]页  共[TotalPages#]页";
  e.code_width_mm = 24;
  e.name_width_mm = 59;
  e.plain_project_heading = true;
  return e;
}

// An empty text counts as missing and throws, so a wrong file name shows up when the texts are
// built instead of as an empty query.
std::string FileText(std::string_view name) {
  std::string_view text = trialbal_sql(name);
  if (text.empty()) throw std::logic_error("query text missing: " + std::string(name));
  return std::string(text);
}

}  // namespace

// The tables are built at the first call and live until the program ends, which is why the dialog
// and the data module can keep plain references to them.
const Edition& EditionOf(frame::Edition edition) {
  static const Edition n = MakeN(), j = MakeJ(), plain = MakePlain();
  switch (edition) {
    case frame::Edition::N: return n;
    case frame::Edition::J: return j;
    case frame::Edition::Plain: return plain;
  }
  return plain;
}

std::string_view QueryName(BalanceQuery q) {
  switch (q) {
    case BalanceQuery::AcctBalance: return "AcctBalance";
    case BalanceQuery::AcctBalanceU: return "AcctBalanceU";
    case BalanceQuery::AcctBalanceJJ: return "AcctBalanceJJ";
    case BalanceQuery::AcctBalanceJJU: return "AcctBalanceJJU";
    case BalanceQuery::ProjAcctBalance: return "ProjAcctBalance";
    case BalanceQuery::ProjAcctBalanceU: return "ProjAcctBalanceU";
    case BalanceQuery::ProjAcctBalanceJJ: return "ProjAcctBalanceJJ";
    case BalanceQuery::ProjAcctBalanceJJU: return "ProjAcctBalanceJJU";
  }
  return {};
}

BalanceQuery ChooseBalanceQuery(bool jj_chart, bool per_account, bool unposted) {
  // Per project, "JJCOA" chart and unposted lines give 4 + 2 + 1 = 7, ProjAcctBalanceJJU. The
  // three tests below read the same parts back, so reordering the enumerators breaks them all.
  int i = (per_account ? 0 : 4) + (jj_chart ? 2 : 0) + (unposted ? 1 : 0);
  return static_cast<BalanceQuery>(i);
}

bool IsJJ(BalanceQuery q) { return (static_cast<int>(q) & 2) != 0; }
bool IsUnposted(BalanceQuery q) { return (static_cast<int>(q) & 1) != 0; }
bool IsPerProject(BalanceQuery q) { return static_cast<int>(q) >= 4; }

bool IsJJChart(std::string_view coa_name) {
  // Matches anywhere in the name, with upper and lower case distinct.
  return coa_name.find("JJCOA") != std::string_view::npos;
}

std::string BalanceQueryText(const Edition& e, BalanceQuery q) {
  const bool jj = IsJJ(q), unposted = IsUnposted(q), per_project = IsPerProject(q);
  // The "JJCOA" chart's queries are the same in every edition: cut 13, no parity rule.
  frame::SqlConstants c = jj ? frame::SqlConstants{13, frame::Parity::None, 3} : e.sql;
  frame::SqlBlockMap m = frame::SqlBlocks(c);
  // Including unposted lines takes two changes together: status "A" in place of "P", and an empty
  // POSTED_L block.
  m["TB_STATUS"] = unposted ? "A" : "P";
  m["TB_CODE_LEVEL_H"] = jj ? m.at("CODE_LEVEL_H_JJ") : m.at("CODE_LEVEL_H");
  if (unposted) m["POSTED_L"] = "";
  // The per-account unposted variants keep enabled values only.
  m["TB_ENABLED_V"] = unposted && !per_project ? m.at("ENABLED_V") : "";
  // Expanded after the blocks above are set, since it uses the same map; the result then becomes a
  // block of the main text.
  m["TB_DICTIONARY"] = data::ExpandSql(FileText("Dictionary.sql"), m);
  if (per_project) {
    m["TB_PROJ_SEG_CC"] = jj ? "CC.SEGMENT2" : "CC.SEGMENT5";
    return data::ExpandSql(FileText("ProjAcctBalance.sql"), m);
  }
  // Per account: the zero-row filter on the detail rows applies to every variant but
  // the posted-only ordinary chart of the _N and _J editions.
  const bool zero = jj || unposted || e.acct_zero_filter;
  // Posted-only on the ordinary chart gives an empty block in _N and _J, but NONZERO_ROW in the
  // plain edition through acct_zero_filter.
  m["TB_ZERO_DETAIL"] = zero ? m.at("NONZERO_ROW") : "";
  return data::ExpandSql(FileText("AcctBalance.sql"), m);
}

std::string AcctCodeText(const Edition& e) {
  frame::SqlBlockMap m = frame::SqlBlocks(e.sql);
  // The block is set in both cases, to an empty text when the edition has no chart-year filter.
  m["TB_LIST_CHART_YEAR_V"] = e.list_chart_year ? m.at("CHART_YEAR_V") : "";
  return data::ExpandSql(FileText("AcctCode.sql"), m);
}

std::string SeleListText() { return FileText("SeleList.sql"); }

}  // namespace trialbal
