#!/usr/bin/env python3
"""End-to-end checks of the way in and the online game, against the real backend.

    boot_test.py PATH/TO/dragonlanes PATH/TO/dragonlanes-server CASE

Each case drives the program through its automation driver, one command at a
time (so the backend can be changed with the server's admin commands between
steps), with a private data folder, a local SNTP responder on 127.0.0.1 as
the network clock, and the embedded backend or a dragonlanes-server started
here on a loopback port.
"""
import json
import os
import select
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time

from driverlib import TIMEOUT_SCALE, check, fail

BINARY = ""
SERVER = ""
WORK = tempfile.mkdtemp(prefix="dl_boot_")


class Sntp:
    """Answers every SNTP request on 127.0.0.1 with the current time."""

    def __init__(self):
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sock.bind(("127.0.0.1", 0))
        self.sock.settimeout(0.2)
        self.port = self.sock.getsockname()[1]
        self.stop = False
        self.thread = threading.Thread(target=self.serve, daemon=True)
        self.thread.start()

    def serve(self):
        while not self.stop:
            try:
                _, peer = self.sock.recvfrom(48)
            except socket.timeout:
                continue
            now = time.time() + 2208988800
            reply = bytearray(48)
            reply[0] = 0x1C
            reply[40:48] = struct.pack(">II", int(now) & 0xFFFFFFFF, int((now % 1) * 2**32))
            self.sock.sendto(bytes(reply), peer)


SNTP = None


def config_file(name, extra=""):
    path = os.path.join(WORK, name + ".toml")
    with open(path, "w") as f:
        f.write(f'[time]\nhost = "127.0.0.1"\nport = {SNTP.port}\n{extra}')
    return path


def admin(database, *args):
    proc = subprocess.run([SERVER, "--database", database] + list(args), capture_output=True, text=True, timeout=60)
    check(proc.returncode == 0, f"admin {args}: {proc.returncode}\n{proc.stderr}")
    return proc.stdout


class Game:
    """One dragonlanes process under the driver, a command at a time."""
    seed = 10

    def __init__(self, data_dir, *extra, config=None):
        # Each process its own seed: the seed draws the record's ID, and two
        # players must not share an account.
        Game.seed += 1
        self.err = open(os.path.join(WORK, os.path.basename(data_dir) + ".stderr"), "a")
        env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(WORK, "config"))
        env.pop("DRAGONLANES_SCENE", None)
        args = [BINARY, "--headless", "--script", "-", "--data-dir", data_dir, "--seed", str(Game.seed)]
        args += ["--config", config or config_file("default")] + list(extra)
        self.proc = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.err,
                                     text=True, bufsize=1, env=env)

    def send(self, line, timeout=120):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        ready, _, _ = select.select([self.proc.stdout], [], [], timeout * TIMEOUT_SCALE)
        check(ready, f"no answer to {line!r}")
        answer = self.proc.stdout.readline()
        check(answer, f"the program ended at {line!r}\n{self.stderr()}")
        return json.loads(answer)

    def ok(self, line):
        answer = self.send(line)
        check("error" not in answer, f"{line!r}: {answer}\n{self.stderr()[-3000:]}")
        return answer

    def dump(self):
        return self.ok("dump")

    def settle(self, seconds=1.0):
        """Lets answers of the backend arrive (they come on the wall clock)."""
        end = time.time() + seconds * TIMEOUT_SCALE
        while time.time() < end:
            self.ok("frames 2")
            time.sleep(0.02)

    def settle_until(self, done, seconds=30.0):
        """Settles until done(dump) holds or the time is up; the last dump. For a
        check that waits on the backend's answers, which come late on a busy machine."""
        end = time.time() + seconds * TIMEOUT_SCALE
        while True:
            self.settle(0.25)
            state = self.dump()
            if done(state) or time.time() > end:
                return state

    def stderr(self):
        self.err.flush()
        with open(self.err.name) as f:
            return f.read()

    def quit(self):
        self.ok("quit")
        code = self.proc.wait(timeout=60 * TIMEOUT_SCALE)
        check(code == 0, f"exit code {code}\n{self.stderr()[-3000:]}")


def returning(game, name, extra="", in_game=False):
    """A player past the tutorial, saved, in the lobby (from the start, or from the game scene)."""
    game.ok('record {"FirstStudy": true, "PlayerName": "%s", "Level": 3%s}' % (name, extra))
    if in_game:
        game.ok("restart")
    # Long enough for a backend that never answers (the client gives up after 10 s of wall time).
    game.ok("wait-for StartGame 600")
    game.ok("save")
    return game.dump()


