#include "server/OnlineRecord.h"

#include <nlohmann/json.hpp>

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
    record["Ban"] = banned ? 1 : 0;
    record["scoreAdd"] = scoreAdd;
    return record.dump();
}

} // namespace dls
