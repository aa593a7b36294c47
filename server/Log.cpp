/*
 * Writes log lines to standard error for many threads at once. An atomic threshold drops unwanted
 * lines before any formatting, and a mutex is held only around the print, so lines don't mix.
 */
#include "server/Log.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>

namespace dls {
namespace {

std::atomic<int> g_level{static_cast<int>(LogLevel::Info)};
std::mutex g_writeMutex;

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Off: break;
    }
    return "off";
}

} // namespace

void Log::Write(LogLevel level, std::string_view text) {
    if (!Enabled(level)) return;
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&secs, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    std::lock_guard lock(g_writeMutex);
    // A string_view need not end in a zero byte, so the precision passes its length.
    std::fprintf(stderr, "%s %s %.*s\n", stamp, LevelName(level), static_cast<int>(text.size()), text.data());
}

void Log::SetLevel(LogLevel level) { g_level.store(static_cast<int>(level)); }

// Off is the highest value, so as a threshold it silences even Error (3 < 4).
bool Log::Enabled(LogLevel level) { return level != LogLevel::Off && static_cast<int>(level) >= g_level.load(); }

// Compares against LevelName, so accepted and printed spellings agree; out is unchanged on
// failure.
bool Log::ParseLevel(std::string_view name, LogLevel& out) {
    for (LogLevel l : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error, LogLevel::Off}) {
        if (name == LevelName(l)) {
            out = l;
            return true;
        }
    }
    return false;
}

} // namespace dls
