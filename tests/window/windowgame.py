"""What the window tests share: the real game program started on a virtual display with a data folder of its own,
its window found and clicked with xdotool, its picture read from the virtual display's frame buffer, its output
watched for faults, and its local server found among its children.

A test runs itself again under xvfb-run (`in_virtual_display`), which keeps the display's frame buffer as a file."""

import os
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

WIDTH, HEIGHT = 1280, 720
# The display the tests run on: larger than any window they open at a sensible size.
SCREEN = (1920, 1080)


def in_virtual_display(script, bin_dir, time_limit):
    """Runs `script --inner BIN_DIR FBDIR` on a virtual display of its own and returns its exit code."""
    fbdir = tempfile.mkdtemp(prefix="vesk-fb-")
    try:
        command = ["xvfb-run", "-a", "-s", f"-screen 0 {SCREEN[0]}x{SCREEN[1]}x24 -fbdir {fbdir}",
                   sys.executable, os.path.abspath(script), "--inner", os.path.abspath(bin_dir), fbdir]
        return subprocess.run(command, timeout=time_limit).returncode
    finally:
        shutil.rmtree(fbdir, ignore_errors=True)


def main(script, inner, time_limit):
    """A window test's entry point. Called as `script BIN_DIR`, it runs the script again as `script --inner BIN_DIR
    FBDIR` on a virtual display of its own, allowing half a minute beyond `time_limit`; called so, it runs
    `inner(BIN_DIR, FBDIR)`. The exit code either gives."""
    if len(sys.argv) == 4 and sys.argv[1] == "--inner":
        return inner(sys.argv[2], sys.argv[3])
    return in_virtual_display(script, sys.argv[1], time_limit + 30)


# --- The picture --------------------------------------------------------------------------------------------------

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


def picture(fbdir, area):
    """The rows of (r, g, b) of `area` (left, top, width, height) on the screen, cut to the screen."""
    left, top, width, height = area
    screen_width, screen_height, row = read_screen(fbdir)
    right, bottom = min(left + width, screen_width), min(top + height, screen_height)
    return [row(y)[max(left, 0):right] for y in range(max(top, 0), bottom)]


def save_png(rows, file):
    """Writes rows of (r, g, b) as a PNG, for a person reading a failure."""
    height, width = len(rows), len(rows[0]) if rows else 0
    raw = b"".join(b"\0" + bytes(value for pixel in line for value in pixel) for line in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(file, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def keep_picture(fbdir, area, name):
    """Keeps the picture of `area` when the variable VESK_WINDOW_PICTURES names a folder for them."""
    folder = os.environ.get("VESK_WINDOW_PICTURES")
    if not folder:
        return
    os.makedirs(folder, exist_ok=True)
    save_png(picture(fbdir, area), os.path.join(folder, name + ".png"))


def bright_runs(pixels):
    """The runs of a row brighter than the midpoint of its darkest and its median pixel, as (start, length). The
    median, not the brightest: under a tutorial's dimmer one highlighted tab is far brighter than the dimmed others,
    which would fall below a midpoint taken from it."""
    light = [0.299 * r + 0.587 * g + 0.114 * b for r, g, b in pixels]
    low, high = min(light), max(light)
    if high - low < 40:
        return []
    middle = (low + statistics.median(light)) / 2
    runs, start = [], None
    for x, value in enumerate(light + [low]):
        if value > middle and start is None:
            start = x
        elif value <= middle and start is not None:
            runs.append((start, x - start))
            start = None
    return runs


def shows_tab_bar(fbdir, area):
    """Whether the bottom of the game's screen at `area` shows four or five tabs of about one width side by side:
    the home side's tab bar, dimmed or not."""
    left, top, width, height = area
    _, screen_height, row = read_screen(fbdir)
    for fraction in (0.93, 0.95, 0.97):
        y = top + int(height * fraction)
        if y >= screen_height:
            continue
        pixels = row(y)[max(left, 0):left + width]
        if not pixels:
            continue
        tabs = [length for _, length in bright_runs(pixels) if 0.09 * width <= length <= 0.22 * width]
        if len(tabs) >= 4 and max(tabs) <= 1.6 * min(tabs):
            return True
    return False


# --- The window ---------------------------------------------------------------------------------------------------

def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=10).stdout.strip()


def find_window(seconds):
    """The id of the game's window, once it is there; empty when none appeared in time."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        window = xdotool("search", "--name", "^Vesk$").split("\n")[0]
        if window:
            return window
        time.sleep(0.2)
    return ""


def window_geometry(window):
    """The window's place and size on the screen: (left, top, width, height)."""
    values = {}
    for line in xdotool("getwindowgeometry", "--shell", window).splitlines():
        key, _, value = line.partition("=")
        values[key] = int(value) if value.lstrip("-").isdigit() else value
    return values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]


