#!/usr/bin/env python3
"""The game's sound through the automation driver: the lobby theme at start,
the settings' music slider in the mixer's decibels, the master switch kept
across a restart, and a run's flight theme with the pause snapshot.

    audio_e2e.py PATH/TO/dragonlanes
"""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "e2e"))
from driverlib import check, drive_game  # noqa: E402


def drive(binary, home, script):
    lines = drive_game(binary, home, script, 100, seed=5, extra=["--lang", "en"])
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
