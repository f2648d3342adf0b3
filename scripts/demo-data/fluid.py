#!/usr/bin/env python3
"""Writes the fluid restriction worksheet's demo files into the demo station.

- c/qmt/fluidtpl/hyd.4 and hyd.1: worksheet templates, 77 lines of 80
  characters and CR LF. Lines 8-19 carry the standard splits of the common
  allowances (key in columns 3-6, the eight amounts in the columns the
  worksheet program reads), lines 37-53 the resident's part, 54-75 the notes
  printed on the bedside sign, line 70 the edit mask: open (blank) only in
  the columns of the eight amounts, so the labels and the "cc" units stay as
  the form has them.
- the resident records come from record.py (10234 with the allowance in the
  diet order, 10235 with it only in the nourishment lines, 10236 on 800 cc,
  10237 without any); this script writes them too, so the worksheet made for
  10236 matches its record.
- c/qmt/fluid/mis4/10236F.4: a worksheet already made for resident 10236.
- c/qmt/prog/setup/HYDSet.4: the printer choice, "PDF".

    scripts/demo-data/fluid.py [station folder]   (default: demo/station)
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import record  # noqa: E402  the residents' records

WIDTH = 80
HYD_LINES = 77
RECORD_LINES = 831
FAC_CODE = "4"
SEP = "\xb3"  # the field separator of the forms (code page 437, 179)
H, TL, TR, BL, BR, TD, TU, CROSS, LT, RT = "\xc4\xda\xbf\xc0\xd9\xc2\xc1\xc5\xc3\xb4"

# allowance: (breakfast, lunch, supper), (day, evening, night)
SPLITS = {
    800: ((160, 160, 160), (160, 120, 40)),
    900: ((180, 180, 180), (180, 120, 60)),
    1000: ((200, 200, 200), (200, 140, 60)),
    1100: ((220, 220, 220), (200, 160, 80)),
    1200: ((240, 240, 240), (240, 160, 80)),
    1300: ((260, 260, 260), (240, 180, 100)),
    1400: ((280, 280, 280), (280, 180, 100)),
    1500: ((300, 300, 300), (300, 200, 100)),
    1600: ((320, 320, 320), (320, 200, 120)),
    1700: ((320, 320, 320), (360, 240, 140)),
    1800: ((320, 320, 320), (400, 280, 160)),
    1900: ((320, 320, 320), (440, 320, 180)),
}
# The template keeps each total in three columns, so 1900 cc is the largest
# allowance a row can split (two totals of at most 999 cc).

# Columns of a split row: separators, key, and the eight amounts.
ROW_SEPS = [1, 8, 22, 32, 40, 48, 58, 66, 72, 80]
AMOUNT_COLS = [16, 27, 35, 43, 52, 62, 68, 74]  # diet total, brk, lch, sup, nursing total, day, eve, night
HEADINGS = ["Allow", "Dietary/day", "Brk", "Lch", "Sup", "Nurs/day", "Day", "Eve", "Night"]


# The same line helpers as the records: put text at a column, a framed line.
put, framed = record.put, record.framed


def border(left, mid, right, seps):
    line = H * WIDTH
    line = put(line, seps[0], left)
    line = put(line, seps[-1], right)
    for c in seps[1:-1]:
        line = put(line, c, mid)
    return line


def split_row(allowance):
    (brk, lch, sup), (day, eve, night) = SPLITS[allowance]
    diet, nurs = brk + lch + sup, day + eve + night
    assert diet + nurs == allowance and diet <= 999 and nurs <= 999, allowance
    line = framed(seps=ROW_SEPS)
    line = put(line, 3, str(allowance).ljust(4))
    for col, amount in zip(AMOUNT_COLS, [diet, brk, lch, sup, nurs, day, eve, night]):
        line = put(line, col, str(amount).rjust(3))
    return line


def heading_row():
    line = framed(seps=ROW_SEPS)
    for (a, b), text in zip(zip(ROW_SEPS, ROW_SEPS[1:]), HEADINGS):
        cell = b - a - 1
        line = put(line, a + 1, text.center(cell)[:cell])
    return line


NOTES = [
    "  All fluids count: water, juice, milk, coffee, tea, soup, gelatin,",
    "  ice cream, sherbet and ice chips (ice chips count as half).",
    "  Dietary serves its share on the meal trays; nursing gives the rest with",
    "  the medication passes and between meals, by shift as shown above.",
    "  No water pitcher at the bedside unless the care plan says so.",
    "  Record every intake on the intake and output sheet.",
    "  Tell the charge nurse when the resident asks for more, refuses fluids,",
    "  or shows thirst, dry mouth, swelling or shortness of breath.",
    "",
    "  Questions: the dietitian, extension 214.",
]


def template(title_block):
    lines = [""] * (HYD_LINES + 1)  # lines[1..77]
    lines[1] = "              Fluid Restriction Worksheet for"
    lines[2] = title_block
    lines[3] = "  Standard daily splits of the fluid allowance, in cc"
    lines[4] = ""
    lines[5] = border(TL, TD, TR, ROW_SEPS)
    lines[6] = heading_row()
    lines[7] = border(LT, CROSS, RT, ROW_SEPS)
    for i, allowance in enumerate(sorted(SPLITS)):
        lines[8 + i] = split_row(allowance)
    lines[8 + len(SPLITS)] = border(BL, TU, BR, ROW_SEPS)
    lines[22] = "  Press ReSet after a new diet order: the worksheet is rebuilt from the row"
    lines[23] = "  of the resident's allowance. Amounts typed below print on the bedside sign."
    lines[25] = "  Tab and Shift+Tab move between the fields; Esc saves and closes."
    lines[36] = border(TL, H, TR, [1, 80])
    # The labels keep out of the amounts' open columns (13-16, 58-64), which
    # the mask opens on every line.
    lines[37] = framed((17, "Fluid allowance"), (38, "cc per 24 hours"))
    lines[38] = framed()
    lines[39] = framed((3, "Resident:"))
    lines[40] = framed()
    lines[41] = framed((3, "Diet:"))
    lines[42] = border(LT, TD, RT, [1, 41, 80])
    lines[43] = framed((3, "DIETARY"), (17, "served on the meal trays"), (43, "NURSING"), (65, "given by shift"),
                       seps=(1, 41, 80))
    lines[44] = border(LT, CROSS, RT, [1, 41, 80])
    lines[45] = framed(seps=(1, 41, 80))
    lines[46] = framed((3, "Per day"), (17, " cc"), (45, "Per day"), (61, " cc"), seps=(1, 13, 41, 57, 80))
    lines[47] = framed(seps=(1, 41, 80))
    lines[48] = framed(seps=(1, 41, 80))
    for n, meal, shift in [(49, "Breakfast", "Day shift"), (51, "Lunch", "Evening shift"),
                           (53, "Supper", "Night shift")]:
        lines[n] = framed((3, meal), (16, " cc"), (43, shift), (65, " cc"), seps=(1, 12, 41, 61, 80))
    lines[50] = framed(seps=(1, 41, 80))
    lines[52] = framed(seps=(1, 41, 80))
    for i in range(54, 76):
        note = NOTES[i - 55] if 0 <= i - 55 < len(NOTES) else ""
        lines[i] = framed((2, note)) if note else framed()
    lines[70] = mask_line()
    lines[76] = border(BL, H, BR, [1, 80])
    lines[77] = "  Fluid restriction worksheet; the notes above print on the bedside sign."
    check_mask(lines)
    return "".join(l.ljust(WIDTH)[:WIDTH] + "\r\n" for l in lines[1:])


def check_mask(lines):
    """Every label and unit of the resident's part (lines 37-53) stands in a
    protected column, but the nursing total's "cc" (line 46, columns 62-63):
    the worksheet program writes the shift amounts into those columns of
    lines 49-53, and the mask opens a column on every line."""
    mask = lines[70].ljust(WIDTH)
    for n in range(37, 54):
        for col, ch in enumerate(lines[n].ljust(WIDTH), start=1):
            # The frame's characters lie outside 32-126: no key types over them.
            typed_over = " " < ch <= "~" and mask[col - 1] == " "
            if typed_over and not (n == 46 and col in (62, 63)):
                raise AssertionError(f"line {n} column {col} {ch!r} is open to typing")


# The columns a nurse types the amounts into, as the worksheet program writes
# them: the two totals of line 46 (14-16, 58-60) and the meals and shifts of
# lines 49, 51 and 53 (13-15, 62-64).
FIELD_COLUMNS = sorted({*range(13, 17), *range(58, 61), *range(62, 65)})
# What protects a column of the mask without showing: code 255 draws as a
# blank in the code page, yet is no blank, so the line is an empty line of
# the notes box in the editor and on the bedside sign.
SHUT = "\xff"


def mask_line():
    """Line 70, the edit mask: a blank in a column opens that column of every
    line from 5 on, anything else protects it."""
    line = framed()
    for col in range(2, WIDTH):
        if col not in FIELD_COLUMNS:
            line = put(line, col, SHUT)
    return line


# ---- a worksheet as the program builds it -----------------------------------

def allowance_in(text):
    p = text.upper().find("CC") + 1
    if p > 5:
        before = text[p - 6:p - 1]
    elif p == 5:
        before = text[:4]
    else:
        return ""
    digits = before.replace(" ", "")
    n = int(digits) if digits.isdigit() else 0
    return str(n).ljust(4)[:4] if 400 < n <= 9999 else ""


def worksheet(tmpl, rec):
    rl = [rec[i * 82:(i + 1) * 82] for i in range(RECORD_LINES)]
    name = rl[1][14:39]
    if name[0] == " ":
        name = name[1:] + "   "
    pieces = [rl[7][14:27], rl[7][32:45], rl[7][50:64], rl[7][69:79]] + [rl[n][9:51] for n in (19, 20, 21)]
    diet = ""
    for p in pieces:
        if "  " in p:
            p = p[: p.index("  ") + 1]
        if p.strip():
            diet += " " + p
    amt = allowance_in(diet)
    for n in range(49, 70):
        if amt:
            break
        amt = allowance_in(rl[n])
    tl = [tmpl[i * 82:i * 82 + 80] for i in range(HYD_LINES)]
    out = []
    split = None
    for i in range(1, HYD_LINES + 1):
        t = tl[i - 1]
        if i == 1:
            t = ("              Fluid Restriction Worksheet for " + name).ljust(80)[:80]
        if t[2:6] == amt:
            split = [t[c - 1:c + 2] for c in AMOUNT_COLS]
        if i == 37 and amt:
            t = put(t, 33, amt)
        if i == 39:
            t = put(t, 13, name.ljust(36)[:36])
        if i == 41:
            t = put(t, 9, diet.ljust(69)[:69])
        if split:
            if i == 46:
                t = put(put(t, 14, split[0] + " cc "), 58, split[4] + " cc ")
            for n, a, b in [(49, 1, 5), (51, 2, 6), (53, 3, 7)]:
                if i == n:
                    t = put(put(t, 13, split[a] + " cc"), 62, split[b] + " cc")
        out.append(t + "\r\n")
    return "".join(out)


def write(root, rel, text):
    path = os.path.join(root, *rel.split("/"))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(text.encode("latin-1"))


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "demo", "station")
    hyd4 = template("              Maple Grove Care Center: Dietary and Nursing")
    hyd1 = template("")
    assert len(hyd4) == len(hyd1) == HYD_LINES * 82
    write(root, "c/qmt/fluidtpl/hyd.4", hyd4)
    write(root, "c/qmt/fluidtpl/hyd.1", hyd1)
    records = record.records()
    for rid, text in records.items():
        assert len(text) == RECORD_LINES * 82
        write(root, f"c/qmt/resdata/data{FAC_CODE}/{rid}.~{FAC_CODE}", text)
    write(root, f"c/qmt/fluid/mis{FAC_CODE}/10236F.{FAC_CODE}", worksheet(hyd4, records["10236"]))
    write(root, f"c/qmt/prog/setup/HYDSet.{FAC_CODE}", "PDF".ljust(100))


if __name__ == "__main__":
    main()
