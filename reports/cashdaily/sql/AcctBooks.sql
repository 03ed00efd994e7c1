-- The cash-on-hand daily report of one day: one row per cash account without
-- sub-accounts (code cut to {{CUT}} characters, under the chart-year filter), with the
-- balance at the start of the day, the day's debits and credits and the balance at its
-- end, signed by the account's normal side. Each account gathers the amounts of every
-- detail value whose code begins with its code. The posted-only and unposted variants
-- differ in the placeholders only (posted test, status).
-- param: SOB_ID integer 0
-- param: COA_ID integer 0
-- param: ACCT_ID integer 0
-- param: INS_CODE text ''
-- param: CASH_CODE text ''
-- param: YEAR text '2015'
-- param: PERIOD_NAME0 text '01-2015'
-- param: SELE_DATE text ''
-- column: ADATE text
-- column: CODE text
-- column: CODENAME text
-- column: BA0 float
-- column: PDR float
-- column: PCR float
-- column: BAL float
-- column: ASTATUS text
WITH CCA AS (
  -- The unit's detail combinations on the cash accounts.
  SELECT CC.CODE_COMBINATION_ID, CC.SEGMENT3
    FROM GL_CODE_COMBINATIONS CC
   WHERE CC.CHART_OF_ACCOUNTS_ID = :ACCT_ID
     AND CC.SEGMENT1 = :INS_CODE
     AND CC.SUMMARY_FLAG = 'N'
     AND SUBSTR(CC.SEGMENT3, 1, LENGTH(:CASH_CODE)) = :CASH_CODE
),
OB AS (
  -- Year opening per account value: the begin balances of the year's first period.
  SELECT CCA.SEGMENT3 SEG,
         SUM(B.BEGIN_BALANCE_DR) BDR0,
         SUM(B.BEGIN_BALANCE_CR) BCR0
    FROM GL_BALANCES B
    JOIN CCA ON CCA.CODE_COMBINATION_ID = B.CODE_COMBINATION_ID
   WHERE B.SET_OF_BOOKS_ID = :SOB_ID
     AND B.ACTUAL_FLAG = 'A'
     AND B.CURRENCY_CODE = 'CNY'
     AND B.PERIOD_NAME = :PERIOD_NAME0
   GROUP BY CCA.SEGMENT3
),
JL AS (
  -- The year's lines dated before the day (BDR1, BCR1) and on the day (PDR, PCR).
  SELECT CCA.SEGMENT3 SEG,
         SUM(CASE WHEN TO_CHAR(L.EFFECTIVE_DATE, 'YYYY-MM-DD') < :SELE_DATE
                  THEN L.ACCOUNTED_DR END) BDR1,
         SUM(CASE WHEN TO_CHAR(L.EFFECTIVE_DATE, 'YYYY-MM-DD') < :SELE_DATE
                  THEN L.ACCOUNTED_CR END) BCR1,
         SUM(CASE WHEN TO_CHAR(L.EFFECTIVE_DATE, 'YYYY-MM-DD') = :SELE_DATE
                  THEN L.ACCOUNTED_DR END) PDR,
         SUM(CASE WHEN TO_CHAR(L.EFFECTIVE_DATE, 'YYYY-MM-DD') = :SELE_DATE
                  THEN L.ACCOUNTED_CR END) PCR
    FROM GL_JE_LINES L
    JOIN GL_JE_HEADERS JH ON JH.JE_HEADER_ID = L.JE_HEADER_ID
    JOIN CCA ON CCA.CODE_COMBINATION_ID = L.CODE_COMBINATION_ID
   WHERE L.SET_OF_BOOKS_ID = :SOB_ID
     AND {{YEAR_PERIODS_L}}
     AND JH.ACTUAL_FLAG = 'A'
     {{POSTED_L}}
     AND TO_CHAR(L.EFFECTIVE_DATE, 'YYYY-MM-DD') <= :SELE_DATE
   GROUP BY CCA.SEGMENT3
),
D AS (
  -- Every enabled detail value on the cash prefix with its signed amounts.
  SELECT X.CODE,
         CASE WHEN X.ACCTTYPE IN ('A', 'E')
              THEN (X.BDR0 - X.BCR0) + (X.BDR1 - X.BCR1)
              ELSE (X.BCR0 - X.BDR0) + (X.BCR1 - X.BDR1) END BA0,
         X.PDR, X.PCR,
         CASE WHEN X.ACCTTYPE IN ('A', 'E')
              THEN (X.BDR0 - X.BCR0) + (X.BDR1 - X.BCR1) + (X.PDR - X.PCR)
              ELSE (X.BCR0 - X.BDR0) + (X.BCR1 - X.BDR1) + (X.PCR - X.PDR) END BAL
    FROM (SELECT V.FLEX_VALUE CODE,
                 {{ACCT_TYPE_V}} ACCTTYPE,
                 NVL(OB.BDR0, 0) BDR0, NVL(OB.BCR0, 0) BCR0,
                 NVL(JL.BDR1, 0) BDR1, NVL(JL.BCR1, 0) BCR1,
                 NVL(JL.PDR, 0) PDR, NVL(JL.PCR, 0) PCR
            FROM FND_FLEX_VALUES_VL V
            LEFT JOIN OB ON OB.SEG = V.FLEX_VALUE
            LEFT JOIN JL ON JL.SEG = V.FLEX_VALUE
           WHERE V.FLEX_VALUE_SET_ID = :COA_ID
             {{ENABLED_V}}
             AND V.SUMMARY_FLAG = 'N'
             AND SUBSTR(V.FLEX_VALUE, 1, LENGTH(:CASH_CODE)) = :CASH_CODE) X
),
A AS (
  -- The cash accounts listed: detail values under the chart-year filter, one per cut
  -- code. Values longer than the cut can share one (10010104000001 and 10010104000002
  -- at 13): the first of them in code order names it, so that no amount is counted
  -- twice.
  SELECT F.CODE,
         {{CODE_NAME_V}} CODENAME
    FROM (SELECT {{CODE_V}} CODE, MIN(V.FLEX_VALUE) FIRST_FV
            FROM FND_FLEX_VALUES_VL V
           WHERE V.FLEX_VALUE_SET_ID = :COA_ID
             {{ENABLED_V}}
             AND V.SUMMARY_FLAG = 'N'
             {{CHART_YEAR_V}}
             AND SUBSTR({{CODE_V}}, 1, LENGTH(:CASH_CODE)) = :CASH_CODE
           GROUP BY {{CODE_V}}) F
    JOIN FND_FLEX_VALUES_VL V
      ON V.FLEX_VALUE_SET_ID = :COA_ID
     AND V.FLEX_VALUE = F.FIRST_FV
)
SELECT :SELE_DATE ADATE, A.CODE, A.CODENAME,
       NVL(SUM(D.BA0), 0) BA0,
       NVL(SUM(D.PDR), 0) PDR,
       NVL(SUM(D.PCR), 0) PCR,
       NVL(SUM(D.BAL), 0) BAL,
       '{{CD_STATUS}}' ASTATUS
  FROM A
  LEFT JOIN D ON SUBSTR(D.CODE, 1, LENGTH(A.CODE)) = A.CODE
 GROUP BY A.CODE, A.CODENAME
 ORDER BY A.CODE, A.CODENAME NULLS LAST
