/*
 * Brings a PostgreSQL database up to the schema this program expects. The migrations are SQL
 * scripts in an array, and the schema_migrations table records which have been applied, so the
 * highest version there is also the index of the next script to run. MigratePostgres applies them
 * one per transaction under an advisory lock, while ReadPgSchemaVersion only looks and changes
 * nothing.
 */
#include "server/PgSchema.h"

#include "server/Store.h"

#include <pqxx/nontransaction>
#include <pqxx/transaction>

#include <string>

namespace dls {
namespace {

// Append only: a released migration is never edited. The tables follow the
// SQLite store's one to one; the tie-breaking counter is a sequence.
const char* const kMigrations[] = {
    // 1: accounts, tickets, user data, statistics, title data, platform
    // services, and the login limits every instance shares.
    R"sql(
CREATE TABLE accounts (
    id               BIGSERIAL PRIMARY KEY,
    player_id        TEXT    NOT NULL UNIQUE,
    custom_id        TEXT    NOT NULL UNIQUE,
    display_name     TEXT    NOT NULL DEFAULT '',
    banned           BOOLEAN NOT NULL DEFAULT FALSE,
    score_add        INTEGER NOT NULL DEFAULT 0,
    flags_updated_ms BIGINT  NOT NULL DEFAULT 0,
    created_ms       BIGINT  NOT NULL
);
CREATE TABLE tickets (
    hash         TEXT     PRIMARY KEY,  -- SHA-256 of the ticket; the ticket itself is never stored
    kind         SMALLINT NOT NULL,     -- 0 session, 1 platform
    subject      BIGINT   NOT NULL,     -- accounts.id or platform_accounts.id
    created_ms   BIGINT   NOT NULL,
    last_used_ms BIGINT   NOT NULL
);
CREATE INDEX tickets_by_last_use ON tickets (last_used_ms);
CREATE INDEX tickets_by_subject ON tickets (subject, kind, created_ms);
CREATE TABLE user_data (
    account    BIGINT NOT NULL REFERENCES accounts (id),
    key        TEXT   NOT NULL,
    value      TEXT   NOT NULL,
    updated_ms BIGINT NOT NULL,
    PRIMARY KEY (account, key)
);
CREATE TABLE statistics (
    account    BIGINT  NOT NULL REFERENCES accounts (id),
    name       TEXT    NOT NULL,
    value      INTEGER NOT NULL,
    seq        BIGINT  NOT NULL,        -- when the value was reached; the earlier ranks first on ties
    updated_ms BIGINT  NOT NULL,
    PRIMARY KEY (account, name)
);
CREATE INDEX statistics_rank ON statistics (name, value DESC, seq ASC);
CREATE SEQUENCE statistic_seq;
CREATE TABLE statistic_buckets (        -- entries per bucket of values, for positions (RankBuckets.h)
    name    TEXT     NOT NULL,
    level   SMALLINT NOT NULL,
    bucket  BIGINT   NOT NULL,
    entries BIGINT   NOT NULL,
    PRIMARY KEY (name, level, bucket)
);
CREATE TABLE title_data (
    key        TEXT   PRIMARY KEY,
    value      TEXT   NOT NULL,
    updated_ms BIGINT NOT NULL
);
CREATE TABLE platform_accounts (
    id          BIGSERIAL PRIMARY KEY,
    name        TEXT    NOT NULL UNIQUE,
    secret_salt TEXT    NOT NULL,
    secret_hash TEXT    NOT NULL,       -- PBKDF2-HMAC-SHA256
    iterations  INTEGER NOT NULL,
    created_ms  BIGINT  NOT NULL
);
CREATE TABLE saved_games (
    platform_account BIGINT NOT NULL REFERENCES platform_accounts (id),
    name             TEXT   NOT NULL,
    data             BYTEA  NOT NULL,
    played_time_ms   BIGINT NOT NULL,
    description      TEXT   NOT NULL,
    modified_ms      BIGINT NOT NULL,
    version          BIGINT NOT NULL,
    PRIMARY KEY (platform_account, name)
);
CREATE TABLE achievements (
    platform_account BIGINT           NOT NULL REFERENCES platform_accounts (id),
    achievement      TEXT             NOT NULL,
    percent          DOUBLE PRECISION NOT NULL,
    updated_ms       BIGINT           NOT NULL,
    PRIMARY KEY (platform_account, achievement)
);
CREATE TABLE login_limits (             -- a token bucket per client address
    address    TEXT             PRIMARY KEY,
    tokens     DOUBLE PRECISION NOT NULL,
    updated_ms BIGINT           NOT NULL
);
)sql",
    // 2: when each player was last seen, and the studio console's staff,
    // audit log and post counts.
    R"sql(
ALTER TABLE accounts ADD COLUMN last_seen_ms BIGINT NOT NULL DEFAULT 0;
CREATE INDEX accounts_by_last_seen ON accounts (last_seen_ms);
CREATE INDEX accounts_by_created ON accounts (created_ms);
CREATE TABLE staff_users (
    id            BIGSERIAL PRIMARY KEY,
    name          TEXT    NOT NULL UNIQUE,
    password_salt TEXT    NOT NULL,
    password_hash TEXT    NOT NULL,     -- PBKDF2-HMAC-SHA256
    iterations    INTEGER NOT NULL,
    created_ms    BIGINT  NOT NULL
);
CREATE TABLE audit_log (
    id     BIGSERIAL PRIMARY KEY,
    at_ms  BIGINT NOT NULL,
    staff  TEXT   NOT NULL,
    action TEXT   NOT NULL,
    target TEXT   NOT NULL,
    before TEXT   NOT NULL,
    after  TEXT   NOT NULL
);
CREATE INDEX audit_log_by_target ON audit_log (target, id);
CREATE TABLE post_counts (              -- statistic posts per minute, summed over the instances
    minute_ms BIGINT PRIMARY KEY,
    posts     BIGINT NOT NULL
);
)sql",
};

