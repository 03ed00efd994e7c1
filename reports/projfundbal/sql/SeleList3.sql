-- Projects: the non-summary values of the project value set that the unit's accounts
-- use in SEGMENT5 (enabled or not).
-- param: ACCT_ID integer 0
-- param: INS_CODE text ''
-- param: PROJ_ID integer 0
-- column: ProjCode text
-- column: ProjName text
SELECT P.ProjCode,
       P.ProjDesc ProjName
  FROM ({{PF_PROJECTS}}) P
 ORDER BY P.ProjCode
