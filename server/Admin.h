#pragma once
// Admin — the administration commands, on an open store.
//
//   dls::Admin admin(store, clock);
//   admin.Ban("ID4XK7...");                       // custom id or player id
//   std::string secret = admin.AddPlatformAccount("device-1");   // shown once
//   std::cout << admin.Players(100);
//
// The dragonlanes-server subcommands call these on the database file (safe
// while a server runs on it: SQLite serialises the writers); the game calls
// AddPlatformAccount on its embedded server to make its platform account.
// Failures (unknown player, taken name, bad input) throw AdminError with a
// message for the operator.
#include "server/Clock.h"
#include "server/Store.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace dls {

struct AdminError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Admin {
public:
    Admin(Store& store, const Clock& clock, int secretIterations = 600000)
        : store_(store), clock_(clock), secretIterations_(secretIterations) {}

    // Sets or clears the account block ("Ban" in the online record).
    void Ban(const std::string& id);
    void Unban(const std::string& id);
    // The score granted by the studio ("scoreAdd" in the online record).
    void SetScoreAdd(const std::string& id, std::int32_t value);
    void SetTitleData(const std::string& key, const std::string& value);
    // Creates a platform account and returns its generated secret; only the
    // secret's salted hash is kept.
    std::string AddPlatformAccount(const std::string& name);
    // Creates a console staff account; only the password's salted PBKDF2
    // hash is kept. Passwords are 12 to 256 bytes.
    void AddStaffUser(const std::string& name, const std::string& password);
    // A table of players (player id, custom id, display name, flags).
    std::string Players(std::size_t limit) const;
    // The top of a statistic's leaderboard as a table.
    std::string Leaderboard(const std::string& statistic, int max) const;
    // Adds `count` generated players with random values of `statistic`, in
    // one transaction (load tests and benchmarks). Custom ids are
    // "<prefix><n>"; returns how many were added.
    std::size_t BulkLoad(const std::string& statistic, std::size_t count, const std::string& prefix,
                         std::uint32_t seed);

private:
    Account Find(const std::string& id) const;

    Store& store_;
    const Clock& clock_;
    int secretIterations_;
};

} // namespace dls
