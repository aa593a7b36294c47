#pragma once
// SqliteSchema — the database layout and its migrations.
//
//   dls::MigrateSqlite(connection);   // at open, before anything else
//
// The schema version is SQLite's user_version. Each migration runs in its own
// transaction together with the version bump, so a crash mid-way leaves the
// previous version intact. A database from a newer service is refused rather
// than guessed at.
#include "server/SqliteDb.h"

namespace dls {

// The version this build writes.
int SqliteSchemaVersion();
// Applies every migration the database lacks; throws StoreError when the
// database is newer than this build.
void MigrateSqlite(SqliteConnection& db);
// The database's current user_version.
int ReadSchemaVersion(SqliteConnection& db);

} // namespace dls
