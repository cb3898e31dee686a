#!/usr/bin/env python3
"""The real game in a real window: start `vesk` on a virtual display with an empty data folder, click through the
title with xdotool and wait for the home page.

The home page is told by the window's own picture, read from the virtual display's frame buffer: the bottom of the
screen shows the tab bar, five tabs of one width brighter than the ground between them (dimmed or not: a tutorial
highlight or talk may lie over the page). The same test is first run on the title's own picture and must fail
there, so a detector that sees tabs everywhere fails the test instead of passing it; the tabs must still be there a
second later; and the game must have reported no fault on its way there. A fault it reports (a line "vesk: ..." on
its output, such as a missing template) or a sanitizer's report ends the test at once, so a game that cannot reach
the home page fails in seconds rather than at the time limit.

Usage: title_to_home.py BIN_DIR  (runs itself again under xvfb-run)."""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time

WIDTH, HEIGHT = 1280, 720
# Where to keep the pictures the test looked at, for a person reading a failure; none: not kept.
PICTURES = os.environ.get("TITLE_TEST_PICTURES")
TIME_LIMIT = 50.0


def read_screen(fbdir):
    """The virtual screen as rows of (r, g, b), from the XWD file the X server keeps in `fbdir`."""
    with open(os.path.join(fbdir, "Xvfb_screen0"), "rb") as f:
        data = f.read()
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line, ncolors = fields[7], fields[11], fields[12], fields[19]
    red_mask, green_mask, blue_mask = fields[14], fields[15], fields[16]
    if bits_per_pixel != 32:
        raise RuntimeError(f"unexpected {bits_per_pixel} bits a pixel")
    start = header_size + ncolors * 12
    order = "<" if byte_order == 0 else ">"

    def shift(mask):
        return (mask & -mask).bit_length() - 1

    rs, gs, bs = shift(red_mask), shift(green_mask), shift(blue_mask)

    def row(y):
        line = data[start + y * bytes_per_line:start + y * bytes_per_line + width * 4]
        values = struct.unpack(f"{order}{width}I", line)
        return [((v & red_mask) >> rs, (v & green_mask) >> gs, (v & blue_mask) >> bs) for v in values]

    return width, height, row


def bright_runs(pixels):
    """The runs of a row brighter than the midpoint of its darkest and brightest pixel, as (start, length)."""
    light = [0.299 * r + 0.587 * g + 0.114 * b for r, g, b in pixels]
    low, high = min(light), max(light)
    if high - low < 40:
        return []
    middle = (low + high) / 2
    runs, start = [], None
    for x, value in enumerate(light + [low]):
        if value > middle and start is None:
            start = x
        elif value <= middle and start is not None:
            runs.append((start, x - start))
            start = None
    return runs


def keep_picture(fbdir, geometry, name):
    if not PICTURES:
        return
    from PIL import Image  # only when pictures are asked for
    left, top, width, height = geometry
    _, _, row = read_screen(fbdir)
    image = Image.new("RGB", (width, height))
    image.putdata([pixel for y in range(top, top + height) for pixel in row(y)[left:left + width]])
    os.makedirs(PICTURES, exist_ok=True)
    image.save(os.path.join(PICTURES, name + ".png"))


def shows_tab_bar(fbdir, geometry):
    """Whether the window's bottom shows four or five tabs of about one width side by side."""
    left, top, width, height = geometry
    _, screen_height, row = read_screen(fbdir)
    for fraction in (0.93, 0.95, 0.97):
        y = top + int(height * fraction)
        if y >= screen_height:
            continue
        pixels = row(y)[left:left + width]
        tabs = [length for _, length in bright_runs(pixels) if 0.09 * width <= length <= 0.22 * width]
        if len(tabs) >= 4 and max(tabs) <= 1.6 * min(tabs):
            return True
    return False


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=10).stdout.strip()


def window_geometry(window):
    values = {}
    for line in xdotool("getwindowgeometry", "--shell", window).splitlines():
        key, _, value = line.partition("=")
        values[key] = int(value) if value.lstrip("-").isdigit() else value
    return values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]


