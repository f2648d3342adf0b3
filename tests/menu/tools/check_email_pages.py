#!/usr/bin/env python3
"""The e-mail pages as a browser parses them.

Runs the page writer into a folder (on its fixture station, or with "demo"
on the demo station), checks that each page is plain ASCII (tab, CR, LF and
32-126 only), parses it with html5lib (the parsing algorithm browsers use;
the pages are not well-formed XML and need not be) and checks the tree
against the input files the pages were built from: the tables and their
captions, the rows and cells of each table, each cell's text equal to its
fields as the programs show them (code page 437, control bytes as blanks),
the rule characters the manifest names among them, and no element made from
a text. The data cells of a day's table do not wrap, and a field drawn more
than written (more box characters than other characters) sits in a span that
fills its cell, one line high, and widens no column; every table is held to
the window.

    check_email_pages.py <email_pages_writer> <folder> [demo]
"""
import json
import os
import subprocess
import sys

import html5lib

# What the page's own markup makes; anything else came from a text.
ALLOWED = {"html", "head", "body", "table", "tbody", "tr", "th", "td", "caption", "font", "br", "small", "span"}
DRAWN = "display:inline-block;width:0;min-width:100%;height:1em;overflow:hidden;vertical-align:top"
# A span's bounds in a cell's text as the check writes it: control characters,
# which no cell text holds.
SPAN_OPEN, SPAN_CLOSE = "\x01", "\x02"

MENU_GROUPS = [(4, 9), (11, 15), (17, 18), (20, 25), (27, 32), (34, 35), (37, 44),
               (46, 46), (48, 50), (52, 53), (55, 56), (58, 60), (62, 63), (65, 67), (69, 81),
               (83, 83), (85, 86), (88, 90), (92, 93), (95, 96), (98, 100), (102, 103), (105, 107),
               (109, 121), (123, 123), (125, 128)]
MENU_FIELDS = [(2, 3), (6, 8)] + [f for c in range(7) for f in ((15 + 30 * c, 3), (19 + 30 * c, 25))]
DAILY_FIELDS = [(1, 23)] + [(25 + 6 * k, 5) for k in range(16)]
SUMMARY_FIELDS = [(1, 14)] + [(25 + 6 * k, 5) for k in range(11)]
# Each kind of table as it opens: held to the window, and the day's table
# without its cell spacing.
TABLE_ATTRS = {
    "menu": {"border": "1", "width": "1200", "cellspacing": "0", "style": "max-width:100%"},
    "daily": {"border": "1", "width": "1200", "style": "max-width:100%"},
    "summary": {"border": "1", "width": "650", "style": "max-width:100%"},
}
RULE = "\u2500"  # byte 196, the single rule, as code page 437 shows it
PLAIN = {9, 10, 13} | set(range(32, 127))

failures = []


def fail(where, message):
    failures.append(f"{where}: {message}")


def read_text(path):
    """A station file's bytes as the programs show them: code page 437, one
    character per byte."""
    with open(path, "rb") as f:
        return f.read().decode("cp437")


def cell_text(text):
    """A field as a cell holds it: every control character a blank."""
    return "".join(" " if ord(c) < 32 or ord(c) == 127 else c for c in text)


def line(text, length, n):
    """Line n of a text of fixed-length lines, blanks where the text ends."""
    return text[(n - 1) * length:n * length].ljust(length)


def field(ln, col, width):
    return cell_text(ln[col - 1:col - 1 + width])


def is_box(ch):
    """The drawing characters of code page 437 (bytes 176-223): box lines,
    shades and blocks."""
    return "\u2500" <= ch <= "\u259f"


def menu_field(text):
    """A menu field as its cell shows it: one drawn more than written (more
    box characters than other characters, blanks aside) in a span."""
    box = sum(1 for c in text if is_box(c))
    other = sum(1 for c in text if not is_box(c) and c != " ")
    return SPAN_OPEN + text + SPAN_CLOSE if box > other else text


