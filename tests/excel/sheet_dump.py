"""Prints an Excel file's first sheet for the tests: its freeze pane, print titles,
filter and print footer, then one line per cell that holds a value:
"c ROW COL KIND FORMAT<TAB>VALUE", KIND s (text), n (number) or d (date, VALUE as
yyyy-mm-dd); line breaks and tabs in texts print as blanks."""
import datetime
import sys

import openpyxl

wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
print("sheets", len(wb.worksheets))
print("freeze", ws.freeze_panes)
print("titles", ws.print_title_rows)
print("filter", ws.auto_filter.ref)
print("footer", ws.oddFooter.center.text)
for row in ws.iter_rows():
    for c in row:
        v = c.value
        if v is None:
            continue
        if isinstance(v, datetime.datetime):
            kind, text = "d", v.strftime("%Y-%m-%d")
        elif isinstance(v, (int, float)) and not isinstance(v, bool):
            kind, text = "n", repr(v)
        else:
            kind, text = "s", str(v).replace("\n", " ").replace("\t", " ")
        fmt = c.number_format.replace(" ", "_")
        print("c %d %d %s %s\t%s" % (c.row, c.column, kind, fmt, text))
