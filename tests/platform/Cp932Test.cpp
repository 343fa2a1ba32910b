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

struct StorableCase
{
    const char *name;
    char32_t character;
    bool storable;
};

// What an entry box refuses: a character that would come back from the file
// as "?" or as a different character would change the user's text unseen;
// a twin drawn the same way may stand in.
TEST(Cp932, OnlyCharactersThatComeBackAsThemselvesOrALookAlikeAreStorable)
{
    const StorableCase cases[] = {
        {"hiragana", U'あ', true},
        {"half-width katakana", U'ｱ', true},
        {"full-width wave dash", U'～', true},
        {"wave dash stored as its full-width twin", U'\u301C', true},
        {"minus sign stored as the full-width hyphen-minus", U'\u2212', true},
        {"double vertical line stored as the parallel sign", U'\u2016', true},
        {"circled digit of the vendor extension", U'①', true},
        {"tab", U'\t', true},
        {"yen sign that would come back as a backslash", U'¥', false},
        {"em dash that would come back as a horizontal bar", U'\u2014', false},
        {"cent sign that would come back full-width", U'¢', false},
        {"overline that would come back as a tilde", U'\u203E', false},
        {"accented letter", U'é', false},
        {"kanji outside the code page", U'㐂', false},
        {"kanji beyond 16 bits", U'\U00020BB7', false},
        {"emoji", U'\U0001F600', false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cp932::isStorable(c.character), c.storable);
    }
}

struct KeepCase
{
    const char *name;
    QString text;
    int32_t maxBytes;
    QString kept;
    QStringList refused;
    bool cut;
};

// The one check behind typed, pasted and read texts: refused characters go
// (a surrogate pair whole, each named once), the rest stays in order, and a
// byte limit cuts after the last whole character that fits.
TEST(Cp932, StorableTextLeavesOutRefusedCharactersAndCutsAtWholeCharacters)
{
    const QString kanji200(200, u'漢');
    const KeepCase cases[] = {
        {"refused characters named once", QStringLiteral("a😀b𠮷c😀¥"), 0, QStringLiteral("abc"),
         {QStringLiteral("😀"), QStringLiteral("𠮷"), QStringLiteral("¥")}, false},
        {"look-alike kept as typed", QStringLiteral("10〜20"), 0, QStringLiteral("10〜20"), {}, false},
        {"127 kanji fill 255 bytes", kanji200, 255, QString(127, u'漢'), {}, true},
        {"a half-width letter takes the odd byte", QStringLiteral("a") + kanji200, 255,
         QStringLiteral("a") + QString(127, u'漢'), {}, true},
        {"a text of exactly the limit is not cut", QString(5, u'x'), 5, QString(5, u'x'), {}, false},
        {"refused characters take no room", QStringLiteral("😀😀ab"), 2, QStringLiteral("ab"),
         {QStringLiteral("😀")}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const cp932::StorableText result = cp932::storableText(c.text, c.maxBytes);
        EXPECT_EQ(result.text, c.kept);
        EXPECT_EQ(result.refused, c.refused);
        EXPECT_EQ(result.cut, c.cut);
    }
}

TEST(Cp932, TheMessageNamesTheRefusedCharactersAndTheLimit)
{
    cp932::StorableText result = cp932::storableText(QStringLiteral("😀あ𠮷"), 0);
    EXPECT_EQ(cp932::storableTextMessage(result, 0),
              QStringLiteral("「😀」、「𠮷」は保存できない文字のため入力できません。"));
    result = cp932::storableText(QString(200, u'漢'), 255);
    EXPECT_EQ(cp932::storableTextMessage(result, 255),
              QStringLiteral("入力できるのは 255 バイト(全角 127 文字)までです。超えた部分は切り捨てました。"));
    EXPECT_EQ(cp932::storableTextMessage(cp932::storableText(QStringLiteral("あ"), 2), 2), QString());
}

} // namespace
