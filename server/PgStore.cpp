// PgStore — see PgStore.h.
#include "server/PgStore.h"

#include "server/ConnectionPool.h"
#include "server/PgSchema.h"
#include "server/RankBuckets.h"
#include "server/SavedGameRule.h"

#include <pqxx/pqxx>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace dls {
namespace {

// Every statement the store runs, prepared on each connection as it opens.
const std::pair<const char*, const char*> kStatements[] = {
    {"account_by_custom_id", "SELECT id, player_id FROM accounts WHERE custom_id = $1"},
    {"insert_account",
     "INSERT INTO accounts (player_id, custom_id, created_ms) VALUES ($1, $2, $3) "
     "ON CONFLICT (custom_id) DO NOTHING RETURNING id"},
    {"lock_account", "SELECT 1 FROM accounts WHERE id = $1 FOR UPDATE"},
    {"lock_platform_account", "SELECT 1 FROM platform_accounts WHERE id = $1 FOR UPDATE"},
    {"account_by_id",
     "SELECT id, player_id, custom_id, display_name, banned, score_add, flags_updated_ms, created_ms, last_seen_ms "
     "FROM accounts WHERE id = $1"},
    {"account_by_any_id",
     "SELECT id, player_id, custom_id, display_name, banned, score_add, flags_updated_ms, created_ms, last_seen_ms "
     "FROM accounts WHERE player_id = $1 OR custom_id = $1 ORDER BY id LIMIT 1"},
    {"list_accounts",
     "SELECT id, player_id, custom_id, display_name, banned, score_add, flags_updated_ms, created_ms, last_seen_ms "
     "FROM accounts ORDER BY id LIMIT $1"},
    {"set_display_name", "UPDATE accounts SET display_name = $2 WHERE id = $1"},
    {"set_ban", "UPDATE accounts SET banned = $2, flags_updated_ms = $3 WHERE id = $1"},
    {"set_score_add", "UPDATE accounts SET score_add = $2, flags_updated_ms = $3 WHERE id = $1"},
    // created_ms rises strictly per subject (a login in the same millisecond
    // counts one later), so "oldest" is always exact; the caller holds the
    // subject's row lock.
    {"insert_ticket",
     "INSERT INTO tickets (hash, kind, subject, created_ms, last_used_ms) "
     "VALUES ($1, $2, $3, greatest($4, coalesce((SELECT max(created_ms) + 1 FROM tickets "
     "WHERE subject = $3 AND kind = $2), $4)), $4)"},
    {"drop_old_tickets",
     "DELETE FROM tickets WHERE subject = $1 AND kind = $2 AND created_ms < "
     "(SELECT created_ms FROM tickets WHERE subject = $1 AND kind = $2 "
     " ORDER BY created_ms DESC LIMIT 1 OFFSET $3)"},
    {"find_ticket", "SELECT subject, last_used_ms, created_ms FROM tickets WHERE hash = $1 AND kind = $2"},
    {"seen_account", "UPDATE accounts SET last_seen_ms = greatest(last_seen_ms, $2) WHERE id = $1"},
    {"seen_by_ticket",
     "UPDATE accounts SET last_seen_ms = greatest(last_seen_ms, $2) "
     "WHERE id = (SELECT subject FROM tickets WHERE hash = $1 AND kind = 0)"},
    {"touch_ticket", "UPDATE tickets SET last_used_ms = greatest(last_used_ms, $2) WHERE hash = $1"},
    {"delete_ticket", "DELETE FROM tickets WHERE hash = $1"},
    {"delete_idle_tickets", "DELETE FROM tickets WHERE last_used_ms < $1"},
    {"delete_idle_limits", "DELETE FROM login_limits WHERE updated_ms < $1"},
    {"get_user_data", "SELECT key, value, updated_ms FROM user_data WHERE account = $1"},
    {"set_user_data",
     "INSERT INTO user_data (account, key, value, updated_ms) VALUES ($1, $2, $3, $4) "
     "ON CONFLICT (account, key) DO UPDATE SET value = excluded.value, updated_ms = excluded.updated_ms"},
    {"count_user_data", "SELECT count(*) FROM user_data WHERE account = $1"},
    {"get_statistic", "SELECT value, seq FROM statistics WHERE account = $1 AND name = $2"},
    {"update_statistic",
     "UPDATE statistics SET value = $3, seq = nextval('statistic_seq'), updated_ms = $4 "
     "WHERE account = $1 AND name = $2"},
    {"insert_statistic",
     "INSERT INTO statistics (account, name, value, seq, updated_ms) "
     "VALUES ($1, $2, $3, nextval('statistic_seq'), $4)"},
    {"add_to_bucket",
     "INSERT INTO statistic_buckets (name, level, bucket, entries) VALUES ($1, $2, $3, $4) "
     "ON CONFLICT (name, level, bucket) DO UPDATE SET entries = statistic_buckets.entries + excluded.entries"},
    {"page",
     "SELECT s.value, a.player_id, a.display_name FROM statistics s LEFT JOIN accounts a ON a.id = s.account "
     "WHERE s.name = $1 ORDER BY s.value DESC, s.seq ASC LIMIT $2 OFFSET $3"},
    {"count_ahead",
     "SELECT (SELECT coalesce(sum(entries), 0) FROM statistic_buckets "
     "        WHERE name = $1 AND level = 3 AND bucket > $2) "
     "     + (SELECT coalesce(sum(entries), 0) FROM statistic_buckets "
     "        WHERE name = $1 AND level = 2 AND bucket > $3 AND bucket <= $4) "
     "     + (SELECT coalesce(sum(entries), 0) FROM statistic_buckets "
     "        WHERE name = $1 AND level = 1 AND bucket > $5 AND bucket <= $6) "
     "     + (SELECT count(*) FROM statistics WHERE name = $1 AND value > $7 AND value <= $8) "
     "     + (SELECT count(*) FROM statistics WHERE name = $1 AND value = $7 AND seq < $9)"},
    {"same_ahead",
     "SELECT account, value, seq FROM statistics WHERE name = $1 AND value = $2 AND seq < $3 "
     "ORDER BY seq DESC LIMIT $4"},
    {"higher",
     "SELECT account, value, seq FROM statistics WHERE name = $1 AND value > $2 "
     "ORDER BY value ASC, seq DESC LIMIT $3"},
    {"same_behind",
     "SELECT account, value, seq FROM statistics WHERE name = $1 AND value = $2 AND seq > $3 "
     "ORDER BY seq ASC LIMIT $4"},
    {"lower",
     "SELECT account, value, seq FROM statistics WHERE name = $1 AND value < $2 "
     "ORDER BY value DESC, seq ASC LIMIT $3"},
    {"names", "SELECT id, player_id, display_name FROM accounts WHERE id = ANY($1::bigint[])"},
    {"all_title_data", "SELECT key, value FROM title_data"},
    {"title_data", "SELECT value FROM title_data WHERE key = $1"},
    {"set_title_data",
     "INSERT INTO title_data (key, value, updated_ms) VALUES ($1, $2, $3) "
     "ON CONFLICT (key) DO UPDATE SET value = excluded.value, updated_ms = excluded.updated_ms"},
    {"insert_platform_account",
     "INSERT INTO platform_accounts (name, secret_salt, secret_hash, iterations, created_ms) "
     "VALUES ($1, $2, $3, $4, $5) ON CONFLICT (name) DO NOTHING"},
    {"platform_account",
     "SELECT id, name, secret_salt, secret_hash, iterations FROM platform_accounts WHERE name = $1"},
    {"saved_game",
     "SELECT data, played_time_ms, description, modified_ms, version FROM saved_games "
     "WHERE platform_account = $1 AND name = $2"},
    {"put_saved_game",
     "INSERT INTO saved_games (platform_account, name, data, played_time_ms, description, modified_ms, version) "
     "VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT (platform_account, name) DO UPDATE SET "
     "data = excluded.data, played_time_ms = excluded.played_time_ms, description = excluded.description, "
     "modified_ms = excluded.modified_ms, version = excluded.version"},
    {"report_achievement",
     "INSERT INTO achievements (platform_account, achievement, percent, updated_ms) VALUES ($1, $2, $3, $4) "
     "ON CONFLICT (platform_account, achievement) DO UPDATE SET "
     "percent = greatest(achievements.percent, excluded.percent), "
     "updated_ms = CASE WHEN excluded.percent > achievements.percent THEN excluded.updated_ms "
     "ELSE achievements.updated_ms END RETURNING percent"},
    // One statement takes a token when the refilled bucket holds one; no row
    // back means refused.
    {"take_login_token",
     "INSERT INTO login_limits AS l (address, tokens, updated_ms) VALUES ($1, $2 - 1, $4) "
     "ON CONFLICT (address) DO UPDATE SET "
     "tokens = least($2, l.tokens + greatest(0, $4 - l.updated_ms) * $3 / 60000.0) - 1, "
     "updated_ms = greatest(l.updated_ms, $4) "
     "WHERE least($2, l.tokens + greatest(0, $4 - l.updated_ms) * $3 / 60000.0) >= 1 RETURNING tokens"},
    {"login_tokens",
     "SELECT least($2, tokens + greatest(0, $4 - updated_ms) * $3 / 60000.0) FROM login_limits WHERE address = $1"},
    {"insert_staff_user",
     "INSERT INTO staff_users (name, password_salt, password_hash, iterations, created_ms) "
     "VALUES ($1, $2, $3, $4, $5) ON CONFLICT (name) DO NOTHING"},
    {"staff_user", "SELECT id, name, password_salt, password_hash, iterations FROM staff_users WHERE name = $1"},
    {"staff_user_by_id", "SELECT id, name, password_salt, password_hash, iterations FROM staff_users WHERE id = $1"},
    {"append_audit",
     "INSERT INTO audit_log (at_ms, staff, action, target, before, after) VALUES ($1, $2, $3, $4, $5, $6)"},
    {"list_audit",
     "SELECT id, at_ms, staff, action, target, before, after FROM audit_log "
     "WHERE ($1 = '' OR target = $1) AND ($2 = 0 OR id < $2) ORDER BY id DESC LIMIT $3"},
    {"add_posts",
     "INSERT INTO post_counts AS p (minute_ms, posts) VALUES ($1, $2) "
     "ON CONFLICT (minute_ms) DO UPDATE SET posts = p.posts + excluded.posts"},
    {"drop_old_posts", "DELETE FROM post_counts WHERE minute_ms < $1"},
    {"console_counts",
     "SELECT (SELECT count(*) FROM accounts), (SELECT count(*) FROM accounts WHERE created_ms >= $1), "
     "(SELECT count(*) FROM accounts WHERE last_seen_ms >= $2), "
     "(SELECT coalesce(sum(posts), 0) FROM post_counts WHERE minute_ms >= $3)"},
    {"search_accounts",
     "SELECT id, player_id, custom_id, display_name, banned, score_add, flags_updated_ms, created_ms, last_seen_ms "
     "FROM accounts WHERE player_id = $1 OR custom_id = $1 OR display_name ILIKE $2 "
     "ORDER BY (player_id = $1 OR custom_id = $1) DESC, id LIMIT $3"},
    {"player_statistics", "SELECT name, value, updated_ms FROM statistics WHERE account = $1 ORDER BY name"},
    {"schema_version", "SELECT coalesce(max(version), 0) FROM schema_migrations"},
    {"bulk_account",
     "INSERT INTO accounts (player_id, custom_id, display_name, created_ms) VALUES ($1, $2, $3, $4) RETURNING id"},
    {"bulk_statistic",
     "INSERT INTO statistics (account, name, value, seq, updated_ms) "
     "VALUES ($1, $2, $3, nextval('statistic_seq'), $4)"},
};

std::string S(std::string_view text) { return std::string(text); }

std::unique_ptr<pqxx::connection> Connect(const std::string& url) {
    try {
        auto db = std::make_unique<pqxx::connection>(url);
        for (const auto& [name, sql] : kStatements) db->prepare(name, sql);
        return db;
    } catch (const pqxx::failure& e) {
        throw StoreError(std::string("postgresql: ") + e.what());
    }
}

using Pool = ConnectionPool<pqxx::connection>;

Account ReadAccount(const pqxx::row& r) {
    Account a;
    a.id = r[0].as<std::int64_t>();
    a.playerId = r[1].as<std::string>();
    a.customId = r[2].as<std::string>();
    a.displayName = r[3].as<std::string>();
    a.banned = r[4].as<bool>();
    a.scoreAdd = r[5].as<std::int32_t>();
    a.flagsUpdatedMs = r[6].as<std::int64_t>();
    a.createdMs = r[7].as<std::int64_t>();
    a.lastSeenMs = r[8].as<std::int64_t>();
    return a;
}

struct RankedRow {
    std::int64_t account;
    std::int32_t value;
    std::int64_t seq;
};

// Bucket changes of one transaction, applied in key order so concurrent
// transactions take the bucket rows' locks in the same order.
using BucketDeltas = std::map<std::tuple<std::string, int, std::int64_t>, std::int64_t>;

void AddMove(BucketDeltas& deltas, const std::string& statistic, std::optional<std::int32_t> from, std::int32_t to) {
    for (int level = 1; level <= kRankLevels; ++level) {
        const std::int64_t target = BucketOf(RankKey(to), level);
        if (from) {
            const std::int64_t source = BucketOf(RankKey(*from), level);
            if (source == target) continue;
            --deltas[{statistic, level, source}];
        }
        ++deltas[{statistic, level, target}];
    }
}

void ApplyBuckets(pqxx::transaction_base& tx, const BucketDeltas& deltas) {
    for (const auto& [where, delta] : deltas) {
        if (delta == 0) continue;
        tx.exec_prepared("add_to_bucket", std::get<0>(where), std::get<1>(where), std::get<2>(where), delta);
    }
}

class PgStore final : public Store {
public:
    PgStore(const std::string& url, PgOptions options)
        : pool_(options.poolSize, [url] { return Connect(url); }, [](pqxx::connection& db) { return db.is_open(); }) {
        auto db = Connect(url);
        try {
            MigratePostgres(*db);
        } catch (const pqxx::failure& e) {
            throw StoreError(std::string("postgresql: migrating: ") + e.what());
        }
    }

