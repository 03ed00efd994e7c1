-- The vouchers of one invoice batch: the accounting lines of the batch's CNY invoices,
-- and the lines of the CNY payments made for them (each line once) whose invoice has its
-- first voucher among the batch's invoice vouchers; by voucher number as text, the largest debit
-- first. YEAR is never bound: its default picks the account names.
-- param: YEAR text '{{PV_YEAR}}'
-- param: ACCT_ID integer 0
-- param: INS_CODE text ''
-- param: SOB_ID integer 0
-- param: COA_ID integer 0
-- param: SELE_BATCH_ID text ''
-- param: PROJ_ID integer 0
{{PV_COLUMNS}}
{{PV_INVOICE_HALF}}
UNION ALL
{{PV_PAYMENT_COLUMNS}}
  FROM AP_AE_LINES_ALL P
  JOIN AP_AE_HEADERS_ALL PH ON PH.AE_HEADER_ID = P.AE_HEADER_ID
  CROSS JOIN (SELECT A.REFERENCE5, A.REFERENCE1, MIN(A.SUBLEDGER_DOC_SEQUENCE_VALUE) MINV
          FROM AP_AE_LINES_ALL A
          JOIN AP_INVOICES_ALL BI ON BI.INVOICE_NUM = A.REFERENCE5
          JOIN PO_VENDORS PV ON PV.VENDOR_ID = BI.VENDOR_ID AND PV.VENDOR_ID = A.THIRD_PARTY_ID
         WHERE A.REFERENCE6 = 'AP Invoices'
           AND BI.BATCH_ID = TO_NUMBER(:SELE_BATCH_ID)
         GROUP BY A.REFERENCE5, A.REFERENCE1) IV
  JOIN AP_CHECKS_ALL C ON TO_CHAR(C.CHECK_ID) = P.REFERENCE3
  JOIN GL_CODE_COMBINATIONS CC ON CC.CODE_COMBINATION_ID = P.CODE_COMBINATION_ID
{{PV_PAYMENT_NAMES}}
 WHERE P.REFERENCE6 = 'AP Payments'
   -- A payment of the batch's invoices: any of its invoice-payment lines names one. Each
   -- payment line is taken once, however many such lines its payment has.
   AND P.REFERENCE4 IN (SELECT M.REFERENCE4
                          FROM AP_AE_LINES_ALL M
                          JOIN AP_INVOICES_ALL BI
                            ON BI.INVOICE_NUM = M.REFERENCE5 AND BI.VENDOR_ID = M.THIRD_PARTY_ID
                         WHERE M.SOURCE_TABLE = 'AP_INVOICE_PAYMENTS'
                           AND BI.BATCH_ID = TO_NUMBER(:SELE_BATCH_ID))
   AND IV.REFERENCE1 = P.REFERENCE1
   AND IV.REFERENCE5 = APPS.Nrv_Qx_Getref5(P.REFERENCE5, P.SUBLEDGER_DOC_SEQUENCE_VALUE)
   AND PH.SET_OF_BOOKS_ID = :SOB_ID
   AND C.CURRENCY_CODE = 'CNY'
   AND CC.CHART_OF_ACCOUNTS_ID = :ACCT_ID
   AND CC.SEGMENT1 = :INS_CODE
   AND TO_CHAR(IV.MINV) IN (SELECT TO_CHAR(L.SUBLEDGER_DOC_SEQUENCE_VALUE)
                              FROM AP_AE_LINES_ALL L
                              JOIN AP_INVOICES_ALL I ON L.REFERENCE2 = TO_CHAR(I.INVOICE_ID)
                              JOIN AP_BATCHES_ALL B ON B.BATCH_ID = I.BATCH_ID
                              JOIN AP_AE_HEADERS_ALL H ON H.AE_HEADER_ID = L.AE_HEADER_ID
                              JOIN GL_CODE_COMBINATIONS CC ON CC.CODE_COMBINATION_ID = L.CODE_COMBINATION_ID
                             WHERE L.REFERENCE6 = 'AP Invoices'
                               AND I.INVOICE_CURRENCY_CODE = 'CNY'
                               AND H.SET_OF_BOOKS_ID = :SOB_ID
                               AND CC.CHART_OF_ACCOUNTS_ID = :ACCT_ID
                               AND CC.SEGMENT1 = :INS_CODE
                               AND I.BATCH_ID = TO_NUMBER(:SELE_BATCH_ID))
{{PV_ORDER}}
