/*
 * Tests finding and setting one entry in ini text held in memory, with no files involved. Both
 * suites are tables: a row gives the text, section and key, and its name becomes part of the
 * test's name. Read rows compare the value found, write rows the whole resulting text, so a change
 * to any other line fails too. Both sides work on the first matching section and the first
 * matching key in it, which lets a value that was set be found again.
 */
#include "os/profile_text.h"

#include <gtest/gtest.h>

namespace {

struct ReadCase
{
    const char *name;
    // A std::string and not a C string, since one case holds a zero byte in the middle of its
    // text.
    std::string text;
    const char *section;
    const char *key;
    // nullopt means that there is no such entry; an empty string means that the key is there with
    // nothing after its "=".
    std::optional<std::string> expected;
};

void PrintTo(const ReadCase &c, std::ostream *os)
{
    *os << c.name;
}

class ProfileRead : public testing::TestWithParam<ReadCase>
{
};

TEST_P(ProfileRead, FindsTheValueWindowsWouldReturn)
{
    const ReadCase &c = GetParam();
    EXPECT_EQ(profile::FindValue(c.text, c.section, c.key), c.expected);
}

// The sections share no key, so asking for Top in Config shows a search that strays out of its
// section.
const std::string kBasic = "[Form]\r\nTop=10\r\nLeft=20\r\n[Config]\r\nSr2Dir=/a\r\n";

// Blanks are trimmed around section, key and value, then one matching pair of quotes is taken off,
// so blanks inside the quotes stay. The search ends with the first section of the name, even if a
// later one has the key. Some literals are split after \x4a because a hex escape takes in every
// hex digit that follows: "\x4aa" would be a single escape. The length 16 in binary_garbage counts
// the whole text, which would otherwise end at its zero byte, after two bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileRead,
    testing::Values(
        ReadCase{"plain", kBasic, "Form", "Left", "20"},
        ReadCase{"second_section", kBasic, "Config", "Sr2Dir", "/a"},
        ReadCase{"missing_key", kBasic, "Config", "TmpDir", std::nullopt},
        ReadCase{"missing_section", kBasic, "Other", "Top", std::nullopt},
        ReadCase{"key_in_other_section", kBasic, "Config", "Top", std::nullopt},
        ReadCase{"case_insensitive", "[fORM]\ntOP=5\n", "Form", "Top", "5"},
        // ニホ and カセ, ヂ and ア: the same lead bytes, trail bytes a case apart.
        ReadCase{"double_byte_section_not_folded", "[\x83\x6a\x83\x7a]\nk=1\n", "\x83\x4a\x83\x5a",
                 "k", std::nullopt},
        ReadCase{"double_byte_key_not_folded", "[F]\n\x83\x61=1\n", "F", "\x83\x41", std::nullopt},
        ReadCase{"ascii_folded_after_double_byte",
                 "[\x83\x4a"
                 "a]\nk=2\n",
                 "\x83\x4a"
                 "A",
                 "k", "2"},
        ReadCase{"blanks_trimmed", " \t[ Form ] \n \tTop \t= \t7 \t\n", "Form", "Top", "7"},
        ReadCase{"double_quotes", "[F]\nk=\" a b \"\n", "F", "k", " a b "},
        ReadCase{"single_quotes", "[F]\nk='x'\n", "F", "k", "x"},
        ReadCase{"unmatched_quotes_kept", "[F]\nk=\"x'\n", "F", "k", "\"x'"},
        ReadCase{"lone_quote_kept", "[F]\nk=\"\n", "F", "k", "\""},
        ReadCase{"comment_line", "[F]\n;k=1\nk=2\n", "F", "k", "2"},
        ReadCase{"indented_comment", "[F]\n  ;k=1\n", "F", "k", std::nullopt},
        ReadCase{"semicolon_is_text", "[F]\nk=a;b\n", "F", "k", "a;b"},
        ReadCase{"line_without_equals", "[F]\nk\nk2=v\n", "F", "k", std::nullopt},
        ReadCase{"first_key_wins", "[F]\nk=1\nk=2\n", "F", "k", "1"},
        ReadCase{"first_section_only", "[F]\na=1\n[F]\nk=2\n", "F", "k", std::nullopt},
        ReadCase{"before_first_section", "k=0\n[F]\n", "F", "k", std::nullopt},
        ReadCase{"lf_endings", "[F]\nk=v\n", "F", "k", "v"},
        ReadCase{"cr_endings", "[F]\rk=v\r", "F", "k", "v"},
        ReadCase{"no_final_line_end", "[F]\r\nk=v", "F", "k", "v"},
        ReadCase{"empty_value", "[F]\nk=\n", "F", "k", ""},
        ReadCase{"equals_in_value", "[F]\nk=a=b\n", "F", "k", "a=b"},
        ReadCase{"missing_bracket_is_no_section", "[F\nk=v\n", "F", "k", std::nullopt},
        ReadCase{"utf8_bom", "\xEF\xBB\xBF[F]\r\nk=v\r\n", "F", "k", "v"},
        ReadCase{"binary_garbage", std::string("\x01\xFF\0\n[F]\n\x80=\x90\nk=v\n", 16), "F", "k",
                 "v"},
        ReadCase{"empty_file", "", "F", "k", std::nullopt}),
    [](const auto &param) { return std::string(param.param.name); });

