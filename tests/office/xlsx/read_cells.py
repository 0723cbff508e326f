"""Reads an .xlsx workbook with openpyxl, a reader independent of the program, and
prints every sheet as JSON: its name, each filled cell by its coordinate with its value
(a number in a time format, which openpyxl turns into a time, as its seconds), data
type, boldness, font size, number format and horizontal alignment, and the column
widths set."""
import datetime
import json
import sys

import openpyxl


def value_of(cell):
    value = cell.value
    if isinstance(value, datetime.timedelta):
        return value.total_seconds()
    if isinstance(value, datetime.time):
        return value.hour * 3600 + value.minute * 60 + value.second + value.microsecond / 1e6
    return value


def cell_of(cell):
    return {"value": value_of(cell), "type": cell.data_type, "bold": bool(cell.font.b),
            "size": cell.font.sz, "format": cell.number_format,
            "align": cell.alignment.horizontal}


def main(path):
    sheets = []
    for sheet in openpyxl.load_workbook(path).worksheets:
        cells = {cell.coordinate: cell_of(cell)
                 for row in sheet.iter_rows() for cell in row if cell.value is not None}
        widths = {letter: dimension.width for letter, dimension in sheet.column_dimensions.items()
                  if dimension.customWidth}
        sheets.append({"name": sheet.title, "cells": cells, "widths": widths})
    json.dump(sheets, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1])
