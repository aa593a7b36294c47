#!/usr/bin/env python3
"""End-to-end checks of the dragonlanes program.

    e2e_test.py PATH/TO/dragonlanes CASE

Runs the binary as a user or a bot would and checks what it prints, writes
and returns. Each CASE is one function below.
"""
import atexit
import json
import os
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import threading
import time

# The PNG reader of the platform tests: Python's own zlib, independent of our encoder.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "platform"))
from png_stats import read_png  # noqa: E402
from driverlib import TIMEOUT_SCALE, check, fail  # noqa: E402

BINARY = ""
WORK = tempfile.mkdtemp(prefix="dl_e2e_")
atexit.register(shutil.rmtree, WORK, ignore_errors=True)


def run(args, script=None, env=None, timeout=90):
    """Runs the binary with a private data and config home; returns (code, stdout lines, stderr)."""
    full_env = dict(os.environ)
    full_env["XDG_DATA_HOME"] = os.path.join(WORK, "data")
    full_env["XDG_CONFIG_HOME"] = os.path.join(WORK, "config")
    # The cases about the program itself enter the game scene at once (the boot has its own cases).
    full_env.setdefault("DRAGONLANES_SCENE", "game")
    if env:
        full_env.update(env)
        for key in [k for k, v in env.items() if v is None]:
            del full_env[key]
    proc = subprocess.run([BINARY] + args, input=script, capture_output=True, text=True,
                          env=full_env, timeout=timeout * TIMEOUT_SCALE)
    return proc.returncode, proc.stdout.splitlines(), proc.stderr


def drive(script, *extra, seed=7):
    """Runs a headless script from standard input; returns (code, parsed JSON lines, stderr)."""
    code, lines, err = run(["--headless", "--script", "-", "--seed", str(seed)] + list(extra), script)
    parsed = []
    for line in lines:
        try:
            parsed.append(json.loads(line))
        except ValueError:
            fail(f"standard output holds a line that is not JSON: {line!r}\nstderr:\n{err}")
    return code, parsed, err


def dumps(lines):
    return [line for line in lines if "ui" in line]


# --- cases ---------------------------------------------------------------

def driver_dump():
    code, lines, err = drive("frames 10\ndump\nquit\n")
    check(code == 0, f"exit code {code}, stderr:\n{err}")
    check(len(lines) == 3, f"expected 3 lines, got {lines}")
    check(lines[0].get("ok") is True and lines[0].get("frame") == 10, f"frames line: {lines[0]}")
    dump = lines[1]
    for key in ("record", "run", "ui", "notes"):
        check(key in dump, f"dump lacks {key}: {dump}")
    check(isinstance(dump["ui"]["visible"], list) and dump["ui"]["visible"], f"nothing visible: {dump}")
    check(isinstance(dump["ui"]["texts"], dict), f"texts: {dump}")
    check("DemoButton" in dump["ui"]["visible"], f"DemoButton not visible: {dump['ui']['visible']}")
    texts = " ".join(dump["ui"]["texts"].values())
    check(any("\u0400" <= ch <= "\u04ff" for ch in texts), f"no Russian text shown: {texts}")
    check(any("a" <= ch <= "z" for ch in texts), f"no English text shown: {texts}")


def driver_errors():
    code, lines, err = drive("tap NoSuchWidget\nfly to the moon\nframes 1\n")
    check(code == 1, f"exit code {code}, expected 1")
    check(len(lines) == 3, f"lines: {lines}")
    check("error" in lines[0] and "NoSuchWidget" in lines[0]["error"], f"failed tap: {lines[0]}")
    check("error" in lines[1] and "fly" in lines[1]["error"], f"unknown command: {lines[1]}")
    check(lines[2].get("ok") is True, f"the script goes on after errors: {lines[2]}")


def driver_tap():
    code, lines, err = drive("frames 5\ndump\ntap DemoButton\nframes 2\ndump\nrestart\nframes 2\ndump\n"
                             "tap DemoButton\ndump\n")
    check(code == 0, f"exit code {code}: {lines}\n{err}")
    before, after, restarted, again = dumps(lines)
    check(before["ui"]["texts"]["TapCount"] != after["ui"]["texts"]["TapCount"],
          f"tapping DemoButton changed nothing:\n{before}\n{after}")
    check(after["notes"] == ["Button tapped"], f"notes: {after['notes']}")
    check(restarted["run"]["taps"] == 0 and restarted["ui"] == before["ui"], f"restart: {restarted}")
    check(again["run"]["taps"] == 1, f"the restarted scene's button: {again}")


