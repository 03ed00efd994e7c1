-- The days of one period that have cash entries: the distinct dates, ascending, of the
-- journal lines of the set of books and period on the unit's detail combinations whose
-- account begins with the cash prefix. Lines of every posting status count (MStatus is
-- bound by the data module but is no condition here).
-- param: SOB_ID integer 0
-- param: ACCT_ID integer 0
-- param: INS_CODE text ''
-- param: CASH_CODE text ''
-- param: PERIOD_NAME text ''
-- column: LDATE text
SELECT DISTINCT TO_CHAR(L.EFFECTIVE_DATE, 'YYYY-MM-DD') LDATE
  FROM {{JE_JOIN}}
 WHERE L.SET_OF_BOOKS_ID = :SOB_ID
   AND JH.ACTUAL_FLAG = 'A'
   AND L.PERIOD_NAME = :PERIOD_NAME
   AND CC.CHART_OF_ACCOUNTS_ID = :ACCT_ID
   AND CC.SEGMENT1 = :INS_CODE
   AND CC.SUMMARY_FLAG = 'N'
   AND SUBSTR(CC.SEGMENT3, 1, LENGTH(:CASH_CODE)) = :CASH_CODE
 ORDER BY LDATE
