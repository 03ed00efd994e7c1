-- The voucher numbers (first 11 characters of the journal name) of one journal source
-- in a period of a set of books and unit, for the voucher-number lists; vouchers with
-- unposted lines are listed too, and a number whose headers differ in status comes
-- once per status.
-- param: SOB_ID integer 0
-- param: INS_CODE text ''
-- param: PERIOD_NAME text ''
-- param: JE_SOURCE text ''
-- column: ANo text
-- column: AStatus text
SELECT DISTINCT SUBSTR(JH.NAME, 1, 11) ANo,
       JH.STATUS AStatus
  FROM GL_JE_LINES L
  JOIN GL_CODE_COMBINATIONS CC ON CC.CODE_COMBINATION_ID = L.CODE_COMBINATION_ID
  JOIN GL_JE_HEADERS JH ON JH.JE_HEADER_ID = L.JE_HEADER_ID
  JOIN GL_JE_BATCHES B ON B.JE_BATCH_ID = JH.JE_BATCH_ID
 WHERE L.SET_OF_BOOKS_ID = :SOB_ID
   AND L.PERIOD_NAME = :PERIOD_NAME
   AND CC.SEGMENT1 = :INS_CODE
   AND JH.ACTUAL_FLAG = 'A'
   AND JH.JE_SOURCE = :JE_SOURCE
   AND B.SET_OF_BOOKS_ID = :SOB_ID
   AND B.DEFAULT_PERIOD_NAME = :PERIOD_NAME
   AND B.ACTUAL_FLAG = 'A'
 ORDER BY ANo NULLS LAST, AStatus NULLS LAST
