#pragma once
// A hand-made ledger for the multi-column ledger's edge cases (set of books 1001, unit
// 0101, chart 50101, account value set 1003, year 2016):
//   5001 业务活动费用 (E): 13 column accounts 500101..500113, one detail each; 500101
//        is named "工资-基本-岗位", 500102 "津贴" (its detail's lines net to zero);
//        500105 has a detail of type L beside its type-E detail; a line on 500113
//        (column page 2); a period-13 line; a balance row at 13-2016.
//   Every column of 5001 and 1002 is in use (an opening or posted lines); unposted lines
//   on 500103 and 100212.
//   1002 银行存款 (A): exactly 12 column accounts; 100203 has lines and no opening.
//   2302 应付账款 (L): one column, a credit of 100; its odd-length detail 2302011 (an
//        opening of 50 and a credit of 20) counts in _J only.
//   1001 库存现金 (A): an opening and no lines.
//   1215 其他应收款 (A): lines from March and no balance row; its balance turns negative.
//   1011 零余额账户 (A): 45 lines in January, so its group runs over two pages.
//   1221 (A): 13 columns; column page 2's only column has a disabled detail (no type).
//   1301 (undated) with a column and detail dated from 2007-01-01, and 1302 dated from
//   2007-01-01 itself: a balance and lines in 2006 (1302's line unposted).
//   The responsibility 50001 and organisation 81 see the set of books.
#include "tests/frame/fixture.h"

namespace amc_test {

void FillFixture(frametest::LedgerFixture& fixture);

}  // namespace amc_test
