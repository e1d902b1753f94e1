#!/usr/bin/python3
# Reads a workbook the way an independent program sees it and prints it as JSON, for
# the tarir export tests: .xls through xlrd, .xlsx through openpyxl. Printed: the sheet
# names, and for the first sheet every cell's type and value, font, alignment, fill
# and four border lines (style and colour), and the column widths in pixels
# (the stored width in digits of 7 px). Usage: read_workbook.py FILE
import json
import sys

LINES_XLS = {0: "none", 1: "thin", 2: "medium", 6: "double"}
HALIGN_XLS = {0: "general", 1: "left", 2: "centre", 3: "right"}
VALIGN_XLS = {0: "top", 1: "centre", 2: "bottom"}
ALIGN_XLSX = {None: "general", "general": "general", "left": "left", "center": "centre",
              "right": "right", "top": "top", "bottom": "bottom"}


def hex_rgb(rgb):
    return "" if rgb is None else "%02X%02X%02X" % tuple(rgb)


def read_xls(path):
    import xlrd
    book = xlrd.open_workbook(path, formatting_info=True)
    sheet = book.sheet_by_index(0)

    def colour(index):
        return hex_rgb(book.colour_map.get(index))

    cells = []
    for r in range(sheet.nrows):
        row = []
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            xf = book.xf_list[cell.xf_index]
            font = book.font_list[xf.font_index]
            b = xf.border
            bg = xf.background
            row.append({
                "type": {xlrd.XL_CELL_TEXT: "text", xlrd.XL_CELL_NUMBER: "number"}.get(cell.ctype, "type %d" % cell.ctype),
                "value": cell.value,
                "font": [font.name, font.height / 20, bool(font.bold), colour(font.colour_index)],
                "align": [HALIGN_XLS.get(xf.alignment.hor_align, "?"), VALIGN_XLS.get(xf.alignment.vert_align, "?")],
                "fill": "" if bg.fill_pattern == 0 else
                        colour(bg.pattern_colour_index) if bg.fill_pattern == 1 else "pattern %d" % bg.fill_pattern,
                "border": [[LINES_XLS.get(style, "style %d" % style), colour(index) if style else ""]
                           for style, index in ((b.left_line_style, b.left_colour_index),
                                                (b.right_line_style, b.right_colour_index),
                                                (b.top_line_style, b.top_colour_index),
                                                (b.bottom_line_style, b.bottom_colour_index))],
            })
        cells.append(row)
    widths = [sheet.colinfo_map[c].width / 256 * 7 if c in sheet.colinfo_map else None for c in range(sheet.ncols)]
    return {"sheets": book.sheet_names(), "cells": cells, "widths": widths}


def read_xlsx(path):
    import openpyxl
    from openpyxl.utils import get_column_letter
    book = openpyxl.load_workbook(path)
    sheet = book.worksheets[0]

    def colour(c):
        return "" if c is None or c.rgb is None or not isinstance(c.rgb, str) else c.rgb[-6:].upper()

    cells = []
    for row_cells in sheet.iter_rows():
        row = []
        for cell in row_cells:
            f = cell.font
            fill = cell.fill
            row.append({
                "type": {"s": "text", "n": "number"}.get(cell.data_type, "type " + str(cell.data_type)),
                "value": cell.value,
                "font": [f.name, f.sz, bool(f.b), colour(f.color)],
                "align": [ALIGN_XLSX.get(cell.alignment.horizontal, "?"), ALIGN_XLSX.get(cell.alignment.vertical, "?")],
                "fill": "" if fill.patternType is None else
                        colour(fill.fgColor) if fill.patternType == "solid" else "pattern " + fill.patternType,
                "border": [[side.style or "none", colour(side.color) if side.style else ""]
                           for side in (cell.border.left, cell.border.right, cell.border.top, cell.border.bottom)],
            })
        cells.append(row)
    widths = []
    for c in range(1, sheet.max_column + 1):
        dim = sheet.column_dimensions.get(get_column_letter(c))
        widths.append(dim.width * 7 if dim is not None and dim.customWidth else None)
    return {"sheets": book.sheetnames, "cells": cells, "widths": widths}


def main():
    path = sys.argv[1]
    data = read_xlsx(path) if path.lower().endswith(".xlsx") else read_xls(path)
    json.dump(data, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
