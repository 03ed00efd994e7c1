#pragma once
// Plain-loop references of the summary queries, computed from the raw rows of a ledger
// file, and helpers shared by the Vchsummary tests.
#include <memory>
#include <string>
#include <vector>

#include "reports/vchsummary/datamodule.h"
#include "reports/vchsummary/edition.h"

namespace vchsummary_test {

// What a request binds.
struct Request {
  std::string year, period;  // "2016", "03-2016"
  int sob_id = 0, acct_id = 0, coa_id = 0;
  std::string ins_code;
  std::string batch, ano1, ano2;
  std::string status = "P";  // MStatus
};

// A result row of a summary query, in its column order.
struct Row {
  std::string abatname, vno1, vno2, aperiod, code, codename;
  double tdr = 0, tcr = 0;
  long long c = 0;
  std::string p;
};

// The raw tables of a ledger, loaded once.
class Ledger {
 public:
  explicit Ledger(const std::string& path);
  ~Ledger();
  // The rows the summary query of `mode` must give for the edition, in its order.
  std::vector<Row> Summary(const vchsummary::Edition& e, vchsummary::Mode mode,
                           const Request& r) const;
  // Distinct batch names and voucher numbers of a period, as the lists give them
  // (sorted; the lists' own order is the list queries').
  std::vector<std::string> BatchNames(const Request& r) const;
  std::vector<std::string> VoucherNumbers(const Request& r) const;

  struct Data;

 private:
  std::unique_ptr<Data> d_;
};

// The small ledger (NRV_SMALL_LEDGER, else the build's), or ''.
std::string SmallLedger();
// A request on the main or the "JJCOA" set of books of the generated ledgers.
Request BooksRequest(bool jj, const std::string& year, const std::string& month);
// Sets the globals the queries bind from a request.
void SetGlobals(const Request& r);
std::unique_ptr<vchsummary::TDM> ConnectedDM(const std::string& path,
                                             const vchsummary::Edition& e);
// The rows of an open summary query.
std::vector<Row> ReadRows(data::Query& q);

}  // namespace vchsummary_test
