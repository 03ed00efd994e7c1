#pragma once
// The hand-made ledger of the fixture tests: the chart 50101 (unit 0101, account value
// set 1003, project value set 1005 on SEGMENT5), the set of books 1001 granted to
// responsibility 50001 at organisation 81, and the projects, accounts, combinations,
// journals and balances the cases are worked out on.
namespace frametest { class LedgerFixture; }

namespace proj3_test {

// Adds the rows to an empty fixture ledger.
void FillFixture(frametest::LedgerFixture& fixture);

}  // namespace proj3_test
