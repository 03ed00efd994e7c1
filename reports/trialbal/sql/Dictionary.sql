-- The account dictionary of the balance queries: one entry per code cut to {{CUT}}
-- characters, taken from the first value in code order that passes the filters, so
-- that values which coincide once cut are one account of the report.
SELECT D.Code, D.CodeName, D.AcctType, D.HasChild, D.CodeLevel
  FROM (SELECT {{CODE_V}} Code,
               {{CODE_NAME_V}} CodeName,
               {{ACCT_TYPE_V}} AcctType,
               V.SUMMARY_FLAG HasChild,
               {{TB_CODE_LEVEL_H}} CodeLevel,
               ROW_NUMBER() OVER (PARTITION BY {{CODE_V}} ORDER BY V.FLEX_VALUE) RN
          FROM FND_FLEX_VALUES_VL V
          {{HIER_JOIN_V}}
         WHERE V.FLEX_VALUE_SET_ID = :COA_ID
           {{PARITY_V}}
           {{CHART_YEAR_V}}
           {{TB_ENABLED_V}}) D
 WHERE D.RN = 1
