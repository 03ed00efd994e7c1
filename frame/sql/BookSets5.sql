-- The sets of books with PROJ_ID, the value set of the chart's column SEGMENT5.
-- param: RESP_ID integer null
-- param: ORG_ID integer null
{{PROJ_BODY}}
