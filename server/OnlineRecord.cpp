/*
 * Overlays the account's ban and score grant on the client's JSON record, both for text about to
 * be stored and for rows being read.
 */
#include "server/OnlineRecord.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace dls {

bool IsOnlineRecord(std::string_view text) {
    const auto parsed = nlohmann::ordered_json::parse(text, nullptr, false);
    return !parsed.is_discarded() && parsed.is_object();
}

std::string WithServerFields(std::string_view text, bool banned, std::int32_t scoreAdd) {
    nlohmann::ordered_json record;
    if (text.empty()) {
        // Field order as the game declares them.
        record = {{"Ban", 0}, {"Level", 0}, {"Score", 0}, {"Diamond", 0}, {"scoreAdd", 0}};
    } else {
        record = nlohmann::ordered_json::parse(text);
    }
    // In an ordered_json, assigning to an existing key keeps its position; a missing key is
    // appended.
    record["Ban"] = banned ? 1 : 0;
    record["scoreAdd"] = scoreAdd;
    return record.dump();
}

std::optional<UserDataValue> ServedOnlineRecord(const std::map<std::string, UserDataValue>& rows,
                                                const Account& account) {
    const auto it = rows.find(std::string(kOnlineRecordKey));
    if (it == rows.end() && !HasServerFields(account.banned, account.scoreAdd)) return std::nullopt;
    // A stored row that isn't a JSON object keeps only its time: value stays empty, so
    // WithServerFields builds a fresh record.
    UserDataValue record;
    if (it != rows.end() && IsOnlineRecord(it->second.value))
        record = it->second;
    else if (it != rows.end())
        record.updatedMs = it->second.updatedMs;
    record.value = WithServerFields(record.value, account.banned, account.scoreAdd);
    // A row written at 100 with flags changed at 250 reports 250.
    record.updatedMs = std::max(record.updatedMs, account.flagsUpdatedMs);
    return record;
}

} // namespace dls
