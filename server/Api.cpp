/*
 * Answers the server's HTTP calls. Handle passes console paths to the Console and looks up the
 * rest in a route table, whose handlers check the ticket or the login limit, validate the input,
 * call the store and fill the response; they refuse a call by throwing. Logins issue random
 * tickets of which the store receives the hash, and Authenticate turns a ticket back into an
 * account id. Leaderboard pages rendered by GetLeaderboard are kept with their version under
 * pagesMutex_, and AnswerFromMemory serves them while that version is current. Post counts and
 * ticket pruning are throttled through atomics shared between calls.
 */
#include "server/Api.h"

#include "server/ApiError.h"
#include "server/Console.h"
#include "server/JsonAnswer.h"
#include "server/Crypto.h"
#include "server/Log.h"
#include "server/OnlineRecord.h"
#include "server/Validation.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>

namespace dls {
namespace {

using json = nlohmann::json;
using Req = HttpRequest;
using Res = HttpResponse;
using Body = std::string;

// Held in 64 bits so that a value is compared before it is narrowed to 32; kInt32Max also bounds a
// leaderboard's start.
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kMaxPlayedTimeMs = std::int64_t{1} << 53; // exact in every JSON reader

} // namespace

namespace {

std::string QueryStatistic(const HttpRequest& req) {
    if (!req.HasParam("statistic")) throw BadRequest("statistic: required");
    std::string name = req.Param("statistic");
    if (!IsStatisticName(name)) throw BadRequest("statistic: must match [A-Za-z0-9_]{1,64}");
    return name;
}

json EntriesJson(const std::vector<LeaderboardEntry>& entries) {
    json out = json::array();
    for (const auto& e : entries) {
        out.push_back(
            {{"position", e.position}, {"player_id", e.playerId}, {"display_name", e.displayName}, {"value", e.value}});
    }
    return out;
}

json SavedGameJson(const SavedGame& game) {
    return {{"data_base64", Base64Encode(game.data.data(), game.data.size())},
            {"played_time_ms", game.playedTimeMs},
            {"description", game.description},
            {"modified", FormatIso8601(game.modifiedMs)},
            {"version", game.version}};
}

// Reads the segment that Handle stored in matches[1], so it suits routes with a "*" in their path.
// The text in `what` serves the error message alone.
std::string PathName(const HttpRequest& req, const char* what) {
    std::string name = req.matches[1];
    if (!IsKeyName(name)) throw BadRequest(std::string(what) + ": must match [A-Za-z0-9_.-]{1,64}");
    return name;
}

} // namespace

// dummySecret_ is the hash of a random token that is not kept, made with the configured iteration
// count. PlatformSignIn checks against it when the account name is unknown.
Api::Api(Store& store, const Clock& clock, const ServerOptions& options)
    : store_(store),
      clock_(clock),
      options_(options),
      logins_(clock, options.loginLimit),
      dummySecret_(HashSecret(NewToken(), options.secretIterations)),
      console_(std::make_unique<Console>(store, clock, options)) {}

// Destroying the unique_ptr to Console needs the complete type, which this file has through
// Console.h.
Api::~Api() = default;

// Gathers posts in memory and writes them at most every ten seconds from here, so that a busy
// board does not cost one extra database write per post.
void Api::CountPost(std::int64_t nowMs) {
    constexpr std::int64_t kWriteEveryMs = 10 * 1000;
    postsCounted_.fetch_add(1);
    std::int64_t last = postsWrittenMs_.load();
    // With the last write at 20000, a post at 29999 just counts and one at 30000 goes on to flush.
    // When several calls arrive together, the compare-exchange lets one through; the others
    // return, their posts already counted.
    if (nowMs - last < kWriteEveryMs || !postsWrittenMs_.compare_exchange_strong(last, nowMs)) return;
    FlushPostCount();
}

void Api::FlushPostCount() {
    // Reading and zeroing in one step means a post counted meanwhile is neither lost nor written
    // twice; it waits for the next flush.
    const std::int64_t posts = postsCounted_.exchange(0);
    if (posts == 0) return;
    const std::int64_t now = clock_.NowMs();
    try {
        // Rounds down to the minute, so 125000 becomes 120000. The whole batch is booked on the
        // minute of the write, not on the minutes in which the posts came.
        store_.AddPosts(now - now % 60000, posts);
    } catch (const StoreError& e) {
        postsCounted_.fetch_add(posts); // tried again with the next write
        Log::Warning(std::string("post count: ") + e.what());
    }
}

// Returns when the attempt is admitted and throws a 429 otherwise. Both login handlers call it
// before parsing the body, so malformed requests use up attempts too.
void Api::LimitLogins(const HttpRequest& req) {
    int retry = 0;
    // A store shared by several instances keeps the limit for all of them.
    if (const auto shared = store_.TakeLoginAttempt(req.remoteAddr, options_.loginLimit.burst,
                                                    options_.loginLimit.perMinute, clock_.NowMs())) {
        // Zero from the store means admitted; another number is the wait in seconds. An empty
        // result means the store keeps no shared limit, and this process's own limiter decides.
        if (*shared == 0) return;
        retry = *shared;
    } else {
        if (logins_.Allow(req.remoteAddr)) return;
        // Raised to at least 1, so that a refused caller is not told to retry in 0 seconds.
        retry = std::max(1, logins_.RetryAfterSeconds(req.remoteAddr));
    }
    ApiError error(429, "too_many_requests",
                   "too many login attempts from this address; retry in " + std::to_string(retry) + " s");
    error.retryAfterSeconds = retry;
    throw error;
}

// Called on custom-id logins, and lets one caller through per ten minutes in the same way as
// CountPost. The time is claimed before the delete, so concurrent logins do not repeat the work.
void Api::PruneTicketsNow(std::int64_t nowMs) {
    constexpr std::int64_t kPruneEveryMs = 10 * 60 * 1000;
    std::int64_t last = lastPruneMs_.load();
    if (nowMs - last < kPruneEveryMs || !lastPruneMs_.compare_exchange_strong(last, nowMs)) return;
    store_.DeleteTicketsIdleBefore(nowMs - options_.ticketIdleLimit.count());
}

std::optional<std::string> Api::TicketHash(const HttpRequest& req) {
    const std::string header = req.Header("authorization");
    constexpr std::string_view kScheme = "Bearer ";
    // The length test must come first: std::equal reads as many header characters as the scheme
    // has. It also refuses a bare "Bearer " with no token after it. The scheme is compared without
    // regard to case.
    if (header.size() <= kScheme.size() || header.size() > 256 ||
        !std::equal(kScheme.begin(), kScheme.end(), header.begin(), [](char a, char b) {
            // std::tolower is undefined for negative values, which a plain char can hold for bytes
            // above 127, hence the casts.
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        })) {
        return std::nullopt;
    }
    return TokenHash(std::string_view(header).substr(kScheme.size()));
}

// Returns the account id behind the ticket or throws a 401. The kind is part of the lookup, so a
// handler names the sort of ticket it takes; a missing, an invalid and an expired ticket have
// separate error codes.
std::int64_t Api::Authenticate(const HttpRequest& req, TicketKind kind) {
    if (req.Header("authorization").empty())
        throw ApiError(401, "missing_ticket", "the call needs Authorization: Bearer <ticket>");
    const auto found = TicketHash(req);
    if (!found) throw ApiError(401, "invalid_ticket", "the ticket is not valid");
    const std::string& hash = *found;
    const auto ticket = store_.FindTicket(kind, hash);
    if (!ticket) throw ApiError(401, "invalid_ticket", "the ticket is not valid");
    const std::int64_t now = clock_.NowMs();
    const std::int64_t idle = now - ticket->lastUsedMs;
    // Age is measured from the last recorded use, not from the login, so a ticket in use keeps
    // living. An expired one is deleted at once instead of waiting for the pruning.
    if (idle >= options_.ticketIdleLimit.count()) {
        store_.DeleteTicket(hash);
        throw ApiError(401, "expired_ticket", "the ticket has expired; log in again");
    }
    // The use is recorded once the interval has passed, which spares a write on most calls. The
    // interval must stay below the idle limit: otherwise the expiry test above would fire before a
    // use was ever recorded, and tickets in steady use would run out.
    if (idle >= options_.ticketTouchInterval.count()) store_.TouchTicket(hash, now);
    return ticket->subject;
}

void Api::LoginCustomId(const Req& req, const Body& rawBody, Res& res) {
    LimitLogins(req);
    const json body = ParseObject(rawBody);
    const std::string titleId = StringField(body, "title_id");
    if (titleId != options_.titleId) throw ApiError(400, "unknown_title", "title_id: this server serves another title");
    const std::string customId = StringField(body, "custom_id");
    if (!IsCustomId(customId)) throw BadRequest("custom_id: 1 to 100 printable ASCII characters without spaces");
    bool create = false;
    // A missing create_account and an explicit null both mean false; another type is refused
    // rather than converted.
    if (auto it = body.find("create_account"); it != body.end() && !it->is_null()) {
        if (!it->is_boolean()) throw BadRequest("create_account: must be true or false");
        create = it->get<bool>();
    }
    const std::int64_t now = clock_.NowMs();
    PruneTicketsNow(now);
    const std::string ticket = NewToken();
    // Eight random bytes make a player id of 16 hex digits. It is drawn before it is known whether
    // an account will be created, and the answer uses the id that the store returns.
    const auto idBytes = RandomBytes(8);
    // The store gets the ticket's hash; the plain ticket exists in the answer below and cannot be
    // read back later.
    const auto outcome =
        store_.LoginCustomId(customId, create, ToHex(idBytes.data(), idBytes.size()), TokenHash(ticket), now);
    if (!outcome) throw ApiError(404, "account_not_found", "no account has this custom_id");
    Answer(res, 200,
           {{"session_ticket", ticket}, {"player_id", outcome->playerId}, {"newly_created", outcome->newlyCreated}});
}

void Api::SetDisplayName(const Req& req, const Body& rawBody, Res& res) {
    const std::int64_t account = Authenticate(req, TicketKind::Session);
    const json body = ParseObject(rawBody);
    const std::string name = StringField(body, "display_name");
    if (!IsDisplayText(name, limits::kDisplayNameMax))
        throw BadRequest("display_name: 1 to 64 characters of UTF-8 text without control characters");
    store_.SetDisplayName(account, name);
    Answer(res, 200, {{"display_name", name}});
}

void Api::GetUserData(const Req& req, const Body&, Res& res) {
    const std::int64_t accountId = Authenticate(req, TicketKind::Session);
    const auto account = store_.FindAccount(accountId);
    // The ticket holds just an id, so the account is looked up separately and may be gone although
    // the ticket was found.
    if (!account) throw ApiError(401, "invalid_ticket", "the ticket's account no longer exists");
    auto rows = store_.GetUserData(accountId);
    // The server-owned fields are put in on every read (OnlineRecord.h).
    if (auto record = ServedOnlineRecord(rows, *account)) rows[std::string(kOnlineRecordKey)] = std::move(*record);
    json data = json::object();
    for (const auto& [key, v] : rows) data[key] = {{"value", v.value}, {"updated", FormatIso8601(v.updatedMs)}};
    Answer(res, 200, {{"data", data}});
}

void Api::SetUserData(const Req& req, const Body& rawBody, Res& res) {
    const std::int64_t accountId = Authenticate(req, TicketKind::Session);
    const json body = ParseObject(rawBody);
    const json& data = Field(body, "data");
    if (!data.is_object()) throw BadRequest("data: must be an object of KEY: TEXT");
    if (data.size() > limits::kUserDataKeysPerWrite)
        throw BadRequest("data: at most " + std::to_string(limits::kUserDataKeysPerWrite) + " keys a write");
    // The whole request is validated into this map first, so one bad key or value refuses the
    // write before anything is stored.
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : data.items()) {
        if (!IsKeyName(key)) throw BadRequest("data: key \"" + key + "\" must match [A-Za-z0-9_.-]{1,64}");
        if (!value.is_string()) throw BadRequest("data." + key + ": must be a string");
        std::string text = value.get<std::string>();
        if (text.size() > limits::kUserDataValueBytes) throw BadRequest("data." + key + ": at most 32 KiB");
        values.emplace(key, std::move(text));
    }
    if (auto it = values.find(std::string(kOnlineRecordKey)); it != values.end()) {
        if (!IsOnlineRecord(it->second)) throw BadRequest("data.DataClass: must be the JSON text of an object");
        const auto account = store_.FindAccount(accountId);
        if (!account) throw ApiError(401, "invalid_ticket", "the ticket's account no longer exists");
        // What gets stored is the text built here from the client's record and the account's
        // current block and granted score, not the client's text as sent.
        it->second = WithServerFields(it->second, account->banned, account->scoreAdd);
    }
    const std::int64_t now = clock_.NowMs();
    // An empty data object skips the store and is answered with 0 keys. False from the store is
    // reported as the limit on keys per player, which differs from the limit per write checked
    // above.
    if (!values.empty() && !store_.SetUserData(accountId, values, now, limits::kUserDataKeysPerPlayer)) {
        throw ApiError(400, "too_many_keys",
                       "a player keeps at most " + std::to_string(limits::kUserDataKeysPerPlayer) + " keys");
    }
    Answer(res, 200, {{"updated", FormatIso8601(now)}, {"keys", values.size()}});
}

