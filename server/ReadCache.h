#pragma once
// ReadCache — in-memory copies of what nearly every request reads: the top
// of each leaderboard and the session tickets in use.
//
//   const auto epoch = cache.Epoch();                 // before reading the database
//   if (auto top = cache.Top("ScoreDistance", 0, 50)) return *top;
//   ... read the top from the database ...
//   cache.StoreTop("ScoreDistance", rows, epoch);     // kept unless a write came between
//
// Exactness: the store's writer drops (or leaves, when provably untouched)
// the copies a batch changes after its COMMIT and before it answers any
// caller of that batch, so a read that starts after a write was answered
// never sees the copy from before it. A copy read from the database is kept
// only if no drop happened since `Epoch()` was taken before that read, so
// a fill racing a write can't bring back old data.
//
// Other writers of the same database (the administration commands, a second
// service instance) are caught by a generation counter in the database that
// every writing batch bumps; the store compares it with the one it last
// wrote and drops everything on a difference (SqliteStore.cpp).
#include "server/Store.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dls {

class ReadCache {
public:
    // Entries kept per board: every top page a client may ask for.
    static constexpr int kTopEntries = 100;
    // Boards and tickets kept; past these the copies start over (bounds the
    // memory whatever names and tickets the requests bring).
    static constexpr std::size_t kMaxBoards = 256;
    static constexpr std::size_t kMaxTickets = 20000;

    std::uint64_t Epoch() const { return epoch_.load(); }

    // Entries [start, start + max) of the board, or nullopt when not held
    // (or the page reaches past the entries kept).
    std::optional<std::vector<LeaderboardEntry>> Top(std::string_view statistic, std::int64_t start, int max) const;
    // `top`: the board's first kTopEntries entries (all of them when fewer).
    void StoreTop(const std::string& statistic, std::vector<LeaderboardEntry> top, std::uint64_t epochBefore);
    // After a committed raise of some entry to `value`: drops the board
    // unless the raise provably stays below its kept top.
    void RaisedEntry(const std::string& statistic, std::int32_t value);
    // Changes whenever the kept top of the board does; nullopt: not held.
    std::optional<std::uint64_t> TopVersion(std::string_view statistic) const;
    void DropBoard(const std::string& statistic);
    void DropAllBoards();

    std::optional<TicketRecord> FindTicket(TicketKind kind, std::string_view hash) const;
    void StoreTicket(TicketKind kind, std::string_view hash, TicketRecord record, std::uint64_t epochBefore);
    void TouchTicket(std::string_view hash, std::int64_t nowMs);
    void DropTicket(const std::string& hash);
    void DropTicketsIdleBefore(std::int64_t cutoffMs);

    void DropAll();

private:
    struct Ticket {
        TicketKind kind;
        TicketRecord record;
    };

    mutable std::mutex mutex_;
    std::atomic<std::uint64_t> epoch_{0};
    struct Board {
        std::uint64_t version; // the epoch it was filled at: no two contents share one
        std::vector<LeaderboardEntry> top;
    };
    std::unordered_map<std::string, Board> boards_;
    std::unordered_map<std::string, Ticket> tickets_;
};

} // namespace dls
