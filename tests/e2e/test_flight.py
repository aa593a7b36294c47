#!/usr/bin/env python3
"""End-to-end checks of the game scene: from the lobby into the air.

    test_flight.py PATH/TO/dragonlanes CASE

Drives the built program through its automation driver as a player (or the
autoplay bot) would, each case with a private data and config home.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

from driverlib import TIMEOUT_SCALE, check, fail, session_lines

BINARY = ""


def run(args, script=None, timeout=150):
    """Runs the binary in a fresh home; returns (code, stdout lines, stderr)."""
    work = tempfile.mkdtemp(prefix="dl_flight_")
    try:
        env = dict(os.environ, XDG_DATA_HOME=os.path.join(work, "data"), XDG_CONFIG_HOME=os.path.join(work, "config"))
        # These cases are about the game scene: enter it at once, without the boot.
        env["DRAGONLANES_SCENE"] = "game"
        proc = subprocess.run([BINARY] + args, input=script, capture_output=True, text=True, env=env,
                              timeout=timeout * TIMEOUT_SCALE)
        return proc.returncode, proc.stdout.splitlines(), proc.stderr
    finally:
        shutil.rmtree(work, ignore_errors=True)


def drive(script, *extra):
    code, lines, err = run(["--headless", "--script", "-", "--seed", "7"] + list(extra), script)
    return dumps(code, lines, err)


def dumps(code, lines, err):
    """The dump lines of a driven session, which must have ended well."""
    return [line for line in session_lines(code, "\n".join(lines), err) if "ui" in line]


def drive_in(data, script):
    """Drives the binary with `data` as its data folder, kept between calls."""
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(data, "config"))
    env["DRAGONLANES_SCENE"] = "game"  # the game scene's tutorial, without the way in
    proc = subprocess.run([BINARY, "--headless", "--script", "-", "--seed", "4", "--data-dir", data], input=script,
                          capture_output=True, text=True, env=env, timeout=240 * TIMEOUT_SCALE)
    return dumps(proc.returncode, proc.stdout.splitlines(), proc.stderr)


# --- cases ---------------------------------------------------------------

def guided_run():
    """A first-time player starts the guided run and meets the three frozen prompts."""
    lobby, frozen, wrong, first, second, third, free = drive(
        "advance 5\ndump\n"
        "tap TpTx\nadvance 3.3\ndump\n"
        "swipe 300 0\nadvance 0.5\ndump\n"
        "swipe -300 0\nadvance 0.1\ndump\n"
        "advance 2.1\nswipe 300 0\nadvance 0.1\ndump\n"
        "advance 3\nswipe 0 300\nadvance 0.1\ndump\n"
        "advance 2.2\ndump\nquit\n")
    check("TpTx" in lobby["ui"]["visible"] and "StudyObject" in lobby["ui"]["visible"],
          f"the tutorial overlay is not up: {lobby['ui']['visible']}")
    check("StartGame" not in lobby["ui"]["visible"], "the lobby shows through the tutorial overlay")
    check(frozen["run"]["timeScale"] == 0 and "StudyHint4" in frozen["ui"]["visible"],
          f"first prompt: {frozen['run']}")
    check(frozen["record"]["Energy"] == 31, f"energy during the guided run: {frozen['record']['Energy']}")
    check(wrong["run"]["timeScale"] == 0 and wrong["run"]["currentTransform"] == 3,
          f"a right swipe at the left prompt changed something: {wrong['run']}")
    check(first["run"]["timeScale"] == 1 and first["run"]["currentTransform"] == 2,
          f"the left swipe: {first['run']}")
    check(second["run"]["currentTransform"] == 3 and second["run"]["timeScale"] == 1,
          f"the right prompt: {second['run']}")
    check(third["run"]["isJump"] and third["run"]["timeScale"] == 1, f"the upward prompt: {third['run']}")
    check("Excellent" in free["notes"], f"notes after the prompts: {free['notes']}")
    check(free["run"]["spawnobjects"] and free["run"]["distance"] > 0, f"free flight: {free['run']}")


def returning_player():
    """A record with the tutorial done pays the energy cost, takes off and flies."""
    first, lobby, flying, later = drive(
        # The first start makes the collection (the first dragon owned).
        "advance 1\ndump\n"
        'record {"FirstStudy": true, "Energy": 5, "EnergyMax": 32, "Level": 1, "needXp": 25, "timeDayReward": 86400}\nrestart\n'
        "advance 5\ndump\ntap StartGame\nadvance 3\ndump\nkey left\nadvance 4\ndump\nquit\n")
    check(first["record"]["cards"][0]["count"] == 1, f"the first dragon: {first['record']['cards'][0]}")
    check("StartGame" in lobby["ui"]["visible"] and "TpTx" not in lobby["ui"]["visible"],
          f"the lobby: {lobby['ui']['visible']}")
    check(lobby["ui"]["texts"].get("EnergyText") == "5 / 32", f"header: {lobby['ui']['texts']}")
    check(flying["record"]["Energy"] == 4, f"the run's cost: {flying['record']['Energy']}")
    run_state = flying["run"]
    check(not run_state["MainMenu"] and run_state["spawnobjects"] and run_state["HealthDragon"] > 0,
          f"taking off: {run_state}")
    check(later["run"]["distance"] > run_state["distance"] and later["run"]["currentTransform"] == 2,
          f"flying: {later['run']}")
    check("DictanceText" in later["ui"]["texts"], f"the in-run display: {later['ui']['texts']}")


def autoplay_report():
    """The bot flies runs and prints one JSON report line per run."""
    # As a new player: the flawless bot flies for minutes a run.
    code, lines, err = run(["--headless", "--autoplay", "--bot-skill", "new", "--runs", "2", "--seed", "4"])
    check(code == 0, f"exit code {code}\n{err[-3000:]}")
    reports = [json.loads(line) for line in lines]
    check(len(reports) == 2, f"expected 2 report lines, got {lines}")
    for report in reports:
        for key in ("distance", "crystals", "pickups", "kills", "duration"):
            check(key in report, f"{key} missing in {report}")
        check(report["distance"] > 0 and report["duration"] > 0, f"an empty run: {report}")


def undrawn_bot_flies_the_same_run():
    """The bot's own runs draw nothing and skip what only shows (particles, the
    camera's lean, the sky's colours); a run looked at by a script is drawn. The
    same seed flies the same run either way."""
    args = ["--headless", "--autoplay", "--bot-skill", "new", "--seed", "7"]
    code, lines, err = run(args + ["--runs", "1"])
    check(code == 0, f"exit code {code}\n{err[-3000:]}")
    undrawn = json.loads(lines[0])
    code, _, err = run(args + ["--script", "-", "--log-level", "info"], "advance 400\nquit\n")
    check(code == 0, f"exit code {code}\n{err[-3000:]}")
    drawn = [json.loads(line.split("autoplay: ", 1)[1]) for line in err.splitlines() if "autoplay: {" in line]
    check(drawn, f"the looked-at bot finished no run in 400 s:\n{err[-3000:]}")
    for key in ("distance", "crystals", "kills", "duration"):
        check(drawn[0][key] == undrawn[key], f"{key}: drawn {drawn[0][key]}, undrawn {undrawn[key]}")


def bad_data():
    """A tuning file with a missing field stops the start with a message naming the file and the field."""
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")
    work = tempfile.mkdtemp(prefix="dl_flight_data_")
    try:
        root = os.path.join(work, "data")
        shutil.copytree(source, root)
        lobby = os.path.join(root, "tuning", "lobby.json")
        with open(lobby) as f:
            tuning = json.load(f)
        del tuning["camera"]["fieldOfView"]
        with open(lobby, "w") as f:
            json.dump(tuning, f)
        for args in (["--headless", "--frames", "5"], ["--headless", "--script", "-"]):
            code, lines, err = run(args + ["--data-root", root], "frames 5\ndump\n")
            check(code == 2, f"{args}: exit code {code}, expected 2\n{err[-2000:]}")
            check("lobby.json" in err and "fieldOfView" in err, f"{args}: the message names neither file nor field:\n{err[-2000:]}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


def window_flight():
    """In a window: the lobby, then a run, both drawn."""
    work = tempfile.mkdtemp(prefix="dl_flight_shots_")
    try:
        lobby, flight = os.path.join(work, "lobby.png"), os.path.join(work, "flight.png")
        code, lines, err = run(["--script", "-", "--window", "360x640", "--seed", "2"],
                               f"wait-for TpTx 60\nadvance 1\nscreenshot {lobby}\ntap TpTx\nadvance 2\n"
                               f"screenshot {flight}\ndump\nquit\n")
        check(code == 0, f"exit code {code}: {lines}\n{err[-3000:]}")
        dump = [json.loads(line) for line in lines if '"ui"' in line][-1]
        check(not dump["run"]["MainMenu"], f"the run did not start: {dump['run']}")
        for shot in (lobby, flight):
            check(os.path.getsize(shot) > 2000, f"{shot} is (nearly) empty")
    finally:
        shutil.rmtree(work, ignore_errors=True)


TUTORIAL = """
advance 5
tap TpTx
advance 3.3
swipe -300 0
advance 2.1
swipe 300 0
advance 3
swipe 0 300
wait-for ClaimReward(false) 400
tap ClaimReward(false)
wait-for OffBeat2 30
advance 2
tap OffBeat2
wait-for SelectEgg 30
dump
tap SelectEgg
advance 1
tap TakeSelectEgg
advance 0.5
tap SwapingCard(0)
advance 1
dump
wait-for StudyOpen 30
tap StudyOpen
advance 2.2
dump
tap OffBeat
advance 0.5
tap StidyTakeDragon
advance 1
tap StidyTakeDragon2
advance 0.5
tap StidyTakeDragon3
advance 0.5
tap StudyEnd
advance 3
dump
quit
"""


def tutorial_to_first_save():
    """From a fresh folder: the guided run, the claim, the lobby steps, the first real run and
    its save; the next start on that folder is a returning player."""
    data = tempfile.mkdtemp(prefix="dl_collection_")
    try:
        lobby, seated, hatched, run = drive_in(data, TUTORIAL)
        check(not lobby["record"]["FirstStudy"], "the tutorial ended before its lobby steps")
        check(len(lobby["record"]["eggs"]) >= 2, f"eggs after the guided run: {lobby['record']['eggs']}")
        check(seated["incubator"][0]["kind"] >= 0, f"seat 1 after the seat choice: {seated['incubator']}")
        check("IEOpenEggObj" in hatched["ui"]["windows"], f"no hatch reveal: {hatched['ui']['windows']}")
        check(run["record"]["FirstStudy"], "FirstStudy is still false after StudyEnd")
        check(run["run"]["spawnobjects"], f"the first real run did not start: {run['run']}")
        lead = [c for c in run["cards"] if c["place"] == 1]
        check(len(lead) == 1 and lead[0]["id"] != 0, f"place 1 is not the hatched dragon: {run['cards']}")
        check(run["record"]["cards"][0]["UNIVERSAL_ID"] == lead[0]["id"], "the record's first card is not the leader")
        check(os.path.exists(os.path.join(data, "prefs.json")), f"no save on disk: {os.listdir(data)}")

        # A second start on the same folder: a returning player in the lobby.
        (again,) = drive_in(data, "advance 5\ndump\nquit\n")
        check(again["record"]["FirstStudy"], "the second start is a new player again")
        check("StartGame" in again["ui"]["visible"] and "TpTx" not in again["ui"]["visible"],
              f"the second start does not open on the lobby: {again['ui']['visible']}")
        check(again["record"]["cards"][0]["UNIVERSAL_ID"] == lead[0]["id"], "the saved squad lost its leader")
    finally:
        shutil.rmtree(data, ignore_errors=True)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    BINARY = sys.argv[1]
    case = globals().get(sys.argv[2])
    if not callable(case):
        sys.exit(f"no such case: {sys.argv[2]}")
    case()
    print("ok:", sys.argv[2])
