#include "common/TestSupport.h"
#include "platform/VbString.h"
#include "platform/VbError.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using testsupport::errorOf;

// Trim removes only the ASCII blank: the full-width space is a character of
// the text (names padded with it must keep it).
TEST(VbString, TrimRemovesOnlyAsciiBlanks)
{
    EXPECT_EQ(vb::Trim(QStringLiteral("  管 長  ")), QStringLiteral("管 長"));
    EXPECT_EQ(vb::Trim(QStringLiteral("　管　")), QStringLiteral("　管　"));
    EXPECT_EQ(vb::LTrim(QStringLiteral("  a ")), QStringLiteral("a "));
    EXPECT_EQ(vb::RTrim(QStringLiteral(" a  ")), QStringLiteral(" a"));
    EXPECT_EQ(vb::Trim(QStringLiteral("\ta\t")), QStringLiteral("\ta\t"));
    EXPECT_EQ(vb::Trim(QStringLiteral("   ")), QString());
}

// Left, Mid and Right count characters, so a kanji is one, not two.
TEST(VbString, LeftMidRightCountCharacters)
{
    const QString s = QStringLiteral("風量Ｑm3/h");
    EXPECT_EQ(vb::Len(s), 7);
    EXPECT_EQ(vb::Left(s, 3), QStringLiteral("風量Ｑ"));
    EXPECT_EQ(vb::Right(s, 4), QStringLiteral("m3/h"));
    EXPECT_EQ(vb::Mid(s, 3, 2), QStringLiteral("Ｑm"));
    EXPECT_EQ(vb::Mid(s, 3), QStringLiteral("Ｑm3/h"));
    EXPECT_EQ(vb::Mid(s, 8), QString());
    EXPECT_EQ(vb::Mid(s, 6, 100), QStringLiteral("/h"));
    EXPECT_EQ(vb::Left(s, 100), s);
    EXPECT_EQ(vb::Left(s, 0), QString());
}

// Arguments that the original refuses raise 5 instead of reading outside
// the text.
TEST(VbString, InvalidPositionsRaiseInvalidProcedureCall)
{
    EXPECT_EQ(errorOf([] { vb::Mid(QStringLiteral("abc"), 0); }), VbErr::InvalidProcedureCall);
    EXPECT_EQ(errorOf([] { vb::Mid(QStringLiteral("abc"), 1, -1); }), VbErr::InvalidProcedureCall);
    EXPECT_EQ(errorOf([] { vb::Left(QStringLiteral("abc"), -1); }), VbErr::InvalidProcedureCall);
    EXPECT_EQ(errorOf([] { vb::InStr(0, QStringLiteral("abc"), QStringLiteral("a")); }),
              VbErr::InvalidProcedureCall);
    EXPECT_EQ(errorOf([] { vb::Space(-1); }), VbErr::InvalidProcedureCall);
}

struct InStrCase
{
    const char *name;
    int32_t start;
    const char16_t *text;
    const char16_t *find;
    int32_t expected;
};

