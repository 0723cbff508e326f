#!/usr/bin/env python3
"""Workbooks as other programs write them, for the start list import tests.

make_workbooks.py openpyxl CSV OUT   the CSV's rows through openpyxl (shared strings,
                                     numbers as numbers)
make_workbooks.py inline CSV OUT     the same rows as a minimal workbook with inline
                                     strings and no shared strings part
make_workbooks.py bomb OUT           a sheet that unpacks to 80 MB
make_workbooks.py escape OUT         the sheet's relation points out of the archive
make_workbooks.py laughs OUT         shared strings with nested entities
The CSV is UTF-8 with semicolons.
"""
import csv
import sys
import zipfile
from xml.sax.saxutils import escape

WORKBOOK = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
            'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
            '<sheets><sheet name="Startliste" sheetId="1" r:id="rId7"/></sheets></workbook>')


def rels(target):
    return ('<?xml version="1.0" encoding="UTF-8"?>'
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
            f'relationships/worksheet" Target="{target}"/></Relationships>')


def rows_of(path):
    with open(path, newline="", encoding="utf-8") as source:
        return list(csv.reader(source, delimiter=";"))


def value(text):
    return int(text) if text.isdigit() else text


def column(index):
    name = ""
    index += 1
    while index:
        index, rest = divmod(index - 1, 26)
        name = chr(65 + rest) + name
    return name


def write_parts(out, parts):
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, data in parts.items():
            archive.writestr(name, data)


def sheet(rows_xml):
    return ('<?xml version="1.0" encoding="UTF-8"?>'
            '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
            f'<sheetData>{rows_xml}</sheetData></worksheet>')


def main():
    kind, *args = sys.argv[1:]
    if kind == "openpyxl":
        import openpyxl
        book = openpyxl.Workbook()
        for row in rows_of(args[0]):
            book.active.append([value(text) if text else None for text in row])
        book.create_sheet("Zweites Blatt").append(["Startnummer", "Name"])
        book.save(args[1])
    elif kind == "inline":
        rows_xml = ""
        for number, row in enumerate(rows_of(args[0]), 1):
            cells = ""
            for index, text in enumerate(row):
                ref = f"{column(index)}{number}"
                if text.isdigit():
                    cells += f'<c r="{ref}"><v>{text}</v></c>'
                elif text:
                    cells += (f'<c r="{ref}" t="inlineStr"><is><r><t>{escape(text[:2])}</t></r>'
                              f'<r><t xml:space="preserve">{escape(text[2:])}</t></r></is></c>')
            rows_xml += f'<row r="{number}">{cells}</row>'
        write_parts(args[1], {"xl/workbook.xml": WORKBOOK,
                              "xl/_rels/workbook.xml.rels": rels("/xl/worksheets/blatt.xml"),
                              "xl/worksheets/blatt.xml": sheet(rows_xml)})
    elif kind == "bomb":
        filler = '<row r="1"><c r="A1"><v>1</v></c></row>' + " " * (80 * 1024 * 1024)
        write_parts(args[0], {"xl/workbook.xml": WORKBOOK,
                              "xl/_rels/workbook.xml.rels": rels("worksheets/sheet1.xml"),
                              "xl/worksheets/sheet1.xml": sheet(filler)})
    elif kind == "escape":
        write_parts(args[0], {"xl/workbook.xml": WORKBOOK,
                              "xl/_rels/workbook.xml.rels": rels("../../../../../../etc/passwd"),
                              "xl/worksheets/sheet1.xml": sheet('<row r="1"><c r="A1"><v>1</v></c></row>')})
    elif kind == "laughs":
        entities = '<!ENTITY a "lol">' + "".join(
            f'<!ENTITY {chr(98 + i)} "{("&" + chr(97 + i) + ";") * 10}">' for i in range(8))
        strings = (f'<?xml version="1.0"?><!DOCTYPE sst [{entities}]>'
                   '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
                   '<si><t>Startnummer</t></si><si><t>&i;</t></si></sst>')
        write_parts(args[0], {"xl/workbook.xml": WORKBOOK,
                              "xl/_rels/workbook.xml.rels": rels("worksheets/sheet1.xml"),
                              "xl/sharedStrings.xml": strings,
                              "xl/worksheets/sheet1.xml": sheet(
                                  '<row r="1"><c r="A1" t="s"><v>0</v></c></row>'
                                  '<row r="2"><c r="A2" t="s"><v>1</v></c></row>')})
    else:
        sys.exit(f"unknown kind {kind}")


main()
