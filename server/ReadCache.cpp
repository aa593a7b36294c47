/*
 * Serves leaderboard tops and tickets from memory under one mutex, with an epoch that keeps stale
 * fills out. A reader notes the epoch, misses, reads the database and hands the result back; the
 * fill is kept only if the epoch is unchanged. Drops raise the epoch even when nothing was held,
 * since a fill may already have read the old data.
 */
#include "server/ReadCache.h"

#include <algorithm>

namespace dls {

std::optional<std::vector<LeaderboardEntry>> ReadCache::Top(std::string_view statistic, std::int64_t start,
                                                             int max) const {
    if (start < 0 || max < 0 || start + max > kTopEntries) return std::nullopt;
    std::lock_guard lock(mutex_);
    const auto it = boards_.find(std::string(statistic));
    if (it == boards_.end()) return std::nullopt;
    const auto& all = it->second.top;
    // Clamping shortens a page on a small board: with 30 entries, start 20 and max 50 give entries
    // 20 to 29, and start 40 gives an empty page, not a miss.
    const auto from = std::min(all.size(), static_cast<std::size_t>(start));
    const auto to = std::min(all.size(), from + static_cast<std::size_t>(max));
    return std::vector<LeaderboardEntry>(all.begin() + static_cast<std::ptrdiff_t>(from),
                                         all.begin() + static_cast<std::ptrdiff_t>(to));
}

void ReadCache::StoreTop(const std::string& statistic, std::vector<LeaderboardEntry> top, std::uint64_t epochBefore) {
    std::lock_guard lock(mutex_);
    // Checked under the mutex that drops also hold while raising the epoch, so no drop can slip in
    // between this check and the insert.
    if (epoch_.load() != epochBefore) return;
    // Only a new name at the limit clears the map; making room changes no data, so the epoch
    // stays.
    if (boards_.size() >= kMaxBoards && !boards_.count(statistic)) boards_.clear();
    boards_[statistic] = Board{epochBefore, std::move(top)};
}

void ReadCache::RaisedEntry(const std::string& statistic, std::int32_t value) {
    std::lock_guard lock(mutex_);
    const auto it = boards_.find(statistic);
    if (it != boards_.end()) {
        // A full top whose last entry is at least the new value: the raised
        // entry ranks behind it (on a tie the earlier one ranks first), so
        // the kept entries and their order are unchanged.
        const auto& top = it->second.top;
        // A top with fewer than kTopEntries entries has room for any value, so it falls through to
        // the drop.
        if (top.size() == static_cast<std::size_t>(kTopEntries) && value <= top.back().value) return;
        boards_.erase(it);
    }
    // Not held: a fill may be reading the board from before the raise.
    ++epoch_;
}

std::optional<std::uint64_t> ReadCache::TopVersion(std::string_view statistic) const {
    std::lock_guard lock(mutex_);
    const auto it = boards_.find(std::string(statistic));
    if (it == boards_.end()) return std::nullopt;
    return it->second.version;
}

void ReadCache::DropBoard(const std::string& statistic) {
    std::lock_guard lock(mutex_);
    boards_.erase(statistic);
    ++epoch_;
}

void ReadCache::DropAllBoards() {
    std::lock_guard lock(mutex_);
    boards_.clear();
    ++epoch_;
}

std::optional<TicketRecord> ReadCache::FindTicket(TicketKind kind, std::string_view hash) const {
    std::lock_guard lock(mutex_);
    const auto it = tickets_.find(std::string(hash));
    // The map is keyed by hash alone, so a ticket of another kind under it counts as a miss.
    if (it == tickets_.end() || it->second.kind != kind) return std::nullopt;
    return it->second.record;
}

void ReadCache::StoreTicket(TicketKind kind, std::string_view hash, TicketRecord record, std::uint64_t epochBefore) {
    std::lock_guard lock(mutex_);
    if (epoch_.load() != epochBefore) return;
    if (tickets_.size() >= kMaxTickets) tickets_.clear();
    tickets_[std::string(hash)] = Ticket{kind, record};
}

void ReadCache::TouchTicket(std::string_view hash, std::int64_t nowMs) {
    std::lock_guard lock(mutex_);
    const auto it = tickets_.find(std::string(hash));
    // Touches arriving out of order can't move the last use backwards.
    if (it != tickets_.end()) it->second.record.lastUsedMs = std::max(it->second.record.lastUsedMs, nowMs);
}

void ReadCache::DropTicket(const std::string& hash) {
    std::lock_guard lock(mutex_);
    tickets_.erase(hash);
    ++epoch_;
}

void ReadCache::DropTicketsIdleBefore(std::int64_t cutoffMs) {
    std::lock_guard lock(mutex_);
    // A ticket last used exactly at the cutoff stays.
    for (auto it = tickets_.begin(); it != tickets_.end();)
        it = it->second.record.lastUsedMs < cutoffMs ? tickets_.erase(it) : std::next(it);
    ++epoch_;
}

void ReadCache::DropAll() {
    std::lock_guard lock(mutex_);
    boards_.clear();
    tickets_.clear();
    ++epoch_;
}

} // namespace dls