    ~PgStore() override { Close(); }

    void Close() override { pool_.Close(); }

    // Runs `job(tx)` in a transaction of type `Tx` on a pooled
    // connection and commits; runs it again on a deadlock or a serialization
    // failure. Database failures come out as StoreError; others pass through
    // (nothing is committed).
    template <class Tx = pqxx::work, class Job>
    auto Run(Job&& job) {
        for (int attempt = 1;; ++attempt) {
            auto db = pool_.Acquire();
            try {
                Tx tx(*db);
                if constexpr (std::is_void_v<decltype(job(tx))>) {
                    job(tx);
                    tx.commit();
                    return;
                } else {
                    auto out = job(tx);
                    tx.commit();
                    return out;
                }
            } catch (const pqxx::transaction_rollback& e) {
                if (attempt >= 5) throw StoreError(std::string("postgresql: ") + e.what());
            } catch (const pqxx::broken_connection& e) {
                db.MarkBroken();
                throw StoreError(std::string("postgresql: ") + e.what());
            } catch (const pqxx::failure& e) {
                throw StoreError(std::string("postgresql: ") + e.what());
            }
        }
    }

    // One statement (or reads that need no common snapshot) in autocommit:
    // no BEGIN and COMMIT round trips.
    template <class Job>
    auto Read(Job&& job) {
        return Run<pqxx::nontransaction>(std::forward<Job>(job));
    }