void Api::PostStatistics(const Req& req, const Body& rawBody, Res& res) {
    const std::int64_t accountId = Authenticate(req, TicketKind::Session);
    const json body = ParseObject(rawBody);
    const json& list = Field(body, "statistics");
    if (!list.is_array() || list.empty() || list.size() > limits::kStatisticsPerPost)
        throw BadRequest("statistics: an array of 1 to 25 {\"name\", \"value\"}");
    std::vector<StatisticValue> values;
    // All entries are checked before the store is called, so one bad entry refuses the whole post;
    // its index is named in the message.
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = "statistics[" + std::to_string(i) + "]";
        if (!list[i].is_object()) throw BadRequest(where + ": must be an object");
        const std::string name = StringField(list[i], "name");
        if (!IsStatisticName(name)) throw BadRequest(where + ".name: must match [A-Za-z0-9_]{1,64}");
        // The range is checked in 64 bits, so the cast on the next line cannot lose anything.
        const auto value = IntegerField(Field(list[i], "value"), where + ".value", kInt32Min, kInt32Max);
        values.push_back(StatisticValue{name, static_cast<std::int32_t>(value)});
    }
    const auto account = store_.FindAccount(accountId);
    if (!account) throw ApiError(401, "invalid_ticket", "the ticket's account no longer exists");
    // Authenticate does not look at the block, so posting has to check it here.
    if (account->banned) throw ApiError(403, "account_blocked", "this account is blocked");
    const auto kept = store_.PostStatistics(accountId, values, clock_.NowMs());
    CountPost(clock_.NowMs());
    json out = json::array();
    // The answer lists the values the store returned, which need not be those just sent.
    for (const auto& v : kept) out.push_back({{"name", v.name}, {"value", v.value}});
    Answer(res, 200, {{"statistics", out}});
}