def click(geometry, x, y):
    left, top, width, height = geometry
    xdotool("mousemove", str(left + int(width * x / WIDTH)), str(top + int(height * y / HEIGHT)))
    xdotool("click", "1")


class Output:
    """The game's output, read as it comes; the lines that report a fault are kept apart."""

    def __init__(self, stream):
        self.lines, self.faults = [], []
        self._thread = threading.Thread(target=self._read, args=(stream,), daemon=True)
        self._thread.start()

    def _read(self, stream):
        for line in stream:
            line = line.rstrip("\n")
            self.lines.append(line)
            if line.startswith("vesk: ") or "ERROR: AddressSanitizer" in line or "runtime error:" in line:
                self.faults.append(line)

    def join(self):
        self._thread.join(timeout=10)


def inner(bin_dir, fbdir):
    home = tempfile.mkdtemp(prefix="vesk-window-")
    env = dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, "data"),
               XDG_CONFIG_HOME=os.path.join(home, "config"), SDL_AUDIODRIVER="dummy")
    # The display's own libraries keep a little memory to the end, which the sanitizer build would call a leak.
    suppressions = os.path.join(home, "lsan.supp")
    with open(suppressions, "w") as f:
        f.write("leak:libdbus\nleak:libX11\nleak:libGLX\nleak:libGL\n")
    env["LSAN_OPTIONS"] = "suppressions=" + suppressions
    game = subprocess.Popen([os.path.join(bin_dir, "vesk")], env=env, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True)
    output = Output(game.stdout)
    started = time.monotonic()

    def faulted():
        if output.faults:
            print("the game reported a fault:", output.faults[0])
            return True
        return False

    try:
        window = ""
        while not window and time.monotonic() - started < 15:
            window = xdotool("search", "--name", "^Vesk$").split("\n")[0]
            time.sleep(0.2)
        if not window:
            print("no window named Vesk appeared")
            return 1
        geometry = window_geometry(window)
        print("window at", geometry)

        # The title: the splash hands over after its logo; the title's invitation blinks there.
        time.sleep(4.0)
        if game.poll() is not None:
            print("the game ended early")
            return 1
        if faulted():
            return 1
        keep_picture(fbdir, geometry, "title")
        if shows_tab_bar(fbdir, geometry):
            print("the tab bar detector fires on the title: it cannot tell the home page")
            return 1
        click(geometry, WIDTH / 2, HEIGHT / 2 + 40)
        print("tapped the title")

        # The loading chain runs; talks and messages of a new player's first minute are tapped through.
        last_tap = time.monotonic()
        while time.monotonic() - started < TIME_LIMIT:
            if game.poll() is not None:
                print("the game ended before the home page")
                return 1
            if faulted():
                keep_picture(fbdir, geometry, "fault")
                return 1
            if shows_tab_bar(fbdir, geometry):
                time.sleep(1.0)
                if not shows_tab_bar(fbdir, geometry):
                    continue
                if faulted():
                    return 1
                print(f"home page after {time.monotonic() - started:.1f} s")
                return 0
            if time.monotonic() - last_tap > 1.5:
                click(geometry, WIDTH / 2, HEIGHT / 2 - 40)
                last_tap = time.monotonic()
            time.sleep(0.25)
        keep_picture(fbdir, geometry, "last")
        print("no home page within the time limit")
        return 1
    finally:
        game.terminate()
        try:
            game.wait(timeout=10)
        except subprocess.TimeoutExpired:
            game.kill()
            game.wait()
        output.join()
        if output.lines:
            print("game output:\n" + "\n".join(output.lines))
        shutil.rmtree(home, ignore_errors=True)


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--inner":
        return inner(sys.argv[2], sys.argv[3])
    bin_dir = os.path.abspath(sys.argv[1])
    fbdir = tempfile.mkdtemp(prefix="vesk-fb-")
    try:
        command = ["xvfb-run", "-a", "-s", f"-screen 0 1920x1080x24 -fbdir {fbdir}",
                   sys.executable, os.path.abspath(__file__), "--inner", bin_dir, fbdir]
        return subprocess.run(command, timeout=TIME_LIMIT + 30).returncode
    finally:
        shutil.rmtree(fbdir, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
