#!/usr/bin/python3
"""Outside readers and writers of .xlsx files for the spreadsheet tests.

  xlsxtool.py dump FILE             the workbook as JSON, read by openpyxl
  xlsxtool.py fixtures DIR          workbooks written by openpyxl (some with
                                    hand-made parts) and broken ones
  xlsxtool.py convert LOCALE FORMAT OUTDIR FILE...
                                    LibreOffice, headless, with a profile of
                                    its own in that locale
  xlsxtool.py athletes FILE N       an athletes sheet of N rows with a header
  xlsxtool.py sheet FILE JSON       a sheet of the rows in JSON: numbers, texts,
                                    null, {"time": "hh:mm:ss"}, {"date": "yyyy-mm-dd"}
"""

import datetime
import io
import json
import os
import subprocess
import sys
import tempfile
import zipfile

import openpyxl
from openpyxl.utils import get_column_letter


def dump(path):
    book = openpyxl.load_workbook(path)
    out = {"sheets": book.sheetnames, "active": book.active.title, "cells": {}, "widths": {}}
    for sheet in book.worksheets:
        cells = {}
        for row in sheet.iter_rows():
            for cell in row:
                if cell.value is None:
                    continue
                value = cell.value
                if isinstance(value, (datetime.datetime, datetime.date, datetime.time)):
                    value = value.isoformat()
                elif isinstance(value, datetime.timedelta):
                    value = value.total_seconds()
                cells[cell.coordinate] = {
                    "v": value,
                    "t": cell.data_type,
                    "b": bool(cell.font.b),
                    "sz": float(cell.font.sz) if cell.font.sz else None,
                    "h": cell.alignment.horizontal,
                }
        out["cells"][sheet.title] = cells
        widths = {}
        for letter, dimension in sheet.column_dimensions.items():
            if dimension.customWidth and dimension.width:
                widths[letter] = dimension.width
        out["widths"][sheet.title] = widths
    json.dump(out, sys.stdout)


def replace_parts(source, target, parts, drop=()):
    """Copies a zip, with some parts replaced or added and some left out."""
    with zipfile.ZipFile(source) as zin, zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as zout:
        for item in zin.infolist():
            if item.filename in parts or item.filename in drop:
                continue
            zout.writestr(item, zin.read(item.filename))
        for name, data in parts.items():
            zout.writestr(name, data)


SHEET_HEAD = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
              '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
              'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">')


