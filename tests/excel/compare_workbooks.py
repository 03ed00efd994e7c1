"""Compares two Excel files as a reader sees them: sheet by sheet, every cell's value,
type and format (font, fill, borders, number format, alignment), merged ranges, row
heights, column widths, freeze pane, print titles, filter, header and footer, page setup.
Prints each difference (at most LIMIT a file) and exits 1 when there is one.

Usage: compare_workbooks.py A.xlsx B.xlsx [LIMIT]
       compare_workbooks.py --dirs DIR_A DIR_B [LIMIT]   (every *.xlsx under DIR_A
                                                           against the same path in DIR_B)
Run it with Debian's /usr/bin/python3 (which has openpyxl) on the files two builds of the
batch host write (--xlsx) for the same requests, to show a change to the Excel writer
leaves what a reader sees as it was.
"""
import os
import sys

import openpyxl


def color(c):
    if c is None:
        return None
    return (c.type, c.rgb if c.type == "rgb" else c.value, c.tint)


def style(c):
    f, fill, b, a = c.font, c.fill, c.border, c.alignment
    return (
        c.number_format,
        (f.name, f.sz, f.b, f.i, f.u, f.strike, f.vertAlign, color(f.color)),
        (fill.fill_type, color(fill.fgColor), color(fill.bgColor)),
        tuple((s.style, color(s.color)) for s in (b.left, b.top, b.right, b.bottom, b.diagonal)),
        (a.horizontal, a.vertical, a.wrap_text, a.shrink_to_fit, a.indent, a.text_rotation),
        (c.protection.locked, c.protection.hidden),
    )


def sheet_facts(ws):
    ps, pm = ws.page_setup, ws.page_margins
    return {
        "title": ws.title,
        "dimensions": ws.dimensions,
        "freeze": ws.freeze_panes,
        "print titles": (ws.print_title_rows, ws.print_title_cols),
        "filter": ws.auto_filter.ref,
        "header": tuple(getattr(ws.oddHeader, p).text for p in ("left", "center", "right")),
        "footer": tuple(getattr(ws.oddFooter, p).text for p in ("left", "center", "right")),
        "page setup": (ps.orientation, ps.paperSize, ps.fitToWidth, ps.fitToHeight, ps.scale),
        "fit to page": ws.sheet_properties.pageSetUpPr.fitToPage if ws.sheet_properties.pageSetUpPr else None,
        "margins": (pm.left, pm.right, pm.top, pm.bottom, pm.header, pm.footer),
        "merged": sorted(r.coord for r in ws.merged_cells.ranges),
        "rows": {k: (d.ht, d.customHeight, d.hidden) for k, d in ws.row_dimensions.items()
                 if d.ht is not None or d.hidden},
        "columns": {k: (d.width, d.customWidth, d.hidden, d.min, d.max) for k, d in ws.column_dimensions.items()},
    }


def cells(ws):
    out = {}
    for row in ws.iter_rows():
        for c in row:
            if c.__class__.__name__ == "MergedCell":
                out[c.coordinate] = ("merged",)
                continue
            if c.value is None and not c.has_style:
                continue
            out[c.coordinate] = (c.data_type, c.value, style(c))
    return out


def compare(a_path, b_path, limit):
    diffs = []
    a, b = openpyxl.load_workbook(a_path), openpyxl.load_workbook(b_path)
    if a.properties.title != b.properties.title:
        diffs.append("workbook title %r != %r" % (a.properties.title, b.properties.title))
    if len(a.worksheets) != len(b.worksheets):
        diffs.append("sheets %d != %d" % (len(a.worksheets), len(b.worksheets)))
    for wa, wb in zip(a.worksheets, b.worksheets):
        fa, fb = sheet_facts(wa), sheet_facts(wb)
        for k in fa:
            if fa[k] != fb[k]:
                diffs.append("%s: %s %r != %r" % (wa.title, k, fa[k], fb[k]))
        ca, cb = cells(wa), cells(wb)
        for coord in sorted(set(ca) | set(cb)):
            if ca.get(coord) != cb.get(coord):
                diffs.append("%s!%s: %r != %r" % (wa.title, coord, ca.get(coord), cb.get(coord)))
    for d in diffs[:limit]:
        print("%s: %s" % (os.path.basename(a_path), d))
    if len(diffs) > limit:
        print("%s: ... %d differences in all" % (os.path.basename(a_path), len(diffs)))
    return not diffs


def main(argv):
    if len(argv) >= 3 and argv[0] == "--dirs":
        limit = int(argv[3]) if len(argv) > 3 else 20
        ok, n = True, 0
        for root, _, files in os.walk(argv[1]):
            for name in sorted(files):
                if not name.endswith(".xlsx"):
                    continue
                a = os.path.join(root, name)
                b = os.path.join(argv[2], os.path.relpath(a, argv[1]))
                n += 1
                if not os.path.exists(b):
                    print("missing: %s" % b)
                    ok = False
                    continue
                ok = compare(a, b, limit) and ok
        print("%d workbooks compared: %s" % (n, "the same" if ok else "DIFFERENT"))
        return 0 if ok and n else 1
    if len(argv) < 2:
        print(__doc__)
        return 2
    same = compare(argv[0], argv[1], int(argv[2]) if len(argv) > 2 else 20)
    print("the same" if same else "DIFFERENT")
    return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
