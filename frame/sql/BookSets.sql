-- The sets of books the responsibility may use, for the unit of the operating unit.
-- param: RESP_ID integer null
-- param: ORG_ID integer null
SELECT {{SOB_COLUMNS}}
FROM {{SOB_SOURCES}}
WHERE {{SOB_CONDITIONS}}
ORDER BY SOB.SET_OF_BOOKS_ID
