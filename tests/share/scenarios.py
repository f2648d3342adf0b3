#!/usr/bin/env python3
"""The share test's scenarios: the built programs, each on a station root of
its own whose drive c is a mount of one SMB share, driven on virtual X
displays with xdotool.

  scenarios.py kernel --work W --bin B --pairs "1 10 15"
                                         in the guest: for each closetimeo N,
                                         W/mnt-N-a and W/mnt-N-b are two kernel
                                         cifs mounts of one share, whose folder
                                         is W/guest/shareN
  scenarios.py fuse --work W --bin B --share S --mount A --mount-b B
                                         on this machine, in a network and mount
                                         namespace of its own: Samba on its
                                         loopback and two FUSE clients of the
                                         share (two stations), S the share's folder

Each scenario prints its outcome and time; the exit code is the number of
scenarios that failed. Results also go to W/out/<client>.results.
"""
import argparse
import ctypes
import os
import re
import signal
import subprocess
import sys
import threading
import time

RESIDENT = "Eleanor Whitfield"          # resident 10234, current at the demo station
RECORD = "qmt/resdata/data4/10234.~4"   # her record, below drive c
DAY1 = "qmt/menu/smenu4/M1T1.4"         # menu day 1, set 1, facility 4
IN_USE = "File Already in Use.  Will Open for Read & Print Only."
CANNOT_BE_READ = " cannot be read."    # after the day file's path: mealplot's save that cannot read the day
CHANGED = "File Already in Use.  Yes=Save File Anyway.  No=Quit WITHOUT Saving."  # carebook: lines both changed
WAIT_KIND = "Wait\t"                    # the dialog log's line of a wait window, which is no box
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


# Every program a scenario started, whose getting on keeps a wait waiting.
PROGRAMS = []


def processor_ticks(pid):
    """The processor time (clock ticks) the process has had; None once it is gone."""
    stat = read("/proc/%d/stat" % pid)
    if not stat:
        return None
    fields = stat[stat.rfind(b")") + 2:].split()
    return int(fields[11]) + int(fields[12]) if len(fields) > 12 else None


def progress_sign():
    """What changes while the programs get on, however slowly a loaded
    machine (or the guest on it) lets them: each running program's
    processor time and the length of its box and share logs."""
    sign = []
    for p in PROGRAMS:
        if p.process.poll() is None:
            sign.append(processor_ticks(p.process.pid))
        for log in (p.log, p.share_log):
            try:
                sign.append(os.path.getsize(log))
            except OSError:
                sign.append(None)
    return tuple(sign)


def wait_for(condition, seconds, step=0.1, hang=None):
    """True once the condition holds. It runs out only when the programs
    have not got on at all for the seconds given (a slow machine is waited
    for), or after hang seconds in all (four times the seconds unless given),
    which stand for a program that never ends what it does."""
    start = time.monotonic()
    limit = hang if hang is not None else 4 * seconds
    sign, quiet_since = progress_sign(), start
    while True:
        if condition():
            return True
        now = time.monotonic()
        if now - quiet_since >= seconds or now - start >= limit:
            return condition()
        time.sleep(step)
        latest = progress_sign()
        if latest != sign:
            sign, quiet_since = latest, time.monotonic()


