#pragma once
// PgStore — the Store on PostgreSQL, for several service instances on one database.
//
//   auto store = dls::OpenPgStore("postgresql://dls@127.0.0.1:5432/dragonlanes", {.poolSize = 16});
//
// Every call takes a connection from a pool of `poolSize` (waiting when all
// are lent), runs one transaction of statements prepared once per connection
// with bound parameters, and gives the connection back. Nothing is cached in
// memory: every instance on the database sees every commit at once, which
// is what keeps tickets, bans and boards exact across instances.
//
// Exactness under concurrency (several instances, read committed):
//   * a post locks the player's account row first, so two posts of one
//     player run one after the other and the kept value only ever rises;
//     bucket counts change by relative updates applied in one fixed order
//     (no deadlock between posts of different players);
//   * a saved-game commit locks the platform account row, then reads,
//     decides (SavedGameRule.h) and writes;
//   * positions and the entries around a player are read in one
//     repeatable-read snapshot, so counts and rows agree;
//   * the login limit is a row per address updated in one statement.
// A transaction that still meets a deadlock or a serialization failure is
// run again, a few times.
#include "server/Store.h"

#include <cstddef>
#include <memory>
#include <string>

namespace dls {

struct PgOptions {
    // Connections the store keeps open at most.
    std::size_t poolSize = 16;
};

// True for a database argument naming PostgreSQL (postgresql://… or postgres://…).
bool IsPostgresUrl(std::string_view database);

// The database argument as it may be logged: a URL's password is left out.
std::string DatabaseForLog(const std::string& database);

// Connects, migrates (PgSchema.h) and opens the pool. Throws StoreError when
// the database can't be reached or is from a newer schema.
std::unique_ptr<Store> OpenPgStore(const std::string& url, PgOptions options = {});

} // namespace dls
