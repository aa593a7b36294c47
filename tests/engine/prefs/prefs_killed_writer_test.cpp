// A writer process killed at any instant of a save leaves either the old or
// the new prefs.json, never a torn one.
#include "engine/prefs/Prefs.h"

#include "tests/engine/prefs/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// The payload of generation n: big enough that a write takes several system
// calls' worth of bytes, and checkable against n.
std::string Payload(int n) {
    std::string s(64 * 1024, static_cast<char>('a' + n % 26));
    s += std::to_string(n);
    return s;
}

// Runs in the child: saves generation after generation until killed.
[[noreturn]] void WriteForever(const std::filesystem::path& dir) {
    eng::Prefs p(dir);
    for (int n = 1;; ++n) {
        p.SetInt("generation", n);
        p.SetString("payload", Payload(n));
        p.Save();
    }
}

TEST(PrefsKilledWriter, EveryKillLeavesAWholeOldOrNewFile) {
    testutil::TempDir dir;
    {
        eng::Prefs seed(dir.path());
        seed.SetInt("generation", 0);
        seed.SetString("payload", Payload(0));
        seed.Save();
    }
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> delayUs(0, 30000);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) WriteForever(dir.path());
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself";

        eng::Prefs after(dir.path());
        ASSERT_TRUE(after.SetAsidePath().empty()) << "the store was torn";
        ASSERT_TRUE(after.HasKey("generation"));
        const int n = after.GetInt("generation", -1);
        EXPECT_EQ(after.GetString("payload"), Payload(n)) << "entries of different saves mixed";
        // Whatever temporary file the kill left behind is cleaned by the open;
        // the last good copy (the file a save replaced) stays.
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            EXPECT_TRUE(e.path().filename() == "prefs.json" || e.path().filename() == "prefs.json.last-good")
                << e.path().filename();
    }
}

} // namespace
