#!/usr/bin/env python3
"""Writes the resident record program's demo files into the demo station.

- c/qmt/ref/templ.4 and ctempl.4: the Bedfolio record template and the
  condensed summary template, 831 lines of 80 characters and CR LF. Fields are
  blanks, 179 stands between fields, every dated entry line holds "  -  -  " in
  columns 2-9 (its dashes are protected), and 196 stands in column 3 of each
  section's bottom line.
- c/qmt/resdata/data4/<id>.~4: the residents' records built on the template:
  10234-10237 (what the worksheet program reads: room, name, diet order, tube
  feeding, nourishments), 10234 with entries in every section, and 10238 fed by
  tube only.
- c/qmt/respics/10234.jpg and 10235.bmp: resident pictures, drawn here.
- c/qmt/mds/RMDS4/10234M.4: the MDS marker of resident 10234.
- c/qmt/roster/sfl1.4, sfl2.4, sfl3.4: the rosters of the setup file's three
  units (12, 8 and 6 positions), records of 120 characters and CR LF: the
  resident id in columns 33-39 and the status and alert columns (8, 81-86,
  88-90, 92-94, 96-98) as the resident's record line 4 holds them. Unit 1
  holds 10234 at position 3 as the setup file says, the other demo residents,
  empty positions and 10299, who has no record file.

fluid.py takes its records from here.

    scripts/demo-data/record.py [station folder]   (default: demo/station)
"""
import os
import struct
import sys

WIDTH = 80
LINES = 831
FAC_CODE = "4"
BAR = "\xb3"  # 179
H = "\xc4"    # 196
TL, TR, BL, BR, LT, RT = "\xda\xbf\xc0\xd9\xc3\xb4"
NO_DATE = "  -  -  "


def put(line, col, text):
    """text into a line of WIDTH characters at 1-based column col."""
    line = line.ljust(WIDTH)
    assert col >= 1 and col + len(text) - 1 <= WIDTH, (col, text)
    return line[: col - 1] + text + line[col - 1 + len(text):]


def framed(*parts, seps=(1, 80)):
    line = " " * WIDTH
    for c in seps:
        line = put(line, c, BAR)
    for col, text in parts:
        line = put(line, col, text)
    return line


def top(title):
    return put(TL + H * 78 + TR, 3, " " + title + " ")


def bottom():
    # 196 in column 3 marks the line below a section's entries.
    return BL + H * 78 + BR


# ---- the template ------------------------------------------------------------

# Sections: (first line, last line, title, first dated line or None, entry labels)
DATED = [(75, 126), (131, 150), (266, 330), (335, 394), (398, 458), (599, 724)]
SECTIONS = [
    (27, 33, "Care Plan Schedule"),
    (41, 48, "Diagnoses"),
    (49, 70, "Likes, Dislikes and Nourishments"),
    (130, 151, "Labs"),
    (263, 331, "Skin"),
    (332, 395, "Vital Signs"),
    (396, 459, "BMs"),
    (597, 725, "Meals and Intake/Output"),
    (753, 766, "Shift Report"),
    (767, 769, "Allergies"),
    (808, 814, "Medication Interactions"),
]


def dated(n):
    return any(a <= n <= b for a, b in DATED)


