-- The names of a voucher line, one row per line: preparer and last updater, the
-- preparer's reviewer (of several current supervisors the first by name), the account
-- name (of several values with one cut code the first by name) and the project name.
  LEFT JOIN (SELECT DISTINCT FU.USER_ID, PP.PERSON_ID, PP.LAST_NAME
               FROM FND_USER FU
               JOIN PER_ALL_PEOPLE_F PP ON PP.PERSON_ID = FU.EMPLOYEE_ID
              WHERE SYSDATE BETWEEN PP.EFFECTIVE_START_DATE AND PP.EFFECTIVE_END_DATE) CU
         ON CU.USER_ID = JH.CREATED_BY
  LEFT JOIN (SELECT DISTINCT FU.USER_ID, PP.PERSON_ID, PP.LAST_NAME
               FROM FND_USER FU
               JOIN PER_ALL_PEOPLE_F PP ON PP.PERSON_ID = FU.EMPLOYEE_ID
              WHERE SYSDATE BETWEEN PP.EFFECTIVE_START_DATE AND PP.EFFECTIVE_END_DATE) GU
         ON GU.USER_ID = {{VCH_UPDATER}}
  LEFT JOIN (SELECT UP.USER_ID, MIN(SP.LAST_NAME) LAST_NAME
               FROM (SELECT DISTINCT FU.USER_ID, PP.PERSON_ID, PP.LAST_NAME
                       FROM FND_USER FU
                       JOIN PER_ALL_PEOPLE_F PP ON PP.PERSON_ID = FU.EMPLOYEE_ID
                      WHERE SYSDATE BETWEEN PP.EFFECTIVE_START_DATE
                                        AND PP.EFFECTIVE_END_DATE) UP
               LEFT JOIN (SELECT DISTINCT PA.PERSON_ID, PA.SUPERVISOR_ID
                            FROM HR.PER_ALL_ASSIGNMENTS_F PA
                           WHERE SYSDATE BETWEEN PA.EFFECTIVE_START_DATE
                                             AND PA.EFFECTIVE_END_DATE) SA
                      ON SA.PERSON_ID = UP.PERSON_ID
               JOIN PER_ALL_PEOPLE_F SP
                 ON SP.PERSON_ID = SA.SUPERVISOR_ID
                AND SYSDATE BETWEEN SP.EFFECTIVE_START_DATE AND SP.EFFECTIVE_END_DATE
              GROUP BY UP.USER_ID) FH
         ON FH.USER_ID = JH.CREATED_BY
  -- The cut code is typed as text, so that SQLite indexes the grouped names for the
  -- join (a bare expression has no type, and the join would scan them per line).
  LEFT JOIN (SELECT CAST(SUBSTR(V.FLEX_VALUE, 1, {{VCH_CUT}}) AS VARCHAR2(14)) CODE,
                    MIN({{CODE_NAME_V}}) CODENAME
               FROM FND_FLEX_VALUES_VL V
              WHERE V.FLEX_VALUE_SET_ID = :COA_ID
              GROUP BY SUBSTR(V.FLEX_VALUE, 1, {{VCH_CUT}})) AC
         ON AC.CODE = CC.SEGMENT3
  LEFT JOIN (SELECT V.FLEX_VALUE PCODE,
                    SUBSTR(V.DESCRIPTION, INSTR(V.DESCRIPTION, '&', -1) + 1) PROJNAME
               FROM FND_FLEX_VALUES_VL V
              WHERE V.FLEX_VALUE_SET_ID = :PROJ_ID
                AND V.SUMMARY_FLAG = 'N') PR
         ON PR.PCODE = {{VCH_PROJ_SEG}}