def game_screen(geometry):
    """Where the game's 1280 x 720 screen lies in a window of `geometry`: scaled to fit whole and centred, the
    rest letterbox."""
    left, top, width, height = geometry
    scale = min(width / WIDTH, height / HEIGHT)
    shown = (round(WIDTH * scale), round(HEIGHT * scale))
    return left + (width - shown[0]) // 2, top + (height - shown[1]) // 2, shown[0], shown[1]


def click(geometry, x, y):
    """Clicks at the game's point (x, y), in pixels of its 1280 x 720 screen from the top left."""
    left, top, width, height = game_screen(geometry)
    xdotool("mousemove", str(left + int(width * x / WIDTH)), str(top + int(height * y / HEIGHT)))
    xdotool("click", "1")


# --- The game -----------------------------------------------------------------------------------------------------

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


def process_alive(pid):
    """Whether a process is there and has not ended (a zombie has)."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            stat = f.read()
    except (FileNotFoundError, ProcessLookupError):
        return False
    return stat[stat.rfind(")") + 2] != "Z"


def children_of(pid):
    """The processes whose parent is `pid`."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except (FileNotFoundError, ProcessLookupError):
            continue
        if int(stat[stat.rfind(")") + 2:].split()[1]) == pid:
            found.append(int(entry))
    return found


class Home:
    """A user's home folder of its own, with its data folder and the environment the game runs in there."""

    def __init__(self):
        self.path = tempfile.mkdtemp(prefix="vesk-window-")
        self.data = os.path.join(self.path, "data")
        self.env = dict(os.environ, HOME=self.path, XDG_DATA_HOME=self.data,
                        XDG_CONFIG_HOME=os.path.join(self.path, "config"), SDL_AUDIODRIVER="dummy")
        # The display's own libraries keep a little memory to the end, which the sanitizer build would call a leak.
        suppressions = os.path.join(self.path, "lsan.supp")
        with open(suppressions, "w") as f:
            f.write("leak:libdbus\nleak:libX11\nleak:libGLX\nleak:libGL\n")
        self.env["LSAN_OPTIONS"] = "suppressions=" + suppressions

    def remove(self):
        shutil.rmtree(self.path, ignore_errors=True)


class Game:
    """The game program running in `home`, its output read as it comes."""

    def __init__(self, bin_dir, home):
        self.process = subprocess.Popen([os.path.join(bin_dir, "vesk")], env=home.env, stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT, text=True)
        self.output = Output(self.process.stdout)
        self.started = time.monotonic()

    def server(self, seconds=15):
        """The pid of the local server the game started as its child; none when it started none in time."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline and self.process.poll() is None:
            for child in children_of(self.process.pid):
                try:
                    with open(f"/proc/{child}/cmdline", "rb") as f:
                        program = os.path.basename(f.read().split(b"\0")[0])
                except (FileNotFoundError, ProcessLookupError):
                    continue
                if program == b"vesk-server":
                    return child
            time.sleep(0.05)
        return None

    def fault(self):
        """The first fault the game reported, or none."""
        return self.output.faults[0] if self.output.faults else None

    def ended(self):
        return self.process.poll() is not None

    def stop(self):
        """Ends the game as a window's close would, or for good when it does not end; returns its output."""
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.output.join()
        return self.output.lines


def await_home_page(game, fbdir, window, time_limit):
    """Taps through the title, the loading chain and a new player's talks until the home page shows and stays; a
    fault or an early end gives up at once. Returns none on the home page, else why not."""
    click(window_geometry(window), WIDTH / 2, HEIGHT / 2 + 40)
    last_tap = time.monotonic()
    deadline = time.monotonic() + time_limit
    while time.monotonic() < deadline:
        if game.ended():
            return "the game ended before the home page"
        if game.fault():
            return "the game reported a fault: " + game.fault()
        screen = game_screen(window_geometry(window))
        if shows_tab_bar(fbdir, screen):
            time.sleep(1.0)
            if shows_tab_bar(fbdir, screen):
                return None
            continue
        if time.monotonic() - last_tap > 1.5:
            click(window_geometry(window), WIDTH / 2, HEIGHT / 2 - 40)
            last_tap = time.monotonic()
        time.sleep(0.25)
    keep_picture(fbdir, window_geometry(window), "last")
    return "no home page within the time limit"
