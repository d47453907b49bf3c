#!/usr/bin/env python3
"""Reads back the summary workbook brumalo-cli writes, with openpyxl.

Writes the example summary as .xlsx under a Russian locale (decimal comma)
and checks that the workbook holds the table's numbers as numbers with their
decimals, the headings and units, the totals as SUM formulas whose cached
values are the table's totals, the factor and the system load formula, and
the column widths. Exit 77 (skipped) when openpyxl is not installed.
"""
import argparse
import json
import os
import subprocess
import sys

try:
    import openpyxl
    from openpyxl.utils import get_column_letter
except ImportError:
    print("openpyxl is not installed (python3-openpyxl)")
    sys.exit(77)

ap = argparse.ArgumentParser()
ap.add_argument("--cli", required=True, help="brumalo-cli that takes the user's locale")
ap.add_argument("--db", required=True)
ap.add_argument("--summary", required=True)
ap.add_argument("--out", required=True)
args = ap.parse_args()

os.makedirs(args.out, exist_ok=True)
failures = []


def check(cond, what):
    if not cond:
        failures.append(what)


def run(extra, env_locale):
    env = dict(os.environ, LC_ALL=env_locale)
    return subprocess.run([args.cli, "summary", args.summary, "--db", args.db] + extra,
                          env=env, capture_output=True, text=True)


for units in ("si", "us"):
    table = run(["--units", units, "--json"], "ru_RU.UTF-8")
    if table.returncode != 0:
        sys.exit(f"summary --json failed ({table.returncode}): {table.stderr}")
    expected = json.loads(table.stdout)
    path = os.path.join(args.out, f"offices.{units}.xlsx")
    written = run(["--units", units, "--xlsx", path], "ru_RU.UTF-8")
    if written.returncode != 0:
        sys.exit(f"summary --xlsx failed ({written.returncode}): {written.stderr}")

    columns = expected["columns"]
    rooms = expected["rooms"]
    letter = {c["key"]: get_column_letter(k + 1) for k, c in enumerate(columns)}
    first, last = 3, 2 + len(rooms)
    totals_row = last + 1

    for data_only in (False, True):
        ws = openpyxl.load_workbook(path, data_only=data_only)["Сводка"]
        for k, c in enumerate(columns):
            col = get_column_letter(k + 1)
            check(ws[f"{col}1"].value == c["caption"], f"{units}: heading {col}1")
            check(ws[f"{col}2"].value == c.get("unit"), f"{units}: unit {col}2 {ws[f'{col}2'].value!r}")
            check(ws.column_dimensions[col].width > 8, f"{units}: width of {col}")
        for r, room in enumerate(rooms, start=first):
            check(ws[f"A{r}"].value == room["label"], f"{units}: label A{r}")
            for c in columns:
                if "decimals" not in c or c["key"] not in room:
                    continue
                cell = ws[f"{letter[c['key']]}{r}"]
                check(isinstance(cell.value, (int, float)) and cell.value == room[c["key"]],
                      f"{units}: {cell.coordinate} {cell.value!r} != {room[c['key']]!r}")
                fmt = "0.0" if c["decimals"] == 1 else "0"
                check(cell.number_format == fmt, f"{units}: format of {cell.coordinate}")
        totals = expected["totals"]
        for c in columns:
            if c["key"] not in totals:
                continue
            cell = ws[f"{letter[c['key']]}{totals_row}"]
            if data_only:
                check(cell.value == totals[c["key"]],
                      f"{units}: total {cell.coordinate} {cell.value!r} != {totals[c['key']]!r}")
            elif c["key"] == "loadPerArea":
                check(cell.value == f"={letter['coolingLoad']}{totals_row}/{letter['floorArea']}{totals_row}",
                      f"{units}: formula {cell.coordinate} {cell.value!r}")
            else:
                col = letter[c["key"]]
                check(cell.value == f"=SUM({col}{first}:{col}{last})",
                      f"{units}: formula {cell.coordinate} {cell.value!r}")
        factor, system = ws[f"B{totals_row + 2}"], ws[f"B{totals_row + 3}"]
        check(factor.value == expected["factor"], f"{units}: factor {factor.value!r}")
        # The caption names no factor: the cell above holds it, and the user may change it.
        check(ws[f"A{totals_row + 3}"].value.startswith("Нагрузка системы (")
              and "коэффициент" not in ws[f"A{totals_row + 3}"].value,
              f"{units}: system load caption {ws[f'A{totals_row + 3}'].value!r}")
        if data_only:
            check(system.value == expected["systemLoad"], f"{units}: system load {system.value!r}")
        else:
            check(system.value == f"=B{totals_row + 2}*{letter['coolingLoad']}{totals_row}",
                  f"{units}: system load formula {system.value!r}")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
