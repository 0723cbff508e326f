"""Reads a workbook of race results with openpyxl, a reader independent of the program,
and prints its first sheet as JSON rows. A number cell in a time format is written as
{"seconds": ..., "format": ...}: openpyxl turns only numbers into times, so such a cell
proves that the time is a number; every other cell as its value."""
import datetime
import json
import sys

import openpyxl


def shown(cell):
    value = cell.value
    if isinstance(value, datetime.timedelta):
        return {"seconds": round(value.total_seconds(), 3), "format": cell.number_format}
    if isinstance(value, datetime.time):
        seconds = value.hour * 3600 + value.minute * 60 + value.second + value.microsecond / 1e6
        return {"seconds": round(seconds, 3), "format": cell.number_format}
    if isinstance(value, float) and value.is_integer():
        return int(value)
    return value


def main(path):
    sheet = openpyxl.load_workbook(path).worksheets[0]
    rows = []
    for row in sheet.iter_rows():
        values = [shown(cell) for cell in row]
        while values and values[-1] is None:
            values.pop()
        rows.append(values)
    json.dump(rows, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1])
