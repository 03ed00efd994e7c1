-- The sets of books with PROJ_ID, the value set of the chart's column :SEGMENT.
-- param: RESP_ID integer null
-- param: ORG_ID integer null
-- param: SEGMENT text 'SEGMENT5'
{{PROJ_BODY}}
