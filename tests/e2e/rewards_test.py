#!/usr/bin/env python3
"""End-to-end checks of the lobby's rewards: the chest, the daily cycle and the season reward.

    rewards_test.py PATH/TO/dragonlanes PATH/TO/dragonlanes-server CASE

Each case drives the program through its automation driver with a private
data folder, the embedded backend and a local SNTP responder as the network
clock (the helpers of boot_test.py); the driver's clock moves the days and
the seasons.
"""
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import boot_test as bt  # noqa: E402

check = bt.check
DAY = 86400


def lobby(game, close_daily=True):
    """Waits for the lobby after a start: the scene, its opening cover faded, the daily panel closed."""
    game.ok("wait-for StartGame 120")
    for _ in range(200):  # the cover fades on real time
        visible = game.dump()["ui"]["visible"]
        if "StartGameGroup" not in visible:
            break
        game.settle(0.05)
    check("StartGameGroup" not in visible, "the start-up cover stays")
    if close_daily and "RewDayPanel" in visible:
        game.ok("tap CloseDayReward")


def chest_from_a_run():
    """Stars picked up in a flight fill the chest; the full chest opens for its level's prizes."""
    data = os.path.join(bt.WORK, "chest")
    bot = bt.Game(data, "--autoplay")
    bot.ok('record {"FirstStudy": true, "PlayerName": "Starry", "Energy": 30, "EnergyMax": 32, "Level": 3, '
           '"needXp": 5000, "timeDayReward": 86400, "ChestLevel": 1, "ChestStarts": 9}')
    bot.ok("wait-for StartGame 120")
    # The bot flies until a star fills the chest, then (back in the lobby) opens it.
    chest = None
    for _ in range(40):
        bot.ok("advance 30")
        chest = bot.dump()["chest"]
        if chest["level"] == 2:
            break
    check(chest and chest["level"] == 2 and chest["stars"] < 10 and not chest["full"], f"the chest after the runs: {chest}")
    bot.ok("save")
    bot.quit()

    # Without the bot: a full chest of level 2 opens by its button.
    game = bt.Game(data)
    lobby(game)
    game.ok('record {"ChestStarts": 23}')
    game.ok("frames 5")
    before = game.dump()
    check(before["chest"] == {"level": 2, "stars": 20, "full": True}, f"a full chest: {before['chest']}")
    check(before["ui"]["texts"].get("ChestCountStar") == "20 / 20", f"its counter: {before['ui']['texts'].get('ChestCountStar')}")
    game.ok("tap OpenChest")
    after = game.dump()
    rec0, rec1 = before["record"], after["record"]
    boosters = lambda r: r["MagniteCount"] + r["RocketCount"] + r["X2Count"]  # noqa: E731
    check(rec1["Dimonds"] - rec0["Dimonds"] == 1000 and boosters(rec1) - boosters(rec0) == 2,
          f"the prizes: {rec0['Dimonds']} -> {rec1['Dimonds']}, boosters {boosters(rec0)} -> {boosters(rec1)}")
    check(after["chest"] == {"level": 3, "stars": 0, "full": False}, f"the next level: {after['chest']}")
    game.quit()