// Statistic names cannot contain "/", so the three parts stay distinct: "distance/0/50" is the
// first 50 entries of distance.
std::string Api::PageKey(const std::string& statistic, std::int64_t start, int max) {
    return statistic + '/' + std::to_string(start) + '/' + std::to_string(max);
}

void Api::GetLeaderboard(const Req& req, const Body&, Res& res) {
    Authenticate(req, TicketKind::Session);
    const std::string statistic = QueryStatistic(req);
    const std::int64_t start = QueryInteger(req, "start", 0, 0, kInt32Max);
    const auto max = static_cast<int>(QueryInteger(req, "max", 50, 1, limits::kLeaderboardMax));
    // The same version before and after the read: the page is that
    // version's, and may be kept as sent.
    // Only the first page of a board is kept as sent: it is what every
    // player reads.
    std::uint64_t version = 0;
    // Stays false for later pages and when the store gives no version; the page is then sent but
    // not remembered.
    bool keep = false;
    if (start == 0) {
        if (const auto v = store_.TopVersion(statistic)) {
            version = *v;
            keep = true;
        }
    }
    Answer(res, 200, {{"statistic", statistic}, {"entries", EntriesJson(store_.Leaderboard(statistic, start, max))}});
    if (!keep) return;
    const auto after = store_.TopVersion(statistic);
    // If the version was 7 before the read and is 8 now, a post came in between and the page could
    // mix both states. The caller still gets the answer, but it is not kept.
    if (!after || *after != version) return;
    constexpr std::size_t kMaxPages = 256;
    // Copied before the lock is taken, to keep the locked part short. The shared pointer lets a
    // reader go on using the text after its entry has been replaced or cleared.
    auto body = std::make_shared<const std::string>(res.body);
    std::lock_guard lock(pagesMutex_);
    // Callers choose max, so one board can fill many entries. At the limit everything is dropped
    // at once, and the pages return as they are next read.
    if (pages_.size() >= kMaxPages) pages_.clear();
    pages_[PageKey(statistic, start, max)] = RenderedPage{version, std::move(body)};
}

