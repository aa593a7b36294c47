#!/usr/bin/env python3
"""The bot's whole-process rate: simulated frames per CPU second of a headless
autoplay process, start-up, lobby, flights, saves and exit included.

    bench/autoplay/rate.py [--bin PATH] [--frames N] [--repeat K] [--skill NAME] [--boot]

Each repeat is one fresh process on a fresh data folder
(`dragonlanes --headless --autoplay --frames N --seed S`); the CPU time is the
child's user + system time, all of its threads counted. Prints one line per
process and the median rate.

The processes enter the game scene at once (DRAGONLANES_SCENE=game), as the
balance tool's simulated players do: a seed then flies the same runs every
time. With --boot they start with the boot scene instead; its network answers
come on the wall clock, so what the frames do there depends on the machine.
A process that finished no run measured nothing and fails the benchmark.
"""
import argparse
import os
import resource
import statistics
import subprocess
import sys
import tempfile


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", default=os.path.join(here, "..", "..", "build", "release", "bin", "dragonlanes"))
    ap.add_argument("--frames", type=int, default=100000, help="frames a process (default 100000, about 28 min of play)")
    ap.add_argument("--repeat", type=int, default=5)
    ap.add_argument("--skill", default="average", help="bot profile (default average; '' for the flawless bot)")
    ap.add_argument("--boot", action="store_true", help="start with the boot scene, not the game scene")
    args = ap.parse_args()
    if not os.access(args.bin, os.X_OK):
        sys.exit(f"rate.py: no program at {args.bin} (build the release preset first)")
    rates = []
    for i in range(args.repeat):
        with tempfile.TemporaryDirectory() as data:
            cmd = [args.bin, "--headless", "--autoplay", "--frames", str(args.frames), "--seed", str(i + 1),
                   "--data-dir", data, "--log-level", "error"]
            if args.skill:
                cmd += ["--bot-skill", args.skill]
            before = resource.getrusage(resource.RUSAGE_CHILDREN)
            env = dict(os.environ)
            if not args.boot:
                env["DRAGONLANES_SCENE"] = "game"
            proc = subprocess.run(cmd, capture_output=True, text=True, env=env)
            after = resource.getrusage(resource.RUSAGE_CHILDREN)
        if proc.returncode != 0:
            sys.exit(f"rate.py: exit {proc.returncode}\n{proc.stderr}")
        cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
        runs = sum(1 for line in proc.stdout.splitlines() if line.startswith('{"'))
        if runs == 0:
            sys.exit(f"rate.py: process {i + 1} finished no run in {args.frames} frames ({cpu:.2f} CPU s)")
        rates.append(args.frames / cpu)
        print(f"process {i + 1}: {args.frames} frames, {runs} runs, {cpu:.2f} CPU s, {rates[-1]:,.0f} frames per CPU second")
    print(f"median: {statistics.median(rates):,.0f} simulated frames per CPU second")


if __name__ == "__main__":
    main()
