#!/usr/bin/env python3
"""The e-mail pages of the demo's days 1-7, sets 1-3, as a browser lays them out.

Runs the page writer on the demo station, then lays the menu page and the
two analysis pages out in Debian's chromium (headless) in a window 1200 px
wide and measures them:

- every table lies within the window, its scroll bar left out: no part of a
  diet column is under the scroll bar or past the window's edge;
- every row of data is level: each field a cell stacks (the text before each
  line break) shows on one line, and the k-th field of each cell of a row
  stands on the same line as the k-th field of the others, so an item text
  is read beside its own category and item number;
- an item text that is a drawn line is one line across its cell.

The browser is a tool the test needs: without it the test fails.

    check_email_page_layout.py <email_pages_writer> <folder>
"""
import html
import json
import os
import re
import shutil
import subprocess
import sys

WINDOW = 1200
# An item text this long was seen to wrap in a cell a table had squeezed.
LONG_TEXT = 19

# Run once the page has loaded: what the check reads, left on the root
# element for the dumped page to carry. A field's place is that of its line
# break (a field of blanks shows nothing else); a field that wraps has
# fragments on more than one line; fields of the same line of a row whose
# tops differ by half a line or more stand on different lines.
MEASURE = """<script>
window.onload = function () {
  var root = document.documentElement;
  var m = {innerWidth: window.innerWidth, clientWidth: root.clientWidth, scrollWidth: root.scrollWidth,
           tables: 0, right: 0, fields: 0, longFields: 0, wrapped: 0, unlevel: 0, drawn: 0, drawnNotOneLine: 0,
           examples: []};
  function boxes(node) {
    var rs;
    if (node.nodeType === 3) {
      var range = document.createRange();
      range.selectNodeContents(node);
      rs = range.getClientRects();
    } else {
      rs = node.getClientRects();
    }
    return Array.prototype.filter.call(rs, function (r) { return r.height > 0; });
  }
  function fieldsOf(cell) {
    var font = cell.querySelector("font") || cell, out = [], nodes = [];
    font.childNodes.forEach(function (n) {
      if (n.nodeName === "BR") { out.push({nodes: nodes, br: n}); nodes = []; } else nodes.push(n);
    });
    if (nodes.some(function (n) { return n.textContent.trim() !== ""; })) out.push({nodes: nodes, br: null});
    return out;
  }
  function example(what) { if (m.examples.length < 10) m.examples.push(what); }
  var tables = document.getElementsByTagName("table");
  m.tables = tables.length;
  for (var t = 0; t < tables.length; ++t) {
    m.right = Math.max(m.right, tables[t].getBoundingClientRect().right);
    var rows = tables[t].rows;
    for (var r = 0; r < rows.length; ++r) {
      var tops = [];
      for (var c = 0; c < rows[r].cells.length; ++c) {
        var cell = rows[r].cells[c];
        if (cell.nodeName !== "TD") continue;
        var em = parseFloat(getComputedStyle(cell.querySelector("font") || cell).fontSize);
        var fields = fieldsOf(cell);
        for (var k = 0; k < fields.length; ++k) {
          var f = fields[k], rs = [];
          f.nodes.forEach(function (n) { rs = rs.concat(boxes(n)); });
          if (f.br) rs = rs.concat(boxes(f.br));
          if (!rs.length) continue;
          var text = f.nodes.map(function (n) { return n.textContent; }).join("").trim();
          var where = {table: t + 1, row: r + 1, cell: c + 1, line: k + 1, text: text};
          var top = Math.min.apply(null, rs.map(function (b) { return b.top; }));
          var last = Math.max.apply(null, rs.map(function (b) { return b.top; }));
          if (text !== "") ++m.fields;
          if (text.length >= """ + str(LONG_TEXT) + """) ++m.longFields;
          if (last - top >= em / 2) { ++m.wrapped; where.lines = (last - top) / em + 1; example(where); }
          if (tops[k] === undefined) tops[k] = top;
          else if (Math.abs(tops[k] - top) >= em / 2) { ++m.unlevel; where.off = top - tops[k]; example(where); }
        }
        var spans = cell.querySelectorAll("span");
        for (var s = 0; s < spans.length; ++s) {
          var cs = getComputedStyle(cell), b = spans[s].getBoundingClientRect();
          var room = cell.clientWidth - parseFloat(cs.paddingLeft) - parseFloat(cs.paddingRight);
          ++m.drawn;
          if (b.height > 1.25 * em || b.width < room - 1) {
            ++m.drawnNotOneLine;
            example({table: t + 1, row: r + 1, cell: c + 1, drawn: spans[s].textContent.slice(0, 8),
                     height: b.height, width: b.width, room: room});
          }
        }
      }
    }
  }
  root.setAttribute("data-measured", JSON.stringify(m));
};
</script>
"""


