-- The receivables dunning notice: as of one date, the outstanding items of every
-- counterparty and the general-ledger-only postings. An item is a payables invoice
-- distribution that is its own settlement key (a prepayment, or a distribution that
-- applies none), shown once, with one of its accounting lines and the key's debit and
-- credit sums up to the as-of date (the applications of a prepayment credit its key), as
-- long as they differ. Posted actual journal lines without a subledger link up to the
-- as-of date are listed under counterparty 99999, summed per account, project, day and
-- voucher number.
-- param: SOB_ID integer 0
-- param: COA_ID integer 0
-- param: ACCT_ID integer 0
-- param: INS_CODE text ''
-- param: COA_NAME text ''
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
SELECT :SELE_CODE1 SELE_CODE1,
       :SELE_CODE2 SELE_CODE2,
       :SelePeriod2 SELEPERIOD1,
       :SelePeriod2 SELEPERIOD2,
       A.CODE, A.CODENAME, A.SELE_VENDOR, A.ITYPE, A.NO, A.NAME, A.IDATE, A.INUM, A.INO,
       A.ICODE, A.IPROJ, A.IDESC, A.DR, A.CR
  FROM (
        -- Outstanding items: the keys still open, each once, shown with one of its
        -- accounting lines (a distribution booked on several lines carries its open
        -- amount on one row only).
        SELECT IL.CODE, IL.CODENAME, IL.SELE_VENDOR, IL.ITYPE, IL.NO, IL.NAME, IL.IDATE,
               IL.INUM, IL.INO, IL.ICODE, IL.IPROJ, IL.IDESC, IL.DR, IL.CR
          FROM (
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
                       APIDS.DR DR,
                       APIDS.CR CR,
                       -- The lines of one key numbered, the earliest first.
                       ROW_NUMBER()
                         OVER (PARTITION BY APL.SOURCE_ID
                               ORDER BY APH.ACCOUNTING_DATE, APL.AE_LINE_ID) R
                  FROM AP_AE_HEADERS_ALL APH
                  JOIN AP_AE_LINES_ALL APL ON APL.AE_HEADER_ID = APH.AE_HEADER_ID
                  JOIN (
                        -- Settlement keys: a distribution that applies a prepayment belongs to
                        -- the prepayment distribution it applies.
                        SELECT NVL(D.PREPAY_DISTRIBUTION_ID, D.INVOICE_DISTRIBUTION_ID) PID,
                               SUM(NVL(KL.ACCOUNTED_DR, 0)) DR,
                               SUM(NVL(KL.ACCOUNTED_CR, 0)) CR
                          FROM AP_AE_LINES_ALL KL
                          JOIN AP_INVOICE_DISTRIBUTIONS_ALL D
                            ON D.INVOICE_DISTRIBUTION_ID = KL.SOURCE_ID
                          JOIN GL_CODE_COMBINATIONS CC ON CC.CODE_COMBINATION_ID = KL.CODE_COMBINATION_ID
                         WHERE KL.SOURCE_TABLE = 'AP_INVOICE_DISTRIBUTIONS'
                           AND D.SET_OF_BOOKS_ID = :SOB_ID
                           AND TO_CHAR(D.ACCOUNTING_DATE, 'YYYY-MM-DD') <= :SelePeriod2
                           AND D.REVERSAL_FLAG IS NULL
                           AND D.POSTED_FLAG = 'Y'
                           AND CC.CHART_OF_ACCOUNTS_ID = :ACCT_ID
                           AND CC.SEGMENT1 = :INS_CODE
                           AND SUBSTR(CC.SEGMENT3, 1, LENGTH(:SELE_CODE1)) BETWEEN :SELE_CODE1 AND :SELE_CODE2
                           {{RP_PREFIX_CC}}
                         GROUP BY NVL(D.PREPAY_DISTRIBUTION_ID, D.INVOICE_DISTRIBUTION_ID)
                       ) APIDS ON APIDS.PID = APL.SOURCE_ID
                  JOIN PO_VENDORS POV ON POV.VENDOR_ID = APL.THIRD_PARTY_ID
                  JOIN GL_CODE_COMBINATIONS CC ON CC.CODE_COMBINATION_ID = APL.CODE_COMBINATION_ID
                  JOIN FND_FLEX_VALUES_VL FVL ON {{RP_RANGE_CC}}
                 WHERE APH.SET_OF_BOOKS_ID = :SOB_ID
                   AND TO_CHAR(APH.ACCOUNTING_DATE, 'YYYY-MM-DD') <= :SelePeriod2
                   AND APL.SOURCE_TABLE = 'AP_INVOICE_DISTRIBUTIONS'
                   AND ROUND(APIDS.DR - APIDS.CR, 6) <> 0
                   AND CC.CHART_OF_ACCOUNTS_ID = :ACCT_ID
                   AND CC.SEGMENT1 = :INS_CODE
                   {{RP_PREFIX_CC}}
                   AND {{RP_VENDOR_POV}} = :SELE_VENDOR
               ) IL
         WHERE IL.R = 1
        UNION ALL
        -- General-ledger-only lines up to the as-of date, one row per account, project,
        -- day and voucher number.
        SELECT FVL.FLEX_VALUE, FVL.DESCRIPTION, {{RP_VENDOR_GL}}, '其它', 99999, '总帐',
               TO_CHAR(L.EFFECTIVE_DATE, 'YYYY-MM-DD'), ' ', {{VOUCHER_NO_JH}},
               CC.SEGMENT3, {{RP_PROJ_CC}}, '总帐应收款业务：' || NVL(GJS.DESCRIPTION, ''),
               SUM(L.ACCOUNTED_DR), SUM(L.ACCOUNTED_CR)
          FROM {{RP_GL_ONLY_FROM}}
         WHERE {{RP_GL_ONLY_WHERE}}
           AND TO_CHAR(L.EFFECTIVE_DATE, 'YYYY-MM-DD') <= :SelePeriod2
         GROUP BY FVL.FLEX_VALUE, FVL.DESCRIPTION, GJS.DESCRIPTION,
                  TO_CHAR(L.EFFECTIVE_DATE, 'YYYY-MM-DD'), {{VOUCHER_NO_JH}},
                  CC.SEGMENT3, {{RP_PROJ_CC}}
       ) A
 ORDER BY A.NO, A.IDATE NULLS LAST, A.INUM NULLS LAST, A.INO NULLS LAST, A.ICODE NULLS LAST,
          A.IPROJ NULLS LAST, A.IDESC NULLS LAST
