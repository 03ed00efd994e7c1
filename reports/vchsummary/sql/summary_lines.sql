-- A summary: the journal lines of the period (by batch or by voucher number), each on
-- the first-level account of its own chart, summed per account. The account is the
-- value of the account value set that the line's code begins with, of three characters
-- (the older chart, the project funds, the "JJCOA" chart) or four (the newer chart), in
-- the edition's order of preference; a line whose code begins with neither prints under
-- its own code. No line drops out, so the totals of balanced vouchers balance. HALF
-- orders the older chart's accounts before the newer chart's where the edition says so.
SELECT {{VS_NAME_COLUMNS}},
       X.APERIOD APERIOD,
       X.CODE CODE,
       A.CODENAME CODENAME,
       SUM(X.DR) TDR,
       SUM(X.CR) TCR,
       COUNT(*) C,
       :MSTATUS P,
       {{VS_HALF}} HALF
  FROM (SELECT B.NAME BATCH_NAME,
               L.PERIOD_NAME APERIOD,
               NVL(L.ACCOUNTED_DR, 0) DR,
               NVL(L.ACCOUNTED_CR, 0) CR,
               {{VS_FIRST_LEVEL}} CODE
          FROM GL_JE_LINES L
          JOIN GL_JE_HEADERS JH ON JH.JE_HEADER_ID = L.JE_HEADER_ID
          JOIN GL_JE_BATCHES B ON B.JE_BATCH_ID = JH.JE_BATCH_ID
          JOIN GL_CODE_COMBINATIONS CC ON CC.CODE_COMBINATION_ID = L.CODE_COMBINATION_ID
         WHERE L.SET_OF_BOOKS_ID = :SOB_ID
           AND L.PERIOD_NAME = :PERIOD_NAME
           AND CC.CHART_OF_ACCOUNTS_ID = :ACCT_ID
           AND CC.SEGMENT1 = :INS_CODE
           AND JH.ACTUAL_FLAG = 'A'
           AND B.SET_OF_BOOKS_ID = :SOB_ID
           AND B.DEFAULT_PERIOD_NAME = :PERIOD_NAME
           AND B.ACTUAL_FLAG = 'A'
           AND {{VS_MODE_FILTER}}
           AND DECODE(:MSTATUS, 'P', {{VS_STATUS}}, 'A') = :MSTATUS) X
  LEFT JOIN (SELECT V.FLEX_VALUE CODE,
                    MIN({{CODE_NAME_V}}) CODENAME
               FROM FND_FLEX_VALUES_VL V
              WHERE V.FLEX_VALUE_SET_ID = :COA_ID
              GROUP BY V.FLEX_VALUE) A
    ON A.CODE = X.CODE
 GROUP BY {{VS_NAME_GROUP}}X.APERIOD, X.CODE, A.CODENAME
