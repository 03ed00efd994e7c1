-- Departments: the research-finance units (summary values of the value set
-- 'NRV_COA_CC'), then the project groups of the project value set (enabled summary
-- values on the hierarchy level '课题组' that are the parent of a hierarchy row).
-- param: PROJ_ID integer 0
-- column: DeptCode text
-- column: DeptName text
SELECT D.DeptCode,
       D.DeptName
  FROM (SELECT V.FLEX_VALUE DeptCode,
               V.DESCRIPTION DeptName
          FROM FND_FLEX_VALUES_VL V
          JOIN FND_FLEX_VALUE_SETS S
            ON S.FLEX_VALUE_SET_ID = V.FLEX_VALUE_SET_ID
         WHERE S.FLEX_VALUE_SET_NAME = 'NRV_COA_CC'
           AND V.SUMMARY_FLAG = 'Y'
        UNION ALL
        SELECT G.FLEX_VALUE DeptCode,
               G.DESCRIPTION DeptName
          FROM ({{PF_GROUPS}}) G) D
 ORDER BY D.DeptCode