// Taken from the array's size, so appending a script raises the version by itself; the two scripts
// above give 2.
constexpr int kVersion = static_cast<int>(sizeof kMigrations / sizeof kMigrations[0]);
// Any number, the same in every instance: the advisory lock held while migrating.
constexpr long long kMigrationLock = 0x646c73'6d6967; // "dlsmig"

} // namespace

int PgSchemaVersion() { return kVersion; }

// Returns 0 both when schema_migrations doesn't exist and when it is empty. It takes no lock, so
// during a migration elsewhere it reports the last committed version.
int ReadPgSchemaVersion(pqxx::connection& db) {
    // A libpqxx connection allows one open transaction object at a time, so the caller must have
    // none open on db.
    pqxx::nontransaction tx(db);
    // to_regclass gives NULL for an unknown table, where selecting from it directly would raise an
    // error.
    const auto exists = tx.exec("SELECT to_regclass('schema_migrations') IS NOT NULL");
    if (!exists[0][0].as<bool>()) return 0;
    return tx.exec("SELECT coalesce(max(version), 0) FROM schema_migrations")[0][0].as<int>();
}

// From an empty database the loop makes three passes: version 0 runs script 0 and records 1,
// version 1 runs script 1 and records 2, and version 2 matches kVersion and returns. An exception
// leaves the loop with the current step rolled back and earlier steps kept, so a later call
// resumes from there.
void MigratePostgres(pqxx::connection& db) {
    for (;;) {
        pqxx::work tx(db);
        // Held to the end of this transaction: one instance migrates, the
        // others wait and then find the work done.
        tx.exec("SELECT pg_advisory_xact_lock(" + std::to_string(kMigrationLock) + ")");
        // Runs after the lock is taken, because concurrent CREATE TABLE IF NOT EXISTS statements
        // can still collide in PostgreSQL.
        tx.exec(
            "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, "
            "applied_at TIMESTAMPTZ NOT NULL DEFAULT now())");
        // Read again on each pass and only under the lock: the lock is released at every commit,
        // so another instance may have applied a step in between. max() over no rows is NULL,
        // hence the coalesce to 0.
        const int current = tx.exec("SELECT coalesce(max(version), 0) FROM schema_migrations")[0][0].as<int>();
        // Stops an older program from working on a newer schema, and keeps current from indexing
        // past the array below.
        if (current > kVersion) {
            throw StoreError("the database has schema version " + std::to_string(current) +
                             ", newer than this server's " + std::to_string(kVersion));
        }
        // Nothing is left to apply; the commit ends the transaction and with it the lock.
        if (current == kVersion) {
            tx.commit();
            return;
        }
        // One exec call can carry the script's many statements because it has no parameters.
        // Version n is produced by the script at index n - 1, so the current version indexes the
        // next one.
        tx.exec(kMigrations[current]);
        // Recorded in the same transaction as the script. PostgreSQL rolls back table changes too,
        // so the tables and the version number change together or not at all.
        tx.exec_params("INSERT INTO schema_migrations (version) VALUES ($1)", current + 1);
        tx.commit();
    }
}

} // namespace dls
