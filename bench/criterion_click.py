#!/usr/bin/python3
"""A criterion click in the real program, as the user makes it.

Starts the program from the distribution tree under its own Xvfb server, once on the sample
data (146 species: the floor) and once on the sample-data tool's synthetic species, opens a
branch of the Species Explorer down to its species, and clicks two cross-section pictures in
turn with the X test extension. Each click is timed from the button press to the last drawing
of the tree or the key summary that follows it, as the X server's damage reports show it, and
costed in the program's CPU time (its process clock, every thread). Prints the medians and the
spread over the clicks, and the machine's load.

    bench/criterion_click.py [--build build] [--clicks 30] [--species 146 65535] [--keep DIR]

Needs Xvfb and python3-xlib (scripts/install-deps.sh installs both).
"""

import argparse
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

import Xlib.error
from Xlib import X, XK, display
from Xlib.ext import damage, xtest

# The window is put at this place and size, so the spots below are the same on every run.
WINDOW = (0, 0, 1150, 820)
# Spots inside the window (x, y), found on a screenshot of that size.
CIRCULAR = (522, 178)
OVAL = (693, 178)
# The expand arrows of the first sub-class, its first order and that order's first family.
ARROWS = [(10, 118), (30, 136), (50, 154)]
# Where the species tree and the key summary are drawn (x, y, width, height).
TREE = (2, 110, 256, 688)
SUMMARY = (266, 672, 880, 144)
# A click is over once nothing was drawn for this long.
SETTLE_S = 0.25
TIMEOUT_S = 5.0


def parse_args():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(here, "..", "build"))
    parser.add_argument("--clicks", type=int, default=30)
    parser.add_argument("--species", type=int, nargs="+", default=[146, 65535])
    parser.add_argument("--keep", help="folder for the synthetic data, kept between runs")
    parser.add_argument("--perf", help="record the clicks of the last count with perf into this file")
    return parser.parse_args()


def synthetic_data(build, count, folder):
    """The sample-data tool's synthetic species, with the sample data's pictures of states."""
    data = os.path.join(folder, "Data-%d" % count)
    if os.path.isdir(os.path.join(data, "Hierarchy")):
        return data
    tool = os.path.join(build, "tools", "sampledata", "vellora_sampledata")
    sources = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
    subprocess.run([tool, "--synthetic", str(count), sources, data], check=True,
                   stdout=subprocess.DEVNULL)
    shutil.rmtree(os.path.join(data, "HairDefn"))
    shutil.copytree(os.path.join(build, "medium", "vellora", "Data", "HairDefn"),
                    os.path.join(data, "HairDefn"))
    os.makedirs(os.path.join(data, "Learn"), exist_ok=True)
    with open(os.path.join(data, "Learn", "Vellora.htm"), "w") as page:
        page.write("<html><body></body></html>")
    return data


def start_xvfb():
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24",
                               "-nolisten", "tcp"], pass_fds=[write], stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            raise RuntimeError("Xvfb did not start")
        number += chunk
    os.close(read)
    return server, ":" + number.decode().strip()


class Program:
    """The program started on a data folder in a user folder of its own, in Search mode."""

    def __init__(self, build, data, home, name, screen):
        user = os.path.join(home, "User-" + name)
        shutil.rmtree(user, ignore_errors=True)
        shutil.copytree(os.path.join(build, "medium", "vellora", "User"), user)
        with open(os.path.join(user, "userprofile.ini"), "w") as profile:
            profile.write("[PATHS]\nData=%s\n[STARTUP]\nMode=0\n" % data)
        env = dict(os.environ)
        for folder in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"):
            env[folder] = os.path.join(home, name, folder)
            os.makedirs(env[folder], mode=0o700, exist_ok=True)
        env.pop("QT_QPA_PLATFORM", None)
        env["DISPLAY"] = screen
        log = open(os.path.join(home, name + ".log"), "w")
        self.process = subprocess.Popen(
            [os.path.join(build, "medium", "vellora", "vellora"), user], env=env,
            stdout=subprocess.DEVNULL, stderr=log)
        # The process clock of another process: every thread's CPU time, to the nanosecond.
        self.clock = ((~self.process.pid) << 3) | 2

    def cpu(self):
        return time.clock_gettime(self.clock)

    def stop(self):
        self.process.terminate()
        self.process.wait(10)


class Screen:
    def __init__(self, name):
        self.name = name
        self.display = display.Display(name)
        self.root = self.display.screen().root
        if not self.display.has_extension("DAMAGE"):
            raise RuntimeError("the X server has no DAMAGE extension")
        self.display.damage_query_version()

    def wait_window(self, accept, timeout):
        """A shown top-level window whose geometry accept takes."""
        end = time.monotonic() + timeout
        while True:
            for window in self.root.query_tree().children:
                try:
                    if (window.get_attributes().map_state == X.IsViewable and
                            accept(window.get_geometry())):
                        return window
                except Xlib.error.BadWindow:
                    continue  # gone while the program starts
            if time.monotonic() >= end:
                raise RuntimeError("no window appeared")
            time.sleep(0.2)

    def key(self, name):
        code = self.display.keysym_to_keycode(XK.string_to_keysym(name))
        xtest.fake_input(self.display, X.KeyPress, code)
        xtest.fake_input(self.display, X.KeyRelease, code)
        self.display.sync()

    def click(self, x, y):
        xtest.fake_input(self.display, X.MotionNotify, x=x, y=y)
        xtest.fake_input(self.display, X.ButtonPress, 1)
        xtest.fake_input(self.display, X.ButtonRelease, 1)
        self.display.flush()

    def image(self, window, area):
        x, y, w, h = area
        return window.get_image(x, y, w, h, X.ZPixmap, 0xFFFFFFFF).data