def where_programs_are():
    """For a wait that ran out: each running program, its threads' states and
    the kernel calls they wait in, and the last box or wait window it logged."""
    out = []
    for p in PROGRAMS:
        if p.process.poll() is not None:
            continue
        threads = []
        task = "/proc/%d/task" % p.process.pid
        try:
            tids = sorted(os.listdir(task), key=int)
        except OSError:
            tids = []
        for tid in tids:
            stat = read("%s/%s/stat" % (task, tid)) or b""
            state = stat[stat.rfind(b")") + 2:][:1].decode() if stat else "?"
            wchan = (read("%s/%s/wchan" % (task, tid)) or b"").decode() or "-"
            threads.append("%s %s" % (state, wchan))
        logged = p._logged()
        name = "%s/%s" % (os.path.basename(os.path.dirname(p.log)), os.path.basename(p.log).rsplit(".", 1)[0])
        out.append("%s (%d) threads [%s], last logged %r" % (name, p.process.pid, ", ".join(threads),
                                                             logged[-1] if logged else None))
    return "running: " + ("; ".join(out) or "none")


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
                                      "-nolisten", "tcp", "-noreset"], pass_fds=(w,), stdout=subprocess.DEVNULL,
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
        # Its limit stands for a hung X server, not a slow guest.
        return subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True,
                              timeout=300).stdout.strip()

    def window(self, title, seconds=240):
        """Waits for a shown window whose title holds the text; gives it the keyboard."""
        found = []

        def shown():
            ids = self.xdotool("search", "--onlyvisible", "--name", title).split()
            if ids:
                found.append(ids[0])
            return bool(ids)

        check(wait_for(shown, seconds, 0.3), "no window \"%s\" on %s; %s" % (title, self.name, where_programs_are()))
        note("window \"%s\" on %s" % (title, self.name))
        self.xdotool("windowfocus", "--sync", found[0])
        return found[0]

    def keys(self, *keys):
        self.xdotool("key", "--delay", "40", *keys)

    def type(self, text):
        self.xdotool("type", "--delay", "40", text)

    def key_at_once(self, combo):
        """Presses a key ("ctrl+Right") on the display at once, with no
        program to start first (xdotool takes a second or more in the guest):
        for a key that must follow a file's change closely."""
        if not hasattr(self, "_x"):
            x, xtst = ctypes.CDLL("libX11.so.6"), ctypes.CDLL("libXtst.so.6")
            x.XOpenDisplay.restype = ctypes.c_void_p
            x.XOpenDisplay.argtypes = [ctypes.c_char_p]
            x.XStringToKeysym.restype = ctypes.c_ulong
            x.XStringToKeysym.argtypes = [ctypes.c_char_p]
            x.XKeysymToKeycode.restype = ctypes.c_ubyte
            x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
            x.XFlush.argtypes = [ctypes.c_void_p]
            xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
            connection = x.XOpenDisplay(self.name.encode())
            check(connection, "no connection to display %s" % self.name)
            self._x, self._xtst, self._connection = x, xtst, connection
        names = {"ctrl": "Control_L", "alt": "Alt_L", "shift": "Shift_L"}
        codes = [self._x.XKeysymToKeycode(self._connection, self._x.XStringToKeysym(names.get(k, k).encode()))
                 for k in combo.split("+")]
        check(all(codes), "no key code for %s" % combo)
        for code in codes:
            self._xtst.XTestFakeKeyEvent(self._connection, code, 1, 0)
        for code in reversed(codes):
            self._xtst.XTestFakeKeyEvent(self._connection, code, 0, 0)
        self._x.XFlush(self._connection)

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
        share_log = os.path.join(self.root, "%s-%d.share" % (program, self.runs))
        with open(answer_file, "w") as f:
            f.write(answers)
        env = dict(os.environ, STATION_ROOT=self.root, STATION_DIALOG_LOG=log, STATION_DIALOG_ANSWERS=answer_file,
                   STATION_SHARE_LOG=share_log,
                   STATION_PRINT_TO=os.path.join(self.root, "prints"), QT_QPA_PLATFORM="xcb",
                   DISPLAY=display.name, XDG_RUNTIME_DIR=self.runtime,
                   DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent", QT_ACCESSIBILITY="0",
                   QT_QPA_PLATFORMTHEME="none")
        note("%s started on %s" % (program, self.root))
        p = Program(subprocess.Popen([os.path.join(bindir, program)], env=env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL), log, share_log)
        PROGRAMS.append(p)
        return p


