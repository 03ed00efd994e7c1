-- The lines of any status of the vouchers of one journal batch (or of one preparer),
-- in a period, for the voucher form; the last updater only for posted headers.
-- param: YEAR text ''
-- param: ACCT_ID integer 0
-- param: INS_CODE text ''
-- param: SOB_ID integer 0
-- param: COA_ID integer 0
-- param: PERIOD_NAME text ''
-- param: PROJ_ID integer 0
{{VCH_MODE_PARAM}}
-- column: MONITOR text
-- column: CHUNA text
-- column: ADATE date
-- column: CODENAME text
-- column: PROJNAME text
-- column: DR float
-- column: CR float
-- column: ASTATUS text
-- column: CREATED_NAME text
-- column: GZ_NAME text
-- column: FH_NAME text
SELECT Fnd_Profile.VALUE('GL_MONITOR') MONITOR,
       Fnd_Profile.VALUE({{VCH_CHUNA_OPTION}}) CHUNA,
       L.PERIOD_NAME APERIOD,
       L.EFFECTIVE_DATE ADATE,
       B.NAME ABATCH,
       SUBSTR(JH.NAME, 1, 11) ANO,
       ABS(NVL(L.ACCOUNTED_DR, 0)),
       NVL(L.ATTRIBUTE1, ' ') ANAME,
       NVL(L.DESCRIPTION, ' ') ANOTE,
       CC.SEGMENT1 CODE1,
       CC.SEGMENT2 CODE2,
       CC.SEGMENT3 CODE3,
       CC.SEGMENT4 CODE4,
       CC.SEGMENT5 CODE5,
       CC.SEGMENT6 CODE6,
       '附件 ' || NVL(L.ATTRIBUTE5, '') || ' 张' FJ,
       L.JE_LINE_NUM,
       JH.CREATED_BY,
       CASE WHEN JH.STATUS = 'P' THEN JH.LAST_UPDATED_BY END LAST_UPDATED_BY,
       AC.CODENAME,
       PR.PROJNAME,
       NVL(L.ACCOUNTED_DR, 0) DR,
       NVL(L.ACCOUNTED_CR, 0) CR,
       CASE WHEN JH.STATUS = 'P' THEN NULL ELSE NULL END ASTATUS,
{{VCH_ATTR4_COLUMN}}
       {{VCH_CREATED_NAME}} CREATED_NAME,
       GU.LAST_NAME GZ_NAME,
       FH.LAST_NAME FH_NAME
  FROM GL_JE_LINES L
  JOIN GL_CODE_COMBINATIONS CC ON CC.CODE_COMBINATION_ID = L.CODE_COMBINATION_ID
  JOIN GL_JE_HEADERS JH ON JH.JE_HEADER_ID = L.JE_HEADER_ID
  JOIN GL_JE_BATCHES B ON B.JE_BATCH_ID = JH.JE_BATCH_ID
{{VCH_ATTR4_JOIN}}
{{VCH_NAMES}}
 WHERE {{VCH_MODE_FILTER}}
   AND L.SET_OF_BOOKS_ID = :SOB_ID
   AND L.PERIOD_NAME = :PERIOD_NAME
   AND CC.CHART_OF_ACCOUNTS_ID = :ACCT_ID
   AND CC.SEGMENT1 = :INS_CODE
   AND JH.ACTUAL_FLAG = 'A'
   AND B.SET_OF_BOOKS_ID = :SOB_ID
   AND B.DEFAULT_PERIOD_NAME = :PERIOD_NAME
   AND B.ACTUAL_FLAG = 'A'
 ORDER BY ANO NULLS LAST, ABS(NVL(L.ACCOUNTED_DR, 0)) DESC, L.JE_HEADER_ID, L.JE_LINE_NUM,
          CODENAME NULLS LAST, PROJNAME NULLS LAST, FH_NAME NULLS LAST
