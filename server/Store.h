#pragma once
// Store — everything the service keeps, behind one interface.
//
//   std::unique_ptr<dls::Store> store = dls::OpenSqliteStore("backend.sqlite3");
//   auto login = store->LoginCustomId("ID4XK...", true, dls::TokenHash(ticket), nowMs);
//   auto top   = store->Leaderboard("ScoreDistance", 0, 50);
//
// The SQLite store is the embedded default; the interface is shaped so a
// PostgreSQL store can implement it one to one:
//   * each call is one transaction with a clear outcome (no cursors, no
//     transaction objects crossing the interface);
//   * leaderboards are an index range on (statistic, value DESC, seq ASC),
//     where `seq` comes from a counter (a sequence in PostgreSQL) bumped when
//     a value rises, so "the earlier post first" breaks ties exactly;
//   * positions come from entry counts per bucket of values, kept in the same
//     transaction as every change (RankBuckets.h), plus one short index
//     range; entries around a player are four short index scans next to the
//     player's own key.
// Every call is thread-safe and throws StoreError when the database fails.
// Input is validated by the caller (the HTTP layer); the store binds every
// value as a parameter and never builds SQL from input.
#include "server/Crypto.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dls {

struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Account {
    std::int64_t id = 0;  // internal key, never shown
    std::string playerId; // public id: 16 hex digits
    std::string customId;
    std::string displayName;   // "" until set
    bool banned = false;       // server-owned "Ban"
    std::int32_t scoreAdd = 0; // server-owned "scoreAdd"
    std::int64_t flagsUpdatedMs = 0;
    std::int64_t createdMs = 0;
    std::int64_t lastSeenMs = 0; // the last login or recorded ticket use; 0: never
};

struct LoginOutcome {
    std::int64_t account = 0;
    std::string playerId;
    bool newlyCreated = false;
};

// Staff: a studio console session (its subject a staff user).
enum class TicketKind { Session = 0, Platform = 1, Staff = 2 };

// Tickets an account (or platform account) keeps of each kind; a login past
// this drops the oldest in the same transaction.
inline constexpr int kTicketsPerSubject = 8;

struct TicketRecord {
    std::int64_t subject = 0; // account id (session), platform account id or staff user id
    std::int64_t lastUsedMs = 0;
    std::int64_t createdMs = 0;
};

struct UserDataValue {
    std::string value;
    std::int64_t updatedMs = 0;
};

struct StatisticValue {
    std::string name;
    std::int32_t value = 0;
};

struct LeaderboardEntry {
    std::int64_t position = 0; // from 0
    std::string playerId;
    std::string displayName;
    std::int32_t value = 0;
};

struct PlatformAccount {
    std::int64_t id = 0;
    std::string name;
    PasswordHash secret;
};

struct SavedGame {
    std::vector<std::uint8_t> data;
    std::int64_t playedTimeMs = 0;
    std::string description;
    std::int64_t modifiedMs = 0;
    std::int64_t version = 0; // 1 after the first commit, +1 per accepted commit
};

struct SavedGameCommit {
    std::vector<std::uint8_t> data;
    std::int64_t playedTimeMs = 0;
    std::string description;
    std::int64_t baseVersion = 0; // the version the client last read (0: none)
};

enum class CommitOutcome {
    Accepted,     // based on the stored version: stored as the new version
    KeptIncoming, // conflict, the incoming copy has played longer: stored
    KeptStored,   // conflict, the stored copy has played at least as long: unchanged
    BaseAhead,    // base_version names a version that was never stored
};

struct SavedGameCommitResult {
    CommitOutcome outcome = CommitOutcome::Accepted;
    SavedGame kept; // what the store holds after the call
};

struct HealthReport {
    bool ok = false;
    int schemaVersion = 0;
    std::string detail;
};

// A studio staff member who signs in to the console.
struct StaffUser {
    std::int64_t id = 0;
    std::string name;
    PasswordHash password;
};

// One change made from the console: who, what, on what, when, and the value
// before and after (JSON text, "" when there was none).
struct AuditEntry {
    std::int64_t id = 0; // rises with every entry
    std::int64_t atMs = 0;
    std::string staff;
    std::string action; // "ban", "unban", "score_add", "title_data"
    std::string target; // a player id or a title-data key
    std::string before;
    std::string after;
};

struct ConsoleCounts {
    std::int64_t players = 0;
    std::int64_t newPlayers = 0;    // created since the asked moment
    std::int64_t activePlayers = 0; // seen since the asked moment
    std::int64_t posts = 0;         // statistic posts counted since the asked moment
};

