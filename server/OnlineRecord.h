#pragma once
// OnlineRecord — the server-owned fields of the game's user-data key "DataClass".
//
//   if (!dls::IsOnlineRecord(text)) -> 400
//   stored = dls::WithServerFields(text, account.banned, account.scoreAdd);
//
// The game keeps its online record as the JSON text of an object with the
// fields Ban, Level, Score, Diamond and scoreAdd under "DataClass". Ban (the
// account block) and scoreAdd (a score granted by the studio) belong to the
// administration: whatever a client writes there, the service stores and
// returns the values the administration set. The other fields are the
// client's own and pass through untouched, in their order.
//
// A blocked (or score-granted) account always gets a "DataClass" on read, even
// if the client never wrote one or wrote it before the block: otherwise a
// client could dodge its block just by not having the key.
#include "server/Store.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace dls {

inline constexpr std::string_view kOnlineRecordKey = "DataClass";

// True when `text` is JSON text of an object (the only shape the game writes).
bool IsOnlineRecord(std::string_view text);

// The record with Ban and scoreAdd set to the server's values. `text` must
// pass IsOnlineRecord; an empty view stands for "no record yet" and yields a
// fresh one with Level, Score and Diamond at 0.
std::string WithServerFields(std::string_view text, bool banned, std::int32_t scoreAdd);

// Whether an account needs a record on read even without a stored one.
inline bool HasServerFields(bool banned, std::int32_t scoreAdd) { return banned || scoreAdd != 0; }

// The "DataClass" a read of the account's user data answers, with the
// server-owned fields put in (and the later of the two write moments), or
// nullopt when the account has none.
std::optional<UserDataValue> ServedOnlineRecord(const std::map<std::string, UserDataValue>& rows,
                                                const Account& account);

} // namespace dls
