#pragma once
// Plain-loop references for the multi-column ledger's header and line queries: the raw
// rows of the ledger file are read into memory and every figure is computed with loops
// and maps, independently of the queries' SQL.
#include <optional>
#include <string>
#include <vector>

namespace amc_test {

struct Request {
  int sob_id = 0, acct_id = 0, coa_id = 0;
  std::string ins_code, year, period1, period2, code1, code2;
};

// What differs between the query variants.
struct Rules {
  bool posted_only = true;   // lines with STATUS 'P' only
  bool even_or_9 = false;    // _N parity rule on SEGMENT3 and the detail values
  bool segment2 = false;     // project number from SEGMENT2 (the JJ line texts)
  bool head_year_filter = true;  // head dictionary kept by the chart-year filter
  bool unposted_status = false;  // AStatus "A"
};

struct HeaderRow {
  std::string acct_code_h, acct_name_h;
  int page_no = 0, tot_page = 0;
  std::optional<std::string> h[12];  // nullopt: no such column, or no name
  double bal1 = 0;
  std::optional<double> b[12];  // nullopt: no such column
  int acct_type = 0;
  std::string astatus;
};

struct LineRow {
  std::string acct_code_h;
  std::optional<int> page_no, col_no;
  std::string period_name, adate, ayear, amonth, aday, voucher_name;
  std::optional<std::string> note;  // nullopt on the filler row
  double pdr = 0, pcr = 0;
  std::optional<double> pdcr;
  std::string proj_no;
  std::optional<std::string> name;
  std::optional<int> acct_type;
  std::optional<double> p[12];
};

// YEAR1 for a year.
std::string Year1Of(const std::string& year);

std::vector<HeaderRow> ReferenceHeader(const std::string& path, const Request& r,
                                       const Rules& rules);
std::vector<LineRow> ReferenceLines(const std::string& path, const Request& r,
                                    const Rules& rules, const std::string& head);

// The next level's code length the site function gives (shortest same-parity extension
// valid in the year, else the code's own length).
int NextLevelLength(const std::string& path, int coa_id, const std::string& code,
                    const std::string& year1);

}  // namespace amc_test
