#pragma once
// Locale — the process locale as the phone's language.
//
//   plat::LanguageFromLocale("ru_RU.UTF-8") == "ru"
//   plat::ProcessLanguage()   // from LC_ALL, LC_MESSAGES, LANG (the first set)
//
// A desktop has no "phone language"; the POSIX locale variables are the
// closest thing, read in the order the C library gives them priority.
// "C", "POSIX", an empty or an unreadable value all mean "en".
// Read by hand: only the two-letter prefix of the name matters, and
// newlocale() would also demand that the locale is installed.
#include <string>
#include <string_view>

namespace plat {

// Lower-case two-letter language code of a locale name such as "ru_RU.UTF-8",
// "de-AT", "fr@euro"; "en" when the name carries no two-letter language.
std::string LanguageFromLocale(std::string_view locale);

// The language of this process's locale environment.
std::string ProcessLanguage();

} // namespace plat
