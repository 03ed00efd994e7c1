-- Projects of the project value set (codes longer than six characters), for the
-- dialog's project lists.
-- param: PROJ_ID integer 0
-- column: ProjCode text
-- column: ProjName text
SELECT V.FLEX_VALUE ProjCode,
       V.DESCRIPTION ProjName
  FROM FND_FLEX_VALUES_VL V
 WHERE V.FLEX_VALUE_SET_ID = :PROJ_ID
   AND LENGTH(V.FLEX_VALUE) > 6
 ORDER BY V.FLEX_VALUE