def driver_record_and_seed():
    script = 'record {"Dimonds": 5000, "cards": [{"Level": 1}, {"Level": 2}]}\n' \
             'record {"cards": [null, {"Level": 9}]}\nframes 120\ndump\n'
    code, first, err = drive(script)
    check(code == 0, f"exit code {code}: {first}\n{err}")
    record = dumps(first)[0]["record"]
    check(record.get("Dimonds") == 5000, f"record: {record}")
    check(record.get("cards") == [{"Level": 1}, {"Level": 9}], f"arrays merge element by element: {record}")
    code, second, _ = drive(script)
    check(first == second, "the same seed and script gave different output")
    code, other, _ = drive(script, seed=8)
    check(dumps(other)[0]["run"] != dumps(first)[0]["run"], "another seed gave the same run")


def driver_wait_and_swipe():
    code, lines, err = drive("wait-for DemoButton 1\nwait-for NeverThere 0.5\nframes 0\nadvance 0.5\n"
                             "dump\nswipe -300 0\nframes 1\ndump\nkey right\nkey right\nframes 1\ndump\n")
    check(code == 1, f"exit code {code}")
    check(lines[0].get("ok") is True, f"wait-for a visible object: {lines[0]}")
    check("error" in lines[1] and "NeverThere" in lines[1]["error"], f"wait-for in vain: {lines[1]}")
    check(abs(lines[3]["time"] - lines[2]["time"] - 0.5) < 1e-6, f"advance 0.5: {lines[2]} {lines[3]}")
    lanes = [d["run"]["lane"] for d in dumps(lines)]
    check(lanes == [3, 2, 4], f"lanes after a left swipe and two right keys: {lanes}")


def bad_input():
    cases = [
        (["--no-such-flag"], "--no-such-flag"),
        (["--frames", "many"], "--frames"),
        (["--window", "big"], "--window"),
        (["--headless", "--script", os.path.join(WORK, "missing.txt")], "missing.txt"),
    ]
    broken = os.path.join(WORK, "broken.toml")
    with open(broken, "w") as f:
        f.write("[time]\nhost = \"x\"\nport = = 1\n")
    cases.append((["--headless", "--frames", "1", "--config", broken], broken + ":3"))
    unknown = os.path.join(WORK, "unknown.toml")
    with open(unknown, "w") as f:
        f.write("[backend]\n\nadress = \"x\"\n")
    cases.append((["--headless", "--frames", "1", "--config", unknown], unknown + ":3"))
    cases.append((["--headless", "--screenshot", "x.png"], "--screenshot"))
    cases.append((["--headless", "--runs", "2"], "--autoplay"))
    cases.append((["--headless", "--script", "-", "--frames", "2"], "--frames"))
    for args, mention in cases:
        code, out, err = run(args)
        check(code == 2, f"{args}: exit code {code}, expected 2; stderr:\n{err}")
        check(mention in err, f"{args}: the message does not name {mention!r}:\n{err}")
    # A missing default configuration file is fine.
    code, _, err = run(["--headless", "--frames", "3"])
    check(code == 0, f"headless frames run: exit code {code}\n{err}")


def autoplay_runs():
    # As a new player: the flawless bot flies for minutes a run.
    code, _, err = run(["--headless", "--autoplay", "--bot-skill", "new", "--runs", "2", "--seed", "3"])
    check(code == 0, f"exit code {code}\n{err}")


def stop_signal():
    """A headless run with nothing to stop it ends cleanly on SIGTERM."""
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(WORK, "data"), XDG_CONFIG_HOME=os.path.join(WORK, "config"))
    env.setdefault("DRAGONLANES_SCENE", "game")
    proc = subprocess.Popen([BINARY, "--headless"], env=env, stderr=subprocess.PIPE, text=True)
    # The signal goes once the program has said it runs (its first log line
    # comes after the stop signals are set up): a fixed wait raced a slow start.
    lines, started = [], threading.Event()

    def read():
        for line in proc.stderr:
            lines.append(line)
            if ", seed " in line:
                started.set()

    reader = threading.Thread(target=read, daemon=True)
    reader.start()
    if not started.wait(30 * TIMEOUT_SCALE):
        proc.kill()
        fail("the headless run never started\n" + "".join(lines))
    time.sleep(1.0)
    check(proc.poll() is None, "the headless run ended by itself")
    proc.send_signal(signal.SIGTERM)
    try:
        code = proc.wait(timeout=20 * TIMEOUT_SCALE)
    except subprocess.TimeoutExpired:
        proc.kill()
        fail("SIGTERM did not end the run")
    reader.join(5)
    check(code == 0, f"exit code {code} after SIGTERM\n{''.join(lines)}")


