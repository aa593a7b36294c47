// The studio console: one page, its views chosen by the address's #fragment,
// its data from /admin/api/. Every text from the service goes in through
// textContent, never as markup.
"use strict";

const state = { csrf: "", name: "" };

// --- helpers --------------------------------------------------------------

function el(tag, attrs, ...children) {
  const node = document.createElement(tag);
  for (const [key, value] of Object.entries(attrs || {})) {
    if (value === undefined || value === null || value === false) continue;
    if (key === "text") node.textContent = value;
    else if (key.startsWith("on")) node.addEventListener(key.slice(2), value);
    else node.setAttribute(key, value === true ? "" : value);
  }
  for (const child of children) {
    if (child === null || child === undefined) continue;
    node.append(child instanceof Node ? child : document.createTextNode(String(child)));
  }
  return node;
}

function status(text, isError) {
  const s = document.getElementById("status");
  s.textContent = text || "";
  s.className = isError ? "error" : "";
}

class ApiFailure extends Error {
  constructor(httpStatus, code, message) {
    super(message);
    this.httpStatus = httpStatus;
    this.code = code;
  }
}

async function api(method, path, body) {
  const headers = { Accept: "application/json" };
  if (method !== "GET") {
    headers["Content-Type"] = "application/json";
    headers["X-CSRF-Token"] = state.csrf;
  }
  const answer = await fetch("/admin/api/" + path, {
    method, headers, credentials: "same-origin", cache: "no-store",
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  let data = {};
  try { data = await answer.json(); } catch (e) { data = {}; }
  if (!answer.ok) {
    const err = data.error || {};
    if (answer.status === 401 && path !== "sign-in") showSignIn(path === "session" ? "" : err.message || "Sign in to continue.");
    throw new ApiFailure(answer.status, err.code || "error", err.message || ("the service answered " + answer.status));
  }
  return data;
}

function table(caption, columns, rows, rowAttrs) {
  const head = el("tr", {}, ...columns.map((c) => el("th", { scope: "col", class: c.num ? "num" : null, text: c.title })));
  const body = rows.map((row) =>
    el("tr", rowAttrs ? rowAttrs(row) : {}, ...columns.map((c) => el("td", { class: c.num ? "num" : null }, c.cell(row)))));
  return el("table", {}, el("caption", { class: "sr", text: caption }), el("thead", {}, head), el("tbody", {}, ...body));
}

function field(id, label, input) {
  return el("div", { class: "field" }, el("label", { for: id, text: label }), input);
}

function playerLink(id, text) {
  return el("a", { href: "#/player/" + encodeURIComponent(id), text: text || id });
}

function when(iso) { return iso ? iso.replace("T", " ").replace(/\.\d+Z$/, " UTC").replace(/Z$/, " UTC") : "never"; }

function route() {
  const hash = location.hash.replace(/^#\/?/, "");
  const [path, query] = hash.split("?");
  const parts = path.split("/").filter(Boolean).map(decodeURIComponent);
  return { parts, params: new URLSearchParams(query || "") };
}

function go(path) { location.hash = "#/" + path; }

function setPage(title, ...content) {
  const page = document.getElementById("page");
  page.replaceChildren(el("h2", { id: "page-title", tabindex: "-1", text: title }), ...content);
  document.title = title + " · dragonlanes studio console";
  document.getElementById("page-title").focus();
}

// --- sign-in ----------------------------------------------------------------

function showSignIn(message) {
  state.csrf = "";
  document.getElementById("nav").hidden = true;
  document.getElementById("page").replaceChildren();
  document.getElementById("signin").hidden = false;
  document.getElementById("signin-name").focus();
  if (message) status(message, true);
}

function signedIn(data) {
  state.csrf = data.csrf_token;
  state.name = data.name;
  document.getElementById("who").textContent = "Signed in as " + data.name;
  document.getElementById("signin").hidden = true;
  document.getElementById("nav").hidden = false;
}

async function submitSignIn(event) {
  event.preventDefault();
  const name = document.getElementById("signin-name").value;
  const password = document.getElementById("signin-password");
  try {
    signedIn(await api("POST", "sign-in", { name, password: password.value }));
    password.value = "";
    status("Signed in.");
    render();
  } catch (e) {
    password.value = "";
    status(e.message, true);
  }
}

async function signOut() {
  try { await api("POST", "sign-out", {}); } catch (e) { /* the session ends either way */ }
  showSignIn();
  status("Signed out.");
}

// --- pages ------------------------------------------------------------------

async function overviewPage() {
  const o = await api("GET", "overview");
  const card = (id, label, value) => el("div", {}, el("dt", { text: label }), el("dd", { id, text: value }));
  setPage("Overview",
    el("dl", { class: "cards" },
      card("ov-players", "Players", o.players),
      card("ov-new", "New today (UTC)", o.new_today),
      card("ov-active", "Active in the last 24 h", o.active_24h),
      card("ov-posts", "Score posts in the last hour", o.posts_last_hour),
      card("ov-season", "Current season", o.season.number)),
    el("p", {}, "Season ", String(o.season.number), " ends ", when(o.season.ends), " — its board is ",
      el("a", { href: "#/leaderboard?season=" + o.season.number }, el("code", { text: o.season.statistic })), "."));
}

async function playersPage(params) {
  const q = params.get("q") || "";
  const input = el("input", { id: "search-q", name: "q", value: q, required: true, maxlength: "100", type: "search" });
  const form = el("form", { role: "search", onsubmit: (e) => { e.preventDefault(); go("players?q=" + encodeURIComponent(input.value.trim())); } },
    field("search-q", "Player id, custom id or part of a display name", input),
    el("button", { id: "search-submit", type: "submit", text: "Search" }));
  if (!q) { setPage("Players", form); return; }
  const found = await api("GET", "players?q=" + encodeURIComponent(q));
  const results = found.players.length === 0
    ? el("p", { class: "empty", id: "results", text: "No player matches “" + q + "”." })
    : table("Players found", [
        { title: "Player id", cell: (p) => playerLink(p.player_id) },
        { title: "Display name", cell: (p) => p.display_name },
        { title: "Created", cell: (p) => when(p.created) },
        { title: "Last seen", cell: (p) => when(p.last_seen) },
        { title: "Blocked", cell: (p) => (p.banned ? el("span", { class: "banned", text: "blocked" }) : "no") },
      ], found.players);
  results.id = "results";
  setPage("Players", form, results);
}

function formatPlayed(ms) {
  const minutes = Math.floor(ms / 60000);
  return Math.floor(minutes / 60) + " h " + (minutes % 60) + " min";
}

async function playerPage(id) {
  const p = await api("GET", "players/" + encodeURIComponent(id));
  const facts = el("dl", { class: "facts", id: "player-facts" });
  const fact = (label, value, attrs) => facts.append(el("dt", { text: label }), el("dd", attrs || {}, value));
  fact("Display name", p.display_name || "(none yet)", { id: "player-name" });
  fact("Player id", p.player_id);
  fact("Custom id", p.custom_id);
  fact("Created", when(p.created));
  fact("Last seen", when(p.last_seen));
  fact("Account", p.banned ? el("span", { class: "banned", text: "blocked" }) : "not blocked", { id: "player-banned" });
  fact("scoreAdd", String(p.score_add), { id: "player-score-add" });

  const after = (fresh) => { status("Saved."); playerPage(fresh.player_id); };
  const reason = el("input", { id: "ban-reason", maxlength: "500", required: !p.banned });
  const banForm = el("form", { onsubmit: async (e) => {
      e.preventDefault();
      try { after(await api("POST", "players/" + p.player_id + (p.banned ? "/unban" : "/ban"), { reason: reason.value })); }
      catch (err) { status(err.message, true); }
    } },
    field("ban-reason", p.banned ? "Reason for lifting the block (optional)" : "Reason for the block", reason),
    el("button", { id: p.banned ? "unban-submit" : "ban-submit", type: "submit", text: p.banned ? "Lift the block" : "Block the player" }));
  const score = el("input", { id: "score-add-value", type: "number", step: "1", value: String(p.score_add), required: true });
  const scoreForm = el("form", { onsubmit: async (e) => {
      e.preventDefault();
      try { after(await api("POST", "players/" + p.player_id + "/score-add", { value: Number(score.value) })); }
      catch (err) { status(err.message, true); }
    } },
    field("score-add-value", "scoreAdd (posted to the board at the player's next login when positive)", score),
    el("button", { id: "score-add-submit", type: "submit", text: "Set scoreAdd" }));

  let record = "(the player has no online record)";
  if (p.online_record !== null) {
    try { record = JSON.stringify(JSON.parse(p.online_record), null, 2); } catch (e) { record = p.online_record; }
  }
  const stats = p.statistics.length === 0 ? el("p", { class: "empty", text: "No statistics yet." })
    : table("Statistics per season", [
        { title: "Season", cell: (s) => (s.season ? String(s.season) : "—") },
        { title: "Statistic", cell: (s) => el("code", { text: s.name }) },
        { title: "Best value", num: true, cell: (s) => String(s.value) },
        { title: "Reached", cell: (s) => when(s.updated) },
        { title: "", cell: (s) => (s.season ? el("a", { href: "#/leaderboard?season=" + s.season + "&player=" + p.player_id, text: "show on the board" }) : "") },
      ], p.statistics);
  const device = el("input", { id: "cloud-account", required: true, maxlength: "64", placeholder: "device-…" });
  const cloudResult = el("p", { id: "cloud-result", "aria-live": "polite" });
  const cloudForm = el("form", { onsubmit: async (e) => {
      e.preventDefault();
      try {
        const c = await api("GET", "platform-accounts/" + encodeURIComponent(device.value.trim()));
        cloudResult.textContent = c.saved_game === null ? "The account " + c.account + " has no cloud save yet."
          : "Played " + formatPlayed(c.saved_game.played_time_ms) + " (" + c.saved_game.played_time_ms + " ms); " +
            c.saved_game.description + "; written " + when(c.saved_game.modified) + ", version " + c.saved_game.version + ".";
      } catch (err) { cloudResult.textContent = err.message; }
    } },
    field("cloud-account", "Platform account of the player's device (its <data-dir>/platform-account)", device),
    el("button", { id: "cloud-submit", type: "submit", text: "Show the saved game" }));
  const history = p.history.length === 0 ? el("p", { class: "empty", text: "No changes made from the console." })
    : auditTable(p.history);
  setPage("Player " + (p.display_name || p.player_id), facts,
    el("h3", { text: "Block" }), banForm,
    el("h3", { text: "Score granted by the studio" }), scoreForm,
    el("h3", { text: "Online record “DataClass” (read-only)" }),
    el("pre", { id: "online-record", text: record }),
    p.online_record_updated ? el("p", {}, "Last written ", when(p.online_record_updated), ".") : null,
    el("h3", { text: "Statistics per season" }), stats,
    el("h3", { text: "Cloud save: played time" }), cloudForm, cloudResult,
    el("h3", { text: "Changes made from the console" }), history);
}

async function leaderboardPage(params) {
  const args = new URLSearchParams();
  for (const key of ["season", "start", "player"]) if (params.get(key)) args.set(key, params.get(key));
  args.set("max", "50");
  const b = await api("GET", "leaderboard?" + args.toString());
  const season = el("input", { id: "board-season", type: "number", min: "1", value: String(b.season), required: true });
  const seasonForm = el("form", { onsubmit: (e) => { e.preventDefault(); go("leaderboard?season=" + season.value); } },
    field("board-season", "Season (current: " + b.current_season + ")", season),
    el("button", { type: "submit", id: "board-show", text: "Show" }));
  const who = el("input", { id: "board-player", required: true, maxlength: "100" });
  const jumpForm = el("form", { onsubmit: (e) => {
      e.preventDefault();
      go("leaderboard?season=" + b.season + "&player=" + encodeURIComponent(who.value.trim()));
    } },
    field("board-player", "Jump to a player (player id or custom id)", who),
    el("button", { type: "submit", id: "board-jump", text: "Jump" }));
  const page = (start) => go("leaderboard?season=" + b.season + "&start=" + Math.max(0, start));
  const first = b.start + 1, last = b.start + b.entries.length;
  const pager = el("div", { class: "pager" },
    el("button", { type: "button", class: "plain", id: "board-prev", disabled: b.start === 0, onclick: () => page(b.start - b.max), text: "Previous 50" }),
    el("span", { id: "board-range", text: b.entries.length ? "Places " + first + " to " + last : "No entries here" }),
    el("button", { type: "button", class: "plain", id: "board-next", disabled: b.entries.length < b.max, onclick: () => page(b.start + b.max), text: "Next 50" }));
  const rows = b.entries.length === 0 ? el("p", { class: "empty", text: "The board has no entries on this page." })
    : table("Leaderboard " + b.statistic, [
        { title: "Place", num: true, cell: (e) => String(e.position + 1) },
        { title: "Display name", cell: (e) => e.display_name },
        { title: "Player id", cell: (e) => playerLink(e.player_id) },
        { title: "Distance", num: true, cell: (e) => String(e.value) },
      ], b.entries, (e) => (e.player_id === b.highlight ? { class: "highlight", "aria-current": "true" } : {}));
  rows.id = "board-table";
  setPage("Leaderboard of season " + b.season, el("p", {}, "Statistic ", el("code", { text: b.statistic }), "."),
    seasonForm, jumpForm, pager, rows);
}

async function titleDataPage() {
  const t = await api("GET", "title-data");
  const current = Object.prototype.hasOwnProperty.call(t.data, "Version") ? t.data.Version : null;
  const value = el("input", { id: "version-value", required: true, maxlength: "64", value: current === null ? "" : current });
  const confirmBox = el("div", { id: "confirm-panel", class: "confirm", role: "alertdialog", "aria-labelledby": "confirm-text", hidden: true });
  const ask = (e) => {
    e.preventDefault();
    const wanted = value.value.trim();
    confirmBox.replaceChildren(
      el("p", { id: "confirm-text" }, "Change the required version from ", el("strong", { text: current === null ? "(none)" : current }),
        " to ", el("strong", { text: wanted }), "? Players with an older game are asked to update at their next start."),
      el("button", { type: "button", id: "confirm-yes", text: "Yes, set the version", onclick: async () => {
        try {
          await api("POST", "title-data/Version", { value: wanted, before: current, confirm: true });
          status("The required version is now " + wanted + ".");
          titleDataPage();
        } catch (err) { status(err.message, true); }
      } }),
      " ",
      el("button", { type: "button", class: "plain", id: "confirm-no", text: "Cancel", onclick: () => { confirmBox.hidden = true; value.focus(); } }));
    confirmBox.hidden = false;
    document.getElementById("confirm-yes").focus();
  };
  const others = Object.entries(t.data);
  setPage("Title data",
    el("dl", { class: "facts" }, el("dt", { text: "Version now" }), el("dd", { id: "version-now", text: current === null ? "(not set)" : current })),
    el("form", { onsubmit: ask }, field("version-value", "Required version (\"Version\")", value),
      el("button", { type: "submit", id: "version-set", text: "Set…" })),
    confirmBox,
    el("h3", { text: "All title data" }),
    others.length === 0 ? el("p", { class: "empty", text: "None." })
      : table("Title data", [{ title: "Key", cell: (kv) => el("code", { text: kv[0] }) }, { title: "Value", cell: (kv) => kv[1] }], others));
}

function auditTable(entries) {
  const t = table("Audit log", [
    { title: "When", cell: (e) => when(e.at) },
    { title: "Who", cell: (e) => e.staff },
    { title: "What", cell: (e) => e.action },
    { title: "On", cell: (e) => (e.action === "title_data" ? el("code", { text: e.target }) : playerLink(e.target)) },
    { title: "Before", cell: (e) => el("code", { text: e.before }) },
    { title: "After", cell: (e) => el("code", { text: e.after }) },
  ], entries);
  t.id = "audit-table";
  return t;
}

async function auditPage(params) {
  const before = params.get("before") || "";
  const a = await api("GET", "audit?max=50" + (before ? "&before=" + encodeURIComponent(before) : ""));
  const oldest = a.entries.length ? a.entries[a.entries.length - 1].id : 0;
  setPage("Audit log",
    a.entries.length === 0 ? el("p", { class: "empty", text: "No changes yet." }) : auditTable(a.entries),
    el("div", { class: "pager" },
      before ? el("a", { href: "#/audit", text: "Newest" }) : null,
      a.entries.length === 50 ? el("a", { id: "audit-older", href: "#/audit?before=" + oldest, text: "Older" }) : null));
}

// --- routing ----------------------------------------------------------------

async function render() {
  if (!state.csrf) return;
  const { parts, params } = route();
  const name = parts[0] || "overview";
  for (const link of document.querySelectorAll("#nav a[data-page]"))
    link.toggleAttribute("aria-current", link.dataset.page === name || (name === "player" && link.dataset.page === "players"));
  for (const link of document.querySelectorAll("#nav a[aria-current]")) link.setAttribute("aria-current", "page");
  try {
    if (name === "players") await playersPage(params);
    else if (name === "player" && parts[1]) await playerPage(parts[1]);
    else if (name === "leaderboard") await leaderboardPage(params);
    else if (name === "title-data") await titleDataPage();
    else if (name === "audit") await auditPage(params);
    else await overviewPage();
  } catch (e) {
    if (e.httpStatus !== 401) status(e.message, true);
  }
}

async function start() {
  document.getElementById("signin-form").addEventListener("submit", submitSignIn);
  document.getElementById("sign-out").addEventListener("click", signOut);
  window.addEventListener("hashchange", () => { status(""); render(); });
  try {
    signedIn(await api("GET", "session"));
    render();
  } catch (e) {
    showSignIn();
  }
}

document.addEventListener("DOMContentLoaded", start);
