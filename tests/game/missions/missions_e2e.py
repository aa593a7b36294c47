#!/usr/bin/env python3
"""Missions through the automation driver: the day's missions drawn by the
ticker, a mission and an achievement progressed by real runs and claimed (the
achievement twice, its goal rising), a new day's draw, and the record's lists
kept across a restart of the program.

    missions_e2e.py PATH/TO/dragonlanes
"""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "e2e"))
from driverlib import check, drive_game  # noqa: E402
JOURNEY = 1  # the achievement that follows counter 2, the distance of all runs


def drive(binary, home, script):
    # The game scene at once: the lobby's missions, not the way in.
    return [line for line in drive_game(binary, home, script, 280) if "missions" in line]


# One run from the lobby to its claim, the dragon left to fall on its own.
RUN = ["tap StartGame", "wait-for DiePanel 300", "advance 4.5", "wait-for EndPanel 5",
       "tap ClaimReward(false)", "advance 12"]


def main():
    binary = sys.argv[1]
    home = tempfile.mkdtemp(prefix="dl_missions_")
    try:
        first = drive(binary, home, "\n".join([
            "advance 1",
            'record {"FirstStudy": true, "Review": true, "Energy": 30, "EnergyMax": 36, "Level": 3,'
            ' "needXp": 100000, "Xp": 0, "Dimonds": 0, "timeDayReward": 86400}',
            "restart", "advance 5", "dump",
            # The day's first mission becomes "15 runs" one run short; the
            # long-journey achievement a metre short of its first goal.
            'record {"missonElements": [{"UNIVERSAL_ID": 10, "parametrID": 10, "parametrNeedCount": 15,'
            ' "parametrCurrentCount": 14, "rewardItemId": 1, "rewardCount": 1000}],'
            ' "Achivments": [null, {"parametrCurrentCount": 9999}]}',
            *RUN, "tap OpenMissons", "advance 0.2", "dump",
            # Each claim's reward popup is closed with Enter once its lock is over.
            "tap Claim", "advance 0.6", "key enter", "tap MissonLobbySelect(1)", "tap Claim", "advance 0.6",
            "key enter", "dump",
            'record {"Achivments": [null, {"parametrCurrentCount": 39999}]}',
            "tap CloseMissons", *RUN, "tap OpenMissons", "tap MissonLobbySelect(1)", "tap Claim", "advance 0.6",
            "key enter",
            "dump",
            # The day runs out: the ticker draws a new set.
            'record {"timeGiveMisson": 1.5}', "advance 3", "dump", "quit", ""]))
        drawn, ready, claimed, twice, nextDay = first
        daily = drawn["missions"]["daily"]
        check(len(daily) == 3 and len({m["id"] for m in daily}) == 3, f"the day's draw: {daily}")
        check(86390 < drawn["record"]["timeGiveMisson"] <= 86400, f"the timer: {drawn['record']['timeGiveMisson']}")
        check(len(drawn["missions"]["achievements"]) == 9, "the achievements")
        check(ready["missions"]["daily"][0]["progress"] == 15 and ready["missions"]["daily"][0]["claimable"],
              f"a real run counts: {ready['missions']['daily'][0]}")
        journey = ready["missions"]["achievements"][JOURNEY]
        check(journey["progress"] > 10000 and journey["claimable"], f"the journey achievement: {journey}")
        check(ready["ui"]["windows"][-1:] == ["MissonsWindow"], f"the page: {ready['ui']['windows']}")
        check(ready["ui"]["texts"].get("HelpText", "").startswith("Tasks are updated"), "the daily tab's guide")
        crystals = ready["record"]["Dimonds"]
        check(len(claimed["missions"]["daily"]) == 2 and all(m["id"] != 10 for m in claimed["missions"]["daily"]),
              f"the claimed mission goes: {claimed['missions']['daily']}")
        check(claimed["record"]["Dimonds"] >= crystals + 1000, "the mission's crystals")
        journey = claimed["missions"]["achievements"][JOURNEY]
        check(journey == {"id": JOURNEY, "counter": 2, "progress": 0, "goal": 40000, "reward": 2, "level": 1,
                         "claimable": False}, f"after the first claim: {journey}")
        journey = twice["missions"]["achievements"][JOURNEY]
        check(journey["level"] == 2 and journey["goal"] == 100000 and journey["reward"] == 3,
              f"after the second claim: {journey}")
        check(len(twice["record"]["eggs"]) >= len(ready["record"]["eggs"]) + 3, "the eggs the journey paid")
        new = nextDay["missions"]["daily"]
        check(len(new) == 3 and nextDay["record"]["timeGiveMisson"] > 86000, f"the next day's draw: {new}")

        # The lists are in the save.
        (back,) = drive(binary, home, "advance 2\ndump\nquit\n")
        check(back["missions"]["achievements"][JOURNEY]["level"] == 2, "the achievement's level is saved")
        check([m["id"] for m in back["missions"]["daily"]] == [m["id"] for m in new], "the day's missions are saved")
    finally:
        shutil.rmtree(home, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    main()
