// SqliteStore — the embedded Store: one SQLite file in WAL mode.
//
// Reads run on a pool of reader connections, at most one per core (WAL lets
// them see the last commit while the writer works); writes go through
// GroupCommit. Each read is one statement or one read transaction. The top
// of every board and the tickets in use are also kept in memory
// (ReadCache.h), brought in step by the writer after each commit and before
// it answers; writes by other processes on the same file (the
// administration commands) are noticed through the generation counter
// within SqliteOptions::foreignWriteCheck.
#include "server/ConnectionPool.h"
#include "server/GroupCommit.h"
#include "server/Log.h"
#include "server/RankBuckets.h"
#include "server/ReadCache.h"
#include "server/SavedGameRule.h"
#include "server/SqliteDb.h"
#include "server/SqliteSchema.h"
#include "server/Store.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <thread>
#include <atomic>
#include <map>
#include <optional>
#include <mutex>
#include <vector>

namespace dls {
namespace {

// More readers than cores only queue on SQLite's shared locks: past that
// many, a caller waits for a connection to come back. A small page cache
// each (1 MiB, not 2): the readers are many, the operating system caches the
// file for all of them, and the hottest reads come from ReadCache anyway.
using ReaderPool = ConnectionPool<SqliteConnection>;

ReaderPool::Connect OpenReader(std::string path, int busyTimeoutMs) {
    return [path = std::move(path), busyTimeoutMs] {
        auto db = std::make_unique<SqliteConnection>(path, busyTimeoutMs);
        db->Exec("PRAGMA query_only=1; PRAGMA cache_size=-1024");
        return db;
    };
}

// Several statements that must see one snapshot: one read transaction.
class ReadTransaction {
public:
    // A plain BEGIN is deferred: the snapshot is fixed by the first SELECT, not here. Later
    // statements on this connection read that same state until the COMMIT in the destructor, even
    // if the writer commits in between.
    explicit ReadTransaction(SqliteConnection& db) : db_(db) { db_.Exec("BEGIN"); }
    ~ReadTransaction() {
        // An exception that left the destructor would end the process, so a failed COMMIT is
        // swallowed.
        try {
            db_.Exec("COMMIT");
        } catch (...) {
            // A read transaction has nothing to keep; the connection resets.
        }
    }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    SqliteConnection& db_;
};

// Reads the current row by position, so these numbers must follow the order of
// DLS_ACCOUNT_COLUMNS; a column put into the middle of that list shifts the ones after it. The
// caller must have had true from Step() first.
Account ReadAccount(SqliteQuery& q) {
    Account a;
    a.id = q.Int(0);
    a.playerId = q.Text(1);
    a.customId = q.Text(2);
    a.displayName = q.Text(3);
    a.banned = q.Int(4) != 0;
    a.scoreAdd = static_cast<std::int32_t>(q.Int(5));
    a.flagsUpdatedMs = q.Int(6);
    a.createdMs = q.Int(7);
    a.lastSeenMs = q.Int(8);
    return a;
}

// A macro rather than a string variable, so that the compiler joins it with the literals around
// it. The result is one literal with a fixed address, as the statement cache needs.
#define DLS_ACCOUNT_COLUMNS "id, player_id, custom_id, display_name, banned, score_add, flags_updated_ms, created_ms, last_seen_ms"

// One ranked row before the display names are filled in.
struct RankedRow {
    std::int64_t account;
    std::int32_t value;
    // Orders entries of equal value: the lower number reached the value earlier and ranks ahead.
    std::int64_t seq;
};

// Thrown inside SetUserData's job to undo it; turned into `false` there.
struct TooManyKeys : StoreError {
    // The type is what matters: SetUserData catches this one and lets other store errors through
    // to its caller.
    TooManyKeys() : StoreError("too many user-data keys") {}
};

// Callers read through readers_ and hand changes to writer_ as jobs. A job that alters something
// kept in memory notes it in pending_, and the two commit hooks turn the notes into a generation
// bump inside the transaction and cache drops after it. A separate thread copies the WAL back into
// the database. A new write method that touches tickets, board rows or display names must
// therefore mark pending_ or, like TouchTicket, update the cache itself; otherwise old answers
// stay in memory.
class SqliteStore final : public Store {
public:
    SqliteStore(const std::string& path, SqliteOptions options)
        : readers_(std::max(2u, std::thread::hardware_concurrency()), OpenReader(path, options.busyTimeoutMs)),
          foreignCheckMs_(options.foreignWriteCheck.count()) {
        // The order of this body matters. The tables must exist before the counter row is added,
        // the row before the generation is read, and the generation must be known before the first
        // batch is compared with it. The checkpoint thread starts last, because an exception after
        // its start would destroy a running std::thread, which ends the process.
        auto writer = std::make_unique<SqliteConnection>(path, options.busyTimeoutMs);
        MigrateSqlite(*writer);
        writer->Exec("INSERT OR IGNORE INTO counters (name, value) VALUES ('cache_generation', 0)");
        // Checkpoints run on their own thread (below), so no commit waits for
        // pages to be copied into the database and synced.
        writer->Exec("PRAGMA wal_autocheckpoint=0");
        // Starts from the file's number rather than 0; otherwise this store's first bump would
        // look like a write by another process and empty the cache.
        knownGeneration_ = ReadGeneration(*writer);
        GroupCommit::Hooks hooks;
        hooks.beforeCommit = [this](SqliteConnection& db) { BeforeCommit(db); };
        hooks.afterCommit = [this](bool committed) { AfterCommit(committed); };
        writer_ = std::make_unique<GroupCommit>(std::move(writer), std::move(hooks));
        checkpointer_ = std::thread([this, path, timeout = options.busyTimeoutMs] { Checkpoints(path, timeout); });
    }

    ~SqliteStore() override { Close(); }

    // Stops the writer, then the checkpoint thread, then the readers. The destructor calls this
    // again after an explicit Close, and joinable() keeps the second call from joining a finished
    // thread.
    void Close() override {
        if (writer_) writer_->Stop();
        {
            std::lock_guard lock(checkpointMutex_);
            // Set under the mutex because the thread tests it under the same mutex. Without that,
            // the change could fall between its test and its sleep, and the wake-up would be lost
            // for that round.
            closing_ = true;
        }
        checkpointWake_.notify_all();
        if (checkpointer_.joinable()) checkpointer_.join();
        readers_.Close();
    }

    // Every 100 ms: a passive checkpoint, which copies what no reader still
    // needs and never blocks the writer. The last connection to close
    // checkpoints the rest and removes the WAL.
    void Checkpoints(const std::string& path, int busyTimeoutMs) {
        // Opened in the first round and dropped after a failure, so the next round begins with a
        // fresh connection. It belongs to the thread and closes when the thread ends, which Close
        // waits for before it closes the readers.
        std::unique_ptr<SqliteConnection> db;
        std::unique_lock lock(checkpointMutex_);
        // wait_for returns the predicate's value: false after 100 ms without a close starts a
        // round, true ends the loop. The mutex is free while pages are copied, so Close can set
        // closing_ during a checkpoint; it then waits for that checkpoint in join().
        while (!checkpointWake_.wait_for(lock, std::chrono::milliseconds(100), [&] { return closing_; })) {
            lock.unlock();
            try {
                if (!db) db = std::make_unique<SqliteConnection>(path, busyTimeoutMs);
                db->CheckpointPassive();
            } catch (const std::exception& e) {
                Log::Warning(std::string("checkpoint: ") + e.what());
                db.reset();
            }
            lock.lock();
        }
    }

