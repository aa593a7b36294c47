// game_login_probe — one login of the game's own online side against a
// running service, for the console's browser test:
//
//   game_login_probe URL CUSTOM_ID NAME LEVEL STATISTIC SCORE
//
// Runs OnlineManeger's login chain (login, display name "NAME@LEVEL", the
// online record taken over) for a record whose tutorial is done, uploads the
// record, posts SCORE to STATISTIC through the client library, and prints
// {"ban": <the record's Ban after the take-over>, "released": <the boot was released>}.
#include "engine/services/MainThreadQueue.h"
#include "engine/services/Services.h"
#include "game/online/OnlineManeger.h"
#include "game/record/DataPlayer.h"
#include "game/record/RecordText.h"
#include "platform/backend/HttpBackend.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <thread>

namespace {

bool PumpUntil(eng::MainThreadQueue& queue, const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < giveUp) {
        queue.Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::cerr << "usage: game_login_probe URL CUSTOM_ID NAME LEVEL STATISTIC SCORE\n";
        return 2;
    }
    eng::MainThreadQueue mainThread;
    plat::HttpBackend backend({plat::FixedAddress(argv[1]), "dragonlanes", {}}, mainThread);
    eng::ServiceScope installed({.backend = &backend});
    dl::OnlineManeger::Reset();
    dl::DataPlayer::dataPlayer = std::make_unique<dl::DataPlayer>();
    dl::DataPlayer& rec = *dl::DataPlayer::dataPlayer;
    rec.ID = dl::RecordText::StringToByteArray(argv[2]);
    rec.PlayerName = dl::RecordText::StringToByteArray(argv[3]);
    rec.Level = std::atoi(argv[4]);
    rec.FirstStudy = true;

    bool released = false;
    dl::OnlineManeger::onEndLoading = [&released] { released = true; };
    if (!dl::OnlineManeger::Login()) return 1;
    PumpUntil(mainThread, [&] { return released; });
    dl::OnlineManeger::onEndLoading = nullptr;

    dl::OnlineManeger::SaveApperiance(); // answered before the post below: calls keep their order
    bool posted = false;
    backend.UpdateStatistics({{argv[5], std::atoi(argv[6])}},
                             [&posted](const std::vector<eng::StatisticUpdate>&) { posted = true; },
                             [&posted](const eng::ServiceError&) { posted = true; });
    PumpUntil(mainThread, [&] { return posted; });
    std::cout << "{\"ban\": " << (rec.Ban ? "true" : "false") << ", \"released\": " << (released ? "true" : "false")
              << "}" << std::endl;
    dl::DataPlayer::dataPlayer.reset();
    return released ? 0 : 1;
}
