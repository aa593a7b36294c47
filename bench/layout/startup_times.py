#!/usr/bin/env python3
"""Measures, in a real window (run under xvfb-run), two waits a player sees:
the time from starting the program to its first frame that is not black, and
the time from tapping "Pick up" on the results to a lobby whose Play button
answers. Prints one JSON line; asserts nothing.

    xvfb-run -a -s "-screen 0 1280x1024x24" bench/layout/startup_times.py build/release/bin/dragonlanes
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "layout"))
sys.path.insert(0, os.path.join(ROOT, "tests", "platform"))
from layout_check import Game  # noqa: E402
from png_stats import read_png  # noqa: E402


def mean_brightness(path):
    width, height, channels, rows = read_png(path)
    total, count = 0, 0
    for row in rows[::8]:
        for x in range(0, width * channels, channels * 8):
            total += row[x] + row[x + 1] + row[x + 2]
            count += 3
    return total / max(count, 1)


def first_frame(binary, work):
    data = os.path.join(work, "first")
    os.makedirs(data)
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(data, "config"))
    env.pop("DRAGONLANES_SCENE", None)
    start = time.monotonic()
    game = Game(binary, ["--data-dir", data, "--log-level", "off"], env)
    shots = []
    for i in range(240):
        path = os.path.join(work, f"f{i:03d}.png")
        answer = game.send(f"screenshot {path}", 60)
        if "error" not in answer:
            shots.append((time.monotonic() - start, path))
        game.send("frames 1", 60)
        if i % 10 == 9 and shots and mean_brightness(shots[-1][1]) > 8:
            break
    game.close()
    for seconds, path in shots:
        if mean_brightness(path) > 8:
            return seconds
    return None


def claim_to_lobby(binary, work):
    data = os.path.join(work, "claim")
    os.makedirs(data)
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(data, "config"), DRAGONLANES_SCENE="game")
    game = Game(binary, ["--data-dir", data, "--log-level", "off", "--seed", "3"], env)
    try:
        # A returning player with the day's reward and the start pack taken: nothing covers Play.
        for command in ['record {"FirstStudy": true, "timeDayReward": 86400, "StartPack": true, "Level": 2,'
                        ' "Energy": 20, "EnergyMax": 32, "needXp": 5000}',
                        "restart", "wait-tap StartGame 120", "tap StartGame", "wait-for DiePanel2 240",
                        "wait-tap ClaimReward(false) 60"]:
            answer = game.send(command, 300)
            if "error" in answer:
                return None, f"{command}: {answer['error']}"
        start = time.monotonic()
        game.send("tap ClaimReward(false)", 30)
        answer = game.send("wait-tap StartGame 120", 300)
        if "error" in answer:
            return None, answer["error"]
        return time.monotonic() - start, None
    finally:
        game.close()


def main():
    binary = sys.argv[1]
    work = tempfile.mkdtemp(prefix="dl_times_")
    try:
        first = first_frame(binary, work)
        claim, problem = claim_to_lobby(binary, work)
        out = {"firstNonBlackFrameSeconds": None if first is None else round(first, 2),
               "pickUpToAnsweringLobbySeconds": None if claim is None else round(claim, 2)}
        if problem:
            out["claimProblem"] = problem
        print(json.dumps(out))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
