"""Reads an .xlsx workbook with openpyxl, a reader independent of the program, and
prints its first sheet as JSON: the rows (cell values from column 1 to the last
filled one, empty cells as null), the data types seen, the number format of every
number cell by its coordinate, the column widths, and whether the sheet's XML holds
any formula element."""
import json
import sys
import zipfile

import openpyxl


def main(path):
    sheet = openpyxl.load_workbook(path).worksheets[0]
    rows, types, formats = [], set(), {}
    for row in sheet.iter_rows():
        values = [cell.value for cell in row]
        while values and values[-1] is None:
            values.pop()
        rows.append(values)
        types.update(cell.data_type for cell in row if cell.value is not None)
        formats.update({cell.coordinate: cell.number_format for cell in row
                        if cell.data_type == "n" and cell.value is not None})
    with zipfile.ZipFile(path) as archive:
        sheet_xml = archive.read("xl/worksheets/sheet1.xml").decode("utf-8")
    widths = {letter: dimension.width for letter, dimension in sheet.column_dimensions.items()
              if dimension.customWidth}
    json.dump({"rows": rows, "types": sorted(types), "formats": formats,
               "formulas": "<f>" in sheet_xml or "<f " in sheet_xml, "widths": widths},
              sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1])