    // --- accounts and tickets ---------------------------------------------

    std::optional<LoginOutcome> LoginCustomId(std::string_view customId, bool create, std::string_view newPlayerId,
                                              std::string_view ticketHash, std::int64_t nowMs) override {
        // Lookup, insert, ticket and last-seen time form one job. Two first logins with the same
        // custom id therefore cannot both create an account: the job that runs second finds the
        // row of the first. A known custom id keeps its stored player id, and newPlayerId goes
        // unused.
        return writer_->Run([&](SqliteConnection& db) -> std::optional<LoginOutcome> {
            LoginOutcome out;
            {
                auto q = db.Query("SELECT id, player_id FROM accounts WHERE custom_id = ?1");
                q.Bind(1, customId);
                if (q.Step()) {
                    out.account = q.Int(0);
                    out.playerId = q.Text(1);
                }
            }
            // SQLite numbers these rows from 1, so 0 still standing here means the lookup found
            // nothing. With `create` false the job ends without having written.
            if (out.account == 0) {
                if (!create) return std::nullopt;
                auto q = db.Query("INSERT INTO accounts (player_id, custom_id, created_ms) VALUES (?1, ?2, ?3)");
                q.Bind(1, newPlayerId).Bind(2, customId).Bind(3, nowMs).Run();
                out.account = LastId(db);
                out.playerId = std::string(newPlayerId);
                out.newlyCreated = true;
            }
            InsertTicket(db, TicketKind::Session, ticketHash, out.account, nowMs);
            // A clock that steps back must not lower the time: with 5000 stored and nowMs 4800,
            // max() keeps 5000.
            db.Query("UPDATE accounts SET last_seen_ms = max(last_seen_ms, ?2) WHERE id = ?1")
                .Bind(1, out.account)
                .Bind(2, nowMs)
                .Run();
            return out;
        });
    }

    std::optional<Account> FindAccount(std::int64_t id) override {
        auto db = readers_.Acquire();
        auto q = db->Query("SELECT " DLS_ACCOUNT_COLUMNS " FROM accounts WHERE id = ?1");
        q.Bind(1, id);
        if (!q.Step()) return std::nullopt;
        return ReadAccount(q);
    }

    std::optional<Account> FindAccountByAnyId(std::string_view id) override {
        auto db = readers_.Acquire();
        auto q = db->Query("SELECT " DLS_ACCOUNT_COLUMNS " FROM accounts WHERE player_id = ?1 OR custom_id = ?1");
        q.Bind(1, id);
        if (!q.Step()) return std::nullopt;
        return ReadAccount(q);
    }

    std::vector<Account> ListAccounts(std::size_t limit) override {
        auto db = readers_.Acquire();
        auto q = db->Query("SELECT " DLS_ACCOUNT_COLUMNS " FROM accounts ORDER BY id LIMIT ?1");
        // LIMIT is a signed 64-bit number. The largest 64-bit size_t becomes -1 here, which SQLite
        // reads as no limit.
        q.Bind(1, static_cast<std::int64_t>(limit));
        std::vector<Account> out;
        while (q.Step()) out.push_back(ReadAccount(q));
        return out;
    }

    void SetDisplayName(std::int64_t account, std::string_view name) override {
        writer_->Run([&](SqliteConnection& db) {
            db.Query("UPDATE accounts SET display_name = ?2 WHERE id = ?1").Bind(1, account).Bind(2, name).Run();
            // One account can stand on several boards, and the job does not look up which, so the
            // kept boards are all dropped.
            pending_.allBoards = true; // names show on every board
            pending_.any = true;
        });
    }

    // pending_ stays untouched because the ban is part of neither a board entry nor a ticket
    // record. Account reads go to the database and see the change once it is committed.
    void SetBan(std::int64_t account, bool banned, std::int64_t nowMs) override {
        writer_->Run([&](SqliteConnection& db) {
            db.Query("UPDATE accounts SET banned = ?2, flags_updated_ms = ?3 WHERE id = ?1")
                .Bind(1, account)
                .Bind(2, std::int64_t{banned ? 1 : 0})
                .Bind(3, nowMs)
                .Run();
        });
    }

    void SetScoreAdd(std::int64_t account, std::int32_t scoreAdd, std::int64_t nowMs) override {
        writer_->Run([&](SqliteConnection& db) {
            db.Query("UPDATE accounts SET score_add = ?2, flags_updated_ms = ?3 WHERE id = ?1")
                .Bind(1, account)
                .Bind(2, std::int64_t{scoreAdd})
                .Bind(3, nowMs)
                .Run();
        });
    }

    void CreateTicket(TicketKind kind, std::string_view hash, std::int64_t subject, std::int64_t nowMs) override {
        writer_->Run([&](SqliteConnection& db) { InsertTicket(db, kind, hash, subject, nowMs); });
    }

    // Looks in memory first and in the database on a miss. A hash with no row is not remembered,
    // so an unknown ticket that misses in memory costs a query each time. The SQL tests the kind
    // as well, so a session's hash does not pass as a platform ticket.
    std::optional<TicketRecord> FindTicket(TicketKind kind, std::string_view hash) override {
        CheckForeignWrites();
        if (auto kept = cache_.FindTicket(kind, hash)) return kept;
        // Taken before the row is read, so StoreTicket is given an epoch no newer than the row.
        // Taken afterwards, it would say nothing about a drop that came between the read and the
        // store.
        const auto epoch = cache_.Epoch();
        auto db = readers_.Acquire();
        auto q = db->Query("SELECT subject, last_used_ms, created_ms FROM tickets WHERE hash = ?1 AND kind = ?2");
        q.Bind(1, hash).Bind(2, static_cast<std::int64_t>(kind));
        if (!q.Step()) return std::nullopt;
        const TicketRecord found{q.Int(0), q.Int(1), q.Int(2)};
        cache_.StoreTicket(kind, hash, found, epoch);
        return found;
    }

    // Uses no database connection. An empty result means "not known here", not "no such ticket":
    // it is also the answer while a foreign-write check is due, because that check needs the
    // database and another process may have deleted the kept ticket.
    std::optional<TicketRecord> FindTicketInMemory(TicketKind kind, std::string_view hash) override {
        if (ForeignCheckDue()) return std::nullopt;
        return cache_.FindTicket(kind, hash);
    }

    std::optional<std::uint64_t> TopVersion(std::string_view statistic) override {
        // As in FindTicketInMemory, a version that may be out of date is withheld until a check
        // has been made.
        if (ForeignCheckDue()) return std::nullopt;
        return cache_.TopVersion(statistic);
    }

    void TouchTicket(std::string_view hash, std::int64_t nowMs) override {
        writer_->Run([&](SqliteConnection& db) {
            db.Query("UPDATE tickets SET last_used_ms = max(last_used_ms, ?2) WHERE hash = ?1")
                .Bind(1, hash)
                .Bind(2, nowMs)
                .Run();
            // The test for kind 0 matters because subjects of the two kinds are numbered in
            // different tables. Without it, a platform ticket with subject 7 would mark player
            // account 7 as seen.
            db.Query(
                  "UPDATE accounts SET last_seen_ms = max(last_seen_ms, ?2) "
                  "WHERE id = (SELECT subject FROM tickets WHERE hash = ?1 AND kind = 0)")
                .Bind(1, hash)
                .Bind(2, nowMs)
                .Run();
        });
        // The kept ticket is changed directly, not through pending_. Touching a ticket thus causes
        // no generation bump, and other processes do not empty their caches over it. The line runs
        // after the job, so a failed write that throws leaves the kept time as it was.
        cache_.TouchTicket(hash, nowMs);
    }