// A shortcut for GetLeaderboard that reads the in-memory ticket and a kept page. Each doubt, bad
// parameters included, returns false with res untouched, so that the ordinary path can do the work
// or produce the error.
bool Api::AnswerFromMemory(const HttpRequest& req, HttpResponse& res) {
    if (req.method != "GET" || req.path != "/v1/client/leaderboard") return false;
    const auto hash = TicketHash(req);
    if (!hash) return false;
    const auto ticket = store_.FindTicketInMemory(TicketKind::Session, *hash);
    if (!ticket) return false;
    // A ticket due for expiry or for a recorded use goes the ordinary way.
    const std::int64_t idle = clock_.NowMs() - ticket->lastUsedMs;
    if (idle >= options_.ticketIdleLimit.count() || idle >= options_.ticketTouchInterval.count()) return false;
    if (!req.HasParam("statistic")) return false;
    const std::string statistic = req.Param("statistic");
    if (!IsStatisticName(statistic)) return false;
    // These defaults and the ranges below must match GetLeaderboard's, since both build the same
    // page key; with another default for max, a request without it would look up a different page.
    std::int64_t start = 0, max = 50;
    if (req.HasParam("start")) {
        const auto v = ParseInteger(req.Param("start"), 0, kInt32Max);
        if (!v) return false;
        start = *v;
    }
    if (req.HasParam("max")) {
        const auto v = ParseInteger(req.Param("max"), 1, limits::kLeaderboardMax);
        if (!v) return false;
        max = *v;
    }
    const auto version = store_.TopVersion(statistic);
    if (!version) return false;
    std::shared_ptr<const std::string> body;
    {
        std::lock_guard lock(pagesMutex_);
        const auto it = pages_.find(PageKey(statistic, start, static_cast<int>(max)));
        // A page of another version is out of date and counts as missing. Requests with a start
        // above 0 end here as well, because GetLeaderboard keeps no such pages.
        if (it == pages_.end() || it->second.version != *version) return false;
        // Taking the pointer under the lock is enough; the text itself is copied after the lock is
        // released.
        body = it->second.body;
    }
    res.status = 200;
    res.contentType = "application/json";
    res.body = *body;
    return true;
}

