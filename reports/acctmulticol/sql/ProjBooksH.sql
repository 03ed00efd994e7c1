-- The header rows of the multi-column subsidiary ledger: one row per head account of
-- the range and column page, with the head account's name and opening balance and, for
-- the up to twelve analysis columns of the page (the accounts one level below the head
-- account that are in use, in code order, twelve to a page), their headings and
-- opening balances on the normal side of the column. The head account's opening and
-- AcctType are on the head account's normal side, the same on all its pages.
-- Head accounts are the first LENGTH(:SeleCode1) characters of SEGMENT3; the length of
-- the column accounts comes from NRV_NFLEX_LEN. The posted-only and the unposted
-- variants and the editions differ in the placeholders only.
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
-- column: ACCTCODEH text
-- column: ACCTNAMEH text
-- column: PAGENO integer
-- column: TOTPAGE integer
{{PIVOT_COLUMN_TYPES}}
-- column: BAL1 float
-- column: ACCTTYPE integer
-- column: ASTATUS text
WITH RC AS (
  -- The detail combinations of the unit in the range, with their head code.
  SELECT CC.CODE_COMBINATION_ID, CC.SEGMENT3,
         SUBSTR(CC.SEGMENT3, 1, LENGTH(:SeleCode1)) HCODE
    FROM GL_CODE_COMBINATIONS CC
   WHERE CC.CHART_OF_ACCOUNTS_ID = :ACCT_ID
     AND CC.SEGMENT1 = :INS_CODE
     AND CC.SUMMARY_FLAG = 'N'
     AND SUBSTR(CC.SEGMENT3, 1, LENGTH(:SeleCode1)) >= :SeleCode1
     AND SUBSTR(CC.SEGMENT3, 1, LENGTH(:SeleCode2)) <= :SeleCode2
     {{PARITY_CC}}
),
OB AS (
  -- The opening rows at the range's first period.
  SELECT RC.SEGMENT3, RC.HCODE, B.BEGIN_BALANCE_DR BDR, B.BEGIN_BALANCE_CR BCR
    FROM GL_BALANCES B
    JOIN RC ON RC.CODE_COMBINATION_ID = B.CODE_COMBINATION_ID
   WHERE B.SET_OF_BOOKS_ID = :SOB_ID
     AND B.ACTUAL_FLAG = 'A'
     AND B.CURRENCY_CODE = 'CNY'
     AND B.PERIOD_NAME = :PERIOD_NAME1
),
AR AS (
  -- The accounts with activity in the month range.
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
  -- Opening per head account.
  SELECT OB.HCODE, NVL(SUM(OB.BDR), 0) - NVL(SUM(OB.BCR), 0) OPENING
    FROM OB
   GROUP BY OB.HCODE
),
DO AS (
  -- Opening per detail account.
  SELECT OB.SEGMENT3, OB.HCODE, NVL(SUM(OB.BDR), 0) - NVL(SUM(OB.BCR), 0) OPENING
    FROM OB
   GROUP BY OB.SEGMENT3, OB.HCODE
),
HL AS (
  -- The head accounts with the code length of the level below them.
  SELECT X.HCODE, NRV_NFLEX_LEN(X.HCODE, :COA_ID, :YEAR1) LEN
    FROM (SELECT HO.HCODE FROM HO WHERE ROUND(HO.OPENING, 6) <> 0
          UNION
          SELECT AR.HCODE FROM AR) X
   GROUP BY X.HCODE
),
DU AS (
  -- The detail accounts in use: an opening or at least one line.
  SELECT DO.SEGMENT3, DO.HCODE FROM DO WHERE ROUND(DO.OPENING, 6) <> 0
  UNION
  SELECT AR.SEGMENT3, AR.HCODE FROM AR
),
HD AS (
  -- The head dictionary.
  SELECT V.FLEX_VALUE,
         NVL(CASE WHEN :YEAR1 = '2006' THEN V.ATTRIBUTE5 ELSE V.ATTRIBUTE6 END,
             V.DESCRIPTION) HNAME
    FROM FND_FLEX_VALUES_VL V
   WHERE V.FLEX_VALUE_SET_ID = :COA_ID
     AND V.ENABLED_FLAG = 'Y'
     AND V.FLEX_VALUE <> '000000000'
     {{HEAD_YEAR_V}}
),
TY AS (
  -- The type of the enabled values.
  SELECT V.FLEX_VALUE, SUBSTR(V.COMPILED_VALUE_ATTRIBUTES, 5, 1) ATYPE
    FROM FND_FLEX_VALUES_VL V
   WHERE V.FLEX_VALUE_SET_ID = :COA_ID
     AND V.ENABLED_FLAG = 'Y'
),
MC AS (
  -- One row per head account and column account; the column's normal side is that of
  -- its first detail account in use.
  SELECT HL.HCODE, HD.HNAME, SUBSTR(DU.SEGMENT3, 1, HL.LEN) CCODE,
         MIN(DU.SEGMENT3) FIRSTD
    FROM HL
    JOIN HD ON HD.FLEX_VALUE = HL.HCODE
    JOIN DU ON DU.HCODE = HL.HCODE
   GROUP BY HL.HCODE, HD.HNAME, SUBSTR(DU.SEGMENT3, 1, HL.LEN)
),
CM AS (
  SELECT MC.HCODE, MC.HNAME, MC.CCODE,
         CASE WHEN TY.ATYPE IN ('A', 'E') THEN 1 ELSE -1 END SIGN,
         DENSE_RANK() OVER (PARTITION BY MC.HCODE ORDER BY MC.CCODE) R
    FROM MC
    LEFT JOIN TY ON TY.FLEX_VALUE = MC.FIRSTD
),
CN AS (
  -- Column page and column of each column account.
  SELECT CM.HCODE, CM.HNAME, CM.CCODE, CM.SIGN,
         TRUNC((CM.R - 1 + 12) / 12) PAGENO,
         (CM.R + 12) - TRUNC((CM.R - 1 + 12) / 12) * 12 COLNO
    FROM CM
),
DVO AS (
  -- Openings of the enabled detail values in the range.
  SELECT DO.SEGMENT3, DO.HCODE, DO.OPENING
    FROM DO
    JOIN FND_FLEX_VALUES_VL V ON V.FLEX_VALUE = DO.SEGMENT3
   WHERE V.FLEX_VALUE_SET_ID = :COA_ID
     AND V.ENABLED_FLAG = 'Y'
     AND V.SUMMARY_FLAG = 'N'
     AND SUBSTR(V.FLEX_VALUE, 1, LENGTH(:SeleCode1)) >= :SeleCode1
     AND SUBSTR(V.FLEX_VALUE, 1, LENGTH(:SeleCode2)) <= :SeleCode2
     {{PARITY_V}}
),
CO AS (
  -- Opening of each column account that is an enabled value in the range.
  SELECT CN.HCODE, CN.CCODE, SUM(DVO.OPENING) OPENING
    FROM CN
    JOIN FND_FLEX_VALUES_VL V ON V.FLEX_VALUE = CN.CCODE
    JOIN DVO ON DVO.HCODE = CN.HCODE
            AND SUBSTR(DVO.SEGMENT3, 1, LENGTH(CN.CCODE)) = CN.CCODE
   WHERE V.FLEX_VALUE_SET_ID = :COA_ID
     AND V.ENABLED_FLAG = 'Y'
     AND SUBSTR(V.FLEX_VALUE, 1, LENGTH(:SeleCode1)) >= :SeleCode1
     AND SUBSTR(V.FLEX_VALUE, 1, LENGTH(:SeleCode2)) <= :SeleCode2
   GROUP BY CN.HCODE, CN.CCODE
),
CH AS (
  -- Heading of each column: its name after the last '-'. The head account's opening
  -- and direction take the head account's own type, so that every column page of a
  -- head account starts from the same balance.
  SELECT CN.HCODE, CN.HNAME, CN.CCODE, CN.SIGN, CN.PAGENO, CN.COLNO,
         SUBSTR(NM.CNAME, INSTR(NM.CNAME, '-', -1) + 1) HEADING,
         NVL(CO.OPENING, 0) * CN.SIGN COLBAL,
         CASE WHEN HT.ATYPE IN ('A', 'E') THEN 1 ELSE -1 END HSIGN,
         NVL(HO.OPENING, 0) * CASE WHEN HT.ATYPE IN ('A', 'E') THEN 1 ELSE -1 END HEADBAL
    FROM CN
    LEFT JOIN TY HT ON HT.FLEX_VALUE = CN.HCODE
    LEFT JOIN (SELECT V.FLEX_VALUE,
                      NVL(CASE WHEN :YEAR1 = '2006' THEN V.ATTRIBUTE5 ELSE V.ATTRIBUTE6 END,
                          V.DESCRIPTION) CNAME
                 FROM FND_FLEX_VALUES_VL V
                WHERE V.FLEX_VALUE_SET_ID = :COA_ID) NM ON NM.FLEX_VALUE = CN.CCODE
    LEFT JOIN CO ON CO.HCODE = CN.HCODE AND CO.CCODE = CN.CCODE
    LEFT JOIN HO ON HO.HCODE = CN.HCODE
),
PV AS (
  -- One row per head account and column page.
  SELECT CH.HCODE, CH.HNAME, CH.PAGENO,
         {{PIVOT_HEADINGS}},
         MAX(CASE WHEN CH.COLNO = 1 THEN CH.HEADBAL END) BAL1,
         {{PIVOT_OPENINGS}},
         MAX(CH.HSIGN) ACCTTYPE
    FROM CH
   GROUP BY CH.HCODE, CH.HNAME, CH.PAGENO
)
SELECT PV.HCODE AcctCodeH, PV.HNAME AcctNameH, PV.PAGENO PageNo,
       COUNT(*) OVER (PARTITION BY PV.HCODE) TotPage,
       {{PIVOT_SELECT_H}},
       PV.BAL1,
       {{PIVOT_SELECT_B}},
       PV.ACCTTYPE AcctType, '{{AM_STATUS}}' AStatus
  FROM PV
 ORDER BY PV.HCODE, PV.PAGENO
