-- Account activity and balances per project and account: each chosen project (the
-- values of the project value set as long as the first project code, between the two
-- codes) with each dictionary entry of the account and level ranges carries the sums
-- of the detail project and detail account pairs whose codes begin with the entry's
-- codes. Values whose codes coincide once cut make one dictionary entry, named by the
-- first of them in code order. Pairs and entries that are all zero are left out. The
-- posted-only and unposted variants and the two charts differ in the placeholders only.
-- The journal lines are read through the period names of the year, lines first.
-- param: YEAR text '2015'
-- param: SOB_ID integer 0
-- param: INS_CODE text ''
-- param: ACCT_ID integer 0
-- param: COA_ID integer 0
-- param: PERIOD_NAME1 text '01-2015'
-- param: PERIOD_NAME2 text '01-2015'
-- param: SELE_CODE1 text ''
-- param: SELE_CODE2 text ''
-- param: SeleProj1 text ''
-- param: SeleProj2 text ''
-- param: P1 text '1'
-- param: P2 text '1'
-- param: PROJ_ID integer 0
-- column: PeriodYear text
-- column: PeriodName1 text
-- column: PeriodName2 text
-- column: ProjCode text
-- column: ProjName text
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
       G.ProjCode, G.ProjName,
       G.Code, G.CodeName, G.AcctType, G.HasChild, G.CodeLevel,
       G.BAL1 BA1, G.SDR, G.SCR, G.SDR1, G.SCR1, G.BAL,
       '{{TB_STATUS}}' AStatus
  FROM (SELECT P.ProjCode, P.ProjName,
               A.Code, A.CodeName, A.AcctType, A.HasChild, A.CodeLevel,
               SUM(R.BAL1) BAL1, SUM(R.SDR) SDR, SUM(R.SCR) SCR,
               SUM(R.SDR1) SDR1, SUM(R.SCR1) SCR1, SUM(R.BAL) BAL
          FROM (SELECT PV.FLEX_VALUE ProjCode, PV.DESCRIPTION ProjName
                  FROM FND_FLEX_VALUES_VL PV
                 WHERE PV.FLEX_VALUE_SET_ID = :PROJ_ID
                   AND LENGTH(PV.FLEX_VALUE) = LENGTH(:SeleProj1)
                   AND PV.FLEX_VALUE BETWEEN :SeleProj1 AND :SeleProj2) P
          JOIN (SELECT SUBSTR(X.ProjCode, 1, LENGTH(:SeleProj1)) PProj,
                       SUBSTR(X.Code, 1, PL.N) PCode,
                       X.BAL1, X.SDR, X.SCR, X.SDR1, X.SCR1, X.BAL
                  FROM (SELECT K.ProjCode, K.Code,
                               {{SIGNED_OPENING}} BAL1,
                               NVL(PDR, 0) SDR, NVL(PCR, 0) SCR,
                               NVL(YDR, 0) SDR1, NVL(YCR, 0) SCR1,
                               {{CLOSING}} BAL
                          FROM (SELECT U.ProjCode, U.Code, DA.AcctType,
                                       SUM(U.BDR1) BDR1, SUM(U.BCR1) BCR1,
                                       SUM(U.PDR) PDR, SUM(U.PCR) PCR,
                                       SUM(U.YDR) YDR, SUM(U.YCR) YCR
                                  FROM (SELECT {{TB_PROJ_SEG_CC}} ProjCode, CC.SEGMENT3 Code,
                                               B.BEGIN_BALANCE_DR BDR1, B.BEGIN_BALANCE_CR BCR1,
                                               0 PDR, 0 PCR, 0 YDR, 0 YCR
                                          FROM {{BAL_JOIN}}
                                         WHERE {{BAL_FILTER}}
                                           AND B.PERIOD_NAME = :PERIOD_NAME1
                                        UNION ALL
                                        SELECT {{TB_PROJ_SEG_CC}} ProjCode, CC.SEGMENT3 Code,
                                               0 BDR1, 0 BCR1,
                                               CASE WHEN {{PERIOD_MONTHS_L}} THEN L.ACCOUNTED_DR END PDR,
                                               CASE WHEN {{PERIOD_MONTHS_L}} THEN L.ACCOUNTED_CR END PCR,
                                               L.ACCOUNTED_DR YDR, L.ACCOUNTED_CR YCR
                                          FROM GL_JE_LINES L
                                          CROSS JOIN GL_CODE_COMBINATIONS CC
                                          CROSS JOIN GL_JE_HEADERS JH
                                         WHERE CC.CODE_COMBINATION_ID = L.CODE_COMBINATION_ID
                                           AND JH.JE_HEADER_ID = L.JE_HEADER_ID
                                           AND {{JE_FILTER}}
                                           {{POSTED_L}}
                                           AND {{YTD_MONTHS_L}}
                                           AND L.PERIOD_NAME IN (SELECT M.MN || '-' || :YEAR FROM ({{MONTHS}}) M
                                                                 WHERE M.MN <= SUBSTR(:PERIOD_NAME2, 1, 2))) U
                                  JOIN (SELECT PV.FLEX_VALUE ProjCode
                                          FROM FND_FLEX_VALUES_VL PV
                                         WHERE PV.FLEX_VALUE_SET_ID = :PROJ_ID
                                           AND PV.SUMMARY_FLAG = 'N'
                                           AND SUBSTR(PV.FLEX_VALUE, 1, LENGTH(:SeleProj1)) >= :SeleProj1
                                           AND SUBSTR(PV.FLEX_VALUE, 1, LENGTH(:SeleProj2)) <= :SeleProj2) DP
                                    ON DP.ProjCode = U.ProjCode
                                  JOIN (SELECT V.FLEX_VALUE Code, {{ACCT_TYPE_V}} AcctType
                                          FROM FND_FLEX_VALUES_VL V
                                         WHERE V.FLEX_VALUE_SET_ID = :COA_ID
                                           AND V.SUMMARY_FLAG = 'N'
                                           AND {{ACCT_RANGE_V}}
                                           {{PARITY_V}}) DA
                                    ON DA.Code = U.Code
                                 GROUP BY U.ProjCode, U.Code, DA.AcctType) K) X
                  JOIN ({{PREFIX_LENGTHS}}) PL
                    ON PL.N <= LENGTH(X.Code)
                 WHERE 1 = 1
                   {{NONZERO_ROW}}) R
            ON R.PProj = P.ProjCode
          JOIN ({{TB_DICTIONARY}}) A
            ON A.Code = R.PCode
         WHERE SUBSTR(A.Code, 1, LENGTH(:SELE_CODE1)) >= :SELE_CODE1
           AND SUBSTR(A.Code, 1, LENGTH(:SELE_CODE2)) <= :SELE_CODE2
         GROUP BY P.ProjCode, P.ProjName,
                  A.Code, A.CodeName, A.AcctType, A.HasChild, A.CodeLevel) G
 WHERE 1 = 1
   {{NONZERO_ROW}}
   AND G.CodeLevel BETWEEN TO_NUMBER(:P1) AND TO_NUMBER(:P2)
 ORDER BY G.ProjCode, G.Code
