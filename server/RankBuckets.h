#pragma once
// RankBuckets — counting the players ahead without walking all of them.
//
//   const std::uint32_t key = dls::RankKey(value);
//   for (int level = 1; level <= dls::kRankLevels; ++level) bucket = dls::BucketOf(key, level);
//
// A position is the number of entries ranked ahead. Counting them on the
// (statistic, value DESC, seq) index costs one index step each, milliseconds
// at 100,000 players. So the store also keeps entry counts per bucket of
// values, on three levels: a level-L bucket holds the values whose key shares
// all but the lowest 8·L bits. The entries with a higher value are then
//   the level-3 buckets above the player's own (at most 255 rows),
//   + the level-2 buckets above it inside its level-3 bucket (at most 255),
//   + the level-1 buckets above it inside its level-2 bucket (at most 255),
//   + the entries above it inside its own level-1 bucket (one index range),
// a few hundred row visits whatever the board's size. Equal values are then
// counted on the index (value = v AND seq < s), which is only long when many
// players share one value.
//
// Every change of a value moves its entry between buckets in the same
// transaction, so the counts are always exact. The same tables and queries
// work on any SQL database.
#include <cstdint>

namespace dls {

inline constexpr int kRankLevels = 3;

// Maps a 32-bit value to an unsigned key in the same order.
inline std::uint32_t RankKey(std::int32_t value) { return static_cast<std::uint32_t>(value) ^ 0x80000000u; }
inline std::int32_t ValueOfKey(std::uint32_t key) { return static_cast<std::int32_t>(key ^ 0x80000000u); }

inline std::int64_t BucketOf(std::uint32_t key, int level) { return key >> (8 * level); }

// The highest bucket of `level` that lies inside the level-(level+1) bucket
// holding `key` (the level-3 buckets are bounded only by the key space).
inline std::int64_t LastBucketInParent(std::uint32_t key, int level) { return (BucketOf(key, level + 1) << 8) | 0xff; }

// The highest value whose key shares the level-1 bucket of `key`.
inline std::int32_t LastValueInBucket(std::uint32_t key) { return ValueOfKey(key | 0xffu); }

} // namespace dls
