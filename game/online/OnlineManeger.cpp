/*
 * Runs the game's static online session as chains of callbacks: each successful login step issues
 * the next request, and the last one merges the online record into the local one. Backend failures
 * end in OnError, which releases the boot at most once and marks the board unavailable. The season
 * routine works apart from the login, setting CurrentSeson and the record's lastSeson, from which
 * RefreshName builds the statistic name before each leaderboard request. State is static and
 * shared by the callbacks, so an answer acts on whatever the session holds when it arrives. Saving
 * stays refused until the user data has been read.
 */
#include "game/online/OnlineManeger.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "game/online/TimeSystem.h"
#include "game/record/RecordText.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <exception>

namespace dl {
namespace {

using namespace std::chrono;

constexpr double kSeasonSeconds = 1209600.0; // 14 days

eng::Backend* BackendIfAny() { return eng::Services::backend(); }

DataPlayer* Record() { return DataPlayer::dataPlayer.get(); }

} // namespace

std::string PlayerOnlineData::ToJson() const {
    // Field order is the stored form's: Ban, Level, Score, Diamond, scoreAdd.
    nlohmann::ordered_json j;
    j["Ban"] = Ban;
    j["Level"] = Level;
    j["Score"] = Score;
    j["Diamond"] = Diamond;
    j["scoreAdd"] = scoreAdd;
    return j.dump();
}

std::optional<PlayerOnlineData> PlayerOnlineData::FromJson(const std::string& text) {
    // With exceptions off, malformed text gives a discarded value, which is not an object either,
    // so the next check covers both cases.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!j.is_object()) return std::nullopt;
    PlayerOnlineData d;
    // Fails only for a field that is present but unusable: 12.5 is not an integer, and 3000000000
    // exceeds INT32_MAX and would change its value in the cast. One such field rejects the whole
    // record, so a caller never gets a half-read one.
    auto field = [&](const char* name, std::int32_t& out) {
        auto it = j.find(name);
        if (it == j.end()) return true; // a missing field keeps its zero
        if (!it->is_number_integer()) return false;
        const auto v = it->get<std::int64_t>();
        if (v < INT32_MIN || v > INT32_MAX) return false;
        out = static_cast<std::int32_t>(v);
        return true;
    };
    if (!field("Ban", d.Ban) || !field("Level", d.Level) || !field("Score", d.Score) ||
        !field("Diamond", d.Diamond) || !field("scoreAdd", d.scoreAdd))
        return std::nullopt;
    return d;
}

// The hooks are left alone, so whoever set them is still told of later events.
void OnlineManeger::Reset() {
    playerOnline.reset();
    getinfo = call = loggedIn = false;
    displayName.clear();
    CurrentSeson = 1;
    startDate = {};
    timeToEndSession = 0.0;
    nameDesk = nameDeskDefualt;
    listBoard.clear();
    positionInLeaderboard = 0;
    dictanceInLeaderboard = "0";
    boardAvailable = false;
    positionStatistic.clear();
    positionPending = false;
    positionRequests = positionAnswered = 0;
}

// A player "Ann" at level 7 becomes "Ann@7".
std::string OnlineManeger::DisplayNameOf(const DataPlayer& record) {
    return RecordText::ByteArrayToString(record.PlayerName) + "@" + std::to_string(static_cast<std::int32_t>(record.Level));
}

// The record's ID serves as the account id, and an account is created if there is none. After
// false no callback will follow, so the caller has to go on by itself.
bool OnlineManeger::Login() {
    eng::Backend* backend = BackendIfAny();
    DataPlayer* rec = Record();
    if (!backend || !rec) return false;
    backend->LoginWithCustomId(RecordText::ByteArrayToString(rec->ID), /*createAccount=*/true,
                               [](const eng::BackendLogin& login) { OnSuccess(login); },
                               [](const eng::ServiceError& e) { OnError(e); });
    return true;
}

void OnlineManeger::OnSuccess(const eng::BackendLogin& /*result*/) {
    eng::Log::Info("Sucsess Login");
    loggedIn = true;
    eng::Backend* backend = BackendIfAny();
    DataPlayer* rec = Record();
    if (!backend || !rec) return;
    const std::string name = DisplayNameOf(*rec);
    // The name is captured by value, so displayName gets the text that was sent even if the record
    // changes before the answer. On failure the chain ends here and the user data is not
    // requested.
    backend->UpdateDisplayName(name, [name] {
        displayName = name;
        OnSeccsessDisplayName();
    }, [](const eng::ServiceError& e) { OnError(e); });
}

void OnlineManeger::OnSeccsessDisplayName() { GetApperiance(); }

void OnlineManeger::GetApperiance() {
    eng::Backend* backend = BackendIfAny();
    if (!backend) return;
    backend->GetUserData([](const std::map<std::string, eng::UserDataRecord>& data) { GetResult(data); },
                         [](const eng::ServiceError& e) { OnError(e); });
}

bool OnlineManeger::TakeOver(DataPlayer& rec, const std::map<std::string, eng::UserDataRecord>& userData) {
    auto it = userData.find("DataClass");
    if (!rec.FirstStudy || it == userData.end()) return true;
    // Parsing comes before the first write, so a refused record leaves both rec and playerOnline
    // untouched.
    std::optional<PlayerOnlineData> online = PlayerOnlineData::FromJson(it->second.value);
    if (!online) return false; // nothing taken over; the online record stays as it was
    playerOnline = online;
    rec.Ban = online->Ban != 0;
    // Level and score only ever rise here: a local level 5 stays 5 against an online 3. Ban, in
    // contrast, is taken as it stands online.
    if (rec.Level < online->Level) rec.Level = online->Level;
    // The local value is rounded the way SaveApperiance rounds it. A local 99.6 was saved as 100,
    // so an online 100 is not higher and the fraction survives.
    if (std::lround(static_cast<float>(rec.Record)) < online->Score) rec.Record = static_cast<float>(online->Score);
    if (online->scoreAdd > 0) SendLeaderboard(online->scoreAdd);
    return true;
}

void OnlineManeger::GetResult(const std::map<std::string, eng::UserDataRecord>& result) {
    DataPlayer* rec = Record();
    const bool ok = rec && TakeOver(*rec, result);
    getinfo = true;
    // On this path OnError releases the boot, unless an earlier error already has; returning here
    // keeps onEndLoading from running a second time.
    if (!ok) {
        OnError({"bad_data", "the online record \"DataClass\" is not valid", 0});
        return;
    }
    if (onEndLoading) onEndLoading();
}

bool OnlineManeger::SaveApperiance() {
    // A save sent before the user data was read would replace the online record before its higher
    // level or score could be taken over.
    if (!getinfo) return false;
    eng::Backend* backend = BackendIfAny();
    DataPlayer* rec = Record();
    if (!backend || !rec) return false;
    if (!playerOnline) playerOnline = PlayerOnlineData{};
    // Only these three fields are refreshed from the local record; Ban and scoreAdd go back with
    // the values playerOnline already holds.
    playerOnline->Diamond = rec->Dimonds;
    playerOnline->Level = rec->Level;
    playerOnline->Score = static_cast<std::int32_t>(std::lround(static_cast<float>(rec->Record)));
    backend->UpdateUserData({{"DataClass", playerOnline->ToJson()}}, [] { OnDataSend(); },
                            [](const eng::ServiceError& e) { OnError(e); });
    return true;
}

void OnlineManeger::OnDataSend() { eng::Log::Info("Sucsess data send"); }

void OnlineManeger::OnError(const eng::ServiceError& error) {
    const std::string what = "backend: " + error.code + (error.message.empty() ? "" : ": " + error.message);
    if (!call) {
        // The first failure of the process says why the game is offline.
        eng::Log::Warning(what + " (playing offline)");
        // Set before the hook runs, so a further error raised from inside the hook takes the quiet
        // branch and cannot release the boot again.
        call = true;
        if (onEndLoading) onEndLoading();
    } else {
        eng::Log::Debug(what);
    }
    BoardUnavailable();
}

void OnlineManeger::BoardUnavailable() {
    boardAvailable = false;
    if (onBoardState) onBoardState(false);
}

// ---- seasons ---------------------------------------------------------------------------------

LocalDateTime OnlineManeger::FirstSeasonEnd() {
    return LocalDateTime{local_days{year{2021} / October / 31}};
}

// Starts over from the first season's end on each call and steps forward until the end is no
// longer past, so startDate finishes as the end of the current season. For 10 November 2021,
// 00:00, the first end is 10 days behind; one step gives 14 November, season 2, with 345600
// seconds left. At the exact moment of an end the loop does not step, and 0 seconds remain.
void OnlineManeger::ComputeSeason(LocalDateTime now, DataPlayer* rec) {
    startDate = FirstSeasonEnd();
    CurrentSeson = 1;
    double remaining = duration<double>(startDate - now).count();
    while (remaining < 0) {
        startDate += milliseconds(static_cast<std::int64_t>(kSeasonSeconds * 1000));
        remaining = duration<double>(startDate - now).count();
        ++CurrentSeson;
    }
    timeToEndSession = remaining;
    if (!rec) return;
    // A lastSeson of 0 means none is noted yet, so the current one is adopted. An older one, say 3
    // in season 5, is left at 3 and the remaining time becomes 0, so StatisticName goes on naming
    // season 3's statistic.
    if (rec->lastSeson == 0) rec->lastSeson = CurrentSeson;
    else if (rec->lastSeson < CurrentSeson) timeToEndSession = 0.0;
}

void OnlineManeger::StartSeasonRoutine(eng::Component& host) { host.StartCoroutine(IESESON()); }

eng::Routine OnlineManeger::IESESON() {
    co_await eng::WaitForEndOfFrame{};
    LocalDateTime now;
    const std::shared_future<LocalDateTime> answer = TimeSystem::AskNetworkTime();
    const auto ready = [&answer] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; };
    // Waiting across frames keeps get() from blocking the game. An answer that is ready at once,
    // as with a simulated clock, skips the wait. The lambda may refer to answer because both live
    // in the coroutine's frame.
    if (!ready()) co_await eng::WaitUntil(ready);
    try {
        // Rethrows whatever the lookup threw on its worker thread. In that case the season falls
        // back to 1, for which StatisticName gives the plain name.
        now = answer.get();
    } catch (const std::exception& e) {
        eng::Log::Info(std::string("season: no network time: ") + e.what());
        CurrentSeson = 1;
        BoardUnavailable();
        co_return;
    }
    ComputeSeason(now, Record());
}

