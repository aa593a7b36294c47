#!/usr/bin/env python3
"""The layout check fails, exit 1, on a walk with a planted overflow, and
names the widget and the figure."""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    binary = sys.argv[1]
    proc = subprocess.run([sys.executable, os.path.join(HERE, "layout_check.py"), binary, "--walk",
                           os.path.join(HERE, "planted.txt")], capture_output=True, text=True)
    print(proc.stdout)
    lines = [l for l in proc.stdout.splitlines() if "  overflow  " in l and "NameField/NameText" in l]
    if proc.returncode != 1 or not lines or "sideways" not in lines[0]:
        print(f"expected exit 1 and an overflow of the name field, got {proc.returncode}:\n{proc.stderr}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
