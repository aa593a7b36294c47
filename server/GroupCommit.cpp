#include "server/GroupCommit.h"

#include "server/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dls {

GroupCommit::GroupCommit(std::unique_ptr<SqliteConnection> connection, Hooks hooks)
    : db_(std::move(connection)), hooks_(std::move(hooks)) {
    // In WAL mode the syncer flushes the WAL after the commit, so the commit
    // itself need not wait for the disk. Any other journal keeps the
    // connection's own synchronous commit, and there is nothing to flush.
    if (db_->JournalMode() == "wal") {
        walPath_ = db_->WalPath();
        if (!walPath_.empty()) db_->Exec("PRAGMA synchronous=NORMAL");
    }
    writer_ = std::thread([this] { WriterLoop(); });
    if (!walPath_.empty())
        for (int i = 0; i < kSyncers; ++i) syncers_.emplace_back([this] { SyncerLoop(); });
}

GroupCommit::~GroupCommit() { Stop(); }

void GroupCommit::Submit(Job job) {
    Waiter waiter;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) throw StoreError("the store is closed");
        queue_.push_back(Entry{std::move(job), &waiter});
    }
    wake_.notify_one();
    {
        std::unique_lock lock(waiter.mutex);
        waiter.cv.wait(lock, [&] { return waiter.done; });
    }
    if (waiter.error) std::rethrow_exception(waiter.error);
}

void GroupCommit::Post(Job job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        queue_.push_back(Entry{std::move(job), nullptr});
    }
    wake_.notify_one();
}

void GroupCommit::Stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ && !writer_.joinable()) return;
        stopping_ = true;
    }
    wake_.notify_one();
    if (writer_.joinable()) writer_.join();
    for (auto& t : syncers_)
        if (t.joinable()) t.join();
    db_.reset();
}

void GroupCommit::Wake(Waiter& waiter, std::exception_ptr error) {
    // Notified under the lock: the waiter (and its stack frame) cannot go
    // before this is done with it.
    std::lock_guard lock(waiter.mutex);
    waiter.error = std::move(error);
    waiter.done = true;
    waiter.cv.notify_one();
}

void GroupCommit::WriterLoop() {
    std::vector<Entry> batch;
    std::vector<Waiter*> committed;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) break; // stopping, and everything is written
            batch.swap(queue_);
        }
        CommitBatch(batch, committed);
        batch.clear();
        if (committed.empty()) continue;
        if (walPath_.empty()) { // the commit was already durable
            for (Waiter* w : committed) Wake(*w, nullptr);
            committed.clear();
            continue;
        }
        {
            std::lock_guard lock(syncMutex_);
            unsynced_.insert(unsynced_.end(), committed.begin(), committed.end());
        }
        committed.clear();
        syncWake_.notify_one();
    }
    {
        std::lock_guard lock(syncMutex_);
        writerDone_ = true;
    }
    syncWake_.notify_all();
}

void GroupCommit::SyncerLoop() {
    int fd = -1;
    std::vector<Waiter*> flushing;
    for (;;) {
        bool last = false;
        {
            std::unique_lock lock(syncMutex_);
            syncWake_.wait(lock, [&] { return writerDone_ || !unsynced_.empty(); });
            flushing.swap(unsynced_);
            last = writerDone_;
        }
        // Everything committed before this point is in the WAL file; one
        // flush makes all of it durable. The last one also covers the posted
        // jobs no caller waited for.
        std::exception_ptr error;
        if (!flushing.empty() || last) {
            try {
                FlushWal(fd);
            } catch (...) {
                error = std::current_exception();
                try {
                    std::rethrow_exception(error);
                } catch (const std::exception& e) {
                    Log::Error(std::string("flushing the write-ahead log failed: ") + e.what());
                }
            }
        }
        for (Waiter* w : flushing) Wake(*w, error);
        flushing.clear();
        if (last) break;
    }
    if (fd >= 0) ::close(fd);
}

void GroupCommit::FlushWal(int& fd) const {
    // Our descriptor must name the file SQLite writes: (re)open it when the
    // WAL was created anew since.
    struct stat atPath {};
    if (::stat(walPath_.c_str(), &atPath) != 0) {
        if (errno == ENOENT) return; // no WAL: everything is in the database file
        throw StoreError("stat " + walPath_ + ": " + std::strerror(errno));
    }
    struct stat open {};
    if (fd < 0 || ::fstat(fd, &open) != 0 || open.st_ino != atPath.st_ino || open.st_dev != atPath.st_dev) {
        if (fd >= 0) ::close(fd);
        fd = ::open(walPath_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) throw StoreError("open " + walPath_ + ": " + std::strerror(errno));
        // A new file's name must be on disk too.
        const auto slash = walPath_.find_last_of('/');
        const std::string dir = slash == std::string::npos ? "." : walPath_.substr(0, slash + 1);
        const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd >= 0) {
            ::fsync(dirFd);
            ::close(dirFd);
        }
    }
    if (::fdatasync(fd) != 0) throw StoreError("fdatasync " + walPath_ + ": " + std::strerror(errno));
}

void GroupCommit::CommitBatch(std::vector<Entry>& batch, std::vector<Waiter*>& committed) {
    std::vector<std::exception_ptr> errors(batch.size());
    std::exception_ptr batchError;
    try {
        db_->Query("BEGIN IMMEDIATE").Run();
        for (std::size_t i = 0; i < batch.size(); ++i) {
            db_->Query("SAVEPOINT job").Run();
            try {
                batch[i].job(*db_);
                db_->Query("RELEASE job").Run();
            } catch (...) {
                errors[i] = std::current_exception();
                db_->Exec("ROLLBACK TO job; RELEASE job");
            }
        }
        if (hooks_.beforeCommit) hooks_.beforeCommit(*db_);
        db_->Query("COMMIT").Run();
    } catch (...) {
        batchError = std::current_exception();
        try {
            db_->Exec("ROLLBACK");
        } catch (...) {
            // No transaction left to roll back (BEGIN failed); nothing to undo.
        }
    }
    if (hooks_.afterCommit) hooks_.afterCommit(!batchError);
    for (std::size_t i = 0; i < batch.size(); ++i) {
        std::exception_ptr error = batchError ? batchError : errors[i];
        if (batch[i].waiter) {
            if (error)
                Wake(*batch[i].waiter, error);
            else
                committed.push_back(batch[i].waiter);
        } else if (error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                Log::Warning(std::string("background write failed: ") + e.what());
            }
        }
    }
}

} // namespace dls