// ---- leaderboard -----------------------------------------------------------------------------

std::string OnlineManeger::StatisticName(std::int32_t currentSeson, std::int32_t lastSeson) {
    std::string name = nameDeskDefualt;
    // The suffix is lastSeson, not the current season: current 5 and last 4 give "ScoreDistance4".
    if (currentSeson != 1 && lastSeson != 1) name += std::to_string(lastSeson);
    return name;
}

void OnlineManeger::RefreshName() {
    const DataPlayer* rec = Record();
    nameDesk = StatisticName(CurrentSeson, rec ? rec->lastSeson : 0);
}

bool OnlineManeger::SendLeaderboard(std::int32_t score) {
    eng::Backend* backend = BackendIfAny();
    if (!backend) return false;
    RefreshName();
    backend->UpdateStatistics({{nameDesk, score}},
                              [](const std::vector<eng::StatisticUpdate>&) { eng::Log::Info("Sucsses leaderboard"); },
                              [](const eng::ServiceError& e) { OnError(e); });
    return true;
}

bool OnlineManeger::GetLeaderboard() {
    eng::Backend* backend = BackendIfAny();
    if (!backend) return false;
    RefreshName();
    eng::Log::Info("----" + nameDesk);
    backend->GetLeaderboard(nameDesk, 0, 50, [](const std::vector<eng::LeaderboardRow>& rows) { OnLeaderboardGet(rows); },
                            [](const eng::ServiceError& e) { OnError(e); });
    return true;
}

