SELECT X.PCODE,
       SUM(CASE WHEN X.K = 'B0' AND F.IN_NCJY = 1
                THEN NVL(X.CR, 0) - NVL(X.DR, 0) ELSE 0 END) NCJY,
       SUM(CASE WHEN X.K = 'L' AND F.IN_104 = 1 AND {{PF_YEAR_MONTHS_X}}
                THEN NVL(X.CR, 0) - NVL(X.DR, 0) ELSE 0 END) BNHTK,
       SUM(CASE WHEN X.K = 'L' AND F.IN_105 = 1 AND {{PF_YEAR_MONTHS_X}}
                THEN NVL(X.CR, 0) - NVL(X.DR, 0) ELSE 0 END) BNSR,
       SUM(CASE WHEN X.K = 'L' AND F.IN_102 = 1 AND {{PF_YEAR_MONTHS_X}}
                THEN NVL(X.DR, 0) - NVL(X.CR, 0) ELSE 0 END) BNZC,
       SUM(CASE WHEN F.IN_103 = 1
                 AND (X.K = 'B1' OR (X.K = 'L' AND {{PF_LOAN_MONTHS_X}}))
                THEN NVL(X.DR, 0) - NVL(X.CR, 0) ELSE 0 END) JKWBX
  FROM (SELECT 'B0' K, CC.SEGMENT5 PCODE, CC.SEGMENT3 ACODE, '00' MN,
               B.BEGIN_BALANCE_DR DR, B.BEGIN_BALANCE_CR CR
          FROM {{BAL_JOIN}}
         WHERE {{BAL_FILTER}}
           AND B.PERIOD_NAME = :PERIOD_NAME0
        UNION ALL
        SELECT 'B1' K, CC.SEGMENT5 PCODE, CC.SEGMENT3 ACODE, '00' MN,
               B.BEGIN_BALANCE_DR DR, B.BEGIN_BALANCE_CR CR
          FROM {{BAL_JOIN}}
         WHERE {{BAL_FILTER}}
           AND B.PERIOD_NAME = :PERIOD_NAME1
        UNION ALL
        -- The lines of the accounts under the funds parents only (the join below drops the
        -- others): their combinations lead, so that the rest of the year is never read.
        SELECT 'L' K, CC.SEGMENT5 PCODE, CC.SEGMENT3 ACODE, SUBSTR(L.PERIOD_NAME, 1, 2) MN,
               L.ACCOUNTED_DR DR, L.ACCOUNTED_CR CR
          FROM GL_CODE_COMBINATIONS CC
         CROSS JOIN GL_JE_LINES L
          JOIN GL_JE_HEADERS JH ON JH.JE_HEADER_ID = L.JE_HEADER_ID
         WHERE L.CODE_COMBINATION_ID = CC.CODE_COMBINATION_ID
           AND {{JE_FILTER}}
           AND CC.SUMMARY_FLAG = 'N'
           AND EXISTS (SELECT 1
                         FROM FND_FLEX_VALUE_NORM_HIERARCHY FH
                        WHERE FH.FLEX_VALUE_SET_ID = :COA_ID
                          AND FH.PARENT_FLEX_VALUE IN ('9700102', '9700103', '9700104',
                                                       '9700105', '9700106')
                          AND CC.SEGMENT3 BETWEEN FH.CHILD_FLEX_VALUE_LOW
                                              AND FH.CHILD_FLEX_VALUE_HIGH)
           {{POSTED_L}}
           AND L.PERIOD_NAME IN (SELECT M.MN || '-' || :YEAR FROM ({{MONTHS}}) M
                                  WHERE M.MN <= SUBSTR(:PERIOD_NAME1, 1, 2))) X
  -- The parents each account of the unit lies under, one row per account: an account in
  -- several child ranges of a parent, or under both parents of the carried-over funds,
  -- counts once in each amount.
  JOIN (SELECT AC.ACODE,
               MAX(CASE WHEN NH.PARENT_FLEX_VALUE IN ('9700106', '9700104') THEN 1 ELSE 0 END)
                 IN_NCJY,
               MAX(CASE WHEN NH.PARENT_FLEX_VALUE = '9700104' THEN 1 ELSE 0 END) IN_104,
               MAX(CASE WHEN NH.PARENT_FLEX_VALUE = '9700105' THEN 1 ELSE 0 END) IN_105,
               MAX(CASE WHEN NH.PARENT_FLEX_VALUE = '9700102' THEN 1 ELSE 0 END) IN_102,
               MAX(CASE WHEN NH.PARENT_FLEX_VALUE = '9700103' THEN 1 ELSE 0 END) IN_103
          FROM (SELECT DISTINCT CC.SEGMENT3 ACODE
                  FROM GL_CODE_COMBINATIONS CC
                 WHERE CC.CHART_OF_ACCOUNTS_ID = :ACCT_ID
                   AND CC.SEGMENT1 = :INS_CODE
                   AND CC.SUMMARY_FLAG = 'N') AC
          JOIN FND_FLEX_VALUE_NORM_HIERARCHY NH
            ON NH.FLEX_VALUE_SET_ID = :COA_ID
           AND NH.PARENT_FLEX_VALUE IN ('9700102', '9700103', '9700104', '9700105', '9700106')
           AND AC.ACODE BETWEEN NH.CHILD_FLEX_VALUE_LOW AND NH.CHILD_FLEX_VALUE_HIGH
         GROUP BY AC.ACODE) F
    ON F.ACODE = X.ACODE
 GROUP BY X.PCODE
