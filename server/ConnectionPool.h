#pragma once
// ConnectionPool — database connections lent to one caller at a time.
//
//   ConnectionPool<SqliteConnection> readers(cores, [&] { return OpenReader(path); });
//   auto db = readers.Acquire();     // waits while `max` connections are out
//   (*db).Exec(...);                 // the lease gives its connection back when it dies
//   db.MarkBroken();                 // ... or closes it, after a failure
//
// Connections are made on demand, up to `max`; a caller past that waits for
// one to come back. `reusable` (optional) is asked before an idle connection
// is kept. Close() refuses later Acquires and drops the idle connections.
#include "server/Store.h"

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace dls {

template <class Conn>
class ConnectionPool {
public:
    using Connect = std::function<std::unique_ptr<Conn>()>;
    using Reusable = std::function<bool(Conn&)>;

    ConnectionPool(std::size_t max, Connect connect, Reusable reusable = {})
        : max_(std::max<std::size_t>(1, max)), connect_(std::move(connect)), reusable_(std::move(reusable)) {}

    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<Conn> db) : pool_(pool), db_(std::move(db)) {}
        ~Lease() { pool_.Return(std::move(db_), broken_); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Conn& operator*() { return *db_; }
        Conn* operator->() { return db_.get(); }
        // A connection that failed is closed instead of going back.
        void MarkBroken() { broken_ = true; }

    private:
        ConnectionPool& pool_;
        std::unique_ptr<Conn> db_;
        bool broken_ = false;
    };

    Lease Acquire() {
        {
            std::unique_lock lock(mutex_);
            returned_.wait(lock, [&] { return closed_ || !idle_.empty() || leased_ < max_; });
            if (closed_) throw StoreError("the store is closed");
            ++leased_;
            if (!idle_.empty()) {
                auto db = std::move(idle_.back());
                idle_.pop_back();
                return Lease(*this, std::move(db));
            }
        }
        try {
            return Lease(*this, connect_());
        } catch (...) {
            Return(nullptr, true);
            throw;
        }
    }

    void Close() {
        std::lock_guard lock(mutex_);
        closed_ = true;
        idle_.clear();
        returned_.notify_all();
    }

private:
    void Return(std::unique_ptr<Conn> db, bool broken) {
        {
            std::lock_guard lock(mutex_);
            --leased_;
            if (db && !broken && !closed_ && (!reusable_ || reusable_(*db))) idle_.push_back(std::move(db));
        }
        returned_.notify_one();
    }

    const std::size_t max_;
    const Connect connect_;
    const Reusable reusable_;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<Conn>> idle_;
    std::size_t leased_ = 0;
    bool closed_ = false;
};

} // namespace dls
