-- Level-1 accounts of the account value set, for the dialog's account lists.
-- param: YEAR text '2015'
-- param: COA_ID integer 0
-- column: Code text
-- column: CodeName text
-- column: AcctType text
-- column: HasChild text
-- column: CodeLevel integer
SELECT V.FLEX_VALUE Code,
       {{CODE_NAME_V}} CodeName,
       {{ACCT_TYPE_V}} AcctType,
       V.SUMMARY_FLAG HasChild,
       CASE H.HIERARCHY_CODE
         WHEN '一级科目' THEN 1 WHEN '二级科目' THEN 2 WHEN '三级科目' THEN 3
         WHEN '四级科目' THEN 4 WHEN '五级科目' THEN 5 END CodeLevel
  FROM FND_FLEX_VALUES_VL V
  {{HIER_JOIN_V}}
 WHERE V.FLEX_VALUE_SET_ID = :COA_ID
   AND V.ENABLED_FLAG = 'Y'
   {{LEVEL1_ONLY_V}}
   {{TB_LIST_CHART_YEAR_V}}
 ORDER BY V.FLEX_VALUE
