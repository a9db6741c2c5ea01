/*
 * Checks that code page 932 bytes decode as Windows does it and that broken ones become U+FFFD.
 */
#include "os/cp932.h"

#include <gtest/gtest.h>

namespace {

TEST(DecodeCp932, DecodesWindowsJapaneseAndReplacesBrokenCharacters)
{
    EXPECT_EQ(DecodeCp932("ABC"), QStringLiteral("ABC"));
    EXPECT_EQ(DecodeCp932("\x83\x65\x83\x58\x83\x67"), QStringLiteral("テスト"));
    EXPECT_EQ(DecodeCp932("\xC3\xBD\xC4"), QStringLiteral("ﾃｽﾄ"));
    // Windows maps this pair to the full-width tilde, not to the wave dash U+301C.
    EXPECT_EQ(DecodeCp932("\x81\x60"), QString(QChar(0xFF5E)));
    EXPECT_EQ(DecodeCp932("AB\x83"), QStringLiteral("AB\uFFFD")); // cut at the end
    // 0x7F cannot be a trail byte, so just the lead byte is replaced and 0x7F is kept.
    EXPECT_EQ(DecodeCp932("\x81\x7F"
                          "A"),
              QStringLiteral("\uFFFD\x7F"
                             "A")); // bad trail
    EXPECT_EQ(DecodeCp932("<b>&amp;"), QStringLiteral("<b>&amp;"));
}

} // namespace