class Program:
    def __init__(self, process, log, share_log):
        self.process = process
        self.log = log
        self.share_log = share_log

    def _logged(self):
        """The dialog log's lines. Each ends in LF and holds none inside (the
        log writes CR and LF in a text as \\r and \\n); a box text may hold
        other bytes that Python would take for line breaks."""
        text = read(self.log)
        return [line for line in text.decode("latin-1").split("\n") if line] if text else []

    def boxes(self):
        """The boxes the program showed, one log line each. The window that
        says a save waits for another station's save (kind "Wait") is no box:
        it asks nothing and goes when the wait ends, and whether a station
        waits at all is the timing of the moment."""
        return [line for line in self._logged() if not line.startswith(WAIT_KIND)]

    def waits(self):
        """The texts of the wait windows the program showed."""
        return [line.split("\t")[2] for line in self._logged()
                if line.startswith(WAIT_KIND) and len(line.split("\t")) > 2]

    def share_reads(self, name):
        """What the program's reads of the named file met on the share: the
        kinds of its share log's lines ("stale", "wait", "gave up")."""
        text = read(self.share_log)
        lines = [line.split("\t") for line in text.decode("latin-1").splitlines()] if text else []
        return [f[0] for f in lines if len(f) > 1 and f[1].lower().endswith(name.lower())]

    def ended(self, seconds=60):
        return wait_for(lambda: self.process.poll() is not None, seconds, 0.1)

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


def box_texts(program):
    """The texts of the boxes the program showed, each with its answer."""
    out = []
    for line in program.boxes():
        fields = line.split("\t")
        if len(fields) >= 4:
            out.append((fields[2], fields[3]))
    return out


def holds_open(program, name):
    """Whether the running program has a file of the name open."""
    fds = "/proc/%d/fd" % program.process.pid
    try:
        links = [os.readlink(os.path.join(fds, fd)) for fd in os.listdir(fds)]
    except OSError:
        return False
    return any(os.path.basename(link.replace(" (deleted)", "")) == name for link in links)


def a_save_then_b_where_locks_stay(ctx):
    """Two stations on one record through mounts that send no locks (nobrl):
    each opens it for writing, as neither sees the other's lock. A saves and
    ends; B, whose carebook has had the record open for editing all the
    while, saves after it: B's look must read the record A saved. Where the
    locks stay on the station the record lock holds no open file of the
    record (a client cannot replace a file another mount holds open). Where
    both typed on one line B is asked, and its Yes keeps its line there;
    where they did not, both entries are kept with no box."""
    a, b = ctx.stations
    da, db = ctx.displays
    server = os.path.join(ctx.share, RECORD)
    for same_line, mark_a, mark_b in ((False, "AAA", "BBB"), (True, "CCC", "DDD")):
        case = "one line" if same_line else "lines of their own"
        pa = a.start(ctx.bin, "carebook", da, answers="OK\n")
        ctx.cleanup.append(pa.stop)
        # The start-up's box on the drive's locks, then the question if it comes.
        pb = b.start(ctx.bin, "carebook", db, answers="OK\nYes\n")
        ctx.cleanup.append(pb.stop)
        da.window(RESIDENT)
        db.window(RESIDENT)
        for p in (pa, pb):
            check(not any(IN_USE in t for t, _ in box_texts(p)), "%s: a carebook was told \"in use\"" % case)
        da.type(mark_a)
        da.keys("Escape")
        check(pa.ended(), "%s: station A's carebook did not end on Esc: %r" % (case, said_besides_start_up(pa)))
        after_a = read(server) or b""
        check(mark_a.encode() in after_a, "%s: station A's typing did not reach the record" % case)
        # B's carebook, open for editing across A's save, holds the record's
        # file no more open than A's did.
        check(not holds_open(pb, os.path.basename(RECORD)), "%s: station B's carebook holds the record open" % case)
        if not same_line:
            # F5 dates the first free skin line, far from A's entry.
            db.keys("F5")
        db.type(mark_b)
        db.keys("Escape")
        check(pb.ended(), "%s: station B's carebook did not end on Esc: %r" % (case, said_besides_start_up(pb)))
        final = read(server) or b""
        told_b = [tb for tb in box_texts(pb) if LOCAL_LOCKS not in tb[0]]
        print("share:   %s: A's text %s, B's %s; B was told %r" % (
            case, mark_a.encode() in final, mark_b.encode() in final, told_b), flush=True)
        check(mark_b.encode() in final, "%s: station B's typing did not reach the record" % case)
        check(not said_besides_start_up(pa), "%s: station A was told %r" % (case, said_besides_start_up(pa)))
        if same_line:
            check(told_b == [(CHANGED, "Yes")], "%s: station B was told %r" % (case, told_b))
        else:
            check(mark_a.encode() in final, "%s: station A's entry was written away by B's save" % case)
            check(told_b == [], "%s: station B was told %r" % (case, told_b))


