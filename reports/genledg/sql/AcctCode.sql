-- Level-1 accounts of the account value set for the year, for the dialog's two lists.
-- param: YEAR text '2015'
-- param: COA_ID integer 0
-- column: CODE text
-- column: CODENAME text
-- column: ACCTTYPE text
-- column: HASCHILD text
-- column: CODELEVEL integer
SELECT SUBSTR(V.FLEX_VALUE, 1, {{LEVEL1_LEN}}) CODE,
       {{CODE_NAME_V}} CODENAME,
       {{ACCT_TYPE_V}} ACCTTYPE,
       V.SUMMARY_FLAG HASCHILD,
       CASE H.HIERARCHY_CODE
         WHEN '一级科目' THEN 1 WHEN '二级科目' THEN 2 WHEN '三级科目' THEN 3
         WHEN '四级科目' THEN 4 WHEN '五级科目' THEN 5 END CODELEVEL
  FROM FND_FLEX_VALUES_VL V
  {{HIER_JOIN_V}}
 WHERE V.FLEX_VALUE_SET_ID = :COA_ID
   AND V.ENABLED_FLAG = 'Y'
   {{LEVEL1_ONLY_V}}
   {{CHART_YEAR_V}}
 ORDER BY CODE
