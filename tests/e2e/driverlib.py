"""What the tests that drive the built program share: failing with a message,
checking, and driving the game headless through its automation driver.

    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
    from driverlib import TIMEOUT_SCALE, check, drive_game, fail

DL_TIMEOUT_SCALE stretches every timeout (a sanitizer build runs slower).
"""
import json
import os
import subprocess
import sys

TIMEOUT_SCALE = float(os.environ.get("DL_TIMEOUT_SCALE", "1"))


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


def session_lines(code, stdout, stderr):
    """The JSON lines of a driven session, which must have ended well: exit 0
    and no line reporting an error."""
    try:
        lines = [json.loads(line) for line in stdout.splitlines()]
    except ValueError:
        fail(f"standard output holds a line that is not JSON:\n{stdout}\nstderr:\n{stderr[-3000:]}")
    errors = [line for line in lines if "error" in line]
    check(code == 0 and not errors, f"exit {code}, errors {errors}\nstderr:\n{stderr[-3000:]}")
    return lines


def drive_game(binary, home, script, timeout, seed=7, extra=()):
    """Drives `binary` headless with `script`, entering the game scene at once
    (not the boot), its data and settings in a private home under `home`;
    returns the session's JSON lines."""
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(home, "data"), XDG_CONFIG_HOME=os.path.join(home, "config"))
    env["DRAGONLANES_SCENE"] = "game"
    proc = subprocess.run([binary, "--headless", "--script", "-", "--seed", str(seed)] + list(extra), input=script,
                          capture_output=True, text=True, env=env, timeout=timeout * TIMEOUT_SCALE)
    return session_lines(proc.returncode, proc.stdout, proc.stderr)
