"""Reads an Excel file written by the batch host and prints what the Genledg checks need:
one line "numbers N" with the count of numeric cells, then every text cell."""
import sys

import openpyxl

wb = openpyxl.load_workbook(sys.argv[1], data_only=True)
numbers = 0
texts = []
for ws in wb.worksheets:
    for row in ws.iter_rows():
        for cell in row:
            if isinstance(cell.value, bool):
                continue
            if isinstance(cell.value, (int, float)):
                numbers += 1
            elif isinstance(cell.value, str):
                texts.append(cell.value.replace("\n", " "))
print("numbers", numbers)
for t in texts:
    print(t)