    // --- accounts and tickets ---------------------------------------------

    std::optional<LoginOutcome> LoginCustomId(std::string_view customId, bool create, std::string_view newPlayerId,
                                              std::string_view ticketHash, std::int64_t nowMs) override {
        return Run([&](pqxx::work& tx) -> std::optional<LoginOutcome> {
            LoginOutcome out;
            if (create) {
                const auto made = tx.exec_prepared("insert_account", S(newPlayerId), S(customId), nowMs);
                if (!made.empty()) {
                    out.account = made[0][0].as<std::int64_t>();
                    out.playerId = std::string(newPlayerId);
                    out.newlyCreated = true;
                }
            }
            if (out.account == 0) {
                const auto found = tx.exec_prepared("account_by_custom_id", S(customId));
                if (found.empty()) return std::nullopt;
                out.account = found[0][0].as<std::int64_t>();
                out.playerId = found[0][1].as<std::string>();
            }
            InsertTicket(tx, TicketKind::Session, ticketHash, out.account, nowMs);
            tx.exec_prepared("seen_account", out.account, nowMs);
            return out;
        });
    }

    std::optional<Account> FindAccount(std::int64_t id) override {
        return Read([&](pqxx::transaction_base& tx) -> std::optional<Account> {
            const auto r = tx.exec_prepared("account_by_id", id);
            if (r.empty()) return std::nullopt;
            return ReadAccount(r[0]);
        });
    }

