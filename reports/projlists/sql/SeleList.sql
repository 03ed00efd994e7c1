-- The projects of the project value set: the values longer than six characters
-- (departments and project groups have six), enabled or not, for the dialog's two
-- project lists.
-- param: PROJ_ID integer 0
-- column: PROJCODE text
-- column: PROJNAME text
SELECT V.FLEX_VALUE PROJCODE,
       V.DESCRIPTION PROJNAME
  FROM FND_FLEX_VALUES_VL V
 WHERE V.FLEX_VALUE_SET_ID = :PROJ_ID
   AND LENGTH(V.FLEX_VALUE) > 6
 ORDER BY V.FLEX_VALUE
