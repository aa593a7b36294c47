#!/usr/bin/env python3
"""Runs the balance tool twice on a tiny schedule with one seed.

    balance_test.py TOOL BINARY

Checks that both runs wrote the same players.json (the report is
deterministic for a seed), that every profile flew runs and had its day read
back from the record, and that the report holds its tables and plots.
"""
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "e2e"))
from driverlib import fail  # noqa: E402


def run(tool, binary, out):
    proc = subprocess.run([sys.executable, tool, "--players", "1", "--days", "1", "--runs-per-session", "2",
                           "--seed", "7", "--bin", binary, "--out", out], capture_output=True, text=True, timeout=280)
    if proc.returncode != 0:
        fail(f"exit {proc.returncode}\n{proc.stdout}\n{proc.stderr}")
    with open(os.path.join(out, "players.json")) as f:
        return json.load(f)


def main():
    tool, binary = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as work:
        first = run(tool, binary, os.path.join(work, "a"))
        second = run(tool, binary, os.path.join(work, "b"))
        if first != second:
            fail("two runs with one seed told different stories")
        profiles = sorted(p["profile"] for p in first)
        if profiles != ["average", "good", "new"]:
            fail(f"players {profiles}")
        for p in first:
            if not p["runs"] or not p["runs"][0]["guided"]:
                fail(f"{p['profile']}: the first run is not the guided run: {p['runs'][:1]}")
            if len(p["days"]) != 1 or p["days"][0]["level"] < 1:
                fail(f"{p['profile']}: the day's record was not read back: {p['days']}")
        with open(os.path.join(work, "a", "report.html"), encoding="utf-8") as f:
            page = f.read()
        for needed in ("Key figures", "Days to reach a level", "<svg", "Run duration", "Sessions that energy ended"):
            if needed not in page:
                fail(f"the report has no '{needed}'")
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