    std::optional<Account> FindAccountByAnyId(std::string_view id) override {
        return Read([&](pqxx::transaction_base& tx) -> std::optional<Account> {
            const auto r = tx.exec_prepared("account_by_any_id", S(id));
            if (r.empty()) return std::nullopt;
            return ReadAccount(r[0]);
        });
    }

    std::vector<Account> ListAccounts(std::size_t limit) override {
        return Read([&](pqxx::transaction_base& tx) {
            std::vector<Account> out;
            for (const auto& row : tx.exec_prepared("list_accounts", static_cast<std::int64_t>(limit)))
                out.push_back(ReadAccount(row));
            return out;
        });
    }

    void SetDisplayName(std::int64_t account, std::string_view name) override {
        Read([&](pqxx::transaction_base& tx) { tx.exec_prepared("set_display_name", account, S(name)); });
    }

    void SetBan(std::int64_t account, bool banned, std::int64_t nowMs) override {
        Read([&](pqxx::transaction_base& tx) { tx.exec_prepared("set_ban", account, banned, nowMs); });
    }

    void SetScoreAdd(std::int64_t account, std::int32_t scoreAdd, std::int64_t nowMs) override {
        Read([&](pqxx::transaction_base& tx) { tx.exec_prepared("set_score_add", account, scoreAdd, nowMs); });
    }

    void CreateTicket(TicketKind kind, std::string_view hash, std::int64_t subject, std::int64_t nowMs) override {
        Run([&](pqxx::work& tx) { InsertTicket(tx, kind, hash, subject, nowMs); });
    }

    std::optional<TicketRecord> FindTicket(TicketKind kind, std::string_view hash) override {
        return Read([&](pqxx::transaction_base& tx) -> std::optional<TicketRecord> {
            const auto r = tx.exec_prepared("find_ticket", S(hash), static_cast<int>(kind));
            if (r.empty()) return std::nullopt;
            return TicketRecord{r[0][0].as<std::int64_t>(), r[0][1].as<std::int64_t>(), r[0][2].as<std::int64_t>()};
        });
    }

    void TouchTicket(std::string_view hash, std::int64_t nowMs) override {
        Run([&](pqxx::work& tx) {
            tx.exec_prepared("touch_ticket", S(hash), nowMs);
            tx.exec_prepared("seen_by_ticket", S(hash), nowMs);
        });
    }

