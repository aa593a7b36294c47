#!/usr/bin/env python3
"""The settings window through the automation driver: graphics, inversion,
a volume and the language changed by taps, the dump's settings, and all of it
kept when the program starts again in the same home.

    settings_e2e.py PATH/TO/dragonlanes
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

TIMEOUT_SCALE = float(os.environ.get("DL_TIMEOUT_SCALE", "1"))


def check(condition, message):
    if not condition:
        print("FAIL:", message)
        sys.exit(1)


def drive(binary, home, script):
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(home, "data"), XDG_CONFIG_HOME=os.path.join(home, "config"))
    env["DRAGONLANES_SCENE"] = "game"  # the lobby's settings, not the way in
    proc = subprocess.run([binary, "--headless", "--script", "-", "--seed", "5", "--lang", "en"], input=script,
                          capture_output=True, text=True, env=env, timeout=100 * TIMEOUT_SCALE)
    lines = [json.loads(line) for line in proc.stdout.splitlines()]
    errors = [line for line in lines if "error" in line]
    check(proc.returncode == 0 and not errors, f"exit {proc.returncode}, errors {errors}\n{proc.stderr[-2000:]}")
    return [line for line in lines if "settings" in line]


def main():
    binary = sys.argv[1]
    home = tempfile.mkdtemp(prefix="dl_settings_")
    try:
        before, changed = drive(binary, home, "\n".join([
            "advance 1", 'record {"FirstStudy": true, "Level": 3, "needXp": 100000, "GraphicsLevel": 0, "timeDayReward": 86400}',
            "restart", "advance 5", "dump",
            "tap OpenSettings", "tap ButtonGraphisc", "tap ButtonInversion", "tap yusfx",
            "tap LanguageDropdown", "tap Item 0: Русский", "advance 0.5", "dump", "quit", ""]))
        s = before["settings"]
        check(s["graphicsLevel"] == 0 and s["renderScale"] == 0.5 and s["qualityPreset"] == 1, f"medium: {s}")
        check(s["music"] == 1 and s["sfx"] == 1 and s["language"] == "en", f"before: {s}")
        s = changed["settings"]
        check(s["graphicsLevel"] == 1 and abs(s["renderScale"] - 0.9) < 1e-6 and s["qualityPreset"] == 0,
              f"high: {s}")
        check(s["invertControl"] and 0.3 < s["sfx"] < 0.7 and s["language"] == "ru", f"changed: {s}")
        texts = changed["ui"]["texts"]
        check(texts.get("GraphText") == "Высокая" and texts.get("SettingsTitle") == "Настройки", f"the labels: {texts}")

        (back,) = drive(binary, home, "advance 5\ndump\nquit\n")
        check(back["settings"] == dict(s, language="en"), f"after a restart with --lang en: {back['settings']}")
    finally:
        shutil.rmtree(home, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    main()
