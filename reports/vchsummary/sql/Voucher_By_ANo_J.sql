-- Debit and credit totals and line counts per first-level account over the vouchers
-- of a range of voucher numbers of one period: first the older chart's accounts (odd-length
-- codes, three-character first level), then the newer chart's (even length, four).
-- param: YEAR text ''
-- param: ACCT_ID integer 0
-- param: INS_CODE text ''
-- param: SOB_ID integer 0
-- param: COA_ID integer 0
-- param: PERIOD_NAME text ''
-- param: SELE_ANO1 text ''
-- param: SELE_ANO2 text ''
-- param: MSTATUS text 'P'
-- column: ABATNAME text
-- column: VNO1 text
-- column: VNO2 text
-- column: APERIOD text
-- column: CODE text
-- column: CODENAME text
-- column: TDR float
-- column: TCR float
-- column: C integer
-- column: P text
SELECT S.ABATNAME, S.VNO1, S.VNO2, S.APERIOD, S.CODE, S.CODENAME, S.TDR, S.TCR, S.C, S.P
  FROM ({{VS_LINES_OLD}}
        UNION ALL
        {{VS_LINES_NEW}}) S
 ORDER BY S.HALF, S.CODE