void Api::GetLeaderboardAround(const Req& req, const Body&, Res& res) {
    const std::int64_t accountId = Authenticate(req, TicketKind::Session);
    const std::string statistic = QueryStatistic(req);
    // With no max given, the answer is a single entry.
    const auto max = static_cast<int>(QueryInteger(req, "max", 1, 1, limits::kLeaderboardMax));
    Answer(res, 200,
           {{"statistic", statistic}, {"entries", EntriesJson(store_.LeaderboardAround(statistic, accountId, max))}});
}

void Api::GetTitleData(const Req& req, const Body&, Res& res) {
    Authenticate(req, TicketKind::Session);
    std::vector<std::string> keys;
    if (req.HasParam("keys")) {
        const std::string list = req.Param("keys");
        std::size_t from = 0;
        // For "a,b" the first turn takes "a" and moves from to 2; the second finds no comma,
        // clamps to the length 3, takes "b" and moves from to 4, which ends the loop. For "a,"
        // from equals the length, so an empty key is read and refused. An empty parameter yields
        // no keys, as if it were absent.
        while (!list.empty() && from <= list.size()) {
            const std::size_t comma = std::min(list.find(',', from), list.size());
            std::string key = list.substr(from, comma - from);
            if (!IsKeyName(key)) throw BadRequest("keys: a comma-separated list of [A-Za-z0-9_.-]{1,64}");
            keys.push_back(std::move(key));
            from = comma + 1;
        }
        if (keys.size() > limits::kTitleDataKeysPerRead) throw BadRequest("keys: at most 50 keys");
    }
    json data = json::object();
    for (const auto& [key, value] : store_.GetTitleData(keys)) data[key] = value;
    Answer(res, 200, {{"data", data}});
}