    void DeleteTicket(std::string_view hash) override {
        // Waited for: a sign-out must be over when it is answered.
        writer_->Run([this, hash = std::string(hash)](SqliteConnection& db) {
            db.Query("DELETE FROM tickets WHERE hash = ?1").Bind(1, hash).Run();
            // Noted without asking whether a row was deleted; an unknown hash costs one needless
            // generation bump.
            pending_.tickets.push_back(hash);
            pending_.any = true;
        });
    }

    void DeleteTicketsIdleBefore(std::int64_t cutoffMs) override {
        // The cutoff is captured by value because Post does not wait: the job may run after this
        // call has returned.
        writer_->Post([this, cutoffMs](SqliteConnection& db) {
            db.Query("DELETE FROM tickets WHERE last_used_ms < ?1").Bind(1, cutoffMs).Run();
            // Several clean-ups can land in one batch. The highest cutoff covers the lower ones:
            // 1000 followed by 2000 leaves 2000. The SQL test is strict, so a ticket last used
            // exactly at the cutoff stays.
            pending_.idleCutoffMs = std::max(pending_.idleCutoffMs.value_or(cutoffMs), cutoffMs);
            pending_.any = true;
        });
    }

    // --- user data -----------------------------------------------------------

    std::map<std::string, UserDataValue> GetUserData(std::int64_t account) override {
        auto db = readers_.Acquire();
        auto q = db->Query("SELECT key, value, updated_ms FROM user_data WHERE account = ?1");
        q.Bind(1, account);
        std::map<std::string, UserDataValue> out;
        while (q.Step()) out.emplace(q.Text(0), UserDataValue{q.Text(1), q.Int(2)});
        return out;
    }

    // False means that the key limit was passed and nothing was stored. The limit is reported by
    // an exception because leaving the job with a plain `return false` would keep the rows it had
    // already written.
    bool SetUserData(std::int64_t account, const std::map<std::string, std::string>& values, std::int64_t nowMs,
                     std::size_t maxKeys) override {
        try {
            return WriteUserData(account, values, nowMs, maxKeys);
        } catch (const TooManyKeys&) {
            return false;
        }
    }

    bool WriteUserData(std::int64_t account, const std::map<std::string, std::string>& values, std::int64_t nowMs,
                       std::size_t maxKeys) {
        return writer_->Run([&](SqliteConnection& db) {
            for (const auto& [key, value] : values) {
                db.Query(
                      "INSERT INTO user_data (account, key, value, updated_ms) VALUES (?1, ?2, ?3, ?4) "
                      "ON CONFLICT (account, key) DO UPDATE SET value = excluded.value, updated_ms = "
                      "excluded.updated_ms")
                    .Bind(1, account)
                    .Bind(2, key)
                    .Bind(3, value)
                    .Bind(4, nowMs)
                    .Run();
            }
            // Counted after the upserts, so overwriting a key uses up no room. With 9 keys stored
            // and maxKeys 10, one old and one new key give 10 and pass; two new keys give 11 and
            // undo the whole call, including changes to old keys.
            auto count = db.Query("SELECT count(*) FROM user_data WHERE account = ?1");
            count.Bind(1, account);
            count.Step();
            // Throwing rolls this job's savepoint back: nothing is written.
            if (static_cast<std::size_t>(count.Int(0)) > maxKeys) throw TooManyKeys();
            return true;
        });
    }

    // --- statistics and leaderboards ----------------------------------------

    std::vector<StatisticValue> PostStatistics(std::int64_t account, const std::vector<StatisticValue>& values,
                                               std::int64_t nowMs) override {
        // Most posts don't raise anything (the game posts 0 on every refresh),
        // so look first and only queue a write when some value would rise.
        std::vector<StatisticValue> current = values;
        bool raises = false;
        {
            auto db = readers_.Acquire();
            for (auto& v : current) {
                auto q = db->Query("SELECT value FROM statistics WHERE account = ?1 AND name = ?2");
                q.Bind(1, account).Bind(2, v.name);
                // With 50 stored, a post of 40 or 50 is answered with 50 and needs no write, while
                // 60 sets `raises`. A missing row sets it too, so a player's first post is stored
                // even when it is 0. An equal value is no rise, which keeps the earlier seq and
                // with it the better rank.
                if (q.Step() && q.Int(0) >= v.value)
                    v.value = static_cast<std::int32_t>(q.Int(0));
                else
                    raises = true;
            }
        }
        // When nothing rises, `current` already holds the stored values and is the answer.
        // Otherwise it is discarded and the job builds its own answer, because another post may be
        // written before the job runs.
        if (!raises) return current;
        return writer_->Run([&](SqliteConnection& db) {
            std::vector<StatisticValue> kept;
            // The SELECT below sees what this job has already written, so a name listed twice is
            // handled in turn: 60 then 55 over a stored 50 stores 60 and reports 60 for both.
            for (const auto& v : values) {
                // Re-read under the write lock: a value only ever rises.
                std::optional<std::int32_t> old;
                {
                    auto q = db.Query("SELECT value FROM statistics WHERE account = ?1 AND name = ?2");
                    q.Bind(1, account).Bind(2, v.name);
                    if (q.Step()) old = static_cast<std::int32_t>(q.Int(0));
                }
                if (old && *old >= v.value) {
                    kept.push_back(StatisticValue{v.name, *old});
                    continue;
                }
                // A later rise takes a higher number and so ranks behind earlier ones of the same
                // value. UPDATE with RETURNING raises the counter and yields the new number in one
                // statement, and the inner scope resets that statement before the next entry needs
                // it.
                std::int64_t seq = 0;
                {
                    auto q =
                        db.Query("UPDATE counters SET value = value + 1 WHERE name = 'statistic_seq' RETURNING value");
                    if (!q.Step()) throw StoreError("statistic counter missing");
                    seq = q.Int(0);
                }
                if (old) {
                    db.Query(
                          "UPDATE statistics SET value = ?3, seq = ?4, updated_ms = ?5 "
                          "WHERE account = ?1 AND name = ?2")
                        .Bind(1, account)
                        .Bind(2, v.name)
                        .Bind(3, std::int64_t{v.value})
                        .Bind(4, seq)
                        .Bind(5, nowMs)
                        .Run();
                } else {
                    db.Query(
                          "INSERT INTO statistics (account, name, value, seq, updated_ms) "
                          "VALUES (?1, ?2, ?3, ?4, ?5)")
                        .Bind(1, account)
                        .Bind(2, v.name)
                        .Bind(3, std::int64_t{v.value})
                        .Bind(4, seq)
                        .Bind(5, nowMs)
                        .Run();
                }
                // Runs in the same transaction as the row itself. If row and bucket counts drifted
                // apart, CountAhead would give wrong positions. An empty `old` stands for a new
                // entry, which has no earlier bucket to leave.
                MoveInBuckets(db, v.name, old, v.value);
                pending_.raises.emplace_back(v.name, v.value);
                pending_.any = true;
                kept.push_back(v);
            }
            return kept;
        });
    }

