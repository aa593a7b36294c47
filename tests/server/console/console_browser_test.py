#!/usr/bin/env python3
"""The studio console in a real browser (Debian's headless Chromium through
Selenium) against the real dragonlanes-server on loopback.

    console_browser_test.py SERVER_BINARY PROBE_BINARY

One browser session walks the console as a staff member would: the refusals
of a caller without a session, sign-in, the overview, a search for a player
the game's own online code made (PROBE_BINARY), a ban that the game's next
login takes over, a change refused for a bad CSRF token, the required
version set through its confirmation, a board paged and a jump to the
player, the audit log, sign-out, and a wrong-password flood held off.
A browser that can't start fails the test. With DL_CONSOLE_SHOTS=DIR every
page is also saved as a PNG there.
"""
import base64
import json
import os
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.common.exceptions import NoSuchElementException, StaleElementReferenceException
from selenium.webdriver.common.by import By
from selenium.webdriver.support import expected_conditions as EC
from selenium.webdriver.support.ui import WebDriverWait

SCALE = float(os.environ.get("DL_TIMEOUT_SCALE", "1"))
PASSWORD = "console test password"
PLAYER = "CONSOLEPLAYER1"
FIRST_SEASON_END = 1635638400  # 2021-10-31T00:00:00Z
SEASON = 14 * 24 * 3600


