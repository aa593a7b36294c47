#pragma once
// SqliteDb — a thin RAII layer over the SQLite C API.
//
//   dls::SqliteConnection db(path);
//   auto q = db.Query("SELECT value FROM title_data WHERE key = ?1");
//   q.Bind(1, key);
//   while (q.Step()) use(q.Text(0));
//
// Statements are prepared once per connection and cached by their SQL text;
// a Query resets and unbinds its statement when it goes out of scope, so the
// cache can hand it out again. Values are only ever bound, never spliced.
// A connection is used by one thread at a time (the store's pools see to it).
#include "server/Store.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace dls {

class SqliteQuery {
public:
    SqliteQuery(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    ~SqliteQuery();
    SqliteQuery(const SqliteQuery&) = delete;
    SqliteQuery& operator=(const SqliteQuery&) = delete;
    SqliteQuery(SqliteQuery&& other) noexcept : db_(other.db_), stmt_(other.stmt_) { other.stmt_ = nullptr; }

    SqliteQuery& Bind(int index, std::int64_t value);
    SqliteQuery& Bind(int index, double value);
    SqliteQuery& Bind(int index, std::string_view text);
    SqliteQuery& BindBlob(int index, const std::vector<std::uint8_t>& data);

    // True while a row is available; false when done. Throws on errors.
    bool Step();
    // Runs to completion (statements without rows).
    void Run();

    std::int64_t Int(int column) const;
    double Real(int column) const;
    std::string Text(int column) const;
    std::vector<std::uint8_t> Blob(int column) const;
    bool IsNull(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_;
};

class SqliteConnection {
public:
    SqliteConnection(const std::string& path, int busyTimeoutMs);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // One or more statements without parameters (schema, pragmas, BEGIN).
    void Exec(const char* sql);
    SqliteQuery Query(const char* sql);
    std::int64_t Changes() const;
    // Copies what it can of the WAL into the database without waiting for
    // (or blocking) the writer or the readers (a passive checkpoint).
    void CheckpointPassive();
    // The journal mode ("wal", "delete", "memory", ...).
    std::string JournalMode();
    // The WAL file's path ("" for a database without a file).
    std::string WalPath() const;

private:
    sqlite3* db_ = nullptr;
    std::unordered_map<const char*, sqlite3_stmt*> cache_; // keyed by the literal's address
};

// Throws StoreError with SQLite's message for `db`.
[[noreturn]] void ThrowSqlite(sqlite3* db, std::string_view what);

} // namespace dls
