-- The line rows of the project multi-column ledger for one project (:ProjCode, taken
-- from the header row): its journal lines in the month range, each with the column
-- page and column of its account and its amount signed by that account; or one zero
-- line when the project has an opening balance and no lines. The column map is the
-- header query's, narrowed to the project; the text for all projects at once (the
-- detail link's batch) drops the project tests. The variants (posted only or not,
-- project segment, parity rule) differ in the placeholders only.
-- param: SOB_ID integer 0
-- param: INS_CODE text ''
-- param: ACCT_ID integer 0
-- param: COA_ID integer 0
-- param: PROJ_ID integer 0
-- param: YEAR text '2015'
-- param: PERIOD_NAME1 text '01-2015'
-- param: PERIOD_NAME2 text '01-2015'
-- param: SeleProj1 text ''
-- param: SeleProj2 text ''
-- param: SeleCode1 text ''
-- param: SeleCode2 text ''
-- param: ProjCode text ''
-- column: PROJCODE text
-- column: ACCTCODE text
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
-- column: ACCTTYPE integer
{{PIVOT_LINE_TYPES}}
WITH {{PM_COLUMN_MAP}}
R AS (
  -- The journal lines of the project (the set of books fixes the chart).
  SELECT CC.{{PM_PROJ_SEG}} PCODE, CC.SEGMENT3,
         L.PERIOD_NAME PERIODNAME, L.EFFECTIVE_DATE ADATE,
         TO_CHAR(L.EFFECTIVE_DATE, 'YYYY') AYEAR,
         TO_CHAR(L.EFFECTIVE_DATE, 'MM') AMONTH,
         TO_CHAR(L.EFFECTIVE_DATE, 'DD') ADAY,
         SUBSTR(JH.NAME, 1, 11) VOUCHERNAME,
         NVL(L.DESCRIPTION, ' ') NOTE,
         NVL(L.ACCOUNTED_DR, 0) PDR, NVL(L.ACCOUNTED_CR, 0) PCR,
         0 ZEROLINE, L.JE_HEADER_ID SK1, L.JE_LINE_NUM SK2
    FROM GL_JE_LINES L
    JOIN GL_JE_HEADERS JH ON JH.JE_HEADER_ID = L.JE_HEADER_ID
    JOIN GL_CODE_COMBINATIONS CC ON CC.CODE_COMBINATION_ID = L.CODE_COMBINATION_ID
   WHERE L.SET_OF_BOOKS_ID = :SOB_ID
     AND SUBSTR(L.PERIOD_NAME, 4, 4) = :YEAR
     AND {{PERIOD_MONTHS_L}}
     {{PM_PERIODS_L}}
     AND JH.ACTUAL_FLAG = 'A'
     {{POSTED_L}}
     AND CC.SEGMENT1 = :INS_CODE
     AND CC.SUMMARY_FLAG = 'N'
     AND CC.{{PM_PROJ_SEG}} >= :SeleProj1
     AND CC.{{PM_PROJ_SEG}} <= :SeleProj2
     {{PM_ONE_PROJECT_CC}}
     AND SUBSTR(CC.SEGMENT3, 1, LENGTH(:SeleCode1)) >= :SeleCode1
     AND SUBSTR(CC.SEGMENT3, 1, LENGTH(:SeleCode2)) <= :SeleCode2
     {{PM_CODE_SPAN_CC}}
     {{PARITY_CC}}
  UNION ALL
  -- A project with an opening balance and no lines.
  SELECT PO.PCODE, NULL, :PERIOD_NAME1, NULL, :YEAR, SUBSTR(:PERIOD_NAME1, 1, 2), NULL,
         NULL, NULL, 0, 0, 1, NULL, NULL
    FROM PO
   WHERE ROUND(PO.OPENING, 6) <> 0
     AND NOT EXISTS (SELECT 1 FROM AR WHERE AR.PCODE = PO.PCODE)
)
SELECT R.PCODE ProjCode, R.SEGMENT3 AcctCode, CN.PAGENO PageNo, CN.COLNO ColNo,
       R.PERIODNAME PeriodName, R.ADATE ADate, R.AYEAR AYear, R.AMONTH AMonth,
       R.ADAY ADay, R.VOUCHERNAME VoucherName, R.NOTE Note, R.PDR, R.PCR,
       CASE WHEN R.ZEROLINE = 1 THEN NULL ELSE (R.PDR - R.PCR) * CN.ACCTTYPE END PDCR,
       CN.ACCTTYPE AcctType,
       {{PIVOT_LINE_AMOUNTS}}
  FROM R
  -- One column to a line: its own account's, else the longest column account that
  -- leads its code (the longest of the leading parts of one code is the greatest).
  LEFT JOIN CN ON CN.PROJCODE = R.PCODE
              AND CN.ACCTCODE = COALESCE(
                    (SELECT C1.ACCTCODE FROM CN C1
                      WHERE C1.PROJCODE = R.PCODE AND C1.ACCTCODE = R.SEGMENT3),
                    (SELECT MAX(C2.ACCTCODE) FROM CN C2
                      WHERE C2.PROJCODE = R.PCODE
                        AND SUBSTR(R.SEGMENT3, 1, LENGTH(C2.ACCTCODE)) = C2.ACCTCODE))
 {{PM_ONE_PROJECT_R}}
 ORDER BY R.PCODE, R.PERIODNAME, R.ADATE NULLS LAST, R.VOUCHERNAME NULLS LAST,
          R.SK1 NULLS LAST, R.SK2 NULLS LAST, CN.ACCTCODE NULLS LAST
