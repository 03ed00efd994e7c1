#pragma once
// The multi-column ledgers' references read raw rows through the tests' shared reader.
#include "tests/support/ledger_db.h"

namespace multicol_test {

using testsupport::ColumnText;
using testsupport::LedgerDb;

}  // namespace multicol_test
