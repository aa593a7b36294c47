/*
 * Creates the database layout and brings older files up to date. The steps sit in an array where
 * index n takes a database from version n to n + 1, so the array's length is also the version this
 * code writes. MigrateSqlite takes the write lock, reads the stored version, applies one step
 * together with its version bump and commits, and repeats this until the stored version equals the
 * array's length.
 */
#include "server/SqliteSchema.h"

#include <string>

namespace dls {
namespace {

// Append only: a released migration is never edited.
const char* const kMigrations[] = {
    // 1: accounts, tickets, user data, statistics, title data, platform services.
    R"sql(
CREATE TABLE accounts (
    id               INTEGER PRIMARY KEY,
    player_id        TEXT    NOT NULL UNIQUE,
    custom_id        TEXT    NOT NULL UNIQUE,
    display_name     TEXT    NOT NULL DEFAULT '',
    banned           INTEGER NOT NULL DEFAULT 0,
    score_add        INTEGER NOT NULL DEFAULT 0,
    flags_updated_ms INTEGER NOT NULL DEFAULT 0,
    created_ms       INTEGER NOT NULL
);
CREATE TABLE tickets (
    hash         TEXT    PRIMARY KEY,   -- SHA-256 of the ticket; the ticket itself is never stored
    kind         INTEGER NOT NULL,      -- 0 session, 1 platform
    subject      INTEGER NOT NULL,      -- accounts.id or platform_accounts.id
    created_ms   INTEGER NOT NULL,
    last_used_ms INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX tickets_by_last_use ON tickets (last_used_ms);
CREATE TABLE user_data (
    account    INTEGER NOT NULL REFERENCES accounts (id),
    key        TEXT    NOT NULL,
    value      TEXT    NOT NULL,
    updated_ms INTEGER NOT NULL,
    PRIMARY KEY (account, key)
) WITHOUT ROWID;
CREATE TABLE statistics (
    account    INTEGER NOT NULL REFERENCES accounts (id),
    name       TEXT    NOT NULL,
    value      INTEGER NOT NULL,
    seq        INTEGER NOT NULL,        -- when the value was reached; the earlier ranks first on ties
    updated_ms INTEGER NOT NULL,
    PRIMARY KEY (account, name)
) WITHOUT ROWID;
CREATE INDEX statistics_rank ON statistics (name, value DESC, seq ASC);
CREATE TABLE statistic_buckets (        -- entries per bucket of values, for positions (RankBuckets.h)
    name    TEXT    NOT NULL,
    level   INTEGER NOT NULL,
    bucket  INTEGER NOT NULL,
    entries INTEGER NOT NULL,
    PRIMARY KEY (name, level, bucket)
) WITHOUT ROWID;
CREATE TABLE counters (
    name  TEXT    PRIMARY KEY,
    value INTEGER NOT NULL
) WITHOUT ROWID;
INSERT INTO counters (name, value) VALUES ('statistic_seq', 0);
CREATE TABLE title_data (
    key        TEXT    PRIMARY KEY,
    value      TEXT    NOT NULL,
    updated_ms INTEGER NOT NULL
) WITHOUT ROWID;
CREATE TABLE platform_accounts (
    id          INTEGER PRIMARY KEY,
    name        TEXT    NOT NULL UNIQUE,
    secret_salt TEXT    NOT NULL,
    secret_hash TEXT    NOT NULL,       -- PBKDF2-HMAC-SHA256
    iterations  INTEGER NOT NULL,
    created_ms  INTEGER NOT NULL
);
CREATE TABLE saved_games (
    platform_account INTEGER NOT NULL REFERENCES platform_accounts (id),
    name             TEXT    NOT NULL,
    data             BLOB    NOT NULL,
    played_time_ms   INTEGER NOT NULL,
    description      TEXT    NOT NULL,
    modified_ms      INTEGER NOT NULL,
    version          INTEGER NOT NULL,
    PRIMARY KEY (platform_account, name)
) WITHOUT ROWID;
CREATE TABLE achievements (
    platform_account INTEGER NOT NULL REFERENCES platform_accounts (id),
    achievement      TEXT    NOT NULL,
    percent          REAL    NOT NULL,
    updated_ms       INTEGER NOT NULL,
    PRIMARY KEY (platform_account, achievement)
) WITHOUT ROWID;
)sql",
    // 2: when each player was last seen, and the studio console's staff,
    // audit log and post counts.
    R"sql(
ALTER TABLE accounts ADD COLUMN last_seen_ms INTEGER NOT NULL DEFAULT 0;
CREATE INDEX accounts_by_last_seen ON accounts (last_seen_ms);
CREATE INDEX accounts_by_created ON accounts (created_ms);
CREATE TABLE staff_users (
    id            INTEGER PRIMARY KEY,
    name          TEXT    NOT NULL UNIQUE,
    password_salt TEXT    NOT NULL,
    password_hash TEXT    NOT NULL,     -- PBKDF2-HMAC-SHA256
    iterations    INTEGER NOT NULL,
    created_ms    INTEGER NOT NULL
);
CREATE TABLE audit_log (
    id     INTEGER PRIMARY KEY,
    at_ms  INTEGER NOT NULL,
    staff  TEXT    NOT NULL,
    action TEXT    NOT NULL,
    target TEXT    NOT NULL,
    before TEXT    NOT NULL,
    after  TEXT    NOT NULL
);
CREATE INDEX audit_log_by_target ON audit_log (target, id);
CREATE TABLE post_counts (              -- statistic posts per minute, summed over the instances
    minute_ms INTEGER PRIMARY KEY,
    posts     INTEGER NOT NULL
) WITHOUT ROWID;
)sql",
};

// With two steps in the array this is 2, and appending a third makes it 3 with no other edit.
// Removing or reordering steps would change what the version numbers already stored in files stand
// for.
constexpr int kVersion = static_cast<int>(sizeof kMigrations / sizeof kMigrations[0]);

} // namespace

