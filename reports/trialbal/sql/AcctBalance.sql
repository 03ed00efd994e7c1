-- Account activity and balances per account: every entry of the account dictionary
-- in the account and level ranges carries the sums of the detail accounts whose code
-- begins with its code. The posted-only and unposted variants and the two charts
-- differ in the placeholders only (enabled test, posted test, zero-row filter on the
-- detail rows, level mapping, status). Values whose codes coincide once cut make one
-- dictionary entry, named by the first of them in code order, so no detail row is
-- listed twice. Each detail account gets its opening balance and activity from one
-- union of balance rows and journal lines, both keyed by the whole account value and
-- joined to its account by an indexed lookup (every detail account also contributes a
-- row of zeros, so it is there when nothing was booked). The journal lines are read
-- through the period names of the year (the same lines as the year and month tests),
-- lines first, so that an index on set of books and period answers it.
-- param: YEAR text '2015'
-- param: SOB_ID integer 0
-- param: INS_CODE text ''
-- param: ACCT_ID integer 0
-- param: COA_ID integer 0
-- param: PERIOD_NAME1 text '01-2015'
-- param: PERIOD_NAME2 text '01-2015'
-- param: SELE_CODE1 text ''
-- param: SELE_CODE2 text ''
-- param: P1 text '1'
-- param: P2 text '1'
-- column: PeriodYear text
-- column: PeriodName1 text
-- column: PeriodName2 text
-- column: Code text
-- column: CodeName text
-- column: AcctType text
-- column: HasChild text
-- column: CodeLevel integer
-- column: BA1 float
-- column: SDR float
-- column: SCR float
-- column: SDR1 float
-- column: SCR1 float
-- column: BAL float
-- column: AStatus text
SELECT SUBSTR(:PERIOD_NAME1, 4, 4) PeriodYear,
       SUBSTR(:PERIOD_NAME1, 1, 2) PeriodName1,
       SUBSTR(:PERIOD_NAME2, 1, 2) PeriodName2,
       A.Code, A.CodeName, A.AcctType, A.HasChild, A.CodeLevel,
       SUM(R.BAL1) BA1, SUM(R.SDR) SDR, SUM(R.SCR) SCR,
       SUM(R.SDR1) SDR1, SUM(R.SCR1) SCR1, SUM(R.BAL) BAL,
       '{{TB_STATUS}}' AStatus
  FROM ({{TB_DICTIONARY}}) A
  JOIN (SELECT SUBSTR(X.Code, 1, PL.N) PCode,
               X.BAL1, X.SDR, X.SCR, X.SDR1, X.SCR1, X.BAL
          FROM (SELECT Y.Code,
                       {{SIGNED_OPENING}} BAL1,
                       PDR SDR, PCR SCR, YDR SDR1, YCR SCR1,
                       {{CLOSING}} BAL
                  FROM (SELECT U.Code, U.AcctType,
                               SUM(U.BDR1) BDR1, SUM(U.BCR1) BCR1,
                               SUM(U.PDR) PDR, SUM(U.PCR) PCR,
                               SUM(U.YDR) YDR, SUM(U.YCR) YCR
                          FROM (SELECT V.FLEX_VALUE Code, {{ACCT_TYPE_V}} AcctType,
                                       0 BDR1, 0 BCR1, 0 PDR, 0 PCR, 0 YDR, 0 YCR
                                  FROM FND_FLEX_VALUES_VL V
                                 WHERE V.FLEX_VALUE_SET_ID = :COA_ID
                                   AND V.SUMMARY_FLAG = 'N'
                                   {{PARITY_V}}
                                   {{TB_ENABLED_V}}
                                UNION ALL
                                SELECT V.FLEX_VALUE, {{ACCT_TYPE_V}},
                                       NVL(K.BDR1, 0), NVL(K.BCR1, 0), NVL(K.PDR, 0),
                                       NVL(K.PCR, 0), NVL(K.YDR, 0), NVL(K.YCR, 0)
                                  FROM (SELECT CC.SEGMENT3 KCode,
                                               B.BEGIN_BALANCE_DR BDR1, B.BEGIN_BALANCE_CR BCR1,
                                               0 PDR, 0 PCR, 0 YDR, 0 YCR
                                          FROM {{BAL_JOIN}}
                                         WHERE {{BAL_FILTER}}
                                           AND B.PERIOD_NAME = :PERIOD_NAME1
                                        UNION ALL
                                        -- Summed per account here, so that the names
                                        -- are joined to one row per account, not per line.
                                        SELECT CC.SEGMENT3 KCode, 0 BDR1, 0 BCR1,
                                               SUM(CASE WHEN {{PERIOD_MONTHS_L}} THEN L.ACCOUNTED_DR END) PDR,
                                               SUM(CASE WHEN {{PERIOD_MONTHS_L}} THEN L.ACCOUNTED_CR END) PCR,
                                               SUM(L.ACCOUNTED_DR) YDR, SUM(L.ACCOUNTED_CR) YCR
                                          FROM GL_JE_LINES L
                                          CROSS JOIN GL_CODE_COMBINATIONS CC
                                          CROSS JOIN GL_JE_HEADERS JH
                                         WHERE CC.CODE_COMBINATION_ID = L.CODE_COMBINATION_ID
                                           AND JH.JE_HEADER_ID = L.JE_HEADER_ID
                                           AND {{JE_FILTER}}
                                           {{POSTED_L}}
                                           AND {{YTD_MONTHS_L}}
                                           AND L.PERIOD_NAME IN (SELECT M.MN || '-' || :YEAR FROM ({{MONTHS}}) M
                                                                 WHERE M.MN <= SUBSTR(:PERIOD_NAME2, 1, 2))
                                         GROUP BY CC.SEGMENT3) K
                                  JOIN FND_FLEX_VALUES_VL V
                                    ON V.FLEX_VALUE_SET_ID = :COA_ID
                                   AND V.FLEX_VALUE = K.KCode
                                   AND V.SUMMARY_FLAG = 'N'
                                   {{PARITY_V}}
                                   {{TB_ENABLED_V}}) U
                         GROUP BY U.Code, U.AcctType) Y) X
          JOIN ({{PREFIX_LENGTHS}}) PL
            ON PL.N <= LENGTH(X.Code)
         WHERE 1 = 1
           {{TB_ZERO_DETAIL}}) R
    ON R.PCode = A.Code
 WHERE SUBSTR(A.Code, 1, LENGTH(:SELE_CODE1)) >= :SELE_CODE1
   AND SUBSTR(A.Code, 1, LENGTH(:SELE_CODE2)) <= :SELE_CODE2
   AND A.CodeLevel BETWEEN TO_NUMBER(:P1) AND TO_NUMBER(:P2)
 GROUP BY A.Code, A.CodeName, A.AcctType, A.HasChild, A.CodeLevel
 ORDER BY A.Code
