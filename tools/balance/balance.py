#!/usr/bin/env python3
"""The balance report: many simulated players play the game headless with the
bot, over simulated days, and one self-contained HTML page shows what they got.

    tools/balance/balance.py [--players N] [--days D] [--seed S] [--jobs J]
                             [--runs-per-session N] [--data-root DIR] [--bin PATH] [--out DIR]

Each simulated player is one of three skill profiles (new, average, good:
data/tuning/bot.json "skills") with a data folder of its own. Every day it
plays a schedule of sessions; a session is one run of

    dragonlanes --headless --autoplay --no-refill --bot-skill P
                --clock-start T --runs K --seed S --data-dir D

so the game reads the session's wall-clock time T, counts the time away since
the last session (energy refill, countdowns), and the bot plays until it has
flown K runs or the energy can't pay another. After the last session of a day
one driver `dump` reads the record (level, crystals, cards). Players run in
parallel processes; their sessions run in order. The same seed gives the same
report.

Writes DIR/report.html (plots as inline SVG, the tables behind them) and
DIR/players.json (every run line and every day's record summary).
"""
import argparse
import concurrent.futures
import datetime
import html
import json
import math
import os
import random
import statistics
import subprocess
import sys
import tempfile

PROFILES = ("new", "average", "good")
COLOURS = {"new": "#d95f02", "average": "#1b9e77", "good": "#7570b3"}
# Sessions a day (start hour, most runs in the session). A new player drops in
# twice a day for a few runs; a good one comes back four times for longer.
SCHEDULES = {
    "new": [(12.0, 5), (20.0, 5)],
    "average": [(8.0, 6), (13.0, 6), (20.5, 8)],
    "good": [(8.0, 8), (12.5, 8), (17.0, 8), (21.5, 10)],
}
START = datetime.datetime(2027, 1, 4, 0, 0, 0)
LEVEL_MARKS = (2, 5, 10, 20)
LOCATION_LEVELS = {1: 10, 2: 20}


def need_xp(level):
    """Experience from `level` to the next (the game's own thresholds)."""
    if level <= 1:
        return 25 * level
    return 105 * level if level <= 49 else 205 * level


def total_xp_for(level):
    """Experience gathered from a fresh record (level 0) to reach `level`."""
    return sum(need_xp(l) for l in range(1, level))


def run_process(args, stdin=None, timeout=3600):
    # A session enters the game scene with the player's local save, as a
    # returning player does after the boot; the boot's online steps (login,
    # network time) run on the wall clock and would make a seed's story vary.
    env = dict(os.environ, DRAGONLANES_SCENE="game")
    proc = subprocess.run(args, input=stdin, capture_output=True, text=True, timeout=timeout, env=env)
    lines = []
    for line in proc.stdout.splitlines():
        line = line.strip()
        if line.startswith("{"):
            try:
                lines.append(json.loads(line))
            except json.JSONDecodeError:
                pass
    return proc.returncode, lines, proc.stderr


def play_player(job):
    binary, profile, index, days, seed, root, cap, data_root = job
    extra = ["--data-root", data_root] if data_root else []
    rng = random.Random(f"{seed}/{profile}/{index}")
    data_dir = os.path.join(root, f"{profile}-{index}")
    os.makedirs(data_dir, exist_ok=True)
    player = {"profile": profile, "index": index, "runs": [], "sessions": [], "days": []}
    for day in range(days):
        for number, (hour, most) in enumerate(SCHEDULES[profile]):
            most = min(most, cap) if cap else most
            # A person is never on time: up to half an hour either way.
            start = START + datetime.timedelta(days=day, hours=hour, minutes=rng.uniform(-30, 30))
            session_seed = rng.randrange(1, 2**62)
            code, lines, err = run_process([
                binary, "--headless", "--autoplay", "--no-refill", "--bot-skill", profile,
                "--clock-start", start.strftime("%Y-%m-%dT%H:%M:%S"), "--runs", str(most),
                "--seed", str(session_seed), "--data-dir", data_dir, "--log-level", "error"] + extra)
            if code != 0:
                raise RuntimeError(f"{profile}-{index} day {day}: exit {code}\n{err}")
            runs = [l for l in lines if "run" in l]
            stop = next((l for l in lines if l.get("stop")), None)
            for r in runs:
                r["day"] = day
                r["session"] = number
            player["runs"].extend(runs)
            player["sessions"].append({"day": day, "session": number, "runs": len(runs),
                                       "energyStopped": stop is not None})
        # The record at the end of the day, as the next morning would find it.
        probe = START + datetime.timedelta(days=day, hours=23, minutes=59)
        code, lines, err = run_process([
            binary, "--headless", "--script", "-", "--clock-start", probe.strftime("%Y-%m-%dT%H:%M:%S"),
            "--data-dir", data_dir, "--log-level", "error", "--backend", "http://127.0.0.1:9"] + extra,
            stdin="frames 1\ndump\nquit\n")
        record = next((l["record"] for l in lines if "record" in l), {})
        cards = record.get("cards") or []
        player["days"].append({
            "day": day, "level": record.get("Level", 0), "xp": record.get("Xp", 0),
            "crystals": record.get("Dimonds", 0), "energy": record.get("Energy", 0),
            # The record lists every card; the owned ones have a count.
            "cardLevels": [c.get("Level", 0) for c in cards if c.get("count", 0) > 0],
            "location": record.get("locaction", 0)})
    return player


