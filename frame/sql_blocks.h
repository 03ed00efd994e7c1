#pragma once
// The shared building blocks of the ledger queries, as {{NAME}} placeholder values.
//
// A family's .sql files are written as the SQL Oracle runs, with the recurring parts
// (cut length, parity rule, level mapping, chart-year filter, ...) left as placeholders;
// the family expands them with data::ExpandSql(text, SqlBlocks(constants)) where the
// constants come from its edition table. The values are built from constants only:
// outside input reaches a query as bound parameters, never through a placeholder.
//
// Table aliases the blocks assume (write the FROM clause with these aliases):
//   V   FND_FLEX_VALUES_VL        (account values)
//   H   FND_FLEX_HIERARCHIES      (level texts; joined with {{HIER_JOIN_V}})
//   CC  GL_CODE_COMBINATIONS
//   B   GL_BALANCES
//   L   GL_JE_LINES
//   JH  GL_JE_HEADERS
// Blocks that read already computed columns use these unqualified names:
//   AcctType, BDR1, BCR1 (opening debit/credit), PDR, PCR (period debit/credit),
//   Code, CodeLevel, BAL1, SDR, SCR, SDR1, SCR1, BAL.
//
// Placeholders (the value for cut 13 / no parity rule shown; "AND ..." blocks are
// empty text where the rule does not apply, so they can always be written):
//
//   {{CUT}}             13 | 14: length detail codes are cut to.
//   {{LEVEL1_LEN}}      3 | 4: length of level-1 codes.
//   {{CODE_V}}          SUBSTR(V.FLEX_VALUE, 1, 13)
//   {{LEVEL1_CODE_V}}   SUBSTR(V.FLEX_VALUE, 1, 3)
//   {{LEVEL1_ONLY_V}}   AND LENGTH(V.FLEX_VALUE) = 3        (lists of level-1 accounts)
//   {{PARITY_V}}        AND <parity rule on LENGTH(V.FLEX_VALUE)>   ('' when none)
//   {{PARITY_CC}}       AND <parity rule on LENGTH(CC.SEGMENT3)>    ('' when none)
//                       rules: even; odd; even or first character '9'; odd or '9'.
//   {{ENABLED_V}}       AND V.ENABLED_FLAG = 'Y'
//   {{CODE_NAME_V}}     name-by-year: NVL(CASE WHEN :YEAR = '2006' THEN V.ATTRIBUTE5
//                       ELSE V.ATTRIBUTE6 END, V.DESCRIPTION)
//   {{ACCT_TYPE_V}}     SUBSTR(V.COMPILED_VALUE_ATTRIBUTES, 5, 1)
//   {{HIER_JOIN_V}}     LEFT JOIN FND_FLEX_HIERARCHIES H ON H.FLEX_VALUE_SET_ID =
//                       V.FLEX_VALUE_SET_ID AND H.HIERARCHY_ID = V.STRUCTURED_HIERARCHY_LEVEL
//   {{CODE_LEVEL_H}}    CASE H.HIERARCHY_CODE WHEN '一级科目' THEN 1 ... WHEN '五级科目'
//                       THEN 5 ELSE 6 END
//   {{CODE_LEVEL_H_JJ}} the same for the "JJCOA" chart: 1 to 3, else 4
//   {{LEVEL1_H}}        CASE H.HIERARCHY_CODE WHEN '一级科目' THEN 1 END (no default)
//   {{CHART_YEAR_V}}    AND <chart-year filter on V.START_DATE_ACTIVE/END_DATE_ACTIVE
//                       for the bound :YEAR>
//   {{BAL_JOIN}}        GL_BALANCES B JOIN GL_CODE_COMBINATIONS CC ON
//                       CC.CODE_COMBINATION_ID = B.CODE_COMBINATION_ID
//   {{BAL_FILTER}}      B.SET_OF_BOOKS_ID = :SOB_ID AND B.ACTUAL_FLAG = 'A' AND
//                       B.CURRENCY_CODE = 'CNY' AND CC.CHART_OF_ACCOUNTS_ID = :ACCT_ID AND
//                       CC.SEGMENT1 = :INS_CODE AND CC.SUMMARY_FLAG = 'N'
//                       (add the period: B.PERIOD_NAME = :PERIOD_NAME1, or
//                       {{YEAR_FIRST_PERIOD_B}})
//   {{YEAR_FIRST_PERIOD_B}} B.PERIOD_NAME = '01-' || :YEAR
//   {{JE_JOIN}}         GL_JE_LINES L JOIN GL_JE_HEADERS JH ON JH.JE_HEADER_ID =
//                       L.JE_HEADER_ID JOIN GL_CODE_COMBINATIONS CC ON
//                       CC.CODE_COMBINATION_ID = L.CODE_COMBINATION_ID
//   {{JE_FILTER}}       L.SET_OF_BOOKS_ID = :SOB_ID AND {{YEAR_PERIODS_L}}
//                       AND CC.CHART_OF_ACCOUNTS_ID = :ACCT_ID AND CC.SEGMENT1 = :INS_CODE
//                       AND JH.ACTUAL_FLAG = 'A'
//   {{YEAR_PERIODS_L}}  L.PERIOD_NAME IN ('01-' || :YEAR, ..., '13-' || :YEAR): the lines
//                       of the year (period names are 'MM-YYYY', months 01 to 13). The
//                       same rows as SUBSTR(L.PERIOD_NAME, 4, 4) = :YEAR, but an index
//                       on PERIOD_NAME answers it, so a year's lines are read, not all.
//   {{POSTED_L}}        AND L.STATUS = 'P'      (left out of the unposted variants)
//   {{PERIOD_MONTHS_L}} SUBSTR(L.PERIOD_NAME, 1, 2) BETWEEN SUBSTR(:PERIOD_NAME1, 1, 2)
//                       AND SUBSTR(:PERIOD_NAME2, 1, 2)          (period activity)
//   {{YTD_MONTHS_L}}    SUBSTR(L.PERIOD_NAME, 1, 2) <= SUBSTR(:PERIOD_NAME2, 1, 2)
//   {{SIGNED_OPENING}}  CASE WHEN AcctType IN ('A', 'E') THEN NVL(BDR1, 0) - NVL(BCR1, 0)
//                       ELSE NVL(BCR1, 0) - NVL(BDR1, 0) END
//   {{CLOSING}}         signed opening plus signed NVL(PDR, 0) - NVL(PCR, 0)
//   {{DIRECTION}}       DECODE(AcctType, 'A', '借', 'E', '借', '贷')
//   {{VOUCHER_NO_JH}}   SUBSTR(JH.NAME, 1, 11)
//   {{ACCT_RANGE_CODE}} SUBSTR(Code, 1, LENGTH(:SELE_CODE1)) >= :SELE_CODE1 AND
//                       SUBSTR(Code, 1, LENGTH(:SELE_CODE2)) <= :SELE_CODE2
//   {{ACCT_RANGE_V}}    the same on V.FLEX_VALUE
//   {{ACCT_RANGE_CC}}   the same on CC.SEGMENT3
//   {{PROJ_RANGE_PCODE}} the same on the unqualified column ProjCode with :SeleProj1 and
//                       :SeleProj2
//   {{LEVEL_RANGE}}     CodeLevel BETWEEN TO_NUMBER(:P1) AND TO_NUMBER(:P2)
//   {{NONZERO_ROW}}     AND NOT (BAL1, SDR, SCR, SDR1, SCR1, BAL all zero; empty as 0,
//                       compared as ROUND(x, 6))                   (zero-row filter)
//   {{MONTHS}}          a row source of the months '01' .. '13' in column MN
//                       (SELECT '01' MN FROM DUAL UNION ALL ...); the filler rows use
//                       MN || '-' || :YEAR as the period name
//   {{PREFIX_LENGTHS}}  a row source of the code lengths that occur among the account
//                       values of :COA_ID, each capped at the cut, in column N.
//   {{PROJ_PREFIX_LENGTHS}} the same for the project values of :PROJ_ID (not capped), in
//                       column N; for the project half of a per-project roll-up.
//
// Prefix roll-up, linear in the number of detail rows: expand every detail row into
// one row per code length and join the entries on equality, so an index answers it:
//
//   SELECT E.Code, ..., SUM(NVL(R.PDR, 0)) PDR
//   FROM <entries> E
//   LEFT JOIN (SELECT SUBSTR(D.Code, 1, PL.N) PCode, D.PDR, ...
//              FROM <details> D JOIN ({{PREFIX_LENGTHS}}) PL ON PL.N <= LENGTH(D.Code)) R
//          ON R.PCode = E.Code
//   GROUP BY E.Code, ...
//
// which gives the rows of a join on SUBSTR(D.Code, 1, LENGTH(E.Code)) = E.Code.
#include <functional>
#include <map>
#include <string>

namespace frame {

// The package's edition: plain (no suffix), _J (years 2005-2014) or _N (2015-2025).
enum class Edition { Plain, J, N };

// Rule on the length of account codes that a query accepts.
enum class Parity {
  None,     // every length
  Even,     // even length only
  Odd,      // odd length only
  EvenOr9,  // even length, or the first character '9'
  OddOr9,   // odd length, or the first character '9'
};

// The constants of one query family of one edition (taken from the family's edition
// table).
struct SqlConstants {
  int cut = 13;                  // detail code cut length: 13 or 14
  Parity parity = Parity::None;  // the edition's parity rule
  int level1_len = 3;            // length of level-1 codes: 3 or 4
};

// The map type data::ExpandSql takes.
using SqlBlockMap = std::map<std::string, std::string, std::less<>>;

// The placeholder values above for the given constants.
SqlBlockMap SqlBlocks(const SqlConstants& constants);

// Only the parity condition (without the leading AND) on the given column expression,
// or an empty text for Parity::None; e.g. ParityCondition(Parity::Even, "X.CODE").
std::string ParityCondition(Parity parity, const std::string& column);

}  // namespace frame
