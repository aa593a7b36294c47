/*
 * Serves the staff console under /admin: static pages to anyone, and a JSON API to signed-in
 * staff. SignIn trades a name and password for a random ticket that travels in a cookie, while the
 * store is given only its hash. The other API calls first pass Authenticate, which turns the
 * cookie back into a Session, and POSTs must then pass CheckCsrf as well. Handlers that change
 * something read the old value, write the new one through the store, add an audit entry with
 * Record and answer with the fresh state. Season numbers, statistic names and end times are all
 * computed from the clock by the helpers near the top.
 */
#include "server/Console.h"

#include "server/Admin.h"
#include "server/ConsoleAssets.h"
#include "server/Crypto.h"
#include "server/JsonAnswer.h"
#include "server/OnlineRecord.h"
#include "server/Validation.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <vector>

namespace dls {
namespace {

using json = nlohmann::json;

// Seasons after the first are exactly two weeks long, so any season's end follows from the first
// end by arithmetic alone.
constexpr std::int64_t kSeasonMs = std::int64_t{14} * 24 * 3600 * 1000;
constexpr std::int64_t kFirstSeasonEndMs = 1635638400000; // 2021-10-31T00:00:00Z
constexpr std::int64_t kDayMs = std::int64_t{24} * 3600 * 1000;
constexpr std::size_t kReasonMax = 500;   // code points
constexpr std::size_t kSearchMax = 100;   // bytes
constexpr std::size_t kPasswordMax = 256; // bytes
// The first season uses this name bare; later ones append their number.
constexpr std::string_view kStatisticBase = "ScoreDistance";

// Sign-ins an address, and a staff name, may try at once and earn a minute.
constexpr double kAddressBurst = 5, kAddressPerMinute = 5;
// The name's bucket is shared by all addresses, so guesses at one staff name spread over many
// machines still meet one limit.
constexpr double kNameBurst = 10, kNamePerMinute = 10;

// Returns the first cookie called name, or an empty string when there is none, so a missing cookie
// and an empty one look alike. With "a=1; b=2" the loop sees "a=1", then " b=2" with its leading
// space cut off. The header is kept in a local string because the views below point into it.
std::string CookieValue(const HttpRequest& req, std::string_view name) {
    const std::string header = req.Header("cookie");
    std::string_view rest = header;
    while (!rest.empty()) {
        const auto end = std::min(rest.find(';'), rest.size());
        std::string_view pair = rest.substr(0, end);
        // The last pair has no ';', so end equals the size and end + 1 would reach past the view;
        // the min stops at its end and lets the loop finish.
        rest.remove_prefix(std::min(end + 1, rest.size()));
        while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
        // Splitting at the first '=' keeps any later '=' as part of the value.
        const auto eq = pair.find('=');
        if (eq != std::string_view::npos && pair.substr(0, eq) == name) return std::string(pair.substr(eq + 1));
    }
    return {};
}

// Accepts 1 to 128 characters of the URL-safe base64 alphabet. Authenticate uses it to turn away
// malformed cookies before hashing them or asking the store.
bool IsTokenText(std::string_view s) {
    if (s.empty() || s.size() > 128) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

// The CSRF token of a session: bound to its cookie's ticket, which the page
// can't read (HttpOnly) and another site can't send (SameSite=Strict).
std::string CsrfOf(std::string_view ticket) { return TokenHash(std::string("console-csrf:") + std::string(ticket)); }

// Zero or a negative time means "not set" and becomes an empty string instead of a date in 1970.
std::string Iso(std::int64_t ms) { return ms > 0 ? FormatIso8601(ms) : std::string(); }

json AccountJson(const Account& a) {
    return {{"player_id", a.playerId},      {"custom_id", a.customId},          {"display_name", a.displayName},
            {"banned", a.banned},           {"score_add", a.scoreAdd},          {"created", Iso(a.createdMs)},
            {"last_seen", Iso(a.lastSeenMs)}};
}

// For entries written by Record, before and after are strings that themselves hold JSON text, so a
// reader of this answer has to parse them a second time.
json AuditJson(const AuditEntry& e) {
    return {{"id", e.id},         {"at", Iso(e.atMs)},        {"staff", e.staff},  {"action", e.action},
            {"target", e.target}, {"before", e.before},       {"after", e.after}};
}

// Used both to set and to clear the cookie: a browser replaces a cookie only when name and path
// match, so the two must keep the same Path. The value goes in unescaped and so must be token text
// or empty.
std::string CookieHeader(const HttpRequest& req, const std::string& value, long maxAgeSeconds) {
    std::string cookie = std::string(Console::kCookie) + "=" + value + "; Path=/admin; HttpOnly; SameSite=Strict; Max-Age=" +
                         std::to_string(maxAgeSeconds);
    // Behind a balancer that ends TLS the request says how it came in.
    if (req.Header("x-forwarded-proto") == "https") cookie += "; Secure";
    return cookie;
}

void NoStore(HttpResponse& res) { res.headers.emplace_back("Cache-Control", "no-store"); }

// The path's segments after /admin/api/.
std::vector<std::string> Segments(std::string_view path) {
    // "/admin/api/players/7/ban" gives {"players", "7", "ban"}. A trailing slash adds nothing, but
    // a doubled slash yields an empty segment, which then counts towards the size that Handle
    // matches on.
    std::vector<std::string> out;
    constexpr std::string_view kPrefix = "/admin/api/";
    if (!path.starts_with(kPrefix)) return out;
    path.remove_prefix(kPrefix.size());
    while (!path.empty()) {
        const auto slash = std::min(path.find('/'), path.size());
        out.emplace_back(path.substr(0, slash));
        path.remove_prefix(std::min(slash + 1, path.size()));
    }
    return out;
}

} // namespace

// A season includes its end moment. At the first end exactly, the season is still the first; one
// millisecond later after is 1 and the season is 2.
Season SeasonAt(std::int64_t nowMs) {
    Season s;
    if (nowMs <= kFirstSeasonEndMs) {
        s.endsMs = kFirstSeasonEndMs;
        return s;
    }
    // Division rounded up. A full two weeks past the first end still gives 1, so season 2 runs to
    // its last millisecond, and one millisecond more gives 2, which is season 3.
    const std::int64_t after = (nowMs - kFirstSeasonEndMs + kSeasonMs - 1) / kSeasonMs;
    s.number = static_cast<int>(1 + after);
    s.endsMs = kFirstSeasonEndMs + after * kSeasonMs;
    return s;
}

// Season 1 gives "ScoreDistance" and season 2 "ScoreDistance2". StatisticSeason is the inverse, so
// the two must change together.
std::string SeasonStatistic(int season) {
    return season <= 1 ? std::string(kStatisticBase) : std::string(kStatisticBase) + std::to_string(season);
}

// Returns 0 for a statistic that belongs to no season; Player sends that 0 on to the page.
int StatisticSeason(std::string_view statistic) {
    if (!statistic.starts_with(kStatisticBase)) return 0;
    if (statistic.size() == kStatisticBase.size()) return 1;
    // The lower bound of 2 rules out "ScoreDistance1", since season 1 has no number in its name;
    // the upper bound makes the cast to int below exact.
    const auto n = ParseInteger(statistic.substr(kStatisticBase.size()), 2, std::numeric_limits<int>::max());
    // "ScoreDistance02" is no season's name: the game writes plain decimals.
    if (!n || statistic[kStatisticBase.size()] == '0') return 0;
    return static_cast<int>(*n);
}

// The dummy password is the hash of a random token that is thrown away at once, made with the
// configured iteration count so that checking against it takes real hashing work.
Console::Console(Store& store, const Clock& clock, const ServerOptions& options)
    : store_(store),
      clock_(clock),
      options_(options),
      byAddress_(clock, RateLimit{kAddressBurst, kAddressPerMinute}),
      byName_(clock, RateLimit{kNameBurst, kNamePerMinute}),
      dummyPassword_(HashSecret(NewToken(), options.secretIterations)) {}

// The three headers are added before any branch, so pages, answers and errors all carry them. API
// handlers report failure by throwing, which is why the whole dispatch runs inside RunGuarded.
void Console::Handle(const HttpRequest& req, HttpResponse& res) {
    res.headers.emplace_back("X-Content-Type-Options", "nosniff");
    res.headers.emplace_back("Referrer-Policy", "no-referrer");
    res.headers.emplace_back("X-Frame-Options", "DENY");
    if (!req.path.starts_with("/admin/api/")) {
        ServePage(req, res);
        return;
    }
    // API answers hold player data and CSRF tokens, which no cache should keep.
    NoStore(res);
    RunGuarded(
        [&] {
            const std::vector<std::string> at = Segments(req.path);
            const bool get = req.method == "GET", post = req.method == "POST";
            if (!get && !post) throw ApiError(405, "method_not_allowed", "the console takes GET and POST");
            // Sign-in has to come before Authenticate, as the caller has no session yet and so no
            // CSRF token either.
            if (post && at.size() == 1 && at[0] == "sign-in") return SignIn(req, res);
            // From here on a session is required, so an unknown call without one is answered 401,
            // not 404.
            const Session s = Authenticate(req);
            // Checked once for every POST, ahead of the routing, so a new POST route below is
            // covered without doing anything itself.
            if (post) CheckCsrf(req, s);
            if (at.size() == 1 && at[0] == "session" && get) return SessionInfo(s, res);
            if (at.size() == 1 && at[0] == "sign-out" && post) return SignOut(req, s, res);
            if (at.size() == 1 && at[0] == "overview" && get) return Overview(res);
            if (at.size() == 1 && at[0] == "players" && get) return Search(req, res);
            if (at.size() == 2 && at[0] == "players" && get) return Player(FindPlayer(at[1]), res);
            if (at.size() == 3 && at[0] == "players" && post) {
                // This copy is read before the change and supplies the "before" value of the audit
                // entry. An unknown action falls through to the 404 at the end.
                const Account account = FindPlayer(at[1]);
                if (at[2] == "ban") return Ban(req, s, account, true, res);
                if (at[2] == "unban") return Ban(req, s, account, false, res);
                if (at[2] == "score-add") return ScoreAdd(req, s, account, res);
            }
            if (at.size() == 1 && at[0] == "leaderboard" && get) return Board(req, res);
            if (at.size() == 1 && at[0] == "title-data" && get) return TitleData(res);
            if (at.size() == 2 && at[0] == "title-data" && post) return SetTitleData(req, s, at[1], res);
            if (at.size() == 1 && at[0] == "audit" && get) return Audit(req, res);
            if (at.size() == 2 && at[0] == "platform-accounts" && get) return CloudSave(at[1], res);
            throw ApiError(404, "not_found", "no such console call");
        },
        res);
}

// Pages need no session, because the sign-in form itself is one of them; what they show comes from
// the API. Handle sends every path here that does not start with "/admin/api/".
void Console::ServePage(const HttpRequest& req, HttpResponse& res) {
    if (req.method != "GET" && req.method != "HEAD") {
        res.status = 405;
        res.contentType = "text/plain; charset=utf-8";
        res.body = "the console's pages take GET\n";
        return;
    }
    // Without the trailing slash a browser would resolve a page's relative links against "/"
    // instead of "/admin/".
    if (req.path == "/admin") {
        res.status = 301;
        res.contentType = "text/plain; charset=utf-8";
        res.headers.emplace_back("Location", "/admin/");
        res.body = "/admin/\n";
        return;
    }
    // 7 is the length of "/admin/", so "/admin/x.js" looks up "x.js". The path must therefore lie
    // under /admin/ by this point.
    const ConsoleAsset* asset = FindConsoleAsset(req.path == "/admin/" ? "index.html" : req.path.substr(7));
    if (!asset) {
        res.status = 404;
        res.contentType = "text/plain; charset=utf-8";
        res.body = "not found\n";
        return;
    }
    res.status = 200;
    res.contentType = asset->contentType;
    res.body = asset->body;
    // Only this origin's own scripts and styles; nothing framed, nothing sent elsewhere.
    res.headers.emplace_back("Content-Security-Policy",
                             "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
                             "connect-src 'self'; form-action 'self'; frame-ancestors 'none'; base-uri 'none'");
    // The browser may keep a copy but must ask again before using it, so a new build's pages are
    // picked up on the next load.
    res.headers.emplace_back("Cache-Control", "no-cache");
}

// Takes one attempt from the bucket, or throws a 429 that says how long to wait.
void Console::LimitSignIn(const std::string& bucket, RateLimiter& local, double burst, double perMinute) {
    int retry = 0;
    // The store's limit decides when it gives an answer: 0 lets the attempt through, another
    // number is the seconds to wait. With no answer the limiter in this process decides, and it is
    // not charged otherwise.
    if (const auto shared = store_.TakeLoginAttempt(bucket, burst, perMinute, clock_.NowMs())) {
        if (*shared == 0) return;
        retry = *shared;
    } else {
        if (local.Allow(bucket)) return;
        // At least 1, because a retryAfterSeconds of 0 means that no Retry-After header is sent.
        retry = std::max(1, local.RetryAfterSeconds(bucket));
    }
    ApiError error(429, "too_many_requests", "too many sign-in attempts; retry in " + std::to_string(retry) + " s");
    error.retryAfterSeconds = retry;
    throw error;
}

// The cheap checks come first and the costly password hashing last. The address is charged before
// the body is even parsed, the name only once it is well formed, and successful sign-ins count
// against both limits too.
void Console::SignIn(const HttpRequest& req, HttpResponse& res) {
    LimitSignIn("console:" + req.remoteAddr, byAddress_, kAddressBurst, kAddressPerMinute);
    const json body = ParseObject(req.body);
    const std::string name = StringField(body, "name");
    const std::string password = StringField(body, "password");
    if (!IsKeyName(name)) throw BadRequest("name: must match [A-Za-z0-9_.-]{1,64}");
    // The upper bound limits how much text a caller can make the server hash.
    if (password.empty() || password.size() > kPasswordMax) throw BadRequest("password: 1 to 256 characters");
    LimitSignIn("console-name:" + name, byName_, kNameBurst, kNamePerMinute);
    // VerifySecret must stay on the left of the && below: with the operands swapped, an unknown
    // name would skip the hashing and answer faster than a known one.
    const auto user = store_.FindStaffUser(name);
    // An unknown name costs the same hashing as a wrong password.
    const bool ok = VerifySecret(password, user ? user->password : dummyPassword_) && user.has_value();
    if (!ok) throw ApiError(401, "bad_credentials", "unknown name or wrong password");
    // The ticket itself leaves only in the cookie; the store gets its hash, so the stored rows
    // can't be used as cookies.
    const std::string ticket = NewToken();
    store_.CreateTicket(TicketKind::Staff, TokenHash(ticket), user->id, clock_.NowMs());
    // Max-Age is in seconds, and the factor 3600 relies on kSessionLifetime counting hours. The
    // duration_casts in Authenticate adapt to another unit, this line does not.
    res.headers.emplace_back("Set-Cookie", CookieHeader(req, ticket, static_cast<long>(kSessionLifetime.count() * 3600)));
    Answer(res, 200, {{"name", user->name}, {"csrf_token", CsrfOf(ticket)}});
}

// Turns the cookie into a Session or throws 401. The staff user is looked up on each request, so
// someone removed from the staff loses access at once, even with a live ticket.
Console::Session Console::Authenticate(const HttpRequest& req) {
    const std::string ticket = CookieValue(req, kCookie);
    if (ticket.empty()) throw ApiError(401, "not_signed_in", "sign in to the console first");
    if (!IsTokenText(ticket)) throw ApiError(401, "not_signed_in", "the console session is not valid");
    Session s;
    s.hash = TokenHash(ticket);
    const auto found = store_.FindTicket(TicketKind::Staff, s.hash);
    if (!found) throw ApiError(401, "not_signed_in", "the console session is not valid");
    const std::int64_t now = clock_.NowMs();
    const std::int64_t idleMs = std::chrono::duration_cast<std::chrono::milliseconds>(kSessionIdle).count();
    const std::int64_t lifeMs = std::chrono::duration_cast<std::chrono::milliseconds>(kSessionLifetime).count();
    // Two separate limits: idle time runs from the last use, lifetime from the sign-in, so steady
    // use can't stretch a session beyond its lifetime. Reaching either limit exactly already
    // counts as expired.
    if (now - found->lastUsedMs >= idleMs || now - found->createdMs >= lifeMs) {
        store_.DeleteTicket(s.hash);
        throw ApiError(401, "session_expired", "the console session has expired; sign in again");
    }
    const auto user = store_.FindStaffUserById(found->subject);
    if (!user) throw ApiError(401, "not_signed_in", "the console session is not valid");
    // Saves a store write on most requests by recording use only once per interval. The recorded
    // time may lag by up to that interval, so a session can idle out that much early.
    if (now - found->lastUsedMs >= options_.ticketTouchInterval.count()) store_.TouchTicket(s.hash, now);
    s.staff = user->id;
    s.name = user->name;
    // Computed from the raw ticket each time, so it is stored nowhere and stays the same for the
    // whole session, in every tab.
    s.csrf = CsrfOf(ticket);
    return s;
}

void Console::CheckCsrf(const HttpRequest& req, const Session& s) {
    const std::string sent = req.Header("x-csrf-token");
    // The comparison takes constant time so that its duration doesn't reveal how much of a guessed
    // token was right.
    if (sent.empty() || !ConstantTimeEquals(sent, s.csrf))
        throw ApiError(403, "bad_csrf_token", "the change lacks this session's CSRF token; reload the console");
}

void Console::SignOut(const HttpRequest& req, const Session& s, HttpResponse& res) {
    // Deleting the ticket ends the session on the server as well, so a copy of the cookie stops
    // working. The empty value with Max-Age=0 then makes the browser drop its own.
    store_.DeleteTicket(s.hash);
    res.headers.emplace_back("Set-Cookie", CookieHeader(req, "", 0));
    Answer(res, 200, {{"signed_out", true}});
}

// Gives a reloaded page its CSRF token back, which it can't derive itself because the cookie is
// hidden from scripts.
void Console::SessionInfo(const Session& s, HttpResponse& res) {
    Answer(res, 200, {{"name", s.name}, {"csrf_token", s.csrf}});
}

void Console::Overview(HttpResponse& res) {
    const std::int64_t now = clock_.NowMs();
    // The first bound is midnight UTC: 1635700000000 becomes 1635638400000. The other two are
    // rolling windows of 24 hours and one hour, so "new today" and "active 24h" cover different
    // spans.
    const ConsoleCounts c = store_.Counts(now - now % kDayMs, now - kDayMs, now - 3600 * 1000);
    const Season season = SeasonAt(now);
    Answer(res, 200,
           {{"players", c.players},
            {"new_today", c.newPlayers},
            {"active_24h", c.activePlayers},
            {"posts_last_hour", c.posts},
            {"season", {{"number", season.number}, {"statistic", SeasonStatistic(season.number)}, {"ends", Iso(season.endsMs)}}}});
}

void Console::Search(const HttpRequest& req, HttpResponse& res) {
    const std::string text = req.Param("q");
    // The limit is in bytes, so text outside ASCII reaches it with fewer characters.
    if (text.empty() || text.size() > kSearchMax || !IsUtf8(text))
        throw BadRequest("q: a player id, custom id or part of a display name, 1 to 100 bytes");
    json out = json::array();
    for (const auto& a : store_.SearchAccounts(text, 50)) out.push_back(AccountJson(a));
    Answer(res, 200, {{"players", out}});
}

// Accepts any of a player's ids. A malformed id gets the same answer as an unknown one and never
// reaches the store.
Account Console::FindPlayer(const std::string& id) {
    if (!IsCustomId(id)) throw ApiError(404, "player_not_found", "no player has this id");
    const auto account = store_.FindAccountByAnyId(id);
    if (!account) throw ApiError(404, "player_not_found", "no player has this id");
    return *account;
}

// Also the answer to Ban and ScoreAdd, which pass an account read again after their change.
void Console::Player(const Account& account, HttpResponse& res) {
    json out = AccountJson(account);
    const auto record = ServedOnlineRecord(store_.GetUserData(account.id), account);
    out["online_record"] = record ? json(record->value) : json(nullptr);
    out["online_record_updated"] = record ? Iso(record->updatedMs) : std::string();
    json stats = json::array();
    for (const auto& st : store_.PlayerStatistics(account.id))
        stats.push_back({{"name", st.name}, {"season", StatisticSeason(st.name)}, {"value", st.value}, {"updated", Iso(st.updatedMs)}});
    out["statistics"] = stats;
    json history = json::array();
    // The newest entries are found by player id, so Record must be given account.playerId as its
    // target, not the id the staff member typed.
    for (const auto& e : store_.ListAudit(account.playerId, 0, 20)) history.push_back(AuditJson(e));
    out["history"] = history;
    Answer(res, 200, out);
}

// Called after the change has gone through, so a change the store refuses by throwing leaves no
// entry. The before and after arguments are JSON text, such as {"banned":false}.
void Console::Record(const Session& s, const std::string& action, const std::string& target, const std::string& before,
                     const std::string& after) {
    AuditEntry e;
    e.atMs = clock_.NowMs();
    e.staff = s.name;
    e.action = action;
    e.target = target;
    e.before = before;
    e.after = after;
    store_.AppendAudit(e);
}

void Console::Ban(const HttpRequest& req, const Session& s, const Account& account, bool banned, HttpResponse& res) {
    // An empty body is read as an empty object, so an unban can be posted without one; a ban still
    // needs its reason.
    const json body = ParseObject(req.body.empty() ? std::string("{}") : req.body);
    std::string reason;
    if (banned) {
        reason = StringField(body, "reason");
        if (!IsDisplayText(reason, kReasonMax)) throw BadRequest("reason: 1 to 500 characters of text");
    } else if (auto it = body.find("reason"); it != body.end() && !it->is_null()) {
        // For an unban a missing, null or empty reason all mean "none". The type is tested first
        // because get<std::string>() throws the JSON library's own error on, say, a number.
        if (!it->is_string() || (!it->get<std::string>().empty() && !IsDisplayText(it->get<std::string>(), kReasonMax)))
            throw BadRequest("reason: at most 500 characters of text");
        reason = it->get<std::string>();
    }
    store_.SetBan(account.id, banned, clock_.NowMs());
    json after = {{"banned", banned}};
    if (!reason.empty()) after["reason"] = reason;
    // The account was read before SetBan, so it still holds the old flag. A ban for "spam" records
    // {"banned":false} and then {"banned":true,"reason":"spam"}.
    Record(s, banned ? "ban" : "unban", account.playerId, json{{"banned", account.banned}}.dump(), after.dump());
    Player(*store_.FindAccount(account.id), res);
}

// The value replaces the old one and is not added to it: with 100 stored, posting 50 leaves 50.
void Console::ScoreAdd(const HttpRequest& req, const Session& s, const Account& account, HttpResponse& res) {
    const json body = ParseObject(req.body);
    // The range is that of a 32-bit integer, so the cast below loses nothing.
    const auto value = IntegerField(Field(body, "value"), "value", std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max());
    store_.SetScoreAdd(account.id, static_cast<std::int32_t>(value), clock_.NowMs());
    Record(s, "score_add", account.playerId, json{{"score_add", account.scoreAdd}}.dump(),
           json{{"score_add", value}}.dump());
    Player(*store_.FindAccount(account.id), res);
}

// Answers one page of a season's board, starting either at start or, when a player is given, at
// the page that holds that player.
void Console::Board(const HttpRequest& req, HttpResponse& res) {
    const Season current = SeasonAt(clock_.NowMs());
    const int season = static_cast<int>(QueryInteger(req, "season", current.number, 1, 1000000));
    const int max = static_cast<int>(QueryInteger(req, "max", 50, 1, limits::kLeaderboardMax));
    std::int64_t start = QueryInteger(req, "start", 0, 0, std::numeric_limits<std::int32_t>::max());
    const std::string statistic = SeasonStatistic(season);
    std::string highlight;
    if (req.HasParam("player")) {
        const Account account = FindPlayer(req.Param("player"));
        // A window of one entry is the player's own, which gives the position without reading the
        // board.
        const auto own = store_.LeaderboardAround(statistic, account.id, 1);
        if (own.empty()) throw ApiError(404, "not_on_board", "the player has no entry in this season");
        // Rounds down to a page start, overriding any start in the query: position 137 with max 50
        // gives 100, the page of 100 to 149. The lower bound of 1 on max keeps the remainder
        // defined.
        start = own[0].position - own[0].position % max;
        // The player id as the entries carry it, even when the query named the player by another
        // id.
        highlight = account.playerId;
    }
    json entries = json::array();
    for (const auto& e : store_.Leaderboard(statistic, start, max))
        entries.push_back({{"position", e.position}, {"player_id", e.playerId}, {"display_name", e.displayName}, {"value", e.value}});
    Answer(res, 200,
           {{"season", season},
            {"current_season", current.number},
            {"statistic", statistic},
            {"start", start},
            {"max", max},
            {"highlight", highlight},
            {"entries", entries}});
}

void Console::TitleData(HttpResponse& res) {
    // Starts as an object so that a store without title data answers {} and not null.
    json data = json::object();
    for (const auto& [key, value] : store_.GetTitleData({})) data[key] = value;
    Answer(res, 200, {{"data", data}});
}

void Console::SetTitleData(const HttpRequest& req, const Session& s, const std::string& key, HttpResponse& res) {
    const json body = ParseObject(req.body);
    const std::string value = StringField(body, "value");
    // The page confirms with the staff member first and says which value it
    // showed; a change made meanwhile by someone else is not overwritten.
    if (auto it = body.find("confirm"); it == body.end() || *it != true)
        throw BadRequest("confirm: must be true (the change was confirmed)");
    // The field must be present even for a new key, where it is null; an empty string is a stored
    // value and not the same thing.
    const auto expected = body.find("before");
    if (expected == body.end() || !(expected->is_null() || expected->is_string()))
        throw BadRequest("before: the value the change was made from (null when there was none)");
    const auto current = store_.GetTitleData({key});
    const auto it = current.find(key);
    const json before = it == current.end() ? json(nullptr) : json(it->second);
    // With no stored value and a "before" of null the key is created; with "2" stored and a
    // "before" of "1" the answer is 409 and nothing is written.
    if (before != *expected)
        throw ApiError(409, "changed_meanwhile", "the value changed since the page was loaded; reload and try again");
    try {
        // Goes through Admin so that its rules for title data hold here too; what it refuses
        // becomes a 400 with its message.
        Admin(store_, clock_).SetTitleData(key, value);
    } catch (const AdminError& e) {
        throw BadRequest(e.what());
    }
    // Both sides are dumped as JSON, so a missing value reads null while the text "null" keeps its
    // quotes.
    Record(s, "title_data", key, before.dump(), json(value).dump());
    TitleData(res);
}

// The game keeps its one cloud save under this name.
constexpr const char* kCloudSaveName = "manifest";

void Console::CloudSave(const std::string& platformAccount, HttpResponse& res) {
    if (!IsKeyName(platformAccount)) throw ApiError(404, "account_not_found", "no platform account has this name");
    const auto account = store_.FindPlatformAccount(platformAccount);
    if (!account) throw ApiError(404, "account_not_found", "no platform account has this name");
    const auto game = store_.GetSavedGame(account->id, kCloudSaveName);
    // Stays null when the account has no save, which is a normal 200 answer; only an unknown
    // account is a 404. Of the save's data just the size is sent.
    json saved = nullptr;
    if (game)
        saved = {{"played_time_ms", game->playedTimeMs},
                 {"description", game->description},
                 {"modified", Iso(game->modifiedMs)},
                 {"version", game->version},
                 {"bytes", game->data.size()}};
    Answer(res, 200, {{"account", account->name}, {"saved_game", saved}});
}

void Console::Audit(const HttpRequest& req, HttpResponse& res) {
    // 0, the default, sets no bound and starts at the newest entries, as in Player's history.
    const std::int64_t before = QueryInteger(req, "before", 0, 0, std::numeric_limits<std::int64_t>::max());
    const int max = static_cast<int>(QueryInteger(req, "max", 50, 1, 200));
    json out = json::array();
    // The empty target lists entries about every player and title-data key, where Player asks for
    // one.
    for (const auto& e : store_.ListAudit("", before, max)) out.push_back(AuditJson(e));
    Answer(res, 200, {{"entries", out}});
}

} // namespace dls