def embedded_backend():
    """Without --backend the game serves its backend itself, from the data folder."""
    embedded_dir = os.path.join(WORK, "embedded")
    code, _, err = run(["--headless", "--script", "-", "--data-dir", embedded_dir], "frames 3\nquit\n")
    check(code == 0, f"exit {code}\n{err}")
    check(os.path.exists(os.path.join(embedded_dir, "backend.sqlite3")), "no backend database in the data folder")
    check("embedded service on http://127.0.0.1:" in err, f"the embedded service was not announced:\n{err}")

    remote_dir = os.path.join(WORK, "remote")
    code, _, err = run(["--headless", "--script", "-", "--data-dir", remote_dir,
                        "--backend", "http://127.0.0.1:9"], "frames 3\nquit\n")
    check(code == 0, f"exit {code}\n{err}")
    check(not os.path.exists(os.path.join(remote_dir, "backend.sqlite3")),
          "a configured backend still started the embedded one")


def backend_on_demand():
    """A bot process starts the embedded backend only when something talks to it."""
    # In the game scene nothing signs in: its online calls are answered
    # without the service, and the data folder gets no database.
    flying = os.path.join(WORK, "flying")
    bot = ["--headless", "--autoplay", "--runs", "1", "--bot-skill", "new", "--seed", "3"]
    code, lines, err = run(bot + ["--data-dir", flying])
    check(code == 0, f"exit {code}\n{err}")
    check(any(line.startswith('{"') for line in lines), f"no run flown:\n{err}")
    for name in ("backend.sqlite3", "platform-account"):
        check(not os.path.exists(os.path.join(flying, name)), f"the data folder holds {name}")
    check("embedded service" not in err, f"the embedded service started:\n{err}")

    # Through the boot the cloud sign-in is the first request: it starts the
    # service and makes the folder's own platform account.
    booted = os.path.join(WORK, "booted")
    code, _, err = run(bot + ["--data-dir", booted], env={"DRAGONLANES_SCENE": None})
    check(code == 0, f"exit {code}\n{err}")
    check(os.path.exists(os.path.join(booted, "backend.sqlite3")), f"no backend database:\n{err}")
    account = os.path.join(booted, "platform-account")
    check(os.path.exists(account), f"no platform account:\n{err}")
    check(stat.S_IMODE(os.stat(account).st_mode) == 0o600, f"the account file's mode is {os.stat(account).st_mode:o}")
    check("game services: made the platform account device-" in err, f"the account was not announced:\n{err}")


def check_not_blank(path, size):
    width, height, channels, rows = read_png(path)
    check((width, height) == size, f"screenshot is {width}x{height}, expected {size}")
    colours = set()
    for y in range(0, height, 8):
        row = rows[y]
        for x in range(0, width, 8):
            colours.add(row[x * channels:x * channels + 3])
    check(len(colours) >= 16, f"the screenshot looks blank: {len(colours)} distinct colours")


def window_screenshot():
    shot = os.path.join(WORK, "shot.png")
    code, _, err = run(["--screenshot", shot, "--frames", "60"])
    check(code == 0, f"exit code {code}\n{err}")
    check(os.path.exists(shot), "no screenshot written")
    check_not_blank(shot, (540, 960))


def window_script():
    shot = os.path.join(WORK, "scripted.png")
    code, lines, err = run(["--script", "-", "--window", "360x640"],
                           f"frames 20\ntap DemoButton\nframes 5\nscreenshot {shot}\ndump\nquit\n")
    check(code == 0, f"exit code {code}: {lines}\n{err}")
    check(any("ui" in json.loads(line) for line in lines), f"no dump: {lines}")
    check_not_blank(shot, (360, 640))


def no_display():
    env = {"DISPLAY": None, "WAYLAND_DISPLAY": None, "SDL_VIDEODRIVER": None}
    code, _, err = run(["--frames", "5"], env=env)
    check(code == 2, f"exit code {code}, expected 2\n{err}")
    check("--headless" in err and "display" in err.lower(), f"the message should say so and suggest --headless:\n{err}")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    BINARY = sys.argv[1]
    case = globals().get(sys.argv[2])
    if not callable(case):
        sys.exit(f"no such case: {sys.argv[2]}")
    case()
    print("ok:", sys.argv[2])
