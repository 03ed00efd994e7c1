-- The vouchers of a range of accounting dates ("YYYY-MM-DD", both included): the
-- accounting lines of CNY invoices of a batch, and the lines of CNY payments whose
-- invoice reference matches an invoice voucher; by voucher number as text, the
-- largest debit first. YEAR is never bound.
-- param: YEAR text ''
-- param: ACCT_ID integer 0
-- param: INS_CODE text ''
-- param: SOB_ID integer 0
-- param: COA_ID integer 0
-- param: SELE_PERIOD1 text ''
-- param: SELE_PERIOD2 text ''
-- param: PROJ_ID integer 0
{{PV_COLUMNS}}
{{PV_INVOICE_HALF}}
UNION ALL
{{PV_PAYMENT_COLUMNS}}
  FROM AP_AE_LINES_ALL P
  JOIN AP_AE_HEADERS_ALL PH ON PH.AE_HEADER_ID = P.AE_HEADER_ID
  CROSS JOIN (SELECT A.REFERENCE5, A.REFERENCE1, MIN(A.SUBLEDGER_DOC_SEQUENCE_VALUE) MINV
          FROM AP_AE_LINES_ALL A
         WHERE A.REFERENCE6 = 'AP Invoices'
         GROUP BY A.REFERENCE5, A.REFERENCE1) IV
  JOIN AP_CHECKS_ALL C ON TO_CHAR(C.CHECK_ID) = P.REFERENCE3
  JOIN GL_CODE_COMBINATIONS CC ON CC.CODE_COMBINATION_ID = P.CODE_COMBINATION_ID
{{PV_PAYMENT_NAMES}}
 WHERE P.REFERENCE6 = 'AP Payments'
   AND IV.REFERENCE1 = P.REFERENCE1
   AND IV.REFERENCE5 = APPS.Nrv_Qx_Getref5(P.REFERENCE5, P.SUBLEDGER_DOC_SEQUENCE_VALUE)
   AND PH.SET_OF_BOOKS_ID = :SOB_ID
   AND TO_CHAR(PH.ACCOUNTING_DATE, 'YYYY-MM-DD') BETWEEN :SELE_PERIOD1 AND :SELE_PERIOD2
   AND C.CURRENCY_CODE = 'CNY'
   AND CC.CHART_OF_ACCOUNTS_ID = :ACCT_ID
   AND CC.SEGMENT1 = :INS_CODE
{{PV_ORDER}}