def measure(chromium, folder, name, page):
    """The page laid out in the window: the measures of the script above."""
    measured = os.path.join(os.path.abspath(folder), f"measured-{name}.htm")
    # The page ends with its closing tags; a script after them still goes
    # into the body, and the page is read as the browser reads the mail.
    with open(measured, "wb") as f:
        f.write(page + MEASURE.encode("ascii"))
    command = [chromium, "--headless", "--disable-gpu",
               "--user-data-dir=" + os.path.join(os.path.abspath(folder), "profile"),
               f"--window-size={WINDOW},900", "--dump-dom", "file://" + measured]
    # Chromium's sandbox refuses to start as root; it is left on otherwise.
    if os.geteuid() == 0:
        command.insert(2, "--no-sandbox")
    run = subprocess.run(command, capture_output=True, text=True)
    found = re.search(r'data-measured="([^"]*)"', run.stdout)
    if run.returncode != 0 or not found:
        print(f"{name}: chromium ended with {run.returncode} and no measure of the page")
        print(run.stderr[-3000:])
        return None
    return json.loads(html.unescape(found.group(1)))


def check(name, m, tables, failures):
    def fail(text):
        failures.append(f"{name} page: {text}")

    print(f"{name} page in a {m['innerWidth']} px window ({m['clientWidth']} px beside its scroll bar): "
          f"{m['scrollWidth']} px wide, tables to {m['right']:.0f} px, {m['tables']} tables, {m['fields']} fields "
          f"({m['longFields']} of {LONG_TEXT} or more characters), {m['wrapped']} wrapped, {m['unlevel']} out of "
          f"line, {m['drawn']} drawn lines")
    if m["innerWidth"] != WINDOW:
        fail(f"the window is {m['innerWidth']} px wide, not {WINDOW}")
    if m["tables"] != tables:
        fail(f"{m['tables']} tables, want {tables}")
    if m["fields"] == 0:
        fail("no field measured")
    if m["right"] > m["clientWidth"] or m["scrollWidth"] > m["clientWidth"]:
        fail(f"a table reaches {m['right']:.0f} px and the page {m['scrollWidth']} px, past the "
             f"{m['clientWidth']} px the window shows beside its scroll bar")
    if m["wrapped"]:
        fail(f"{m['wrapped']} fields wrap onto a second line of their cell")
    if m["unlevel"]:
        fail(f"{m['unlevel']} fields stand off the line of the fields beside them")
    if m["drawnNotOneLine"]:
        fail(f"{m['drawnNotOneLine']} drawn lines are not one line across their cell")
    if m["wrapped"] or m["unlevel"] or m["drawnNotOneLine"]:
        for e in m["examples"]:
            failures.append(f"    {e}")


def main():
    writer, folder = sys.argv[1], sys.argv[2]
    chromium = shutil.which("chromium")
    if not chromium:
        print("chromium is not installed: the pages are laid out in Debian's chromium (apt-get install chromium)")
        return 1
    subprocess.run([writer, folder, "demo"], check=True)
    with open(os.path.join(folder, "manifest.json"), encoding="utf-8") as f:
        manifest = json.load(f)
    days, sets = manifest["days"], manifest["sets"]
    tables = (days[1] - days[0] + 1) * (sets[1] - sets[0] + 1)
    failures = []
    for name, want in (("menu", tables), ("daily", tables), ("summary", sets[1] - sets[0] + 1)):
        with open(os.path.join(folder, manifest["pages"][name]), "rb") as f:
            m = measure(chromium, folder, name, f.read())
        if m is None:
            return 1
        check(name, m, want, failures)
        # The demo's menu holds the long item texts and the drawn lines the
        # check is about.
        if name == "menu" and (m["longFields"] == 0 or m["drawn"] == 0):
            failures.append("menu page: the demo's days hold no long item text or no drawn line")
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