def menu_lines_of(text, mark):
    lines = text.split(b"\r\n")
    return [n + 1 for n, line in enumerate(lines) if mark in line]


class HandleKeeper:
    """Reads a file through one mount over and over, as another reader on
    that station would (the preview, a print run), so that the client always
    holds a handle of it closed less than its closetimeo ago: a file the other
    station renames over it then reads there as the replaced one, until the
    client looks at the file's attributes again (a second or so)."""

    def __init__(self, path):
        self.path = path
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._run, daemon=True)
        self._thread.start()

    def _run(self):
        while not self._stop.is_set():
            try:
                fd = os.open(self.path, os.O_RDONLY | os.O_CLOEXEC)
                try:
                    os.read(fd, 1 << 16)
                finally:
                    os.close(fd)
            except OSError:
                pass
            self._stop.wait(0.1)

    def stop(self):
        self._stop.set()
        self._thread.join(10)


def mounted_closetimeo(mount):
    """The closetimeo (seconds) the kernel gives the mount; 1, its default, when it names none."""
    mount = os.path.realpath(mount)
    for line in (read("/proc/mounts") or b"").decode("latin-1").splitlines():
        fields = line.split()
        if len(fields) > 3 and fields[1] == mount:
            m = re.search(r"(?:^|,)closetimeo=(\d+)", fields[3])
            return int(m.group(1)) if m else 1
    raise Failed("%s is not mounted" % mount)


class NotMet(Failed):
    """The case a scenario is for did not come about this time."""


def two_menu_saves_in_a_row(ctx):
    """The scenario below, tried again (up to twelve times in all) when B's
    merge did not meet the replaced day: B's client looks at the file's
    attributes again a second or so after A's save, and a slow guest may
    start B's save later than that; in many attempts the client read the new
    file even for a save 0.3 s after A's (most often on the pair with a
    closetimeo of 10 s). An attempt that meets it decides; twelve that do not
    fail the scenario, as it then showed nothing."""
    # The share as it was: an attempt moves the stations' day in the setup
    # file too, and the next must start where the first did.
    before = share_files(ctx.share)
    closetimeo = mounted_closetimeo(ctx.stations[1].c)
    attempts = 12
    for attempt in range(1, attempts + 1):
        try:
            two_menu_saves_once(ctx)
            if attempt > 1:
                print("share:   met on attempt %d" % attempt, flush=True)
            return
        except NotMet as e:
            if attempt == attempts:
                raise
            print("share:   attempt %d: %s; once more" % (attempt, e), flush=True)
            clean_up(ctx)
            restore_share_files(ctx.share, ctx.stations[0].c, before)
            # The clients still hold handles of files the attempt replaced (A's
            # own save of the day, which B's replaced), and the next attempt's
            # loads would read those. Mounted afresh, as for the first attempt,
            # the pair has let them all go; where it cannot be, their time is
            # waited out.
            if not mount_afresh(ctx):
                time.sleep(closetimeo + 2)


