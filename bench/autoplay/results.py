#!/usr/bin/env python3
"""Seeded bot results, for checking that a speed-up leaves the simulation alone.

    bench/autoplay/results.py [--bin PATH] [--frames N] [--seeds K] [--skills a,b,c] [--jobs J] > table.txt

Runs one fresh headless autoplay process per (skill, seed) on a fresh data
folder, entering the game scene at once like rate.py, and prints every run
line the process wrote, prefixed with its skill and seed. Two builds whose
tables are the same byte for byte flew the same runs.
"""
import argparse
import concurrent.futures
import os
import subprocess
import sys
import tempfile


def fly(binary, frames, skill, seed):
    with tempfile.TemporaryDirectory() as data:
        cmd = [binary, "--headless", "--autoplay", "--frames", str(frames), "--seed", str(seed),
               "--data-dir", data, "--log-level", "error"]
        if skill != "flawless":
            cmd += ["--bot-skill", skill]
        env = dict(os.environ, DRAGONLANES_SCENE="game")
        proc = subprocess.run(cmd, capture_output=True, text=True, env=env)
    if proc.returncode != 0:
        sys.exit(f"results.py: {skill} seed {seed}: exit {proc.returncode}\n{proc.stderr}")
    return [line for line in proc.stdout.splitlines() if line.startswith('{"')]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", default=os.path.join(here, "..", "..", "build", "release", "bin", "dragonlanes"))
    ap.add_argument("--frames", type=int, default=100000)
    ap.add_argument("--seeds", type=int, default=10)
    ap.add_argument("--skills", default="new,average,good,flawless")
    ap.add_argument("--jobs", type=int, default=4)
    args = ap.parse_args()
    jobs = [(skill, seed) for skill in args.skills.split(",") for seed in range(1, args.seeds + 1)]
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        lines = list(pool.map(lambda j: fly(args.bin, args.frames, *j), jobs))
    for (skill, seed), runs in zip(jobs, lines):
        for run in runs:
            print(f"{skill} {seed} {run}")


if __name__ == "__main__":
    main()