// Labels are tested with "contains" everywhere ("管", ";", "θ"); positions
// are 1-based and 0 means absent.
TEST(VbString, InStrFindsOneBasedPositions)
{
    const InStrCase cases[] = {
        {"found at start", 1, u"管長", u"管", 1},
        {"found later", 1, u"a;b;c", u";", 2},
        {"search from a later start", 3, u"a;b;c", u";", 4},
        {"absent", 1, u"abc", u"θ", 0},
        {"exact case", 1, u"abc", u"B", 0},
        {"empty find gives start", 2, u"abc", u"", 2},
        {"start past the end", 4, u"abc", u"c", 0},
        {"empty text", 1, u"", u"a", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(vb::InStr(c.start, QString::fromUtf16(c.text), QString::fromUtf16(c.find)), c.expected);
    }
    EXPECT_EQ(vb::InStr(QStringLiteral("C:\\a\\b.zel"), QStringLiteral("\\")), 3);
    EXPECT_EQ(vb::InStrRev(QStringLiteral("C:\\a\\b.zel"), QStringLiteral("\\")), 5);
    EXPECT_EQ(vb::InStrRev(QStringLiteral("C:\\a\\b.zel"), QStringLiteral("\\"), 4), 3);
    EXPECT_EQ(vb::InStrRev(QStringLiteral("abc"), QStringLiteral("x")), 0);
}

// UCase turns full-width letters too (which is why byte-wise upper-casing is
// a separate helper), and never changes the length.
TEST(VbString, UCaseUpperCasesEveryLetterInPlace)
{
    EXPECT_EQ(vb::UCase(QStringLiteral("abc.zel ａｂ 管")), QStringLiteral("ABC.ZEL ＡＢ 管"));
    EXPECT_EQ(vb::UCase(QStringLiteral("ß")), QStringLiteral("ß"));
    EXPECT_EQ(vb::LCase(QStringLiteral("ABC")), QStringLiteral("abc"));
    EXPECT_EQ(vb::Space(3), QStringLiteral("   "));
}

// Key codes of typed characters are code page 932 codes, negative for
// double-byte characters; the key filter turns them back into characters.
TEST(VbString, AscAndChrUseCodePage932Codes)
{
    EXPECT_EQ(vb::Asc(QStringLiteral("A")), 65);
    EXPECT_EQ(vb::Asc(QStringLiteral("ｱ")), 0xB1);
    EXPECT_EQ(vb::Asc(QStringLiteral("あい")), -32096);
    EXPECT_EQ(vb::Asc(QStringLiteral("５")), int16_t(0x8254));
    EXPECT_EQ(vb::Chr(-32096), QStringLiteral("あ"));
    EXPECT_EQ(vb::Chr(0x8254), QStringLiteral("５"));
    EXPECT_EQ(vb::Chr(13), QStringLiteral("\r"));
    EXPECT_EQ(vb::AscW(QStringLiteral("あ")), 0x3042);
    EXPECT_EQ(vb::ChrW(0x3042), QStringLiteral("あ"));
    EXPECT_EQ(errorOf([] { vb::Asc(QString()); }), VbErr::InvalidProcedureCall);
    EXPECT_EQ(errorOf([] { vb::Chr(70000); }), VbErr::InvalidProcedureCall);
}

struct ConvCase
{
    const char *name;
    const char16_t *text;
    int conversion;
    const char16_t *expected;
};

// Symbols are shown in full width after captions (Q -> Ｑ), and full-width
// keys are typed as their half-width forms.
TEST(VbString, StrConvBetweenHalfAndFullWidth)
{
    const ConvCase cases[] = {
        {"letters to full width", u"Qa", vb::Wide, u"Ｑａ"},
        {"greek has no other width", u"θ", vb::Wide, u"θ"},
        {"digits and signs to half width", u"１２．５－", vb::Narrow, u"12.5-"},
        {"full-width space to blank", u"　", vb::Narrow, u" "},
        {"kanji stays", u"管", vb::Narrow, u"管"},
        {"katakana to half width with voicing", u"ガパー", vb::Narrow, u"ｶﾞﾊﾟｰ"},
        {"half-width katakana joins its voicing mark", u"ｶﾞﾊﾟｳﾞｱ", vb::Wide, u"ガパヴア"},
        {"blank to full width", u"a b", vb::Wide, u"ａ　ｂ"},
        {"hiragana to katakana", u"だくと", vb::Katakana, u"ダクト"},
        {"katakana to hiragana", u"ダクト", vb::Hiragana, u"だくと"},
        {"wide and upper case", u"q", vb::Wide | vb::UpperCase, u"Ｑ"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(vb::StrConv(QString::fromUtf16(c.text), c.conversion), QString::fromUtf16(c.expected));
    }
}

} // namespace