void Api::PlatformSignIn(const Req& req, const Body& rawBody, Res& res) {
    LimitLogins(req);
    const json body = ParseObject(rawBody);
    const std::string name = StringField(body, "account");
    const std::string secret = StringField(body, "secret");
    if (!IsKeyName(name)) throw BadRequest("account: must match [A-Za-z0-9_.-]{1,64}");
    if (secret.empty() || secret.size() > limits::kSecretMax) throw BadRequest("secret: 1 to 256 characters");
    const auto account = store_.FindPlatformAccount(name);
    // An unknown name costs the same hashing as a wrong secret.
    const bool ok = VerifySecret(secret, account ? account->secret : dummySecret_) && account.has_value();
    if (!ok) throw ApiError(401, "bad_credentials", "unknown account or wrong secret");
    const std::string ticket = NewToken();
    // The Platform kind keeps these tickets apart from players' session tickets, whose subject is
    // an id of another sort of account.
    store_.CreateTicket(TicketKind::Platform, TokenHash(ticket), account->id, clock_.NowMs());
    Answer(res, 200, {{"platform_ticket", ticket}, {"account", name}});
}

void Api::GetSavedGame(const Req& req, const Body&, Res& res) {
    const std::int64_t account = Authenticate(req, TicketKind::Platform);
    const std::string name = PathName(req, "name");
    const auto game = store_.GetSavedGame(account, name);
    if (!game) throw ApiError(404, "not_found", "no saved game of this name");
    json out = SavedGameJson(*game);
    out["name"] = name;
    Answer(res, 200, out);
}

void Api::CommitSavedGame(const Req& req, const Body& rawBody, Res& res) {
    const std::int64_t account = Authenticate(req, TicketKind::Platform);
    const std::string name = PathName(req, "name");
    const json body = ParseObject(rawBody);
    SavedGameCommit commit;
    auto data = Base64Decode(StringField(body, "data_base64"));
    if (!data) throw BadRequest("data_base64: not valid Base64");
    // The limit applies to the decoded bytes; the Base64 text is about a third longer.
    if (data->size() > limits::kSavedGameBytes) throw BadRequest("data_base64: at most 47 KiB of data");
    commit.data = std::move(*data);
    commit.playedTimeMs = IntegerField(Field(body, "played_time_ms"), "played_time_ms", 0, kMaxPlayedTimeMs);
    if (auto it = body.find("description"); it != body.end() && !it->is_null()) {
        if (!it->is_string()) throw BadRequest("description: must be a string");
        commit.description = it->get<std::string>();
        // An empty description is accepted without the text check.
        if (!commit.description.empty() && !IsDisplayText(commit.description, limits::kDescriptionMax))
            throw BadRequest("description: at most 512 characters of text without control characters");
    }
    // A missing or null base_version leaves the commit's default in place, so the store can tell
    // it from a version that was sent.
    if (auto it = body.find("base_version"); it != body.end() && !it->is_null())
        commit.baseVersion = IntegerField(*it, "base_version", 0, std::numeric_limits<std::int64_t>::max());
    const auto result = store_.CommitSavedGame(account, name, commit, clock_.NowMs());
    if (result.outcome == CommitOutcome::BaseAhead)
        throw BadRequest("base_version: newer than the stored version " + std::to_string(result.kept.version));
    // Accepted gives "incoming" without conflict, KeptStored gives "stored" with conflict, and the
    // remaining outcome gives "incoming" with conflict: the caller's copy won over a differing
    // one.
    const bool incoming = result.outcome != CommitOutcome::KeptStored;
    json out = {{"kept", incoming ? "incoming" : "stored"}, {"conflict", result.outcome != CommitOutcome::Accepted},
                {"version", result.kept.version},           {"played_time_ms", result.kept.playedTimeMs},
                {"description", result.kept.description},   {"modified", FormatIso8601(result.kept.modifiedMs)}};
    // The caller's copy lost: hand back the one that stays.
    if (!incoming) out["data_base64"] = Base64Encode(result.kept.data.data(), result.kept.data.size());
    Answer(res, 200, out);
}

void Api::ReportAchievement(const Req& req, const Body& rawBody, Res& res) {
    const std::int64_t account = Authenticate(req, TicketKind::Platform);
    const std::string id = PathName(req, "achievement id");
    const json body = ParseObject(rawBody);
    const json& p = Field(body, "percent");
    if (!p.is_number()) throw BadRequest("percent: must be a number from 0 to 100");
    const double percent = p.get<double>();
    // NaN would pass both comparisons, so finiteness is tested first.
    if (!std::isfinite(percent) || percent < 0 || percent > 100)
        throw BadRequest("percent: must be a number from 0 to 100");
    const double kept = store_.ReportAchievement(account, id, percent, clock_.NowMs());
    // "unlocked" follows the percentage the store returned, not the one just reported.
    Answer(res, 200, {{"achievement", id}, {"percent", kept}, {"unlocked", kept >= 100.0}});
}