void OnlineManeger::OnLeaderboardGet(const std::vector<eng::LeaderboardRow>& result) {
    // Rows and flag are stored before the hooks run, so a hook that reads them sees the new board.
    listBoard = result;
    boardAvailable = true;
    if (onBoardFetched) onBoardFetched();
    if (onBoardState) onBoardState(true);
}

bool OnlineManeger::GetUserPosit() {
    eng::Backend* backend = BackendIfAny();
    if (!backend) return false;
    RefreshName();
    // Until this answer arrives the place is not known for any statistic.
    positionStatistic.clear();
    positionPending = true;
    // Answers may come out of order, so each request carries its number. If 2 answers before 1,
    // positionAnswered is 2 and the late 1 is dropped. If 1 answers first it is accepted, but the
    // place stays pending because 1 < 2. The statistic's name is copied into the callback since
    // RefreshName may change nameDesk meanwhile.
    const std::uint64_t request = ++positionRequests;
    backend->GetLeaderboardAroundPlayer(
        nameDesk, 1,
        [asked = nameDesk, request](const std::vector<eng::LeaderboardRow>& rows) {
            if (request < positionAnswered) return;  // an older request answering late
            positionPending = request < positionRequests;
            Sec1(rows);
            positionStatistic = asked;
            positionAnswered = request;
        },
        [request](const eng::ServiceError& e) {
            // Only the newest request's failure clears the state; when an older one fails, the
            // newer answer is still awaited or already stored.
            if (request == positionRequests) {
                positionPending = false;
                positionStatistic.clear();
            }
            OnError(e);
        });
    return true;
}

void OnlineManeger::Sec1(const std::vector<eng::LeaderboardRow>& res) {
    if (res.empty()) {
        positionInLeaderboard = 0;
        dictanceInLeaderboard = "0";
    } else {
        // Only the first row is used. Its position 0 becomes place 1, which leaves 0 to mean that
        // no row came back.
        positionInLeaderboard = static_cast<std::int32_t>(res.front().position + 1);
        dictanceInLeaderboard = std::to_string(res.front().value);
    }
    const DataPlayer* rec = Record();
    if (onOwnRow && rec)
        onOwnRow(positionInLeaderboard, rec->Level, RecordText::ByteArrayToString(rec->PlayerName), dictanceInLeaderboard);
}

void OnlineManeger::EnterLeaderboad() {
    // Sends no request: the hook runs against the rows of the last successful fetch, or an empty
    // list if there was none.
    if (onBoardFetched) onBoardFetched();
}

} // namespace dl
