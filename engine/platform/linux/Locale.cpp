/*
 * Finds the user's language in environment variables and reduces it in steps: a locale name, then
 * its language code, then the engine's number for that code. Each step takes the previous one's
 * result as a plain string and has a fallback, so an unset environment ends as "en" and 0.
 */
#include "engine/platform/linux/Locale.h"

#include <cctype>
#include <cstdlib>

namespace mosaic {

namespace {

// An unset variable and an empty one give the same empty string, so callers test only for empty.
std::string localeEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

bool localeIsPlain(const std::string& locale) {
    return locale.empty() || locale == "C" || locale == "POSIX" || locale.compare(0, 2, "C.") == 0;
}

}  // namespace

std::string currentLocaleName() {
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = localeEnvironment(name);
        if (!locale.empty()) break;
    }
    // As gettext does: the preference list counts only with a real locale.
    if (!localeIsPlain(locale)) {
        const std::string languages = localeEnvironment("LANGUAGE");
        // Without a colon, find gives npos and the whole value is taken. "de:en" gives "de"; ":en"
        // gives an empty entry, and the locale found above is used instead.
        const std::string first = languages.substr(0, languages.find(':'));
        if (!first.empty()) return first;
    }
    return locale.empty() ? std::string("C") : locale;
}

std::string languageCodeFromLocale(const std::string& locale) {
    if (localeIsPlain(locale)) return "en";
    std::string code;
    for (char c : locale) {
        if (c == '_' || c == '-' || c == '.' || c == '@') break;
        // The cast matters: tolower is undefined for a negative char.
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (code.empty()) return "en";
    if (code == "no") return "nb";
    return code;
}

int languageNumberFromCode(const std::string& code) {
    // The comparison order of the language table.
    static const struct {
        const char* code;
        int number;
    } kLanguages[] = {{"zh", 1},  {"en", 0},  {"fr", 2},  {"it", 3},  {"de", 4},  {"es", 5},  {"nl", 6},
                      {"ru", 7},  {"ko", 8},  {"ja", 9},  {"hu", 10}, {"pt", 11}, {"ar", 12}, {"nb", 13},
                      {"pl", 14}, {"tr", 15}, {"uk", 16}, {"ro", 17}, {"bg", 18}};
    // The match is exact, so "DE" or "de_DE" would give 0; pass codes already reduced by
    // languageCodeFromLocale.
    for (const auto& language : kLanguages) {
        if (code == language.code) return language.number;
    }
    return 0;
}

}  // namespace mosaic
