-- The invoice batches of a month for the batch list: batches of CNY invoices with
-- invoice accounting lines in the set of books dated in the month ("YYYY-MM").
-- param: SOB_ID integer 0
-- param: SELE_PERIOD text ''
-- column: BATCH_ID integer
-- column: BATCH_NAME text
SELECT DISTINCT I.BATCH_ID, B.BATCH_NAME
  FROM AP_INVOICES_ALL I
  JOIN AP_AE_LINES_ALL L ON L.REFERENCE2 = TO_CHAR(I.INVOICE_ID)
  JOIN AP_AE_HEADERS_ALL H ON H.AE_HEADER_ID = L.AE_HEADER_ID
  LEFT JOIN AP_BATCHES_ALL B ON B.BATCH_ID = I.BATCH_ID
 WHERE I.INVOICE_CURRENCY_CODE = 'CNY'
   AND L.REFERENCE6 = 'AP Invoices'
   AND H.SET_OF_BOOKS_ID = :SOB_ID
   AND TO_CHAR(H.ACCOUNTING_DATE, 'YYYY-MM') = :SELE_PERIOD
   AND EXISTS (SELECT 1 FROM AP_BATCHES_ALL E WHERE E.BATCH_ID = I.BATCH_ID)
 ORDER BY I.BATCH_ID