def template_lines(title):
    l = [" " * WIDTH for _ in range(LINES + 1)]  # l[1..831]
    l[1] = put(" " * WIDTH, 2, "BEDFOLIO  " + title)
    l[2] = put(put(put(put(put(" " * WIDTH, 1, "Rm:"), 11, "Nm:"), 54, "Age:"), 63, "Sex:"), 69, "Ht:")
    l[3] = framed((2, "Status"), seps=())
    l[4] = put(put(put(put(put(put(" " * WIDTH, 2, "Adm:"), 24, "Usual Wt:"), 40, "St:"), 46, "Fd:"), 52, "Ms:"), 59, "Al:")
    l[6] = put(" " * WIDTH, 2, "Phy:")
    l[7] = bottom()
    l[8] = put(put(put(put(" " * WIDTH, 2, "Diet Ord"), 29, BAR), 47, BAR), 66, BAR)
    for n in range(9, 14):
        l[n] = framed((2, "Hx"), seps=(1, 10, 80))
    # The requirement lines as the calculator reads and writes them: line 15
    # two energy adjustments (11-15, 19-23) and the actual-weight mark
    # (25-26); lines 16-18 energy, protein and fluid (from 11), the factor
    # (50-53) and the equation (from 55); line 18 the fluid factor (8-9) and
    # the body mass index (70-73); 17 and 18 the adjustments as typed (75-79).
    l[14] = put(put(put(put(" " * WIDTH, 2, "Requirements"), 29, "Tube fd"), 50, "Fctr"), 55, "Harris-Benedict")
    l[15] = put(put(put(" " * WIDTH, 2, "Adjust"), 16, "and"), 28, "<x: actual wt")
    l[16] = put(put(put(" " * WIDTH, 2, "Energy"), 18, "kcal"), 42, "Activ")
    l[17] = put(put(put(" " * WIDTH, 2, "Prot"), 17, "g"), 42, "Stress")
    l[18] = put(put(put(put(" " * WIDTH, 2, "Fluid"), 18, "ml"), 42, "Prot/kg"), 66, "BMI")
    l[19] = put(" " * WIDTH, 2, "Tube Feeding / TPN")
    for n in (20, 21, 22):
        l[n] = put(put(" " * WIDTH, 2, "TF:"), 53, BAR)
    l[23] = put(" " * WIDTH, 2, "Rate")
    for a, b, name in SECTIONS:
        l[a] = top(name)
        l[b] = bottom()
        for n in range(a + 1, b):
            l[n] = framed()
    for n in range(28, 33):
        l[n] = framed((2, "CP"), seps=(1, 10, 80))
    l[36] = put(put(put(put(" " * WIDTH, 2, "CarePln"), 27, "Hospice"), 47, "ST"), 58, "Meds Up")
    l[37] = put(put(put(put(" " * WIDTH, 30, "PT"), 41, "VD"), 50, "OT"), 59, "VCF")
    l[71] = top("Weights")
    # The IBW line: low (8-13) and high (16-22) bound, "." in 26 for a range
    # set by hand, frame S/M/L (34), amputation % (36-42), usual (49-53) and
    # other weight (61-65), %IBW (71-75), a mark in 79 for the weight basis.
    l[72] = framed((2, "IBW"), (14, "-"), (23, "lb"), (28, "Frame"), (35, BAR), (43, "%Amp"), (47, "Us"), (55, "Other"),
                   (66, "%IBW"), (76, "Wt"))
    # The weights' columns: date 2-9, pounds 11-15, flag 16, change % 18-22,
    # kilograms 24-28, change in pounds 33-48, 30-, 90- and 180-day % 53-59,
    # 61-67, 69-75.
    l[73] = framed((2, "Date"), (11, "Lbs"), (16, "F"), (18, "Chg%"), (24, "Kg"), (33, "Change"),
                   (53, "30 day"), (61, "90 day"), (69, "180 day"))
    l[74] = framed((2, H * 8), (11, H * 5), (16, H), (18, H * 5), (24, H * 5), (33, H * 16),
                   (53, H * 7), (61, H * 7), (69, H * 7))
    l[127] = bottom()
    l[128] = put(" " * WIDTH, 8, "Current weight")
    l[129] = bottom()
    l[151] = bottom()
    for n in range(152, 167):
        l[n] = framed((2, "Risk item %d" % (n - 151)), seps=(1, 67, 80))
    l[152] = framed((2, "Month"), seps=(1, 67, 80))
    l[153] = framed((2, "Day"), seps=(1, 67, 80))
    l[154] = framed((2, "Year"), seps=(1, 67, 80))
    l[167] = bottom()
    l[233] = put(" " * WIDTH, 2, "Restraint")
    l[241] = put(" " * WIDTH, 2, "Catheter")
    l[251] = put(" " * WIDTH, 2, "Facility acquired")
    l[257] = put(" " * WIDTH, 2, "Restorative program")
    l[264] = framed((2, "Date"), (11, "Site / stage / size / treatment"))
    l[334] = framed((2, "Date"), (11, "Temp  Pulse  Resp  BP"))
    l[397] = framed((2, "Date"), (11, "BMs"))
    l[596] = put(" " * WIDTH, 2, "TF intake totals")
    l[598] = framed((2, "Date"), (11, "Meal %  Intake  Output"))
    for n in range(1, LINES + 1):
        if dated(n):
            l[n] = framed((2, NO_DATE), seps=(1, 10, 80))
    # The first weight line carries the columns' separators to the right, in
    # columns the weight entry never writes; the point of the pounds stands
    # in column 14, so a weight is typed around it.
    l[75] = framed((2, NO_DATE), (14, "."), (31, BAR), (51, BAR), (60, BAR), (68, BAR), seps=(1, 10, 80))
    for n in range(76, 127):
        l[n] = l[75]
    l[767] = top("Allergies")
    tube_feeding_and_labs(l)
    # Lines 48 and 70 hold diagnosis slots 7 and 14 and medication slots 6
    # and 12: side bars only, no frame bottom over the slots.
    l[48] = framed()
    l[70] = framed()
    return l


def tube_feeding_and_labs(l):
    """The tube-feeding lines' expression and result columns, the intake line
    they total into, and the labs' column heads with the phenytoin marker."""
    # Line 20: formula number at 5-8; lines 21-22: the formula and flush
    # volumes as "a op b op c" at 53-70 and their result at 73-79.
    l[20] = put(put(put(put(put(put(put(l[20], 9, BAR), 52, BAR), 53, "rate"), 58, "x"), 60, "hrs"), 65, "+"), 67, "add")
    l[20] = put(l[20], 73, "ml/day")
    l[21] = put(put(put(" " * WIDTH, 2, "Vol"), 52, BAR), 71, "=")
    l[22] = put(put(put(" " * WIDTH, 2, "Fls"), 52, BAR), 71, "=")
    # Lines 24-26: dextrose, amino acids and lipids, the percentage at 48-51,
    # the grams at 73-78; line 26 also shows the dextrose volume at 33-37.
    for n, label in ((24, "Dextrose"), (25, "Amino acids"), (26, "Lipids")):
        l[n] = put(put(put(put(put(" " * WIDTH, 2, label), 44, "pct"), 52, BAR), 71, "="), 80, "g")
    l[26] = put(l[26], 20, "dextrose ml")
    # Line 596: the flush and formula volumes of the three shifts and their total.
    l[596] = put(put(" " * WIDTH, 2, "TF flush"), 32, "feed")
    # Line 130: the labs' column heads; DILAN at 74-78 flags the phenytoin level.
    for col, head in zip(LAB_COLUMNS + [68, 74], LAB_NAMES + ["OSM", "DILAN"]):
        l[130] = put(l[130], col, head)
    # Line 598: what the meal and intake rows hold.
    l[598] = framed((2, "Date"), (11, "Meal%"), (17, "Oral by shift"), (38, "Tube by shift"), (53, "Total"),
                    (59, "Output by shft"), (74, "Total"))


# The ten results of a lab line: first columns and names (the range file
# keeps each limit in the same columns).
LAB_COLUMNS = [11, 16, 22, 28, 34, 40, 46, 51, 56, 62]
LAB_WIDTHS = [4, 4, 3, 4, 4, 3, 3, 3, 4, 4]
LAB_NAMES = ["ALB", "PAB", "HCT", "GLU", "BUN", "CRE", "K", "WBC", "NA", "CHL"]


