#pragma once
// Helpers shared by the Jesumvch tests: the small ledger, the clock, requests on the
// generated sets of books, a connected data module, and row comparison.
#include <memory>
#include <string>
#include <vector>

#include "platform/data/query.h"
#include "reports/jesumvch/datamodule.h"
#include "tests/jesumvch/reference.h"

namespace jesumvch_test {

std::string SmallLedger();

// The database's current date and time the tests run the queries at.
inline constexpr const char* kNow = "2026-06-01 10:00:00";
void FixClock();

// Main: kSobMain with kUnitMain; SecondUnit: kSobMain with kUnitSecond; Second: the
// other set of books kSobSecond, whose lines carry kUnitMain; JJ: the "JJCOA" books.
enum class Books { Main, SecondUnit, Second, JJ };
// A request on one of the generated sets of books, for a period and journal source.
Request BooksRequest(Books books, const std::string& year, const std::string& month,
                     const std::string& source);

std::unique_ptr<jesumvch::TDM> ConnectedDM(const std::string& path);

// Sets the globals the queries bind from a request.
void SetGlobals(const Request& r);

// The open rows of a query as cells (NULL and '' alike as NULL for texts).
std::vector<Row> RowsOf(const data::Query& q);

// Compares two row sets as multisets, cell by cell (numbers to 1e-6), with `what` in
// the failure messages.
void ExpectSameRows(std::vector<Row> got, std::vector<Row> want, const std::string& what);

}  // namespace jesumvch_test
