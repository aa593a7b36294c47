#pragma once
// Log — the service's own small log (the server shares no code with the game).
//
//   dls::Log::SetLevel(dls::LogLevel::Warning);     // --log-level warning
//   dls::Log::Info("listening on 127.0.0.1:8470");
//
// Lines go to standard error as "<ISO time> <level> <text>". Nothing secret is
// ever passed here: no tickets, secrets, Authorization headers or request
// bodies; request lines carry the method, the path, the status and the time.
#include <string_view>

namespace dls {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

class Log {
public:
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    static void Write(LogLevel level, std::string_view text);
    static void SetLevel(LogLevel level);
    static bool Enabled(LogLevel level);
    // "debug", "info", "warning", "error", "off"; false when unknown.
    static bool ParseLevel(std::string_view name, LogLevel& out);
};

} // namespace dls
