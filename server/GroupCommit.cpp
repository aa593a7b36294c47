#include "server/GroupCommit.h"

#include "server/Log.h"

#include <string>
#include <vector>

namespace dls {

GroupCommit::GroupCommit(std::unique_ptr<SqliteConnection> connection, Hooks hooks)
    : db_(std::move(connection)), hooks_(std::move(hooks)) {
    thread_ = std::thread([this] { Loop(); });
}

GroupCommit::~GroupCommit() { Stop(); }

void GroupCommit::Submit(Job job) {
    std::promise<void> done;
    auto future = done.get_future();
    {
        std::lock_guard lock(mutex_);
        if (stopping_) throw StoreError("the store is closed");
        queue_.push_back(Entry{std::move(job), &done});
    }
    wake_.notify_one();
    future.get();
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
        if (stopping_ && !thread_.joinable()) return;
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
    db_.reset();
}

void GroupCommit::Loop() {
    for (;;) {
        std::deque<Entry> batch;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return; // stopping, and everything is written
            batch.swap(queue_);
        }
        CommitBatch(batch);
    }
}

void GroupCommit::CommitBatch(std::deque<Entry>& batch) {
    std::vector<std::exception_ptr> errors(batch.size());
    std::exception_ptr batchError;
    try {
        db_->Exec("BEGIN IMMEDIATE");
        for (std::size_t i = 0; i < batch.size(); ++i) {
            db_->Exec("SAVEPOINT job");
            try {
                batch[i].job(*db_);
                db_->Exec("RELEASE job");
            } catch (...) {
                errors[i] = std::current_exception();
                db_->Exec("ROLLBACK TO job; RELEASE job");
            }
        }
        if (hooks_.beforeCommit) hooks_.beforeCommit(*db_);
        db_->Exec("COMMIT");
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
        if (batch[i].done) {
            if (error)
                batch[i].done->set_exception(error);
            else
                batch[i].done->set_value();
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