    void DeleteTicket(std::string_view hash) override {
        Read([&](pqxx::transaction_base& tx) { tx.exec_prepared("delete_ticket", S(hash)); });
    }

    void DeleteTicketsIdleBefore(std::int64_t cutoffMs) override {
        Run([&](pqxx::work& tx) {
            tx.exec_prepared("delete_idle_tickets", cutoffMs);
            // A bucket untouched that long has refilled: forgetting it changes nothing.
            tx.exec_prepared("delete_idle_limits", cutoffMs);
        });
    }

    std::optional<int> TakeLoginAttempt(std::string_view address, double burst, double perMinute,
                                        std::int64_t nowMs) override {
        return Run([&](pqxx::work& tx) -> std::optional<int> {
            if (!tx.exec_prepared("take_login_token", S(address), burst, perMinute, nowMs).empty()) return 0;
            const auto r = tx.exec_prepared("login_tokens", S(address), burst, perMinute, nowMs);
            const double tokens = r.empty() ? 0.0 : r[0][0].as<double>();
            if (perMinute <= 0) return 3600;
            return std::max(1, static_cast<int>(std::ceil((1.0 - tokens) * 60.0 / perMinute)));
        });
    }

    // --- user data -----------------------------------------------------------

    std::map<std::string, UserDataValue> GetUserData(std::int64_t account) override {
        return Read([&](pqxx::transaction_base& tx) {
            std::map<std::string, UserDataValue> out;
            for (const auto& row : tx.exec_prepared("get_user_data", account))
                out.emplace(row[0].as<std::string>(), UserDataValue{row[1].as<std::string>(), row[2].as<std::int64_t>()});
            return out;
        });
    }

    bool SetUserData(std::int64_t account, const std::map<std::string, std::string>& values, std::int64_t nowMs,
                     std::size_t maxKeys) override {
        // Thrown out of the transaction to undo the writes.
        struct TooManyKeys {};
        try {
            WriteUserData(account, values, nowMs, maxKeys, [] { throw TooManyKeys{}; });
            return true;
        } catch (const TooManyKeys&) {
            return false;
        }
    }

    template <class Refuse>
    void WriteUserData(std::int64_t account, const std::map<std::string, std::string>& values, std::int64_t nowMs,
                       std::size_t maxKeys, Refuse refuse) {
        Run([&](pqxx::work& tx) {
            // The account's lock makes "count after the writes" exact when
            // two instances write new keys at once.
            tx.exec_prepared("lock_account", account);
            for (const auto& [key, value] : values) tx.exec_prepared("set_user_data", account, key, value, nowMs);
            const auto count = tx.exec_prepared("count_user_data", account)[0][0].as<std::int64_t>();
            if (static_cast<std::size_t>(count) > maxKeys) refuse();
        });
    }

    // --- statistics and leaderboards ----------------------------------------

    std::vector<StatisticValue> PostStatistics(std::int64_t account, const std::vector<StatisticValue>& values,
                                               std::int64_t nowMs) override {
        // Most posts raise nothing (the game posts 0 on every refresh): look
        // first, in autocommit, and only lock and write when a value would
        // rise. A value only ever rises, so what is read is a true answer.
        std::vector<StatisticValue> current = values;
        const bool raises = Read([&](pqxx::transaction_base& tx) {
            bool any = false;
            for (auto& v : current) {
                const auto r = tx.exec_prepared("get_statistic", account, v.name);
                if (!r.empty() && r[0][0].as<std::int32_t>() >= v.value)
                    v.value = r[0][0].as<std::int32_t>();
                else
                    any = true;
            }
            return any;
        });
        if (!raises) return current;
        return Run([&](pqxx::work& tx) {
            // One post of this player at a time, across every instance: the
            // value read below is the one this transaction replaces.
            tx.exec_prepared("lock_account", account);
            std::vector<StatisticValue> kept;
            BucketDeltas deltas;
            for (const auto& v : values) {
                std::optional<std::int32_t> old;
                if (const auto r = tx.exec_prepared("get_statistic", account, v.name); !r.empty())
                    old = r[0][0].as<std::int32_t>();
                if (old && *old >= v.value) {
                    kept.push_back(StatisticValue{v.name, *old});
                    continue;
                }
                tx.exec_prepared(old ? "update_statistic" : "insert_statistic", account, v.name, v.value, nowMs);
                AddMove(deltas, v.name, old, v.value);
                kept.push_back(v);
            }
            ApplyBuckets(tx, deltas);
            return kept;
        });
    }

    std::vector<LeaderboardEntry> Leaderboard(std::string_view statistic, std::int64_t start, int max) override {
        return Read([&](pqxx::transaction_base& tx) {
            std::vector<LeaderboardEntry> out;
            for (const auto& row : tx.exec_prepared("page", S(statistic), max, start)) {
                LeaderboardEntry e;
                e.position = start + static_cast<std::int64_t>(out.size());
                e.value = row[0].as<std::int32_t>();
                e.playerId = row[1].is_null() ? "" : row[1].as<std::string>();
                e.displayName = row[2].is_null() ? "" : row[2].as<std::string>();
                out.push_back(std::move(e));
            }
            return out;
        });
    }

