-- The funds balance table by funding source: every project of the unit once, with the
-- active service type of its task (else 00000-虚拟课题), its task's name, manager (blank
-- without a current one) and type, and its six amounts; projects whose amounts are all
-- zero are left out, and the range compares the whole text code-name of the funding
-- source.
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
-- column: TypeCode text
-- column: TypeName text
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
SELECT R.Period, R.SeleCode, R.TypeCode, R.TypeName, R.ProjCode, R.ProjName, R.ProjManager,
       R.PROJECT_TYPE, R.NCJY, R.BNHTK, R.BNSR, R.BNZC, R.JKWBX,
       R.NCJY + R.BNHTK + R.BNSR - R.BNZC - R.JKWBX QMKYYE,
       R.AStatus
  FROM (SELECT :YEAR || '年01月--' || SUBSTR(:PERIOD_NAME, 1, 2) || '月' Period,
               NVL(T.LOOKUP_CODE, '00000') || '-' || NVL(T.MEANING, '虚拟课题') SeleCode,
               NVL(T.LOOKUP_CODE, '00000') TypeCode,
               NVL(T.MEANING, '虚拟课题') TypeName,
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
          -- One task per project: the first (by id) whose service type is active.
          LEFT JOIN (SELECT TS.TASK_NUMBER, TS.TASK_NAME, TS.LAST_NAME, TS.PROJECT_TYPE,
                            TS.LOOKUP_CODE, TS.MEANING
                       FROM (SELECT T.TASK_NUMBER, T.TASK_NAME, {{PF_MANAGER_T}} LAST_NAME,
                                    PP.PROJECT_TYPE, LV.LOOKUP_CODE, LV.MEANING,
                                    ROW_NUMBER() OVER (PARTITION BY T.TASK_NUMBER
                                                       ORDER BY T.TASK_ID, LV.LOOKUP_CODE) RN
                               FROM {{PF_TASK_JOIN}}
                               JOIN FND_LOOKUP_VALUES_VL LV
                                 ON LV.LOOKUP_CODE = T.SERVICE_TYPE_CODE
                              WHERE {{PF_SERVICE_ACTIVE_LV}}) TS
                      WHERE TS.RN = 1) T
            ON T.TASK_NUMBER = P.ProjCode
          LEFT JOIN ({{PF_AMOUNTS}}) A
            ON A.PCODE = P.ProjCode) R
 WHERE R.SeleCode BETWEEN :SeleCode1 AND :SeleCode2
   AND NOT (ROUND(R.NCJY, 6) = 0 AND ROUND(R.BNHTK, 6) = 0 AND ROUND(R.BNSR, 6) = 0
            AND ROUND(R.BNZC, 6) = 0 AND ROUND(R.JKWBX, 6) = 0
            AND ROUND(R.NCJY + R.BNHTK + R.BNSR - R.BNZC - R.JKWBX, 6) = 0)
 ORDER BY R.TypeCode, R.ProjCode
