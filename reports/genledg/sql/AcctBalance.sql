-- Level-1 accounts of the range with their balance at the start of the year, signed by
-- the account's normal side. The opening amounts are in CNY, as every other figure of
-- the ledger.
-- param: YEAR text '2015'
-- param: SOB_ID integer 0
-- param: INS_CODE text ''
-- param: ACCT_ID integer 0
-- param: COA_ID integer 0
-- param: PERIOD_NAME0 text '01-2015'
-- param: SELE_CODE1 text ''
-- param: SELE_CODE2 text ''
-- param: MStatus text 'P'
-- column: CODE text
-- column: CODENAME text
-- column: ACCTTYPE text
-- column: BA0 float
-- column: ASTATUS text
SELECT A.CODE,
       A.CODENAME,
       DECODE(A.ACCTTYPE, 'A', '借', 'E', '借', '贷') ACCTTYPE,
       CASE WHEN O.CODE IS NULL THEN 0
            WHEN A.ACCTTYPE IN ('A', 'E') THEN O.BDR0 - O.BCR0
            ELSE O.BCR0 - O.BDR0 END BA0,
       :MStatus ASTATUS
  FROM (SELECT SUBSTR(V.FLEX_VALUE, 1, {{LEVEL1_LEN}}) CODE,
               {{CODE_NAME_V}} CODENAME,
               {{ACCT_TYPE_V}} ACCTTYPE
          FROM FND_FLEX_VALUES_VL V
         WHERE V.FLEX_VALUE_SET_ID = :COA_ID
           AND V.ENABLED_FLAG = 'Y'
           {{LEVEL1_ONLY_V}}
           {{CHART_YEAR_V}}) A
  LEFT JOIN (SELECT SUBSTR(CC.SEGMENT3, 1, {{LEVEL1_LEN}}) CODE,
                    NVL(SUM(B.BEGIN_BALANCE_DR), 0) BDR0,
                    NVL(SUM(B.BEGIN_BALANCE_CR), 0) BCR0
               FROM {{BAL_JOIN}}
              WHERE B.ACTUAL_FLAG = 'A'
                AND B.SET_OF_BOOKS_ID = :SOB_ID
                AND B.PERIOD_NAME = :PERIOD_NAME0
                AND B.CURRENCY_CODE = 'CNY'
                AND CC.CHART_OF_ACCOUNTS_ID = :ACCT_ID
                AND CC.SEGMENT1 = :INS_CODE
                AND CC.SUMMARY_FLAG = 'N'
                {{GL_DETAIL_CC}}
              GROUP BY SUBSTR(CC.SEGMENT3, 1, {{LEVEL1_LEN}})) O
    ON O.CODE = A.CODE
 WHERE SUBSTR(A.CODE, 1, LENGTH(:SELE_CODE1)) >= :SELE_CODE1
   AND SUBSTR(A.CODE, 1, LENGTH(:SELE_CODE2)) <= :SELE_CODE2
   AND LENGTH(A.CODE) = {{LEVEL1_LEN}}
 ORDER BY A.CODE
