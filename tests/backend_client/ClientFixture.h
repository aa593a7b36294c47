#pragma once
// ClientFixture — the client library against a real dls::Server on loopback.
//
//   TEST_F(ClientFixture, Something) {
//       Outcome<eng::BackendLogin> login;
//       backend->LoginWithCustomId("ID1", true, login.Ok(), login.Err());
//       ASSERT_TRUE(Pump(login));              // drains the main-thread queue
//       EXPECT_TRUE(login.value);
//   }
#include "engine/services/MainThreadQueue.h"
#include "platform/backend/HttpBackend.h"
#include "platform/gameservices/PlatformGameServices.h"
#include "server/Admin.h"
#include "server/Server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

namespace dlctest {

// One call's result as seen by the game: which callback ran, with what, and
// on which thread.
template <class T>
struct Outcome {
    std::optional<T> value;
    std::optional<eng::ServiceError> error;
    std::thread::id thread;
    int calls = 0;

    bool Answered() const { return calls > 0; }
    std::function<void(const T&)> Ok() {
        return [this](const T& v) {
            value = v;
            thread = std::this_thread::get_id();
            ++calls;
        };
    }
    eng::ErrorCallback Err() {
        return [this](const eng::ServiceError& e) {
            error = e;
            thread = std::this_thread::get_id();
            ++calls;
        };
    }
};

// For calls whose success carries nothing.
struct Done : Outcome<bool> {
    eng::DoneCallback OkDone() {
        return [this] {
            value = true;
            thread = std::this_thread::get_id();
            ++calls;
        };
    }
};

// Drains `mainThread`, as the frame loop does, until `outcome` has its
// answer. The 20-second bound only keeps a broken client from hanging the
// suite; no test depends on how fast it is.
template <class O>
bool PumpUntil(eng::MainThreadQueue& mainThread, const O& outcome) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!outcome.Answered() && std::chrono::steady_clock::now() < giveUp) {
        mainThread.Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return outcome.Answered();
}

// prefix followed by n in decimal. (Appending sidesteps a false -Wrestrict
// of GCC 12 on "literal" + std::string at -O3.)
inline std::string Numbered(std::string prefix, long long n) {
    prefix += std::to_string(n);
    return prefix;
}

inline constexpr std::int64_t kStartMs = 1'700'000'000'000;

class ClientFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "dlc-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        dls::ServerOptions o;
        o.port = 0;
        o.databasePath = (dir / "backend.sqlite3").string();
        o.threads = 8;
        o.clock = &clock;
        o.secretIterations = 1000;
        server = std::make_unique<dls::Server>(o);
        server->Start();
        url = "http://127.0.0.1:" + std::to_string(server->Port());
        backend = std::make_unique<plat::HttpBackend>(plat::BackendConfig{plat::FixedAddress(url), "dragonlanes", {}},
                                                      mainThread);
    }
    void TearDown() override {
        backend.reset();
        server->Stop();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    template <class O>
    bool Pump(const O& outcome) {
        return PumpUntil(mainThread, outcome);
    }

    // Logs the backend in as `customId`.
    void LogIn(const std::string& customId) {
        Outcome<eng::BackendLogin> login;
        backend->LoginWithCustomId(customId, true, login.Ok(), login.Err());
        ASSERT_TRUE(Pump(login));
        ASSERT_TRUE(login.value) << login.error->code << ": " << login.error->message;
    }

    std::filesystem::path dir;
    dls::ManualClock clock{kStartMs};
    std::unique_ptr<dls::Server> server;
    std::string url;
    eng::MainThreadQueue mainThread;
    std::unique_ptr<plat::HttpBackend> backend;
};

} // namespace dlctest