def daily_days():
    """Three days in a row pay days 1, 2 and 3; a missed day starts the cycle again at day 1."""
    data = os.path.join(bt.WORK, "daily")
    game = bt.Game(data)
    first = bt.returning(game, "Daily", ', "needXp": 5000')
    check(first["daily"] == {"dayDue": 1, "secondsLeft": 0.0}, f"a new player's first day: {first['daily']}")
    check("RewDayPanel" in first["ui"]["visible"], "the daily panel opens by itself")
    crystals = first["record"]["Dimonds"]
    game.ok("tap TapDayReward(1)")
    after = game.dump()
    check(after["record"]["Dimonds"] == crystals + 500, f"day 1: {crystals} -> {after['record']['Dimonds']}")
    check(after["daily"]["dayDue"] == 2 and after["daily"]["secondsLeft"] > DAY - 5, f"after day 1: {after['daily']}")
    check("RewDayPanel" not in after["ui"]["visible"], "the panel closes with the claim")

    for day in (2, 3):
        game.ok(f"clock advance {DAY}")
        game.ok("reboot")
        game.ok("wait-for RewDayPanel 120")
        due = game.dump()
        check(due["daily"] == {"dayDue": day, "secondsLeft": 0.0}, f"day {day} due: {due['daily']}")
        game.ok(f"tap TapDayReward({day + 1})")  # not the day due: nothing
        check(game.dump()["daily"]["dayDue"] == day, f"tapping day {day + 1} paid something")
        game.ok("tap TapDayReward(10)")
        taken = game.dump()
        check(taken["record"]["LastDay"] == day and taken["daily"]["dayDue"] == day + 1, f"day {day}: {taken['daily']}")
    rockets = taken["record"]["RocketCount"]

    # Two days and more away: the reward waited over 86000 s, the cycle restarts.
    game.ok(f"clock advance {2 * DAY + 1000}")
    game.ok("reboot")
    game.ok("wait-for RewDayPanel 120")
    missed = game.dump()
    check(missed["daily"]["dayDue"] == 1, f"after a missed day: {missed['daily']}")
    crystals = missed["record"]["Dimonds"]
    game.ok("tap TapDayReward(10)")
    restarted = game.dump()["record"]
    check(restarted["Dimonds"] == crystals + 500 and restarted["RocketCount"] == rockets and restarted["LastDay"] == 1,
          f"day 1 again: {crystals} -> {restarted['Dimonds']}, LastDay {restarted['LastDay']}")
    game.quit()


def season_reward():
    """A season boundary crossed with the clock pays the place the backend reports for it, once."""
    data = os.path.join(bt.WORK, "season")
    game = bt.Game(data)
    start = bt.returning(game, "Seasoned", ', "needXp": 5000, "timeDayReward": 86400')
    season = start["season"]
    check(season["current"] > 1 and season["lastSeson"] == season["current"] and not season["rewardAvailable"],
          f"the running season: {season}")
    game.settle(1.0)
    check(game.dump()["online"]["positionInLeaderboard"] == 1, "the player is on the season's board")

    game.ok(f"clock advance {int(season['secondsLeft']) + 60}")
    game.ok("reboot")
    lobby(game)  # the days passed made a daily reward due too
    game.ok("tap GoToRating")
    game.ok("wait-for TapTakeSesonReward 60")
    game.ok("advance 1")  # the pager's turn to the rating page
    due = game.dump()
    check(due["season"]["current"] == season["current"] + 1 and due["season"]["lastSeson"] == season["current"]
          and due["season"]["rewardAvailable"], f"the finished season: {due['season']}")
    rec0 = due["record"]
    game.ok("tap TapTakeSesonReward")
    paid = game.dump()
    rec1 = paid["record"]
    # Place 1: 500000 crystals and 100 of each booster (and 500 eggs hatched).
    check(rec1["Dimonds"] - rec0["Dimonds"] == 500000 and rec1["RocketCount"] - rec0["RocketCount"] == 100
          and rec1["X2Count"] - rec0["X2Count"] == 100 and rec1["MagniteCount"] - rec0["MagniteCount"] == 100,
          f"place 1's reward: {rec0['Dimonds']} -> {rec1['Dimonds']}")
    check(paid["season"]["lastSeson"] == season["current"] + 1 and not paid["season"]["rewardAvailable"],
          f"settled: {paid['season']}")

    game.ok("reboot")
    game.ok("wait-for StartGame 120")
    game.settle(1.5)
    again = game.dump()
    check(again["record"]["Dimonds"] == rec1["Dimonds"] and not again["season"]["rewardAvailable"]
          and "TapTakeSesonReward" not in again["ui"]["visible"], f"the next start: {again['season']}")
    game.quit()


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    bt.BINARY, bt.SERVER = sys.argv[1], sys.argv[2]
    case = globals().get(sys.argv[3])
    if not callable(case):
        sys.exit(f"no such case: {sys.argv[3]}")
    bt.SNTP = bt.Sntp()
    try:
        case()
    finally:
        shutil.rmtree(bt.WORK, ignore_errors=True)
    print("ok:", sys.argv[3])
