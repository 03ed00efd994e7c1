-- The account dictionary of the code dictionary dialog.
-- param: COA_ID integer null
-- param: YEAR text '2006'
SELECT {{CODE_V}} Code,
       {{CODE_NAME_V}} CodeName,
       TRIM(SUBSTR(V.COMPILED_VALUE_ATTRIBUTES, 4, 2)) AcctType,
       V.SUMMARY_FLAG HasChild,
       {{CODE_LEVEL_H}} CodeLevel
FROM FND_FLEX_VALUES_VL V
{{HIER_JOIN_V}}
WHERE V.FLEX_VALUE_SET_ID = :COA_ID
  {{ENABLED_V}}
  {{CHART_YEAR_V}}
  AND {{CODE_V}} <> '000000000'
  {{PARITY_V}}
ORDER BY Code
