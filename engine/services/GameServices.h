#pragma once
// GameServices — the phone platform's game services as the game sees them:
// sign-in, saved games in the cloud, achievement progress.
//
//   eng::GameServices& gs = ...;                 // platform/gameservices makes one
//   gs.SignIn([&] { signedIn = true; }, onError);
//   gs.OpenSavedGame("manifest", [&](const eng::SavedGame& g) { handle = g; }, onError);
//   eng::SavedGameUpdate u{bytes, handle.playedTimeMs + spanMs, "Saved game at ...", handle.version};
//   gs.CommitSavedGame("manifest", u, [&](const eng::SavedGameCommitted& c) { handle = c.game; }, onError);
//   gs.ReportAchievementProgress("ach_rich_dragon", 25.0, nullptr, nullptr);
//
// Asynchronous like Backend (engine/services/Backend.h): each call returns at
// once and later runs one of its callbacks on the main thread, in call order.
// Either callback may be empty when the caller doesn't care. Calls before a
// successful SignIn fail with code "not_signed_in".
#include "engine/services/Backend.h" // ServiceError, ErrorCallback, DoneCallback

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

// A saved game as opened: its bytes and metadata. Opening a name never
// committed succeeds with `exists` false, no bytes and version 0.
struct SavedGame {
    std::string name;
    bool exists = false;
    std::vector<std::uint8_t> data;
    std::int64_t playedTimeMs = 0;
    std::string description;
    std::string modified;     // ISO-8601, UTC; empty when it doesn't exist
    std::int64_t version = 0; // pass back as SavedGameUpdate::baseVersion
};

struct SavedGameUpdate {
    std::vector<std::uint8_t> data;
    std::int64_t playedTimeMs = 0;
    std::string description;
    std::int64_t baseVersion = 0; // the version this update was made from
};

// The outcome of a commit. When the update was based on an older version
// than the stored one, the copy with the longer played time is kept:
// `keptIncoming` tells which, and `game` is what the cloud now holds.
struct SavedGameCommitted {
    bool conflict = false;
    bool keptIncoming = true;
    SavedGame game;
};

class GameServices {
public:
    virtual ~GameServices() = default;

    // Signs in with the platform account this implementation was configured with.
    virtual void SignIn(DoneCallback onSuccess, ErrorCallback onError) = 0;
    virtual bool IsSignedIn() const = 0;

    virtual void OpenSavedGame(const std::string& name, std::function<void(const SavedGame&)> onSuccess,
                               ErrorCallback onError) = 0;
    virtual void CommitSavedGame(const std::string& name, const SavedGameUpdate& update,
                                 std::function<void(const SavedGameCommitted&)> onSuccess, ErrorCallback onError) = 0;
    // Records progress in percent (0 to 100); the platform keeps the maximum
    // reported and answers with it.
    virtual void ReportAchievementProgress(const std::string& achievementId, double percent,
                                           std::function<void(double keptPercent)> onSuccess,
                                           ErrorCallback onError) = 0;
};

} // namespace eng