    std::vector<LeaderboardEntry> LeaderboardAround(std::string_view statistic, std::int64_t account,
                                                    int max) override {
        // One snapshot: the count ahead and the neighbours agree.
        return Run<pqxx::transaction<pqxx::repeatable_read>>([&](pqxx::transaction_base& tx) {
            const std::string name(statistic);
            const auto mine = tx.exec_prepared("get_statistic", account, name);
            if (mine.empty()) return std::vector<LeaderboardEntry>{};
            const RankedRow me{account, mine[0][0].as<std::int32_t>(), mine[0][1].as<std::int64_t>()};
            const std::uint32_t key = RankKey(me.value);
            const auto position =
                tx.exec_prepared("count_ahead", name, BucketOf(key, 3), BucketOf(key, 2), LastBucketInParent(key, 2),
                                 BucketOf(key, 1), LastBucketInParent(key, 1), me.value, LastValueInBucket(key),
                                 me.seq)[0][0]
                    .as<std::int64_t>();
            const int others = max - 1;
            auto neighbours = [&](const char* same, const char* next) {
                std::vector<RankedRow> out;
                if (others <= 0) return out;
                auto collect = [&](const pqxx::result& r) {
                    for (const auto& row : r) {
                        if (out.size() >= static_cast<std::size_t>(others)) break;
                        out.push_back(
                            RankedRow{row[0].as<std::int64_t>(), row[1].as<std::int32_t>(), row[2].as<std::int64_t>()});
                    }
                };
                collect(tx.exec_prepared(same, name, me.value, me.seq, others));
                if (out.size() < static_cast<std::size_t>(others)) collect(tx.exec_prepared(next, name, me.value, others));
                return out;
            };
            const auto above = neighbours("same_ahead", "higher");
            const auto below = neighbours("same_behind", "lower");
            std::size_t takeAbove = std::min<std::size_t>(above.size(), static_cast<std::size_t>(others / 2));
            const std::size_t takeBelow =
                std::min<std::size_t>(below.size(), static_cast<std::size_t>(std::max(0, others)) - takeAbove);
            takeAbove = std::min<std::size_t>(above.size(), static_cast<std::size_t>(std::max(0, others)) - takeBelow);
            std::vector<RankedRow> window;
            for (std::size_t i = takeAbove; i-- > 0;) window.push_back(above[i]);
            window.push_back(me);
            for (std::size_t i = 0; i < takeBelow; ++i) window.push_back(below[i]);

            std::string ids = "{";
            for (const auto& r : window) {
                if (ids.size() > 1) ids += ',';
                ids += std::to_string(r.account);
            }
            ids += '}';
            std::map<std::int64_t, std::pair<std::string, std::string>> names;
            for (const auto& row : tx.exec_prepared("names", ids))
                names.emplace(row[0].as<std::int64_t>(), std::make_pair(row[1].as<std::string>(), row[2].as<std::string>()));
            std::vector<LeaderboardEntry> out;
            const std::int64_t first = position - static_cast<std::int64_t>(takeAbove);
            for (std::size_t i = 0; i < window.size(); ++i) {
                LeaderboardEntry e;
                e.position = first + static_cast<std::int64_t>(i);
                e.value = window[i].value;
                if (auto it = names.find(window[i].account); it != names.end()) {
                    e.playerId = it->second.first;
                    e.displayName = it->second.second;
                }
                out.push_back(std::move(e));
            }
            return out;
        });
    }

    // --- title data ------------------------------------------------------------

    std::map<std::string, std::string> GetTitleData(const std::vector<std::string>& keys) override {
        return Read([&](pqxx::transaction_base& tx) {
            std::map<std::string, std::string> out;
            if (keys.empty()) {
                for (const auto& row : tx.exec_prepared("all_title_data"))
                    out.emplace(row[0].as<std::string>(), row[1].as<std::string>());
                return out;
            }
            for (const auto& key : keys) {
                if (const auto r = tx.exec_prepared("title_data", key); !r.empty())
                    out.emplace(key, r[0][0].as<std::string>());
            }
            return out;
        });
    }

    void SetTitleData(std::string_view key, std::string_view value, std::int64_t nowMs) override {
        Read([&](pqxx::transaction_base& tx) { tx.exec_prepared("set_title_data", S(key), S(value), nowMs); });
    }

    // --- platform game services -------------------------------------------------

    bool CreatePlatformAccount(std::string_view name, const PasswordHash& secret, std::int64_t nowMs) override {
        return InsertNamedHash("insert_platform_account", name, secret, nowMs);
    }

