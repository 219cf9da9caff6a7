/*
 * Checks the way from the environment to a language number: currentLocaleName picks a locale from
 * the variables, languageCodeFromLocale cuts the language code out of it, and
 * languageNumberFromCode turns that into a number. The table feeds locale strings straight to the
 * last two steps. The fixture tests start with the four locale variables unset and set them one
 * after another, so the order of the steps within a test matters.
 */
#include "engine/platform/linux/Locale.h"

#include <cstdlib>
#include <map>
#include <string>

#include <gtest/gtest.h>

namespace mosaic {
namespace locale_test {

struct LocaleCodeCase {
    const char* locale;
    const char* code;
    // 0 is English and also the answer for a code with no number of its own, such as "sv" or
    // "fil".
    int number;
};

class LocaleCodeTable : public ::testing::TestWithParam<LocaleCodeCase> {};

TEST_P(LocaleCodeTable, CodeAndNumber) {
    const std::string code = languageCodeFromLocale(GetParam().locale);
    EXPECT_EQ(code, GetParam().code);
    // Takes the code computed above, not the expected one, so the two functions are tested as a
    // chain: "pt_BR.UTF-8" gives "pt", then 11.
    EXPECT_EQ(languageNumberFromCode(code), GetParam().number);
}

// The code ends at the first "_", "-", "." or "@" and is lowercased, so "DE_de" gives "de". "no"
// is folded into "nb", and names without a language, such as "C", "POSIX" or "_US", count as
// English.
INSTANTIATE_TEST_SUITE_P(
    Locales, LocaleCodeTable,
    mosaic_params::Values(LocaleCodeCase{"zh_CN.UTF-8", "zh", 1}, LocaleCodeCase{"zh_TW", "zh", 1},
                      LocaleCodeCase{"en_US.UTF-8", "en", 0}, LocaleCodeCase{"fr_FR", "fr", 2},
                      LocaleCodeCase{"it_IT.UTF-8", "it", 3}, LocaleCodeCase{"de_DE@euro", "de", 4},
                      LocaleCodeCase{"es_ES", "es", 5}, LocaleCodeCase{"nl_NL", "nl", 6},
                      LocaleCodeCase{"ru_RU.KOI8-R", "ru", 7}, LocaleCodeCase{"ko_KR.EUC-KR", "ko", 8},
                      LocaleCodeCase{"ja_JP.UTF-8", "ja", 9}, LocaleCodeCase{"hu_HU", "hu", 10},
                      LocaleCodeCase{"pt_BR.UTF-8", "pt", 11}, LocaleCodeCase{"ar_EG", "ar", 12},
                      LocaleCodeCase{"nb_NO.UTF-8", "nb", 13}, LocaleCodeCase{"no_NO", "nb", 13},
                      LocaleCodeCase{"pl_PL", "pl", 14}, LocaleCodeCase{"tr_TR", "tr", 15},
                      LocaleCodeCase{"uk_UA", "uk", 16}, LocaleCodeCase{"ro_RO", "ro", 17},
                      LocaleCodeCase{"bg_BG", "bg", 18}, LocaleCodeCase{"sv_SE.UTF-8", "sv", 0},
                      LocaleCodeCase{"sr@latin", "sr", 0}, LocaleCodeCase{"en-GB", "en", 0},
                      LocaleCodeCase{"DE_de", "de", 4}, LocaleCodeCase{"fil_PH", "fil", 0},
                      LocaleCodeCase{"C", "en", 0}, LocaleCodeCase{"C.UTF-8", "en", 0},
                      LocaleCodeCase{"POSIX", "en", 0}, LocaleCodeCase{"", "en", 0},
                      LocaleCodeCase{"_US", "en", 0}));

// Sets the locale variables for one test and puts the old values back.
class LocaleEnvironmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            // The value is copied before unsetenv, which may invalidate the pointer getenv
            // returned. A variable that was not set gets no entry, and TearDown relies on that to
            // tell it from an empty one.
            if (value != nullptr) saved[name] = value;
            unsetenv(name);
        }
    }
    void TearDown() override {
        for (const char* name : kNames) {
            const auto it = saved.find(name);
            if (it != saved.end()) {
                // The 1 overwrites whatever the test left in the variable.
                setenv(name, it->second.c_str(), 1);
            } else {
                unsetenv(name);
            }
        }
    }

    // SetUp and TearDown both walk this list; a variable missing from it would leak from the
    // machine's environment into the tests.
    static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::map<std::string, std::string> saved;
};

// Goes from the weakest variable to the strongest, leaving the earlier ones set, so each new one
// has to win over those before it.
TEST_F(LocaleEnvironmentTest, PrecedenceOfTheVariables) {
    EXPECT_EQ(currentLocaleName(), "C");
    setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(currentLocaleName(), "de_DE.UTF-8");
    setenv("LC_MESSAGES", "fr_FR.UTF-8", 1);
    EXPECT_EQ(currentLocaleName(), "fr_FR.UTF-8");
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    EXPECT_EQ(currentLocaleName(), "ja_JP.UTF-8");
    // LANGUAGE is a list separated by colons, and its first entry is taken.
    setenv("LANGUAGE", "pt_BR:en", 1);
    EXPECT_EQ(currentLocaleName(), "pt_BR");
    EXPECT_EQ(languageNumberFromCode(languageCodeFromLocale(currentLocaleName())), 11);
    // An empty variable counts as unset.
    setenv("LC_ALL", "", 1);
    setenv("LANGUAGE", "", 1);
    // With the two strongest out of the way, LC_MESSAGES from above wins over LANG again.
    EXPECT_EQ(currentLocaleName(), "fr_FR.UTF-8");
}

// LANGUAGE counts only once the other variables name a real locale: with none set, or with
// "C.UTF-8", it is passed over, and "en_US.UTF-8" brings it into play.
TEST_F(LocaleEnvironmentTest, PreferenceListIsIgnoredWithThePlainLocale) {
    setenv("LANGUAGE", "zh_CN", 1);
    EXPECT_EQ(currentLocaleName(), "C");
    setenv("LANG", "C.UTF-8", 1);
    EXPECT_EQ(currentLocaleName(), "C.UTF-8");
    setenv("LANG", "en_US.UTF-8", 1);
    EXPECT_EQ(currentLocaleName(), "zh_CN");
}

}  // namespace locale_test
}  // namespace mosaic