def meets(rect, area):
    x, y, w, h = area
    return rect.x < x + w and x < rect.x + rect.width and rect.y < y + h and y < rect.y + rect.height


class DamageWatch:
    """The drawings of a window, reported by the X server as they happen."""

    def __init__(self, screen, window):
        self.screen = screen
        self.damage = window.damage_create(damage.DamageReportRawRectangles)
        self.screen.display.sync()

    def drain(self):
        while self.screen.display.pending_events():
            self.screen.display.next_event()

    def last_drawing(self, start):
        """Times of the last drawing of the tree and of the summary after start, once both were
        drawn and the window has drawn nothing since for SETTLE_S."""
        d = self.screen.display
        last = {"tree": None, "summary": None}
        quiet_since = time.monotonic()
        while True:
            now = time.monotonic()
            drawn = None not in last.values()
            if (drawn and now - quiet_since > SETTLE_S) or now - start > TIMEOUT_S:
                return last
            if not d.pending_events():
                select.select([d.fileno()], [], [], SETTLE_S)
            while d.pending_events():
                event = d.next_event()
                if event.type != d.extension_event.DamageNotify:
                    continue
                seen = time.monotonic()
                quiet_since = seen
                if meets(event.area, TREE):
                    last["tree"] = seen
                if meets(event.area, SUMMARY):
                    last["summary"] = seen


def open_program(screen, build, data, home, name):
    program = Program(build, data, home, name, screen.name)
    # The introduction window first: its default button runs the program. A busy machine may
    # show it before it takes keys, so the key is pressed again while it stays.
    intro = lambda g: 300 < g.width < 900
    screen.wait_window(intro, 120)
    window = None
    while window is None:
        time.sleep(2)
        try:
            screen.wait_window(intro, 0)
            screen.key("Return")
        except RuntimeError:
            pass  # gone already
        try:
            window = screen.wait_window(lambda g: g.width > 900, 30)
        except RuntimeError:
            if program.process.poll() is not None:
                raise
    x, y, w, h = WINDOW
    window.configure(x=x, y=y, width=w, height=h)
    screen.display.sync()
    time.sleep(2)
    for arrow in ARROWS:
        screen.click(*arrow)
        time.sleep(1)
    return program, window


def measure(screen, program, window, clicks):
    watch = DamageWatch(screen, window)
    rows = []
    for n in range(clicks + 2):
        spot = OVAL if n % 2 else CIRCULAR
        before = screen.image(window, TREE), screen.image(window, SUMMARY)
        time.sleep(0.1)
        watch.drain()
        cpu = program.cpu()
        start = time.monotonic()
        screen.click(*spot)
        last = watch.last_drawing(start)
        spent = program.cpu() - cpu
        after = screen.image(window, TREE), screen.image(window, SUMMARY)
        if None in last.values() or before[0] == after[0] or before[1] == after[1]:
            raise RuntimeError("click %d did not change the tree and the summary" % n)
        # The first two clicks set the criterion from unknown and warm the pictures' caches.
        if n >= 2:
            rows.append((spent * 1e3, (max(last.values()) - start) * 1e3))
    return rows


def spread(values):
    ordered = sorted(values)
    return "%.2f [%.2f-%.2f]" % (statistics.median(ordered), ordered[len(ordered) // 10],
                                 ordered[-1 - len(ordered) // 10])


def load():
    with open("/proc/loadavg") as loadavg:
        return " ".join(loadavg.read().split()[:3])


def main():
    args = parse_args()
    build = os.path.abspath(args.build)
    home = args.keep or tempfile.mkdtemp(prefix="vellora-click-")
    os.makedirs(home, exist_ok=True)
    server, name = start_xvfb()
    try:
        screen = Screen(name)
        print("cores %d, load before: %s" % (os.cpu_count(), load()), flush=True)
        print("%-8s %-24s %-24s" % ("species", "cpu_ms median [p10-p90]",
                                     "wall_ms median [p10-p90]"))
        for count in args.species:
            data = (os.path.join(build, "medium", "vellora", "Data") if count == 146
                    else synthetic_data(build, count, home))
            program, window = open_program(screen, build, data, home, str(count))
            recorder = None
            if args.perf and count == args.species[-1]:
                recorder = subprocess.Popen(["perf", "record", "--call-graph", "dwarf,32768", "-q",
                                             "-o", args.perf, "-p",
                                             str(program.process.pid)])
                time.sleep(1)
            try:
                rows = measure(screen, program, window, args.clicks)
            finally:
                if recorder:
                    recorder.send_signal(signal.SIGINT)
                    recorder.wait()
                program.stop()
            print("%-8d %-24s %-24s" % (count, spread([r[0] for r in rows]),
                                        spread([r[1] for r in rows])), flush=True)
        print("load after: %s" % load())
    finally:
        server.terminate()
        server.wait()
        if not args.keep:
            shutil.rmtree(home, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
