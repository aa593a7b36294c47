#pragma once
// OnlineManeger — the static backend session: login, display name, the
// online record (user data "DataClass"), the seasons on the network clock,
// and the leaderboard calls.
//
//   dl::OnlineManeger::onEndLoading = [] { startScript->EndLoading(); };  // the boot
//   if (!dl::OnlineManeger::Login()) startScript->LoadScene();   // no backend: offline at once
//   gm->StartCoroutine(dl::OnlineManeger::IESESON());             // the season, on the network clock
//   dl::OnlineManeger::SendLeaderboard(distance);
//
// The backend is eng::Services::backend(); without one every call reports
// that it could not be started (false) and nothing else happens. Answers
// arrive later on the main thread. The first failure of the process releases
// the boot (onEndLoading) once; every failure tells the rating page that the
// board is unavailable (onBoardState(false)). Nothing is retried.
//
// The screens are reached through the hooks below, which the boot and the
// game scene set while they live (empty: nothing to tell).
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/services/Backend.h"
#include "game/record/DataPlayer.h"
#include "game/record/DataPlayerTime.h"

namespace dl {

// The online copy of the player's standing, stored as JSON under "DataClass".
struct PlayerOnlineData {
    std::int32_t Ban = 0;
    std::int32_t Level = 0;
    std::int32_t Score = 0;
    std::int32_t Diamond = 0;
    std::int32_t scoreAdd = 0;

    std::string ToJson() const;
    // Nothing for text that is not a JSON object of these fields.
    static std::optional<PlayerOnlineData> FromJson(const std::string& text);
};

class OnlineManeger {
public:
    // ---- session ---------------------------------------------------------------------------
    static inline std::optional<PlayerOnlineData> playerOnline;
    static inline bool getinfo = false;  // user data read in this process
    static inline bool call = false;     // the boot was released by an error
    static inline bool loggedIn = false;
    static inline std::string displayName;

    // ---- seasons ---------------------------------------------------------------------------
    static inline std::int32_t CurrentSeson = 1;
    static inline LocalDateTime startDate{};
    static inline double timeToEndSession = 0.0;

    // ---- leaderboard -----------------------------------------------------------------------
    static inline const std::string nameDeskDefualt = "ScoreDistance";
    static inline std::string nameDesk = "ScoreDistance";
    static inline std::vector<eng::LeaderboardRow> listBoard;
    static inline std::int32_t positionInLeaderboard = 0;
    static inline std::string dictanceInLeaderboard = "0";
    static inline bool boardAvailable = false; // the last fetch succeeded and no failure since
    // The statistic whose answer positionInLeaderboard holds; empty while no
    // answer is known (none yet, one on its way, or the last one failed).
    // The season reward pays only a place read from the season it settles.
    static inline std::string positionStatistic;
    static inline bool positionPending = false;  // a GetUserPosit answer is on its way
    // GetUserPosit requests are numbered from 1; positionAnswered is the
    // number of the request whose answer positionInLeaderboard holds (0: none).
    static inline std::uint64_t positionRequests = 0;
    static inline std::uint64_t positionAnswered = 0;

    // ---- hooks -----------------------------------------------------------------------------
    static inline std::function<void()> onEndLoading;                 // StartScript::EndLoading
    static inline std::function<void(bool available)> onBoardState;   // the cover BlockLeadrs
    static inline std::function<void()> onBoardFetched;               // GameMeneger::InstatiteLeaderboard
    static inline std::function<void(int position, int level, const std::string& name, const std::string& score)>
        onOwnRow;                                                     // the own row listMe

    // Back to the state of a fresh process (the driver's reboot; tests).
    static void Reset();

    // ---- the login chain: Login -> OnSuccess -> OnSeccsessDisplayName -> GetApperiance -> GetResult
    // False when the login can't be started (no backend or no record).
    static bool Login();
    static void OnSuccess(const eng::BackendLogin& result);
    static void OnSeccsessDisplayName();
    static void GetApperiance();
    static void GetResult(const std::map<std::string, eng::UserDataRecord>& result);
    static bool SaveApperiance();
    static void OnDataSend();
    static void OnError(const eng::ServiceError& error);

    // The take-over of GetResult on a record, without the backend: false when
    // "DataClass" is there but unparsable (the record is left as it was).
    static bool TakeOver(DataPlayer& record, const std::map<std::string, eng::UserDataRecord>& userData);
    // The display name: the name, "@", the level.
    static std::string DisplayNameOf(const DataPlayer& record);

    // ---- seasons ---------------------------------------------------------------------------
    static void StartSeasonRoutine(eng::Component& host);
    static eng::Routine IESESON();
    // Steps 2 to 7 of the season computation at the network time `now`.
    static void ComputeSeason(LocalDateTime now, DataPlayer* record);
    // The first season's end: 31 October 2021, 00:00 local.
    static LocalDateTime FirstSeasonEnd();

    // ---- leaderboard -----------------------------------------------------------------------
    // "ScoreDistance", followed by lastSeson unless the season or lastSeson is 1.
    static std::string StatisticName(std::int32_t currentSeson, std::int32_t lastSeson);
    static bool SendLeaderboard(std::int32_t score);
    static bool GetLeaderboard();
    static void OnLeaderboardGet(const std::vector<eng::LeaderboardRow>& result);
    static bool GetUserPosit();
    static void Sec1(const std::vector<eng::LeaderboardRow>& res);
    static void EnterLeaderboad();

private:
    static void BoardUnavailable();
    static void RefreshName();
};

} // namespace dl
