-- Suppliers of the set of books with a paid prepayment of a non-zero amount dated no
-- later than the given day, for the dialog's supplier list.
-- param: SOB_ID integer 0
-- param: SelePeriod2 text '2015-01-01'
-- column: NO integer
-- column: NAME text
SELECT DISTINCT POV.VENDOR_ID NO,
       POV.VENDOR_NAME NAME
  FROM AP_INVOICES_ALL API
  JOIN PO_VENDORS POV ON POV.VENDOR_ID = API.VENDOR_ID
 WHERE API.SET_OF_BOOKS_ID = :SOB_ID
   AND API.INVOICE_TYPE_LOOKUP_CODE = 'PREPAYMENT'
   AND API.PAYMENT_STATUS_FLAG = 'Y'
   AND ROUND(API.INVOICE_AMOUNT, 6) <> 0
   AND TO_CHAR(API.INVOICE_DATE, 'YYYY-MM-DD') <= :SelePeriod2
 ORDER BY NO
