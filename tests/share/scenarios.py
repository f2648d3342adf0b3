#!/usr/bin/env python3
"""The share test's scenarios: the built programs, each on a station root of
its own whose drive c is a mount of one SMB share, driven on virtual X
displays with xdotool.

  scenarios.py kernel --work W --bin B   in the guest: W/mnt-a and W/mnt-b are
                                         two kernel cifs mounts of the share,
                                         W/guest/share is the share's folder
  scenarios.py fuse --work W --bin B     on this machine, in a network and mount
                                         namespace of its own: Samba on its
                                         loopback and a FUSE client of the share

Each scenario prints its outcome and time; the exit code is the number of
scenarios that failed. Results also go to W/out/<client>.results.
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import time

RESIDENT = "Eleanor Whitfield"          # resident 10234, current at the demo station
RECORD = "qmt/resdata/data4/10234.~4"   # her record, below drive c
DAY1 = "qmt/menu/smenu4/M1T1.4"         # menu day 1, set 1, facility 4
IN_USE = "File Already in Use.  Will Open for Read & Print Only."
LOCAL_LOCKS = ("c: is a shared drive whose locks do not reach other stations: a record open here is not shown "
               "as in use elsewhere.")


T0 = time.monotonic()


def note(what):
    """A step of a scenario, with the time since the start, for a run that goes wrong."""
    if os.environ.get("SHARE_VERBOSE"):
        print("share:   %6.1f s %s" % (time.monotonic() - T0, what), flush=True)


class Failed(Exception):
    pass


def check(condition, why):
    if not condition:
        raise Failed(why)


def wait_for(condition, seconds, step=0.1):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if condition():
            return True
        time.sleep(step)
    return condition()


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return None


class Display:
    """An X display of its own (Xvfb picks a free number)."""

    def __init__(self):
        r, w = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24",
                                      "-nolisten", "tcp"], pass_fds=(w,), stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        os.close(w)
        self._out = os.fdopen(r, "rb")
        self._name = None

    @property
    def name(self):
        """The display's name, once Xvfb has chosen its number."""
        if self._name is None:
            number = b""
            while not number.endswith(b"\n"):
                c = self._out.read(1)
                if not c:
                    break
                number += c
            self._out.close()
            check(number.strip(), "Xvfb did not start")
            self._name = ":" + number.strip().decode()
            note("display " + self._name)
        return self._name

    def xdotool(self, *args):
        env = dict(os.environ, DISPLAY=self.name)
        return subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True,
                              timeout=60).stdout.strip()

    def window(self, title, seconds=240):
        """Waits for a shown window whose title holds the text; gives it the keyboard."""
        found = []

        def shown():
            ids = self.xdotool("search", "--onlyvisible", "--name", title).split()
            if ids:
                found.append(ids[0])
            return bool(ids)

        check(wait_for(shown, seconds, 0.3), "no window \"%s\" on %s" % (title, self.name))
        note("window \"%s\" on %s" % (title, self.name))
        self.xdotool("windowfocus", "--sync", found[0])
        return found[0]

    def keys(self, *keys):
        self.xdotool("key", "--delay", "40", *keys)

    def type(self, text):
        self.xdotool("type", "--delay", "40", text)

    def close(self):
        self.xvfb.terminate()
        try:
            self.xvfb.wait(10)
        except subprocess.TimeoutExpired:
            self.xvfb.kill()
            self.xvfb.wait()


class Station:
    """A station root whose drive c is the given folder of the share."""

    def __init__(self, work, name, drive_c):
        self.root = os.path.join(work, "stations", name)
        os.makedirs(self.root, exist_ok=True)
        link = os.path.join(self.root, "c")
        if not os.path.islink(link):
            os.symlink(drive_c, link)
        self.c = drive_c
        self.runtime = os.path.join(self.root, "runtime")
        os.makedirs(self.runtime, mode=0o700, exist_ok=True)
        self.runs = 0

    def start(self, bindir, program, display, answers=""):
        # No session bus, accessibility bridge or desktop theme: each costs
        # time to look for in the guest and none is needed here.
        self.runs += 1
        log = os.path.join(self.root, "%s-%d.log" % (program, self.runs))
        answer_file = os.path.join(self.root, "%s-%d.answers" % (program, self.runs))
        with open(answer_file, "w") as f:
            f.write(answers)
        env = dict(os.environ, STATION_ROOT=self.root, STATION_DIALOG_LOG=log, STATION_DIALOG_ANSWERS=answer_file,
                   STATION_PRINT_TO=os.path.join(self.root, "prints"), QT_QPA_PLATFORM="xcb",
                   DISPLAY=display.name, XDG_RUNTIME_DIR=self.runtime,
                   DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent", QT_ACCESSIBILITY="0",
                   QT_QPA_PLATFORMTHEME="none")
        note("%s started on %s" % (program, self.root))
        return Program(subprocess.Popen([os.path.join(bindir, program)], env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL), log)


