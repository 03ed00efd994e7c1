-- One row per level-1 account and period, "01" up to the chosen period: the period's
-- debits and credits. Accounts with counted lines take their sums per period (0 where a
-- period has none); accounts with a CNY opening balance and no counted line get one
-- row of zeros per period. A line counts when it stands on a detail combination of the
-- chart and unit within the range, the same combinations whose balances make the
-- year opening (disabled values included), so that opening plus activity is the
-- closing balance of the books; the unposted variant leaves out the posted test.
-- Duplicates of the union are kept.
-- param: SOB_ID integer 0
-- param: INS_CODE text ''
-- param: ACCT_ID integer 0
-- param: SELE_CODE1 text ''
-- param: SELE_CODE2 text ''
-- param: YEAR text '2015'
-- param: PERIOD_NAME1 text '01-2015'
-- param: PERIOD_NAME2 text '01-2015'
-- column: CODE text
-- column: PERIODNAME text
-- column: PDR float
-- column: PCR float
WITH GRID AS (
       SELECT M.MN || '-' || :YEAR PERIODNAME
         FROM ({{MONTHS}}) M
        WHERE M.MN <= SUBSTR(:PERIOD_NAME2, 1, 2)),
     LINES AS (
       SELECT CC.SEGMENT3 SEG3, L.PERIOD_NAME,
              NVL(L.ACCOUNTED_DR, 0) ADR, NVL(L.ACCOUNTED_CR, 0) ACR
         FROM {{JE_JOIN}}
        WHERE L.SET_OF_BOOKS_ID = :SOB_ID
          AND CC.CHART_OF_ACCOUNTS_ID = :ACCT_ID
          AND CC.SEGMENT1 = :INS_CODE
          AND CC.SUMMARY_FLAG = 'N'
          AND JH.ACTUAL_FLAG = 'A'
          {{POSTED_L}}
          AND {{YEAR_PERIODS_L}}
          AND SUBSTR(L.PERIOD_NAME, 1, 2) <= SUBSTR(:PERIOD_NAME2, 1, 2)
          {{GL_DETAIL_CC}}
          AND {{ACCT_RANGE_CC}}),
     SUMS AS (
       SELECT SUBSTR(SEG3, 1, {{LEVEL1_LEN}}) CODE, PERIOD_NAME,
              SUM(ADR) PDR, SUM(ACR) PCR
         FROM LINES
        GROUP BY SUBSTR(SEG3, 1, {{LEVEL1_LEN}}), PERIOD_NAME),
     ACTIVE AS (
       SELECT DISTINCT SUBSTR(SEG3, 1, LENGTH(:SELE_CODE1)) CODE FROM LINES),
     OPENING AS (
       SELECT X.CODE
         FROM (SELECT SUBSTR(CC.SEGMENT3, 1, LENGTH(:SELE_CODE1)) CODE,
                      B.BEGIN_BALANCE_DR BDR, B.BEGIN_BALANCE_CR BCR
                 FROM GL_CODE_COMBINATIONS CC
                 LEFT JOIN GL_BALANCES B
                   ON B.CODE_COMBINATION_ID = CC.CODE_COMBINATION_ID
                  AND B.PERIOD_NAME = :PERIOD_NAME1
                  AND B.ACTUAL_FLAG = 'A'
                  AND B.CURRENCY_CODE = 'CNY'
                  AND B.SET_OF_BOOKS_ID = :SOB_ID
                WHERE CC.CHART_OF_ACCOUNTS_ID = :ACCT_ID
                  AND CC.SEGMENT1 = :INS_CODE
                  AND CC.SUMMARY_FLAG = 'N'
                  {{GL_DETAIL_CC}}
                  AND SUBSTR(CC.SEGMENT3, 1, LENGTH(:SELE_CODE1)) >= :SELE_CODE1
                  AND SUBSTR(CC.SEGMENT3, 1, LENGTH(:SELE_CODE2)) <= :SELE_CODE2) X
        GROUP BY X.CODE
       HAVING ROUND(NVL(SUM(X.BDR), 0) - NVL(SUM(X.BCR), 0), 6) <> 0)
SELECT C.CODE, G.PERIODNAME, NVL(S.PDR, 0) PDR, NVL(S.PCR, 0) PCR
  FROM (SELECT DISTINCT CODE FROM SUMS) C
 CROSS JOIN GRID G
  LEFT JOIN SUMS S ON S.CODE = C.CODE AND S.PERIOD_NAME = G.PERIODNAME
UNION ALL
SELECT O.CODE, G.PERIODNAME, 0 PDR, 0 PCR
  FROM OPENING O
 CROSS JOIN GRID G
 WHERE NOT EXISTS (SELECT 1 FROM ACTIVE A WHERE A.CODE = O.CODE)
 ORDER BY 1, 2