# ---------------------------------------------------------------- statistics

def quantile(values, q):
    if not values:
        return float("nan")
    s = sorted(values)
    pos = (len(s) - 1) * q
    lo, hi = math.floor(pos), math.ceil(pos)
    return s[lo] + (s[hi] - s[lo]) * (pos - lo)


def per_day(player, days, key):
    out = [0.0] * days
    for r in player["runs"]:
        out[r["day"]] += key(r)
    return out


def mean(values):
    return statistics.fmean(values) if values else float("nan")


def days_to_level(player, days, level):
    """The first day whose end finds the level, else an estimate from the
    experience rate of the days played (marked as such)."""
    for d in player["days"]:
        if d["level"] >= level:
            return d["day"] + 1, False
    last = player["days"][-1] if player["days"] else {"level": 0, "xp": 0}
    gathered = total_xp_for(last["level"]) + last["xp"]
    # The first day carries the guided run and the first level's start; the
    # rate of the later days is the pace.
    xp_days = per_day(player, days, lambda r: r["xp"])
    rate = mean(xp_days[1:]) if days > 1 else mean(xp_days)
    if not rate or rate <= 0:
        return float("inf"), True
    return days + (total_xp_for(level) - gathered) / rate, True


def summarise(players, days):
    summary = {}
    for profile in PROFILES:
        group = [p for p in players if p["profile"] == profile]
        runs = [r for p in group for r in p["runs"] if not r.get("guided")]
        sessions = [s for p in group for s in p["sessions"]]
        earned = [per_day(p, days, lambda r: r["banked"] + r["levelCrystals"]) for p in group]
        spent = [per_day(p, days, lambda r: r["continueCost"]) for p in group]
        conts = [per_day(p, days, lambda r: r["continues"]) for p in group]
        xps = [per_day(p, days, lambda r: r["xp"]) for p in group]
        runs_day = [per_day(p, days, lambda r: 1) for p in group]
        first_cont = []
        for p in group:
            day = next((r["day"] + 1 for r in p["runs"] if r["continues"] > 0), None)
            first_cont.append(day)
        reach = {}
        for level in LEVEL_MARKS:
            values = [days_to_level(p, days, level) for p in group]
            reach[level] = {"median": quantile([v for v, _ in values], 0.5),
                            "estimated": any(e for _, e in values)}
        summary[profile] = {
            "players": len(group),
            "runs": len(runs),
            "duration": [quantile([r["duration"] for r in runs], q) for q in (0.1, 0.25, 0.5, 0.75, 0.9)],
            "firstFall": quantile([r.get("firstFall", r["duration"]) for r in runs], 0.5),
            "rockFalls": sum(r["falls"]["rock"] for r in runs),
            "shotFalls": sum(r["falls"]["shots"] for r in runs),
            "distance": [quantile([r["distance"] for r in runs], q) for q in (0.1, 0.25, 0.5, 0.75, 0.9)],
            "runsPerDay": mean([mean(d) for d in runs_day]),
            "xpPerRun": mean([r["xp"] for r in runs]),
            "xpPerDay": mean([mean(d[1:] if days > 1 else d) for d in xps]),
            "crystalsPerRun": mean([r["banked"] for r in runs]),
            "earnedPerDay": [mean([e[d] for e in earned]) for d in range(days)],
            "spentPerDay": [mean([s[d] for s in spent]) for d in range(days)],
            "continuesPerDay": [mean([c[d] for c in conts]) for d in range(days)],
            "firstContinueDay": quantile([d for d in first_cont if d is not None], 0.5),
            "playersWithContinue": sum(1 for d in first_cont if d is not None),
            "levelByDay": [[p["days"][d]["level"] for p in group] for d in range(days)],
            "cardLevelByDay": [mean([mean(p["days"][d]["cardLevels"]) for p in group
                                     if p["days"][d]["cardLevels"]]) for d in range(days)],
            "cardCountByDay": [mean([len(p["days"][d]["cardLevels"]) for p in group]) for d in range(days)],
            "energyStops": sum(1 for s in sessions if s["energyStopped"]),
            "sessions": len(sessions),
            "energyStopsByDay": [sum(1 for s in sessions if s["day"] == d and s["energyStopped"]) /
                                 max(1, sum(1 for s in sessions if s["day"] == d)) for d in range(days)],
            "reach": reach,
            "durations": [r["duration"] for r in runs],
            "distances": [r["distance"] for r in runs],
        }
    return summary