class Program:
    def __init__(self, process, log):
        self.process = process
        self.log = log

    def boxes(self):
        text = read(self.log)
        return text.decode("latin-1").splitlines() if text else []

    def ended(self, seconds=60):
        try:
            self.process.wait(seconds)
            return True
        except subprocess.TimeoutExpired:
            return False

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            if not self.ended(10):
                self.process.kill()
                self.process.wait()


def type_and_save(ctx, station, display, text, moves=(), program=None):
    """carebook on the station (the one given, or a new one) types the text
    after the moves and ends with Esc, which saves what changed."""
    p = program or station.start(ctx.bin, "carebook", display)
    ctx.cleanup.append(p.stop)
    display.window(RESIDENT)
    if moves:
        display.keys(*moves)
    display.type(text)
    display.keys("Escape")
    check(p.ended(), "carebook on %s did not end on Esc" % station.root)
    return p


def differing(a, b):
    return [i for i in range(min(len(a), len(b))) if a[i] != b[i]]


# ---- the kernel client's scenarios ----

def second_carebook_told_in_use(ctx):
    a, b = ctx.stations
    before = read(os.path.join(a.c, RECORD))
    da, db = ctx.displays
    first = a.start(ctx.bin, "carebook", da)
    ctx.cleanup.append(first.stop)
    da.window(RESIDENT)
    second = b.start(ctx.bin, "carebook", db)
    ctx.cleanup.append(second.stop)
    db.window(RESIDENT)
    check(any(IN_USE in line for line in second.boxes()),
          "the second carebook was not told the record is in use: %r" % second.boxes())
    check(not any(IN_USE in line for line in first.boxes()), "the first carebook was told \"in use\"")
    check(read(os.path.join(a.c, RECORD)) == before, "the record changed though neither side edited it")
    # Both go on with the next scenario (a program's start takes long in the guest).
    ctx.cleanup.remove(first.stop)
    ctx.cleanup.remove(second.stop)
    ctx.carry = (first, second)


def a_save_on_each_side(ctx):
    a, b = ctx.stations
    record_a, record_b = os.path.join(a.c, RECORD), os.path.join(b.c, RECORD)
    before = read(record_a)
    da, db = ctx.displays
    first, second = ctx.carry or (None, None)
    ctx.carry = None
    running = lambda p: p if p is not None and p.process.poll() is None else None
    first, second = running(first), running(second)
    boxes_a, boxes_b = len(first.boxes()) if first else 0, len(second.boxes()) if second else 0
    first = type_and_save(ctx, a, da, "AAA", program=first)
    after_a = read(record_a)
    mine = differing(before, after_a)
    check(mine, "station A's typing did not reach the record")
    if second:
        # B holds the record for reading only: to another resident and back
        # opens it anew, now free, as A saved it.
        ctx.cleanup.append(second.stop)
        db.window(RESIDENT)
        db.keys("ctrl+Right")
        check(wait_for(lambda: not db.xdotool("search", "--onlyvisible", "--name", RESIDENT), 120, 0.5),
              "station B's carebook did not move to the next resident")
        db.keys("ctrl+Left")
    # F5 dates the first free skin line, far from A's entry.
    second = type_and_save(ctx, b, db, "BBB", moves=("F5",), program=second)
    final = read(record_b)
    check(final is not None, "the record is gone from the share")
    check(differing(after_a, final), "station B's typing did not reach the record")
    lost = [i for i in mine if final[i] != after_a[i]]
    check(not lost, "station A's edit was lost at %d places" % len(lost))
    new_boxes = first.boxes()[boxes_a:] + second.boxes()[boxes_b:]
    check(new_boxes == [], "boxes: %r" % new_boxes)


def menu_lines_of(text, mark):
    lines = text.split(b"\r\n")
    return [n + 1 for n, line in enumerate(lines) if mark in line]


def two_menu_saves_half_a_second_apart(ctx):
    a, b = ctx.stations
    da, db = ctx.displays
    pa = a.start(ctx.bin, "mealplot", da)
    ctx.cleanup.append(pa.stop)
    pb = b.start(ctx.bin, "mealplot", db)
    ctx.cleanup.append(pb.stop)
    # Both on day 1 in the grid ("&Edit Menu" of the preview); B steps to day 2.
    for d in (da, db):
        d.window("Menu Spread Sheet Preview")
        d.keys("alt+e")
        d.window("Menu for Menu Day:1 ")
    db.keys("ctrl+Right")
    db.window("Menu for Menu Day:2 ")
    da.type("AAA")
    # B comes back to day 1 and types on another line; A saves day 1 while
    # B's client still keeps the handle of B's read, and B saves half a second
    # later.
    db.keys("ctrl+Left")
    db.keys("Down", "Down", "Down")
    db.type("BBB")
    t = time.monotonic()
    da.keys("ctrl+Right")
    server = os.path.join(ctx.share, DAY1)
    check(wait_for(lambda: b"AAA" in (read(server) or b""), 20, 0.05), "station A's save of day 1 never came")
    time.sleep(max(0.0, 0.5 - (time.monotonic() - t)))
    db.keys("ctrl+Right")
    check(wait_for(lambda: b"BBB" in (read(server) or b""), 20, 0.05), "station B's save of day 1 never came")
    time.sleep(1)
    day = read(server)
    print("share:   day 1 lines with A's text %s, with B's %s" % (menu_lines_of(day, b"AAA"),
                                                                  menu_lines_of(day, b"BBB")), flush=True)
    check(b"AAA" in day, "station A's line was written away by B's save")
    check(b"BBB" in day, "station B's line is missing")
    boxes = pa.boxes() + pb.boxes()
    check(boxes == [], "boxes: %r" % boxes)


