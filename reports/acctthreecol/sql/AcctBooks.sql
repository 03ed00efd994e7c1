-- The three-column subsidiary ledger of an account range: every journal line of the
-- range's accounts in the month range, a filler row for every month of an account with
-- lines in which it has none, and a filler row for every month of an account with an
-- opening balance and no lines; each row carries its account's name, normal side and
-- opening figures. Accounts are the first LENGTH(:SELE_CODE1) characters of SEGMENT3.
-- The posted-only and unposted variants, the two charts and the editions differ in the
-- placeholders only (posted test, status, project segment, cut, parity rule).
-- Identical journal lines are separate rows: the row sources are joined with UNION ALL.
-- param: SOB_ID integer 0
-- param: INS_CODE text ''
-- param: SELE_CODE1 text ''
-- param: SELE_CODE2 text ''
-- param: YEAR text '2015'
-- param: PERIOD_NAME0 text '01-2015'
-- param: PERIOD_NAME1 text '01-2015'
-- param: PERIOD_NAME2 text '01-2015'
-- param: ACCT_ID integer 0
-- param: COA_ID integer 0
-- column: CODE text
-- column: PROJNO text
-- column: PERIODNAME text
-- column: ADATE date
-- column: AYEAR text
-- column: AMONTH text
-- column: ADAY text
-- column: ZP text
-- column: VOUCHERNAME text
-- column: NAME text
-- column: NOTE text
-- column: PDR float
-- column: PCR float
-- column: STATUS text
-- column: ASTATUS text
-- column: CODENAME text
-- column: ACCTTYPE text
-- column: BDR1 float
-- column: BCR1 float
-- column: BA0 float
-- column: BA1 float
WITH LP AS (
  -- The journal lines of the range (posted only, unless the unposted variant).
  SELECT SUBSTR(CC.SEGMENT3, 1, LENGTH(:SELE_CODE1)) CODE,
         {{AB_PROJ_CC}} PROJNO,
         L.PERIOD_NAME, L.EFFECTIVE_DATE, L.ATTRIBUTE2, JH.NAME JNAME,
         L.ATTRIBUTE1, L.DESCRIPTION, L.ACCOUNTED_DR, L.ACCOUNTED_CR, L.STATUS,
         L.JE_HEADER_ID, L.JE_LINE_NUM,
         CC.CHART_OF_ACCOUNTS_ID CHART_ID, CC.SUMMARY_FLAG
    FROM {{JE_JOIN}}
   WHERE L.SET_OF_BOOKS_ID = :SOB_ID
     AND JH.ACTUAL_FLAG = 'A'
     AND CC.SEGMENT1 = :INS_CODE
     AND {{YEAR_PERIODS_L}}
     AND SUBSTR(L.PERIOD_NAME, 1, 2) BETWEEN SUBSTR(:PERIOD_NAME1, 1, 2)
                                         AND SUBSTR(:PERIOD_NAME2, 1, 2)
     AND {{ACCT_RANGE_CC}}
     {{PARITY_CC}}
     {{POSTED_L}}
),
HC AS (
  -- The detail combinations of the unit in the range, with their account code.
  SELECT CC.CODE_COMBINATION_ID, SUBSTR(CC.SEGMENT3, 1, LENGTH(:SELE_CODE1)) CODE
    FROM GL_CODE_COMBINATIONS CC
   WHERE CC.CHART_OF_ACCOUNTS_ID = :ACCT_ID
     AND CC.SEGMENT1 = :INS_CODE
     AND CC.SUMMARY_FLAG = 'N'
     AND {{ACCT_RANGE_CC}}
     {{PARITY_CC}}
),
AB AS (
  -- Begin balances per account code at the year's first period and the range's first.
  SELECT HC.CODE,
         SUM(CASE WHEN B.PERIOD_NAME = :PERIOD_NAME0 THEN B.BEGIN_BALANCE_DR END) BDR0,
         SUM(CASE WHEN B.PERIOD_NAME = :PERIOD_NAME0 THEN B.BEGIN_BALANCE_CR END) BCR0,
         SUM(CASE WHEN B.PERIOD_NAME = :PERIOD_NAME1 THEN B.BEGIN_BALANCE_DR END) BDR1,
         SUM(CASE WHEN B.PERIOD_NAME = :PERIOD_NAME1 THEN B.BEGIN_BALANCE_CR END) BCR1
    FROM HC
    JOIN GL_BALANCES B ON B.CODE_COMBINATION_ID = HC.CODE_COMBINATION_ID
   WHERE B.SET_OF_BOOKS_ID = :SOB_ID
     AND B.ACTUAL_FLAG = 'A'
     AND B.CURRENCY_CODE = 'CNY'
     AND B.PERIOD_NAME IN (:PERIOD_NAME0, :PERIOD_NAME1)
   GROUP BY HC.CODE
),
MO AS (
  -- The months '01' .. '13'. DISTINCT (a no-op) makes SQLite build them once; as a bare
  -- union it copies each filler source once per month, with all its look-ups.
  SELECT DISTINCT X.MN FROM ({{MONTHS}}) X
),
AP AS (
  -- The account values of the picked level in the range. Values longer than the cut can
  -- share a cut code (50010101010101 and 50010101010102 at 13): the first of them in
  -- code order names it, so that no ledger row is joined twice.
  SELECT SUBSTR(V.FLEX_VALUE, 1, {{CUT}}) CODE,
         {{CODE_NAME_V}} CODENAME,
         {{ACCT_TYPE_V}} ATYPE
    FROM FND_FLEX_VALUES_VL V
   WHERE V.FLEX_VALUE_SET_ID = :COA_ID
     AND {{ACCT_RANGE_V}}
     AND NOT EXISTS (SELECT 1 FROM FND_FLEX_VALUES_VL W
                      WHERE W.FLEX_VALUE_SET_ID = V.FLEX_VALUE_SET_ID
                        AND W.FLEX_VALUE < V.FLEX_VALUE
                        AND W.FLEX_VALUE >= SUBSTR(V.FLEX_VALUE, 1, {{CUT}})
                        AND SUBSTR(W.FLEX_VALUE, 1, {{CUT}}) = SUBSTR(V.FLEX_VALUE, 1, {{CUT}}))
     AND LENGTH(SUBSTR(V.FLEX_VALUE, 1, {{CUT}})) = LENGTH(:SELE_CODE1)
     AND LENGTH(SUBSTR(V.FLEX_VALUE, 1, {{CUT}})) = LENGTH(:SELE_CODE2)
     {{AB_PARITY_AP}}
)
SELECT R.CODE, R.PROJNO, R.PERIODNAME, R.ADATE, R.AYEAR, R.AMONTH, R.ADAY, R.ZP,
       R.VOUCHERNAME, R.NAME, R.NOTE, R.PDR, R.PCR, R.STATUS, R.ASTATUS,
       A.CODE, A.CODENAME, A.ACCTTYPE, A.BDR1, A.BCR1, A.BA0, A.BA1
  FROM (
        -- Source 1: the journal lines.
        SELECT LP.CODE, LP.PROJNO, LP.PERIOD_NAME PERIODNAME, LP.EFFECTIVE_DATE ADATE,
               TO_CHAR(LP.EFFECTIVE_DATE, 'YYYY') AYEAR,
               TO_CHAR(LP.EFFECTIVE_DATE, 'MM') AMONTH,
               TO_CHAR(LP.EFFECTIVE_DATE, 'DD') ADAY,
               LP.ATTRIBUTE2 ZP, SUBSTR(LP.JNAME, 1, 11) VOUCHERNAME,
               NVL(LP.ATTRIBUTE1, ' ') NAME, NVL(LP.DESCRIPTION, ' ') NOTE,
               NVL(LP.ACCOUNTED_DR, 0) PDR, NVL(LP.ACCOUNTED_CR, 0) PCR,
               DECODE(LP.STATUS, 'U', '*', NULL) STATUS, '{{AB_STATUS}}' ASTATUS,
               LP.JE_HEADER_ID SK1, LP.JE_LINE_NUM SK2
          FROM LP
        UNION ALL
        -- Source 2: the months without lines of the accounts with lines.
        SELECT C.CODE, NULL, M.MN || '-' || :YEAR, NULL, :YEAR, M.MN, NULL, NULL,
               NULL, NULL, NULL, 0, 0, NULL, '{{AB_STATUS}}', NULL, NULL
          FROM (SELECT DISTINCT LP.CODE FROM LP) C
         CROSS JOIN MO M
         WHERE NOT EXISTS (SELECT 1 FROM LP X
                            WHERE X.CODE = C.CODE AND X.PERIOD_NAME = M.MN || '-' || :YEAR)
        UNION ALL
        -- Source 3: every month of the accounts with an opening balance and no lines.
        SELECT H.CODE, NULL, M.MN || '-' || :YEAR, NULL, :YEAR, M.MN, NULL, NULL,
               NULL, NULL, NULL, 0, 0, NULL, '{{AB_STATUS}}', NULL, NULL
          FROM (SELECT DISTINCT HC.CODE FROM HC) H
          LEFT JOIN AB ON AB.CODE = H.CODE
         CROSS JOIN MO M
         WHERE ROUND(NVL(AB.BDR1, 0) - NVL(AB.BCR1, 0), 6) <> 0
           AND NOT EXISTS (SELECT 1 FROM LP X
                            WHERE X.CODE = H.CODE AND X.CHART_ID = :ACCT_ID
                              AND X.SUMMARY_FLAG = 'N')
       ) R
  LEFT JOIN (
        -- The account part: name, normal side and opening figures per account.
        SELECT AP.CODE, AP.CODENAME,
               DECODE(AP.ATYPE, 'A', '借', 'E', '借', '贷') ACCTTYPE,
               NVL(AB.BDR1, 0) - NVL(AB.BDR0, 0) BDR1,
               NVL(AB.BCR1, 0) - NVL(AB.BCR0, 0) BCR1,
               CASE WHEN AP.ATYPE IN ('A', 'E') THEN NVL(AB.BDR0, 0) - NVL(AB.BCR0, 0)
                    ELSE NVL(AB.BCR0, 0) - NVL(AB.BDR0, 0) END BA0,
               CASE WHEN AP.ATYPE IN ('A', 'E') THEN NVL(AB.BDR1, 0) - NVL(AB.BCR1, 0)
                    ELSE NVL(AB.BCR1, 0) - NVL(AB.BDR1, 0) END BA1
          FROM AP
          LEFT JOIN AB ON AB.CODE = AP.CODE
       ) A ON A.CODE = R.CODE
 WHERE SUBSTR(R.PERIODNAME, 4, 4) = :YEAR
   AND SUBSTR(R.PERIODNAME, 1, 2) BETWEEN SUBSTR(:PERIOD_NAME1, 1, 2)
                                      AND SUBSTR(:PERIOD_NAME2, 1, 2)
 ORDER BY R.CODE, R.PERIODNAME, R.ADATE NULLS LAST, R.VOUCHERNAME NULLS LAST, R.SK1, R.SK2
