/*
 * Checks that the Windows-1252 codec decodes bytes 1 to 255 and encodes them back unchanged, and
 * that encoding fails and reports the first character outside the code page.
 */
#include "fb/Win1252.h"

#include <gtest/gtest.h>

namespace {

TEST(Win1252, RoundTripsEveryDefinedCharacter) {
    QByteArray all;
    for (int b = 1; b < 256; ++b) {
        all.append(static_cast<char>(b));
    }
    const QString text = fb::decodeWin1252(all);
    // Byte 0 is skipped, so byte b sits at index b - 1.
    EXPECT_EQ(text.at(0x80 - 1), QChar(0x20AC)); // euro sign
    EXPECT_EQ(text.at(0xE9 - 1), QChar(0xE9));   // e acute
    const auto back = fb::encodeWin1252(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, all);
}

TEST(Win1252, ReportsTheFirstCharacterItCannotHold) {
    QChar bad;
    EXPECT_FALSE(fb::encodeWin1252(QStringLiteral("Łukasz"), &bad).has_value());
    // The failing character is 'Ł' (U+0141), the string's first.
    EXPECT_EQ(bad, QChar(0x0141));
    EXPECT_EQ(fb::encodeWin1252(QStringLiteral("€ é ß")).value(), QByteArray("\x80 \xE9 \xDF"));
}

} // namespace
