-- The payables dunning notice: as of one date, the payables invoices still held by every
-- supplier and the general-ledger-only postings. An invoice (INVOICE_ID, the accounting
-- line's REFERENCE2 as a number when it is all digits) is held by the credits minus the
-- debits of its non-payment accounting lines on the accounts of the range and paid by
-- the debits minus the credits of its payments' accounting lines on those accounts, both
-- up to the as-of date; it is listed once, with one of its lines, as long as the two
-- differ. Posted actual journal lines without a subledger link up to the as-of date are
-- listed under counterparty 99999, summed per account, project, day and voucher number.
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
        -- Invoices still held: one line of each, with the invoice's sums.
        SELECT IA.CODE, IA.CODENAME, IA.SELE_VENDOR, IA.ITYPE, IA.NO, IA.NAME, IA.IDATE,
               IA.INUM, IA.INO, IA.ICODE, IA.IPROJ, IA.IDESC,
               NVL(IB.DR, 0) DR,
               IA.CR CR
          FROM (
                -- The invoice lines, numbered within their invoice (the earliest
                -- accounting line first), each with the invoice's amount held.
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
                       {{PD_INVOICE_ID}} INVOICE_ID,
                       -- A line without an invoice id (empty, or not a number) stands
                       -- alone rather than joining every other such line, of whatever
                       -- supplier, or failing the whole query.
                       SUM(NVL(APL.ACCOUNTED_CR, 0) - NVL(APL.ACCOUNTED_DR, 0))
                         OVER (PARTITION BY {{PD_INVOICE_ID}},
                                            CASE WHEN {{PD_INVOICE_ID}} IS NULL
                                                 THEN APL.AE_LINE_ID END) CR,
                       ROW_NUMBER()
                         OVER (PARTITION BY {{PD_INVOICE_ID}},
                                            CASE WHEN {{PD_INVOICE_ID}} IS NULL
                                                 THEN APL.AE_LINE_ID END
                               ORDER BY APH.ACCOUNTING_DATE, APL.AE_LINE_ID) R
                  FROM AP_AE_HEADERS_ALL APH
                  JOIN AP_AE_LINES_ALL APL ON APL.AE_HEADER_ID = APH.AE_HEADER_ID
                  JOIN PO_VENDORS POV ON POV.VENDOR_ID = APL.THIRD_PARTY_ID
                  JOIN GL_CODE_COMBINATIONS CC ON CC.CODE_COMBINATION_ID = APL.CODE_COMBINATION_ID
                  JOIN FND_FLEX_VALUES_VL FVL ON {{RP_RANGE_CC}}
                 WHERE APH.SET_OF_BOOKS_ID = :SOB_ID
                   AND TO_CHAR(APH.ACCOUNTING_DATE, 'YYYY-MM-DD') <= :SelePeriod2
                   AND APL.SOURCE_TABLE <> 'AP_INVOICE_PAYMENTS'
                   AND CC.CHART_OF_ACCOUNTS_ID = :ACCT_ID
                   AND CC.SEGMENT1 = :INS_CODE
                   {{RP_PREFIX_CC}}
                   AND {{RP_VENDOR_POV}} = :SELE_VENDOR
               ) IA
          LEFT OUTER JOIN (
                -- The payments of each invoice up to the as-of date.
                SELECT P.INVOICE_ID,
                       SUM(NVL(PL.ACCOUNTED_DR, 0)) - SUM(NVL(PL.ACCOUNTED_CR, 0)) DR
                  FROM AP_INVOICE_PAYMENTS_ALL P
                  JOIN AP_AE_LINES_ALL PL
                    ON PL.SOURCE_TABLE = 'AP_INVOICE_PAYMENTS'
                   AND PL.SOURCE_ID = P.INVOICE_PAYMENT_ID
                  JOIN AP_AE_HEADERS_ALL PH ON PH.AE_HEADER_ID = PL.AE_HEADER_ID
                  JOIN GL_CODE_COMBINATIONS CC ON CC.CODE_COMBINATION_ID = PL.CODE_COMBINATION_ID
                 WHERE PH.SET_OF_BOOKS_ID = :SOB_ID
                   AND TO_CHAR(PH.ACCOUNTING_DATE, 'YYYY-MM-DD') <= :SelePeriod2
                   AND CC.CHART_OF_ACCOUNTS_ID = :ACCT_ID
                   AND CC.SEGMENT1 = :INS_CODE
                   AND SUBSTR(CC.SEGMENT3, 1, LENGTH(:SELE_CODE1)) BETWEEN :SELE_CODE1 AND :SELE_CODE2
                   {{RP_PREFIX_CC}}
                 GROUP BY P.INVOICE_ID
               ) IB ON IB.INVOICE_ID = IA.INVOICE_ID
         WHERE IA.R = 1
           AND ROUND(IA.CR - NVL(IB.DR, 0), 6) <> 0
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
