#pragma once
// DataPlayerTime — the local date and time the record keeps in `lastSession`.
//
//   rec.lastSession = dl::FormatSessionTime(dl::LocalNow());        // "07/14/2025 18:03:27"
//   if (auto last = dl::ParseSessionTime(rec.lastSession))
//       double away = dl::TimeSystem::CheckOffline(*last);          // seconds
//
// A LocalDateTime is wall-clock time in the phone's time zone, counted like
// a calendar (no zone attached), to the millisecond.
//
// Text form: always "MM/dd/yyyy HH:mm:ss" (the invariant general date/time
// form), whatever the display language. A culture-dependent form would stop
// reading back the moment the phone's language changes, and the offline
// time would be lost; one fixed form is read by every build in every culture.
// The parser also accepts one-digit month, day and hour ("7/4/2025 9:05:00").
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace dl {

using LocalDateTime = std::chrono::local_time<std::chrono::milliseconds>;
using UtcDateTime = std::chrono::sys_time<std::chrono::milliseconds>;

// The phone's current local date and time: the machine's clock, or the
// simulated one while SimulateClock is in force, plus the clock shift below.
LocalDateTime LocalNow();
// From now on LocalNow is `start` plus elapsedSeconds() (the balance tool
// moves a simulated player's clock between sessions; headless, the frames
// move it on). An empty function goes back to the machine's clock.
void SimulateClock(LocalDateTime start, std::function<double()> elapsedSeconds);
// Whether SimulateClock is in force.
bool ClockSimulated();
// Moves the clock the game sees: LocalNow() and the network time both run
// this far ahead of the real ones (negative: behind). The automation driver's
// `clock` command sets it; 0 by default. The frame clock is not touched.
void SetClockShift(std::chrono::milliseconds shift);
std::chrono::milliseconds ClockShift();
// A moment in UTC as the phone's local wall-clock time (its zone's offset at
// that moment, daylight saving included).
LocalDateTime ToLocal(UtcDateTime utc);

std::string FormatSessionTime(LocalDateTime t);
std::optional<LocalDateTime> ParseSessionTime(std::string_view text);

} // namespace dl