    std::vector<LeaderboardEntry> Leaderboard(std::string_view statistic, std::int64_t start, int max) override {
        // A request that reaches past the kept top goes straight to the database and leaves the
        // cache alone. If kTopEntries were 100, start 95 with max 10 would give 105 and take this
        // path, while start 90 would still be served from the top.
        if (start + max > ReadCache::kTopEntries) return Page(statistic, start, max);
        // The top everyone reads comes from memory; a miss reads the whole
        // kept top once.
        CheckForeignWrites();
        if (auto kept = cache_.Top(statistic, start, max)) return std::move(*kept);
        // Taken before the rows are read, for the same reason as in FindTicket.
        const auto epoch = cache_.Epoch();
        auto top = Page(statistic, 0, ReadCache::kTopEntries);
        cache_.StoreTop(std::string(statistic), top, epoch);
        // Both ends are cut to the rows that exist. With 3 rows, start 2 and max 10 give from = 2
        // and to = 3, so one entry; start 5 gives from = to = 3 and an empty list instead of
        // iterators past the end.
        const auto from = std::min(top.size(), static_cast<std::size_t>(start));
        const auto to = std::min(top.size(), from + static_cast<std::size_t>(max));
        return std::vector<LeaderboardEntry>(top.begin() + static_cast<std::ptrdiff_t>(from),
                                             top.begin() + static_cast<std::ptrdiff_t>(to));
    }

    // One statement: the ranked rows with their names.
    std::vector<LeaderboardEntry> Page(std::string_view statistic, std::int64_t start, int max) {
        auto db = readers_.Acquire();
        // The order is that of the index statistics_rank, so rows can be read in rank order
        // without a sort. OFFSET still steps over the rows before it, so a high start costs more.
        // The LEFT JOIN keeps a row whose account is missing, with empty names, which leaves the
        // positions unbroken.
        auto q = db->Query(
            "SELECT s.value, a.player_id, a.display_name FROM statistics s LEFT JOIN accounts a ON a.id = s.account "
            "WHERE s.name = ?1 ORDER BY s.value DESC, s.seq ASC LIMIT ?2 OFFSET ?3");
        q.Bind(1, statistic).Bind(2, std::int64_t{max}).Bind(3, start);
        std::vector<LeaderboardEntry> out;
        while (q.Step()) {
            LeaderboardEntry e;
            // Computed before the push, while out.size() is still this row's index: the third row
            // of a page that starts at 20 gets 22. Positions count from 0.
            e.position = start + static_cast<std::int64_t>(out.size());
            e.value = static_cast<std::int32_t>(q.Int(0));
            e.playerId = q.Text(1);
            e.displayName = q.Text(2);
            out.push_back(std::move(e));
        }
        return out;
    }

    // Builds a window of up to `max` rows (at least 1) round the player: the position from the
    // bucket counts, the neighbours on both sides, then the names. The statements share one
    // snapshot; otherwise a commit between the count and the neighbour reads could shift the
    // position against the rows. A player without an entry gets an empty list.
    std::vector<LeaderboardEntry> LeaderboardAround(std::string_view statistic, std::int64_t account,
                                                    int max) override {
        auto db = readers_.Acquire();
        ReadTransaction snapshot(*db);
        RankedRow me{};
        {
            auto q = db->Query("SELECT value, seq FROM statistics WHERE account = ?1 AND name = ?2");
            q.Bind(1, account).Bind(2, statistic);
            if (!q.Step()) return {};
            me = RankedRow{account, static_cast<std::int32_t>(q.Int(0)), q.Int(1)};
        }
        const std::int64_t position = CountAhead(*db, statistic, me);
        const int others = max - 1;
        // Rows just above (nearest first) and just below, up to `others` each.
        std::vector<RankedRow> above = Neighbours(*db, statistic, me, others, true);
        std::vector<RankedRow> below = Neighbours(*db, statistic, me, others, false);
        // Centre the player: half the others above, the rest below, and when
        // one side runs short the other side fills the window.
        std::size_t takeAbove = std::min<std::size_t>(above.size(), static_cast<std::size_t>(others / 2));
        // With max 11 there are 10 others. Ten above and one below: takeAbove starts at 5,
        // takeBelow becomes 1, and takeAbove then grows to 9. Two above and ten below: 2, then 8,
        // then 2 again. Both windows hold 11 rows with the player. An odd count puts the extra row
        // below: 5 others split into 2 and 3.
        const std::size_t takeBelow = std::min<std::size_t>(below.size(), static_cast<std::size_t>(others) - takeAbove);
        takeAbove = std::min<std::size_t>(above.size(), static_cast<std::size_t>(others) - takeBelow);

        std::vector<RankedRow> window;
        // `above` runs from nearest to farthest, so it is walked backwards to put the best rank
        // first. The test comes before the decrement, so the body sees takeAbove - 1 down to 0 and
        // the unsigned index is not used after it wraps.
        for (std::size_t i = takeAbove; i-- > 0;) window.push_back(above[i]);
        window.push_back(me);
        for (std::size_t i = 0; i < takeBelow; ++i) window.push_back(below[i]);
        // The window begins takeAbove places before the player: position 20 with 5 rows above
        // starts at 15.
        return Named(*db, window, position - static_cast<std::int64_t>(takeAbove));
    }

    // --- title data ------------------------------------------------------------

    std::map<std::string, std::string> GetTitleData(const std::vector<std::string>& keys) override {
        auto db = readers_.Acquire();
        std::map<std::string, std::string> out;
        // An empty list of keys asks for the whole table.
        if (keys.empty()) {
            auto q = db->Query("SELECT key, value FROM title_data");
            while (q.Step()) out.emplace(q.Text(0), q.Text(1));
            return out;
        }
        // A key without a row is left out of the map, so the caller can tell it from a key with an
        // empty value. The query object lives for one turn of the loop, which frees the cached
        // statement before the same SQL is asked for again.
        for (const auto& key : keys) {
            auto q = db->Query("SELECT value FROM title_data WHERE key = ?1");
            q.Bind(1, key);
            if (q.Step()) out.emplace(key, q.Text(0));
        }
        return out;
    }

    // No note in pending_ is needed, because GetTitleData reads from the database on each call.
    void SetTitleData(std::string_view key, std::string_view value, std::int64_t nowMs) override {
        writer_->Run([&](SqliteConnection& db) {
            db.Query(
                  "INSERT INTO title_data (key, value, updated_ms) VALUES (?1, ?2, ?3) "
                  "ON CONFLICT (key) DO UPDATE SET value = excluded.value, updated_ms = excluded.updated_ms")
                .Bind(1, key)
                .Bind(2, value)
                .Bind(3, nowMs)
                .Run();
        });
    }

    // --- platform game services -------------------------------------------------

    bool CreatePlatformAccount(std::string_view name, const PasswordHash& secret, std::int64_t nowMs) override {
        return InsertNamedHash(
            "INSERT INTO platform_accounts (name, secret_salt, secret_hash, iterations, created_ms) "
            "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (name) DO NOTHING",
            name, secret, nowMs);
    }

    // Runs `insert` (a name, a salted hash and the moment, ?1 to ?5, doing
    // nothing on a taken name); false when the name was taken.
    bool InsertNamedHash(const char* insert, std::string_view name, const PasswordHash& hash, std::int64_t nowMs) {
        // `insert` goes into the statement cache by address, so it must be a string literal, as it
        // is in both callers.
        return writer_->Run([&](SqliteConnection& db) {
            db.Query(insert)
                .Bind(1, name)
                .Bind(2, hash.saltHex)
                .Bind(3, hash.hashHex)
                .Bind(4, std::int64_t{hash.iterations})
                .Bind(5, nowMs)
                .Run();
            // ON CONFLICT DO NOTHING is not an error, so the row count is what shows a taken name:
            // 1 for a new row, 0 for none. It must be read before this connection changes other
            // rows.
            return db.Changes() == 1;
        });
    }