struct WriteCase
{
    const char *name;
    std::string before;
    const char *section;
    const char *key;
    // Goes into the text unchanged: " new " is stored without quotes, and since reading trims
    // blanks, a caller who needs them kept has to add quotes.
    const char *value;
    std::string after;
};

void PrintTo(const WriteCase &c, std::ostream *os)
{
    *os << c.name;
}

class ProfileWrite : public testing::TestWithParam<WriteCase>
{
};

TEST_P(ProfileWrite, ChangesOnlyTheEntry)
{
    const WriteCase &c = GetParam();
    EXPECT_EQ(profile::SetValue(c.before, c.section, c.key, c.value), c.after);
}

// An empty text gets CR LF line ends, while other texts keep the kind they use. A new key goes
// after the last key of its section, ahead of trailing blank and comment lines, or right below the
// header if the section has no keys. A last line without an end is ended first: "[F]\na=1" becomes
// "[F]\na=1\nb=2\n". Replacing keeps the key's indent and case but drops the blanks around "=" and
// after the value, so "  TOP = 1 " becomes "  TOP=-20".
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileWrite,
    testing::Values(
        WriteCase{"new_file", "", "Form", "Top", "0", "[Form]\r\nTop=0\r\n"},
        WriteCase{"second_key", "[Form]\r\nTop=0\r\n", "Form", "Left", "5",
                  "[Form]\r\nTop=0\r\nLeft=5\r\n"},
        WriteCase{"new_section_at_end", "[Form]\r\nTop=0\r\n", "Config", "Sr2Dir", "/a",
                  "[Form]\r\nTop=0\r\n[Config]\r\nSr2Dir=/a\r\n"},
        WriteCase{"replace_in_place_keeps_key_case", "[form]\r\n  TOP = 1 \r\nx=2\r\n", "Form",
                  "Top", "-20", "[form]\r\n  TOP=-20\r\nx=2\r\n"},
        WriteCase{"value_written_as_passed", "[F]\nk=\"old\"\n", "F", "k", " new ",
                  "[F]\nk= new \n"},
        WriteCase{"key_after_last_key_before_blank_and_comment", "[F]\na=1\n\n;note\n[G]\n", "F",
                  "b", "2", "[F]\na=1\nb=2\n\n;note\n[G]\n"},
        WriteCase{"key_into_empty_section", "[F]\n\n[G]\nx=1\n", "F", "k", "v",
                  "[F]\nk=v\n\n[G]\nx=1\n"},
        WriteCase{"key_after_unterminated_last_line", "[F]\na=1", "F", "b", "2", "[F]\na=1\nb=2\n"},
        WriteCase{"section_after_unterminated_file", "[F]\r\na=1", "G", "k", "v",
                  "[F]\r\na=1\r\n[G]\r\nk=v\r\n"},
        WriteCase{"follows_lf", "[F]\na=1\n", "G", "k", "v", "[F]\na=1\n[G]\nk=v\n"},
        WriteCase{"follows_cr", "[F]\ra=1\r", "F", "b", "2", "[F]\ra=1\rb=2\r"},
        WriteCase{"keeps_order_and_other_lines",
                  "; mine\r\nx=0\r\n[Config]\r\nSr2Dir=/a\r\n\r\n[Form]\r\nTop=1\r\n", "Form",
                  "Top", "2", "; mine\r\nx=0\r\n[Config]\r\nSr2Dir=/a\r\n\r\n[Form]\r\nTop=2\r\n"},
        WriteCase{"first_of_repeated_section", "[F]\na=1\n[F]\nk=1\n", "F", "k", "2",
                  "[F]\na=1\nk=2\n[F]\nk=1\n"},
        WriteCase{"first_of_repeated_key", "[F]\nk=1\nk=2\n", "F", "k", "3", "[F]\nk=3\nk=2\n"},
        WriteCase{"keeps_bom", "\xEF\xBB\xBF[F]\r\nk=1\r\n", "F", "k", "2",
                  "\xEF\xBB\xBF[F]\r\nk=2\r\n"}),
    [](const auto &param) { return std::string(param.param.name); });

} // namespace
