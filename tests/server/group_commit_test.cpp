// The group-commit writer on a real SQLite file: many callers at once, each
// answered with its own result or its own failure, and what was answered is
// in the file for any other connection.
#include "ServerFixture.h"

#include "server/GroupCommit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using dlstest::TempDir;

// Puts jobs through a GroupCommit writer and compares what callers were told with what the table
// holds. Each connection comes from Open, which creates the table if needed, so writer and readers
// can open the same file in any order. Run hands a job's result or exception back to its caller,
// while Post returns none, so posted jobs are checked by counting rows after Stop.
std::unique_ptr<dls::SqliteConnection> Open(const std::string& path) {
    auto db = std::make_unique<dls::SqliteConnection>(path, 5000);
    db->Exec("CREATE TABLE IF NOT EXISTS t (k INTEGER PRIMARY KEY, v INTEGER NOT NULL)");
    return db;
}

std::int64_t CountRows(dls::SqliteConnection& db) {
    auto q = db.Query("SELECT COUNT(*) FROM t");
    return q.Step() ? q.Int(0) : -1;
}

// Concurrent callers, one in seven failing; `path` ":memory:" has no WAL to
// flush, a file has one.
void ManyCallers(const std::string& path) {
    std::atomic<int> committedHooks{0};
    dls::GroupCommit::Hooks hooks;
    // Counts successful commits, not jobs; one commit may cover several jobs, so the test only
    // asks for more than zero.
    hooks.afterCommit = [&](bool committed) { committedHooks += committed ? 1 : 0; };
    dls::GroupCommit writer(Open(path), hooks);
    // Each ":memory:" connection has a database of its own, so a second one could not see the
    // writer's rows.
    auto reader = path == ":memory:" ? nullptr : Open(path);
    constexpr int kThreads = 16, kEach = 40;
    std::atomic<int> wrong{0}, failed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            auto own = path == ":memory:" ? nullptr : Open(path);
            for (int i = 0; i < kEach; ++i) {
                // Thread 2 with i = 5 gets key 85; no two jobs share a key, so the primary key
                // never causes a failure.
                const std::int64_t key = t * kEach + i;
                try {
                    const std::int64_t got = writer.Run([&](dls::SqliteConnection& db) {
                        db.Query("INSERT INTO t (k, v) VALUES (?1, ?2)").Bind(1, key).Bind(2, key * 2).Run();
                        // Thrown after the insert, so a refused job leaves a row that has to be
                        // rolled back.
                        if (key % 7 == 0) throw std::runtime_error("refused");
                        return key * 2;
                    });
                    if (got != key * 2) ++wrong;
                    // Answered means committed: another connection sees it.
                    if (own) {
                        auto q = own->Query("SELECT v FROM t WHERE k = ?1");
                        q.Bind(1, key);
                        if (!q.Step() || q.Int(0) != key * 2) ++wrong;
                    }
                } catch (const std::runtime_error& e) {
                    // Key and message must both fit, which shows that the caller received its own
                    // job's exception.
                    if (key % 7 != 0 || std::string(e.what()) != "refused") ++wrong;
                    ++failed;
                }
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(wrong.load(), 0);
    // Keys run from 0 to 639 and 0 counts as a multiple of seven: (640 + 6) / 7 = 92 refused, 548
    // kept.
    const int total = kThreads * kEach, refused = (total + 6) / 7;
    EXPECT_EQ(failed.load(), refused);
    EXPECT_GT(committedHooks.load(), 0);
    // The refused jobs were rolled back alone.
    auto count = writer.Run([](dls::SqliteConnection& db) { return CountRows(db); });
    EXPECT_EQ(count, total - refused);
    if (reader) {
        EXPECT_EQ(CountRows(*reader), total - refused);
    }
    writer.Stop();
    // After Stop, a new job is refused with an exception and does not wait for an answer.
    EXPECT_THROW(writer.Run([](dls::SqliteConnection&) { return 0; }), dls::StoreError);
}

TEST(GroupCommit, ManyCallersEachGetTheirOwnResultOrFailure) {
    TempDir dir;
    ManyCallers(dir.File("group.sqlite3"));
    ManyCallers(":memory:");
}

TEST(GroupCommit, PostedJobsAreWrittenBeforeStopReturns) {
    TempDir dir;
    const std::string path = dir.File("posted.sqlite3");
    {
        dls::GroupCommit writer(Open(path));
        for (int i = 0; i < 100; ++i)
            writer.Post([i](dls::SqliteConnection& db) {
                db.Query("INSERT INTO t (k, v) VALUES (?1, 0)").Bind(1, std::int64_t{i}).Run();
            });
        // No caller waits for this exception; it must cost none of the hundred rows posted before
        // it.
        writer.Post([](dls::SqliteConnection&) { throw std::runtime_error("logged, not fatal"); });
        writer.Stop();
    }
    auto db = Open(path);
    EXPECT_EQ(CountRows(*db), 100);
}

} // namespace
