-- The cash or bank journal of one account: every journal line of the chosen periods on
-- the account and its sub-accounts (all under the chosen code), or a filler row when
-- the account has an opening balance and no line in the range; each row carries the
-- account's name, normal side and opening figures, found by the whole account value (a
-- value longer than the dictionary's cut is still the chosen account). The posted-only
-- and unposted variants and the editions differ in the placeholders only (posted test,
-- status, parity rule). Identical journal lines are separate rows: UNION ALL.
-- param: SOB_ID integer 0
-- param: ACCT_ID integer 0
-- param: COA_ID integer 0
-- param: INS_CODE text ''
-- param: YEAR text '2015'
-- param: PERIOD_NAME0 text '01-2015'
-- param: PERIOD_NAME1 text '01-2015'
-- param: PERIOD_NAME2 text '01-2015'
-- param: SELE_CODE text ''
-- param: CodeType text ''
-- column: CODETYPE text
-- column: CODE text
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
WITH HC AS (
  -- The detail combinations of the unit under the chosen account.
  SELECT CC.CODE_COMBINATION_ID
    FROM GL_CODE_COMBINATIONS CC
   WHERE CC.CHART_OF_ACCOUNTS_ID = :ACCT_ID
     AND CC.SEGMENT1 = :INS_CODE
     AND CC.SUMMARY_FLAG = 'N'
     AND SUBSTR(CC.SEGMENT3, 1, LENGTH(:SELE_CODE)) = :SELE_CODE
     {{PARITY_CC}}
),
AB AS (
  -- Begin balances at the year's first period and at the range's first, with the
  -- count of balance rows of each (none: the balance is empty). Always one row.
  SELECT SUM(CASE WHEN B.PERIOD_NAME = :PERIOD_NAME0 THEN B.BEGIN_BALANCE_DR END) BDR0,
         SUM(CASE WHEN B.PERIOD_NAME = :PERIOD_NAME0 THEN B.BEGIN_BALANCE_CR END) BCR0,
         SUM(CASE WHEN B.PERIOD_NAME = :PERIOD_NAME1 THEN B.BEGIN_BALANCE_DR END) BDR1,
         SUM(CASE WHEN B.PERIOD_NAME = :PERIOD_NAME1 THEN B.BEGIN_BALANCE_CR END) BCR1,
         COUNT(CASE WHEN B.PERIOD_NAME = :PERIOD_NAME0 THEN 1 END) N0,
         COUNT(CASE WHEN B.PERIOD_NAME = :PERIOD_NAME1 THEN 1 END) N1
    FROM GL_BALANCES B
    JOIN HC ON HC.CODE_COMBINATION_ID = B.CODE_COMBINATION_ID
   WHERE B.SET_OF_BOOKS_ID = :SOB_ID
     AND B.ACTUAL_FLAG = 'A'
     AND B.CURRENCY_CODE = 'CNY'
     AND B.PERIOD_NAME IN (:PERIOD_NAME0, :PERIOD_NAME1)
)
SELECT R.CODETYPE, R.CODE, R.PERIODNAME, R.ADATE, R.AYEAR, R.AMONTH, R.ADAY, R.ZP,
       R.VOUCHERNAME, R.NAME, R.NOTE, R.PDR, R.PCR, R.STATUS, R.ASTATUS,
       A.CODE, A.CODENAME, A.ACCTTYPE, A.BDR1, A.BCR1, A.BA0, A.BA1
  FROM (
        -- Branch 1: the journal lines.
        SELECT :CodeType CODETYPE, :SELE_CODE CODE, L.PERIOD_NAME PERIODNAME,
               L.EFFECTIVE_DATE ADATE,
               TO_CHAR(L.EFFECTIVE_DATE, 'YYYY') AYEAR,
               TO_CHAR(L.EFFECTIVE_DATE, 'MM') AMONTH,
               TO_CHAR(L.EFFECTIVE_DATE, 'DD') ADAY,
               L.ATTRIBUTE2 ZP, {{VOUCHER_NO_JH}} VOUCHERNAME,
               NVL(L.ATTRIBUTE1, ' ') NAME, NVL(L.DESCRIPTION, ' ') NOTE,
               NVL(L.ACCOUNTED_DR, 0) PDR, NVL(L.ACCOUNTED_CR, 0) PCR,
               CASE WHEN L.STATUS = 'U' THEN '*' END STATUS, '{{CB_STATUS}}' ASTATUS,
               L.JE_HEADER_ID SK1, L.JE_LINE_NUM SK2
          FROM {{JE_JOIN}}
         WHERE L.SET_OF_BOOKS_ID = :SOB_ID
           AND CC.SEGMENT1 = :INS_CODE
           AND {{YEAR_PERIODS_L}}
           AND {{PERIOD_MONTHS_L}}
           AND SUBSTR(CC.SEGMENT3, 1, LENGTH(:SELE_CODE)) = :SELE_CODE
           {{PARITY_CC}}
           AND JH.ACTUAL_FLAG = 'A'
           {{POSTED_L}}
        UNION ALL
        -- Branch 2: one filler row for the account when it has an opening balance at
        -- the range's first period and no line of this set of books in the range.
        SELECT :CodeType, :SELE_CODE, :PERIOD_NAME1, NULL, :YEAR,
               SUBSTR(:PERIOD_NAME1, 1, 2), NULL, NULL, NULL, NULL, NULL, 0, 0, NULL,
               '{{CB_STATUS}}', NULL, NULL
          FROM AB
         WHERE EXISTS (SELECT 1 FROM HC)
           AND ROUND(NVL(AB.BDR1, 0) - NVL(AB.BCR1, 0), 6) <> 0
           AND NOT EXISTS (
                 SELECT 1
                   FROM GL_JE_LINES L
                   JOIN GL_JE_HEADERS JH ON JH.JE_HEADER_ID = L.JE_HEADER_ID
                   JOIN HC ON HC.CODE_COMBINATION_ID = L.CODE_COMBINATION_ID
                  WHERE L.SET_OF_BOOKS_ID = :SOB_ID
                    AND {{YEAR_PERIODS_L}}
                    AND {{PERIOD_MONTHS_L}}
                    AND JH.ACTUAL_FLAG = 'A'
                    {{POSTED_L}})
       ) R
  LEFT JOIN (
        -- The account part: name, normal side and opening figures of the account.
        SELECT V.FLEX_VALUE CODE,
               {{CODE_NAME_V}} CODENAME,
               DECODE({{ACCT_TYPE_V}}, 'A', '借', 'E', '借', '贷') ACCTTYPE,
               NVL(AB.BDR1, 0) - NVL(AB.BDR0, 0) BDR1,
               NVL(AB.BCR1, 0) - NVL(AB.BCR0, 0) BCR1,
               CASE WHEN AB.N0 = 0 THEN NULL
                    WHEN {{ACCT_TYPE_V}} IN ('A', 'E') THEN NVL(AB.BDR0, 0) - NVL(AB.BCR0, 0)
                    ELSE NVL(AB.BCR0, 0) - NVL(AB.BDR0, 0) END BA0,
               CASE WHEN AB.N1 = 0 THEN NULL
                    WHEN {{ACCT_TYPE_V}} IN ('A', 'E') THEN NVL(AB.BDR1, 0) - NVL(AB.BCR1, 0)
                    ELSE NVL(AB.BCR1, 0) - NVL(AB.BDR1, 0) END BA1
          FROM FND_FLEX_VALUES_VL V
         CROSS JOIN AB
         WHERE V.FLEX_VALUE_SET_ID = :COA_ID
           {{ENABLED_V}}
           AND V.FLEX_VALUE = :SELE_CODE
       ) A ON A.CODE = R.CODE
 ORDER BY R.CODE, R.ADATE NULLS LAST, R.VOUCHERNAME NULLS LAST, R.SK1, R.SK2
