-- Balances per account, parents rolled up; all-zero accounts dropped.
-- param: COA_ID integer null
-- param: SOB_ID integer null
-- param: ACCT_ID integer null
-- param: INS_CODE text ''
-- param: YEAR text '2016'
-- param: PERIOD_NAME1 text '01-2016'
-- param: PERIOD_NAME2 text '12-2016'
-- param: SELE_CODE1 text '0'
-- param: SELE_CODE2 text '9'
-- param: P1 text '1'
-- param: P2 text '6'
SELECT E.Code, E.CodeName, E.AcctType, E.CodeLevel,
       SUM(NVL(R.BAL1, 0)) BAL1, SUM(NVL(R.SDR, 0)) SDR, SUM(NVL(R.SCR, 0)) SCR,
       SUM(NVL(R.SDR1, 0)) SDR1, SUM(NVL(R.SCR1, 0)) SCR1, SUM(NVL(R.BAL, 0)) BAL,
       {{DIRECTION}} Direction, 'P' AStatus
FROM (SELECT {{CODE_V}} Code, {{CODE_NAME_V}} CodeName, {{ACCT_TYPE_V}} AcctType,
             {{CODE_LEVEL_H}} CodeLevel
      FROM FND_FLEX_VALUES_VL V
      {{HIER_JOIN_V}}
      WHERE V.FLEX_VALUE_SET_ID = :COA_ID {{PARITY_V}} {{CHART_YEAR_V}}) E
JOIN (SELECT SUBSTR(DZ.Code, 1, PL.N) PCode, DZ.BAL1, DZ.SDR, DZ.SCR, DZ.SDR1, DZ.SCR1, DZ.BAL
      FROM (SELECT D.* FROM (SELECT X.Code,
                   {{SIGNED_OPENING}} BAL1,
                   NVL(X.PDR, 0) SDR, NVL(X.PCR, 0) SCR,
                   NVL(X.YDR, 0) SDR1, NVL(X.YCR, 0) SCR1,
                   {{CLOSING}} BAL
            FROM (SELECT V.FLEX_VALUE Code, {{ACCT_TYPE_V}} AcctType,
                         OB.BDR1, OB.BCR1, PA.PDR, PA.PCR, YA.YDR, YA.YCR
                  FROM FND_FLEX_VALUES_VL V
                  LEFT JOIN (SELECT CC.SEGMENT3 Code, SUM(B.BEGIN_BALANCE_DR) BDR1,
                                    SUM(B.BEGIN_BALANCE_CR) BCR1
                             FROM {{BAL_JOIN}}
                             WHERE {{BAL_FILTER}} AND B.PERIOD_NAME = :PERIOD_NAME1 {{PARITY_CC}}
                             GROUP BY CC.SEGMENT3) OB ON OB.Code = V.FLEX_VALUE
                  LEFT JOIN (SELECT CC.SEGMENT3 Code, SUM(L.ACCOUNTED_DR) PDR,
                                    SUM(L.ACCOUNTED_CR) PCR
                             FROM {{JE_JOIN}}
                             WHERE {{JE_FILTER}} {{POSTED_L}} AND {{PERIOD_MONTHS_L}} {{PARITY_CC}}
                             GROUP BY CC.SEGMENT3) PA ON PA.Code = V.FLEX_VALUE
                  LEFT JOIN (SELECT CC.SEGMENT3 Code, SUM(L.ACCOUNTED_DR) YDR,
                                    SUM(L.ACCOUNTED_CR) YCR
                             FROM {{JE_JOIN}}
                             WHERE {{JE_FILTER}} {{POSTED_L}} AND {{YTD_MONTHS_L}} {{PARITY_CC}}
                             GROUP BY CC.SEGMENT3) YA ON YA.Code = V.FLEX_VALUE
                  WHERE V.FLEX_VALUE_SET_ID = :COA_ID AND V.SUMMARY_FLAG = 'N' {{PARITY_V}}) X) D
            WHERE 1 = 1 {{NONZERO_ROW}}) DZ
      JOIN ({{PREFIX_LENGTHS}}) PL ON PL.N <= LENGTH(DZ.Code)) R
  ON R.PCode = E.Code
WHERE {{ACCT_RANGE_CODE}} AND {{LEVEL_RANGE}}
GROUP BY E.Code, E.CodeName, E.AcctType, E.CodeLevel
ORDER BY E.Code
