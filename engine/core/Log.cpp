/*
 * Filters each line by a global level and hands it to the installed sink, or to standard error
 * when there is none. The level is atomic, while the sink is guarded by g_sinkMutex. A capture
 * scope borrows both by swapping in its own sink and putting the old state back when it ends, so
 * nested scopes must end in reverse order.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>

namespace eng {
namespace {

std::atomic<LogLevel> g_level{LogLevel::Info};
std::mutex g_sinkMutex;
Log::Sink g_sink;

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
    if (level < g_level.load(std::memory_order_relaxed)) return;
    std::lock_guard lock(g_sinkMutex);
    if (g_sink) {
        // The sink runs with g_sinkMutex held, so it must not log or replace the sink itself.
        g_sink(level, text);
        return;
    }
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
}

void Log::SetLevel(LogLevel level) { g_level.store(level); }
LogLevel Log::Level() { return g_level.load(); }

bool Log::ParseLevel(std::string_view name, LogLevel& out) {
    for (LogLevel level : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error, LogLevel::Off}) {
        if (name == LevelName(level)) {
            out = level;
            return true;
        }
    }
    return false;
}

void Log::SetSink(Sink sink) { SwapSink(std::move(sink)); }

Log::Sink Log::SwapSink(Sink sink) {
    std::lock_guard lock(g_sinkMutex);
    std::swap(g_sink, sink);
    return sink;
}

Log::CaptureScope::CaptureScope() : previousLevel_(Log::Level()) {
    Log::SetLevel(LogLevel::Debug);
    previous_ = Log::SwapSink([this](LogLevel, std::string_view text) {
        std::lock_guard lock(mutex_);
        lines_.emplace_back(text);
    });
}

Log::CaptureScope::~CaptureScope() {
    // Swapping the sink out first waits for a call still inside the lambda, which uses this
    // object's members.
    Log::SwapSink(std::move(previous_));
    Log::SetLevel(previousLevel_);
}

std::vector<std::string> Log::CaptureScope::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool Log::CaptureScope::Contains(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    for (const auto& line : lines_)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

} // namespace eng