# ---------------------------------------------------------------- SVG plots

W, H, L, R, T, B = 640, 300, 60, 150, 30, 45  # R leaves room for the legend


def fmt(v):
    if v is None or (isinstance(v, float) and (math.isnan(v) or math.isinf(v))):
        return "–"
    if abs(v) >= 10000:
        return f"{v:,.0f}"
    if abs(v) >= 100:
        return f"{v:.0f}"
    return f"{v:.1f}" if v != int(v) else f"{int(v)}"


def nice_max(v):
    if v <= 0 or math.isnan(v):
        return 1.0
    mag = 10 ** math.floor(math.log10(v))
    for m in (1, 2, 2.5, 5, 10):
        if v <= m * mag:
            return m * mag
    return 10 * mag


class Plot:
    def __init__(self, title, xlabel, ylabel, xmax, ymax, xmin=0.0, log=False, days=False):
        self.title, self.xlabel, self.ylabel = title, xlabel, ylabel
        self.log = log
        # A day axis ends on the last day (a single day still gets a width).
        self.xmin = xmin
        self.xmax = max(xmax, xmin + 1) if days else (nice_max(xmax) if xmax > 1 else max(xmax, 1))
        self.ymax = 10 ** math.ceil(math.log10(max(ymax, 10))) if log else nice_max(ymax)
        self.parts = []
        self.legend = []

    def x(self, v):
        return L + (v - self.xmin) / (self.xmax - self.xmin or 1) * (W - L - R)

    def y(self, v):
        if self.log:  # from 1 to ymax, logarithmic
            share = math.log10(max(v, 1.0)) / math.log10(self.ymax)
        else:
            share = v / self.ymax
        return H - B - share * (H - T - B)

    def line(self, points, colour, label=None, dash=None):
        pts = " ".join(f"{self.x(a):.1f},{self.y(b):.1f}" for a, b in points if not math.isnan(b))
        d = f' stroke-dasharray="{dash}"' if dash else ""
        self.parts.append(f'<polyline fill="none" stroke="{colour}" stroke-width="2"{d} points="{pts}"/>')
        if label:
            self.legend.append((label, colour))

    def band(self, lows, highs, colour):
        pts = [(self.x(a), self.y(b)) for a, b in lows] + [(self.x(a), self.y(b)) for a, b in reversed(highs)]
        self.parts.append('<polygon fill="%s" fill-opacity="0.15" stroke="none" points="%s"/>' %
                          (colour, " ".join(f"{a:.1f},{b:.1f}" for a, b in pts)))

    def bar(self, x0, x1, value, colour, label=None, text=None):
        self.parts.append(f'<rect x="{self.x(x0):.1f}" y="{self.y(value):.1f}" width="{self.x(x1) - self.x(x0):.1f}" '
                          f'height="{self.y(0) - self.y(value):.1f}" fill="{colour}" fill-opacity="0.8"/>')
        if text:
            self.parts.append(f'<text x="{(self.x(x0) + self.x(x1)) / 2:.1f}" y="{self.y(value) - 3:.1f}" '
                              f'font-size="10" text-anchor="middle">{html.escape(text)}</text>')
        if label:
            self.legend.append((label, colour))

    def svg(self, xticks=None):
        out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" font-family="sans-serif" font-size="11">',
               f'<text x="{(L + W - R) / 2}" y="16" text-anchor="middle" font-size="13" font-weight="bold">{html.escape(self.title)}</text>']
        grid = ([10 ** k for k in range(int(round(math.log10(self.ymax))) + 1)] if self.log
                else [self.ymax * i / 5 for i in range(6)])
        for v in grid:
            out.append(f'<line x1="{L}" x2="{W - R}" y1="{self.y(v):.1f}" y2="{self.y(v):.1f}" stroke="#ddd"/>')
            out.append(f'<text x="{L - 4}" y="{self.y(v) + 4:.1f}" text-anchor="end">{fmt(v)}</text>')
        ticks = xticks or [(self.xmin + (self.xmax - self.xmin) * i / 5, None) for i in range(6)]
        for v, label in ticks:
            out.append(f'<text x="{self.x(v):.1f}" y="{H - B + 14}" text-anchor="middle">{html.escape(label or fmt(v))}</text>')
        out.append(f'<line x1="{L}" x2="{W - R}" y1="{H - B}" y2="{H - B}" stroke="#333"/>')
        out.append(f'<line x1="{L}" x2="{L}" y1="{T}" y2="{H - B}" stroke="#333"/>')
        out.append(f'<text x="{(L + W - R) / 2}" y="{H - 8}" text-anchor="middle">{html.escape(self.xlabel)}</text>')
        out.append(f'<text transform="translate(14,{(T + H - B) / 2}) rotate(-90)" text-anchor="middle">'
                   f'{html.escape(self.ylabel)}</text>')
        out.extend(self.parts)
        for i, (label, colour) in enumerate(self.legend):
            out.append(f'<rect x="{W - R + 10}" y="{T + 4 + i * 15}" width="10" height="10" fill="{colour}"/>')
            out.append(f'<text x="{W - R + 24}" y="{T + 13 + i * 15}">{html.escape(label)}</text>')
        out.append("</svg>")
        return "\n".join(out)


