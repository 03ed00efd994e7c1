-- The vouchers of one journal source whose numbers lie in a range, in a period, in
-- summary form: the lines of a voucher that agree in account, period, date, batch,
-- handler, description, unit, status, attachment count, preparer and last updater give
-- one debit row (their debit sum) and one credit row (their credit sum); a row whose
-- sum is 0 is left out. Ordered by voucher number, the largest debit first.
-- param: YEAR text ''
-- param: ACCT_ID integer 0
-- param: INS_CODE text ''
-- param: SOB_ID integer 0
-- param: COA_ID integer 0
-- param: PERIOD_NAME text ''
-- param: SELE_ANO1 text ''
-- param: SELE_ANO2 text ''
-- param: JE_SOURCE text ''
-- column: MONITOR text
-- column: CHUNA text
-- column: APERIOD text
-- column: ADATE date
-- column: ANO text
-- column: ANAME text
-- column: ANOTE text
-- column: CODE1 text
-- column: CODE3 text
-- column: FJ text
-- column: CREATED_BY integer
-- column: LAST_UPDATED_BY integer
-- column: CODENAME text
-- column: DR float
-- column: CR float
-- column: ASTATUS text
-- column: CREATED_NAME text
-- column: GZ_NAME text
-- column: FH_NAME text
SELECT Fnd_Profile.VALUE('GL_MONITOR') MONITOR,
       Fnd_Profile.VALUE('gl_chuna') CHUNA,
       S.APERIOD,
       S.ADATE,
       S.ANO,
       ABS(S.DR),
       S.ANAME,
       S.ANOTE,
       S.CODE1,
       S.CODE3,
       '附件 ' || NVL(S.ATTRIBUTE5, '') || ' 张' FJ,
       S.CREATED_BY,
       S.LAST_UPDATED_BY,
       AC.CODENAME,
       S.DR,
       S.CR,
       CAST(NULL AS VARCHAR2(1)) ASTATUS,
       CU.LAST_NAME CREATED_NAME,
       GU.LAST_NAME GZ_NAME,
       FH.LAST_NAME FH_NAME
  FROM (SELECT G.ANO, G.CODE3, G.APERIOD, G.ADATE, G.ABATCH, G.ANAME, G.ANOTE, G.CODE1,
               G.LSTATUS, G.ATTRIBUTE5, G.CREATED_BY, G.LAST_UPDATED_BY,
               CASE WHEN K.SIDE = 1 THEN G.SDR ELSE 0 END DR,
               CASE WHEN K.SIDE = 2 THEN G.SCR ELSE 0 END CR
          FROM (SELECT SUBSTR(JH.NAME, 1, 11) ANO,
                       CC.SEGMENT3 CODE3,
                       L.PERIOD_NAME APERIOD,
                       L.EFFECTIVE_DATE ADATE,
                       B.NAME ABATCH,
                       NVL(L.ATTRIBUTE1, ' ') ANAME,
                       NVL(L.DESCRIPTION, ' ') ANOTE,
                       CC.SEGMENT1 CODE1,
                       L.STATUS LSTATUS,
                       L.ATTRIBUTE5,
                       JH.CREATED_BY,
                       JH.LAST_UPDATED_BY,
                       SUM(NVL(L.ACCOUNTED_DR, 0)) SDR,
                       SUM(NVL(L.ACCOUNTED_CR, 0)) SCR
                  FROM GL_JE_LINES L
                  JOIN GL_CODE_COMBINATIONS CC
                    ON CC.CODE_COMBINATION_ID = L.CODE_COMBINATION_ID
                  JOIN GL_JE_HEADERS JH ON JH.JE_HEADER_ID = L.JE_HEADER_ID
                  JOIN GL_JE_BATCHES B ON B.JE_BATCH_ID = JH.JE_BATCH_ID
                 WHERE SUBSTR(JH.NAME, 1, 11) BETWEEN :SELE_ANO1 AND :SELE_ANO2
                   AND L.SET_OF_BOOKS_ID = :SOB_ID
                   AND L.PERIOD_NAME = :PERIOD_NAME
                   AND CC.CHART_OF_ACCOUNTS_ID = :ACCT_ID
                   AND CC.SEGMENT1 = :INS_CODE
                   AND JH.ACTUAL_FLAG = 'A'
                   AND JH.JE_SOURCE = :JE_SOURCE
                   AND B.SET_OF_BOOKS_ID = :SOB_ID
                   AND B.DEFAULT_PERIOD_NAME = :PERIOD_NAME
                   AND B.ACTUAL_FLAG = 'A'
                   {{POSTED_L}}
                 GROUP BY SUBSTR(JH.NAME, 1, 11), CC.SEGMENT3, L.PERIOD_NAME,
                          L.EFFECTIVE_DATE, B.NAME, NVL(L.ATTRIBUTE1, ' '),
                          NVL(L.DESCRIPTION, ' '), CC.SEGMENT1, L.STATUS, L.ATTRIBUTE5,
                          JH.CREATED_BY, JH.LAST_UPDATED_BY) G
          JOIN (SELECT 1 SIDE FROM DUAL UNION ALL SELECT 2 SIDE FROM DUAL) K
            ON (K.SIDE = 1 AND ROUND(G.SDR, 6) <> 0) OR (K.SIDE = 2 AND ROUND(G.SCR, 6) <> 0)) S
  -- One account name per cut code (the first by name), so that several values sharing
  -- a cut code do not repeat the row and double the voucher's totals. The cut code is
  -- typed as text, so that SQLite indexes the names for the join (a bare expression has
  -- no type, and the join would scan them per line).
  LEFT JOIN (SELECT CAST(SUBSTR(V.FLEX_VALUE, 1, {{CUT}}) AS VARCHAR2(14)) CODE,
                    MIN({{CODE_NAME_V}}) CODENAME
               FROM FND_FLEX_VALUES_VL V
              WHERE V.FLEX_VALUE_SET_ID = :COA_ID
              GROUP BY SUBSTR(V.FLEX_VALUE, 1, {{CUT}})) AC
         ON AC.CODE = S.CODE3
  -- Names in effect at the start of the current day.
  LEFT JOIN (SELECT DISTINCT FU.USER_ID, PP.LAST_NAME
               FROM FND_USER FU
               JOIN PER_ALL_PEOPLE_F PP ON PP.PERSON_ID = FU.EMPLOYEE_ID
              WHERE TRUNC(SYSDATE) BETWEEN PP.EFFECTIVE_START_DATE
                                       AND PP.EFFECTIVE_END_DATE) CU
         ON CU.USER_ID = S.CREATED_BY
  LEFT JOIN (SELECT DISTINCT FU.USER_ID, PP.LAST_NAME
               FROM FND_USER FU
               JOIN PER_ALL_PEOPLE_F PP ON PP.PERSON_ID = FU.EMPLOYEE_ID
              WHERE TRUNC(SYSDATE) BETWEEN PP.EFFECTIVE_START_DATE
                                       AND PP.EFFECTIVE_END_DATE) GU
         ON GU.USER_ID = S.LAST_UPDATED_BY
  -- The preparer's reviewer: of several current supervisors the first by name, so a
  -- row is never repeated.
  LEFT JOIN (SELECT UP.USER_ID, MIN(SP.LAST_NAME) LAST_NAME
               FROM (SELECT DISTINCT FU.USER_ID, PP.PERSON_ID
                       FROM FND_USER FU
                       JOIN PER_ALL_PEOPLE_F PP ON PP.PERSON_ID = FU.EMPLOYEE_ID
                      WHERE TRUNC(SYSDATE) BETWEEN PP.EFFECTIVE_START_DATE
                                               AND PP.EFFECTIVE_END_DATE) UP
               JOIN (SELECT DISTINCT PA.PERSON_ID, PA.SUPERVISOR_ID
                       FROM HR.PER_ALL_ASSIGNMENTS_F PA
                      WHERE TRUNC(SYSDATE) BETWEEN PA.EFFECTIVE_START_DATE
                                               AND PA.EFFECTIVE_END_DATE) SA
                 ON SA.PERSON_ID = UP.PERSON_ID
               JOIN PER_ALL_PEOPLE_F SP
                 ON SP.PERSON_ID = SA.SUPERVISOR_ID
                AND TRUNC(SYSDATE) BETWEEN SP.EFFECTIVE_START_DATE AND SP.EFFECTIVE_END_DATE
              GROUP BY UP.USER_ID) FH
         ON FH.USER_ID = S.CREATED_BY
 ORDER BY S.ANO NULLS LAST, ABS(S.DR) DESC, S.CODE3 NULLS LAST, S.ADATE, S.ABATCH,
          S.ANOTE, S.ANAME, S.LSTATUS NULLS LAST, S.ATTRIBUTE5 NULLS LAST, S.CREATED_BY,
          S.LAST_UPDATED_BY, S.CR DESC
