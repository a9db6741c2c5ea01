/*
 * Checks which of two languages LanguageOf picks for a set of locale variables. Each row fills the
 * variables and names the expected language, and the single test compares the two.
 */
#include "language.h"

#include <gtest/gtest.h>

namespace {

struct LocaleCase
{
    const char *name;
    TLocaleVariables variables;
    TLanguage language;
};

void PrintTo(const LocaleCase &c, std::ostream *os)
{
    *os << c.name;
}

class Language : public testing::TestWithParam<LocaleCase>
{
};

TEST_P(Language, FollowsTheLocaleVariables)
{
    EXPECT_EQ(LanguageOf(GetParam().variables), GetParam().language);
}

constexpr TLanguage ja = TLanguage::Japanese, en = TLanguage::English;

// The four strings are, in order, LANGUAGE, LC_ALL, LC_MESSAGES and LANG. With none set, or a C or
// POSIX locale, the answer is Japanese, even when LANGUAGE says "en". Otherwise the first entry
// decides: "fr:ja" gives English although Japanese comes second and LANG is Japanese.
INSTANTIATE_TEST_SUITE_P(
    Table, Language,
    testing::Values(
        LocaleCase{"none_set", {}, ja}, LocaleCase{"c", {"", "", "", "C"}, ja},
        LocaleCase{"posix", {"", "POSIX", "", ""}, ja},
        LocaleCase{"c_utf8", {"", "", "", "C.UTF-8"}, ja},
        LocaleCase{"language_ignored_in_c", {"en", "", "", "C"}, ja},
        LocaleCase{"japanese", {"", "", "", "ja_JP.UTF-8"}, ja},
        LocaleCase{"japanese_euc", {"", "", "", "ja_JP.EUC-JP"}, ja},
        LocaleCase{"english", {"", "", "", "en_GB.UTF-8"}, en},
        LocaleCase{"german", {"", "", "", "de_DE.UTF-8"}, en},
        LocaleCase{"malformed", {"", "", "", "xx_YY"}, en},
        LocaleCase{"lc_all_first", {"", "ja_JP.UTF-8", "en_US.UTF-8", "en_US.UTF-8"}, ja},
        LocaleCase{"lc_messages_before_lang", {"", "", "en_US.UTF-8", "ja_JP.UTF-8"}, en},
        LocaleCase{"language_list_first", {"ja:en", "", "", "en_US.UTF-8"}, ja},
        LocaleCase{"language_over_lang", {"fr:ja", "", "", "ja_JP.UTF-8"}, en}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