struct PlayerStatistic {
    std::string name;
    std::int32_t value = 0;
    std::int64_t updatedMs = 0;
};

// One generated player for BulkLoad (benchmarks and load tests).
struct BulkPlayer {
    std::string customId;
    std::string playerId;
    std::string displayName;
    std::int32_t value = 0;
};

// Statistic post counts are kept this long (the console shows the last hour).
inline constexpr std::int64_t kPostCountsKeptMs = std::int64_t{2} * 24 * 3600 * 1000;

// "%text%" for LIKE ... ESCAPE '\\': the text's own %, _ and backslash match themselves.
inline std::string ContainsPattern(std::string_view text) {
    std::string out = "%";
    for (const char c : text) {
        if (c == '%' || c == '_' || c == '\\') out += '\\';
        out += c;
    }
    return out + "%";
}

class Store {
public:
    virtual ~Store() = default;

    // --- accounts and tickets ---------------------------------------------
    // Finds the account of `customId` (creating it with `newPlayerId` when
    // asked and absent) and stores a session ticket for it in the same
    // transaction, dropping its oldest beyond kTicketsPerSubject. nullopt: no
    // such account and `create` false.
    virtual std::optional<LoginOutcome> LoginCustomId(std::string_view customId, bool create,
                                                      std::string_view newPlayerId, std::string_view ticketHash,
                                                      std::int64_t nowMs) = 0;
    virtual std::optional<Account> FindAccount(std::int64_t id) = 0;
    // By public player id or by custom id (administration).
    virtual std::optional<Account> FindAccountByAnyId(std::string_view id) = 0;
    virtual std::vector<Account> ListAccounts(std::size_t limit) = 0;
    virtual void SetDisplayName(std::int64_t account, std::string_view name) = 0;
    virtual void SetBan(std::int64_t account, bool banned, std::int64_t nowMs) = 0;
    virtual void SetScoreAdd(std::int64_t account, std::int32_t scoreAdd, std::int64_t nowMs) = 0;

    // Also keeps the subject to kTicketsPerSubject tickets of the kind.
    virtual void CreateTicket(TicketKind kind, std::string_view hash, std::int64_t subject, std::int64_t nowMs) = 0;
    virtual std::optional<TicketRecord> FindTicket(TicketKind kind, std::string_view hash) = 0;
    // Records a use (the caller does so at most once a minute a ticket).
    virtual void TouchTicket(std::string_view hash, std::int64_t nowMs) = 0;
    // Done when it returns: no later FindTicket finds the ticket.
    virtual void DeleteTicket(std::string_view hash) = 0;
    // Removes tickets whose last use is before `cutoffMs`.
    virtual void DeleteTicketsIdleBefore(std::int64_t cutoffMs) = 0;
    // A login attempt from `address` against a token bucket of `burst`
    // attempts refilled at `perMinute` that every instance on the database
    // shares: 0 when taken, else the seconds until one is free. nullopt: the
    // store keeps no shared limit (the caller limits in its own memory).
    virtual std::optional<int> TakeLoginAttempt(std::string_view /*address*/, double /*burst*/,
                                                double /*perMinute*/, std::int64_t /*nowMs*/) {
        return std::nullopt;
    }

    // --- user data -----------------------------------------------------------
    virtual std::map<std::string, UserDataValue> GetUserData(std::int64_t account) = 0;
    // Writes the keys; false (and nothing written) when the player would then
    // hold more than `maxKeys` keys.
    virtual bool SetUserData(std::int64_t account, const std::map<std::string, std::string>& values, std::int64_t nowMs,
                             std::size_t maxKeys) = 0;

    // --- statistics and leaderboards ----------------------------------------
    // Keeps the highest value ever posted per statistic; returns the kept
    // values in the order posted.
    virtual std::vector<StatisticValue> PostStatistics(std::int64_t account, const std::vector<StatisticValue>& values,
                                                       std::int64_t nowMs) = 0;
    virtual std::vector<LeaderboardEntry> Leaderboard(std::string_view statistic, std::int64_t start, int max) = 0;

