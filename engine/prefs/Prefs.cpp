#include "engine/prefs/Prefs.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <signal.h>
#include <system_error>
#include <thread>
#include <fcntl.h>
#include <unistd.h>

namespace eng {
namespace {

constexpr const char* kFileName = "prefs.json";
// Temporary files are "prefs.json.tmp-<pid>": one per writing process, so two
// processes on one folder never write into each other's temporary file.
constexpr std::string_view kTempPrefix = "prefs.json.tmp-";


[[noreturn]] void ThrowErrno(const std::string& what, const std::filesystem::path& path) {
    throw std::system_error(errno, std::generic_category(), what + " " + path.string());
}

// Closes a descriptor on every path out of Save().
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

void WriteAll(int fd, const std::string& data, const std::filesystem::path& path) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno("can't write", path);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

} // namespace

Prefs::Prefs(std::filesystem::path dataDir) : dir_(std::move(dataDir)), file_(dir_ / kFileName) {
    RemoveStaleTemporaries();
    Load();
}


namespace {

// Reads a store's text; false with the reason when it is not a store.
bool ParseStore(const std::string& text, std::map<std::string, std::variant<std::string, long long, double>, std::less<>>& out,
                std::string& problem) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        problem = "not valid JSON";
        return false;
    }
    if (!doc.is_object()) {
        problem = "not a JSON object";
        return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const auto& v = it.value();
        if (v.is_string()) out.emplace(it.key(), v.get<std::string>());
        else if (v.is_number_integer()) out.emplace(it.key(), v.get<long long>());
        else if (v.is_number_float()) out.emplace(it.key(), v.get<double>());
        else {
            problem = "entry \"" + it.key() + "\" is neither a string nor a number";
            return false;
        }
    }
    return true;
}

bool ReadText(const std::filesystem::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return true;
}

} // namespace

void Prefs::Load() {
    std::string text;
    if (!ReadText(file_, text)) return; // no file yet: an empty store

    std::string problem;
    Entries loaded;
    if (ParseStore(text, loaded, problem)) {
        entries_ = std::move(loaded);
        return;
    }

    // Keep the broken file for whoever wants to look at it; pick a name that
    // is not taken so an earlier set-aside file is never replaced.
    std::filesystem::path aside = file_;
    aside += ".corrupt-" + UtcStamp();
    for (int n = 1; std::filesystem::exists(aside); ++n) {
        aside = file_;
        aside += ".corrupt-" + UtcStamp() + "-" + std::to_string(n);
    }
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
        Log::Warning("Prefs: " + file_.string() + " can't be read (" + problem +
                     ") and can't be moved aside (" + ec.message() + "); starting empty");
        return;
    }
    setAside_ = aside;

    // The copy the last save replaced was whole when it was written: fall back to it.
    std::string previousText, previousProblem;
    Entries previous;
    if (ReadText(LastGoodPath(), previousText) && ParseStore(previousText, previous, previousProblem)) {
        entries_ = std::move(previous);
        restoredLastGood_ = true;
        Log::Warning("Prefs: " + file_.string() + " can't be read (" + problem + "); kept as " + aside.string() +
                     ", restored the last good copy " + LastGoodPath().string());
        return;
    }
    Log::Warning("Prefs: " + file_.string() + " can't be read (" + problem + "); kept as " + aside.string() +
                 ", no good copy to fall back to, starting empty");
}

std::filesystem::path Prefs::LastGoodPath() const {
    std::filesystem::path p = file_;
    p += ".last-good";
    return p;
}

void Prefs::RemoveStaleTemporaries() const {
    std::error_code ec;
    std::filesystem::directory_iterator it(dir_, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(kTempPrefix, 0) != 0) continue;
        const std::string pidText = name.substr(kTempPrefix.size());
        char* endp = nullptr;
        long pid = std::strtol(pidText.c_str(), &endp, 10);
        if (endp == pidText.c_str() || *endp != '\0' || pid <= 0) continue;
        // Leave a live writer's file alone (another process on the same
        // folder); our own pid's file is from an earlier store of this process.
        bool alive = false;
        if (pid != ::getpid()) alive = ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
        if (!alive) {
            std::error_code rmEc;
            std::filesystem::remove(it->path(), rmEc);
        }
    }
}

bool Prefs::HasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::string(defaultValue);
    if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::string(defaultValue);
}