def lab_fields(values):
    """(column, text) pairs of a lab line's (or a limit record's) ten values."""
    out = []
    for col, width, v in zip(LAB_COLUMNS, LAB_WIDTHS, values):
        assert len(v) <= width, (col, v)
        out.append((col, v.ljust(width)))
    return out


# Fictional normal ranges: men's low and high, women's low and high.
LAB_RANGES = {
    "4": [["3.5", "16", "40", "70", "8", ".7", "3.5", "4.0", "135", "140"],
          ["5.0", "40", "50", "110", "23", "1.3", "5.0", "11", "145", "200"],
          ["3.5", "16", "36", "70", "7", ".6", "3.5", "4.0", "135", "140"],
          ["5.0", "40", "46", "110", "20", "1.1", "5.0", "11", "145", "200"]],
    "1": [["3.4", "15", "39", "65", "7", ".6", "3.4", "3.8", "134", "130"],
          ["5.2", "42", "52", "115", "25", "1.4", "5.2", "11", "146", "210"],
          ["3.4", "15", "35", "65", "6", ".5", "3.4", "3.8", "134", "130"],
          ["5.2", "42", "47", "115", "21", "1.2", "5.2", "11", "146", "210"]],
}


def lab_range_file(code):
    """nlab: five heading records, then the limits in records 6-9."""
    rows = [" " * WIDTH for _ in range(9)]
    rows[0] = put(rows[0], 2, f"LAB NORMAL RANGES  set {code}")
    rows[2] = put(rows[2], 2, "Test")
    for col, name in zip(LAB_COLUMNS, LAB_NAMES):
        rows[2] = put(rows[2], col, name)
    for i, (label, limits) in enumerate(zip(["Men low", "Men high", "Women lo", "Women hi"], LAB_RANGES[code])):
        rows[5 + i] = put(rows[5 + i], 1, label)
        for col, text in lab_fields(limits):
            rows[5 + i] = put(rows[5 + i], col, text)
    return "".join(r.ljust(WIDTH)[:WIDTH] + "\r\n" for r in rows)


# Fictional tube-feeding formulas: name, kcal per ml, protein g per litre,
# free water ml per litre.
FORMULAS = [
    ("NUTRIVA STANDARD 1.0", "1.0", "40", "840"),
    ("NUTRIVA FIBER 1.2", "1.2", "55.5", "810"),
    ("NUTRIVA PLUS 1.5", "1.5", "65", "780"),
    ("NUTRIVA DENSE 2.0", "2.0", "84", "710"),
    ("RENOVIA 1.8", "1.8", "81", "730"),
    ("GLYCENTA 1.0", "1.0", "42", "850"),
]
FORMULA_WIDTH = 178  # records of 180 with CR LF


def formula_file():
    """drovik: four heading records, then formula n in record n + 4."""
    heads = ["TUBE FEEDING FORMULAS", "", put(put(put(put(" " * 60, 1, "Name"), 33, "kcal"), 38, "Prot"), 56, "Water"),
             put(put(put(" " * 60, 33, "/ml"), 38, "g/l"), 56, "ml/l")]
    rows = [h.ljust(FORMULA_WIDTH) for h in heads]
    for n, (name, kcal, protein, water) in enumerate(FORMULAS, 1):
        r = " " * FORMULA_WIDTH
        for col, width, text in ((1, 30, name), (33, 4, kcal), (38, 5, protein), (56, 5, water)):
            assert len(text) <= width
            r = r[:col - 1] + text.ljust(width) + r[col - 1 + width:]
        rows.append(r)
    return "".join(r + "\r\n" for r in rows)


def text_of(lines):
    out = "".join(line.ljust(WIDTH)[:WIDTH] + "\r\n" for line in lines[1:])
    assert len(out) == LINES * 82
    return out


def condensed_lines():
    l = [" " * WIDTH for _ in range(LINES + 1)]
    l[1] = put(" " * WIDTH, 2, "CONDENSED SUMMARY")
    l[2] = top("Resident")
    l[40] = bottom()
    return l


# ---- residents ---------------------------------------------------------------

RESIDENTS = {
    # id: room, name, age, sex, height, diet order fields (cols 15, 33, 51, 70), {line: (col, text)}
    "10234": ("112-A", "Eleanor Whitfield", 84, "F", "62",
              ["MECH SOFT NAS", "1500CC FLUID ", "RESTRICTION", ""],
              {50: (11, "Likes: hot tea with lemon, oatmeal, vanilla ice cream"),
               52: (11, "Juice 240cc at 10 am"),
               56: (11, "Dislikes: fish, spicy foods")}),
    "10235": ("118-B", "Harold Brennan", 79, "M", "70",
              ["NO ADDED SALT", "2 GM NA", "", ""],
              {50: (11, "Likes: coffee, toast, soups"),
               52: (11, "Juice 240cc at med pass"),
               60: (11, "FLUID RESTRICTION 1200 CC PER DAY, MD ORDER 12-02-26")}),
    "10236": ("121-A", "Margaret Osei", 88, "F", "64",
              ["RENAL 2GM NA ", "800 cc FLUID ", "RESTRICTION", ""],
              {50: (11, "Likes: applesauce, rice, sherbet"),
               54: (11, "Nourishment: renal shake 120cc at HS")}),
    "10237": ("125-B", "Walter Kaminski", 91, "M", "68",
              ["REGULAR", "THIN LIQUIDS", "", ""],
              {50: (11, "Likes: prunes, oatmeal, milk"),
               55: (11, "Prune juice 120cc at breakfast")}),
    "10238": ("130-A", "Rosa Delgado", 76, "F", "60",
              ["NPO", "", "", ""],
              {50: (11, "NPO: mouth care every shift"),
               20: (10, "JEVITY 1.2 AT 60CC/HR X 20 HRS"),
               21: (10, "FREE WATER 200CC Q6H"),
               22: (10, "FLUSH 30CC BEFORE AND AFTER MEDS")}),
}