def season_statistic(now):
    if now <= FIRST_SEASON_END:
        return "ScoreDistance"
    return "ScoreDistance%d" % (1 + -(-(now - FIRST_SEASON_END) // SEASON))


def run(args, **kwargs):
    return subprocess.run(args, check=True, capture_output=True, text=True, timeout=60 * SCALE, **kwargs)


def call(base, method, path, body=None, headers=None):
    request = urllib.request.Request(base + path, method=method, headers=headers or {},
                                     data=None if body is None else json.dumps(body).encode())
    if body is not None:
        request.add_header("Content-Type", "application/json")
    try:
        with urllib.request.urlopen(request, timeout=10 * SCALE) as answer:
            return answer.status, json.loads(answer.read() or b"{}")
    except urllib.error.HTTPError as error:
        return error.code, json.loads(error.read() or b"{}")


def sign_in_directly(base, name, password):
    """A console sign-in without the browser: its status and the Retry-After it names."""
    request = urllib.request.Request(base + "/admin/api/sign-in", method="POST",
                                     data=json.dumps({"name": name, "password": password}).encode(),
                                     headers={"Content-Type": "application/json"})
    try:
        with urllib.request.urlopen(request, timeout=10 * SCALE) as answer:
            return answer.status, 0
    except urllib.error.HTTPError as error:
        return error.code, int(error.headers.get("Retry-After") or 0)


class Console:
    def __init__(self, base, shots):
        self.base = base
        self.shots = shots
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for flag in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                     "--window-size=1280,1000", "--no-first-run", "--disable-extensions"):
            options.add_argument(flag)
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        self.driver.set_page_load_timeout(30 * SCALE)
        self.wait = WebDriverWait(self.driver, 15 * SCALE)

    def close(self):
        self.driver.quit()

    def find(self, element_id):
        return self.wait.until(EC.visibility_of_element_located((By.ID, element_id)))

    def text_is(self, element_id, text, whole=False):
        """Waits until the element's text holds `text` (or is it, when
        `whole`); the page redraws its views, so an element found may be gone
        the next moment and is looked up afresh each time."""
        def found(driver):
            try:
                now = driver.find_element(By.ID, element_id).text
            except (NoSuchElementException, StaleElementReferenceException):
                return False
            return now if (now == text if whole else text in now) else False
        return self.wait.until(found)

    def title(self, text):
        self.wait.until(EC.text_to_be_present_in_element((By.ID, "page-title"), text))

    def type(self, element_id, text):
        box = self.find(element_id)
        box.clear()
        box.send_keys(text)

    def click(self, element_id):
        self.wait.until(EC.element_to_be_clickable((By.ID, element_id))).click()

    def go(self, fragment):
        self.driver.get(self.base + "/admin/#/" + fragment)

    def shot(self, name):
        if self.shots:  # the whole page, below the window's fold too
            shot = self.driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png", "captureBeyondViewport": True})
            with open(os.path.join(self.shots, name + ".png"), "wb") as out:
                out.write(base64.b64decode(shot["data"]))

    def fetch(self, method, path, csrf):
        """A call made by the page itself (its cookie goes along); returns the status."""
        return self.driver.execute_async_script(
            """const done = arguments[arguments.length - 1];
               fetch('/admin/api/' + arguments[1], {method: arguments[0], credentials: 'same-origin',
                     headers: {'Content-Type': 'application/json', 'X-CSRF-Token': arguments[2]},
                     body: arguments[0] === 'GET' ? undefined : '{}'})
                 .then(r => done(r.status), e => done(String(e)));""", method, path, csrf)


def main():
    server_binary, probe = sys.argv[1], sys.argv[2]
    shots = os.environ.get("DL_CONSOLE_SHOTS", "")
    if shots:
        os.makedirs(shots, exist_ok=True)
    with tempfile.TemporaryDirectory() as folder:
        database = os.path.join(folder, "backend.sqlite3")
        statistic = season_statistic(time.time())
        run([server_binary, "--database", database, "admin-user", "add", "alice"], input=PASSWORD + "\n")
        run([server_binary, "--database", database, "bulk-load", statistic, "120", "--prefix", "bot"])
        device_secret = run([server_binary, "--database", database, "add-platform-account", "device-ragnar"]).stdout.strip()
        server = subprocess.Popen([server_binary, "--listen", "127.0.0.1:0", "--database", database,
                                   "--log-level", "warning"], stdout=subprocess.PIPE, text=True)
        try:
            line = server.stdout.readline().strip()
            assert line.startswith("listening "), "the server said %r" % line
            base = "http://" + line.split(" ", 1)[1]
            probe_args = [probe, base, PLAYER, "Ragnar", "7", statistic]
            first = json.loads(run(probe_args + ["5"]).stdout)
            assert first == {"ban": False, "released": True}, first
            # The device's cloud save, as the game's platform services write it.
            status, signed = call(base, "POST", "/v1/platform/sign-in", {"account": "device-ragnar", "secret": device_secret})
            assert status == 200, signed
            status, _ = call(base, "PUT", "/v1/platform/saved-games/manifest",
                             {"data_base64": "AAEC", "played_time_ms": 5400000, "description": "Saved game at noon"},
                             headers={"Authorization": "Bearer " + signed["platform_ticket"]})
            assert status == 200
            walk(base, Console(base, shots), probe_args)
        finally:
            server.terminate()
            server.wait(timeout=30 * SCALE)
    print("console browser test passed")


def walk(base, console, probe_args):
    try:
        # No session: the calls refuse, the page asks for a sign-in.
        assert call(base, "GET", "/admin/api/overview")[0] == 401
        assert call(base, "POST", "/admin/api/title-data/Version", {"value": "9", "before": None, "confirm": True})[0] == 401
        console.go("overview")
        console.find("signin-name")
        console.shot("01-sign-in")

        console.type("signin-name", "alice")
        console.type("signin-password", PASSWORD)
        console.click("signin-submit")
        console.title("Overview")
        assert int(console.find("ov-players").text) == 121
        assert int(console.find("ov-active").text) == 1
        console.shot("02-overview")

        # The player the game's login made, found by part of its display name.
        console.go("players")
        console.type("search-q", "ragnar")
        console.click("search-submit")
        results = console.find("results")
        assert "Ragnar@7" in results.text, results.text
        console.shot("03-player-search")
        results.find_element(By.TAG_NAME, "a").click()
        console.text_is("player-name", "Ragnar@7", whole=True)
        assert '"Level": 7' in console.find("online-record").text
        console.type("cloud-account", "device-ragnar")
        console.click("cloud-submit")
        console.text_is("cloud-result", "Played 1 h 30 min")
        console.shot("04-player")

        # A ban with its reason; the game's next login takes it over.
        console.type("ban-reason", "speed hack")
        console.click("ban-submit")
        console.text_is("player-banned", "blocked", whole=True)
        again = json.loads(run(probe_args + ["5"]).stdout)
        assert again["ban"] is True, again
        console.shot("05-player-banned")

        # The page's own cookie with a wrong CSRF token: refused, nothing changed.
        player_id = console.driver.current_url.rsplit("/", 1)[1]
        assert console.fetch("POST", "players/%s/unban" % player_id, "forged") == 403
        console.driver.refresh()
        console.text_is("player-banned", "blocked", whole=True)

        # The required version, through its confirmation.
        console.go("title-data")
        console.title("Title data")
        console.type("version-value", "2.0.0")
        console.click("version-set")
        assert "to 2.0.0" in console.find("confirm-text").text
        console.shot("06-title-data-confirm")
        console.click("confirm-yes")
        console.text_is("version-now", "2.0.0", whole=True)
        status, ticket = call(base, "POST", "/v1/client/login-custom-id",
                              {"title_id": "dragonlanes", "custom_id": "CONSOLECHECK", "create_account": True})
        assert status == 200
        status, data = call(base, "GET", "/v1/client/title-data?keys=Version",
                            headers={"Authorization": "Bearer " + ticket["session_ticket"]})
        assert data["data"]["Version"] == "2.0.0", data
        console.shot("07-title-data")

        # A board paged forward and back, and a jump to the player.
        console.go("leaderboard")
        console.text_is("board-range", "Places 1 to 50")
        console.click("board-next")
        console.text_is("board-range", "Places 51 to 100")
        console.shot("08-leaderboard-page-2")
        console.click("board-next")
        console.text_is("board-range", "Places 101 to 121")
        console.click("board-prev")
        console.text_is("board-range", "Places 51 to 100")
        console.type("board-player", PLAYER)
        console.click("board-jump")
        console.text_is("board-range", "Places 101 to 121")
        mine = console.find("board-table").find_element(By.CSS_SELECTOR, "tr.highlight")
        assert "Ragnar@7" in mine.text, mine.text
        console.shot("09-leaderboard-jump")

        # The audit log holds both changes, newest first.
        console.go("audit")
        rows = console.find("audit-table").find_elements(By.CSS_SELECTOR, "tbody tr")
        assert len(rows) == 2, [r.text for r in rows]
        assert "title_data" in rows[0].text and "2.0.0" in rows[0].text
        assert "alice" in rows[1].text and "ban" in rows[1].text and "speed hack" in rows[1].text
        console.shot("10-audit")

        console.click("sign-out")
        console.find("signin-name")
        assert console.fetch("GET", "session", "") == 401

        # A wrong-password flood is held off (within the sign-in's burst and
        # what it earns back meanwhile), and then so is the right password.
        def attempt(password):
            console.driver.execute_script("document.getElementById('status').textContent = '';")
            console.type("signin-name", "alice")
            console.type("signin-password", password)
            console.click("signin-submit")
            return console.wait.until(lambda d: d.find_element(By.ID, "status").text)
        answers = []
        while len(answers) < 12 and "too many" not in (answers[-1] if answers else ""):
            answers.append(attempt("guess %d" % len(answers)))
        assert "too many sign-in attempts" in answers[-1], answers
        assert all("wrong password" in a for a in answers[:-1]), answers
        # The right password is refused too while the limit holds. The limit
        # earns an attempt back every 12 s, so the check must land well inside
        # the wait the last refusal named: the form is filled first, the
        # buckets are drained over plain HTTP until a refusal names a long
        # enough wait, and only then is the form sent.
        console.driver.execute_script("document.getElementById('status').textContent = '';")
        console.type("signin-name", "alice")
        console.type("signin-password", PASSWORD)
        wait = 0
        for _ in range(40):
            status, wait = sign_in_directly(base, "alice", "guess")
            assert status in (401, 429), status
            if status == 429 and wait >= 6:
                break
            if status == 429:
                time.sleep(wait + 0.5)
        assert wait >= 6, wait
        console.click("signin-submit")
        assert "too many sign-in attempts" in console.wait.until(lambda d: d.find_element(By.ID, "status").text)
        console.shot("11-sign-in-flood")
        assert not console.driver.find_element(By.ID, "nav").is_displayed()
    finally:
        console.close()


if __name__ == "__main__":
    main()
