#include "platform/Cp932.h"

#include <gtest/gtest.h>

namespace {

struct WidthCase
{
    const char *name;
    QString text;
    int32_t bytes;
};

// Byte widths decide record columns, the container's length prefixes and the
// width of number formats: one wrong width shifts every later column.
TEST(Cp932, ByteLengthCountsSingleAndDoubleByteCharacters)
{
    const WidthCase cases[] = {
        {"empty text", QString(), 0},
        {"ASCII letters", QStringLiteral("ab"), 2},
        {"full-width letters", QStringLiteral("ＡＢ"), 4},
        {"wave dash that SHIFT_JIS refuses", QStringLiteral("～"), 2},
        {"full-width minus that SHIFT_JIS refuses", QStringLiteral("－"), 2},
        {"kanji then ASCII", QStringLiteral("管a"), 3},
        {"half-width katakana with voicing mark", QStringLiteral("ｼﾞ"), 2},
        {"full-width space", QStringLiteral("　"), 2},
        {"number format", QStringLiteral("###0.00"), 7},
        {"unit with degree sign", QStringLiteral("℃"), 2},
        {"unrepresentable letter becomes one question mark", QStringLiteral("é"), 1},
        {"emoji surrogate pair becomes two question marks", QStringLiteral("😀"), 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cp932::byteLength(c.text), c.bytes);
        EXPECT_EQ(cp932::encode(c.text).size(), c.bytes);
    }
}

// Texts of the program's own messages, captions and units must survive the
// trip through files in code page 932 unchanged.
TEST(Cp932, EveryCharacterThatTheProgramQuotesRoundTrips)
{
    const QString texts[] = {
        QStringLiteral("°×θφ※℃№→≧○　、。〃「」"),
        QStringLiteral(
            "ぁあいうえかがきくけこさしじすずせそただっつてでとなにのはばふへべまみむめもよらりるれろをん"),
        QStringLiteral("ァアィイウェエォオキクグケコゴサザシジスズセソタダチッツテデトドネノバパビピフブプヘ"
                       "ペホボポマムメャュユョラリルレロワンヴ・ー"),
        QStringLiteral("局部抵抗管長風量幅高さ直径動粘度密度温度矩形円形空調機抵抗計全抵抗余裕係数"),
        QStringLiteral("（）＋－．０１２３５９：＞？ＡＢＤＨＫＬＭＯＰＱＳＴＷ［］ａｍ～"),
        QStringLiteral("ｫｮｯｰｼﾄﾊﾌﾎﾏﾝﾞﾟ"),
        QStringLiteral("①②③ⅠⅡ∥￢"),
        QStringLiteral("ASCII ~ \\ 0123 !#$%&'()*+,-./:;<=>?@[]^_`{|}"),
    };
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        const QByteArray bytes = cp932::encode(text);
        EXPECT_FALSE(bytes.contains('?') && !text.contains(QLatin1Char('?')));
        EXPECT_EQ(cp932::decode(bytes), text);
        EXPECT_EQ(cp932::byteLength(text), bytes.size());
    }
}

// The byte values are the code page's, not those of another Japanese encoding.
TEST(Cp932, EncodesToTheCodePagesOwnBytes)
{
    EXPECT_EQ(cp932::encode(QStringLiteral("～－ＡあｱA")), QByteArray("\x81\x60\x81\x7C\x82\x60\x82\xA0\xB1"
                                                                      "A"));
    EXPECT_EQ(cp932::decode(QByteArray("\x8A\xC7")), QStringLiteral("管"));
}

struct DecodeCase
{
    const char *name;
    QByteArray bytes;
    QString text;
};

// Cutting texts at byte positions leaves halves of characters; whatever they
// become must keep the byte count, or fixed columns after them shift.
TEST(Cp932, BrokenBytesDecodeToCharactersOfTheSameWidth)
{
    const DecodeCase cases[] = {
        {"lead byte at the end", QByteArray("a\x8A"), QStringLiteral("a?")},
        {"lead byte before a blank", QByteArray("\x8A "), QStringLiteral("? ")},
        {"undefined double-byte code", QByteArray("\x85\x40"), QStringLiteral("・")},
        {"byte that is no character", QByteArray("\xA0\xFF"), QStringLiteral("??")},
        {"trail byte alone reads as its single-byte character", QByteArray("\xC7"), QStringLiteral("ﾇ")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = cp932::decode(c.bytes);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(cp932::byteLength(text), c.bytes.size());
    }
}

// Unrepresentable characters are written as "?" rather than dropped, so a
// text never gets shorter than its character count on the way out.
TEST(Cp932, UnrepresentableCharactersBecomeQuestionMarks)
{
    EXPECT_EQ(cp932::encode(QStringLiteral("aéb")), QByteArray("a?b"));
    EXPECT_FALSE(cp932::isRepresentable(QChar(u'é')));
    EXPECT_TRUE(cp932::isRepresentable(QChar(u'～')));
    EXPECT_EQ(cp932::charByteLength(QChar(u'ｱ')), 1);
    EXPECT_EQ(cp932::charByteLength(QChar(u'ア')), 2);
}

} // namespace