def mount_afresh(ctx):
    """Unmounts and mounts again the stations' mounts of the place, as the
    guest first mounted them; False where that was not done (no list of the
    mounts, or one is still in use)."""
    if not ctx.mounts:
        return False
    wanted = {os.path.realpath(st.c) for st in ctx.stations}
    entries = [line.split("\t") for line in (read(ctx.mounts) or b"").decode().splitlines()]
    entries = [e for e in entries if len(e) == 3 and os.path.realpath(e[0]) in wanted]
    if len(entries) != len(wanted):
        return False
    for folder, source, options in entries:
        if subprocess.run(["umount", folder], capture_output=True, timeout=120).returncode != 0:
            note("%s is in use: not mounted afresh" % folder)
            return False
        # Samba may refuse a session for a moment, as at the first mount.
        for attempt in range(5):
            if subprocess.run(["mount", "-t", "cifs", source, folder, "-o", options], capture_output=True,
                              timeout=120).returncode == 0:
                break
            check(attempt < 4, "%s could not be mounted again" % folder)
            time.sleep(1)
    note("mounted %s afresh" % " and ".join(e[0] for e in entries))
    return True


def share_files(folder):
    """Every file of the share's own folder and its bytes."""
    out = {}
    for here, _, names in os.walk(folder):
        for n in names:
            path = os.path.join(here, n)
            out[path] = read(path)
    return out


def restore_share_files(folder, mount, files):
    """Puts the share's folder back as share_files found it, through a
    station's mount: a file changed behind the server's back would stay as
    it was in the stations' caches."""
    on_mount = lambda path: os.path.join(mount, os.path.relpath(path, folder))
    for path in share_files(folder):
        if path not in files:
            try:
                os.unlink(on_mount(path))
            except FileNotFoundError:  # a save's own file, gone with the save
                pass
    for path, data in files.items():
        if read(path) != data:
            with open(on_mount(path), "wb") as f:
                f.write(data)


def two_menu_saves_once(ctx):
    """A saves day 1; B, which loaded it before, saves it right after, while
    B's client still holds its handle of the day: B's merge reads the replaced
    file, and must find that out and read again once the handle has gone (or,
    where the client keeps handles longer than a save waits, keep the grid's
    changes and say the day cannot be read)."""
    a, b = ctx.stations
    da, db = ctx.displays
    closetimeo = mounted_closetimeo(b.c)
    check(closetimeo > 0, "closetimeo=0 keeps no handle: nothing here can read a replaced file")
    gives_up = closetimeo > 10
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
    # B comes back to day 1 and types on another line.
    db.keys("ctrl+Left")
    db.window("Menu for Menu Day:1 ")
    db.keys("Down", "Down", "Down")
    db.type("BBB")
    # From here until B's merge has read the day, station B's client keeps
    # its handle of day 1 (in the guest B's own load is too long ago for it).
    keeper = HandleKeeper(os.path.join(b.c, DAY1))
    ctx.cleanup.append(keeper.stop)
    server = os.path.join(ctx.share, DAY1)
    time.sleep(0.5)
    da.keys("ctrl+Right")
    # B saves the moment A's save is on the share: B's client may still take
    # the old day for the one the share holds for a second or so (until it
    # looks at the file's attributes again).
    check(wait_for(lambda: b"AAA" in (read(server) or b""), 30, 0.02), "station A's save of day 1 never came")
    t = time.monotonic()
    db.key_at_once("ctrl+Right")
    met = lambda: "stale" in pb.share_reads("M1T1.4")
    saved = lambda: b"BBB" in (read(server) or b"")
    wait_for(lambda: met() or saved(), 30, 0.05)
    keeper.stop()
    if not met():
        elapsed, shown = time.monotonic() - t, saved()
        # B's save still goes on; it is let finish before the next attempt.
        wait_for(saved, 30, 0.1)
        raise NotMet("station B's merge did not meet the replaced day (its share log: %r; its save %s)" %
                     (pb.share_reads("M1T1.4"),
                      "on the share %.1f s after A's" % elapsed if shown else "not on the share in 30 s"))
    note("B met the replaced day %.1f s after A's save showed" % (time.monotonic() - t))
    if gives_up:
        told = lambda: [x for x in pb.boxes() if x.split("\t")[2:3] and x.split("\t")[2].endswith(CANNOT_BE_READ)]
        check(wait_for(lambda: told(), 30, 0.1), "station B's save did not say the day cannot be read: %r" % pb.boxes())
        time.sleep(1)
        reads = pb.share_reads("M1T1.4")
        check("gave up" in reads and "wait" not in reads, "station B's share log: %r" % reads)
        day = read(server)
        check(b"AAA" in day and b"BBB" not in day, "day 1 after B's refused save: A's text %s, B's %s" %
              (menu_lines_of(day, b"AAA"), menu_lines_of(day, b"BBB")))
        # The grid keeps B's changes: it stays on day 1, and once the client
        # has let the replaced file go, the next save brings them in.
        check(db.xdotool("search", "--onlyvisible", "--name", "Menu for Menu Day:1 "), "station B left day 1")
        note("waiting out the client's %d s" % closetimeo)
        time.sleep(closetimeo + 1.5)
        db.key_at_once("ctrl+Right")
        check(wait_for(lambda: b"BBB" in (read(server) or b""), 30, 0.05), "station B's second save of day 1 never came")
        check(len(told()) == 1, "station B was told %d times" % len(told()))
        boxes_b = [x for x in pb.boxes() if x not in told()]
    else:
        check(wait_for(lambda: b"BBB" in (read(server) or b""), 60, 0.05), "station B's save of day 1 never came")
        reads = pb.share_reads("M1T1.4")
        check("wait" in reads and "gave up" not in reads, "station B's share log: %r" % reads)
        boxes_b = pb.boxes()
    time.sleep(1)
    day = read(server)
    print("share:   closetimeo %d s: day 1 lines with A's text %s, with B's %s; B's reads %s" % (
        closetimeo, menu_lines_of(day, b"AAA"), menu_lines_of(day, b"BBB"), pb.share_reads("M1T1.4")), flush=True)
    check(b"AAA" in day, "station A's line was written away by B's save")
    check(b"BBB" in day, "station B's line is missing")
    boxes = pa.boxes() + boxes_b
    check(boxes == [], "boxes: %r" % boxes)