int Prefs::GetInt(std::string_view key, int defaultValue) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    if (const auto* i = std::get_if<long long>(&it->second)) {
        if (*i < INT_MIN || *i > INT_MAX) return defaultValue;
        return static_cast<int>(*i);
    }
    if (const auto* d = std::get_if<double>(&it->second)) {
        if (!(*d >= INT_MIN && *d <= INT_MAX)) return defaultValue;
        return static_cast<int>(*d);
    }
    return defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    if (const auto* i = std::get_if<long long>(&it->second)) return static_cast<float>(*i);
    if (const auto* d = std::get_if<double>(&it->second)) return static_cast<float>(*d);
    return defaultValue;
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    entries_.insert_or_assign(std::string(key), Value(std::string(value)));
}

void Prefs::SetInt(std::string_view key, int value) {
    entries_.insert_or_assign(std::string(key), Value(static_cast<long long>(value)));
}

void Prefs::SetFloat(std::string_view key, float value) {
    // JSON has no NaN or infinity; such a value is not storable.
    if (!std::isfinite(value)) value = 0.0f;
    entries_.insert_or_assign(std::string(key), Value(static_cast<double>(value)));
}

void Prefs::DeleteKey(std::string_view key) {
    auto it = entries_.find(key);
    if (it != entries_.end()) entries_.erase(it);
}

void Prefs::DeleteAll() { entries_.clear(); }

// The store's writer thread: takes the newest copy handed over and writes it.
class Prefs::Writer {
public:
    explicit Writer(const Prefs& owner) : owner_(owner), thread_([this] { Run(); }) {}
    ~Writer() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    void Hand(Entries entries, std::uint64_t generation) {
        {
            std::lock_guard lock(mutex_);
            pending_ = std::move(entries);
            pendingGeneration_ = generation;
        }
        wake_.notify_all();
    }

    void Flush() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return pendingGeneration_ == 0 && !busy_; });
    }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return pendingGeneration_ != 0 || stop_; });
            if (pendingGeneration_ == 0) return; // stopping with nothing left to write
            Entries entries = std::move(pending_);
            const std::uint64_t generation = pendingGeneration_;
            pendingGeneration_ = 0;
            busy_ = true;
            lock.unlock();
            try {
                std::lock_guard disk(owner_.diskMutex_);
                owner_.WriteGeneration(entries, generation);
            } catch (const std::exception& e) {
                Log::Error(std::string("Prefs: can't save ") + owner_.file_.string() + " - " + e.what());
            }
            lock.lock();
            busy_ = false;
            idle_.notify_all();
        }
    }

    const Prefs& owner_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    Entries pending_;
    std::uint64_t pendingGeneration_ = 0; // 0: nothing pending
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_; // last: starts once the fields above exist
};

Prefs::~Prefs() = default; // the writer's destructor writes what is pending

void Prefs::Save() const {
    const std::uint64_t generation = ++generation_;
    std::lock_guard disk(diskMutex_);
    WriteGeneration(entries_, generation);
}

void Prefs::SaveInBackground() {
    if (!writer_) writer_ = std::make_unique<Writer>(*this);
    writer_->Hand(entries_, ++generation_);
}

void Prefs::Flush() {
    if (writer_) writer_->Flush();
}

void Prefs::WriteGeneration(const Entries& entries, std::uint64_t generation) const {
    if (generation <= written_) return; // a newer copy is on disk already
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& entry : entries) {
        std::visit([&](const auto& v) { doc[entry.first] = v; }, entry.second);
    }
    // Replace invalid UTF-8 rather than throw: a key or text from outside
    // must never make the whole store unsavable.
    const std::string text = doc.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";

    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    if (ec) throw std::system_error(ec, "can't create " + dir_.string());

    std::filesystem::path temp = dir_ / (std::string(kTempPrefix) + std::to_string(::getpid()));
    {
        Fd f{::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
        if (f.fd < 0) ThrowErrno("can't create", temp);
        try {
            WriteAll(f.fd, text, temp);
            if (::fsync(f.fd) != 0) ThrowErrno("can't flush", temp);
        } catch (...) {
            ::unlink(temp.c_str());
            throw;
        }
        int rc = ::close(f.fd);
        f.fd = -1;
        if (rc != 0) {
            ::unlink(temp.c_str());
            ThrowErrno("can't close", temp);
        }
    }
    // The file about to be replaced was whole (read or written by this
    // store): keep it, as a hard link, as the copy to fall back to.
    {
        const std::filesystem::path lastGood = LastGoodPath();
        std::error_code exists;
        if (std::filesystem::exists(file_, exists)) {
            ::unlink(lastGood.c_str());
            (void)::link(file_.c_str(), lastGood.c_str());
        }
    }
    if (::rename(temp.c_str(), file_.c_str()) != 0) {
        int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        ThrowErrno("can't replace", file_);
    }
    // The rename is durable only once the folder's entry is on disk.
    Fd d{::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (d.fd >= 0) ::fsync(d.fd);
    written_ = generation;
}

} // namespace eng
