"""Runs a test program against a private sound server whose only sink is a
null sink, then stops the server; exits with the program's exit code.

    with_null_sink.py PROGRAM [ARGUMENT...]

The server lives in a throw-away folder, so parallel runs never meet, and it
ends with this script even when the script is killed."""

import ctypes
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

PR_SET_PDEATHSIG = 1


def die_with_parent():
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def server_answers(env):
    return subprocess.run(["pactl", "info"], env=env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode == 0


def tail_of(log):
    try:
        with open(log, errors="replace") as text:
            return text.read()[-4000:]
    except OSError:
        return "(it wrote no log)"


def main(command):
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(128 + signal.SIGTERM))
    root = tempfile.mkdtemp(prefix="quelvar-null-sink-")
    runtime = os.path.join(root, "run")
    os.makedirs(runtime, mode=0o700)
    os.makedirs(os.path.join(root, "home"))
    log = os.path.join(root, "pulse.log")
    server_env = {key: value for key, value in os.environ.items() if not key.startswith("PULSE_")}
    server_env.update(HOME=os.path.join(root, "home"), XDG_RUNTIME_DIR=runtime)
    # norewinds: the null sink renders at most 50 ms ahead, as a sound card
    # does, so a new stream starts at once.
    server = subprocess.Popen(
        ["pulseaudio", "--daemonize=no", "-n", "--exit-idle-time=-1", "--disallow-exit",
         "-L", "module-native-protocol-unix auth-anonymous=1",
         "-L", "module-null-sink sink_name=testsink norewinds=1", f"--log-target=file:{log}"],
        env=server_env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL, preexec_fn=die_with_parent)
    try:
        env = dict(os.environ, PULSE_SERVER="unix:" + os.path.join(runtime, "pulse", "native"))
        deadline = time.monotonic() + 10
        while not server_answers(env):
            if server.poll() is not None or time.monotonic() > deadline:
                sys.exit("the sound server did not start:\n" + tail_of(log))
            time.sleep(0.05)
        return subprocess.run(command, env=env).returncode
    finally:
        server.terminate()
        try:
            server.wait(timeout=5)
        except subprocess.TimeoutExpired:
            server.kill()
            server.wait()
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
