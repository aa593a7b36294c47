/*
 * Runs SQL through cached prepared statements and turns a failed open, bind, step or prepare into
 * a StoreError. A connection prepares a statement the first time its SQL is asked for and lends it
 * out as a query object; the caller binds, steps and reads columns, and the query's destructor
 * makes the statement ready for the next loan. Two live queries for the same SQL literal on one
 * connection would share one statement and disturb each other, so the first must end before the
 * second begins.
 */
#include "server/SqliteDb.h"

#include <sqlite3.h>

#include <string>

namespace dls {

void ThrowSqlite(sqlite3* db, std::string_view what) {
    std::string message(what);
    message += ": ";
    message += db ? sqlite3_errmsg(db) : "no database";
    throw StoreError(message);
}

SqliteQuery::~SqliteQuery() {
    // A moved-from query holds null here, which leaves the statement to the query that took it
    // over.
    if (stmt_) {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
}

SqliteQuery& SqliteQuery::Bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) ThrowSqlite(db_, "bind");
    return *this;
}

SqliteQuery& SqliteQuery::Bind(int index, double value) {
    if (sqlite3_bind_double(stmt_, index, value) != SQLITE_OK) ThrowSqlite(db_, "bind");
    return *this;
}

SqliteQuery& SqliteQuery::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text during the call, so a temporary string may be
    // bound.
    if (sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK)
        ThrowSqlite(db_, "bind");
    return *this;
}

SqliteQuery& SqliteQuery::BindBlob(int index, const std::vector<std::uint8_t>& data) {
    // A zero-length blob must still be a blob, not NULL.
    static const std::uint8_t kEmpty = 0;
    const void* bytes = data.empty() ? &kEmpty : data.data();
    if (sqlite3_bind_blob64(stmt_, index, bytes, data.size(), SQLITE_TRANSIENT) != SQLITE_OK) ThrowSqlite(db_, "bind");
    return *this;
}

bool SqliteQuery::Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    ThrowSqlite(db_, "step");
}

void SqliteQuery::Run() {
    while (Step()) {}
}

std::int64_t SqliteQuery::Int(int column) const { return sqlite3_column_int64(stmt_, column); }
double SqliteQuery::Real(int column) const { return sqlite3_column_double(stmt_, column); }
bool SqliteQuery::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

std::string SqliteQuery::Text(int column) const {
    // The text is fetched before its size because the fetch may convert the value to UTF-8, and
    // the size must be that of the converted text. NULL comes back as an empty string; IsNull
    // tells the two apart.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    const int size = sqlite3_column_bytes(stmt_, column);
    return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

std::vector<std::uint8_t> SqliteQuery::Blob(int column) const {
    const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, column));
    const int size = sqlite3_column_bytes(stmt_, column);
    return data ? std::vector<std::uint8_t>(data, data + size) : std::vector<std::uint8_t>();
}

SqliteConnection::SqliteConnection(const std::string& path, int busyTimeoutMs) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // A failed open can still yield a handle, and that handle owns the error text, so the
        // message is copied before the close.
        std::string message = "open " + path + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreError(message);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busyTimeoutMs);
    // WAL lets readers run beside the one writer; synchronous=FULL makes
    // every commit reach the disk before the call that made it is answered
    // (the group-commit writer flushes the WAL on its own thread instead).
    Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;");
}

SqliteConnection::~SqliteConnection() {
    // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
    // ones.
    for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
    sqlite3_close(db_);
}

void SqliteConnection::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = std::string("exec: ") + (error ? error : sqlite3_errmsg(db_));
        sqlite3_free(error);
        throw StoreError(message);
    }
}

SqliteQuery SqliteConnection::Query(const char* sql) {
    // The lookup compares pointers, not text. Pass string literals: a buffer that is freed and
    // reused at the same address would be given the statement of its earlier contents.
    auto it = cache_.find(sql);
    if (it == cache_.end()) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
            ThrowSqlite(db_, "prepare");
        it = cache_.emplace(sql, stmt).first;
    }
    return SqliteQuery(db_, it->second);
}

std::int64_t SqliteConnection::Changes() const { return sqlite3_changes64(db_); }

void SqliteConnection::CheckpointPassive() {
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // SQLITE_BUSY means the checkpoint could not run or finish now; a later call can carry on.
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) ThrowSqlite(db_, "checkpoint");
}

std::string SqliteConnection::JournalMode() {
    auto q = Query("PRAGMA journal_mode");
    return q.Step() ? q.Text(0) : std::string();
}

std::string SqliteConnection::WalPath() const {
    const char* main = sqlite3_db_filename(db_, "main");
    if (main == nullptr || *main == '\0') return {};
    const char* wal = sqlite3_filename_wal(main);
    return wal ? wal : "";
}

} // namespace dls