// Needs no ticket. The 503 lets a monitor judge by the status code without reading the body.
void Api::Health(const Req&, const Body&, Res& res) {
    const HealthReport report = store_.Health();
    Answer(res, report.ok ? 200 : 503,
           {{"status", report.ok ? "ok" : "unavailable"},
            {"database", report.ok ? "ok" : "unavailable"},
            {"schema_version", report.schemaVersion}});
}

// A call's method and path; a path ending in "/*" or holding "/*/" takes
// one segment there as matches[1].
struct Api::Route {
    const char* method;
    std::string_view path;
    // A pointer to a member function, so the table can be static and shared: Handle supplies the
    // object with this->*.
    Call call;
};

namespace {

// Matches `path` against `pattern`, where one "*" stands for one non-empty
// segment (captured).
bool MatchPath(std::string_view pattern, std::string_view path, std::string& capture) {
    const auto star = pattern.find('*');
    if (star == std::string_view::npos) return pattern == path;
    const std::string_view head = pattern.substr(0, star), tail = pattern.substr(star + 1);
    // The length test refuses an empty segment, keeps head and tail from overlapping, and keeps
    // the subtraction below from wrapping. For ".../achievements/win/progress" the head has 26
    // characters, the tail 9 and the path 38, which leaves the 3 of "win".
    if (path.size() <= head.size() + tail.size() || path.substr(0, head.size()) != head ||
        path.substr(path.size() - tail.size()) != tail)
        return false;
    const std::string_view segment = path.substr(head.size(), path.size() - head.size() - tail.size());
    // The star covers one segment, so "a/b" in its place does not match.
    if (segment.find('/') != std::string_view::npos) return false;
    capture = std::string(segment);
    return true;
}

} // namespace

void Api::Handle(HttpRequest& req, HttpResponse& res) {
    static const Route kRoutes[] = {
        // --- client calls ----------------------------------------------------
        {"POST", "/v1/client/login-custom-id", &Api::LoginCustomId},
        {"POST", "/v1/client/display-name", &Api::SetDisplayName},
        {"GET", "/v1/client/user-data", &Api::GetUserData},
        {"POST", "/v1/client/user-data", &Api::SetUserData},
        {"POST", "/v1/client/statistics", &Api::PostStatistics},
        {"GET", "/v1/client/leaderboard", &Api::GetLeaderboard},
        {"GET", "/v1/client/leaderboard-around-player", &Api::GetLeaderboardAround},
        {"GET", "/v1/client/title-data", &Api::GetTitleData},
        // --- platform calls --------------------------------------------------
        {"POST", "/v1/platform/sign-in", &Api::PlatformSignIn},
        {"GET", "/v1/platform/saved-games/*", &Api::GetSavedGame},
        {"PUT", "/v1/platform/saved-games/*", &Api::CommitSavedGame},
        {"POST", "/v1/platform/achievements/*/progress", &Api::ReportAchievement},
        // --- operations ------------------------------------------------------
        {"GET", "/v1/health", &Api::Health},
    };
    // Console paths are taken out first and do not pass through RunGuarded here.
    if (Console::Serves(req.path)) {
        console_->Handle(req, res);
        if (Log::Enabled(LogLevel::Debug)) Log::Debug(req.method + " " + req.path + " " + std::to_string(res.status));
        return;
    }
    std::string capture;
    for (const Route& route : kRoutes) {
        capture.clear();
        // The method is part of the match, which is how user-data serves both GET and POST. A
        // known path with a wrong method matches no route and ends in the same 404 as an unknown
        // path.
        if (req.method != route.method || !MatchPath(route.path, req.path, capture)) continue;
        // Must be set before the call, because PathName reads matches[1]. For a route without a
        // star the capture is empty.
        req.matches = {req.path, capture};
        // Handlers signal refusals by throwing, so they run inside RunGuarded, which is given res
        // to answer on.
        RunGuarded([&] { (this->*route.call)(req, req.body, res); }, res);
        if (Log::Enabled(LogLevel::Debug))
            Log::Debug(req.method + " " + req.path + " " + std::to_string(res.status)); // no headers, no bodies
        return;
    }
    AnswerError(res, 404, "not_found", "no such call");
}

} // namespace dls