    // Runs the prepared `insert` of a name, a salted hash and the moment;
    // false when the name was taken.
    bool InsertNamedHash(const char* insert, std::string_view name, const PasswordHash& hash, std::int64_t nowMs) {
        return Read([&](pqxx::transaction_base& tx) {
            return tx.exec_prepared(insert, S(name), hash.saltHex, hash.hashHex, hash.iterations, nowMs)
                       .affected_rows() == 1;
        });
    }

    std::optional<PlatformAccount> FindPlatformAccount(std::string_view name) override {
        return Read([&](pqxx::transaction_base& tx) -> std::optional<PlatformAccount> {
            const auto r = tx.exec_prepared("platform_account", S(name));
            if (r.empty()) return std::nullopt;
            return PlatformAccount{
                r[0][0].as<std::int64_t>(), r[0][1].as<std::string>(),
                PasswordHash{r[0][2].as<std::string>(), r[0][3].as<std::string>(), r[0][4].as<int>()}};
        });
    }

    static std::optional<SavedGame> ReadSavedGame(pqxx::transaction_base& tx, std::int64_t platformAccount, const std::string& name) {
        const auto r = tx.exec_prepared("saved_game", platformAccount, name);
        if (r.empty()) return std::nullopt;
        const pqxx::binarystring data(r[0][0]);
        SavedGame g;
        g.data.assign(data.data(), data.data() + data.size());
        g.playedTimeMs = r[0][1].as<std::int64_t>();
        g.description = r[0][2].as<std::string>();
        g.modifiedMs = r[0][3].as<std::int64_t>();
        g.version = r[0][4].as<std::int64_t>();
        return g;
    }

    std::optional<SavedGame> GetSavedGame(std::int64_t platformAccount, std::string_view name) override {
        return Read([&](pqxx::transaction_base& tx) { return ReadSavedGame(tx, platformAccount, S(name)); });
    }

    SavedGameCommitResult CommitSavedGame(std::int64_t platformAccount, std::string_view name,
                                          const SavedGameCommit& commit, std::int64_t nowMs) override {
        return Run([&](pqxx::work& tx) {
            // Commits of one platform account run one after the other across
            // instances, so the rule decides on the copy it replaces.
            tx.exec_prepared("lock_platform_account", platformAccount);
            const std::optional<SavedGame> stored = ReadSavedGame(tx, platformAccount, S(name));
            SavedGameCommitResult result;
            result.outcome = DecideCommit(stored, commit);
            if (result.outcome == CommitOutcome::BaseAhead || result.outcome == CommitOutcome::KeptStored) {
                result.kept = *stored;
                return result;
            }
            result.kept.data = commit.data;
            result.kept.playedTimeMs = commit.playedTimeMs;
            result.kept.description = commit.description;
            result.kept.modifiedMs = nowMs;
            result.kept.version = stored ? stored->version + 1 : 1;
            tx.exec_prepared("put_saved_game", platformAccount, S(name),
                             pqxx::binarystring(result.kept.data.data(), result.kept.data.size()),
                             result.kept.playedTimeMs, result.kept.description, result.kept.modifiedMs,
                             result.kept.version);
            return result;
        });
    }

    double ReportAchievement(std::int64_t platformAccount, std::string_view achievement, double percent,
                             std::int64_t nowMs) override {
        return Run([&](pqxx::work& tx) {
            return tx.exec_prepared("report_achievement", platformAccount, S(achievement), percent, nowMs)[0][0]
                .as<double>();
        });
    }

    // --- operations --------------------------------------------------------------

    // --- the studio console --------------------------------------------------------

    bool CreateStaffUser(std::string_view name, const PasswordHash& password, std::int64_t nowMs) override {
        return InsertNamedHash("insert_staff_user", name, password, nowMs);
    }

    std::optional<StaffUser> FindStaffUser(std::string_view name) override {
        return Read([&](pqxx::transaction_base& tx) { return ReadStaffUser(tx.exec_prepared("staff_user", S(name))); });
    }

    std::optional<StaffUser> FindStaffUserById(std::int64_t id) override {
        return Read([&](pqxx::transaction_base& tx) { return ReadStaffUser(tx.exec_prepared("staff_user_by_id", id)); });
    }

    static std::optional<StaffUser> ReadStaffUser(const pqxx::result& r) {
        if (r.empty()) return std::nullopt;
        return StaffUser{r[0][0].as<std::int64_t>(), r[0][1].as<std::string>(),
                         PasswordHash{r[0][2].as<std::string>(), r[0][3].as<std::string>(), r[0][4].as<int>()}};
    }

    void AppendAudit(const AuditEntry& e) override {
        Read([&](pqxx::transaction_base& tx) {
            tx.exec_prepared("append_audit", e.atMs, e.staff, e.action, e.target, e.before, e.after);
        });
    }