def start_server():
    database = os.path.join(WORK, "server.sqlite3")
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        port = s.getsockname()[1]
    proc = subprocess.Popen([SERVER, "--listen", f"127.0.0.1:{port}", "--database", database],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(100):
        try:
            socket.create_connection(("127.0.0.1", port), timeout=0.2).close()
            break
        except OSError:
            time.sleep(0.1)
    return proc, f"http://127.0.0.1:{port}", database


# --- cases ---------------------------------------------------------------

def new_player():
    """Intro, welcome and name, the game scene; then a reboot logs in and shows the own row."""
    data = os.path.join(WORK, "new")
    game = Game(data)
    game.ok("wait-for Intro 60")
    check(game.dump()["boot"] == "intro", "the boot does not start with the intro")
    game.ok("tap StartBlackBt")
    game.ok("wait-for EULA 60")
    empty = game.dump()
    check("NameError" not in empty["ui"]["visible"] and "Next" not in empty["ui"]["visible"]
          and "NamePlaceholder" in empty["ui"]["visible"], f"an untouched field prompts, with no error: {empty['ui']}")
    game.ok("type Дра")
    short = game.dump()
    check(short["ui"]["texts"].get("NameError") == "Too short name" and "Next" not in short["ui"]["visible"],
          f"a short name: {short['ui']}")
    game.ok("type гон")
    named = game.dump()
    check("Next" in named["ui"]["visible"] and "NameError" not in named["ui"]["visible"], f"a good name: {named['ui']}")
    check(named["record"]["PlayerName"] == "Драгон", f"the name: {named['record']['PlayerName']}")
    game.ok("tap Next")
    game.ok("wait-for TpTx 120")
    lobby = game.dump()
    check(lobby["boot"] == "game" and lobby["online"]["loggedIn"], f"after the boot: {lobby['boot']} {lobby['online']}")
    check(lobby["online"]["displayName"] == "Драгон@0", f"display name: {lobby['online']}")
    check(lobby["online"]["CurrentSeson"] > 1, f"the season from the network clock: {lobby['online']}")

    returning(game, "Драгон", in_game=True)
    game.ok("reboot")
    game.ok("wait-for StartGame 120")
    # Two answers: the own row's place and the top list.
    back = game.settle_until(lambda d: d["ui"]["texts"].get("MeName") == "Драгон" and d["online"]["rows"]
                             and "BlockLeadrs" not in d["ui"]["visible"])
    online = back["online"]
    level = back["record"]["Level"]
    check(online["loggedIn"] and online["displayName"] == f"Драгон@{level}", f"after the reboot: {online}")
    check(online["positionInLeaderboard"] == 1 and any(r["name"] == "Драгон" for r in online["rows"]),
          f"the own row: {online}")
    check(back["ui"]["texts"].get("MeName") == "Драгон" and "MeMedal1" in back["ui"]["visible"]
          and "MePosition" not in back["ui"]["visible"], f"the rating page's own row: {back['ui']['texts']}")
    check("BlockLeadrs" not in back["ui"]["visible"], "the rating page is covered while the board is there")
    game.quit()
    players = admin(os.path.join(data, "backend.sqlite3"), "players")
    check(f"Драгон@{level}" in players, f"the backend's players:\n{players}")


def claimed_run():
    """A run flown by the bot and claimed shows on the rating page at the next start: the own row and the top list."""
    data = os.path.join(WORK, "claimed")
    # A new player's skill keeps the runs short; the flawless bot may fly for
    # many minutes, and how long depends on when the backend's answers land.
    bot = Game(data, "--autoplay", "--bot-skill", "new")
    bot.ok('record {"FirstStudy": true, "PlayerName": "Botty", "Energy": 30, "EnergyMax": 32}')
    bot.ok("wait-for StartGame 120")
    bot.ok("advance 150")
    bot.ok("wait-for StartGame 600")
    bot.settle()
    bot.quit()

    # The next start, without the bot (which would take off again under the
    # checks): the boot logs in, and the rating page shows the claimed run.
    game = Game(data)
    game.ok("wait-for StartGame 120")
    after = game.settle_until(
        lambda d: d["online"]["rows"] and d["ui"]["texts"].get("MeScore") == str(round(d["record"]["Record"])))
    best = round(after["record"]["Record"])
    online = after["online"]
    check(best > 0, f"the bot's run left no record: {after['record']['Record']}")
    check(online["positionInLeaderboard"] == 1 and online["dictanceInLeaderboard"] == str(best), f"own place: {online}")
    check(online["rows"] and online["rows"][0]["score"] == best, f"the top list: {online['rows']}")
    check(after["ui"]["texts"].get("MeScore") == str(best), f"the own row: {after['ui']['texts'].get('MeScore')}")
    game.quit()


def clock_moves():
    """The driver's clock: time away refills energy at the next boot, and 14 days later a new season has begun."""
    data = os.path.join(WORK, "clock")
    game = Game(data)
    before = returning(game, "Sleeper", ', "Energy": 10, "EnergyMax": 32, "ftime": 100, "needXp": 5000')
    season = before["online"]["CurrentSeson"]
    check(season > 1 and before["online"]["timeToEndSession"] > 0, f"the season before: {before['online']}")
    game.ok("clock advance 1000")
    game.ok("reboot")
    game.ok("wait-for StartGame 120")
    rec = game.dump()["record"]
    # 1000 s (and the few seconds since the last stamp) from a countdown near 100: two points, about 300 left.
    check(rec["Energy"] == before["record"]["Energy"] + 2 and 250 < rec["ftime"] <= 300,
          f"after 1000 s away: {before['record']['Energy']} {before['record']['ftime']} -> {rec['Energy']} {rec['ftime']}")

    game.ok("clock advance 1209600")
    game.ok("reboot")
    game.ok("wait-for StartGame 120")
    game.settle(0.5)
    later = game.dump()
    check(later["online"]["CurrentSeson"] == season + 1, f"14 days later: {later['online']}")
    game.ok("clock set 2021-11-01T12:00:00")
    game.ok("reboot")
    game.ok("wait-for StartGame 120")
    check(game.dump()["online"]["CurrentSeson"] == 2, "the season on 1 November 2021")
    game.quit()


def blocked_and_outdated():
    """An outdated app stops at the update panel; a banned account at the ban panel, never the game scene."""
    data = os.path.join(WORK, "blocked")
    version = subprocess.run([BINARY, "--version"], capture_output=True, text=True).stdout.split()[-1]
    game = Game(data)
    record_id = returning(game, "Outlaw")["record"]["ID"]
    database = os.path.join(data, "backend.sqlite3")

    admin(database, "title-data", "set", "Version", version + ".1")
    game.ok("reboot")
    game.ok("wait-for UpdatePanel 120")
    game.settle(0.5)
    outdated = game.dump()
    check(outdated["boot"] == "outdated" and "StartGame" not in outdated["ui"]["visible"], f"outdated: {outdated['boot']}")

    admin(database, "title-data", "set", "Version", version)
    admin(database, "ban", record_id)
    game.ok("reboot")
    game.ok("wait-for Bans 120")
    game.settle(0.5)
    blocked = game.dump()
    check(blocked["boot"] == "blocked" and blocked["record"]["Ban"], f"blocked: {blocked['boot']}")
    check(blocked["ui"]["texts"].get("IdText") == "Account identifier: " + record_id, f"{blocked['ui']['texts']}")
    check("StartGame" not in blocked["ui"]["visible"], "a banned player reached the game scene")
    game.ok("tap CopyId")

    admin(database, "unban", record_id)
    game.ok("reboot")
    game.ok("wait-for StartGame 120")
    check(not game.dump()["record"]["Ban"], "the ban was not cleared")
    game.quit()


def dead_backend():
    """A backend that is down: the boot still reaches the game, offline, with the cover; the reason is logged once."""
    data = os.path.join(WORK, "offline")
    game = Game(data, "--backend", "http://127.0.0.1:9")
    returning(game, "Lonely")
    game.settle(0.5)
    lobby = game.dump()
    check(not lobby["online"]["loggedIn"] and "BlockLeadrs" in lobby["ui"]["visible"], f"offline: {lobby['online']}")
    game.quit()
    warnings = [l for l in game.stderr().splitlines() if "[warning] backend:" in l]
    check(len(warnings) == 1 and "connection_failed" in warnings[0], f"the dead backend's warnings: {warnings}")


class BadBackend:
    """A loopback HTTP peer that answers garbage, or takes requests and never answers."""

    def __init__(self, silent):
        self.silent = silent
        self.sock = socket.socket()
        self.sock.bind(("127.0.0.1", 0))
        self.sock.listen(16)
        self.sock.settimeout(0.2)
        self.url = f"http://127.0.0.1:{self.sock.getsockname()[1]}"
        self.stop = False
        self.held = []
        threading.Thread(target=self.serve, daemon=True).start()

    def serve(self):
        while not self.stop:
            try:
                conn, _ = self.sock.accept()
            except socket.timeout:
                continue
            if self.silent:
                self.held.append(conn)  # read nothing, answer nothing
                continue
            try:
                conn.settimeout(2)
                conn.recv(65536)
                conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot json!")
            except OSError:
                pass
            conn.close()


def bad_backends():
    """A backend that answers garbage or too late: the boot still reaches the game, offline; later it logs in."""
    data = os.path.join(WORK, "bad")
    for silent in (False, True):
        peer = BadBackend(silent)
        game = Game(data, "--backend", peer.url)
        returning(game, "Patient")
        game.settle(0.5)
        lobby = game.dump()
        check(not lobby["online"]["loggedIn"] and "BlockLeadrs" in lobby["ui"]["visible"],
              f"silent={silent}: {lobby['online']}")
        game.quit()
        peer.stop = True
        reason = "timeout" if silent else "bad_response"
        check(reason in game.stderr(), f"silent={silent}: the reason is not logged")
    game = Game(data)  # the backend is back (the embedded one)
    game.ok("wait-for StartGame 120")
    check(game.settle_until(lambda d: d["online"]["loggedIn"])["online"]["loggedIn"], "no login with the backend back")
    game.quit()


def damaged_prefs():
    """A damaged prefs.json: the last good copy comes back, and the player is told."""
    data = os.path.join(WORK, "damaged")
    game = Game(data)
    record_id = returning(game, "Keeper", ', "Dimonds": 777')["record"]["ID"]
    game.ok('record {"Dimonds": 778}')
    game.ok("save")
    game.quit()
    with open(os.path.join(data, "prefs.json"), "w") as f:
        f.write('{"manifest": "0A1B')
    game = Game(data)
    game.ok("wait-for BootNotice 60")
    notice = game.dump()
    check("last good copy" in notice["ui"]["texts"].get("BootNotice", ""), f"the notice: {notice['ui']['texts']}")
    game.ok("wait-for StartGame 120")
    rec = game.dump()["record"]
    check(rec["ID"] == record_id and rec["Dimonds"] in (777, 778), f"the record after the damage: {rec['ID']} {rec['Dimonds']}")
    game.quit()


def new_device():
    """A second data folder signed in to the same platform account restores the cloud copy; two players share a board."""
    server, url, database = start_server()
    try:
        secret = admin(database, "add-platform-account", "phone-1").strip().split()[-1]
        cfg = config_file("phone", f'[game_services]\naccount = "phone-1"\nsecret = "{secret}"\n')
        first = Game(os.path.join(WORK, "device1"), "--backend", url, config=cfg)
        saved = returning(first, "Mover", ', "Dimonds": 4242')["record"]
        record_id, crystals = saved["ID"], saved["Dimonds"]
        first.settle(1.5)
        first.quit()

        second = Game(os.path.join(WORK, "device2"), "--backend", url, config=cfg)
        second.ok("wait-for StartGame 120")
        rec = second.dump()["record"]
        check(rec["ID"] == record_id and rec["Dimonds"] == crystals and rec["FirstStudy"],
              f"the new device's record: {rec['ID']} {rec['Dimonds']}")

        # Another player on the same server: its score shows in the first one's list after a refresh.
        other = Game(os.path.join(WORK, "device3"), "--backend", url, config=config_file("other"))
        other_id = returning(other, "Rival")["record"]["ID"]
        admin(database, "set-score-add", other_id, "9000")
        other.ok("reboot")
        other.ok("wait-for StartGame 120")
        other.settle(1.0)
        second.ok("reboot")
        second.ok("wait-for StartGame 120")
        second.settle(1.0)
        rows = second.dump()["online"]["rows"]
        check(rows and rows[0]["name"] == "Rival" and rows[0]["score"] == 9000 and rows[0]["place"] == 1,
              f"the top list: {rows}")
        other.quit()
        second.quit()
    finally:
        server.terminate()
        server.wait(timeout=30)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    BINARY, SERVER = sys.argv[1], sys.argv[2]
    case = globals().get(sys.argv[3])
    if not callable(case):
        sys.exit(f"no such case: {sys.argv[3]}")
    SNTP = Sntp()
    try:
        case()
    finally:
        shutil.rmtree(WORK, ignore_errors=True)
    print("ok:", sys.argv[3])
