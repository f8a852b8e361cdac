"""A throw-away desktop for end-to-end tests: a virtual display, optionally a
sound server with a null sink and the assistive technology bus, a fresh home
folder, and the programs started in it. Everything started is stopped when the
session ends, also when a test fails.

    with DesktopSession(sound=True) as desktop:
        tutor = desktop.start([program], cwd=folder)
        window = desktop.window_of(tutor)
        desktop.click(window, 100, 20)
        desktop.screenshot("shot.png")
"""

import array
import ctypes
import os
import shutil
import signal
import subprocess
import tempfile
import threading
import time
import wave

PYTHON_WITH_GI = "/usr/bin/python3"
IMAGEMAGICK_CONVERT = "/usr/bin/convert"
IMAGEMAGICK_IMPORT = "/usr/bin/import"


# The start of a script for DesktopSession.accessible: finds a program's
# application on the accessibility bus, nodes below it, and waits for things
# (the effect of an action lands about 100 ms after it).
ATSPI_PRELUDE = r"""
import json, sys, time
import gi
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi

def poll(get, what, timeout=20):
    deadline = time.monotonic() + timeout
    while True:
        value = get()
        if value:
            return value
        if time.monotonic() > deadline:
            sys.exit(f"timed out waiting for {what}")
        time.sleep(0.05)

def application(pid):
    def find_it():
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            child = desktop.get_child_at_index(i)
            if child is not None and child.get_process_id() == pid:
                return child
    return poll(find_it, f"process {pid} on the accessibility bus")

def find(node, wanted):
    stack = [node]
    while stack:
        node = stack.pop()
        if node is None:
            continue
        if wanted(node):
            return node
        stack.extend(node.get_child_at_index(i) for i in range(node.get_child_count()))

def named(node, role, name):
    return find(node, lambda n: n.get_role() == role and n.get_name() == name)

def text_of(node):
    return Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))

def showing(node):
    return node.get_state_set().contains(Atspi.StateType.SHOWING)
"""


class SessionError(RuntimeError):
    pass


def build_dir():
    """The build folder the tests run against (set by ctest)."""
    return os.environ["QUELVAR_BUILD_DIR"]


def media_dir():
    return os.path.join(build_dir(), "media")


def shots_dir(name):
    """The folder of that name under the build's tests/e2e, for screenshots
    kept after the run so that a person can look at what a test saw."""
    folder = os.path.join(build_dir(), "tests", "e2e", name)
    os.makedirs(folder, exist_ok=True)
    return folder


def wait_until(predicate, timeout=10.0, interval=0.05, what="condition"):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise SessionError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


def pixels(twips):
    """Twips as pixels at 96 dpi (15 twips to a pixel), rounded as the programs round."""
    return (twips + 7) // 15


