#!/usr/bin/env python3
"""The layout check: walks the screens of screens.txt in a real window and
fails on what a player would notice (texts that don't fit their box or break
mid-word, touchable widgets that overlap or are covered, text contrast below
4.5:1 (3:1 large), images with no picture).

    layout_check.py PATH/TO/dragonlanes --lang en --window 540x960 [--walk FILE] [--shots DIR]

Needs a display (run it under xvfb-run). Prints one line a finding,
"screen  kind  widget path  figure", and exits 1 when there is any (or a
screen of the walk can't be reached), 0 when every screen is clean.
"""
import argparse
import json
import os
import queue
import shutil
import subprocess
import sys
import tempfile
import threading

HERE = os.path.dirname(os.path.abspath(__file__))
TIMEOUT_SCALE = float(os.environ.get("DL_TIMEOUT_SCALE", "1"))


def read_waived(path):
    waived = []
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            for line in f:
                line = line.split("#", 1)[0].split()
                if len(line) >= 2:
                    waived.append((line[0], line[1]))
    return waived


def read_walk(path):
    screens = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            name, sep, commands = line.partition(":")
            if not sep or not name.strip():
                sys.exit(f"{path}:{number}: expected 'NAME: COMMANDS'")
            screens.append((name.strip(), [c.strip() for c in commands.split(";") if c.strip()]))
    return screens


class Game:
    """The program with a script on standard input, one answer line a command."""

    def __init__(self, binary, args, env):
        self.proc = subprocess.Popen([binary, "--script", "-"] + args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True, env=env)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            self.lines.put(line)
        self.lines.put(None)

    def send(self, command, timeout):
        self.proc.stdin.write(command + "\n")
        self.proc.stdin.flush()
        try:
            line = self.lines.get(timeout=timeout)
        except queue.Empty:
            return {"error": f"no answer in {timeout:.0f} s"}
        if line is None:
            return {"error": "the program ended"}
        try:
            return json.loads(line)
        except json.JSONDecodeError:
            return {"error": "not JSON: " + line.strip()}

    def close(self):
        try:
            self.proc.stdin.write("quit\n")
            self.proc.stdin.close()
            self.proc.wait(timeout=30 * TIMEOUT_SCALE)
        except (BrokenPipeError, subprocess.TimeoutExpired, OSError):
            self.proc.kill()
            self.proc.wait()


def command_timeout(command):
    words = command.split()
    seconds = 10.0
    if words and words[0] in ("wait-for", "wait-tap", "advance") and len(words) > 1:
        try:
            seconds += float(words[-1])
        except ValueError:
            seconds += 60
    return seconds * 3 * TIMEOUT_SCALE


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("--lang", default="en")
    ap.add_argument("--window", default="540x960")
    ap.add_argument("--walk", default=os.path.join(HERE, "screens.txt"))
    ap.add_argument("--waived", default=os.path.join(HERE, "waived.txt"))
    ap.add_argument("--shots", help="write a screenshot of every screen into this folder")
    ap.add_argument("--seed", default="3")
    opts = ap.parse_args()

    screens = read_walk(opts.walk)
    waived = read_waived(opts.waived)
    data = tempfile.mkdtemp(prefix="dl_layout_")
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(data, "config"))
    env.pop("DRAGONLANES_SCENE", None)
    game = Game(opts.binary, ["--data-dir", data, "--lang", opts.lang, "--window", opts.window, "--seed", opts.seed,
                              "--log-level", "off"], env)
    label = f"{opts.lang} {opts.window}"
    findings = 0
    try:
        for name, commands in screens:
            broken = None
            for command in commands:
                answer = game.send(command, command_timeout(command))
                if "error" in answer:
                    broken = f"'{command}': {answer['error']}"
                    break
            if broken:
                print(f"{label}  {name}  unreachable  {broken}")
                findings += 1
                break
            if opts.shots:
                os.makedirs(opts.shots, exist_ok=True)
                game.send(f"screenshot {os.path.join(opts.shots, f'{opts.lang}-{opts.window}-{name}.png')}", 60)
            report = game.send(f"layout {name}", 60 * TIMEOUT_SCALE)
            if "error" in report:
                print(f"{label}  {name}  unchecked  {report['error']}")
                findings += 1
                continue
            checked = report.get("checked", {})
            print(f"{label}  {name}: {checked.get('texts', 0)} texts, {checked.get('touchables', 0)} touchables, "
                  f"{checked.get('images', 0)} images")
            for f in report.get("findings", []):
                excused = any(f["kind"] == kind and f.get("path", "").endswith(suffix) for kind, suffix in waived)
                findings += 0 if excused else 1
                what = f.get("path", "")
                if "other" in f:
                    what += " / " + f["other"]
                text = f" \"{f['text']}\"" if f.get("text") else ""
                print(f"{label}  {name}  {f['kind']}{' (waived)' if excused else ''}  {what}{text}  "
                      f"{f.get('figure', '')}")
    finally:
        game.close()
        shutil.rmtree(data, ignore_errors=True)
    print(f"{label}: {len(screens)} screens, {findings} findings")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
