#pragma once
// Log — one process-wide log with levels and a replaceable sink.
//
//   eng::Log::Info("SaveLib: Save data");          // a line, as the game says it
//   eng::Log::SetLevel(eng::LogLevel::Warning);     // --log-level
//   eng::Log::CaptureScope cap;  ...  cap.Lines()  // tests read what was logged
//
// The default sink writes "[level] text" to standard error, so standard output
// stays free for the automation driver's JSON. The sink is the one documented
// global of the engine besides Services::world().
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    static void Write(LogLevel level, std::string_view text);
    static void SetLevel(LogLevel level);
    static LogLevel Level();
    // Parses "debug", "info", "warning", "error", "off"; false when unknown.
    static bool ParseLevel(std::string_view name, LogLevel& out);
    // Replaces the sink; an empty function restores the default.
    static void SetSink(Sink sink);

    // Collects every line written while it lives (all levels), for tests.
    class CaptureScope {
    public:
        CaptureScope();
        ~CaptureScope();
        CaptureScope(const CaptureScope&) = delete;
        CaptureScope& operator=(const CaptureScope&) = delete;
        std::vector<std::string> Lines() const;
        bool Contains(std::string_view fragment) const;

    private:
        mutable std::mutex mutex_;
        std::vector<std::string> lines_;
        Sink previous_;
        LogLevel previousLevel_;
    };

private:
    friend class CaptureScope;
    static Sink SwapSink(Sink sink);
};

} // namespace eng
