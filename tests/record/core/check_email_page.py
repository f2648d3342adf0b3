#!/usr/bin/env python3
"""carebook's e-mail page as a browser parses it.

Runs the page writer into a folder, checks that each page is plain ASCII
(tab, CR, LF and 32-126 only), parses it with html5lib (the parsing
algorithm browsers use) and checks that its one preformatted text is the
facility name, the record's shown lines, the dash line and the comments,
with the form's box characters as "|" and "-", 255 as a blank, and every
other byte as the record window shows it (code page 437; control bytes
other than tab and the line ends as blanks).

    check_email_page.py <email_page_writer> <folder>
"""
import os
import subprocess
import sys

import html5lib

PLAIN = {9, 10, 13} | set(range(32, 127))
SHOWN_LINES = [(1, 169), (196, 457), (588, 768), (793, 813), (820, 830)]
BARS = {179, 218, 191, 192, 217, 197, 186, 195, 180}
DASHES = {196, 205, 198, 194, 193, 208, 210}

failures = []


def fail(where, message):
    failures.append(f"{where}: {message}")


def read(path):
    with open(path, "rb") as f:
        return f.read()


def shown(data):
    """Bytes as the page shows them."""
    out = []
    for b in data:
        if b == 255:
            out.append(" ")
        elif b in BARS:
            out.append("|")
        elif b in DASHES:
            out.append("-")
        elif (b < 32 and b not in (9, 10, 13)) or b == 127:
            out.append(" ")
        else:
            out.append(bytes([b]).decode("cp437"))
    return "".join(out)


def expected_text(record, comments, name):
    body = name + b"\r\n"
    for first, last in SHOWN_LINES:
        for n in range(first, last + 1):
            body += record[(n - 1) * 82:n * 82]
    body += b"\r\n" + b"-" * 75 + b"\r\n"
    for n in range(830):
        rec = comments[n * 67:(n + 1) * 67]
        if not rec:
            break
        rec = rec.ljust(67, b" ")
        if rec[1:3] != b"  ":
            body += rec
    # The parser takes CR LF as one line end.
    return shown(body).replace("\r\n", "\n")


def check(folder, expect_references):
    page = read(os.path.join(folder, "C10234.htm"))
    odd = [(i, b) for i, b in enumerate(page) if b not in PLAIN]
    if odd:
        fail(folder, f"{len(odd)} bytes that are not plain ASCII, the first {odd[0][1]} at offset {odd[0][0]}")
    if expect_references and b"&#x" not in page:
        fail(folder, "no character reference in the page")
    doc = html5lib.parse(page.decode("ascii", errors="replace"), treebuilder="etree", namespaceHTMLElements=False)
    pres = list(doc.iter("pre"))
    if len(pres) != 1:
        fail(folder, f"{len(pres)} pre elements, want 1")
        return
    pre = pres[0]
    if len(pre):
        fail(folder, f"elements inside the text: {[c.tag for c in pre]!r}")
    got = pre.text or ""
    want = expected_text(read(os.path.join(folder, "record")), read(os.path.join(folder, "comments")),
                         read(os.path.join(folder, "name")))
    if got != want:
        at = next((i for i, (a, b) in enumerate(zip(got, want)) if a != b), min(len(got), len(want)))
        fail(folder, f"text differs at {at}: {got[at:at + 40]!r}, want {want[at:at + 40]!r}")
    return got


def main():
    writer, folder = sys.argv[1], sys.argv[2]
    subprocess.run([writer, folder], check=True)
    check(os.path.join(folder, "demo"), False)
    text = check(os.path.join(folder, "marked"), True)
    for ch in ("Ren\u00e9e", "98.6\u00b0 \u2554-\u2557 \u255a-\u255d \u00bd  ", "\u03b1\u00df <&>"):
        if text is not None and ch not in text:
            fail("marked", f"{ch!r} not in the page's text")
    for f in failures[:40]:
        print(f)
    if failures:
        print(f"{len(failures)} failures")
        return 1
    print("pages parsed: the demo record as it ships and with bytes the box table leaves")
    return 0


if __name__ == "__main__":
    sys.exit(main())
