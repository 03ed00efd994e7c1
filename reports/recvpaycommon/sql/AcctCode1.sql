-- Receivable or payable accounts of the ordinary chart, for the dialog's account lists:
-- the enabled values whose first characters are one of the family's codes (and, where
-- the edition has one, of the edition's code length parity), under the chart-year filter.
-- param: COA_ID integer 0
-- param: YEAR text '2015'
-- column: Code text
-- column: CodeName text
SELECT V.FLEX_VALUE Code,
       {{CODE_NAME_V}} CodeName
  FROM FND_FLEX_VALUES_VL V
 WHERE V.FLEX_VALUE_SET_ID = :COA_ID
   AND V.ENABLED_FLAG = 'Y'
   {{RP_LIST1_PREFIX_V}}
   {{RP_LIST1_PARITY_V}}
   {{CHART_YEAR_V}}
 ORDER BY V.FLEX_VALUE