    std::optional<PlatformAccount> FindPlatformAccount(std::string_view name) override {
        auto db = readers_.Acquire();
        auto q =
            db->Query("SELECT id, name, secret_salt, secret_hash, iterations FROM platform_accounts WHERE name = ?1");
        q.Bind(1, name);
        if (!q.Step()) return std::nullopt;
        return PlatformAccount{q.Int(0), q.Text(1), PasswordHash{q.Text(2), q.Text(3), static_cast<int>(q.Int(4))}};
    }

    std::optional<SavedGame> GetSavedGame(std::int64_t platformAccount, std::string_view name) override {
        auto db = readers_.Acquire();
        return ReadSavedGame(*db, platformAccount, name);
    }

    SavedGameCommitResult CommitSavedGame(std::int64_t platformAccount, std::string_view name,
                                          const SavedGameCommit& commit, std::int64_t nowMs) override {
        // The stored save is read inside the write job, not through a reader, so no other commit
        // can come between the decision and the write that follows from it.
        return writer_->Run([&](SqliteConnection& db) {
            const std::optional<SavedGame> stored = ReadSavedGame(db, platformAccount, name);
            SavedGameCommitResult result;
            result.outcome = DecideCommit(stored, commit);
            // Both outcomes leave the table as it is and hand the stored save back to the caller.
            // They rest on a save being present, since `stored` is read here without a test.
            if (result.outcome == CommitOutcome::BaseAhead || result.outcome == CommitOutcome::KeptStored) {
                result.kept = *stored;
                return result;
            }
            result.kept.data = commit.data;
            result.kept.playedTimeMs = commit.playedTimeMs;
            result.kept.description = commit.description;
            result.kept.modifiedMs = nowMs;
            // The first save gets version 1 and an accepted commit adds one, so a stored 4 becomes
            // 5. The count is kept per platform account and name.
            result.kept.version = stored ? stored->version + 1 : 1;
            db.Query(
                  "INSERT INTO saved_games (platform_account, name, data, played_time_ms, description, modified_ms, "
                  "version) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT (platform_account, name) DO UPDATE SET "
                  "data = excluded.data, played_time_ms = excluded.played_time_ms, description = excluded.description, "
                  "modified_ms = excluded.modified_ms, version = excluded.version")
                .Bind(1, platformAccount)
                .Bind(2, name)
                .BindBlob(3, result.kept.data)
                .Bind(4, result.kept.playedTimeMs)
                .Bind(5, result.kept.description)
                .Bind(6, result.kept.modifiedMs)
                .Bind(7, result.kept.version)
                .Run();
            return result;
        });
    }

    double ReportAchievement(std::int64_t platformAccount, std::string_view achievement, double percent,
                             std::int64_t nowMs) override {
        return writer_->Run([&](SqliteConnection& db) {
            // The WHERE clause lets a report through if it is higher than the stored percentage.
            // With 60 stored, a report of 40 changes nothing, and an equal report does not touch
            // updated_ms either.
            db.Query(
                  "INSERT INTO achievements (platform_account, achievement, percent, updated_ms) "
                  "VALUES (?1, ?2, ?3, ?4) ON CONFLICT (platform_account, achievement) DO UPDATE SET "
                  "percent = excluded.percent, updated_ms = excluded.updated_ms WHERE excluded.percent > percent")
                .Bind(1, platformAccount)
                .Bind(2, achievement)
                .Bind(3, percent)
                .Bind(4, nowMs)
                .Run();
            // Read back because the statement above may have kept the old value: a report of 40
            // over a stored 60 is answered with 60.
            auto q = db.Query("SELECT percent FROM achievements WHERE platform_account = ?1 AND achievement = ?2");
            q.Bind(1, platformAccount).Bind(2, achievement);
            q.Step();
            return q.Real(0);
        });
    }

    // --- the studio console --------------------------------------------------------

    bool CreateStaffUser(std::string_view name, const PasswordHash& password, std::int64_t nowMs) override {
        return InsertNamedHash(
            "INSERT INTO staff_users (name, password_salt, password_hash, iterations, created_ms) "
            "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (name) DO NOTHING",
            name, password, nowMs);
    }

    std::optional<StaffUser> FindStaffUser(std::string_view name) override {
        auto db = readers_.Acquire();
        auto q = db->Query(
            "SELECT id, name, password_salt, password_hash, iterations FROM staff_users WHERE name = ?1");
        q.Bind(1, name);
        return ReadStaffUser(q);
    }

    std::optional<StaffUser> FindStaffUserById(std::int64_t id) override {
        auto db = readers_.Acquire();
        auto q =
            db->Query("SELECT id, name, password_salt, password_hash, iterations FROM staff_users WHERE id = ?1");
        q.Bind(1, id);
        return ReadStaffUser(q);
    }

    // Takes the first step itself, so callers pass a query that is bound but not yet stepped. Both
    // SELECTs must list their columns in the order used here.
    static std::optional<StaffUser> ReadStaffUser(SqliteQuery& q) {
        if (!q.Step()) return std::nullopt;
        return StaffUser{q.Int(0), q.Text(1), PasswordHash{q.Text(2), q.Text(3), static_cast<int>(q.Int(4))}};
    }

