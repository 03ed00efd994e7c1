-- The users who may prepare general-ledger journals (a responsibility described as
-- 总账会计, 总账超级 or 总帐会计), for the preparer list.
-- column: USER_ID integer
-- column: USER_NAME text
-- column: PERSON_ID integer
-- column: LAST_NAME text
SELECT DISTINCT FU.USER_ID,
       FU.USER_NAME,
       PP.PERSON_ID,
       PP.LAST_NAME
  FROM FND_USER FU
  JOIN PER_ALL_PEOPLE_F PP ON PP.PERSON_ID = FU.EMPLOYEE_ID
 WHERE EXISTS (SELECT 1
                 FROM FND_USER_RESP_GROUPS RG
                WHERE RG.USER_ID = FU.USER_ID
                  AND (RG.DESCRIPTION LIKE '%总账会计%'
                       OR RG.DESCRIPTION LIKE '%总账超级%'
                       OR RG.DESCRIPTION LIKE '%总帐会计%'))
