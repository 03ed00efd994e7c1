-- Filler months of :YEAR without lines of account :SELE_CODE1.
-- param: SOB_ID integer null
-- param: ACCT_ID integer null
-- param: INS_CODE text ''
-- param: YEAR text '2016'
-- param: SELE_CODE1 text ''
SELECT M.MN || '-' || :YEAR PERIOD_NAME
FROM ({{MONTHS}}) M
WHERE NOT EXISTS (SELECT 1 FROM {{JE_JOIN}}
                  WHERE {{JE_FILTER}} {{POSTED_L}} AND CC.SEGMENT3 = :SELE_CODE1
                    AND SUBSTR(L.PERIOD_NAME, 1, 2) = M.MN)
ORDER BY M.MN