# ---- the FUSE client's scenario ----

def carebook_save_on_fuse(ctx):
    (a,) = ctx.stations
    record = os.path.join(a.c, RECORD)
    server = os.path.join(ctx.share, RECORD)
    before = read(server)
    (d,) = ctx.displays
    p = type_and_save(ctx, a, d, "FFF")
    boxes = p.boxes()
    print("share:   boxes %r" % boxes, flush=True)
    check(any(LOCAL_LOCKS in line for line in boxes), "carebook did not say the drive's locks stay here")
    after = read(server)
    check(after is not None, "the record file is gone from the share")
    check(after != before and b"FFF" in after, "the edit did not reach the record")
    check(read(record) == after, "the client does not show the saved record")
    check(not any("Cannot be Saved" in line for line in boxes), "the save was reported as failed")
    left = [n for n in os.listdir(os.path.dirname(server)) if n.startswith(".10234")]
    check(not left, "temporary files left beside the record: %r" % left)


def each_program_says_so_once(ctx):
    (a,) = ctx.stations
    (d,) = ctx.displays
    for program in ("mealplot", "sipcalc"):
        p = a.start(ctx.bin, program, d)
        ctx.cleanup.append(p.stop)
        told = lambda: sum(LOCAL_LOCKS in line for line in p.boxes())
        check(wait_for(lambda: told() > 0, 60, 0.2), "%s did not say the drive's locks stay here" % program)
        time.sleep(1)
        check(told() == 1, "%s said it %d times" % (program, told()))
        p.stop()


class Context:
    def __init__(self, args, share, stations):
        self.bin = args.bin
        self.share = share
        self.stations = stations
        # One display a station, started together (each takes seconds in the guest).
        self.displays = [Display() for _ in stations]
        self.cleanup = []
        self.carry = None  # a program one scenario leaves running for the next


def run(name, fn, ctx, results):
    started = time.monotonic()
    outcome = "passed"
    try:
        fn(ctx)
    except Failed as e:
        outcome = "FAILED: %s" % e
    except Exception as e:  # a broken step counts as a failure of its scenario
        outcome = "FAILED: %s: %s" % (type(e).__name__, e)
    finally:
        for step in reversed(ctx.cleanup):
            try:
                step()
            except Exception:
                pass
        ctx.cleanup = []
    line = "share: %s: %s (%.1f s)" % (name, outcome, time.monotonic() - started)
    print(line, flush=True)
    results.append((name, outcome == "passed", line))


KERNEL = [
    ("mealplot's two saves half a second apart keep both lines", two_menu_saves_half_a_second_apart),
    ("the second carebook told \"in use\"", second_carebook_told_in_use),
    ("a save on each side with nothing lost", a_save_on_each_side),
]
FUSE = [
    ("FUSE client: a carebook save that keeps the record", carebook_save_on_fuse),
    ("FUSE client: mealplot and sipcalc say once that the locks stay here", each_program_says_so_once),
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("client", choices=["kernel", "fuse"])
    parser.add_argument("--work", required=True)
    parser.add_argument("--bin", required=True)
    parser.add_argument("--share", help="the share's own folder (the server's side)")
    parser.add_argument("--mount", help="fuse: the folder of the share on the FUSE mount")
    parser.add_argument("--only", default="", help="run only the scenarios whose name holds this text")
    parser.add_argument("--after", help="a file whose coming says the share is up")
    args = parser.parse_args()
    os.makedirs(os.path.join(args.work, "out"), exist_ok=True)
    if args.client == "kernel":
        share = args.share or os.path.join(args.work, "guest", "share")
        stations = [Station(args.work, "a", os.path.join(args.work, "mnt-a")),
                    Station(args.work, "b", os.path.join(args.work, "mnt-b"))]
        scenarios = KERNEL
    else:
        share = args.share
        stations = [Station(args.work, "f", args.mount)]
        scenarios = FUSE
    ctx = Context(args, share, stations)
    if args.after:
        for d in ctx.displays:
            d.name
        if not wait_for(lambda: os.path.exists(args.after), 600, 0.2):
            print("share: the share never came up", flush=True)
            return 1
    results = []
    for name, fn in scenarios:
        if args.only and args.only not in name:
            continue
        run(name, fn, ctx, results)
    for p in ctx.carry or ():
        p.stop()
    for d in ctx.displays:
        d.close()
    with open(os.path.join(args.work, "out", args.client + ".results"), "w") as f:
        for _, ok, line in results:
            f.write(line + "\n")
    return sum(1 for _, ok, _ in results if not ok)


if __name__ == "__main__":
    sys.exit(main())
