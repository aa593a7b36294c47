#pragma once
// CloudSaveManeger — the cloud copy of the save: the platform's saved game
// "manifest", through eng::Services::gameServices().
//
//   dl::CloudSaveManeger::Initialize(false);                   // the boot, once
//   dl::CloudSaveManeger::Auth([](bool ok) { ... });            // platform sign-in
//   dl::CloudSaveManeger::ReadSaveData("manifest", [](int status, std::vector<std::uint8_t> bytes) { ... });
//   dl::CloudSaveManeger::WriteSaveData(saveBytes);             // every local save (SaveLib::WriteSave)
//
// Status codes as the platform reports them: 1 success, -3 not signed in
// (also given by this class itself), -1 timeout, -2 internal error, -4 bad
// input. The first write after sign-in opens "manifest" and keeps its
// handle; later writes commit with the kept handle, adding the wall-clock
// time since the last commit to the copy's played time. When two devices
// commit from the same version, the platform keeps the copy with the longer
// played time. Without game services nothing is read or written and the
// local save works alone. The bytes are the save's as they are (never
// looked into here).
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/services/GameServices.h"

namespace dl {

class CloudSaveManeger {
public:
    static constexpr int kSuccess = 1;
    static constexpr int kTimeout = -1;
    static constexpr int kInternalError = -2;
    static constexpr int kAuthenticationError = -3;
    static constexpr int kBadInput = -4;

    static inline std::optional<eng::SavedGame> currentMetadata;
    static inline std::chrono::system_clock::time_point startDateTime{};
    static inline bool initialized = false;

    static bool IsAuthenticated();
    static void Initialize(bool debug);
    static void Auth(std::function<void(bool success)> onAuth);
    static void OpenSaveData(const std::string& fileName, std::function<void(int status, const eng::SavedGame*)> onDataOpen);
    static void ReadSaveData(const std::string& fileName,
                             std::function<void(int status, const std::vector<std::uint8_t>& bytes)> onDataRead);
    static void WriteSaveData(const std::vector<std::uint8_t>& date);
    // Sees each non-empty write before it goes to the platform (tests).
    static inline std::function<void(std::span<const std::uint8_t>)> pendingWrite;

    // The name of a status for the log ("Success", "AuthenticationError", ...).
    static std::string StatusName(int status);
    // A platform error code as a status.
    static int StatusOf(const eng::ServiceError& error);

    // Back to the state of a fresh process (the driver's reboot; tests).
    static void Reset();

private:
    static void Commit(const std::vector<std::uint8_t>& date, std::chrono::milliseconds span);
};

} // namespace dl