    // --- answers from memory (a store without copies in memory says nullopt) --
    // Never touch the database, so the HTTP layer may call them on its event
    // threads; nullopt sends the caller the ordinary way.
    // The ticket when its copy is held.
    virtual std::optional<TicketRecord> FindTicketInMemory(TicketKind, std::string_view) { return std::nullopt; }
    // The version of the board's top held in memory: equal versions of one
    // statistic mean equal Leaderboard() answers for pages inside the top.
    virtual std::optional<std::uint64_t> TopVersion(std::string_view) { return std::nullopt; }
    // Up to `max` entries with the player's own as near the middle as the
    // ends of the board allow; empty when the player has no entry.
    virtual std::vector<LeaderboardEntry> LeaderboardAround(std::string_view statistic, std::int64_t account,
                                                            int max) = 0;

    // --- title data ------------------------------------------------------------
    // The values of `keys` that exist; all title data when `keys` is empty.
    virtual std::map<std::string, std::string> GetTitleData(const std::vector<std::string>& keys) = 0;
    virtual void SetTitleData(std::string_view key, std::string_view value, std::int64_t nowMs) = 0;

    // --- platform game services -------------------------------------------------
    // False when the name is taken.
    virtual bool CreatePlatformAccount(std::string_view name, const PasswordHash& secret, std::int64_t nowMs) = 0;
    virtual std::optional<PlatformAccount> FindPlatformAccount(std::string_view name) = 0;
    virtual std::optional<SavedGame> GetSavedGame(std::int64_t platformAccount, std::string_view name) = 0;
    // Applies the conflict rule (SavedGameRule.h) atomically.
    virtual SavedGameCommitResult CommitSavedGame(std::int64_t platformAccount, std::string_view name,
                                                  const SavedGameCommit& commit, std::int64_t nowMs) = 0;
    // Keeps the maximum reported; returns it.
    virtual double ReportAchievement(std::int64_t platformAccount, std::string_view achievement, double percent,
                                     std::int64_t nowMs) = 0;

    // --- the studio console --------------------------------------------------------
    // False when the name is taken.
    virtual bool CreateStaffUser(std::string_view name, const PasswordHash& password, std::int64_t nowMs) = 0;
    virtual std::optional<StaffUser> FindStaffUser(std::string_view name) = 0;
    virtual std::optional<StaffUser> FindStaffUserById(std::int64_t id) = 0;
    // Appends an entry; the store numbers it (`id` is ignored).
    virtual void AppendAudit(const AuditEntry& entry) = 0;
    // Newest first, ids below `beforeId` (0: from the newest), of one target
    // ("": of every target).
    virtual std::vector<AuditEntry> ListAudit(std::string_view target, std::int64_t beforeId, int max) = 0;
    // Adds `posts` statistic posts to the count of the minute starting at `minuteMs`.
    virtual void AddPosts(std::int64_t minuteMs, std::int64_t posts) = 0;
    virtual ConsoleCounts Counts(std::int64_t newSinceMs, std::int64_t activeSinceMs, std::int64_t postsSinceMs) = 0;
    // Accounts whose player id or custom id is `text`, first, then those
    // whose display name holds it (letters in any case), in the order made.
    virtual std::vector<Account> SearchAccounts(std::string_view text, std::size_t limit) = 0;
    // Every statistic the player has an entry in, by name.
    virtual std::vector<PlayerStatistic> PlayerStatistics(std::int64_t account) = 0;

    // --- operations --------------------------------------------------------------
    virtual HealthReport Health() = 0;
    // Inserts players with one statistic entry each in one transaction.
    virtual void BulkLoad(std::string_view statistic, const std::vector<BulkPlayer>& players, std::int64_t nowMs) = 0;
    // Finishes queued writes and closes the database; later calls throw.
    virtual void Close() = 0;
};

struct SqliteOptions {
    // How long a connection waits for another process's write lock (the
    // administration commands) before a call fails.
    int busyTimeoutMs = 5000;
    // How soon the in-memory top of the boards and the tickets notice writes
    // made by another process on the same file (the administration commands,
    // a second instance): the database's generation is read at most this
    // often. Zero reads it on every cached read (exact across processes);
    // negative never (this store is the file's only writer).
    std::chrono::milliseconds foreignWriteCheck = std::chrono::seconds(1);
};

// Opens (creating when absent) and migrates the SQLite database at `path`.
// Throws StoreError when the file can't be opened or is from a newer schema.
std::unique_ptr<Store> OpenSqliteStore(const std::string& path, SqliteOptions options = {});

// A `postgresql://…` (or `postgres://…`) database argument opens the
// PostgreSQL store (PgStore.h) with a pool of `poolSize` connections; anything
// else is a SQLite file path.
std::unique_ptr<Store> OpenStore(const std::string& database, SqliteOptions sqlite = {}, std::size_t poolSize = 16);

} // namespace dls
