-- The line rows of the multi-column subsidiary ledger for one head account
-- (:AcctCodeH, taken from the header row): its journal lines in the month range, each
-- with the column page and column of its column account, its amount on the normal
-- side of that column (Pn) and of the head account (PDCR); or one filler row when the
-- head account has an opening balance and no lines. The column map is the header
-- query's, so a line falls in the column that the header row heads. The codes of the
-- head account also form a range of SEGMENT3 (codes are digits, all before '~'), so an
-- index finds its combinations. The text for all head accounts at once (the detail
-- link's batch) drops the head account tests. The variants (posted only or not,
-- project segment, parity rule) differ in the placeholders only.
-- param: SOB_ID integer 0
-- param: INS_CODE text ''
-- param: ACCT_ID integer 0
-- param: COA_ID integer 0
-- param: YEAR text '2015'
-- param: YEAR1 text '2015'
-- param: PERIOD_NAME1 text '01-2015'
-- param: PERIOD_NAME2 text '01-2015'
-- param: SeleCode1 text ''
-- param: SeleCode2 text ''
-- param: AcctCodeH text ''
-- column: ACCTCODEH text
-- column: PAGENO integer
-- column: COLNO integer
-- column: PERIODNAME text
-- column: ADATE date
-- column: AYEAR text
-- column: AMONTH text
-- column: ADAY text
-- column: VOUCHERNAME text
-- column: NOTE text
-- column: PDR float
-- column: PCR float
-- column: PDCR float
-- column: PROJNO text
-- column: NAME text
-- column: ACCTTYPE integer
{{PIVOT_LINE_TYPES}}
WITH RC AS (
  -- The detail combinations of the head account in the range.
  SELECT CC.CODE_COMBINATION_ID, CC.SEGMENT3,
         SUBSTR(CC.SEGMENT3, 1, LENGTH(:SeleCode1)) HCODE
    FROM GL_CODE_COMBINATIONS CC
   WHERE CC.CHART_OF_ACCOUNTS_ID = :ACCT_ID
     AND CC.SEGMENT1 = :INS_CODE
     AND CC.SUMMARY_FLAG = 'N'
     AND SUBSTR(CC.SEGMENT3, 1, LENGTH(:SeleCode1)) >= :SeleCode1
     AND SUBSTR(CC.SEGMENT3, 1, LENGTH(:SeleCode2)) <= :SeleCode2
     {{AM_ONE_HEAD_CC}}
     {{PARITY_CC}}
),
OB AS (
  SELECT RC.SEGMENT3, RC.HCODE, B.BEGIN_BALANCE_DR BDR, B.BEGIN_BALANCE_CR BCR
    FROM GL_BALANCES B
    JOIN RC ON RC.CODE_COMBINATION_ID = B.CODE_COMBINATION_ID
   WHERE B.SET_OF_BOOKS_ID = :SOB_ID
     AND B.ACTUAL_FLAG = 'A'
     AND B.CURRENCY_CODE = 'CNY'
     AND B.PERIOD_NAME = :PERIOD_NAME1
),
AR AS (
  SELECT DISTINCT RC.SEGMENT3, RC.HCODE
    FROM GL_JE_LINES L
    JOIN GL_JE_HEADERS JH ON JH.JE_HEADER_ID = L.JE_HEADER_ID
    JOIN RC ON RC.CODE_COMBINATION_ID = L.CODE_COMBINATION_ID
   WHERE L.SET_OF_BOOKS_ID = :SOB_ID
     AND SUBSTR(L.PERIOD_NAME, 4, 4) = :YEAR
     AND {{PERIOD_MONTHS_L}}
     {{AM_PERIODS_L}}
     AND JH.ACTUAL_FLAG = 'A'
     {{POSTED_L}}
),
HO AS (
  SELECT OB.HCODE, NVL(SUM(OB.BDR), 0) - NVL(SUM(OB.BCR), 0) OPENING
    FROM OB
   GROUP BY OB.HCODE
),
DO AS (
  SELECT OB.SEGMENT3, OB.HCODE, NVL(SUM(OB.BDR), 0) - NVL(SUM(OB.BCR), 0) OPENING
    FROM OB
   GROUP BY OB.SEGMENT3, OB.HCODE
),
HL AS (
  SELECT X.HCODE, NRV_NFLEX_LEN(X.HCODE, :COA_ID, :YEAR1) LEN
    FROM (SELECT HO.HCODE FROM HO WHERE ROUND(HO.OPENING, 6) <> 0
          UNION
          SELECT AR.HCODE FROM AR) X
   GROUP BY X.HCODE
),
DU AS (
  SELECT DO.SEGMENT3, DO.HCODE FROM DO WHERE ROUND(DO.OPENING, 6) <> 0
  UNION
  SELECT AR.SEGMENT3, AR.HCODE FROM AR
),
HD AS (
  SELECT V.FLEX_VALUE
    FROM FND_FLEX_VALUES_VL V
   WHERE V.FLEX_VALUE_SET_ID = :COA_ID
     AND V.ENABLED_FLAG = 'Y'
     AND V.FLEX_VALUE <> '000000000'
     {{HEAD_YEAR_V}}
),
TY AS (
  SELECT V.FLEX_VALUE, SUBSTR(V.COMPILED_VALUE_ATTRIBUTES, 5, 1) ATYPE
    FROM FND_FLEX_VALUES_VL V
   WHERE V.FLEX_VALUE_SET_ID = :COA_ID
     AND V.ENABLED_FLAG = 'Y'
),
MC AS (
  SELECT HL.HCODE, SUBSTR(DU.SEGMENT3, 1, HL.LEN) CCODE, MIN(DU.SEGMENT3) FIRSTD
    FROM HL
    JOIN HD ON HD.FLEX_VALUE = HL.HCODE
    JOIN DU ON DU.HCODE = HL.HCODE
   GROUP BY HL.HCODE, SUBSTR(DU.SEGMENT3, 1, HL.LEN)
),
CM AS (
  SELECT MC.HCODE, MC.CCODE,
         CASE WHEN TY.ATYPE IN ('A', 'E') THEN 1 ELSE -1 END SIGN,
         DENSE_RANK() OVER (PARTITION BY MC.HCODE ORDER BY MC.CCODE) R
    FROM MC
    LEFT JOIN TY ON TY.FLEX_VALUE = MC.FIRSTD
),
CN AS (
  SELECT CM.HCODE, CM.CCODE, CM.SIGN,
         TRUNC((CM.R - 1 + 12) / 12) PAGENO,
         (CM.R + 12) - TRUNC((CM.R - 1 + 12) / 12) * 12 COLNO
    FROM CM
),
HS AS (
  -- The head account's side: the total column and the running balance of every column
  -- page add each line on it, as the head account's ledger balance does. With the
  -- length of its column accounts, which names a line's column.
  SELECT HL.HCODE, HL.LEN, CASE WHEN TY.ATYPE IN ('A', 'E') THEN 1 ELSE -1 END HSIGN
    FROM HL
    LEFT JOIN TY ON TY.FLEX_VALUE = HL.HCODE
),
R AS (
  -- The journal lines (the set of books fixes the chart).
  SELECT SUBSTR(CC.SEGMENT3, 1, LENGTH(:SeleCode1)) HCODE, CC.SEGMENT3,
         L.PERIOD_NAME PERIODNAME, L.EFFECTIVE_DATE ADATE,
         TO_CHAR(L.EFFECTIVE_DATE, 'YYYY') AYEAR,
         TO_CHAR(L.EFFECTIVE_DATE, 'MM') AMONTH,
         TO_CHAR(L.EFFECTIVE_DATE, 'DD') ADAY,
         SUBSTR(JH.NAME, 1, 11) VOUCHERNAME,
         NVL(L.DESCRIPTION, ' ') NOTE,
         NVL(L.ACCOUNTED_DR, 0) PDR, NVL(L.ACCOUNTED_CR, 0) PCR,
         {{AM_PROJ_CC}} PROJNO, NVL(L.ATTRIBUTE1, ' ') NAME,
         0 FILLER, L.JE_HEADER_ID SK1, L.JE_LINE_NUM SK2
    FROM GL_JE_LINES L
    JOIN GL_JE_HEADERS JH ON JH.JE_HEADER_ID = L.JE_HEADER_ID
    JOIN GL_CODE_COMBINATIONS CC ON CC.CODE_COMBINATION_ID = L.CODE_COMBINATION_ID
   WHERE L.SET_OF_BOOKS_ID = :SOB_ID
     AND SUBSTR(L.PERIOD_NAME, 4, 4) = :YEAR
     AND {{PERIOD_MONTHS_L}}
     {{AM_PERIODS_L}}
     AND JH.ACTUAL_FLAG = 'A'
     {{POSTED_L}}
     AND CC.SEGMENT1 = :INS_CODE
     AND CC.SUMMARY_FLAG = 'N'
     AND SUBSTR(CC.SEGMENT3, 1, LENGTH(:SeleCode1)) >= :SeleCode1
     AND SUBSTR(CC.SEGMENT3, 1, LENGTH(:SeleCode2)) <= :SeleCode2
     {{AM_ONE_HEAD_CC}}
     {{PARITY_CC}}
  UNION ALL
  -- A head account with an opening balance and no lines.
  SELECT HO.HCODE, NULL, :PERIOD_NAME1, NULL, :YEAR, SUBSTR(:PERIOD_NAME1, 1, 2), NULL,
         NULL, NULL, 0, 0, NULL, NULL, 1, NULL, NULL
    FROM HO
   WHERE ROUND(HO.OPENING, 6) <> 0
     AND NOT EXISTS (SELECT 1 FROM AR WHERE AR.HCODE = HO.HCODE)
)
SELECT R.HCODE AcctCodeH, CN.PAGENO PageNo, CN.COLNO ColNo, R.PERIODNAME PeriodName,
       R.ADATE ADate, R.AYEAR AYear, R.AMONTH AMonth, R.ADAY ADay,
       R.VOUCHERNAME VoucherName, R.NOTE Note, R.PDR, R.PCR,
       {{AM_PDCR}}
       R.PROJNO ProjNo, R.NAME Name, CN.SIGN AcctType,
       {{PIVOT_LINE_AMOUNTS}}
  FROM R
  LEFT JOIN HS ON HS.HCODE = R.HCODE
  -- A line's column: its account cut to the length of the head account's columns.
  LEFT JOIN CN ON CN.HCODE = R.HCODE
              AND CN.CCODE = SUBSTR(R.SEGMENT3, 1, HS.LEN)
 {{AM_ONE_HEAD_R}}
 ORDER BY R.HCODE, R.PERIODNAME, R.ADATE NULLS LAST, R.VOUCHERNAME NULLS LAST,
          R.SK1 NULLS LAST, R.SK2 NULLS LAST
