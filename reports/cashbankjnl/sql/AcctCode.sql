-- The cash or bank accounts of the dialog's list: every enabled account value whose
-- first {{LEVEL1_LEN}} characters are those of :ListCode1 or :ListCode2 (the first-level
-- accounts and all their sub-accounts), under the chart-year filter, in code order.
-- param: YEAR text '2015'
-- param: COA_ID integer 0
-- param: ListCode1 text ''
-- param: ListCode2 text ''
SELECT V.FLEX_VALUE CODE,
       {{CODE_NAME_V}} CODENAME,
       {{ACCT_TYPE_V}} ACCTTYPE
  FROM FND_FLEX_VALUES_VL V
 WHERE V.FLEX_VALUE_SET_ID = :COA_ID
   {{ENABLED_V}}
   AND (SUBSTR(V.FLEX_VALUE, 1, {{LEVEL1_LEN}}) = SUBSTR(:ListCode1, 1, {{LEVEL1_LEN}})
        OR SUBSTR(V.FLEX_VALUE, 1, {{LEVEL1_LEN}}) = SUBSTR(:ListCode2, 1, {{LEVEL1_LEN}}))
   {{CHART_YEAR_V}}
 ORDER BY CODE
