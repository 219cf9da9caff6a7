#pragma once

#include <string>

namespace mosaic {

// The language the user asked for, from the environment: the first entry of
// LANGUAGE (a colon-separated list of preferences) unless the locale is "C" or
// "POSIX", else LC_ALL, LC_MESSAGES, LANG, the first that is set and not
// empty. "C" when none is.
std::string currentLocaleName();

// The language part of a locale name, lower case: "zh_CN.UTF-8" → "zh",
// "pt_BR" → "pt", "sr@latin" → "sr", "en-GB" → "en". "C", "POSIX" and the
// empty name give "en"; "no", the older name of Norwegian Bokmål, gives "nb".
std::string languageCodeFromLocale(const std::string& locale);

// The engine's language number of a two-letter code: "en" 0, "zh" 1, "fr" 2,
// "it" 3, "de" 4, "es" 5, "nl" 6, "ru" 7, "ko" 8, "ja" 9, "hu" 10, "pt" 11,
// "ar" 12, "nb" 13, "pl" 14, "tr" 15, "uk" 16, "ro" 17, "bg" 18; any other
// code is 0 (English).
int languageNumberFromCode(const std::string& code);

}  // namespace mosaic
