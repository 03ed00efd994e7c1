-- Receivable or payable accounts of a chart whose unit value set name contains "JJ",
-- for the dialog's account lists: the enabled values whose first three characters are
-- one of the family's codes of that chart, under the chart-year filter.
-- param: COA_ID integer 0
-- param: YEAR text '2015'
-- column: Code text
-- column: CodeName text
SELECT V.FLEX_VALUE Code,
       {{CODE_NAME_V}} CodeName
  FROM FND_FLEX_VALUES_VL V
 WHERE V.FLEX_VALUE_SET_ID = :COA_ID
   AND V.ENABLED_FLAG = 'Y'
   {{RP_LIST2_PREFIX_V}}
   {{CHART_YEAR_V}}
 ORDER BY V.FLEX_VALUE
