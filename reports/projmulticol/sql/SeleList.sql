-- The projects of the project value set that occur as the project segment of a detail
-- combination of the unit, for the dialog's two project lists.
-- param: ACCT_ID integer 0
-- param: INS_CODE text ''
-- param: PROJ_ID integer 0
-- column: PROJCODE text
-- column: PROJNAME text
SELECT V.FLEX_VALUE PROJCODE,
       V.DESCRIPTION PROJNAME
  FROM FND_FLEX_VALUES_VL V
 WHERE V.FLEX_VALUE_SET_ID = :PROJ_ID
   AND V.SUMMARY_FLAG = 'N'
   AND EXISTS (SELECT 1
                 FROM GL_CODE_COMBINATIONS CC
                WHERE CC.{{PM_PROJ_SEG}} = V.FLEX_VALUE
                  AND CC.CHART_OF_ACCOUNTS_ID = :ACCT_ID
                  AND CC.SEGMENT1 = :INS_CODE
                  AND CC.SUMMARY_FLAG = 'N')
 ORDER BY V.FLEX_VALUE
