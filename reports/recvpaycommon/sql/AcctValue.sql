-- Whether a typed account code is a value of the account value set, for the dialog's
-- check of the account range.
-- param: COA_ID integer 0
-- param: CODE text ''
-- column: N integer
SELECT COUNT(*) N
  FROM FND_FLEX_VALUES_VL V
 WHERE V.FLEX_VALUE_SET_ID = :COA_ID
   AND V.FLEX_VALUE = :CODE