# ---------------------------------------------------------------- expected tables
def header(fields_of_line):
    return [("th", str(len(f) * 20), "\n" + f) for f in fields_of_line]


def menu_table(title, text):
    rows = [header([field(line(text, 226, 2), c, w) for c, w in MENU_FIELDS])]
    for first, last in MENU_GROUPS:
        bg = "#e0ffff" if first == last else None
        rows.append([("td", bg, "\n" + "".join(menu_field(field(line(text, 226, n), c, w)) + "<br>\n"
                                               for n in range(first, last + 1)))
                     for c, w in MENU_FIELDS])
    return (title, rows)


def analysis_row(fields):
    cells, lit = [], False
    for f in fields:
        blank = f.strip(" ") == ""
        rule = not blank and len(f) > 1 and f[1] == RULE
        lit = lit or rule
        cells.append(("td", "#e0ffff" if lit else None, "\n<br>\n" if blank or rule else "\n" + f))
    return cells


def daily_table(title, text):
    rows = [header([field(line(text, 142, 1), c, w) for c, w in DAILY_FIELDS])]
    for n in range(2, 101):
        if (n - 1) * 142 >= len(text):
            break
        ln = line(text, 142, n)
        if ln[1:21].strip(" ") == "":
            continue
        rows.append(analysis_row([field(ln, c, w) for c, w in DAILY_FIELDS]))
    return (title, rows)


def summary_table(title, text, days):
    first = "N.Analysis-Day" + line(text, 142, 1)[14:]
    rows = [header([field(first, c, w) for c, w in SUMMARY_FIELDS])]
    for d in range(days[0], days[1] + 1):
        if d * 142 >= len(text):
            break
        rec = line(text, 142, d + 1)
        rec = rec[5:15] + "-" + rec[20:23] + rec[14:]
        rows.append(analysis_row([field(rec, c, w) for c, w in SUMMARY_FIELDS]))
    return (title, rows)


# ---------------------------------------------------------------- the parsed tree
def text_of(element):
    """The text of an element's tree, with each br as "<br>" and each span's
    text between SPAN_OPEN and SPAN_CLOSE."""
    out = [element.text or ""]
    for child in element:
        if child.tag == "br":
            out.append("<br>")
        elif child.tag == "span":
            out.append(SPAN_OPEN + text_of(child) + SPAN_CLOSE)
        else:
            out.append(text_of(child))
        out.append(child.tail or "")
    return "".join(out)


def parsed_cell(where, cell, menu):
    fonts = [c for c in cell if c.tag == "font"]
    if len(cell) != 1 or len(fonts) != 1 or (cell.text or "") != "\n":
        fail(where, f"cell is not one font element after a line end: {[c.tag for c in cell]!r}")
        return None
    font = fonts[0]
    if font.get("size") != "2":
        fail(where, "font size is not 2")
    for child in font:
        if child.tag == "span" and cell.tag == "td":
            if child.attrib != {"style": DRAWN} or len(child):
                fail(where, f"span {child.attrib!r} with {len(child)} elements in a cell")
        elif child.tag != "br" or len(child):
            fail(where, f"element {child.tag!r} inside a cell's text")
    attr = cell.get("width") if cell.tag == "th" else cell.get("bgcolor")
    if cell.tag == "th" and cell.get("bgcolor") != "#e0ffff":
        fail(where, "header cell is not light cyan")
    # A day's table stacks fields in its cells; its data cells do not wrap.
    if cell.tag == "td" and ("nowrap" in cell.attrib) != menu:
        fail(where, "data cell may wrap" if menu else "analysis cell made not to wrap")
    return (cell.tag, attr, text_of(font))


