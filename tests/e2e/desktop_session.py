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
import os
import shutil
import signal
import subprocess
import tempfile
import threading
import time

PYTHON_WITH_GI = "/usr/bin/python3"
IMAGEMAGICK_CONVERT = "/usr/bin/convert"
IMAGEMAGICK_IMPORT = "/usr/bin/import"


class SessionError(RuntimeError):
    pass


def build_dir():
    """The build folder the tests run against (set by ctest)."""
    return os.environ["QUELVAR_BUILD_DIR"]


def media_dir():
    return os.path.join(build_dir(), "media")


def wait_until(predicate, timeout=10.0, interval=0.05, what="condition"):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise SessionError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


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

    def click(self, window, x, y):
        """Clicks at a point given relative to the window's client area."""
        self.run(["xdotool", "mousemove", "--window", window, str(x), str(y), "click", "1"])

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

    def record_sink(self, path):
        """Records what the null sink plays (s16le, 44100 Hz, stereo) until stopped."""
        output = open(path, "wb")
        process = self.start(["parec", "-d", "testsink.monitor", "--format=s16le",
                              "--rate=44100", "--channels=2"], name="parec",
                             stdout=output, stderr=subprocess.DEVNULL)
        output.close()
        return process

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


def sound_profile(raw_path, rate=44100, channels=2, threshold=500):
    """What a recording of the sink holds: (recorded seconds, seconds from the
    start to the first sound, seconds from the first to the last sound)."""
    import array
    samples = array.array("h")
    with open(raw_path, "rb") as raw:
        data = raw.read()
    samples.frombytes(data[: len(data) - len(data) % 2])
    frames = len(samples) // channels
    loud = [i for i in range(0, frames * channels, channels)
            if max(abs(samples[i + c]) for c in range(channels)) > threshold]
    if not loud:
        return frames / rate, None, 0.0
    first, last = loud[0] // channels, loud[-1] // channels
    return frames / rate, first / rate, (last - first) / rate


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
