-- The account values that pass the chart-year filter for :YEAR.
-- param: COA_ID integer null
-- param: YEAR text '2016'
SELECT V.FLEX_VALUE Code, {{CODE_NAME_V}} CodeName
FROM FND_FLEX_VALUES_VL V
WHERE V.FLEX_VALUE_SET_ID = :COA_ID {{CHART_YEAR_V}}
ORDER BY V.FLEX_VALUE
