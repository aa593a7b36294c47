/*
 * Carries out operator commands against the store, stamping writes with the clock's time. Commands
 * on one player resolve the given id through Find and then write by the account's internal id.
 * Names, keys and values with a set format are checked before the store is touched, and a refusal
 * throws AdminError.
 */
#include "server/Admin.h"

#include "server/Crypto.h"
#include "server/Validation.h"

#include <random>
#include <sstream>

namespace dls {

// Throws rather than returning an empty account, so the callers can use .id without a check of
// their own.
Account Admin::Find(const std::string& id) const {
    auto account = store_.FindAccountByAnyId(id);
    if (!account) throw AdminError("no player with custom id or player id \"" + id + "\"");
    return *account;
}

void Admin::Ban(const std::string& id) { store_.SetBan(Find(id).id, true, clock_.NowMs()); }

void Admin::Unban(const std::string& id) { store_.SetBan(Find(id).id, false, clock_.NowMs()); }

void Admin::SetScoreAdd(const std::string& id, std::int32_t value) {
    store_.SetScoreAdd(Find(id).id, value, clock_.NowMs());
}

void Admin::SetTitleData(const std::string& key, const std::string& value) {
    if (!IsKeyName(key)) throw AdminError("title-data keys must match [A-Za-z0-9_.-]{1,64}");
    // The size limit counts bytes, not characters, and is the one used for players' own data
    // values.
    if (!IsUtf8(value) || value.size() > limits::kUserDataValueBytes)
        throw AdminError("title-data values are UTF-8 text of at most 32 KiB");
    store_.SetTitleData(key, value, clock_.NowMs());
}

std::string Admin::AddPlatformAccount(const std::string& name) {
    if (!IsKeyName(name)) throw AdminError("platform account names must match [A-Za-z0-9_.-]{1,64}");
    const std::string secret = NewToken();
    // The hash goes to the store and the plain secret to the caller, so this return value is the
    // one chance to read it. A taken name throws, and the new secret is then dropped.
    if (!store_.CreatePlatformAccount(name, HashSecret(secret, secretIterations_), clock_.NowMs()))
        throw AdminError("a platform account named \"" + name + "\" exists already");
    return secret;
}

void Admin::AddStaffUser(const std::string& name, const std::string& password) {
    if (!IsKeyName(name)) throw AdminError("staff names must match [A-Za-z0-9_.-]{1,64}");
    // Bytes are counted, so six two-byte characters already reach the minimum of 12.
    if (password.size() < 12 || password.size() > 256) throw AdminError("passwords are 12 to 256 bytes long");
    if (!store_.CreateStaffUser(name, HashSecret(password, secretIterations_), clock_.NowMs()))
        throw AdminError("a staff account named \"" + name + "\" exists already");
}

std::string Admin::Players(std::size_t limit) const {
    std::ostringstream out;
    out << "player_id\tcustom_id\tdisplay_name\tban\tscore_add\tcreated\n";
    for (const auto& a : store_.ListAccounts(limit)) {
        out << a.playerId << '\t' << a.customId << '\t' << a.displayName << '\t' << (a.banned ? 1 : 0) << '\t'
            << a.scoreAdd << '\t' << FormatIso8601(a.createdMs) << '\n';
    }
    return out.str();
}

std::string Admin::Leaderboard(const std::string& statistic, int max) const {
    if (!IsStatisticName(statistic)) throw AdminError("statistic names must match [A-Za-z0-9_]{1,64}");
    std::ostringstream out;
    out << "position\tplayer_id\tdisplay_name\tvalue\n";
    for (const auto& e : store_.Leaderboard(statistic, 0, max))
        out << e.position << '\t' << e.playerId << '\t' << e.displayName << '\t' << e.value << '\n';
    return out.str();
}

std::size_t Admin::BulkLoad(const std::string& statistic, std::size_t count, const std::string& prefix,
                            std::uint32_t seed) {
    if (!IsStatisticName(statistic)) throw AdminError("statistic names must match [A-Za-z0-9_]{1,64}");
    // The seed fixes the sequence of values; the player ids below come from RandomBytes and differ
    // from run to run even with the same seed.
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::int32_t> distance(0, 100000);
    std::vector<BulkPlayer> players;
    players.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        BulkPlayer p;
        p.customId = prefix + std::to_string(i);
        // Checked for each id because the number lengthens it. The store is written after the
        // loop, so a throw here leaves it unchanged.
        if (!IsCustomId(p.customId)) throw AdminError("the prefix makes invalid custom ids");
        const auto id = RandomBytes(8);
        p.playerId = ToHex(id.data(), id.size());
        // The suffix cycles through 1 to 50: player 0 is Bot0@1, player 49 is Bot49@50 and player
        // 50 is Bot50@1.
        p.displayName = "Bot" + std::to_string(i) + "@" + std::to_string(1 + i % 50);
        p.value = distance(random);
        players.push_back(std::move(p));
    }
    store_.BulkLoad(statistic, players, clock_.NowMs());
    return players.size();
}

} // namespace dls