def centre_of(left, top, width, height):
    """The centre of a control placed in twips, in pixels of its window's client area."""
    return pixels(left + width // 2), pixels(top + height // 2)


class Process:
    def __init__(self, popen, name):
        self.popen = popen
        self.name = name

    @property
    def pid(self):
        return self.popen.pid

    def wait(self, timeout):
        return self.popen.wait(timeout=timeout)

    def running(self):
        return self.popen.poll() is None

    def stop(self):
        if self.popen.poll() is not None:
            return
        try:
            os.killpg(self.popen.pid, signal.SIGTERM)
            self.popen.wait(timeout=5)
        except (ProcessLookupError, subprocess.TimeoutExpired):
            try:
                os.killpg(self.popen.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            self.popen.wait(timeout=5)


class DesktopSession:
    def __init__(self, sound=False, accessibility=False, width=1280, height=1024, keep=False):
        self.sound = sound
        self.accessibility = accessibility
        self.size = (width, height)
        self.keep = keep
        self.root = None
        self.env = None
        self._processes = []

    # -- set-up and tear-down -------------------------------------------------

    def __enter__(self):
        self.root = tempfile.mkdtemp(prefix="quelvar-e2e-")
        try:
            self._prepare_environment()
            self._start_display()
            if self.sound:
                self._start_sound()
            if self.accessibility:
                self._start_accessibility()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        for process in reversed(self._processes):
            process.stop()
        self._processes.clear()
        if self.root and not self.keep:
            shutil.rmtree(self.root, ignore_errors=True)
        return False

    def _prepare_environment(self):
        self.home = os.path.join(self.root, "home")
        runtime = os.path.join(self.root, "run")
        os.makedirs(os.path.join(self.home, "Desktop"))
        os.makedirs(runtime, mode=0o700)
        env = {
            key: value
            for key, value in os.environ.items()
            if not key.startswith(("XDG_", "DBUS_", "PULSE_", "QT_", "DISPLAY", "WAYLAND"))
        }
        env.update(HOME=self.home, XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="xcb", LANG="C.UTF-8")
        self.env = env

    def _start_display(self):
        # -noreset: a server resets whenever its last client leaves (every
        # xdotool call is a client) and refuses connections while it does.
        read_end, write_end = os.pipe()
        popen = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
             f"{self.size[0]}x{self.size[1]}x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        os.close(write_end)
        self._processes.append(Process(popen, "Xvfb"))
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise SessionError("Xvfb did not start")
        self.env["DISPLAY"] = f":{number}"

    def _start_sound(self):
        log = os.path.join(self.root, "pulse.log")
        self.start(["pulseaudio", "--daemonize=no", "-n", "--exit-idle-time=-1",
                    "--disallow-exit", "-L", "module-native-protocol-unix",
                    # norewinds: the null sink renders at most 50 ms ahead, as
                    # a sound card does. By default it renders up to 2 s ahead
                    # and cannot rewind that far for a new stream, which then
                    # starts a random 0 to 2 s late (short ones are lost).
                    "-L", "module-null-sink sink_name=testsink norewinds=1",
                    f"--log-target=file:{log}"], name="pulseaudio")
        socket = os.path.join(self.env["XDG_RUNTIME_DIR"], "pulse", "native")
        self.env["PULSE_SERVER"] = f"unix:{socket}"
        wait_until(lambda: subprocess.run(["pactl", "info"], env=self.env,
                                          stdout=subprocess.DEVNULL,
                                          stderr=subprocess.DEVNULL).returncode == 0,
                   what="the sound server")
        subprocess.run(["pactl", "set-default-sink", "testsink"], env=self.env, check=True)

    def _start_accessibility(self):
        bus = self.start(["dbus-daemon", "--session", "--print-address=1", "--nofork"],
                         name="dbus", stdout=subprocess.PIPE)
        address = bus.popen.stdout.readline().decode().strip()
        bus.popen.stdout.close()
        if not address:
            raise SessionError("the session bus did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        self.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                   name="at-spi-bus-launcher")
        wait_until(lambda: subprocess.run(
            ["dbus-send", "--session", "--dest=org.freedesktop.DBus", "--print-reply",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
             "string:org.a11y.Bus"], env=self.env, capture_output=True,
            text=True).stdout.strip().endswith("true"), what="the accessibility bus")
        self.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"

    # -- programs ---------------------------------------------------------------

    def start(self, command, cwd=None, name=None, env=None, stdout=None, stderr=None):
        """Starts a program in this session; it is stopped when the session ends."""
        run_env = dict(self.env)
        run_env.update(env or {})
        log = None
        if stdout is None or stderr is None:
            log = open(os.path.join(self.root, f"{name or os.path.basename(command[0])}.log"), "ab")
        popen = subprocess.Popen(command, cwd=cwd, env=run_env,
                                 stdout=stdout if stdout is not None else log,
                                 stderr=stderr if stderr is not None else log,
                                 start_new_session=True)
        if log:
            log.close()
        process = Process(popen, name or os.path.basename(command[0]))
        self._processes.append(process)
        return process

    def start_tutor(self, folder, **kwargs):
        """Starts the tutor of a folder laid out as the media's Files, in that
        folder, as its shortcut does: it finds its glyphs and recordings there."""
        return self.start([os.path.join(folder, "Quelvar.exe")], cwd=folder, name="tutor",
                          **kwargs)

    def open_shortcut(self, link, cwd, name):
        """Opens a shortcut as the desktop does, with the platform's start program."""
        start = os.path.join(build_dir(), "platform", "shell", "start")
        return self.start([start, link], cwd=cwd, name=name)

    def run(self, command, **kwargs):
        """Runs a command in the session's environment and returns its result."""
        return subprocess.run(command, env=self.env, capture_output=True, text=True, **kwargs)

    def _output_of(self, process):
        try:
            return self.log_of(process.name)[-4000:]
        except OSError:
            return "(not kept)"

    def log_of(self, name):
        path = os.path.join(self.root, f"{name}.log")
        with open(path, "rb") as log:
            return log.read().decode(errors="replace")

    # -- windows ----------------------------------------------------------------

    def window_of(self, process, timeout=15.0):
        """The visible top-level window of a process, once it is mapped."""
        def find():
            if not process.running():
                raise SessionError(f"{process.name} ended with exit code "
                                   f"{process.popen.returncode}; its output:\n"
                                   f"{self._output_of(process)}")
            result = self.run(["xdotool", "search", "--onlyvisible", "--pid", str(process.pid)])
            ids = result.stdout.split()
            return ids[-1] if ids else None
        return wait_until(find, timeout, what=f"the window of {process.name}")

    def geometry(self, window):
        """(x, y, width, height) of a window on the screen."""
        out = self.run(["xdotool", "getwindowgeometry", "--shell", window]).stdout
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return tuple(int(values[key]) for key in ("X", "Y", "WIDTH", "HEIGHT"))

    def window_name(self, window):
        """A window's title."""
        return self.run(["xdotool", "getwindowname", window]).stdout.strip()

    def click(self, window, x, y):
        """Clicks at a point given relative to the window's client area."""
        self.run(["xdotool", "mousemove", "--window", window, str(x), str(y), "click", "1"])

    def windows_of(self, process):
        """The ids of a process's visible top-level windows, oldest first."""
        return self.run(["xdotool", "search", "--onlyvisible", "--pid",
                         str(process.pid)]).stdout.split()

    def wait_for_exit(self, process, timeout):
        """The exit code of a program that ends by itself. A second window
        of the program (its error box) ends the wait with what it wrote."""
        def ended():
            if not process.running():
                return True
            if len(self.windows_of(process)) > 1:
                raise SessionError(f"{process.name} stopped with an error:\n"
                                   f"{self._output_of(process)}")
            return False
        wait_until(ended, timeout=timeout, interval=0.25, what=f"{process.name} to end by itself")
        return process.popen.returncode

    def press_return(self, window):
        """Gives a window the keyboard and presses Return, as a user answers a
        message box with its default button."""
        self.run(["xdotool", "windowfocus", "--sync", window])
        self.run(["xdotool", "key", "Return"])

    def close_window(self, window):
        """Asks a window to close, as a window manager does when the user
        clicks its close button: the WM_DELETE_WINDOW message of the window's
        WM_PROTOCOLS. There is no window manager to do it here, and xdotool
        can only destroy a window or kill its client."""
        _XLib.send_delete_window(self.env["DISPLAY"], int(window))

    def screenshot(self, path, window=None):
        """Saves the screen, or just one window, as PNG."""
        target = window if window is not None else "root"
        result = self.run([IMAGEMAGICK_IMPORT, "-window", target, path])
        if result.returncode != 0:
            raise SessionError(f"screenshot failed: {result.stderr.strip()}")
        return path

    def pixel(self, png, x, y):
        """The (r, g, b) of one pixel of a PNG."""
        out = subprocess.run([IMAGEMAGICK_CONVERT, png, "-crop", f"1x1+{x}+{y}", "-depth", "8",
                              "txt:-"], capture_output=True, text=True, check=True).stdout
        colour = out.splitlines()[-1].split("#", 1)[1][:6]
        return tuple(int(colour[i:i + 2], 16) for i in (0, 2, 4))

    # -- sound ------------------------------------------------------------------

    def listen_sink(self):
        """Starts a SinkListener on the null sink; stop() it to read what it heard."""
        return SinkListener(self)

    # -- assistive technology ---------------------------------------------------

    def accessible(self, script, *args, timeout=30):
        """Runs a Python snippet with gi.repository.Atspi in this session; returns stdout."""
        result = subprocess.run([PYTHON_WITH_GI, "-c", script, *args], env=self.env,
                                capture_output=True, text=True, timeout=timeout)
        if result.returncode != 0:
            raise SessionError(f"accessibility script failed: {result.stderr.strip()}")
        return result.stdout


def region(png, x, y, width, height):
    """The raw RGB bytes of a rectangle of a PNG."""
    return subprocess.run([IMAGEMAGICK_CONVERT, png, "-crop", f"{width}x{height}+{x}+{y}",
                           "+repage", "-depth", "8", "rgb:-"],
                          capture_output=True, check=True).stdout


def colours_in(png, x, y, width, height=1):
    """The set of (r, g, b) colours in a rectangle of a PNG."""
    pixels_ = region(png, x, y, width, height)
    return {tuple(pixels_[i:i + 3]) for i in range(0, len(pixels_) - 2, 3)}


# The stamps of SinkListener are good to about one 10 ms fragment.
STAMP_SLACK = 0.03


def audible_seconds(path, threshold=64):
    """Seconds from the first to the last audible sample of a 16-bit mono WAVE file."""
    with wave.open(path) as recording:
        samples = array.array("h", recording.readframes(recording.getnframes()))
        rate = recording.getframerate()
    loud = [i for i, value in enumerate(samples) if abs(value) > threshold]
    return (loud[-1] - loud[0]) / rate


class SinkListener:
    """Listens to the null sink's monitor in 10 ms fragments and stamps each
    fragment with the monotonic clock (time.monotonic, CLOCK_MONOTONIC) when it
    arrives. The offset of a sound within a recording of the monitor cannot
    tell when it played, since the monitor delivers only while the sink runs;
    these stamps can, to about a fragment."""

    RATE = 44100
    CHANNELS = 2

    def __init__(self, session):
        self._fragments = []
        self._process = session.start(
            ["parec", "-d", "testsink.monitor", "--raw", "--format=s16le",
             f"--rate={self.RATE}", f"--channels={self.CHANNELS}", "--latency-msec=10"],
            name="parec-listener", stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        pipe = self._process.popen.stdout.fileno()
        pending = b""
        while True:
            data = os.read(pipe, 65536)
            if not data:
                return
            arrived = time.monotonic()
            data = pending + data
            whole = len(data) - len(data) % (2 * self.CHANNELS)
            pending = data[whole:]
            self._fragments.append((arrived, data[:whole]))

    def stop(self):
        self._process.stop()
        self._reader.join(timeout=5)

    def sound_spans(self, threshold=64, gap=0.1):
        """The stretches of sound heard, as (start, end) on the monotonic
        clock; quiet shorter than gap does not end a stretch."""
        spans = []
        for arrived, data in self._fragments:
            samples = array.array("h")
            samples.frombytes(data)
            if not samples or max(samples) <= threshold and -min(samples) <= threshold:
                continue
            frames = len(samples) // self.CHANNELS
            loud = [i // self.CHANNELS for i, value in enumerate(samples)
                    if value > threshold or -value > threshold]
            start = arrived - (frames - loud[0]) / self.RATE
            end = arrived - (frames - loud[-1] - 1) / self.RATE
            if spans and start - spans[-1][1] < gap:
                spans[-1] = (spans[-1][0], end)
            else:
                spans.append((start, end))
        return spans


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessageEvent), ("pad", ctypes.c_long * 24)]


class _XLib:
    """The few calls of libX11 that ask a window to close."""

    CLIENT_MESSAGE = 33

    @staticmethod
    def send_delete_window(display_name, window):
        x11 = ctypes.CDLL("libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XInternAtom.restype = ctypes.c_ulong
        x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                   ctypes.POINTER(_XEvent)]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        display = x11.XOpenDisplay(display_name.encode())
        if not display:
            raise SessionError(f"cannot open the display {display_name}")
        try:
            event = _XEvent()
            event.xclient.type = _XLib.CLIENT_MESSAGE
            event.xclient.window = window
            event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", False)
            event.xclient.format = 32
            event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", False)
            if not x11.XSendEvent(display, window, False, 0, ctypes.byref(event)):
                raise SessionError(f"could not send the window {window} a close request")
            x11.XFlush(display)
        finally:
            x11.XCloseDisplay(display)
