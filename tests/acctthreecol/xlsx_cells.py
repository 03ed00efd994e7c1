"""Prints the cells of an Excel file written by the batch host for the Acctthreecol
end-to-end test: first "numeric <count>", then every numeric cell as "n <value>", then
every text cell as "t <text>" (line breaks as blanks)."""
import sys

import openpyxl

book = openpyxl.load_workbook(sys.argv[1], data_only=True)
numeric, lines = 0, []
for sheet in book.worksheets:
    for row in sheet.iter_rows():
        for cell in row:
            value = cell.value
            if isinstance(value, bool) or value is None:
                continue
            if isinstance(value, (int, float)):
                numeric += 1
                lines.append("n %.2f" % value)
            else:
                lines.append("t " + str(value).replace("\n", " "))
print("numeric", numeric)
print("\n".join(lines))
