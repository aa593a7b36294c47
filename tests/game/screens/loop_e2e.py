#!/usr/bin/env python3
"""A returning player's loop through the automation driver, and the record
the save keeps of it.

    loop_e2e.py PATH/TO/dragonlanes

Play, fly until the dragon falls, continue for crystals, fall again, let the
countdown end the run, see the results, claim them and land in the lobby
with the level-up window; then start the program again in the same home and
read the record back from the save.
"""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "e2e"))
from driverlib import check, drive_game  # noqa: E402


def drive(binary, home, script):
    # The game scene at once: the lobby loop, not the way in.
    return [line for line in drive_game(binary, home, script, 240) if "ui" in line]


def main():
    binary = sys.argv[1]
    home = tempfile.mkdtemp(prefix="dl_loop_")
    try:
        fallen, continued, results, lobby = drive(binary, home, "\n".join([
            "advance 1",
            'record {"FirstStudy": true, "Review": true, "Energy": 10, "EnergyMax": 36, "Dimonds": 5000,'
            ' "Level": 3, "needXp": 315, "Xp": 0, "timeDayReward": 86400}',
            "restart", "advance 5",
            "tap StartGame",
            "wait-for DiePanel 300", "dump",
            "tap ContineGameButton(false)", "advance 0.5", "dump",
            "advance 5", "wait-for DiePanel 300", "advance 4.5",
            "wait-for EndPanel 5",
            # Experience enough for a level, banked while the results show.
            'record {"Xp": 400}',
            "dump",
            "tap ClaimReward(false)", "advance 8", "dump", "quit", ""]))
        check(fallen["ui"]["texts"].get("DimondBuyText") == "1000", f"the price: {fallen['ui']['texts']}")
        check("ContineGameButton(true)" in fallen["ui"]["visible"], "the ad continue is offered")
        check(fallen["ui"]["windows"] == ["DiePanel"], f"the open windows: {fallen['ui']['windows']}")
        check(continued["record"]["Dimonds"] == 4000 and continued["run"]["spawnobjects"],
              f"the paid continue: {continued['record']['Dimonds']} {continued['run']}")
        check("DiePanel" not in continued["ui"]["visible"], "the death panel stays after the continue")
        check("EndPanel" in results["ui"]["visible"] and not results["run"]["MainMenu"],
              f"the results: {results['ui']['visible']}")
        check("ClaimReward(false)" in results["ui"]["visible"] and "ClaimReward(true)" in results["ui"]["visible"],
              "the claim buttons")
        check(results["record"]["Level"] == 3, "no level-up on the results")
        check(lobby["run"]["MainMenu"] and "StartGame" in lobby["ui"]["visible"], f"the lobby: {lobby['run']}")
        check("LevelUpWindow" in lobby["ui"]["visible"] and lobby["record"]["Level"] == 4,
              f"the level-up: {lobby['record']['Level']} {lobby['ui']['visible']}")
        check(lobby["ui"]["texts"].get("MaxEnerysText") == "MAX+38", f"the window: {lobby['ui']['texts']}")
        check(lobby["ui"]["windows"][-1:] == ["LevelUpWindow"], f"the top window: {lobby['ui']['windows']}")
        check(lobby["run"]["distance"] == 0, "the claim clears the distance")

        (saved,) = drive(binary, home, "advance 1\ndump\nquit\n")
        record = saved["record"]
        check(record["Level"] == 4 and record["Dimonds"] == lobby["record"]["Dimonds"],
              f"the save after the level-up: {record['Level']} {record['Dimonds']} vs {lobby['record']['Dimonds']}")
        check(record["Record"] == results["record"]["Record"] and record["Record"] > 0, "the best distance is saved")
        check(len(record["eggs"]) == len(lobby["record"]["eggs"]), "the eggs are saved")
    finally:
        shutil.rmtree(home, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    main()