    std::vector<AuditEntry> ListAudit(std::string_view target, std::int64_t beforeId, int max) override {
        return Read([&](pqxx::transaction_base& tx) {
            std::vector<AuditEntry> out;
            for (const auto& row : tx.exec_prepared("list_audit", S(target), beforeId, max))
                out.push_back(AuditEntry{row[0].as<std::int64_t>(), row[1].as<std::int64_t>(), row[2].as<std::string>(),
                                         row[3].as<std::string>(), row[4].as<std::string>(), row[5].as<std::string>(),
                                         row[6].as<std::string>()});
            return out;
        });
    }

    void AddPosts(std::int64_t minuteMs, std::int64_t posts) override {
        Run([&](pqxx::work& tx) {
            tx.exec_prepared("add_posts", minuteMs, posts);
            tx.exec_prepared("drop_old_posts", minuteMs - kPostCountsKeptMs);
        });
    }

    ConsoleCounts Counts(std::int64_t newSinceMs, std::int64_t activeSinceMs, std::int64_t postsSinceMs) override {
        return Read([&](pqxx::transaction_base& tx) {
            const auto r = tx.exec_prepared("console_counts", newSinceMs, activeSinceMs, postsSinceMs);
            return ConsoleCounts{r[0][0].as<std::int64_t>(), r[0][1].as<std::int64_t>(), r[0][2].as<std::int64_t>(),
                                 r[0][3].as<std::int64_t>()};
        });
    }

    std::vector<Account> SearchAccounts(std::string_view text, std::size_t limit) override {
        return Read([&](pqxx::transaction_base& tx) {
            std::vector<Account> out;
            for (const auto& row :
                 tx.exec_prepared("search_accounts", S(text), ContainsPattern(text), static_cast<std::int64_t>(limit)))
                out.push_back(ReadAccount(row));
            return out;
        });
    }

    std::vector<PlayerStatistic> PlayerStatistics(std::int64_t account) override {
        return Read([&](pqxx::transaction_base& tx) {
            std::vector<PlayerStatistic> out;
            for (const auto& row : tx.exec_prepared("player_statistics", account))
                out.push_back(
                    PlayerStatistic{row[0].as<std::string>(), row[1].as<std::int32_t>(), row[2].as<std::int64_t>()});
            return out;
        });
    }

    HealthReport Health() override {
        HealthReport report;
        try {
            report.schemaVersion = Read([&](pqxx::transaction_base& tx) { return tx.exec_prepared("schema_version")[0][0].as<int>(); });
            report.ok = report.schemaVersion == PgSchemaVersion();
            report.detail = report.ok ? "ok" : "unexpected schema version";
        } catch (const std::exception& e) {
            report.ok = false;
            report.detail = e.what();
        }
        return report;
    }

    void BulkLoad(std::string_view statistic, const std::vector<BulkPlayer>& players, std::int64_t nowMs) override {
        Run([&](pqxx::work& tx) {
            const std::string name(statistic);
            BucketDeltas deltas;
            for (const auto& p : players) {
                const auto id =
                    tx.exec_prepared("bulk_account", p.playerId, p.customId, p.displayName, nowMs)[0][0].as<std::int64_t>();
                tx.exec_prepared("bulk_statistic", id, name, p.value, nowMs);
                AddMove(deltas, name, std::nullopt, p.value);
            }
            ApplyBuckets(tx, deltas);
        });
    }

private:
    // The subject's row lock comes first: two logins of one player on two
    // instances keep created_ms strictly rising and the newest eight.
    static void InsertTicket(pqxx::work& tx, TicketKind kind, std::string_view hash, std::int64_t subject,
                             std::int64_t nowMs) {
        tx.exec_prepared(kind == TicketKind::Session ? "lock_account" : "lock_platform_account", subject);
        const int k = static_cast<int>(kind);
        tx.exec_prepared("insert_ticket", S(hash), k, subject, nowMs);
        tx.exec_prepared("drop_old_tickets", subject, k, kTicketsPerSubject - 1);
    }

    Pool pool_;
};

} // namespace

bool IsPostgresUrl(std::string_view database) {
    return database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0;
}

std::string DatabaseForLog(const std::string& database) {
    if (!IsPostgresUrl(database)) return database;
    // scheme://user:password@host…: drop ":password".
    const auto authority = database.find("://") + 3;
    const auto at = database.find('@', authority);
    const auto slash = database.find('/', authority);
    if (at == std::string::npos || (slash != std::string::npos && slash < at)) return database;
    const auto colon = database.find(':', authority);
    if (colon == std::string::npos || colon > at) return database;
    return database.substr(0, colon) + database.substr(at);
}

std::unique_ptr<Store> OpenPgStore(const std::string& url, PgOptions options) {
    return std::make_unique<PgStore>(url, options);
}

std::unique_ptr<Store> OpenStore(const std::string& database, SqliteOptions sqlite, std::size_t poolSize) {
    if (IsPostgresUrl(database)) return OpenPgStore(database, PgOptions{poolSize});
    return OpenSqliteStore(database, sqlite);
}

} // namespace dls
