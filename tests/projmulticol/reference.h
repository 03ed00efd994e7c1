#pragma once
// Plain-loop references for the project multi-column ledger's header and line queries:
// the raw rows of the ledger file are read into memory and every figure is computed
// with loops and maps, independently of the queries' SQL.
#include <optional>
#include <string>
#include <vector>

namespace pmc_test {

struct Request {
  int sob_id = 0, acct_id = 0, coa_id = 0, proj_id = 0;
  std::string ins_code, year, period1, period2, proj1, proj2, code1, code2;
};

// What differs between the query variants.
struct Rules {
  bool posted_only = true;  // lines with STATUS 'P' only
  bool segment2 = false;    // project segment SEGMENT2 (JJ variants)
  bool even_or_9 = false;   // _N parity rule on SEGMENT3 (plain variants of _N)
};

struct HeaderRow {
  std::string proj_code, proj_name;
  int page_no = 0, tot_page = 0;
  std::optional<std::string> h[12];
  std::optional<double> bal1;
  std::optional<double> b[12];
  int acct_type = 0;
  std::string astatus;
};

struct LineRow {
  std::string proj_code;
  std::optional<std::string> acct_code;
  std::optional<int> page_no, col_no;
  std::string period_name, ayear, amonth;
  std::optional<std::string> adate, aday, voucher_name, note;
  double pdr = 0, pcr = 0;
  std::optional<double> pdcr;
  std::optional<int> acct_type;
  std::optional<double> p[12];
};

// A request on the small ledger's main books (or the "JJCOA" books): months m1 to m2 of
// `year`, projects proj1 to proj2, accounts code1 to code2.
Request LedgerRequest(bool jj_books, const std::string& year, const std::string& m1,
                      const std::string& m2, const std::string& proj1, const std::string& proj2,
                      const std::string& code1, const std::string& code2);

std::vector<HeaderRow> ReferenceHeader(const std::string& path, const Request& r,
                                       const Rules& rules);
std::vector<LineRow> ReferenceLines(const std::string& path, const Request& r,
                                    const Rules& rules, const std::string& project);

}  // namespace pmc_test
