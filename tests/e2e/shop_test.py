#!/usr/bin/env python3
"""The shop and the lobby's offers through the automation driver.

    shop_test.py PATH/TO/dragonlanes CASE

start_pack_after_tutorial: a new player's bot flies the tutorial and a run;
the lobby then offers the start pack (the bot puts the review off).
claims_and_packs: a returning player past the tutorial who never took the
start pack claims a run: the lobby asks for a review (no interstitial) and
offers the start pack, whose ad grants it whole; the second claimed run shows
the interstitial and no prompt; the prompt never comes back after a reboot.
shop_page: "Lack Of Energy" opens the shop on the energy offers; one is bought
through the purchase window, and the dump's `shop` follows the crystals.
"""
import json
import sys

import e2e_test as base
from e2e_test import check


def drive(binary, lines, *extra, timeout=90):
    """The lines as one headless script in the game scene; the dumps it printed."""
    base.BINARY = binary
    code, text, err = base.run(["--headless", "--script", "-", "--seed", "5", *extra], "\n".join(lines) + "\n",
                               timeout=timeout)
    out = [json.loads(line) for line in text]
    errors = [line for line in out if "error" in line]
    check(code == 0 and not errors, f"exit {code}, errors {errors}\n{err[-3000:]}")
    return base.dumps(out)


# A run from the lobby to the claimed lobby: take off, fly into the first
# rock, let the death countdown end, claim.
RUN = ["tap StartGame", "wait-for DiePanel 300", "advance 4.5", "wait-for EndPanel 10",
       "tap ClaimReward(false)", "advance 8"]


def claims_and_packs(binary):
    first, packed, second, rebooted = drive(binary, [
        "advance 1",
        'record {"FirstStudy": true, "timeDayReward": 86400, "Review": false, "StartPack": false, "Energy": 30, "EnergyMax": 36,'
        ' "Level": 3, "needXp": 315, "Xp": 0, "Dimonds": 100, "RocketCount": 0}',
        "restart", "advance 5", *RUN, "dump",
        "tap ReviewStar5", "advance 1",
        "tap ShowStartPackAd", "advance 7", "dump",
        # The crystals' popup closed, the five reveals skipped.
        "tap OffBeat", "advance 1", "tap StopSee", "advance 1", *RUN, "dump",
        "key escape", "advance 6", "reboot", "wait-for StartGame 120", "advance 3", "dump", "quit"])
    visible = first["ui"]["visible"]
    check("ReviewPrompt" in visible, f"no review prompt after the first claimed run: {visible}")
    check("HouseAd" not in visible, "an interstitial instead of the review prompt")
    check(first["record"]["Review"], "Review is not set")
    check("StartPackObject" in visible and "ShowStartPackAd" in visible, "the start pack is not offered")

    record = packed["record"]
    check(record["StartPack"] and record["RocketCount"] == 10, f"the start pack: {record['StartPack']} {record['RocketCount']}")
    check(record["Dimonds"] >= first["record"]["Dimonds"] + 10000, f"the pack's crystals: {record['Dimonds']}")
    eggs_before = sum(c["count"] for c in first["cards"])
    eggs_after = sum(c["count"] for c in packed["cards"])
    check(eggs_after == eggs_before + 5, f"the pack's five eggs: {eggs_before} -> {eggs_after}")
    check("StartPackObject" not in packed["ui"]["visible"], "the start pack stays offered")
    check(packed["ui"]["windows"][-2:] == ["Beat", "IEOpenEggObj"] or packed["ui"]["windows"][-2:] == ["IEOpenEggObj", "Beat"],
          f"the pack's popup and reveals: {packed['ui']['windows']}")
    check("ReviewPrompt" not in packed["ui"]["visible"], "the review prompt stays")

    check("HouseAd" in second["ui"]["visible"], f"no interstitial after the second claimed run: {second['ui']['visible']}")
    check("ReviewPrompt" not in second["ui"]["visible"], "the review prompt again")
    check("StartPackObject" not in second["ui"]["visible"], "the start pack offered again")

    check(rebooted["record"]["Review"] and rebooted["record"]["StartPack"], "the save lost Review or StartPack")
    check("ReviewPrompt" not in rebooted["ui"]["visible"], "the review prompt after a reboot")


def start_pack_after_tutorial(binary):
    """A new player's bot flies the tutorial, then a run: its claim offers the start pack."""
    (lobby,) = drive(binary, ["wait-for StartPackObject 900", "dump", "quit"], "--autoplay", "--bot-skill", "new",
                     timeout=240)
    record = lobby["record"]
    check(record["FirstStudy"] and not record["StartPack"], f"tutorial {record['FirstStudy']}, pack {record['StartPack']}")
    check(record["Review"], "the first claimed run after the tutorial did not ask for a review")
    check("ShowStartPackAd" in lobby["ui"]["visible"], "the start pack's button is not shown")


def shop_page(binary):
    (lacking, bought) = drive(binary, [
        "advance 1",
        'record {"FirstStudy": true, "timeDayReward": 86400, "Review": true, "StartPack": true, "Energy": 0, "EnergyMax": 36,'
        ' "Level": 3, "needXp": 315, "Dimonds": 2600}',
        "restart", "advance 5", "tap StartGame", "advance 1", "dump",
        "tap BuyEnergy(0)", "advance 0.5", "tap IETapBuy", "advance 1", "dump", "quit"])
    check("Lack Of Energy" in lacking["notes"], f"the note: {lacking['notes']}")
    check(not lacking["run"]["spawnobjects"], "a run started without energy")
    shop = {o["button"]: o for o in lacking["shop"]}
    check(len(shop) == 9, f"the shop's offers: {list(shop)}")
    check(shop["BuyEnergy(0)"]["price"] == 2500 and shop["BuyEnergy(0)"]["affordable"], f"{shop['BuyEnergy(0)']}")
    check(not shop["BuyEnergy(1)"]["affordable"] and shop["BuyEgg(3)"]["price"] == 100000, "the prices")
    for button in ("BuyEnergy(0)", "BuyEnergy(1)", "BuyEnergy(2)"):
        check(button in lacking["ui"]["visible"], f"{button} is not on the screen: the shop was not opened")
    check(bought["record"]["Energy"] == 10 and bought["record"]["Dimonds"] == 100,
          f"the purchase: {bought['record']['Energy']} {bought['record']['Dimonds']}")
    check(not any(o["affordable"] for o in bought["shop"]), "100 crystals afford nothing")


def main():
    binary, case = sys.argv[1], sys.argv[2]
    cases = {"claims_and_packs": claims_and_packs, "shop_page": shop_page,
             "start_pack_after_tutorial": start_pack_after_tutorial}
    cases[case](binary)
    print("ok")


if __name__ == "__main__":
    main()