# ---- the FUSE client's scenarios ----

def carebook_save_on_fuse(ctx):
    a = ctx.stations[0]
    record = os.path.join(a.c, RECORD)
    server = os.path.join(ctx.share, RECORD)
    before = read(server)
    d = ctx.displays[0]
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


def keys_at_once(*presses):
    """Each (display, key ...) pressed at one moment, each on its own display."""
    threads = [threading.Thread(target=d.keys, args=keys) for d, *keys in presses]
    for t in threads:
        t.start()
    for t in threads:
        t.join()


def said_besides_start_up(program):
    return [line for line in program.boxes() if LOCAL_LOCKS not in line]


def carebook_on_one_record_from_both(ctx):
    """Two stations on one record where no lock reaches the other station:
    whichever way the later save goes (it waits for the earlier, merges, or
    asks "Yes=Save File Anyway" and is answered No), no edit is gone without
    a box on the station whose edit it was."""
    a, b = ctx.stations
    da, db = ctx.displays
    server = os.path.join(ctx.share, RECORD)
    for timing, together, mark_a, mark_b in (("one after the other", False, "AAA", "BBB"),
                                             ("at one moment", True, "CCC", "DDD")):
        pa = a.start(ctx.bin, "carebook", da)
        ctx.cleanup.append(pa.stop)
        pb = b.start(ctx.bin, "carebook", db)
        ctx.cleanup.append(pb.stop)
        da.window(RESIDENT)
        db.window(RESIDENT)
        da.type(mark_a)
        # F5 dates the first free skin line, far from A's entry.
        db.keys("F5")
        db.type(mark_b)
        if together:
            keys_at_once((da, "Escape"), (db, "Escape"))
        else:
            da.keys("Escape")
            check(pa.ended(), "station A's carebook did not end on Esc")
            db.keys("Escape")
        ended = pa.ended() and pb.ended()
        check(ended, "a carebook did not end on Esc (%s): boxes A %r, B %r" % (
            timing, said_besides_start_up(pa), said_besides_start_up(pb)))
        final = read(server)
        check(final is not None, "the record is gone from the share (%s)" % timing)
        outcome = []
        for station, program, mark in (("A", pa, mark_a), ("B", pb, mark_b)):
            kept = mark.encode() in final
            told = said_besides_start_up(program)
            outcome.append("%s's edit %s%s%s" % (station, "kept" if kept else "not saved",
                                                 ", told %r" % told if told else "",
                                                 ", waited" if program.waits() else ""))
            check(kept or told, "%s: station %s's edit was lost without a box" % (timing, station))
        print("share:   %s: %s" % (timing, "; ".join(outcome)), flush=True)


