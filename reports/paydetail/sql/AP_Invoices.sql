-- The payables detail table: for every counterparty, its movements on the accounts of
-- the range between the two dates (every payables accounting line of the supplier,
-- invoice distributions and payments alike; posted actual journal lines without a
-- subledger link under counterparty 99999, summed per account, project, day and
-- voucher), an empty row for a counterparty with an opening balance and no movement
-- (99999 too), and with every row its counterparty's debit and credit sums before the
-- start date. The template holds the balances on the credit side. The journal lines are
-- reached through the few combinations of the range (the unary plus keeps the test for a
-- missing subledger link from leading the plan through every unlinked line).
-- param: SOB_ID integer 0
-- param: COA_ID integer 0
-- param: ACCT_ID integer 0
-- param: INS_CODE text ''
-- param: COA_NAME text ''
-- param: SelePeriod1 text '2015-01-01'
-- param: SelePeriod2 text '2015-01-01'
-- param: SELE_CODE1 text ''
-- param: SELE_CODE2 text ''
-- param: SELE_VENDOR text 'ALL'
-- column: SELE_CODE1 text
-- column: SELE_CODE2 text
-- column: SELEPERIOD1 text
-- column: SELEPERIOD2 text
-- column: CODE text
-- column: CODENAME text
-- column: SELE_VENDOR text
-- column: ITYPE text
-- column: NO integer
-- column: NAME text
-- column: IDATE text
-- column: INUM text
-- column: INO text
-- column: ICODE text
-- column: IPROJ text
-- column: IDESC text
-- column: DR float
-- column: CR float
-- column: ERR text
-- column: BALDR float
-- column: BALCR float
WITH GL AS (
  -- The general-ledger-only lines of the accounts, read once for the three uses below.
  {{RP_GL_ONLY_LINES}}
)
SELECT :SELE_CODE1 SELE_CODE1,
       :SELE_CODE2 SELE_CODE2,
       :SelePeriod1 SELEPERIOD1,
       :SelePeriod2 SELEPERIOD2,
       A.CODE, A.CODENAME, A.SELE_VENDOR, A.ITYPE, A.NO, A.NAME, A.IDATE, A.INUM, A.INO,
       A.ICODE, A.IPROJ, A.IDESC, A.DR, A.CR, A.ERR,
       B.BALDR, B.BALCR
  FROM (
        -- Subledger lines of the range.
        SELECT FVL.FLEX_VALUE CODE,
               FVL.DESCRIPTION CODENAME,
               {{RP_VENDOR_POV}} SELE_VENDOR,
               {{RP_TYPE_TEXT_POV}} ITYPE,
               POV.VENDOR_ID NO,
               POV.VENDOR_NAME NAME,
               TO_CHAR(APH.ACCOUNTING_DATE, 'YYYY-MM-DD') IDATE,
               APL.REFERENCE5 INUM,
               TO_CHAR(APL.SUBLEDGER_DOC_SEQUENCE_VALUE) INO,
               CC.SEGMENT3 ICODE,
               {{RP_PROJ_CC}} IPROJ,
               APL.DESCRIPTION IDESC,
               APL.ACCOUNTED_DR DR,
               APL.ACCOUNTED_CR CR,
               CASE WHEN APL.ACCOUNTING_ERROR_CODE IS NOT NULL THEN '*' END ERR
          FROM AP_AE_HEADERS_ALL APH
          JOIN AP_AE_LINES_ALL APL ON APL.AE_HEADER_ID = APH.AE_HEADER_ID
          JOIN PO_VENDORS POV ON POV.VENDOR_ID = APL.THIRD_PARTY_ID
          JOIN GL_CODE_COMBINATIONS CC ON CC.CODE_COMBINATION_ID = APL.CODE_COMBINATION_ID
          JOIN FND_FLEX_VALUES_VL FVL ON {{RP_RANGE_CC}}
         WHERE APH.SET_OF_BOOKS_ID = :SOB_ID
           AND CC.CHART_OF_ACCOUNTS_ID = :ACCT_ID
           AND CC.SEGMENT1 = :INS_CODE
           {{RP_PREFIX_CC}}
           AND {{RP_VENDOR_POV}} = :SELE_VENDOR
           AND TO_CHAR(APH.ACCOUNTING_DATE, 'YYYY-MM-DD') BETWEEN :SelePeriod1 AND :SelePeriod2
        UNION ALL
        -- Suppliers with an opening balance and no line in the range.
        SELECT NULL, NULL, {{RP_VENDOR_POV}}, {{RP_TYPE_TEXT_POV}},
               POV.VENDOR_ID, POV.VENDOR_NAME,
               NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, NULL
          FROM PO_VENDORS POV
         WHERE POV.VENDOR_ID IN (
                 SELECT APL.THIRD_PARTY_ID
                   FROM AP_AE_HEADERS_ALL APH
                   JOIN AP_AE_LINES_ALL APL ON APL.AE_HEADER_ID = APH.AE_HEADER_ID
                   JOIN GL_CODE_COMBINATIONS CC
                     ON CC.CODE_COMBINATION_ID = APL.CODE_COMBINATION_ID
                   JOIN FND_FLEX_VALUES_VL FVL ON {{RP_RANGE_CC}}
                  WHERE APH.SET_OF_BOOKS_ID = :SOB_ID
                    AND CC.CHART_OF_ACCOUNTS_ID = :ACCT_ID
                    AND CC.SEGMENT1 = :INS_CODE
                    {{RP_PREFIX_CC}}
                    AND TO_CHAR(APH.ACCOUNTING_DATE, 'YYYY-MM-DD') < :SelePeriod1
                  GROUP BY APL.THIRD_PARTY_ID
                 HAVING ROUND(SUM(NVL(APL.ACCOUNTED_DR, 0)) - SUM(NVL(APL.ACCOUNTED_CR, 0)), 6) <> 0)
           AND {{RP_VENDOR_POV}} = :SELE_VENDOR
           AND NOT EXISTS (
                 SELECT 1
                   FROM AP_AE_HEADERS_ALL APH
                   JOIN AP_AE_LINES_ALL APL ON APL.AE_HEADER_ID = APH.AE_HEADER_ID
                   JOIN GL_CODE_COMBINATIONS CC
                     ON CC.CODE_COMBINATION_ID = APL.CODE_COMBINATION_ID
                   JOIN FND_FLEX_VALUES_VL FVL ON {{RP_RANGE_CC}}
                  WHERE APL.THIRD_PARTY_ID = POV.VENDOR_ID
                    AND APH.SET_OF_BOOKS_ID = :SOB_ID
                    AND CC.CHART_OF_ACCOUNTS_ID = :ACCT_ID
                    AND CC.SEGMENT1 = :INS_CODE
                    {{RP_PREFIX_CC}}
                    AND TO_CHAR(APH.ACCOUNTING_DATE, 'YYYY-MM-DD')
                        BETWEEN :SelePeriod1 AND :SelePeriod2)
        UNION ALL
        -- The general-ledger-only counterparty with an opening balance and no line in the
        -- range: an empty row, so that its opening counts like a supplier's.
        {{RP_GL_ONLY_EMPTY_ROW}}
        UNION ALL
        -- General-ledger-only lines of the range, one row per account, project, day and
        -- voucher number.
        {{RP_GL_ONLY_RANGE_ROWS}}
       ) A
  LEFT JOIN (
        -- Opening sums per supplier.
        SELECT APL.THIRD_PARTY_ID NO,
               SUM(NVL(APL.ACCOUNTED_DR, 0)) BALDR,
               SUM(NVL(APL.ACCOUNTED_CR, 0)) BALCR
          FROM AP_AE_HEADERS_ALL APH
          JOIN AP_AE_LINES_ALL APL ON APL.AE_HEADER_ID = APH.AE_HEADER_ID
          JOIN PO_VENDORS POV ON POV.VENDOR_ID = APL.THIRD_PARTY_ID
          JOIN GL_CODE_COMBINATIONS CC ON CC.CODE_COMBINATION_ID = APL.CODE_COMBINATION_ID
          JOIN FND_FLEX_VALUES_VL FVL ON {{RP_RANGE_CC}}
         WHERE APH.SET_OF_BOOKS_ID = :SOB_ID
           AND CC.CHART_OF_ACCOUNTS_ID = :ACCT_ID
           AND CC.SEGMENT1 = :INS_CODE
           {{RP_PREFIX_CC}}
           AND {{RP_VENDOR_POV}} = :SELE_VENDOR
           AND TO_CHAR(APH.ACCOUNTING_DATE, 'YYYY-MM-DD') < :SelePeriod1
         GROUP BY APL.THIRD_PARTY_ID
        UNION ALL
        -- Opening sums of the general-ledger-only lines (always one row).
        SELECT 99999,
               NVL(SUM(NVL(GL.DR, 0)), 0),
               NVL(SUM(NVL(GL.CR, 0)), 0)
          FROM GL
         WHERE GL.LDATE < :SelePeriod1
       ) B ON B.NO = A.NO
 ORDER BY A.NO, A.IDATE NULLS LAST, A.INO NULLS LAST, A.INUM NULLS LAST, A.ICODE NULLS LAST,
          A.IPROJ NULLS LAST
