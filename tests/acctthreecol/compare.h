#pragma once
// Cell-by-cell comparison of an opened ledger query with reference rows.
#include <vector>

#include "platform/data/query.h"
#include "tests/acctthreecol/reference.h"

namespace acct3_test {

// Expects the query's rows, from the first, to equal `want` in every one of the 22
// columns (non-fatal failures naming the row and column).
void ExpectRows(data::Query& q, const std::vector<Row>& want);

}  // namespace acct3_test
