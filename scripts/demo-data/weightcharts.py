#!/usr/bin/env python3
"""Writes the demo station's ideal-body-weight charts into the program folder
c/qmt/prog (slot 23), worked out from the Hamwi rule (women 100 lb at 60
inches and 5 lb per inch more, men 106 lb and 6 lb per inch, a tenth either
way; small frames a tenth less, large frames a tenth more):

- wchart.4: the three-frame text chart, three heading lines, then one row a
  sex and height: sex letter, height, small, medium and large low and high,
  30 characters and CR LF.
- wch.4: the medium-frame chart, the same rows (the program reads only the
  medium columns and adjusts for the frame itself).
- wchart4: the numeric chart, records of 50 bytes: height, sex (1 female, 2
  male), frame "S ", "M " or "L ", then the low and high bound of seven age
  bands (up to 64, 65-69, ... 85-89, 90 and over), 16-bit little-endian; each
  band 2 lb lower than the one before. A record with frame "**" ends it.

The station keeps the Hamwi method (2), so these serve when its method is
changed to 3, 4 or 1.

    scripts/demo-data/weightcharts.py [station folder]   (default: demo/station)
"""
import math
import os
import struct
import sys

FAC_CODE = "4"
HEIGHTS = {"F": range(56, 75), "M": range(58, 79)}
BAND_STEP = 2  # pounds lower per age band in the numeric chart


def half_even(v):
    """Round half to even, as the program rounds."""
    return int(round(v))


def hamwi(sex, height):
    base = 106 + 6 * (height - 60) if sex == "M" else 100 + 5 * (height - 60)
    low, high = half_even(base - base / 10), half_even(base + base / 10)
    frames = {"M": (low, high)}
    d_low, d_high = math.floor(low / 10), math.floor(high / 10)
    frames["S"] = (low - d_low, high - d_high)
    frames["L"] = (low + d_low, high + d_high)
    return frames


def text_row(sex, height):
    f = hamwi(sex, height)
    row = f"{sex} {height:>3}"
    for frame in "SML":
        low, high = f[frame]
        row += f" {low:>3} {high:>3}"
    return row.ljust(30)[:30] + "\r\n"


def text_chart(title):
    head = [title, "SX HT SMALL   MEDIUM  LARGE", "   IN LOW HI  LOW HI  LOW HI"]
    out = "".join(h.ljust(30)[:30] + "\r\n" for h in head)
    for sex in "FM":
        for height in HEIGHTS[sex]:
            out += text_row(sex, height)
    assert len(out) // 32 <= 62
    return out


def numeric_record(height, sex_no, frame, bands):
    rec = struct.pack("<hh", height, sex_no) + frame.encode("ascii")
    for low, high in bands:
        rec += struct.pack("<hh", low, high)
    return rec + b" " * (50 - len(rec))


def numeric_chart():
    out = b""
    for sex in "FM":
        for height in HEIGHTS[sex]:
            f = hamwi(sex, height)
            for frame in "SML":
                low, high = f[frame]
                bands = [(low - BAND_STEP * k, high - BAND_STEP * k) for k in range(7)]
                out += numeric_record(height, 2 if sex == "M" else 1, frame + " ", bands)
    out += numeric_record(0, 0, "**", [(0, 0)] * 7)
    assert len(out) % 50 == 0 and len(out) // 50 <= 500
    return out


def write(root, name, data):
    path = os.path.join(root, "c", "qmt", "prog", name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data.encode("ascii") if isinstance(data, str) else data)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "demo", "station")
    write(root, f"wchart.{FAC_CODE}", text_chart("IDEAL BODY WEIGHT, 3 FRAMES"))
    write(root, f"wch.{FAC_CODE}", text_chart("IDEAL BODY WEIGHT, MEDIUM"))
    write(root, f"wchart{FAC_CODE}", numeric_chart())


if __name__ == "__main__":
    main()