# Resident 10234's entries in every section.
FULL_ENTRIES = {
    4: [(7, "11-02-25"), (34, "142"), (43, "LTC"), (49, "IND"), (55, "ORL"), (63, "Y"), (65, "      ")],
    6: [(10, "Dr. Amos Reed")],
    9: [(2, "11-02-25"), (11, "Admitted on regular diet, chewing difficulty")],
    10: [(2, "03-15-26"), (11, "Changed to mechanical soft, no added salt")],
    16: [(50, "1.2")],
    17: [(50, "1.0")],
    18: [(8, "30"), (50, "0.8")],
    28: [(2, "12-01-26"), (11, "Quarterly care plan review")],
    36: [(10, "11-20-26"), (36, "        "), (56, "10-05-26"), (65, "12-01-26")],
    37: [(36, "09-14-26"), (45, "12-01-26"), (56, "09-30-26"), (65, "12-01-26")],
    72: [(9, "115"), (17, "140")],
    128: [(2, "145.0")],
    152: [(69, "12")], 153: [(69, "01")], 154: [(69, "26")],
    156: [(69, "Y")], 157: [(69, "N")], 159: [(69, "Y")],
    # Coded skin entries: "x" in column 11, the stage in column 25.
    266: [(2, "11-20-26"), (11, "x"), (13, "Sacrum"), (25, "1"), (27, "2 x 2 cm, barrier cream")],
    267: [(2, "12-05-26"), (11, "Sacrum healed")],
    268: [(2, "12-09-26"), (11, "x"), (13, "L heel"), (25, "2"), (27, "1.5 x 1 cm, foam dressing")],
    335: [(2, "12-01-26"), (11, "98.4  76  18  132/78")],
    336: [(2, "12-08-26"), (11, "98.1  72  16  128/74")],
    398: [(2, "12-07-26"), (11, "1 formed")],
    599: [(2, "12-10-26"), (11, "B 75%  L 50%  S 100%  1320cc")],
    600: [(2, "12-11-26"), (11, "B 100% L 75%  S 75%   1410cc")],
    754: [(3, "Ate well at supper, asked for extra tea")],
    768: [(3, "PENICILLIN, SHELLFISH")],
    809: [(3, "METFORMIN: take with meals")],
}

# Sizes for the ideal-body-weight and requirement calculators: (line, column,
# text). 10235 has a large frame and an energy adjustment, 10236 a small frame
# and a below-knee amputation (-5.9 %), 10237 a usual weight marked in column
# 79 as the basis of his range.
SIZE_ENTRIES = {
    "10235": [(72, 34, "L"), (128, 2, "176"), (15, 11, "+200"), (16, 50, "1.3"), (17, 50, "1.2"), (18, 50, "1.0")],
    "10236": [(72, 34, "S"), (72, 36, "-5.9"), (128, 2, "118"), (16, 50, "1.2"), (17, 50, "1.0"), (18, 50, "1.2")],
    "10237": [(72, 49, "165"), (72, 79, "X"), (128, 2, "158"), (16, 50, "1.2"), (17, 50, "1.0"), (18, 50, "1.0")],
}


# The tube-fed resident's formula, volumes and weight; meal and intake rows,
# the last one still to be totalled and dated.
MORE_ENTRIES = {
    "10238": {20: [(5, "2")],
              21: [(53, "60"), (58, "x"), (60, "20")],
              22: [(53, "30"), (58, "x"), (60, "6")],
              128: [(2, "118")]},
    # Nourishments in both halves of lines 50-63 (left 2-33 dated at 35-41,
    # right 43-72 dated at 73-79), some already dated.
    "10236": {51: [(43, "Renal shake 120cc"), (73, "D-01-26")],
              52: [(43, "Sherbet 1/2 cup")],
              58: [(2, "Rice pudding 1/2 cup"), (35, "N-20-26")],
              59: [(2, "Applesauce 4oz")],
              60: [(2, "Cranberry juice 120cc"), (35, "D-02-26")],
              61: [(43, "Graham crackers 2")],
              599: [(2, "12-08-26"), (11, "75"), (17, "240"), (22, "120"), (27, "60"), (53, "420"),
                    (59, "300"), (64, "250"), (69, "150"), (74, "700")],
              600: [(2, "12-09-26"), (11, "50"), (17, "180"), (22, "240"), (27, "120"), (53, "540"),
                    (59, "250"), (64, "300"), (69, "100"), (74, "650")],
              601: [(11, "100"), (17, "240"), (22, "240"), (27, "90"), (59, "350"), (64, "200"), (69, "125")]},
}


# 10234 has been weighed monthly since 09-01-22, her weights reaching line
# 124: the newest, just typed, is about 6 % below the month before, so Enter
# on it flags a 30-day loss and raises the "L" alert; F2 finds line 125 free.
# Her labs fill the labs section, so F4 tells it is full.
WEIGHTS_10234 = [152, 151.5, 152, 151, 150.5, 151, 150, 150, 149.5, 150, 149, 149.5,
                 149, 148.5, 149, 148, 148, 147.5, 148, 147, 147.5, 147, 146.5, 147,
                 146.5, 146, 146.5, 146, 145.5, 146, 145.5, 145, 145.5, 145, 145.5, 146,
                 145.5, 146, 146.5, 146, 146.5, 147, 146.5, 146, 146.5, 146, 145.5, 146,
                 145, 136.5]
