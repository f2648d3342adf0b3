#!/usr/bin/env python3
"""The e-mail menu page of the demo's days 1-7 as a browser lays it out.

Runs the page writer on the demo station, then lays the menu page out in
Debian's chromium (headless) in a window 1200 px wide, and checks that the
page is at most 1250 px wide (its tables declare 1200; the body's margin
comes on top), that it holds a table for each day and set, and that every
item text that is a drawn line shows as one line across its cell. The
browser is a tool the test needs: without it the test fails.

    check_email_page_width.py <email_pages_writer> <folder>
"""
import html
import json
import os
import re
import shutil
import subprocess
import sys

WINDOW = 1200
MOST = 1250

# Run once the page has loaded: what the check reads, left on the root
# element for the dumped page to carry.
MEASURE = """<script>
window.onload = function () {
  var m = {scrollWidth: document.documentElement.scrollWidth, innerWidth: window.innerWidth,
           tables: document.getElementsByTagName("table").length, lines: 0, notOneLine: []};
  var spans = document.querySelectorAll("td span");
  for (var i = 0; i < spans.length; ++i) {
    var s = spans[i], cell = s.closest("td"), cs = getComputedStyle(cell);
    var room = cell.clientWidth - parseFloat(cs.paddingLeft) - parseFloat(cs.paddingRight);
    var r = s.getBoundingClientRect(), em = parseFloat(getComputedStyle(s).fontSize);
    ++m.lines;
    if (r.height > 1.25 * em || r.width < room - 1)
      if (m.notOneLine.length < 5)
        m.notOneLine.push({text: s.textContent.slice(0, 12), height: r.height, em: em, width: r.width, room: room});
  }
  document.documentElement.setAttribute("data-measured", JSON.stringify(m));
};
</script>
"""


def main():
    writer, folder = sys.argv[1], sys.argv[2]
    chromium = shutil.which("chromium")
    if not chromium:
        print("chromium is not installed: the page is laid out in Debian's chromium (apt-get install chromium)")
        return 1
    subprocess.run([writer, folder, "demo"], check=True)
    with open(os.path.join(folder, "manifest.json"), encoding="utf-8") as f:
        manifest = json.load(f)
    with open(os.path.join(folder, manifest["pages"]["menu"]), "rb") as f:
        page = f.read()
    # The page ends with its closing tags; a script after them still goes
    # into the body, and the page is read as the browser reads the mail.
    measured = os.path.join(os.path.abspath(folder), "measured.htm")
    with open(measured, "wb") as f:
        f.write(page + MEASURE.encode("ascii"))

    run = subprocess.run([chromium, "--headless", "--no-sandbox", "--disable-gpu",
                          "--user-data-dir=" + os.path.join(os.path.abspath(folder), "profile"),
                          f"--window-size={WINDOW},900", "--dump-dom", "file://" + measured],
                         capture_output=True, text=True)
    found = re.search(r'data-measured="([^"]*)"', run.stdout)
    if run.returncode != 0 or not found:
        print(f"chromium ended with {run.returncode} and no measure of the page")
        print(run.stderr[-3000:])
        return 1
    m = json.loads(html.unescape(found.group(1)))
    print(f"menu page in a {m['innerWidth']} px window: {m['scrollWidth']} px wide, {m['tables']} tables, "
          f"{m['lines']} drawn lines of item texts")

    failures = []
    days, sets = manifest["days"], manifest["sets"]
    tables = (days[1] - days[0] + 1) * (sets[1] - sets[0] + 1)
    if m["innerWidth"] != WINDOW:
        failures.append(f"the window is {m['innerWidth']} px wide, not {WINDOW}")
    if m["tables"] != tables:
        failures.append(f"{m['tables']} tables, want {tables}")
    if m["scrollWidth"] > MOST:
        failures.append(f"the page is {m['scrollWidth']} px wide in a {WINDOW} px window, more than {MOST}")
    if m["lines"] == 0:
        failures.append("no item text of the demo's days is a drawn line")
    for s in m["notOneLine"]:
        failures.append(f"a drawn line is not one line across its cell: {s}")
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