    void AppendAudit(const AuditEntry& e) override {
        writer_->Run([&](SqliteConnection& db) {
            db.Query(
                  "INSERT INTO audit_log (at_ms, staff, action, target, before, after) "
                  "VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
                .Bind(1, e.atMs)
                .Bind(2, e.staff)
                .Bind(3, e.action)
                .Bind(4, e.target)
                .Bind(5, e.before)
                .Bind(6, e.after)
                .Run();
        });
    }

    std::vector<AuditEntry> ListAudit(std::string_view target, std::int64_t beforeId, int max) override {
        auto db = readers_.Acquire();
        // Each filter has a value that switches it off; for beforeId that is 0, which starts at
        // the newest entry. Rows come newest first, so the id of the last row of one page, passed
        // as beforeId, gives the next page. The strict comparison keeps that row from showing up
        // twice.
        auto q = db->Query(
            "SELECT id, at_ms, staff, action, target, before, after FROM audit_log "
            "WHERE (?1 = '' OR target = ?1) AND (?2 = 0 OR id < ?2) ORDER BY id DESC LIMIT ?3");
        q.Bind(1, target).Bind(2, beforeId).Bind(3, std::int64_t{max});
        std::vector<AuditEntry> out;
        while (q.Step())
            out.push_back(AuditEntry{q.Int(0), q.Int(1), q.Text(2), q.Text(3), q.Text(4), q.Text(5), q.Text(6)});
        return out;
    }

    void AddPosts(std::int64_t minuteMs, std::int64_t posts) override {
        // Queued without waiting, so both numbers are captured by value.
        writer_->Post([minuteMs, posts](SqliteConnection& db) {
            // Adds to the minute's row instead of replacing it, so instances that report the same
            // minute are summed: 5 and then 3 give 8.
            db.Query(
                  "INSERT INTO post_counts (minute_ms, posts) VALUES (?1, ?2) "
                  "ON CONFLICT (minute_ms) DO UPDATE SET posts = posts + excluded.posts")
                .Bind(1, minuteMs)
                .Bind(2, posts)
                .Run();
            // Two days are kept: the console shows the last hour.
            db.Query("DELETE FROM post_counts WHERE minute_ms < ?1").Bind(1, minuteMs - kPostCountsKeptMs).Run();
        });
    }

    ConsoleCounts Counts(std::int64_t newSinceMs, std::int64_t activeSinceMs, std::int64_t postsSinceMs) override {
        auto db = readers_.Acquire();
        // The four counts come from one snapshot, so a player who signs up meanwhile cannot appear
        // in one of them and be missing from another.
        ReadTransaction snapshot(*db);
        const auto count = [&](const char* sql, std::int64_t since) {
            auto q = db->Query(sql);
            // -1 marks the statement that has no parameter. Binding ?1 there would be out of range
            // and throw.
            if (since >= 0) q.Bind(1, since);
            q.Step();
            return q.Int(0);
        };
        ConsoleCounts c;
        c.players = count("SELECT count(*) FROM accounts", -1);
        c.newPlayers = count("SELECT count(*) FROM accounts WHERE created_ms >= ?1", newSinceMs);
        c.activePlayers = count("SELECT count(*) FROM accounts WHERE last_seen_ms >= ?1", activeSinceMs);
        c.posts = count("SELECT coalesce(sum(posts), 0) FROM post_counts WHERE minute_ms >= ?1", postsSinceMs);
        return c;
    }

    std::vector<Account> SearchAccounts(std::string_view text, std::size_t limit) override {
        auto db = readers_.Acquire();
        // The comparison in ORDER BY yields 1 for an exact id match and 0 for a match by name, so
        // with DESC the exact match comes first and a small limit cannot push it out behind name
        // matches.
        auto q = db->Query("SELECT " DLS_ACCOUNT_COLUMNS
                           " FROM accounts WHERE player_id = ?1 OR custom_id = ?1 OR display_name LIKE ?2 ESCAPE '\\' "
                           "ORDER BY (player_id = ?1 OR custom_id = ?1) DESC, id LIMIT ?3");
        q.Bind(1, text).Bind(2, ContainsPattern(text)).Bind(3, static_cast<std::int64_t>(limit));
        std::vector<Account> out;
        while (q.Step()) out.push_back(ReadAccount(q));
        return out;
    }

    std::vector<PlayerStatistic> PlayerStatistics(std::int64_t account) override {
        auto db = readers_.Acquire();
        auto q = db->Query("SELECT name, value, updated_ms FROM statistics WHERE account = ?1 ORDER BY name");
        q.Bind(1, account);
        std::vector<PlayerStatistic> out;
        while (q.Step()) out.push_back(PlayerStatistic{q.Text(0), static_cast<std::int32_t>(q.Int(1)), q.Int(2)});
        return out;
    }

    // --- operations --------------------------------------------------------------

    HealthReport Health() override {
        // Failures become part of the report instead of reaching the caller. Acquire stands inside
        // the try as well, so a reader that cannot be opened is reported in `detail` like a failed
        // query.
        HealthReport report;
        try {
            auto db = readers_.Acquire();
            report.schemaVersion = ReadSchemaVersion(*db);
            // Reading the version touches no table of the schema; this query does, so a database
            // whose tables cannot be read shows up as an error.
            auto q = db->Query("SELECT count(*) FROM counters");
            q.Step();
            report.ok = report.schemaVersion == SqliteSchemaVersion();
            report.detail = report.ok ? "ok" : "unexpected schema version";
        } catch (const std::exception& e) {
            report.ok = false;
            report.detail = e.what();
        }
        return report;
    }

    // Loads new players with one score each as a single job. The inserts have no conflict clause,
    // so a player id or custom id that already exists throws out of the job. Players of equal
    // value rank in list order, because seq rises along the list.
    void BulkLoad(std::string_view statistic, const std::vector<BulkPlayer>& players, std::int64_t nowMs) override {
        writer_->Run([&](SqliteConnection& db) {
            std::int64_t seq = 0;
            {
                auto q = db.Query("SELECT value FROM counters WHERE name = 'statistic_seq'");
                q.Step();
                seq = q.Int(0);
            }
            for (const auto& p : players) {
                db.Query(
                      "INSERT INTO accounts (player_id, custom_id, display_name, created_ms) VALUES (?1, ?2, ?3, ?4)")
                    .Bind(1, p.playerId)
                    .Bind(2, p.customId)
                    .Bind(3, p.displayName)
                    .Bind(4, nowMs)
                    .Run();
                const std::int64_t account = LastId(db);
                db.Query("INSERT INTO statistics (account, name, value, seq, updated_ms) VALUES (?1, ?2, ?3, ?4, ?5)")
                    .Bind(1, account)
                    .Bind(2, statistic)
                    .Bind(3, std::int64_t{p.value})
                    .Bind(4, ++seq)
                    .Bind(5, nowMs)
                    .Run();
            }
            // The loop counted seq in a local variable, so the counter is written once here.
            // Without this, later posts would be given numbers already used by the loaded rows.
            db.Query("UPDATE counters SET value = ?1 WHERE name = 'statistic_seq'").Bind(1, seq).Run();
            // Bucket entries are summed in memory first, so the table gets one upsert per bucket
            // that occurs instead of one per player and level. With 1000 players in the same
            // bucket of a level, that level costs a single upsert of 1000.
            std::map<std::pair<int, std::int64_t>, std::int64_t> buckets;
            for (const auto& p : players) {
                for (int level = 1; level <= kRankLevels; ++level)
                    ++buckets[{level, BucketOf(RankKey(p.value), level)}];
            }
            for (const auto& [where, entries] : buckets) AddToBucket(db, statistic, where.first, where.second, entries);
            // The board is dropped as a whole rather than noted as one rise per player.
            pending_.boards.emplace_back(statistic);
            pending_.any = true;
        });
    }

private:
    // The id belongs to the latest insert on this connection, so it must be read before another
    // row goes into a table with row ids. Other connections do not affect it.
    static std::int64_t LastId(SqliteConnection& db) {
        auto q = db.Query("SELECT last_insert_rowid()");
        q.Step();
        return q.Int(0);
    }

    // Stores a ticket and drops the subject's oldest beyond kTicketsPerSubject,
    // in the caller's transaction. created_ms is kept strictly rising per
    // subject (a login in the same millisecond counts one later), so "oldest"
    // is always exact.
    void InsertTicket(SqliteConnection& db, TicketKind kind, std::string_view hash, std::int64_t subject,
                             std::int64_t nowMs) {
        const auto k = static_cast<std::int64_t>(kind);
        // If the subject's newest ticket has created_ms 1000, a login at 1000 or at 900 is stored
        // as 1001, while one at 5000 keeps 5000. A first ticket has no newest one, and coalesce
        // falls back to nowMs. last_used_ms takes the real time in each case.
        db.Query(
              "INSERT INTO tickets (hash, kind, subject, created_ms, last_used_ms) "
              "VALUES (?1, ?2, ?3, max(?4, coalesce((SELECT max(created_ms) + 1 FROM tickets "
              "WHERE subject = ?3 AND kind = ?2), ?4)), ?4)")
            .Bind(1, hash)
            .Bind(2, k)
            .Bind(3, subject)
            .Bind(4, nowMs)
            .Run();
        // The inner SELECT finds the oldest ticket that may stay, and older ones go. If the limit
        // were 3, tickets created at 10, 20, 30 and 40 would give offset 2 and time 20, so the one
        // from 10 is deleted. With too few tickets the SELECT yields NULL, the comparison is not
        // true and nothing is deleted.
        auto dropped = db.Query(
            "DELETE FROM tickets WHERE subject = ?1 AND kind = ?2 AND created_ms < "
            "(SELECT created_ms FROM tickets WHERE subject = ?1 AND kind = ?2 "
            " ORDER BY created_ms DESC LIMIT 1 OFFSET ?3) RETURNING hash");
        dropped.Bind(1, subject).Bind(2, k).Bind(3, std::int64_t{kTicketsPerSubject - 1});
        // The deleted hashes come back as rows, so that the cache can drop the same tickets after
        // the commit.
        while (dropped.Step()) {
            pending_.tickets.push_back(dropped.Text(0));
            pending_.any = true;
        }
    }

    // --- keeping the read cache exact -------------------------------------------

    static std::int64_t ReadGeneration(SqliteConnection& db) {
        auto q = db.Query("SELECT value FROM counters WHERE name = 'cache_generation'");
        return q.Step() ? q.Int(0) : 0;
    }

    // Writer thread, inside the batch: one bump of the generation when the
    // batch changed anything the caches hold, so other processes notice.
    void BeforeCommit(SqliteConnection& db) {
        // Cleared first, so AfterCommit cannot take an older number for this batch's bump.
        pending_.bumped.reset();
        if (!pending_.any) return;
        // The bump is part of the batch's transaction, so another process sees the new generation
        // and the new rows together or neither of them. One bump serves the whole batch, however
        // many of its jobs left notes.
        auto q = db.Query("UPDATE counters SET value = value + 1 WHERE name = 'cache_generation' RETURNING value");
        if (q.Step()) pending_.bumped = q.Int(0);
    }

    // Writer thread, after the commit and before any caller is answered.
    void AfterCommit(bool committed) {
        // Applied even when the batch failed: a drop too many is harmless.
        for (const auto& [statistic, value] : pending_.raises) cache_.RaisedEntry(statistic, value);
        for (const auto& statistic : pending_.boards) cache_.DropBoard(statistic);
        if (pending_.allBoards) cache_.DropAllBoards();
        for (const auto& hash : pending_.tickets) cache_.DropTicket(hash);
        if (pending_.idleCutoffMs) cache_.DropTicketsIdleBefore(*pending_.idleCutoffMs);
        // With 41 known, our own bump returns 42, and 42 - 1 matches. A result of 43 means that
        // another process took 42. The counter does not say what that process changed, so the
        // whole cache goes. After a failed batch the bump is not in the file, and the known number
        // must stay.
        if (committed && pending_.bumped) {
            // Another process wrote since our last bump: its changes may be
            // anywhere.
            if (*pending_.bumped - 1 != knownGeneration_.load()) cache_.DropAll();
            knownGeneration_ = *pending_.bumped;
        }
        // Emptied after a failure too, so the next batch does not inherit these notes.
        pending_ = Pending{};
    }

    // Readers: notices another process's writes (a changed generation that
    // this store did not write) at most foreignWriteCheck after they commit.
    static std::int64_t SteadyMs() {
        // A steady clock, because the result is used for intervals: setting the system time must
        // neither delay a check nor force one.
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    // A negative interval switches the check off, and 0 makes it due each time. This method just
    // looks; CheckForeignWrites is the one that moves the time forward.
    bool ForeignCheckDue() const {
        return foreignCheckMs_ >= 0 && SteadyMs() - lastForeignCheckMs_.load() >= foreignCheckMs_;
    }

    void CheckForeignWrites() {
        if (foreignCheckMs_ < 0) return;
        const std::int64_t now = SteadyMs();
        std::int64_t last = lastForeignCheckMs_.load();
        // The exchange lets one thread through per interval. With an interval of 1000 and the last
        // check at 5000, a call at 5400 returns; of two threads arriving at 6000, the one that
        // swaps first makes the query, while the other goes on with what is in memory.
        if (now - last < foreignCheckMs_ || !lastForeignCheckMs_.compare_exchange_strong(last, now)) return;
        std::int64_t generation = 0;
        {
            auto db = readers_.Acquire();
            generation = ReadGeneration(*db);
        }
        // The cache is emptied before the number is recorded. In the other order, the generation
        // could already match while old entries were still being handed out.
        if (generation != knownGeneration_.load()) {
            cache_.DropAll();
            knownGeneration_ = generation;
        }
    }

    // Takes the connection as a parameter so that it serves both sides: GetSavedGame passes a
    // reader, and CommitSavedGame passes the writer to see the state its own decision depends on.
    static std::optional<SavedGame> ReadSavedGame(SqliteConnection& db, std::int64_t platformAccount,
                                                  std::string_view name) {
        auto q = db.Query(
            "SELECT data, played_time_ms, description, modified_ms, version FROM saved_games "
            "WHERE platform_account = ?1 AND name = ?2");
        q.Bind(1, platformAccount).Bind(2, name);
        if (!q.Step()) return std::nullopt;
        return SavedGame{q.Blob(0), q.Int(1), q.Text(2), q.Int(3), q.Int(4)};
    }

    static void AddToBucket(SqliteConnection& db, std::string_view statistic, int level, std::int64_t bucket,
                            std::int64_t delta) {
        // The amount may be negative. With 12 entries stored, a delta of -1 leaves 11; a missing
        // bucket is created with the delta as its count. A bucket that falls to 0 keeps its row,
        // which adds nothing to the sums in CountAhead.
        db.Query(
              "INSERT INTO statistic_buckets (name, level, bucket, entries) VALUES (?1, ?2, ?3, ?4) "
              "ON CONFLICT (name, level, bucket) DO UPDATE SET entries = entries + excluded.entries")
            .Bind(1, statistic)
            .Bind(2, std::int64_t{level})
            .Bind(3, bucket)
            .Bind(4, delta)
            .Run();
    }

    // Keeps the bucket counts in step with an entry whose value goes from
    // `from` (none: a new entry) to `to`.
    static void MoveInBuckets(SqliteConnection& db, std::string_view statistic, std::optional<std::int32_t> from,
                              std::int32_t to) {
        for (int level = 1; level <= kRankLevels; ++level) {
            const std::int64_t target = BucketOf(RankKey(to), level);
            if (from) {
                const std::int64_t source = BucketOf(RankKey(*from), level);
                // Within one bucket the -1 and the +1 would cancel out, so two writes are saved.
                // The other levels must still be looked at, because a small rise can cross a
                // boundary on one level and not on another.
                if (source == target) continue;
                AddToBucket(db, statistic, level, source, -1);
            }
            AddToBucket(db, statistic, level, target, 1);
        }
    }

    // The number of entries ranked ahead of `me` (RankBuckets.h).
    static std::int64_t CountAhead(SqliteConnection& db, std::string_view statistic, const RankedRow& me) {
        // Adds up five ranges that do not overlap, from coarse buckets to single rows. If buckets
        // held 10, 100 and 1000 values (sizes made up here), value 4567 would take level 3 from
        // 5000 up, level 2 for 4600 to 4999, level 1 for 4570 to 4599, the rows 4568 and 4569, and
        // last the equal values with a lower seq. The query names levels 1 to 3 outright, so it
        // must be kept in step with kRankLevels.
        const std::uint32_t key = RankKey(me.value);
        auto q = db.Query(
            "SELECT (SELECT coalesce(sum(entries), 0) FROM statistic_buckets "
            "        WHERE name = ?1 AND level = 3 AND bucket > ?2) "
            "     + (SELECT coalesce(sum(entries), 0) FROM statistic_buckets "
            "        WHERE name = ?1 AND level = 2 AND bucket > ?3 AND bucket <= ?4) "
            "     + (SELECT coalesce(sum(entries), 0) FROM statistic_buckets "
            "        WHERE name = ?1 AND level = 1 AND bucket > ?5 AND bucket <= ?6) "
            "     + (SELECT count(*) FROM statistics WHERE name = ?1 AND value > ?7 AND value <= ?8) "
            "     + (SELECT count(*) FROM statistics WHERE name = ?1 AND value = ?7 AND seq < ?9)");
        q.Bind(1, statistic)
            .Bind(2, BucketOf(key, 3))
            .Bind(3, BucketOf(key, 2))
            .Bind(4, LastBucketInParent(key, 2))
            .Bind(5, BucketOf(key, 1))
            .Bind(6, LastBucketInParent(key, 1))
            .Bind(7, std::int64_t{me.value})
            .Bind(8, std::int64_t{LastValueInBucket(key)})
            .Bind(9, me.seq);
        // The sums fall back to 0, so there is one row even for the top entry, whose result 0 is
        // its position.
        q.Step();
        return q.Int(0);
    }

    // The nearest rows ranked ahead of (`ahead`) or behind `me`, nearest first.
    static std::vector<RankedRow> Neighbours(SqliteConnection& db, std::string_view statistic, const RankedRow& me,
                                             int limit, bool ahead) {
        std::vector<RankedRow> out;
        if (limit <= 0) return out;
        // Both statements of a direction carry the full limit, and this stops as soon as `out` is
        // full. The size is tested before Step(), so no row is fetched only to be thrown away. The
        // SELECTs must list account, value and seq in this order.
        auto collect = [&](SqliteQuery& q) {
            while (out.size() < static_cast<std::size_t>(limit) && q.Step())
                out.push_back(RankedRow{q.Int(0), static_cast<std::int32_t>(q.Int(1)), q.Int(2)});
        };
        // Same value first (ordered by seq), then the next values outward.
        if (ahead) {
            auto same = db.Query(
                "SELECT account, value, seq FROM statistics WHERE name = ?1 AND value = ?2 AND seq < ?3 "
                "ORDER BY seq DESC LIMIT ?4");
            same.Bind(1, statistic).Bind(2, std::int64_t{me.value}).Bind(3, me.seq).Bind(4, std::int64_t{limit});
            collect(same);
            // Both orders are the reverse of the board's. For a player with value 50 and seq 7,
            // the rows ahead come out as 50/5, 50/3, 60/9, 60/2, while the board shows 60/2, 60/9,
            // 50/3, 50/5. Sorting seq upward here would pick the wrong rows when the limit cuts a
            // group of equal values.
            auto higher = db.Query(
                "SELECT account, value, seq FROM statistics WHERE name = ?1 AND value > ?2 "
                "ORDER BY value ASC, seq DESC LIMIT ?3");
            higher.Bind(1, statistic).Bind(2, std::int64_t{me.value}).Bind(3, std::int64_t{limit});
            collect(higher);
        } else {
            auto same = db.Query(
                "SELECT account, value, seq FROM statistics WHERE name = ?1 AND value = ?2 AND seq > ?3 "
                "ORDER BY seq ASC LIMIT ?4");
            same.Bind(1, statistic).Bind(2, std::int64_t{me.value}).Bind(3, me.seq).Bind(4, std::int64_t{limit});
            collect(same);
            // Going down, nearest first is the same as the board's own order, so the caller can
            // append these rows as they come.
            auto lower = db.Query(
                "SELECT account, value, seq FROM statistics WHERE name = ?1 AND value < ?2 "
                "ORDER BY value DESC, seq ASC LIMIT ?3");
            lower.Bind(1, statistic).Bind(2, std::int64_t{me.value}).Bind(3, std::int64_t{limit});
            collect(lower);
        }
        return out;
    }

    // Turns ranked rows into entries, positions counting from `first`: one
    // statement for all the names.
    static std::vector<LeaderboardEntry> Named(SqliteConnection& db, const std::vector<RankedRow>& rows,
                                               std::int64_t first) {
        // Accounts 7 and 12 become [7,12]. As a JSON array the list fits into one parameter
        // whatever its length, so the SQL text stays the same and its cached statement can be
        // reused. A length above 1 means that an id already follows the bracket and a comma is
        // due.
        std::string ids = "[";
        for (const auto& r : rows) {
            if (ids.size() > 1) ids += ',';
            ids += std::to_string(r.account);
        }
        ids += ']';
        // IN returns the accounts in no promised order, so they are collected by id and the rows
        // are then walked in rank order.
        std::map<std::int64_t, std::pair<std::string, std::string>> names;
        auto q = db.Query("SELECT id, player_id, display_name FROM accounts WHERE id IN (SELECT value FROM json_each(?1))");
        q.Bind(1, ids);
        while (q.Step()) names.emplace(q.Int(0), std::make_pair(q.Text(1), q.Text(2)));
        std::vector<LeaderboardEntry> out;
        out.reserve(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            LeaderboardEntry e;
            e.position = first + static_cast<std::int64_t>(i);
            e.value = rows[i].value;
            // An account that is not found leaves both names empty but keeps its place, as the
            // LEFT JOIN in Page does.
            if (auto it = names.find(rows[i].account); it != names.end()) {
                e.playerId = it->second.first;
                e.displayName = it->second.second;
            }
            out.push_back(std::move(e));
        }
        return out;
    }

    // What the jobs of the batch being written changed (writer thread only).
    struct Pending {
        // Must be set together with the notes below: BeforeCommit looks at this flag alone, and
        // without it other processes would not learn of the change.
        bool any = false;
        std::vector<std::pair<std::string, std::int32_t>> raises;
        std::vector<std::string> boards;
        bool allBoards = false;
        std::vector<std::string> tickets;
        std::optional<std::int64_t> idleCutoffMs;
        // The generation this batch wrote. BeforeCommit sets it and AfterCommit compares it with
        // knownGeneration_.
        std::optional<std::int64_t> bumped;
    };

    ReaderPool readers_;
    ReadCache cache_;
    Pending pending_;
    // The latest generation this store has taken account of. It is atomic because the writer
    // thread and reading callers both compare and set it.
    std::atomic<std::int64_t> knownGeneration_{0};
    const std::int64_t foreignCheckMs_;
    // Steady-clock time of the last check, shared by reading callers without a lock.
    std::atomic<std::int64_t> lastForeignCheckMs_{0};
    // Declared after cache_ and pending_, so it is destroyed before them; its hooks use both.
    std::unique_ptr<GroupCommit> writer_;
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    // Guarded by checkpointMutex_.
    bool closing_ = false;
    std::thread checkpointer_;
};

} // namespace

// The constructor opens and migrates the file, so a path that cannot be opened or a schema that is
// too new throws here instead of at the first request.
std::unique_ptr<Store> OpenSqliteStore(const std::string& path, SqliteOptions options) {
    // SQLite's memory statistics take one process-wide mutex on every
    // allocation, which serialises all reader threads; nothing here reads
    // them. Only possible before SQLite's first use in the process, so a
    // failure (another part of the process was first) is harmless.
    static std::once_flag once;
    // call_once makes opening several stores, even from different threads, change this setting a
    // single time.
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
    return std::make_unique<SqliteStore>(path, options);
}

} // namespace dls