for i, weight in enumerate(WEIGHTS_10234):
    year, month = 22 + (8 + i) // 12, (8 + i) % 12 + 1
    FULL_ENTRIES[75 + i] = [(2, "%02d-01-%02d" % (month, year)), (11, "%5.1f" % weight)]
assert 75 + len(WEIGHTS_10234) - 1 == 124

# 10236 weighs steadily about 120 lb; one old entry, 05-01-26, was typed out
# of line. Enter on any of her weights flags that old line again, but only an
# entry at the caret raises an alert, and line 128 stays her newest weight.
WEIGHTS_10236 = [("02-01-26", "120.0"), ("03-01-26", "119.5"), ("04-01-26", "120.5"), ("05-01-26", "112.0"),
                 ("06-01-26", "120.0"), ("07-01-26", "119.5"), ("08-01-26", "120.5"), ("09-01-26", "120.0"),
                 ("10-01-26", "119.5"), ("11-01-26", "120.0"), ("12-01-26", "120.5")]
# Alternate panels of albumin, prealbumin and hematocrit, and of albumin, BUN
# and creatinine; the last two lines are full panels (with the phenytoin level).
LABS_10234 = []
for i, (alb, second, third) in enumerate([
        ("3.9", "24", "38"), ("3.8", "18", ".9"), ("3.8", "23", "38"), ("3.7", "19", "1.0"), ("3.8", "22", "37"),
        ("3.7", "20", "1.0"), ("3.6", "21", "37"), ("3.7", "19", "1.0"), ("3.6", "21", "37"), ("3.6", "21", "1.0"),
        ("3.5", "20", "36"), ("3.6", "20", "1.1"), ("3.5", "20", "36"), ("3.5", "21", "1.1"), ("3.5", "19", "36"),
        ("3.4", "22", "1.1"), ("3.5", "19", "36"), ("3.4", "22", "1.1")]):
    LABS_10234.append(lab_fields([alb, second, third] if i % 2 == 0 else [alb, "", "", "", second, third]))
LABS_10234 += [lab_fields(["3.4", "18", "35", "128", "22", "1.0", "4.1", "7.5", "141", "182"]) + [(74, "8.5")],
               lab_fields(["3.5", "20", "37", "96", "18", ".9", "4.3", "6.8", "139", "175"]) + [(74, "14")]]
