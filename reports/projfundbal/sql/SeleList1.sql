-- Funding sources: the active service types that a task of an enabled, non-summary,
-- non-template project uses (every project of the database).
-- column: TypeCode text
-- column: TypeName text
SELECT DISTINCT LV.LOOKUP_CODE TypeCode,
       LV.MEANING TypeName
  FROM PA_PROJECTS_ALL PP
  JOIN PA_TASKS T
    ON T.PROJECT_ID = PP.PROJECT_ID
  JOIN FND_LOOKUP_VALUES_VL LV
    ON LV.LOOKUP_CODE = T.SERVICE_TYPE_CODE
 WHERE PP.ENABLED_FLAG = 'Y'
   AND PP.SUMMARY_FLAG = 'N'
   AND PP.TEMPLATE_FLAG = 'N'
   AND PP.SEGMENT1 = SUBSTR(T.TASK_NUMBER, 1, LENGTH(PP.SEGMENT1))
   AND {{PF_SERVICE_ACTIVE_LV}}
 ORDER BY TypeCode
