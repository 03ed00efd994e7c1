-- The funds balance table by department: every project of the unit once, with the project
-- group whose child range holds its task's number (else the group sharing the first six
-- characters of its code, else 000000-虚拟课题组), its task's name, manager and type,
-- and its six amounts; projects whose amounts are all zero are left out, and the range
-- compares the whole text code-name of the department.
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
               NVL(T.DeptCode, NVL(D.FLEX_VALUE, '000000')) || '-' ||
                 NVL(T.DeptName, NVL(D.DESCRIPTION, '虚拟课题组')) SeleCode,
               NVL(T.DeptCode, NVL(D.FLEX_VALUE, '000000')) TypeCode,
               NVL(T.DeptName, NVL(D.DESCRIPTION, '虚拟课题组')) TypeName,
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
          -- One task per project, in one department: the first task (by id) that a
          -- department's child range holds, and the first such department (by code).
          LEFT JOIN (SELECT TD.TASK_NUMBER, TD.TASK_NAME, TD.LAST_NAME, TD.PROJECT_TYPE,
                            TD.DeptCode, TD.DeptName
                       FROM (SELECT T.TASK_NUMBER, T.TASK_NAME, {{PF_MANAGER_T}} LAST_NAME,
                                    PP.PROJECT_TYPE, DG.FLEX_VALUE DeptCode,
                                    DG.DESCRIPTION DeptName,
                                    ROW_NUMBER() OVER (PARTITION BY T.TASK_NUMBER
                                                       ORDER BY T.TASK_ID, DG.FLEX_VALUE) RN
                               FROM {{PF_TASK_JOIN}}
                               JOIN FND_FLEX_VALUE_NORM_HIERARCHY DH
                                 ON DH.FLEX_VALUE_SET_ID = :PROJ_ID
                                AND T.TASK_NUMBER BETWEEN DH.CHILD_FLEX_VALUE_LOW
                                                      AND DH.CHILD_FLEX_VALUE_HIGH
                               JOIN ({{PF_GROUPS}}) DG
                                 ON DG.FLEX_VALUE = DH.PARENT_FLEX_VALUE) TD
                      WHERE TD.RN = 1) T
            ON T.TASK_NUMBER = P.ProjCode
          -- The fallback department: the first (by code) sharing the project's first six
          -- characters.
          LEFT JOIN (SELECT DS.K6, DS.FLEX_VALUE, DS.DESCRIPTION
                       FROM (SELECT SUBSTR(G.FLEX_VALUE, 1, 6) K6, G.FLEX_VALUE, G.DESCRIPTION,
                                    ROW_NUMBER() OVER (PARTITION BY SUBSTR(G.FLEX_VALUE, 1, 6)
                                                       ORDER BY G.FLEX_VALUE) RN
                               FROM ({{PF_GROUPS}}) G) DS
                      WHERE DS.RN = 1) D
            ON D.K6 = SUBSTR(P.ProjCode, 1, 6)
          LEFT JOIN ({{PF_AMOUNTS}}) A
            ON A.PCODE = P.ProjCode) R
 WHERE R.SeleCode BETWEEN :SeleCode1 AND :SeleCode2
   AND NOT (ROUND(R.NCJY, 6) = 0 AND ROUND(R.BNHTK, 6) = 0 AND ROUND(R.BNSR, 6) = 0
            AND ROUND(R.BNZC, 6) = 0 AND ROUND(R.JKWBX, 6) = 0
            AND ROUND(R.NCJY + R.BNHTK + R.BNSR - R.BNZC - R.JKWBX, 6) = 0)
 ORDER BY R.TypeCode, R.ProjCode
