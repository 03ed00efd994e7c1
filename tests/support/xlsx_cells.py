"""Prints what an Excel file holds, for the tests: "numbers N", "amounts N" (numeric
cells formatted "#,##0.00"), then one line per text cell."""
import sys

import openpyxl

wb = openpyxl.load_workbook(sys.argv[1])
numbers = amounts = 0
texts = []
for ws in wb.worksheets:
    for row in ws.iter_rows():
        for cell in row:
            v = cell.value
            if isinstance(v, bool):
                continue
            if isinstance(v, (int, float)):
                numbers += 1
                if cell.number_format == "#,##0.00":
                    amounts += 1
            elif isinstance(v, str):
                texts.append(v.replace("\n", " "))
print("numbers", numbers)
print("amounts", amounts)
for t in texts:
    print(t)