def check_page(name, path, want, rules):
    with open(path, "rb") as f:
        raw = f.read()
    odd = [(i, b) for i, b in enumerate(raw) if b not in PLAIN]
    if odd:
        fail(name, f"{len(odd)} bytes that are not plain ASCII, the first {odd[0][1]} at offset {odd[0][0]}")
    doc = html5lib.parse(raw.decode("ascii", errors="replace"), treebuilder="etree", namespaceHTMLElements=False)
    shown = "".join(doc.itertext())
    for ch in rules:
        if shown.count(ch) == 0:
            fail(name, f"no U+{ord(ch):04X} in the page")
    if "\ufffd" in shown:
        fail(name, "a replacement character in the page")
    for element in doc.iter():
        if isinstance(element.tag, str) and element.tag not in ALLOWED:
            fail(name, f"element {element.tag!r} in the page")
    tables = list(doc.iter("table"))
    if len(tables) != len(want):
        fail(name, f"{len(tables)} tables, want {len(want)}")
    for t, (table, (title, rows)) in enumerate(zip(tables, want)):
        where = f"{name} table {t + 1}"
        if dict(table.attrib) != TABLE_ATTRS[name]:
            fail(where, f"table {dict(table.attrib)!r}, want {TABLE_ATTRS[name]!r}")
        captions = [c for c in table if c.tag == "caption"]
        if len(captions) != 1 or text_of(captions[0]) != title:
            fail(where, f"caption {[text_of(c) for c in captions]!r}, want {title!r}")
        got_rows = list(table.iter("tr"))
        if len(got_rows) != len(rows):
            fail(where, f"{len(got_rows)} rows, want {len(rows)}")
        for r, (tr, cells) in enumerate(zip(got_rows, rows)):
            got = [c for c in tr if c.tag in ("th", "td")]
            if len(got) != len(cells) or len(got) != len(tr):
                fail(f"{where} row {r + 1}", f"{len(got)} cells of {len(tr)} children, want {len(cells)}")
            for k, (cell, expected) in enumerate(zip(got, cells)):
                parsed = parsed_cell(f"{where} row {r + 1} cell {k + 1}", cell, name == "menu")
                if parsed is not None and parsed != expected:
                    fail(f"{where} row {r + 1} cell {k + 1}", f"{parsed!r}, want {expected!r}")


def main():
    writer, folder, mode = sys.argv[1], sys.argv[2], sys.argv[3:]
    subprocess.run([writer, folder] + mode, check=True)
    with open(os.path.join(folder, "manifest.json"), encoding="utf-8") as f:
        manifest = json.load(f)
    menu = os.path.join(folder, manifest["menuFolder"])
    fac, col, name, rules = manifest["facility"], manifest["column"], manifest["name"], manifest["rules"]
    days, sets = manifest["days"], manifest["sets"]

    menu_tables, daily_tables, summary_tables = [], [], []
    for d in range(days[0], days[1] + 1):
        for s in range(sets[0], sets[1] + 1):
            p = os.path.join(menu, f"M{d}T{s}.{fac}")
            if os.path.exists(p):
                menu_tables.append(menu_table(f"{name} Menu Day {d}       Set {s}", read_text(p)))
            p = os.path.join(menu, "zanthe", f"N{d}C{col}S{s}.{fac}")
            if os.path.exists(p):
                daily_tables.append(daily_table(f"{name} Nutritional Analysis for Menu Day {d}       Set {s}",
                                                read_text(p)))
    for s in range(sets[0], sets[1] + 1):
        p = os.path.join(menu, "zanthe", f"SC{col}S{s}.{fac}")
        if os.path.exists(p):
            summary_tables.append(summary_table(f"{name} SUMMARY Nutritional Analysis Report", read_text(p), days))

    pages = manifest["pages"]
    for kind, want in (("menu", menu_tables), ("daily", daily_tables), ("summary", summary_tables)):
        if not want:
            fail(kind, "the fixture gives no table")
        # A rule field of an analysis shows as a line break: the rule
        # characters are the menu page's.
        check_page(kind, os.path.join(folder, pages[kind]), want, rules if kind == "menu" else "")

    for f in failures[:40]:
        print(f)
    if failures:
        print(f"{len(failures)} failures")
        return 1
    print(f"pages parsed: {len(menu_tables)} menu, {len(daily_tables)} daily, {len(summary_tables)} summary tables")
    return 0


if __name__ == "__main__":
    sys.exit(main())
