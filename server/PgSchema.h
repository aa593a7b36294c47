#pragma once
// PgSchema — the PostgreSQL store's tables, created and upgraded by the service.
//
//   pqxx::connection db{url};
//   dls::MigratePostgres(db);   // safe to run from several instances at once
//
// Versions are rows of schema_migrations; each migration runs in its own
// transaction under an advisory lock, so instances starting together migrate
// the database once between them.
#include <pqxx/connection>

namespace dls {

int PgSchemaVersion();
// 0 for a database never migrated.
int ReadPgSchemaVersion(pqxx::connection& db);
// Throws StoreError when the database is from a newer schema.
void MigratePostgres(pqxx::connection& db);

} // namespace dls
