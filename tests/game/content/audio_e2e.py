#!/usr/bin/env python3
"""The game's sound through the automation driver: the lobby theme at start,
the settings' music slider in the mixer's decibels, the master switch kept
across a restart, and a run's flight theme with the pause snapshot.

    audio_e2e.py PATH/TO/dragonlanes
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
    env["DRAGONLANES_SCENE"] = "game"
    proc = subprocess.run([binary, "--headless", "--script", "-", "--seed", "5", "--lang", "en"], input=script,
                          capture_output=True, text=True, env=env, timeout=100 * TIMEOUT_SCALE)
    lines = [json.loads(line) for line in proc.stdout.splitlines()]
    errors = [line for line in lines if "error" in line]
    check(proc.returncode == 0 and not errors, f"exit {proc.returncode}, errors {errors}\n{proc.stderr[-2000:]}")
    return [line["audio"] for line in lines if "audio" in line]


def main():
    binary = sys.argv[1]
    home = tempfile.mkdtemp(prefix="dl_audio_")
    try:
        lobby, changed = drive(binary, home, "\n".join([
            "advance 1", 'record {"FirstStudy": true, "timeDayReward": 86400, "Review": true, "Energy": 10, "EnergyMax": 36, "Level": 3, "needXp": 100000,'
            ' "locaction": 1}',
            "restart", "advance 5", "dump",
            "tap OpenSettings", "tap yumus", "tap SoundSwitch/SoundButton/Button", "advance 0.5", "dump",
            "quit", ""]))
        check(lobby["music"] == "lobby" and lobby["snapshot"] == "Normal" and lobby["soundOn"], f"lobby: {lobby}")
        check(lobby["mixer"].get("MusicMixVolume") == 0 and lobby["mixer"].get("SFXMixVolume") == 0,
              f"full volume for a first start: {lobby['mixer']}")
        # The slider's middle is -40 dB on the -80..0 line.
        check(-48 < changed["mixer"]["MusicMixVolume"] < -32, f"the music slider: {changed['mixer']}")
        check(not changed["soundOn"], f"the master switch: {changed}")

        (back, flight, paused) = drive(binary, home, "\n".join([
            "advance 5", "dump", "tap StartGame", "wait-for PauseActive(true) 30", "advance 1", "dump", "tap PauseActive(true)", "advance 0.2", "dump",
            "quit", ""]))
        check(not back["soundOn"], f"the switch is kept across a restart: {back}")
        check(flight["music"] == "flight_valley", f"the second location's flight theme: {flight}")
        check(paused["snapshot"] == "Pause", f"the pause snapshot: {paused}")
    finally:
        shutil.rmtree(home, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    main()
