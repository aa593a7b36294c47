#!/usr/bin/env python3
"""The lobby's navigation through the automation driver: `drag` between the
pages and on a list, the bottom bar following, the location map reached by
its arrows and by drags, and the Map button still there after a run left
from the pause and a `restart`.

    nav_e2e.py PATH/TO/dragonlanes
"""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "e2e"))
from driverlib import check, drive_game  # noqa: E402

RETURNING = ('record {"FirstStudy": true, "timeDayReward": 86400, "Review": true, "Energy": 10, "EnergyMax": 36, "Level": 12,'
             ' "needXp": 1260, "Xp": 0}')


def drive(binary, home, lines):
    script = "\n".join(["advance 1", RETURNING, "restart", "advance 6"] + lines + ["quit", ""])
    out = drive_game(binary, home, script, 150)
    return [line["nav"] for line in out if "nav" in line], [line for line in out if "ui" in line]


def main():
    binary = sys.argv[1]
    home = tempfile.mkdtemp(prefix="dl_nav_")
    try:
        nav, _ = drive(binary, home, [
            "dump",
            "drag -400 0", "advance 1", "dump",          # past a quarter page: the next one
            "drag 200 0", "advance 1", "dump",           # short of the border: back
            "drag 420 0", "advance 1", "drag 420 0", "advance 1", "drag 420 0", "advance 1", "dump",
            "drag 0 300 ShopList", "advance 0.2", "dump",
        ])
        start, turned, back, shop, scrolled = nav
        check(start["page"] == 2 and start["button"] == 2 and start["settled"], f"the lobby opens on Play: {start}")
        check(turned["page"] == 3 and turned["button"] == 3, f"a drag of 400 turns one page: {turned}")
        check(back["page"] == 3 and back["settled"], f"a drag of 200 snaps back: {back}")
        check(shop["page"] == 0 and shop["button"] == 0, f"three drags right reach the shop: {shop}")
        check(scrolled["page"] == 0 and scrolled["shopScroll"] < shop["shopScroll"],
              f"an upward drag on the shop's list scrolls it, the pages stay: {shop} -> {scrolled}")

        nav, _ = drive(binary, home, [
            "tap ShowLocationMap", "advance 0.5", "dump",
            "tap Next", "advance 1", "dump",
            "drag -400 0 LocationMap", "advance 1", "dump",
            "tap Prewios", "advance 1", "drag 400 0 LocationMap", "advance 1", "dump",
            "tap HideLocationMap", "advance 0.5", "dump",
        ])
        opened, stepped, dragged, home_page, closed = nav
        check(opened["mapOpen"] and opened["mapPage"] == 0 and opened["mapPages"] == 3, f"the map: {opened}")
        check(stepped["mapPage"] == 1, f"the arrow: {stepped}")
        check(dragged["mapPage"] == 2, f"the drag on the map: {dragged}")
        check(home_page["mapPage"] == 0, f"back by arrow and drag: {home_page}")
        check(not closed["mapOpen"] and closed["page"] == 2, f"closed: {closed}")

        # A run left from the pause, then the scene loaded again.
        nav, ui = drive(binary, home, [
            "tap StartGame", "advance 4", "tap PauseActive(true)", "advance 0.5", "tap ExitOnPlay", "advance 1",
            "restart", "advance 6", "dump", "tap ShowLocationMap", "advance 0.5", "dump",
        ])
        check("ShowLocationMap" in ui[0]["ui"]["visible"] and nav[0]["page"] == 2,
              f"the Map button after the restart: {nav[0]}")
        check(nav[1]["mapOpen"] and ui[1]["ui"]["windows"] == ["LoactionPan"], f"and it opens the map: {nav[1]}")
    finally:
        shutil.rmtree(home, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    main()