def mealplot_merge_from_both_on_fuse(ctx):
    """Two stations save one day, each a line of its own: the later save
    keeps the earlier's line, though the client's rename takes the day file
    away for a moment."""
    a, b = ctx.stations
    da, db = ctx.displays
    server = os.path.join(ctx.share, DAY1)
    pa = a.start(ctx.bin, "mealplot", da)
    ctx.cleanup.append(pa.stop)
    pb = b.start(ctx.bin, "mealplot", db)
    ctx.cleanup.append(pb.stop)
    for d in (da, db):
        d.window("Menu Spread Sheet Preview")
        d.keys("alt+e")
        d.window("Menu for Menu Day:1 ")
    # B's lines lie well below A's, one more for each round.
    db.keys(*["Down"] * 6)
    rounds = (("one after the other", False), ("at one moment", True), ("at one moment", True))
    for n, (timing, together) in enumerate(rounds, 1):
        mark_a, mark_b = "AA%d" % n, "BB%d" % n
        if n > 1:
            da.keys("Down")
            db.keys("Down")
        da.type(mark_a)
        db.type(mark_b)
        if together:
            keys_at_once((da, "ctrl+Right"), (db, "ctrl+Right"))
        else:
            da.keys("ctrl+Right")
            check(wait_for(lambda: mark_a.encode() in (read(server) or b""), 30, 0.05),
                  "station A's save of day 1 never came")
            db.keys("ctrl+Right")
        da.window("Menu for Menu Day:2 ", 60)
        db.window("Menu for Menu Day:2 ", 60)
        day = read(server) or b""
        print("share:   %s: day 1 lines with A's text %s, with B's %s; wait windows so far A %d, B %d" % (
            timing, menu_lines_of(day, mark_a.encode()), menu_lines_of(day, mark_b.encode()),
            len(pa.waits()), len(pb.waits())), flush=True)
        check(mark_a.encode() in day, "%s: station A's line was written away" % timing)
        check(mark_b.encode() in day, "%s: station B's line is missing" % timing)
        boxes = said_besides_start_up(pa) + said_besides_start_up(pb)
        check(boxes == [], "boxes: %r" % boxes)
        da.keys("ctrl+Left")
        db.keys("ctrl+Left")
        da.window("Menu for Menu Day:1 ", 60)
        db.window("Menu for Menu Day:1 ", 60)


def each_program_says_so_once(ctx):
    a = ctx.stations[0]
    d = ctx.displays[0]
    for program in ("mealplot", "sipcalc"):
        p = a.start(ctx.bin, program, d)
        ctx.cleanup.append(p.stop)
        told = lambda: sum(LOCAL_LOCKS in line for line in p.boxes())
        check(wait_for(lambda: told() > 0, 60, 0.2), "%s did not say the drive's locks stay here" % program)
        time.sleep(1)
        check(told() == 1, "%s said it %d times" % (program, told()))
        p.stop()


