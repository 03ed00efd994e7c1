-- The project three-column subsidiary ledger: every journal line of the range's
-- projects and accounts in the month range, and one zero row in the first month for
-- each pair of project and account with an opening balance and no lines; each row
-- carries its project's name and its pair's account name, normal side and opening
-- figures. Projects are the first LENGTH(:SeleProj1) characters of the project
-- segment, accounts the first LENGTH(:SELE_CODE1) characters of SEGMENT3. Months
-- without lines get no rows. The posted-only and unposted variants, the two charts and
-- the editions differ in the placeholders only (posted test, status, project segment,
-- cut, parity rule). Identical journal lines are separate rows (UNION ALL).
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
-- param: PROJ_ID integer 0
-- param: SeleProj1 text ''
-- param: SeleProj2 text ''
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
-- column: PROJNAME text
-- column: CODENAME text
-- column: ACCTTYPE text
-- column: BDR1 float
-- column: BCR1 float
-- column: BA0 float
-- column: BA1 float
WITH PC AS (
  -- The detail combinations of the unit in both ranges, with their project and account.
  SELECT CC.CODE_COMBINATION_ID,
         SUBSTR({{PT_PROJ_CC}}, 1, LENGTH(:SeleProj1)) PROJNO,
         SUBSTR(CC.SEGMENT3, 1, LENGTH(:SELE_CODE1)) CODE
    FROM GL_CODE_COMBINATIONS CC
   WHERE CC.CHART_OF_ACCOUNTS_ID = :ACCT_ID
     AND CC.SEGMENT1 = :INS_CODE
     AND CC.SUMMARY_FLAG = 'N'
     AND SUBSTR({{PT_PROJ_CC}}, 1, LENGTH(:SeleProj1)) >= :SeleProj1
     AND SUBSTR({{PT_PROJ_CC}}, 1, LENGTH(:SeleProj1)) <= :SeleProj2
     AND {{ACCT_RANGE_CC}}
     {{PARITY_CC}}
),
LP AS (
  -- The journal lines of both ranges (posted only, unless the unposted variant).
  SELECT SUBSTR(CC.SEGMENT3, 1, LENGTH(:SELE_CODE1)) CODE,
         SUBSTR({{PT_PROJ_CC}}, 1, LENGTH(:SeleProj1)) PROJNO,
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
     AND SUBSTR({{PT_PROJ_CC}}, 1, LENGTH(:SeleProj1)) >= :SeleProj1
     AND SUBSTR({{PT_PROJ_CC}}, 1, LENGTH(:SeleProj1)) <= :SeleProj2
     AND {{ACCT_RANGE_CC}}
     {{PARITY_CC}}
     {{POSTED_L}}
),
PP AS (
  -- The pairs of project and account.
  SELECT DISTINCT PC.PROJNO, PC.CODE FROM PC
),
PB AS (
  -- Begin balances per pair at the year's first period and the range's first.
  SELECT PC.PROJNO, PC.CODE,
         SUM(CASE WHEN B.PERIOD_NAME = :PERIOD_NAME0 THEN B.BEGIN_BALANCE_DR END) BDR0,
         SUM(CASE WHEN B.PERIOD_NAME = :PERIOD_NAME0 THEN B.BEGIN_BALANCE_CR END) BCR0,
         SUM(CASE WHEN B.PERIOD_NAME = :PERIOD_NAME1 THEN B.BEGIN_BALANCE_DR END) BDR1,
         SUM(CASE WHEN B.PERIOD_NAME = :PERIOD_NAME1 THEN B.BEGIN_BALANCE_CR END) BCR1
    FROM PC
    JOIN GL_BALANCES B ON B.CODE_COMBINATION_ID = PC.CODE_COMBINATION_ID
   WHERE B.SET_OF_BOOKS_ID = :SOB_ID
     AND B.ACTUAL_FLAG = 'A'
     AND B.CURRENCY_CODE = 'CNY'
     AND B.PERIOD_NAME IN (:PERIOD_NAME0, :PERIOD_NAME1)
   GROUP BY PC.PROJNO, PC.CODE
),
AV AS (
  -- The account values, cut to the edition's code length. Values longer than the cut
  -- can share a cut code (50010101010101 and 50010101010102 at 13): the first of them
  -- in code order names it, so that no ledger row is joined twice. DISTINCT (a no-op:
  -- one row per code already) and the text type of the code make SQLite build these rows
  -- once and index them, instead of reading the whole value set for each pair.
  SELECT DISTINCT CAST(SUBSTR(V.FLEX_VALUE, 1, {{CUT}}) AS VARCHAR2(14)) CODE,
         {{CODE_NAME_V}} CODENAME,
         {{ACCT_TYPE_V}} ATYPE
    FROM FND_FLEX_VALUES_VL V
   WHERE V.FLEX_VALUE_SET_ID = :COA_ID
     AND NOT EXISTS (SELECT 1 FROM FND_FLEX_VALUES_VL W
                      WHERE W.FLEX_VALUE_SET_ID = V.FLEX_VALUE_SET_ID
                        AND W.FLEX_VALUE < V.FLEX_VALUE
                        AND W.FLEX_VALUE >= SUBSTR(V.FLEX_VALUE, 1, {{CUT}})
                        AND SUBSTR(W.FLEX_VALUE, 1, {{CUT}}) = SUBSTR(V.FLEX_VALUE, 1, {{CUT}}))
)
SELECT R.CODE, R.PROJNO, R.PERIODNAME, R.ADATE, R.AYEAR, R.AMONTH, R.ADAY, R.ZP,
       R.VOUCHERNAME, R.NAME, R.NOTE, R.PDR, R.PCR, R.STATUS, R.ASTATUS,
       A.PROJNO, A.PROJNAME, A.CODE, A.CODENAME, A.ACCTTYPE, A.BDR1, A.BCR1, A.BA0, A.BA1
  FROM (
        -- The journal lines.
        SELECT LP.CODE, LP.PROJNO, LP.PERIOD_NAME PERIODNAME, LP.EFFECTIVE_DATE ADATE,
               TO_CHAR(LP.EFFECTIVE_DATE, 'YYYY') AYEAR,
               TO_CHAR(LP.EFFECTIVE_DATE, 'MM') AMONTH,
               TO_CHAR(LP.EFFECTIVE_DATE, 'DD') ADAY,
               LP.ATTRIBUTE2 ZP, SUBSTR(LP.JNAME, 1, 11) VOUCHERNAME,
               NVL(LP.ATTRIBUTE1, ' ') NAME, NVL(LP.DESCRIPTION, ' ') NOTE,
               NVL(LP.ACCOUNTED_DR, 0) PDR, NVL(LP.ACCOUNTED_CR, 0) PCR,
               DECODE(LP.STATUS, 'U', '*', NULL) STATUS, '{{PT_STATUS}}' ASTATUS,
               LP.JE_HEADER_ID SK1, LP.JE_LINE_NUM SK2
          FROM LP
        UNION ALL
        -- One zero row in the first month for each pair with an opening balance and
        -- no lines.
        SELECT PP.CODE, PP.PROJNO, :PERIOD_NAME1, NULL, :YEAR, SUBSTR(:PERIOD_NAME1, 1, 2),
               NULL, NULL, NULL, NULL, NULL, 0, 0, NULL, '{{PT_STATUS}}', NULL, NULL
          FROM PP
          LEFT JOIN PB ON PB.PROJNO = PP.PROJNO AND PB.CODE = PP.CODE
         WHERE ROUND(NVL(PB.BDR1, 0) - NVL(PB.BCR1, 0), 6) <> 0
           AND NOT EXISTS (SELECT 1 FROM LP X
                            WHERE X.PROJNO = PP.PROJNO AND X.CODE = PP.CODE
                              AND X.CHART_ID = :ACCT_ID AND X.SUMMARY_FLAG = 'N')
       ) R
  LEFT JOIN (
        -- The pair part: project name, account name, normal side and opening figures.
        SELECT PP.PROJNO, PV.DESCRIPTION PROJNAME, PP.CODE, AV.CODENAME,
               DECODE(AV.ATYPE, 'A', '借', 'E', '借', '贷') ACCTTYPE,
               NVL(PB.BDR1, 0) - NVL(PB.BDR0, 0) BDR1,
               NVL(PB.BCR1, 0) - NVL(PB.BCR0, 0) BCR1,
               CASE WHEN AV.ATYPE IN ('A', 'E') THEN NVL(PB.BDR0, 0) - NVL(PB.BCR0, 0)
                    ELSE NVL(PB.BCR0, 0) - NVL(PB.BDR0, 0) END BA0,
               CASE WHEN AV.ATYPE IN ('A', 'E') THEN NVL(PB.BDR1, 0) - NVL(PB.BCR1, 0)
                    ELSE NVL(PB.BCR1, 0) - NVL(PB.BDR1, 0) END BA1
          FROM PP
          LEFT JOIN PB ON PB.PROJNO = PP.PROJNO AND PB.CODE = PP.CODE
          LEFT JOIN AV ON AV.CODE = PP.CODE
          LEFT JOIN FND_FLEX_VALUES_VL PV ON PV.FLEX_VALUE_SET_ID = :PROJ_ID
                                         AND PV.FLEX_VALUE = PP.PROJNO
       ) A ON A.CODE = R.CODE AND A.PROJNO = R.PROJNO
 ORDER BY R.PROJNO, R.CODE, R.PERIODNAME, R.ADATE NULLS LAST, R.VOUCHERNAME NULLS LAST,
          R.SK1, R.SK2