def fixtures(folder):
    os.makedirs(folder, exist_ok=True)

    # Plain values, dates and times in the 1900 system, with shared strings.
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "First"
    sheet["A1"] = "Bib"
    sheet["A2"] = 12
    sheet["B2"] = "Rossi"
    sheet["C2"] = 3.5
    sheet["D2"] = True
    sheet["E2"] = datetime.datetime(2026, 3, 1, 9, 30, 0)
    sheet["E2"].number_format = "yyyy-mm-dd hh:mm:ss"
    sheet["F2"] = datetime.time(9, 30, 0)
    sheet["F2"].number_format = "hh:mm:ss"
    sheet["G2"] = 1.5
    sheet["G2"].number_format = "[h]:mm"
    sheet["H2"] = 0.25
    sheet["H2"].number_format = "0.00"
    sheet["I2"] = 45000
    sheet["I2"].number_format = '#,##0" d";[Red]-#,##0'
    sheet["J2"] = datetime.date(2026, 12, 17)
    sheet["J2"].number_format = 'dd/mm/yyyy;@'
    sheet["K2"] = "=1+1"
    sheet["L2"] = datetime.datetime(2026, 3, 1, 9, 29, 59, 999600)
    sheet["L2"].number_format = "hh:mm:ss"
    sheet["M2"] = "=A2"
    book.create_sheet("Second")["A1"] = "not read"
    book.save(os.path.join(folder, "values.xlsx"))

    # The same date and time in the 1904 system.
    book = openpyxl.Workbook()
    book.epoch = openpyxl.utils.datetime.CALENDAR_MAC_1904
    sheet = book.active
    sheet["A1"] = datetime.datetime(2026, 3, 1, 9, 30, 0)
    sheet["A1"].number_format = "yyyy-mm-dd hh:mm"
    book.save(os.path.join(folder, "date1904.xlsx"))

    # A sheet made by hand: rows and cells without "r", inline strings with
    # runs, shared strings with runs and phonetic text, formula results,
    # truth values and errors.
    book = openpyxl.Workbook()
    book.active["A1"] = "placeholder"
    base = os.path.join(folder, "base.xlsx")
    book.save(base)
    shared = ('<?xml version="1.0" encoding="UTF-8"?>'
              '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="2" uniqueCount="2">'
              '<si><t>placeholder</t></si>'
              '<si><r><rPr><b/></rPr><t>Ro</t></r><r><t xml:space="preserve">ssi </t></r>'
              '<rPh sb="0" eb="1"><t>ro</t></rPh></si></sst>')
    handmade = (SHEET_HEAD + '<sheetData>'
                '<row><c t="inlineStr"><is><r><t>Ma</t></r><r><t>rio</t></r></is></c><c><v>7</v></c>'
                '<c t="s"><v>1</v></c></row>'
                '<row><c t="str"><f>CONCAT("a","b")</f><v>ab</v></c><c t="b"><v>1</v></c>'
                '<c t="e"><v>#DIV/0!</v></c></row>'
                '<row r="5"><c r="C5"><v>3</v></c><c><v>4</v></c></row>'
                '<row><c r="A6" t="inlineStr"><is><t>six</t></is></c><c r="B6" s="0"/></row>'
                '</sheetData></worksheet>')
    with zipfile.ZipFile(base) as z:
        rels = z.read("xl/_rels/workbook.xml.rels").decode()
        types = z.read("[Content_Types].xml").decode()
    rels = rels.replace("</Relationships>",
                        '<Relationship Id="rIdS" Target="/xl/sharedStrings.xml" Type="http://schemas.'
                        'openxmlformats.org/officeDocument/2006/relationships/sharedStrings"/></Relationships>')
    types = types.replace("</Types>",
                          '<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-'
                          'officedocument.spreadsheetml.sharedStrings+xml"/></Types>')
    replace_parts(base, os.path.join(folder, "handmade.xlsx"),
                  {"xl/worksheets/sheet1.xml": handmade, "xl/sharedStrings.xml": shared,
                   "xl/_rels/workbook.xml.rels": rels, "[Content_Types].xml": types})

    # ---- broken workbooks ----
    with open(os.path.join(folder, "notzip.xlsx"), "wb") as f:
        f.write(b"Bib;Surname\n12;Rossi\n" * 10)
    with zipfile.ZipFile(os.path.join(folder, "nosheet.xlsx"), "w") as z:
        z.writestr("[Content_Types].xml", '<?xml version="1.0"?><Types/>')
    replace_parts(os.path.join(folder, "handmade.xlsx"), os.path.join(folder, "nosharedstrings.xlsx"), {},
                  drop=("xl/sharedStrings.xml",))
    replace_parts(base, os.path.join(folder, "stringpastend.xlsx"), {
        "xl/worksheets/sheet1.xml": SHEET_HEAD + '<sheetData><row r="1"><c r="A1" t="s"><v>9</v></c></row>'
                                                 '</sheetData></worksheet>'})
    # A part that inflates far past its limit from a few kilobytes.
    bomb = io.BytesIO()
    with zipfile.ZipFile(bomb, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        with zipfile.ZipFile(base) as zin:
            for item in zin.infolist():
                if item.filename != "xl/sharedStrings.xml":
                    z.writestr(item.filename, zin.read(item.filename))
        with z.open("xl/sharedStrings.xml", "w", force_zip64=True) as part:
            part.write(b'<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>')
            chunk = b" " * (1 << 20)
            for _ in range(70):
                part.write(chunk)
            part.write(b"</t></si></sst>")
    with open(os.path.join(folder, "bomb.xlsx"), "wb") as f:
        f.write(bomb.getvalue())
    replace_parts(base, os.path.join(folder, "pastrowcap.xlsx"), {
        "xl/worksheets/sheet1.xml": SHEET_HEAD + '<sheetData><row r="1"><c r="A1"><v>1</v></c></row>'
                                                 '<row r="100001"><c r="A100001"><v>2</v></c></row>'
                                                 '</sheetData></worksheet>'})
    replace_parts(base, os.path.join(folder, "doctype.xlsx"), {
        "xl/worksheets/sheet1.xml": '<?xml version="1.0"?><!DOCTYPE worksheet [<!ENTITY a "aaaaaaaaaa">'
                                    '<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">]>'
                                    + SHEET_HEAD[SHEET_HEAD.index("<worksheet"):]
                                    + '<sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>&b;</t></is></c></row>'
                                      '</sheetData></worksheet>'})
    with open(base, "rb") as f:
        whole = f.read()
    with open(os.path.join(folder, "truncated.xlsx"), "wb") as f:
        f.write(whole[: len(whole) // 2])
    replace_parts(base, os.path.join(folder, "badxml.xlsx"), {
        "xl/worksheets/sheet1.xml": SHEET_HEAD + '<sheetData><row r="1"><c r="A1"><v>1</v></row>'})


def athletes(path, count):
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.append(["Bib", "Surname", "Name", "Aux", "Nation"])
    for i in range(1, count + 1):
        sheet.append([i, "Surname%d" % i, "Name%d" % i, "Aux%d" % i, "ITA"])
    book.save(path)


def sheet(path, rows):
    book = openpyxl.Workbook()
    sheet = book.active
    for r, row in enumerate(json.loads(rows), start=1):
        for c, value in enumerate(row, start=1):
            if value is None:
                continue
            cell = sheet.cell(row=r, column=c)
            if isinstance(value, dict) and "time" in value:
                cell.value = datetime.time.fromisoformat(value["time"])
                cell.number_format = "hh:mm:ss"
            elif isinstance(value, dict) and "date" in value:
                cell.value = datetime.date.fromisoformat(value["date"])
                cell.number_format = "dd/mm/yyyy"
            else:
                cell.value = value
    book.save(path)


def convert(locale, fmt, outdir, files):
    profile = tempfile.mkdtemp(prefix="lo-profile-")
    user = os.path.join(profile, "user")
    os.makedirs(user)
    with open(os.path.join(user, "registrymodifications.xcu"), "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<oor:items xmlns:oor="http://openoffice.org/2001/registry" '
                'xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">\n'
                '<item oor:path="/org.openoffice.Setup/L10N"><prop oor:name="ooSetupSystemLocale" oor:op="fuse">'
                '<value>%s</value></prop></item>\n'
                # Formulas are calculated when a file is opened.
                '<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" '
                'oor:op="fuse"><value>0</value></prop></item>\n</oor:items>\n' % locale)
    env = dict(os.environ, HOME=profile)
    result = subprocess.run(["soffice", "-env:UserInstallation=file://" + profile, "--headless",
                             "--convert-to", fmt, "--outdir", outdir] + files,
                            env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=240)
    sys.stdout.write(result.stdout.decode(errors="replace"))
    sys.exit(result.returncode)


if __name__ == "__main__":
    command = sys.argv[1]
    if command == "dump":
        dump(sys.argv[2])
    elif command == "fixtures":
        fixtures(sys.argv[2])
    elif command == "athletes":
        athletes(sys.argv[2], int(sys.argv[3]))
    elif command == "sheet":
        sheet(sys.argv[2], sys.argv[3])
    elif command == "convert":
        convert(sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5:])
    else:
        sys.exit("unknown command " + command)