class Context:
    def __init__(self, args, places):
        self.bin = args.bin
        self.places = places  # name: (the share's folder, its stations)
        # One display a station, started together (each takes seconds in the guest).
        self.displays = [Display() for _ in range(max(len(st) for _, st in places.values()))]
        self.cleanup = []
        self.carry = None  # a program one scenario leaves running for the next
        self.mounts = args.mounts  # kernel: each mount's folder, share and options, a line each

    def use(self, place):
        self.share, self.stations = self.places[place]


def clean_up(ctx):
    """Ends what the scenario left running, the last started first."""
    for step in reversed(ctx.cleanup):
        try:
            step()
        except Exception:
            pass
    ctx.cleanup = []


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
        clean_up(ctx)
    line = "share: %s: %s (%.1f s)" % (name, outcome, time.monotonic() - started)
    print(line, flush=True)
    results.append((name, outcome == "passed", line))


def kernel_scenarios(pairs):
    """The scenarios and the pair of mounts (its closetimeo) each runs on."""
    out = []
    for ct in (p for p in pairs if p.isdigit()):
        name = ("mealplot's save reads the day again only once it is the share's (closetimeo %s s)" % ct
                if int(ct) <= 10 else
                "mealplot's save says the day cannot be read and keeps the grid (closetimeo %s s)" % ct)
        out.append((name, two_menu_saves_in_a_row, ct))
    record_pair = "10" if "10" in pairs else next((p for p in pairs if p.isdigit()), pairs[0])
    out += [
        ("the second carebook told \"in use\"", second_carebook_told_in_use, record_pair),
        ("a save on each side with nothing lost", a_save_on_each_side, record_pair),
    ]
    if "nobrl" in pairs:
        out.append(("nobrl: a save after the other station's, from a record held open all the while",
                    a_save_then_b_where_locks_stay, "nobrl"))
    return out


FUSE = [
    ("FUSE client: a carebook save that keeps the record", carebook_save_on_fuse, "fuse"),
    ("FUSE client: mealplot and sipcalc say once that the locks stay here", each_program_says_so_once, "fuse"),
    ("FUSE client: carebook on one record from two stations loses no edit without a box",
     carebook_on_one_record_from_both, "fuse"),
    ("FUSE client: mealplot's saves of one day from two stations keep both lines",
     mealplot_merge_from_both_on_fuse, "fuse"),
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("client", choices=["kernel", "fuse"])
    parser.add_argument("--work", required=True)
    parser.add_argument("--bin", required=True)
    parser.add_argument("--share", help="the share's own folder (the server's side)")
    parser.add_argument("--mount", help="fuse: the folder of the share on station A's FUSE mount")
    parser.add_argument("--mount-b", help="fuse: the folder of the share on station B's FUSE mount")
    parser.add_argument("--pairs", default="10", help="kernel: the closetimeo of each pair of mounts")
    parser.add_argument("--only", default="", help="run only the scenarios whose name holds this text")
    parser.add_argument("--after", help="a file whose coming says the share is up")
    parser.add_argument("--mounts", help="kernel: a file of the mounts made, folder, share and options a line each")
    args = parser.parse_args()
    os.makedirs(os.path.join(args.work, "out"), exist_ok=True)
    if args.client == "kernel":
        pairs = args.pairs.split()
        places = {ct: (os.path.join(args.work, "guest", "share" + ct),
                       [Station(args.work, "%s-%s" % (ct, side), os.path.join(args.work, "mnt-%s-%s" % (ct, side)))
                        for side in "ab"])
                  for ct in pairs}
        scenarios = kernel_scenarios(pairs)
    else:
        places = {"fuse": (args.share, [Station(args.work, "fa", args.mount), Station(args.work, "fb", args.mount_b)])}
        scenarios = FUSE
    ctx = Context(args, places)
    if args.after:
        for d in ctx.displays:
            d.name
        if not wait_for(lambda: os.path.exists(args.after), 600, 0.2):
            print("share: the share never came up", flush=True)
            return 1
    results = []
    for name, fn, place in scenarios:
        if args.only and args.only not in name:
            continue
        ctx.use(place)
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