LAB_DATES_10234 = ["%02d-15-%02d" % ((10 + 2 * i) % 12 + 1, 23 + (10 + 2 * i) // 12) for i in range(18)] + \
    ["11-15-26", "12-01-26"]
for i, (date, lab) in enumerate(zip(LAB_DATES_10234, LABS_10234)):
    FULL_ENTRIES[131 + i] = [(2, date)] + lab
assert 131 + len(LABS_10234) - 1 == 150

def record(tmpl_lines, rid):
    room, name, age, sex, height, diet, extra = RESIDENTS[rid]
    l = list(tmpl_lines)
    l[2] = put(put(put(put(put(l[2], 5, room.ljust(6)), 15, name.ljust(25)[:25]), 59, str(age).ljust(3)), 67, sex),
               73, height.ljust(5))
    for col, width, text in zip([15, 33, 51, 70], [13, 13, 14, 10], diet):
        assert len(text) <= width
        l[8] = put(l[8], col, text.ljust(width))
    if rid == "10238":
        l[8] = put(l[8], 11, "99 ")
    for n, (col, text) in extra.items():
        l[n] = put(l[n], col, text)
    if rid == "10236":
        for i, (date, weight) in enumerate(WEIGHTS_10236):
            l[75 + i] = put(put(l[75 + i], 2, date), 11, weight)
        l[128] = put(l[128], 2, WEIGHTS_10236[-1][1])
    for n, fields in MORE_ENTRIES.get(rid, {}).items():
        for col, text in fields:
            l[n] = put(l[n], col, text)
    if rid == "10234":
        for n, fields in FULL_ENTRIES.items():
            for col, text in fields:
                l[n] = put(l[n], col, text)
    for n, col, text in SIZE_ENTRIES.get(rid, []):
        l[n] = put(l[n], col, text)
    for n, fields in PICKED.get(rid, []):
        for col, text in fields:
            l[n] = put(l[n], col, text)
    return text_of(l)


# ---- diagnosis and medication pick lists --------------------------------------

# The diagnosis list ICD911.VKT: a code in the ICD-9-CM form (columns 1-8) and
# a short description (columns 10-35), sorted by description.
DIAGNOSES = [
    ("331.0", "ALZHEIMER DISEASE"), ("280.9", "ANEMIA IRON DEFICIENCY"), ("300.00", "ANXIETY STATE"),
    ("427.31", "ATRIAL FIBRILLATION"), ("600.00", "BENIGN PROSTATE ENLARGEMENT"), ("496", "CHRONIC AIRWAY OBSTRUCTION"),
    ("585.9", "CHRONIC KIDNEY DISEASE"), ("428.0", "CONGESTIVE HEART FAILURE"), ("564.00", "CONSTIPATION"),
    ("414.00", "CORONARY ARTERY DISEASE"), ("707.07", "DECUBITUS ULCER HEEL"), ("707.03", "DECUBITUS ULCER SACRUM"),
    ("276.51", "DEHYDRATION"), ("294.20", "DEMENTIA WITHOUT BEHAVIOR"), ("311", "DEPRESSIVE DISORDER"),
    ("250.01", "DIABETES TYPE 1 CONTROLLED"), ("250.00", "DIABETES TYPE 2 CONTROLLED"),
    ("250.40", "DIABETES WITH KIDNEY DISEASE"), ("250.60", "DIABETES WITH NERVE DAMAGE"),
    ("707.15", "DIABETIC FOOT ULCER"), ("787.20", "DYSPHAGIA"), ("530.81", "ESOPHAGEAL REFLUX"),
    ("783.7", "FAILURE TO THRIVE ADULT"), ("820.8", "FRACTURE NECK OF FEMUR"), ("531.90", "GASTRIC ULCER"),
    ("274.9", "GOUT"), ("272.0", "HIGH CHOLESTEROL"), ("401.9", "HYPERTENSION"), ("244.9", "HYPOTHYROIDISM"),
    ("707.10", "LEG ULCER CHRONIC"), ("263.9", "MALNUTRITION PROTEIN CALORIE"), ("715.90", "OSTEOARTHRITIS"),
    ("733.00", "OSTEOPOROSIS"), ("332.0", "PARKINSON DISEASE"), ("533.90", "PEPTIC ULCER"), ("486", "PNEUMONIA"),
    ("707.00", "PRESSURE ULCER UNSPECIFIED"), ("438.9", "STROKE LATE EFFECTS"), ("599.0", "URINARY TRACT INFECTION"),
    ("783.21", "WEIGHT LOSS ABNORMAL"),
]

# The medication list Meds: four heading lines, then a generic name (columns
# 6-19) on lines 5, 7, 9, ... with a note line under each.
MEDICATIONS = [
    ("ACETAMINOPHEN", "pain or fever; no more than 3 g a day"),
    ("ALLOPURINOL", "gout; plenty of fluids"),
    ("AMLODIPINE", "blood pressure; ankle swelling possible"),
    ("ASPIRIN", "low dose; give with food"),
    ("ATORVASTATIN", "cholesterol; evening dose"),
    ("CALCIUM CARB", "bone health; apart from iron and thyroid pills"),
    ("CARBIDOPA-LEVO", "Parkinson; protein meals may slow it"),
    ("DOCUSATE", "stool softener; fluids help"),
    ("DONEPEZIL", "memory; may lower appetite"),
    ("FUROSEMIDE", "water pill; watch potassium and weight"),
    ("GABAPENTIN", "nerve pain; drowsiness"),
    ("GLIPIZIDE", "diabetes; give before breakfast, watch lows"),
    ("LEVOTHYROXINE", "thyroid; empty stomach, same time daily"),
    ("LISINOPRIL", "blood pressure; watch potassium"),
    ("LORAZEPAM", "anxiety; fall risk"),
    ("MEMANTINE", "memory; dizziness possible"),
    ("METFORMIN", "diabetes; with meals"),
    ("METOPROLOL", "heart rate and pressure; check pulse"),
    ("OMEPRAZOLE", "reflux; before breakfast"),
    ("POTASSIUM CL", "supplement; with a full glass of water"),
    ("SENNA", "laxative; at bedtime"),
    ("SERTRALINE", "mood; appetite may change"),
    ("SIMVASTATIN", "cholesterol; no grapefruit juice"),
    ("TAMSULOSIN", "prostate; dizziness on standing"),
    ("WARFARIN", "blood thinner; keep vitamin K foods steady"),
]


def icd_text():
    assert [d for _, d in DIAGNOSES] == sorted(d for _, d in DIAGNOSES)
    return "".join(put(put(" " * 42, 1, code), 10, text)[:42] + "\r\n" for code, text in DIAGNOSES)


def meds_text():
    heads = ["  MEDICATION REFERENCE LIST - Maple Grove Care Center",
             "  Generic name   Use and dietary note",
             "  " + "-" * 60,
             ""]
    lines = list(heads)
    for name, note in MEDICATIONS:
        assert len(name) <= 14
        lines.append(put(" " * WIDTH, 6, name))
        lines.append(put(" " * WIDTH, 8, note))
    return "".join(line.ljust(WIDTH)[:WIDTH] + "\r\n" for line in lines)


def dx_slot(slot, description):
    """Diagnosis slot 1-14 holding the list's entry of that description."""
    n = [d for _, d in DIAGNOSES].index(description) + 1
    code = DIAGNOSES[n - 1][0]
    line, (num, cod, txt, width) = (41 + slot, (2, 7, 16, 26)) if slot <= 7 else (34 + slot, (43, 48, 57, 23))
    return line, [(num, str(n).ljust(4)), (cod, code.ljust(8)), (txt, description.ljust(width)[:width])]


def med_slot(slot, name):
    """Medication slot 1-12 holding the list's entry of that name."""
    n = [m for m, _ in MEDICATIONS].index(name) + 1
    line, (num, txt) = (64 + slot, (43, 47)) if slot <= 6 else (58 + slot, (62, 66))
    return line, [(num, str(n).ljust(3)), (txt, name.ljust(14))]


# Filled slots of the residents; the others stay blank.
PICKED = {
    "10234": [dx_slot(1, "HYPERTENSION"), dx_slot(2, "DEMENTIA WITHOUT BEHAVIOR"),
              dx_slot(8, "DIABETES TYPE 2 CONTROLLED"),
              med_slot(1, "LISINOPRIL"), med_slot(2, "METFORMIN"), med_slot(7, "DONEPEZIL")],
    "10236": [dx_slot(1, "CHRONIC KIDNEY DISEASE"), dx_slot(2, "HYPERTENSION"), dx_slot(3, "ANEMIA IRON DEFICIENCY"),
              dx_slot(8, "CONGESTIVE HEART FAILURE"),
              med_slot(1, "FUROSEMIDE"), med_slot(2, "AMLODIPINE"), med_slot(3, "CALCIUM CARB")],
}


# ---- pictures ----------------------------------------------------------------

def portrait(w, h, shirt):
    """RGB rows of a simple head-and-shoulders drawing."""
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            dx, dy = (x - w / 2) / (w * 0.22), (y - h * 0.38) / (h * 0.2)
            body = ((x - w / 2) / (w * 0.42)) ** 2 + ((y - h * 1.02) / (h * 0.4)) ** 2 < 1
            if dx * dx + dy * dy < 1:
                px = (236, 196, 160)
            elif dx * dx + ((y - h * 0.28) / (h * 0.2)) ** 2 < 1.3 and y < h * 0.34:
                px = (200, 200, 205)  # hair
            elif body:
                px = shirt
            else:
                px = (214, 228, 240)
            row.append(px)
        rows.append(row)
    return rows


def bmp(rows):
    h, w = len(rows), len(rows[0])
    pad = (4 - (w * 3) % 4) % 4
    # Rows bottom up, each left to right in blue, green, red.
    data = b"".join(b"".join(bytes((px[2], px[1], px[0])) for px in row) + b"\0" * pad for row in reversed(rows))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + data


# A baseline JPEG (4:4:4, the standard tables), so the ".jpg" picture is one.
ZIGZAG = [0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5, 12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6, 7, 14,
          21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60,
          61, 54, 47, 55, 62, 63]
Q_LUMA = [16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55, 14, 13, 16, 24, 40, 57, 69, 56, 14, 17, 22,
          29, 51, 87, 80, 62, 18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113, 92, 49, 64, 78, 87, 103,
          121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99]
Q_CHROMA = [17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99,
            99, 99, 99, 99, 99] + [99] * 32
DC_LUMA = ([0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0], list(range(12)))
DC_CHROMA = ([0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0], list(range(12)))
AC_LUMA = ([0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d], bytes.fromhex(
    "01020300041105122131410613516107227114328191a1082342b1c11552d1f02433627282090a161718191a25262728292a3435363738393a"
    "434445464748494a535455565758595a636465666768696a737475767778797a838485868788898a92939495969798999aa2a3a4a5a6a7a8a9"
    "aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae1e2e3e4e5e6e7e8e9eaf1f2f3f4f5f6f7f8f9fa"))
AC_CHROMA = ([0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77], bytes.fromhex(
    "000102031104052131061241510761711322328108144291a1b1c109233352f0156272d10a162434e125f11718191a262728292a35363738"
    "393a434445464748494a535455565758595a636465666768696a737475767778797a82838485868788898a92939495969798999aa2a3a4a5a6"
    "a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae2e3e4e5e6e7e8e9eaf2f3f4f5f6f7f8f9fa"))


def huffman_codes(table):
    counts, symbols = table
    codes, code, k = {}, 0, 0
    for length in range(1, 17):
        for _ in range(counts[length - 1]):
            codes[symbols[k]] = (code, length)
            code += 1
            k += 1
        code <<= 1
    return codes


class Bits:
    def __init__(self):
        self.out, self.acc, self.n = bytearray(), 0, 0

    def put(self, value, length):
        for i in range(length - 1, -1, -1):
            self.acc = (self.acc << 1) | ((value >> i) & 1)
            self.n += 1
            if self.n == 8:
                self.out.append(self.acc)
                if self.acc == 0xFF:
                    self.out.append(0)
                self.acc, self.n = 0, 0

    def flush(self):
        while self.n:
            self.put(1, 1)
        return bytes(self.out)


def magnitude(v):
    size = abs(v).bit_length()
    return size, (v if v >= 0 else v + (1 << size) - 1)


def jpeg(rows):
    import math
    h, w = len(rows), len(rows[0])
    planes = [[[0.0] * w for _ in range(h)] for _ in range(3)]
    for y in range(h):
        for x in range(w):
            r, g, b = rows[y][x]
            planes[0][y][x] = 0.299 * r + 0.587 * g + 0.114 * b - 128
            planes[1][y][x] = -0.1687 * r - 0.3313 * g + 0.5 * b
            planes[2][y][x] = 0.5 * r - 0.4187 * g - 0.0813 * b
    cos = [[math.cos((2 * i + 1) * u * math.pi / 16) for i in range(8)] for u in range(8)]
    tables = [(Q_LUMA, huffman_codes(DC_LUMA), huffman_codes(AC_LUMA))] + \
             [(Q_CHROMA, huffman_codes(DC_CHROMA), huffman_codes(AC_CHROMA))] * 2
    bits, last_dc = Bits(), [0, 0, 0]
    for by in range(0, h, 8):
        for bx in range(0, w, 8):
            for c in range(3):
                q, dc_codes, ac_codes = tables[c]
                block = [[planes[c][min(by + y, h - 1)][min(bx + x, w - 1)] for x in range(8)] for y in range(8)]
                coef = [0] * 64
                for v in range(8):
                    for u in range(8):
                        s = sum(block[y][x] * cos[u][x] * cos[v][y] for y in range(8) for x in range(8))
                        s *= (0.5 ** 0.5 if u == 0 else 1) * (0.5 ** 0.5 if v == 0 else 1) / 4
                        coef[v * 8 + u] = int(round(s / q[v * 8 + u]))
                zz = [coef[i] for i in ZIGZAG]
                size, bitsv = magnitude(zz[0] - last_dc[c])
                last_dc[c] = zz[0]
                bits.put(*dc_codes[size])
                bits.put(bitsv, size)
                run = 0
                for k in range(1, 64):
                    if zz[k] == 0:
                        run += 1
                        continue
                    while run > 15:
                        bits.put(*ac_codes[0xF0])
                        run -= 16
                    size, bitsv = magnitude(zz[k])
                    bits.put(*ac_codes[(run << 4) | size])
                    bits.put(bitsv, size)
                    run = 0
                if run:
                    bits.put(*ac_codes[0x00])
    scan = bits.flush()

    def segment(marker, body):
        return struct.pack(">BBH", 0xFF, marker, len(body) + 2) + body

    out = b"\xff\xd8" + segment(0xE0, b"JFIF\0\x01\x01\0\0\x01\0\x01\0\0")
    for i, q in enumerate([Q_LUMA, Q_CHROMA]):
        out += segment(0xDB, bytes([i]) + bytes(q[z] for z in ZIGZAG))
    out += segment(0xC0, struct.pack(">BHHB", 8, h, w, 3) + bytes([1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1]))
    for cls_id, (counts, symbols) in [(0x00, DC_LUMA), (0x10, AC_LUMA), (0x01, DC_CHROMA), (0x11, AC_CHROMA)]:
        out += segment(0xC4, bytes([cls_id]) + bytes(counts) + bytes(symbols))
    out += segment(0xDA, bytes([3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0]))
    return out + scan + b"\xff\xd9"


def write(root, rel, data):
    path = os.path.join(root, *rel.split("/"))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data.encode("latin-1") if isinstance(data, str) else data)


def records():
    """Every demo resident's record text, by id."""
    tmpl = template_lines("Maple Grove Care Center")
    return {rid: record(tmpl, rid) for rid in RESIDENTS}


# ---- unit rosters -------------------------------------------------------------

ROSTER_WIDTH = 120
# The residents of each unit by position; "" is an empty position.
ROSTERS = {
    1: ["10235", "", "10234", "", "10236", "10299", "", "10237", "", "10238", "", ""],
    2: ["20411", "", "20412", "", "", "20415", "", ""],
    3: ["", "30521", "", "", "30525", ""],
}


def roster_record(rid, recs):
    line = " " * ROSTER_WIDTH
    if rid:
        line = line[:32] + rid.ljust(7) + line[39:]
    if rid in recs:
        status = recs[rid][3 * 82:4 * 82]  # record line 4
        for rcol, lcol, width in [(8, 63, 1), (81, 65, 6), (88, 43, 3), (92, 49, 3), (96, 55, 3)]:
            line = line[:rcol - 1] + status[lcol - 1:lcol - 1 + width] + line[rcol - 1 + width:]
    assert len(line) == ROSTER_WIDTH
    return line + "\r\n"


# ---- food categories ----------------------------------------------------------

# The facility's food categories (slot 6, nocats.4) and the shared list every
# facility falls back on (nocats.1): lines of 80 characters, a heading first.
FOOD_CATEGORIES = [
    "Red meats (beef, lamb)", "Pork and ham", "Poultry", "Fish", "Shellfish", "Eggs", "Milk and cheese",
    "Beans and lentils", "Leafy greens", "Cabbage family (broccoli, sprouts)", "Onions and garlic",
    "Tomatoes and sauces", "Spicy and peppered dishes", "Citrus fruits", "Dried fruits", "Nuts and seeds",
    "Rice and grains", "Sweet desserts",
]


def categories_text(heading, names):
    lines = [heading.ljust(WIDTH), ("-" * len(heading)).ljust(WIDTH)]
    lines += [("  [ ] %2d  %s" % (n, name)).ljust(WIDTH) for n, name in enumerate(names, 1)]
    return "".join(line + "\r\n" for line in lines)


# ---- comments and e-mail pages -------------------------------------------------

def comment_file():
    """10234's comments as the comment program keeps them: records of 65 + CR LF;
    one with blank columns 2-3 stays out of the e-mail page."""
    lines = [
        " 12-01-26 Ate 75% of meals; likes oatmeal at breakfast.",
        " 12-03-26 Intake <50% at supper & refused the snack.",
        "   note kept off the page (columns 2-3 blank)",
        " 12-07-26 Weight stable; continue the mechanical soft diet.",
    ]
    return "".join(line.ljust(65)[:65] + "\r\n" for line in lines)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "demo", "station")
    write(root, f"c/qmt/ref/templ.{FAC_CODE}", text_of(template_lines("Maple Grove Care Center")))
    write(root, f"c/qmt/ref/ctempl.{FAC_CODE}", text_of(condensed_lines()))
    for rid, text in records().items():
        assert len(text) == LINES * 82
        write(root, f"c/qmt/resdata/data{FAC_CODE}/{rid}.~{FAC_CODE}", text)
    write(root, "c/qmt/respics/10234.jpg", jpeg(portrait(120, 152, (90, 120, 170))))
    write(root, "c/qmt/respics/10235.bmp", bmp(portrait(120, 150, (150, 90, 80))))
    write(root, f"c/qmt/mds/RMDS{FAC_CODE}/10234M.{FAC_CODE}", "")
    recs = records()
    for unit, ids in ROSTERS.items():
        write(root, f"c/qmt/roster/sfl{unit}.{FAC_CODE}", "".join(roster_record(rid, recs) for rid in ids))
    write(root, "c/qmt/ref/drovik", formula_file())
    write(root, f"c/qmt/ref/nlab.{FAC_CODE}", lab_range_file(FAC_CODE))
    write(root, "c/qmt/labs2/nlab.1", lab_range_file("1"))
    write(root, "c/qmt/ref/ICD911.VKT", icd_text())
    write(root, "c/qmt/ref/Meds", meds_text())
    write(root, f"c/qmt/menu/nocats.{FAC_CODE}",
          categories_text("Maple Grove food categories: mark those the resident does not like", FOOD_CATEGORIES))
    write(root, "c/qmt/menu/nocats.1", categories_text("Food categories", FOOD_CATEGORIES[:14]))
    write(root, f"c/qmt/comments/cmt{FAC_CODE}/10234._{FAC_CODE}", comment_file())
    write(root, "c/qmt/email/.keep", "")


if __name__ == "__main__":
    main()
