-- The names of a voucher line, one row per line: the account name (of several values
-- with one cut code the first by name), the project name, and the last names of the
-- preparer and the last updater (of a person's rows the latest, so a change of name
-- never prints a line twice).
  -- The cut code is typed as text, so that SQLite indexes the grouped names for the
  -- join (a bare expression has no type, and the join would scan them per line).
  LEFT JOIN (SELECT CAST(SUBSTR(V.FLEX_VALUE, 1, {{PV_CUT}}) AS VARCHAR2(14)) CODE,
                    MIN({{CODE_NAME_V}}) CODENAME
               FROM FND_FLEX_VALUES_VL V
              WHERE V.FLEX_VALUE_SET_ID = :COA_ID
              GROUP BY SUBSTR(V.FLEX_VALUE, 1, {{PV_CUT}})) AC
         ON AC.CODE = CC.SEGMENT3
  LEFT JOIN (SELECT V.FLEX_VALUE PCODE,
                    SUBSTR(V.DESCRIPTION, INSTR(V.DESCRIPTION, '&', -1) + 1) PROJNAME
               FROM FND_FLEX_VALUES_VL V
              WHERE V.FLEX_VALUE_SET_ID = :PROJ_ID
                AND V.SUMMARY_FLAG = 'N') PR
         ON PR.PCODE = {{PV_PROJ_SEG}}
  LEFT JOIN (SELECT FU.USER_ID, MIN(PP.LAST_NAME) LAST_NAME
               FROM FND_USER FU
               JOIN PER_ALL_PEOPLE_F PP ON PP.PERSON_ID = FU.EMPLOYEE_ID
              WHERE NVL(PP.EFFECTIVE_START_DATE, TO_DATE('1900-01-01', 'YYYY-MM-DD')) =
                    (SELECT MAX(NVL(P2.EFFECTIVE_START_DATE, TO_DATE('1900-01-01', 'YYYY-MM-DD')))
                       FROM PER_ALL_PEOPLE_F P2
                      WHERE P2.PERSON_ID = PP.PERSON_ID)
              GROUP BY FU.USER_ID) CU
         ON CU.USER_ID = {{PV_CREATED_BY}}
  LEFT JOIN (SELECT FU.USER_ID, MIN(PP.LAST_NAME) LAST_NAME
               FROM FND_USER FU
               JOIN PER_ALL_PEOPLE_F PP ON PP.PERSON_ID = FU.EMPLOYEE_ID
              WHERE NVL(PP.EFFECTIVE_START_DATE, TO_DATE('1900-01-01', 'YYYY-MM-DD')) =
                    (SELECT MAX(NVL(P2.EFFECTIVE_START_DATE, TO_DATE('1900-01-01', 'YYYY-MM-DD')))
                       FROM PER_ALL_PEOPLE_F P2
                      WHERE P2.PERSON_ID = PP.PERSON_ID)
              GROUP BY FU.USER_ID) GU
         ON GU.USER_ID = {{PV_UPDATED_BY}}
