-- The header rows of the project multi-column ledger: one row per project of the range
-- and column page, with the headings and openings of the page's up to twelve analysis
-- columns (the project's accounts in the range with an opening or a line, in code
-- order, twelve to a page), and the project's opening on the side of its first column
-- account, the same on every page. The variants (posted only or not, project segment,
-- parity rule) differ in the placeholders only.
-- param: SOB_ID integer 0
-- param: INS_CODE text ''
-- param: ACCT_ID integer 0
-- param: COA_ID integer 0
-- param: PROJ_ID integer 0
-- param: YEAR text '2015'
-- param: YEAR1 text '2015'
-- param: PERIOD_NAME1 text '01-2015'
-- param: PERIOD_NAME2 text '01-2015'
-- param: SeleProj1 text ''
-- param: SeleProj2 text ''
-- param: SeleCode1 text ''
-- param: SeleCode2 text ''
-- column: PROJCODE text
-- column: PROJNAME text
-- column: PAGENO integer
-- column: TOTPAGE integer
{{PIVOT_HEADING_TYPES}}
-- column: BAL1 float
{{PIVOT_OPENING_TYPES}}
-- column: ACCTTYPE integer
-- column: ASTATUS text
WITH {{PM_COLUMN_MAP}}
NM AS (
  -- Account names for the headings: every value of the chart.
  SELECT V.FLEX_VALUE,
         NVL(CASE WHEN :YEAR1 = '2006' THEN V.ATTRIBUTE5 ELSE V.ATTRIBUTE6 END,
             V.DESCRIPTION) ANAME
    FROM FND_FLEX_VALUES_VL V
   WHERE V.FLEX_VALUE_SET_ID = :COA_ID
),
FC AS (
  -- The side of the project's first column account: every column page of the project
  -- tells its opening and direction on that side, so that all its pages carry the
  -- same balance.
  SELECT CN.PROJCODE, CN.ACCTTYPE FROM CN WHERE CN.PAGENO = 1 AND CN.COLNO = 1
),
CH AS (
  SELECT CN.PROJCODE, CN.PROJNAME, CN.PAGENO, CN.COLNO, FC.ACCTTYPE,
         CN.ACCTCODE || NVL(NM.ANAME, '') HEADING,
         NVL(AO.OPENING * CN.ACCTTYPE, 0) BAL,
         PO.OPENING * FC.ACCTTYPE BAL1
    FROM CN
    JOIN FC ON FC.PROJCODE = CN.PROJCODE
    LEFT JOIN NM ON NM.FLEX_VALUE = CN.ACCTCODE
    LEFT JOIN AO ON AO.PCODE = CN.PROJCODE AND AO.SEGMENT3 = CN.ACCTCODE
    LEFT JOIN PO ON PO.PCODE = CN.PROJCODE
),
PV AS (
  SELECT CH.PROJCODE, CH.PROJNAME, CH.PAGENO,
         {{PIVOT_HEADINGS}},
         MAX(CASE WHEN CH.COLNO = 1 THEN CH.BAL1 END) BAL1,
         {{PIVOT_OPENINGS}},
         MAX(CASE WHEN CH.COLNO = 1 THEN CH.ACCTTYPE END) ACCTTYPE
    FROM CH
   GROUP BY CH.PROJCODE, CH.PROJNAME, CH.PAGENO
)
SELECT PV.PROJCODE ProjCode, PV.PROJNAME ProjName, PV.PAGENO PageNo,
       COUNT(*) OVER (PARTITION BY PV.PROJCODE) TotPage,
       {{PIVOT_SELECT_H}},
       PV.BAL1,
       {{PIVOT_SELECT_B}},
       PV.ACCTTYPE AcctType, '{{AM_STATUS}}' AStatus
  FROM PV
 ORDER BY PV.PROJCODE, PV.PAGENO
