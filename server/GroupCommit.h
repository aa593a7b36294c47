#pragma once
// GroupCommit — one writer thread that commits many requests' writes at once,
// and a syncer thread that makes them durable while the next ones commit.
//
//   dls::GroupCommit writer(connection);
//   int kept = writer.Run([&](dls::SqliteConnection& db) { ...; return value; });
//   writer.Post([&](dls::SqliteConnection& db) { ... });   // no waiting
//
// SQLite allows one writer, and every durable commit waits for the disk (a
// few thousand flushes a second at best). So writes queue here; the writer
// takes everything queued, runs each job inside its own SAVEPOINT of one
// transaction and commits once, without waiting for the disk
// (synchronous=NORMAL: the commit is in the WAL file, in the OS's cache).
// It hands the batch to the syncers and goes on with the next batch at once.
// A syncer flushes the WAL file (fdatasync) and only then wakes the callers
// of every batch committed before its flush began: one flush covers all of
// them, and the writer never waits for it. While one flush is under way the
// next syncer may start another for what committed since, so a caller waits
// for one flush from its commit, not for the rest of an earlier one first. A caller's Run returns
// after its write is on disk, so an answered request survives a crash or a
// power cut. The WAL only grows between checkpoints, and a checkpoint syncs
// the WAL before copying it and the database after, so flushing the file
// later covers every frame written before.
//
// Readers (and the afterCommit hook) see a batch once it commits, which can
// be a flush earlier than its callers are answered.
//
// A job that throws rolls back to its savepoint alone; the others still
// commit. If the commit itself fails, every job of the batch gets the error;
// if the flush fails, every caller it covered gets that error.
#include "server/SqliteDb.h"

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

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
    // its result once the batch is committed and on disk; rethrows what `fn`
    // threw or the commit's (or the flush's) failure.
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

    // Runs what is queued, flushes it, then stops the threads and closes the
    // connection.
    void Stop();

private:
    // A caller waiting in Submit, on its own stack; woken through `done`.
    struct Waiter {
        std::mutex mutex;
        std::condition_variable cv;
        bool done = false;
        std::exception_ptr error;
    };
    struct Entry {
        Job job;
        Waiter* waiter = nullptr; // null for posted jobs
    };

    void Submit(Job job);
    void WriterLoop();
    void SyncerLoop();
    static constexpr int kSyncers = 4;
    // Runs and commits `batch`; the callers whose jobs committed are added to
    // `committed`, the others are answered with their error at once.
    void CommitBatch(std::vector<Entry>& batch, std::vector<Waiter*>& committed);
    // Flushes the WAL file through `fd`, the calling thread's own descriptor
    // of it (opened, or opened again when the WAL was created anew); throws
    // StoreError.
    void FlushWal(int& fd) const;
    static void Wake(Waiter& waiter, std::exception_ptr error);

    std::unique_ptr<SqliteConnection> db_;
    Hooks hooks_;
    std::string walPath_;

    std::mutex mutex_; // guards queue_ and stopping_
    std::condition_variable wake_;
    std::vector<Entry> queue_;
    bool stopping_ = false;

    std::mutex syncMutex_; // guards unsynced_ and writerDone_
    std::condition_variable syncWake_;
    std::vector<Waiter*> unsynced_; // committed, waiting for the flush
    bool writerDone_ = false;

    std::thread writer_;
    std::vector<std::thread> syncers_;
};

} // namespace dls
