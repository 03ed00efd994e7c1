-- The funds balance table for a range of project codes, without groups: every project
-- of the unit once, with its task's name, manager and type and its six amounts;
-- projects whose amounts are all zero are left out.
-- param: SOB_ID integer 0
-- param: COA_ID integer 0
-- param: INS_CODE text ''
-- param: YEAR text '2015'
-- param: PERIOD_NAME0 text '01-2015'
-- param: PERIOD_NAME text '01-2015'
-- param: PERIOD_NAME1 text '01-2015'
-- param: ACCT_ID integer 0
-- param: PROJ_ID integer 0
-- param: SeleCode1 text ''
-- param: SeleCode2 text ''
-- column: Period text
-- column: SeleCode text
-- column: ProjCode text
-- column: ProjName text
-- column: ProjManager text
-- column: PROJECT_TYPE text
-- column: NCJY float
-- column: BNHTK float
-- column: BNSR float
-- column: BNZC float
-- column: JKWBX float
-- column: QMKYYE float
-- column: AStatus text
SELECT R.Period, R.SeleCode, R.ProjCode, R.ProjName, R.ProjManager,
       R.PROJECT_TYPE, R.NCJY, R.BNHTK, R.BNSR, R.BNZC, R.JKWBX,
       R.NCJY + R.BNHTK + R.BNSR - R.BNZC - R.JKWBX QMKYYE,
       R.AStatus
  FROM (SELECT :YEAR || '年01月--' || SUBSTR(:PERIOD_NAME, 1, 2) || '月' Period,
               P.ProjCode SeleCode,
               P.ProjCode,
               NVL(T.TASK_NAME, P.ProjDesc) ProjName,
               NVL(T.LAST_NAME, ' ') ProjManager,
               NVL(T.PROJECT_TYPE, ' ') PROJECT_TYPE,
               NVL(A.NCJY, 0) NCJY,
               NVL(A.BNHTK, 0) BNHTK,
               NVL(A.BNSR, 0) BNSR,
               NVL(A.BNZC, 0) BNZC,
               NVL(A.JKWBX, 0) JKWBX,
               '{{PF_STATUS}}' AStatus
          FROM ({{PF_PROJECTS}}) P
          -- One task per project: the first by id.
          LEFT JOIN (SELECT TP.TASK_NUMBER, TP.TASK_NAME, TP.LAST_NAME, TP.PROJECT_TYPE
                       FROM (SELECT T.TASK_NUMBER, T.TASK_NAME, {{PF_MANAGER_T}} LAST_NAME,
                                    PP.PROJECT_TYPE,
                                    ROW_NUMBER() OVER (PARTITION BY T.TASK_NUMBER
                                                       ORDER BY T.TASK_ID) RN
                               FROM {{PF_TASK_JOIN}}) TP
                      WHERE TP.RN = 1) T
            ON T.TASK_NUMBER = P.ProjCode
          LEFT JOIN ({{PF_AMOUNTS}}) A
            ON A.PCODE = P.ProjCode) R
 WHERE R.SeleCode BETWEEN :SeleCode1 AND :SeleCode2
   AND NOT (ROUND(R.NCJY, 6) = 0 AND ROUND(R.BNHTK, 6) = 0 AND ROUND(R.BNSR, 6) = 0
            AND ROUND(R.BNZC, 6) = 0 AND ROUND(R.JKWBX, 6) = 0
            AND ROUND(R.NCJY + R.BNHTK + R.BNSR - R.BNZC - R.JKWBX, 6) = 0)
 ORDER BY R.ProjCode
