// Byte-width helpers: texts measured, cut and overwritten by their code page
// 932 bytes.
#include "foundation/modPublic.h"
#include "platform/VbError.h"

#include <gtest/gtest.h>

using namespace modPublic;

namespace {

// Positions and widths in these text helpers count bytes, not characters, which matters as soon as
// kanji are mixed with letters. The cutting tests compare the resulting text and, where the cut
// shortens it, its byte length too, since a fixed-width record depends on both. The sample text
// here is two characters but four bytes. The last tests cover path splitting, list lookup, the
// logarithm and the swap, which do not depend on byte widths.
const QString kKanji2 = QStringLiteral("漢字");

TEST(AnsiLenB, CountsKanjiTwoBytesAndHalfWidthKatakanaOne)
{
    EXPECT_EQ(AnsiLenB(QString()), 0);
    EXPECT_EQ(AnsiLenB(QStringLiteral("abc")), 3);
    EXPECT_EQ(AnsiLenB(QStringLiteral("漢a")), 3);
    EXPECT_EQ(AnsiLenB(QStringLiteral("ｱ")), 1);
}

// Catches a cut by characters instead of bytes, a split double-byte character
// left half in place, and padding of short texts.
TEST(CutStringB, CutsAtWholeCharactersAndFillsASplitDoubleByteCharacterWithABlank)
{
    struct Case
    {
        const char *name;
        QString text;
        int32_t n;
        QString expected;
    };
    // At 3 bytes, 漢字 keeps 漢 whole and loses half of 字; one blank takes the place of that half, so
    // the result is still 3 bytes.
    const Case cases[] = {
        {"shorter text is not padded", QStringLiteral("abc"), 5, QStringLiteral("abc")},
        {"kanji split at byte 3 becomes a blank", kKanji2, 3, QStringLiteral("漢 ")},
        {"letter and kanji fill 3 bytes", QStringLiteral("a漢字"), 3, QStringLiteral("a漢")},
        {"kanji beyond the cut dropped", QStringLiteral("ab漢"), 2, QStringLiteral("ab")},
        {"zero bytes give the empty text", QStringLiteral("漢"), 0, QString()},
        {"exact width unchanged", kKanji2, 4, kKanji2},
    };
    for (const Case &c : cases) {
        const QString cut = CutStringB(c.text, c.n);
        EXPECT_EQ(cut, c.expected) << c.name;
        // The exact width is promised only for a text longer than the cut: "abc" cut at 5 stays 3
        // bytes.
        if (AnsiLenB(c.text) > c.n) {
            EXPECT_EQ(AnsiLenB(cut), c.n) << c.name;
        }
    }
}

TEST(CutStringB, KeepsA255ByteLimitOnALongDoubleByteName)
{
    // The name is 400 bytes. 127 whole characters take 254, and a blank fills byte 255, hence 128
    // characters.
    const QString name(200, QChar(u'系'));
    const QString cut = CutStringB(name, 255);
    EXPECT_EQ(cut.size(), 128);
    EXPECT_EQ(cut.left(127), QString(127, QChar(u'系')));
    EXPECT_EQ(cut.back(), QLatin1Char(' '));
    EXPECT_EQ(AnsiLenB(cut), 255);
}

TEST(AnsiLeftMidRightB, TakeBytesAndReturnTheWholeTextWhenAskedForMore)
{
    EXPECT_EQ(AnsiLeftB(QStringLiteral("a漢b"), 3), QStringLiteral("a漢"));
    EXPECT_EQ(AnsiLeftB(QStringLiteral("ab"), 10), QStringLiteral("ab"));
    // Byte positions start at 1: in "a漢b" the kanji holds bytes 2 and 3, and b is byte 4.
    EXPECT_EQ(AnsiMidB(QStringLiteral("a漢b"), 2, 2), QStringLiteral("漢"));
    EXPECT_EQ(AnsiMidB(QStringLiteral("a漢b"), 2), QStringLiteral("漢b"));
    EXPECT_EQ(AnsiMidB(QStringLiteral("ab"), 2, 50), QStringLiteral("b"));
    EXPECT_EQ(AnsiRightB(QStringLiteral("a漢b"), 3), QStringLiteral("漢b"));
    // Asking for too many bytes is allowed, but a negative length or a start of 0 raises an error.
    EXPECT_THROW(AnsiLeftB(QStringLiteral("a"), -1), VbError);
    EXPECT_THROW(AnsiMidB(QStringLiteral("a"), 0), VbError);
}

// Catches an overwrite that grows the record past its fixed width.
TEST(AnsiMidStmtB, OverwritesInPlaceAndDropsWhatDoesNotFit)
{
    QString record(10, QLatin1Char(' '));
    // Only bytes 9 and 10 are left, so the z is dropped.
    AnsiMidStmtB(record, 9, QStringLiteral("xyz"));
    EXPECT_EQ(record, QStringLiteral("        xy"));

    QString fields(8, QLatin1Char(' '));
    // Two kanji replace four blanks at bytes 3 to 6: the record shrinks from eight characters to
    // six but stays eight bytes long.
    AnsiMidStmtB(fields, 3, QStringLiteral("漢字"));
    EXPECT_EQ(fields, QStringLiteral("  漢字  "));
    EXPECT_EQ(AnsiLenB(fields), 8);
}

TEST(UCaseHankaku, UpperCasesOnlySingleByteLetters)
{
    EXPECT_EQ(UCaseHankaku(QStringLiteral("ab1.z漢ａｂ")), QStringLiteral("AB1.Z漢ａｂ"));
}

TEST(SplitPathName, SplitsAtTheLastSeparator)
{
    QString folder, file;
    EXPECT_FALSE(SplitPathName(QStringLiteral("/home/u/data/a.zel"), folder, file));
    EXPECT_EQ(folder, QStringLiteral("/home/u/data/"));
    EXPECT_EQ(file, QStringLiteral("a.zel"));

    // A true result means there was no folder part. The variables still hold the previous answer,
    // so this also shows that the folder is cleared.
    EXPECT_TRUE(SplitPathName(QStringLiteral("a.zel"), folder, file));
    EXPECT_EQ(folder, QString());
    EXPECT_EQ(file, QStringLiteral("a.zel"));

    // The folder keeps its closing separator, so joining folder and file gives the path again.
    EXPECT_FALSE(SplitPathName(QStringLiteral("/home/u/"), folder, file));
    EXPECT_EQ(folder, QStringLiteral("/home/u/"));
    EXPECT_EQ(file, QString());
}

// Catches a substring test that finds 5 in 15 or 2 in 12.
TEST(IsInList, MatchesWholeDelimitedEntriesOnly)
{
    const QString comma = QStringLiteral(",");
    EXPECT_FALSE(IsInList(QString(), comma, 0));
    EXPECT_TRUE(IsInList(QStringLiteral("1,5,12"), comma, 5));
    EXPECT_TRUE(IsInList(QStringLiteral("1,5,12"), comma, 12));
    EXPECT_FALSE(IsInList(QStringLiteral("1,5,12"), comma, 2));
    EXPECT_TRUE(IsInList(QStringLiteral("5"), comma, 5));
    EXPECT_FALSE(IsInList(QStringLiteral("15"), comma, 5));
    // The blank belongs to the entry, so " 5" does not match 5; lists have to be written without
    // blanks.
    EXPECT_FALSE(IsInList(QStringLiteral("1, 5"), comma, 5));
}

TEST(Log10AndSwapVariant, WorkAsTheirNamesSay)
{
    EXPECT_DOUBLE_EQ(Log10(1000), 3);
    // Zero raises an error instead of giving minus infinity.
    EXPECT_THROW(Log10(0), VbError);
    QString a = QStringLiteral("a"), b = QStringLiteral("b");
    SwapVariant(a, b);
    EXPECT_EQ(a, QStringLiteral("b"));
    EXPECT_EQ(b, QStringLiteral("a"));
}

} // namespace
