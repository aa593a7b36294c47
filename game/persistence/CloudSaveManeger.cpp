/*
 * Keeps the player's save in the platform's game services, and tracks the played time along with
 * it. Reading or writing opens a saved game and holds its metadata in currentMetadata; while that
 * is held, a write commits directly, otherwise it opens the manifest first. startDateTime marks
 * where the uncommitted play time begins, so Initialize has to run before the first write. Each
 * commit adds the elapsed span and restarts it.
 */
#include "game/persistence/CloudSaveManeger.h"

#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "game/record/DataPlayerTime.h"

namespace dl {
namespace {

using namespace std::chrono;

constexpr const char* kManifest = "manifest";

eng::GameServices* Platform() { return eng::Services::gameServices(); }

// Both ends of the played span are taken from here, so they are measured on the same shifted
// clock.
system_clock::time_point Now() { return system_clock::now() + ClockShift(); }

} // namespace

bool CloudSaveManeger::IsAuthenticated() {
    eng::GameServices* gs = Platform();
    return gs && gs->IsSignedIn();
}

void CloudSaveManeger::Initialize(bool debug) {
    initialized = true;
    startDateTime = Now();
    if (debug) eng::Log::Debug("cloud: game services initialised");
}

// Without game services the answer comes before Auth returns; otherwise it comes from the sign-in
// callbacks.
void CloudSaveManeger::Auth(std::function<void(bool)> onAuth) {
    eng::GameServices* gs = Platform();
    if (!gs) {
        if (onAuth) onAuth(false);
        return;
    }
    gs->SignIn([onAuth] { if (onAuth) onAuth(true); },
               [onAuth](const eng::ServiceError& e) {
                   eng::Log::Warning("cloud: platform sign-in failed: " + e.code +
                                     (e.message.empty() ? "" : ": " + e.message));
                   if (onAuth) onAuth(false);
               });
}

int CloudSaveManeger::StatusOf(const eng::ServiceError& error) {
    if (error.code == "timeout") return kTimeout;
    if (error.code == "not_signed_in" || error.code == "invalid_ticket" || error.code == "expired_ticket")
        return kAuthenticationError;
    if (error.code == "invalid_argument") return kBadInput;
    // Codes not listed above count as internal errors.
    return kInternalError;
}

std::string CloudSaveManeger::StatusName(int status) {
    switch (status) {
    case kSuccess: return "Success";
    case kTimeout: return "TimeoutError";
    case kInternalError: return "InternalError";
    case kAuthenticationError: return "AuthenticationError";
    case kBadInput: return "BadInputError";
    default: return "Status" + std::to_string(status);
    }
}

// The pointer given to onDataOpen refers to the callback's own argument, so a receiver must copy
// what it wants to keep, as the read and write paths do with currentMetadata. It is null on
// failure.
void CloudSaveManeger::OpenSaveData(const std::string& fileName,
                                    std::function<void(int, const eng::SavedGame*)> onDataOpen) {
    if (!IsAuthenticated()) {
        if (onDataOpen) onDataOpen(kAuthenticationError, nullptr);
        return;
    }
    Platform()->OpenSavedGame(fileName, [onDataOpen](const eng::SavedGame& g) { if (onDataOpen) onDataOpen(kSuccess, &g); },
                              [onDataOpen](const eng::ServiceError& e) { if (onDataOpen) onDataOpen(StatusOf(e), nullptr); });
}

// onDataRead hears of a missing sign-in and of success, but not of a failed open, so a caller must
// not depend on being called back.
void CloudSaveManeger::ReadSaveData(const std::string& fileName,
                                    std::function<void(int, const std::vector<std::uint8_t>&)> onDataRead) {
    if (!IsAuthenticated()) {
        if (onDataRead) onDataRead(kAuthenticationError, {});
        return;
    }
    OpenSaveData(fileName, [onDataRead](int status, const eng::SavedGame* game) {
        if (status != kSuccess || !game) {
            // A failed open ends the read: the boot carries on with what it has.
            eng::Log::Info("cloud: open for read: " + StatusName(status));
            return;
        }
        // Held so that the next write can commit without opening the manifest again.
        currentMetadata = *game;
        if (onDataRead) onDataRead(kSuccess, game->data);
    });
}

void CloudSaveManeger::WriteSaveData(const std::vector<std::uint8_t>& date) {
    if (date.empty()) return; // an empty save is never committed
    // Runs before the sign-in check, so the hook gets the bytes even when nothing can be sent to
    // the cloud.
    if (pendingWrite) pendingWrite(date);
    if (!IsAuthenticated()) return;
    const auto span = duration_cast<milliseconds>(Now() - startDateTime);
    if (currentMetadata) {
        Commit(date, span);
        return;
    }
    // The bytes are captured by value, so the commit does not depend on the caller's buffer still
    // existing when the open is answered.
    OpenSaveData(kManifest, [date, span](int status, const eng::SavedGame* game) {
        eng::Log::Info("Cloud data write status: " + StatusName(status));
        if (status != kSuccess || !game) return;
        currentMetadata = *game;
        Commit(date, span);
    });
}

void CloudSaveManeger::Commit(const std::vector<std::uint8_t>& date, milliseconds span) {
    eng::GameServices* gs = Platform();
    if (!gs || !currentMetadata) return;
    eng::SavedGameUpdate update;
    update.data = date;
    // The span is added to the total of the held save: 60000 ms plus a span of 5000 ms gives
    // 65000.
    update.playedTimeMs = currentMetadata->playedTimeMs + span.count();
    update.description = "Saved game at " + FormatSessionTime(LocalNow());
    update.baseVersion = currentMetadata->version;
    // Restarting the span here keeps the next commit from adding the same time twice.
    startDateTime = Now();
    // Success replaces the metadata, so the next commit builds on the new version and total.
    // Failure drops it, which makes the next write open the manifest afresh instead of reusing the
    // old version.
    gs->CommitSavedGame(kManifest, update,
                        [](const eng::SavedGameCommitted& c) { currentMetadata = c.game; },
                        [](const eng::ServiceError&) { currentMetadata.reset(); });
}

// pendingWrite stays set. startDateTime goes back to the clock's epoch, so Initialize must run
// again before a write, or the span would count from there.
void CloudSaveManeger::Reset() {
    currentMetadata.reset();
    startDateTime = {};
    initialized = false;
}

} // namespace dl
