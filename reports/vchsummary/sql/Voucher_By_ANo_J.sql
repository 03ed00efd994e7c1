-- Debit and credit totals and line counts per first-level account over the vouchers
-- of a range of voucher numbers of one period: first the older chart's accounts (three
-- characters), then the newer chart's (four), then codes without a first-level account.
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
  FROM ({{VS_LINES}}) S
 ORDER BY S.HALF, S.CODE