int SqliteSchemaVersion() { return kVersion; }

int ReadSchemaVersion(SqliteConnection& db) {
    // A new file reports 0, which selects the first migration. The query ends with this function,
    // so its statement is reset before the caller goes on to change the schema.
    auto q = db.Query("PRAGMA user_version");
    return q.Step() ? static_cast<int>(q.Int(0)) : 0;
}

// A new file takes three rounds: version 0 runs kMigrations[0] and becomes 1, version 1 runs
// kMigrations[1] and becomes 2, and the third round finds 2, adds the extra index and returns. A
// file already at 2 goes through that last round alone. The caller must not have a transaction
// open, since BEGIN does not nest.
void MigrateSqlite(SqliteConnection& db) {
    for (;;) {
        // The version is read inside the write transaction, so two processes
        // opening the same new file migrate it once between them.
        db.Exec("BEGIN IMMEDIATE");
        try {
            const int current = ReadSchemaVersion(db);
            // Checked before the array is indexed, because a larger version would read past its
            // end. The throw passes through the catch below, which gives the write lock back.
            if (current > kVersion) {
                throw StoreError("the database has schema version " + std::to_string(current) +
                                 ", newer than this server's " + std::to_string(kVersion));
            }
            if (current == kVersion) {
                // Indexes that change no table (so no schema version): any
                // server of this version may find them there or not.
                db.Exec("CREATE INDEX IF NOT EXISTS tickets_by_subject ON tickets (subject, kind, created_ms)");
                db.Exec("COMMIT");
                return;
            }
            // The stored version counts the steps already applied, so it is also the index of the
            // next one. Exec is needed here because one step holds many statements, while Query
            // prepares a single one.
            db.Exec(kMigrations[current]);
            // PRAGMA takes no bound parameters; the number is ours, not input.
            const std::string bump = "PRAGMA user_version = " + std::to_string(current + 1);
            // Exec again, not Query: the statement cache keeps the address of the SQL, and this
            // string dies at the end of the round. SQLite keeps user_version in the database file,
            // so a rollback takes the bump back along with the tables.
            db.Exec(bump.c_str());
            db.Exec("COMMIT");
        } catch (...) {
            // Without this the connection would keep its write lock, and the next BEGIN on it
            // would fail.
            db.Exec("ROLLBACK");
            throw;
        }
    }
}

} // namespace dls
