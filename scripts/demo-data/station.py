#!/usr/bin/env python3
"""Writes the demo station's setup file demo/station/c/qmt/setup/F.VKT.

Maple Grove Care Center, facility code 4: three nursing units, 43 folder slots
that serve all three programs, the current resident 10234 (roster record 3 of
unit 1), no working date entered (the programs take today's date), screen
mode 2. Records of 30 characters and CR LF, 200 of them, as the installation
writes them.

    scripts/demo-data/station.py [station folder]   (default: demo/station)
"""
import os
import sys

WIDTH = 30
RECORDS = 200

FAC_CODE = "4"
FAC_NAME = "Maple Grove Care Center"
# Last roster record and name of each nursing unit.
UNITS = [(12, "North Wing"), (8, "South Wing"), (6, "Garden Court")]
SLOT_COUNT = 43
NAMED_SLOTS = {
    1: r"c:\qmt\setup",
    2: r"c:\qmt\resdata",
    3: r"c:\qmt\mds",
    6: r"c:\qmt\menu",
    12: r"c:\qmt\pics",
    15: r"c:\qmt\labs2",
    23: r"c:\qmt\prog",
    30: r"c:\qmt\fluid",
    35: r"c:\qmt\fluidtpl",
    37: r"c:\qmt\email",
    39: r"c:\qmt\ref",
    40: r"c:\qmt\roster",
    42: r"c:\qmt\respics",
    43: r"c:\qmt\comments",
}
UNIT_NO, ROS_REC, IBW_METHOD, RES_ID = 1, 3, 2, "10234"
# Working date left empty, then the entry dates of the weights, labs, meals
# and skin sections, and the credential initials.
WORKING_DATE = "  -  -  "
SECTION_DATES = ["12-01-26", "12-03-26", "12-07-26", "12-10-26"]
INITIALS = "RD "
SCREEN_MODE = 2


def field(text, width):
    """A number or text left-aligned and padded with blanks to its columns."""
    text = str(text)
    if len(text) > width:
        raise ValueError(f"{text!r} does not fit in {width} columns")
    return text.ljust(width)


def setup_records():
    n1, n2 = len(UNITS), SLOT_COUNT
    assert n1 + n2 + 37 < RECORDS
    rec = [""] * (RECORDS + 1)  # rec[1..200]
    rec[1] = (field(FAC_CODE, 3) + field(n1, 2) + field(n2, 2) + field(UNIT_NO, 2) + field(ROS_REC, 2)
              + field("", 2) + field(IBW_METHOD, 2) + field(RES_ID, 7))
    rec[4] = FAC_NAME
    for i, (last, name) in enumerate(UNITS, start=1):
        rec[4 + i] = field(last, 3) + field(name, 20)
    for i in range(1, n2 + 1):
        rec[4 + n1 + i] = NAMED_SLOTS.get(i, rf"c:\qmt\slot{i}")
    base = 34 + n1 + n2
    rec[base + 1] = field("", 6) + WORKING_DATE + SECTION_DATES[0] + SECTION_DATES[1]
    rec[base + 2] = SECTION_DATES[2] + SECTION_DATES[3] + INITIALS
    rec[200] = field("", 8) + str(SCREEN_MODE)
    return rec[1:]


def setup_bytes():
    out = bytearray()
    for text in setup_records():
        out += field(text, WIDTH).encode("ascii") + b"\r\n"
    return bytes(out)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    station = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "demo", "station")
    path = os.path.join(station, "c", "qmt", "setup", "F.VKT")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(setup_bytes())
    print(os.path.normpath(path))


if __name__ == "__main__":
    main()
