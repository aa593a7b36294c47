#pragma once
// SavedGameRule — which copy of a saved game survives a commit.
//
//   CommitOutcome o = dls::DecideCommit(stored, commit);
//
// A commit names the version it was based on. Based on the stored version
// (or on nothing, when nothing is stored) it simply becomes the next version.
// Based on an older version, two devices have played apart: the copy with the
// longer played time is kept, the way the platform's automatic conflict
// resolution does it. Equal played time keeps the stored copy, so repeating
// an old commit never overwrites newer data. A base version the store never
// handed out is refused.
#include "server/Store.h"

#include <optional>

namespace dls {

inline CommitOutcome DecideCommit(const std::optional<SavedGame>& stored, const SavedGameCommit& commit) {
    if (!stored) return CommitOutcome::Accepted;
    if (commit.baseVersion > stored->version) return CommitOutcome::BaseAhead;
    if (commit.baseVersion == stored->version) return CommitOutcome::Accepted;
    return commit.playedTimeMs > stored->playedTimeMs ? CommitOutcome::KeptIncoming : CommitOutcome::KeptStored;
}

} // namespace dls
