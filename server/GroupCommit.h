#pragma once
// GroupCommit — one writer thread that commits many requests' writes at once.
//
//   dls::GroupCommit writer(connection);
//   int kept = writer.Run([&](dls::SqliteConnection& db) { ...; return value; });
//   writer.Post([&](dls::SqliteConnection& db) { ... });   // no waiting
//
// SQLite allows one writer, and with synchronous=FULL every commit waits for
// the disk (a few thousand fsyncs a second at best). So writes queue here; the
// writer takes everything queued, runs each job inside its own SAVEPOINT of
// one transaction, commits once, and only then wakes the callers. A caller's
// Run returns after its write is on disk, so an answered request survives a
// crash, while the disk sees one flush for a whole batch. A job that throws
// rolls back to its savepoint alone; the others still commit. If the commit
// itself fails, every job of the batch gets the error.
#include "server/SqliteDb.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>

namespace dls {

class GroupCommit {
public:
    using Job = std::function<void(SqliteConnection&)>;

    // Hooks around each batch, both on the writer thread: `beforeCommit` runs
    // inside the transaction after the jobs (its failure fails the batch);
    // `afterCommit` runs once the COMMIT succeeded (true) or failed (false)
    // and before any caller of the batch is woken, the place to bring
    // in-memory copies in step with what was written.
    struct Hooks {
        std::function<void(SqliteConnection&)> beforeCommit;
        std::function<void(bool committed)> afterCommit;
    };
    explicit GroupCommit(std::unique_ptr<SqliteConnection> connection, Hooks hooks = {});
    ~GroupCommit();
    GroupCommit(const GroupCommit&) = delete;
    GroupCommit& operator=(const GroupCommit&) = delete;

    // Runs `fn` on the writer connection inside the next batch and returns
    // its result once the batch is committed; rethrows what `fn` threw or the
    // commit's failure.
    template <class F>
    auto Run(F&& fn) -> std::invoke_result_t<F&, SqliteConnection&> {
        using R = std::invoke_result_t<F&, SqliteConnection&>;
        if constexpr (std::is_void_v<R>) {
            Submit([&](SqliteConnection& db) { fn(db); });
        } else {
            std::optional<R> result;
            Submit([&](SqliteConnection& db) { result.emplace(fn(db)); });
            return std::move(*result);
        }
    }

    // Queues a job without waiting for it; its failure is logged.
    void Post(Job job);

    // Runs what is queued, then stops the thread and closes the connection.
    void Stop();

private:
    struct Entry {
        Job job;
        std::promise<void>* done = nullptr; // null for posted jobs
    };

    void Submit(Job job);
    void Loop();
    void CommitBatch(std::deque<Entry>& batch);

    std::unique_ptr<SqliteConnection> db_;
    Hooks hooks_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Entry> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace dls