def histogram_plot(title, xlabel, summary, key, bins=24):
    values = {p: summary[p][key] for p in PROFILES}
    top = max((quantile(v, 0.98) for v in values.values() if v), default=1.0)
    top = nice_max(top)
    width = top / bins
    plot_data = {}
    ymax = 0.0
    for p, v in values.items():
        counts = [0] * bins
        for x in v:
            counts[min(bins - 1, int(x / width))] += 1
        shares = [c / max(1, len(v)) * 100 for c in counts]
        plot_data[p] = shares
        ymax = max(ymax, max(shares, default=0))
    plot = Plot(title, xlabel, "share of runs (%)", top, ymax)
    for p in PROFILES:
        pts = []
        for i, s in enumerate(plot_data[p]):
            pts += [(i * width, s), ((i + 1) * width, s)]
        plot.line(pts, COLOURS[p], f"{p} (median {fmt(quantile(values[p], 0.5))})")
    return plot.svg()


def day_plot(title, ylabel, days, series, dashed=None, note=None):
    ymax = max((v for _, vals, _ in series for v in vals if not math.isnan(v)), default=1.0)
    plot = Plot(title, f"day ({note})" if note else "day", ylabel, days, ymax, xmin=1, days=True)
    for label, vals, colour in series:
        plot.line([(d + 1, v) for d, v in enumerate(vals)], colour, label,
                  dash="5,4" if dashed and label in dashed else None)
    return plot.svg(xticks=[(d, str(d)) for d in range(1, days + 1, max(1, days // 7))])


def level_plot(days, summary):
    ymax = max((max(lv) for p in PROFILES for lv in summary[p]["levelByDay"] if lv), default=1)
    plot = Plot("Level at the end of each day", "day (line: median; band: lowest to highest)", "level", days, ymax,
                xmin=1, days=True)
    for p in PROFILES:
        by_day = summary[p]["levelByDay"]
        plot.band([(d + 1, min(v)) for d, v in enumerate(by_day)], [(d + 1, max(v)) for d, v in enumerate(by_day)],
                  COLOURS[p])
        plot.line([(d + 1, quantile(v, 0.5)) for d, v in enumerate(by_day)], COLOURS[p], p)
    return plot.svg(xticks=[(d, str(d)) for d in range(1, days + 1, max(1, days // 7))])


def reach_plot(summary):
    marks = list(LEVEL_MARKS)
    values = [summary[p]["reach"][lv]["median"] for p in PROFILES for lv in marks]
    finite = [v for v in values if not math.isinf(v) and not math.isnan(v)]
    ymax = max(finite, default=1.0)
    plot = Plot("Days to reach a level (median, log scale)",
                "level (location 1 opens at 10, 2 at 20); * extrapolated", "days", len(marks), ymax, log=True)
    group = 1.0 / (len(PROFILES) + 1)
    for i, lv in enumerate(marks):
        for j, p in enumerate(PROFILES):
            r = summary[p]["reach"][lv]
            v = r["median"]
            if math.isinf(v) or math.isnan(v):
                continue
            x0 = i + 0.1 + j * group
            plot.bar(x0, x0 + group * 0.9, min(v, plot.ymax), COLOURS[p], p if i == 0 else None,
                     fmt(v) + ("*" if r["estimated"] else ""))
    return plot.svg(xticks=[(i + 0.5, str(lv)) for i, lv in enumerate(marks)])


# ---------------------------------------------------------------- the page

def table(headers, rows):
    out = ["<table><tr>" + "".join(f"<th>{html.escape(h)}</th>" for h in headers) + "</tr>"]
    for row in rows:
        out.append("<tr>" + "".join(f"<td>{html.escape(c if isinstance(c, str) else fmt(c))}</td>" for c in row) +
                   "</tr>")
    out.append("</table>")
    return "\n".join(out)


def write_report(path, summary, days, args):
    s = summary
    key_rows = []
    for p in PROFILES:
        x = s[p]
        key_rows.append([p, x["players"], x["runs"], x["duration"][2], f"{fmt(x['duration'][1])}–{fmt(x['duration'][3])}",
                         x["firstFall"], f"{x['rockFalls']} / {x['shotFalls']}",
                         x["distance"][2], x["runsPerDay"], x["xpPerRun"], x["xpPerDay"], x["crystalsPerRun"],
                         f"{x['playersWithContinue']}/{x['players']}", x["firstContinueDay"],
                         f"{x['energyStops']}/{x['sessions']}"])
    reach_rows = []
    for p in PROFILES:
        row = [p]
        for lv in LEVEL_MARKS:
            r = s[p]["reach"][lv]
            row.append(fmt(r["median"]) + (" (est.)" if r["estimated"] else ""))
        reach_rows.append(row)
    day_rows = []
    for d in range(days):
        for p in PROFILES:
            x = s[p]
            day_rows.append([str(d + 1), p, quantile(x["levelByDay"][d], 0.5), x["earnedPerDay"][d], x["spentPerDay"][d],
                             x["continuesPerDay"][d], x["cardCountByDay"][d], x["cardLevelByDay"][d],
                             f"{x['energyStopsByDay'][d] * 100:.0f}%"])
    plots = [
        histogram_plot("Run duration", "seconds (guided run left out)", s, "durations"),
        histogram_plot("Run distance", "distance (guided run left out)", s, "distances"),
        day_plot("Crystals a day, mean per player", "crystals", days,
                 [(f"{p} earned", s[p]["earnedPerDay"], COLOURS[p]) for p in PROFILES] +
                 [(f"{p} spent", s[p]["spentPerDay"], COLOURS[p]) for p in PROFILES],
                 dashed={f"{p} spent" for p in PROFILES}, note="solid: earned; dashed: spent on continues"),
        level_plot(days, s),
        reach_plot(s),
        day_plot("Dragon cards at the end of each day", "level / cards", days,
                 [(f"{p} level", s[p]["cardLevelByDay"], COLOURS[p]) for p in PROFILES] +
                 [(f"{p} cards", s[p]["cardCountByDay"], COLOURS[p]) for p in PROFILES],
                 dashed={f"{p} cards" for p in PROFILES}, note="solid: mean card level; dashed: cards owned"),
        day_plot("Paid continues a day, mean per player", "continues", days,
                 [(p, s[p]["continuesPerDay"], COLOURS[p]) for p in PROFILES]),
        day_plot("Sessions that energy ended", "share of sessions", days,
                 [(p, s[p]["energyStopsByDay"], COLOURS[p]) for p in PROFILES]),
    ]
    schedule = "; ".join(f"{p}: " + ", ".join(f"{h:04.1f} h up to {n} runs" for h, n in SCHEDULES[p]) for p in PROFILES)
    page = f"""<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>dragonlanes balance report</title>
<style>body{{font-family:sans-serif;margin:20px;max-width:1100px}} table{{border-collapse:collapse;margin:10px 0}}
td,th{{border:1px solid #ccc;padding:3px 7px;text-align:right;font-size:13px}} th{{background:#f3f3f3}}
.plots{{display:flex;flex-wrap:wrap;gap:10px}} .plots svg{{border:1px solid #eee}}</style></head><body>
<h1>dragonlanes balance report</h1>
<p>{args.players} simulated players per profile, {days} days, seed {args.seed}. Sessions a day: {html.escape(schedule)}
(each start up to half an hour early or late); a session ends after its runs or when energy can't pay the next run.
The bot's skill profiles are in data/tuning/bot.json. A run's duration is its whole flight, paid continues
included (the bot pays up to two while its crystals cover them); the first fall is the flight until the first death
panel. Falls are counted by cause: a rock ends a flight at once, shots wear the health down.</p>
<h2>Key figures</h2>
{table(["profile", "players", "runs", "median run s", "IQR s", "median s to the first fall", "falls: rock / shots",
        "median distance", "runs/day", "xp/run", "xp/day (from day 2)",
        "crystals/run", "players with a paid continue", "median day of the first", "sessions ended by energy"], key_rows)}
<h2>Days to reach a level</h2>
{table(["profile"] + [f"level {lv}" for lv in LEVEL_MARKS], reach_rows)}
<p>Experience is the run's distance / 1425; level L needs 25 (L = 1), 105·L (2 to 49) more; location 1 opens at level 10
and location 2 at level 20. Values marked est. are extrapolated from each player's experience a day after the first.</p>
<h2>Plots</h2><div class="plots">{"".join(plots)}</div>
<h2>By day</h2>
{table(["day", "profile", "median level", "crystals earned", "crystals spent", "continues", "cards", "mean card level",
        "sessions ended by energy"], day_rows)}
</body></html>
"""
    with open(path, "w", encoding="utf-8") as f:
        f.write(page)


def main(argv=None):
    here = os.path.dirname(os.path.abspath(__file__))
    repo = os.path.dirname(os.path.dirname(here))
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--players", type=int, default=10, help="simulated players per profile (default 10)")
    ap.add_argument("--days", type=int, default=7, help="simulated days (default 7)")
    ap.add_argument("--seed", type=int, default=1, help="seed of the whole report (default 1)")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2, help="players played at once (default: the cores)")
    ap.add_argument("--runs-per-session", type=int, default=0,
                    help="at most this many runs a session (default: the schedule's; for quick checks)")
    ap.add_argument("--data-root", help="the game's data folder to play with (default: the program's own), "
                                        "to try tuning changes on a copy")
    ap.add_argument("--bin", default=os.path.join(repo, "build", "release", "bin", "dragonlanes"))
    ap.add_argument("--out", default=os.path.join(repo, "build", "balance"))
    args = ap.parse_args(argv)
    if not os.access(args.bin, os.X_OK):
        sys.exit(f"balance: no program at {args.bin} (build the release preset first)")
    os.makedirs(args.out, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="balance-", dir=args.out) as root:
        jobs = [(args.bin, p, i, args.days, args.seed, root, args.runs_per_session, args.data_root)
                for p in PROFILES for i in range(args.players)]
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            players = list(pool.map(play_player, jobs))
    summary = summarise(players, args.days)
    with open(os.path.join(args.out, "players.json"), "w") as f:
        json.dump(players, f)
    report = os.path.join(args.out, "report.html")
    write_report(report, summary, args.days, args)
    for p in PROFILES:
        x = summary[p]
        print(f"{p:8s} median run {fmt(x['duration'][2])} s (first fall {fmt(x['firstFall'])} s), "
              f"distance {fmt(x['distance'][2])}, "
              f"{fmt(x['runsPerDay'])} runs/day, first paid continue on day {fmt(x['firstContinueDay'])} "
              f"({x['playersWithContinue']}/{x['players']} players), levels 2/5/10/20 after "
              + "/".join(fmt(x["reach"][lv]["median"]) for lv in LEVEL_MARKS) + " days")
    print(f"balance: wrote {report}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
