#include "platform/win32/Profile.h"

#include "common/TestSupport.h"
#include "platform/Cp932.h"
#include "platform/win32/Files.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace win32;

namespace {

QByteArray sjis(const QString &text)
{
    return cp932::encode(text);
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class ProfileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = testsupport::makeTempFolder(QStringLiteral("profile"));
        ini = folder + QStringLiteral("Zel.ini");
    }
    QString folder;
    QString ini;
};

// A settings file as a user's machine may hold it: comments, odd spacing,
// quotes, a repeated section, a long value, Japanese text in code page 932.
QByteArray sampleFile()
{
    return sjis(QStringLiteral("; 設定ファイル\r\n"
                               "[Main]\r\n"
                               "DocumentFileFolder=/home/u/文書/\r\n"
                               "  MakerName =  山田 太郎  \t\r\n"
                               "Empty=\r\n"
                               "Quoted=\"  quoted value  \"\r\n"
                               "Single='x'\r\n"
                               "HalfQuote=\"abc\r\n"
                               "Wide=　全角の空白　\r\n"
                               "Long=")) +
           QByteArray(300, 'a') + sjis(QStringLiteral("\r\n")) +
           sjis(QStringLiteral("Kanji=") + QString(200, QChar(0x6F22)) + QStringLiteral("\r\n")) +
           sjis(QStringLiteral("NoEqualsSign\r\n"
                               ";Commented=1\r\n"
                               "Number=  12abc\r\n"
                               "Negative=-5\r\n"
                               "Plus=+7\r\n"
                               "Text=abc\r\n"
                               "Big=40000\r\n"
                               "Wrapped=4294967295\r\n"
                               "\r\n"
                               "[オプション]\r\n"
                               "Window=10,20,300,200,2\r\n"
                               "[main]\r\n"
                               "Second=from the second section\r\n"));
}

struct ReadCase
{
    const char *name;
    QString section;
    QString key;
    QString defaultValue;
    int32_t bufferSize;
    QString expected;
};

} // namespace

// The reads the settings object relies on: letter case ignored, blanks and
// quotes removed, the default only when the key is really missing, and the
// value cut to the caller's buffer.
TEST_F(ProfileTest, ReadsFollowTheProfileRules)
{
    writeBytes(ini, sampleFile());
    const QString main = QStringLiteral("Main");
    const QString dflt = QStringLiteral("<default>");
    const ReadCase cases[] = {
        {"plain key", main, QStringLiteral("DocumentFileFolder"), dflt, 256, QStringLiteral("/home/u/文書/")},
        {"section and key in other case", QStringLiteral("MAIN"), QStringLiteral("documentfilefolder"), dflt,
         256, QStringLiteral("/home/u/文書/")},
        {"blanks around key and value", main, QStringLiteral("MakerName"), dflt, 256,
         QStringLiteral("山田 太郎")},
        {"blanks around the asked key", main, QStringLiteral("  MakerName "), dflt, 256,
         QStringLiteral("山田 太郎")},
        {"empty value is not the default", main, QStringLiteral("Empty"), dflt, 256, QString()},
        {"double quotes removed", main, QStringLiteral("Quoted"), dflt, 256,
         QStringLiteral("  quoted value  ")},
        {"single quotes removed", main, QStringLiteral("Single"), dflt, 256, QStringLiteral("x")},
        {"unmatched quote kept", main, QStringLiteral("HalfQuote"), dflt, 256, QStringLiteral("\"abc")},
        {"ideographic spaces belong to the value", main, QStringLiteral("Wide"), dflt, 256,
         QStringLiteral("　全角の空白　")},
        {"missing key", main, QStringLiteral("FileHistry1"), dflt, 256, dflt},
        {"missing section", QStringLiteral("Insatu"), QStringLiteral("Grid"), dflt, 256, dflt},
        {"default loses its trailing blanks", main, QStringLiteral("Nothing"),
         QStringLiteral("ＭＳ ゴシック  "), 256, QStringLiteral("ＭＳ ゴシック")},
        {"commented key is missing", main, QStringLiteral("Commented"), dflt, 256, dflt},
        {"line without equals sign is no key", main, QStringLiteral("NoEqualsSign"), dflt, 256, dflt},
        {"a repeated section does not count", main, QStringLiteral("Second"), dflt, 256, dflt},
        {"Japanese section", QStringLiteral("オプション"), QStringLiteral("window"), dflt, 256,
         QStringLiteral("10,20,300,200,2")},
        {"long value cut to 255 bytes", main, QStringLiteral("Long"), dflt, 256,
         QString(255, QLatin1Char('a'))},
        {"double-byte value cut before a character that does not fit", main, QStringLiteral("Kanji"), dflt,
         256, QString(127, QChar(0x6F22))},
        {"buffer of 260 bytes", main, QStringLiteral("Long"), dflt, 260, QString(259, QLatin1Char('a'))},
        {"default cut to the buffer", main, QStringLiteral("Nothing"), QStringLiteral("abcdef"), 4,
         QStringLiteral("abc")},
        {"buffer of one byte holds nothing", main, QStringLiteral("DocumentFileFolder"), dflt, 1, QString()},
    };
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetPrivateProfileString(c.section, c.key, c.defaultValue, c.bufferSize, ini), c.expected);
    }
    EXPECT_EQ(cp932::byteLength(GetPrivateProfileString(main, QStringLiteral("Kanji"), dflt, 256, ini)), 254);
}

// With no settings file at all every read gives its default, and reading
// does not create the file.
TEST_F(ProfileTest, MissingFileGivesDefaultsAndIsNotCreated)
{
    EXPECT_EQ(GetPrivateProfileString(QStringLiteral("Main"), QStringLiteral("MakerName"),
                                      QStringLiteral("d"), 256, ini),
              QStringLiteral("d"));
    EXPECT_EQ(GetPrivateProfileInt(QStringLiteral("Insatu"), QStringLiteral("PrintPage"), 1, ini), 1);
    EXPECT_EQ(
        GetPrivateProfileString(QStringLiteral("Main"), QStringLiteral("MakerName"), QString(), 256, folder),
        QString());
    EXPECT_FALSE(FileExists(ini));
}

// Integer keys: the number the value begins with, 0 for text, the default
// only when the key is missing or empty; large values pass through so that
// the 16-bit readers can raise their overflow.
TEST_F(ProfileTest, IntegerReadsTakeTheLeadingNumber)
{
    writeBytes(ini, sampleFile());
    struct Case
    {
        const char *name;
        QString key;
        int32_t expected;
    };
    const Case cases[] = {
        {"number followed by text", QStringLiteral("Number"), 12},
        {"negative", QStringLiteral("Negative"), -5},
        {"plus sign", QStringLiteral("Plus"), 7},
        {"text without a number", QStringLiteral("Text"), 0},
        {"beyond 16 bits", QStringLiteral("Big"), 40000},
        {"beyond 32 bits wraps", QStringLiteral("Wrapped"), -1},
        {"empty value", QStringLiteral("Empty"), 99},
        {"missing key", QStringLiteral("Missing"), 99},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetPrivateProfileInt(QStringLiteral("main"), c.key, 99, ini), c.expected);
    }
}

// The first write creates the folder, the file and the section; later keys
// go to the end of their section and new sections to the end of the file.
TEST_F(ProfileTest, WritesCreateFolderFileSectionsAndKeys)
{
    const QString path = folder + QStringLiteral("Pelmo/Zel/3.2/Zel.ini");
    ASSERT_TRUE(WritePrivateProfileString(QStringLiteral("Main"), QStringLiteral("MakerName"),
                                          QStringLiteral("山田"), path));
    EXPECT_EQ(readBytes(path), sjis(QStringLiteral("[Main]\r\nMakerName=山田\r\n")));
    ASSERT_TRUE(WritePrivateProfileString(QStringLiteral("Insatu"), QStringLiteral("Grid"),
                                          QStringLiteral("1"), path));
    ASSERT_TRUE(WritePrivateProfileString(QStringLiteral("main"), QStringLiteral("FileHistry1"),
                                          QStringLiteral("/p/a.zel"), path));
    ASSERT_TRUE(
        WritePrivateProfileString(QStringLiteral("Main"), QStringLiteral("makername"), QString(), path));
    EXPECT_EQ(readBytes(path), sjis(QStringLiteral("[Main]\r\nMakerName=\r\nFileHistry1=/p/a.zel\r\n"
                                                   "[Insatu]\r\nGrid=1\r\n")));
    EXPECT_EQ(GetPrivateProfileString(QStringLiteral("Main"), QStringLiteral("MakerName"),
                                      QStringLiteral("d"), 256, path),
              QString());
}

// A write changes one line and nothing else: comments, blank lines, spacing,
// the file's own line ends and even bytes that are no valid text survive.
TEST_F(ProfileTest, WritesKeepEveryOtherLineByteForByte)
{
    const QByteArray before = "; kept comment\n"
                              "[Main]\n"
                              "  Window = 1,2,3,4,0 \n"
                              "Odd\x81\x20line\n"
                              "DocumentFileFolder=/old/\n"
                              "\n"
                              "\n"
                              "[CanvasOption]\n"
                              "FontName=x\n"
                              "trailing text without a line end";
    writeBytes(ini, before);
    ASSERT_TRUE(WritePrivateProfileString(QStringLiteral("MAIN"), QStringLiteral("documentfilefolder"),
                                          QStringLiteral("/新しい/"), ini));
    ASSERT_TRUE(WritePrivateProfileString(QStringLiteral("Main"), QStringLiteral("MakerName"),
                                          QStringLiteral("m"), ini));
    const QByteArray expected = "; kept comment\n"
                                "[Main]\n"
                                "  Window = 1,2,3,4,0 \n"
                                "Odd\x81\x20line\n"
                                "DocumentFileFolder=" +
                                sjis(QStringLiteral("/新しい/")) +
                                "\n"
                                "MakerName=m\n"
                                "\n"
                                "\n"
                                "[CanvasOption]\n"
                                "FontName=x\n"
                                "trailing text without a line end";
    EXPECT_EQ(readBytes(ini), expected);
    // A new section after a last line without a line end starts on its own line.
    ASSERT_TRUE(WritePrivateProfileString(QStringLiteral("Insatu"), QStringLiteral("Grid"),
                                          QStringLiteral("0"), ini));
    EXPECT_EQ(readBytes(ini), expected + "\n[Insatu]\nGrid=0\n");
}

// Deleting a key or a whole section removes exactly those lines; deleting
// what is not there changes nothing and creates no file.
TEST_F(ProfileTest, DeletingKeysAndSections)
{
    writeBytes(ini, "[Main]\r\nA=1\r\nB=2\r\n[Insatu]\r\n; note\r\nGrid=1\r\n[Last]\r\nC=3\r\n");
    ASSERT_TRUE(WritePrivateProfileString(QStringLiteral("main"), QStringLiteral("a"), std::nullopt, ini));
    EXPECT_EQ(readBytes(ini),
              QByteArray("[Main]\r\nB=2\r\n[Insatu]\r\n; note\r\nGrid=1\r\n[Last]\r\nC=3\r\n"));
    ASSERT_TRUE(WritePrivateProfileString(QStringLiteral("INSATU"), std::nullopt, std::nullopt, ini));
    EXPECT_EQ(readBytes(ini), QByteArray("[Main]\r\nB=2\r\n[Last]\r\nC=3\r\n"));
    EXPECT_TRUE(
        WritePrivateProfileString(QStringLiteral("Main"), QStringLiteral("Missing"), std::nullopt, ini));
    EXPECT_TRUE(WritePrivateProfileString(QStringLiteral("Missing"), std::nullopt, std::nullopt, ini));
    EXPECT_EQ(readBytes(ini), QByteArray("[Main]\r\nB=2\r\n[Last]\r\nC=3\r\n"));

    const QString absent = folder + QStringLiteral("absent.ini");
    EXPECT_TRUE(WritePrivateProfileString(QStringLiteral("Main"), QStringLiteral("A"), std::nullopt, absent));
    EXPECT_FALSE(FileExists(absent));
}

// Japanese section names, keys and values are stored in code page 932 and
// come back unchanged, including the characters that other Japanese code
// pages refuse.
TEST_F(ProfileTest, JapaneseNamesAndValuesRoundTripInCodePage932)
{
    struct Case
    {
        const char *name;
        QString section;
        QString key;
        QString value;
    };
    const Case cases[] = {
        {"window section of a Japanese dialog", QStringLiteral("風量_サイズ_ダクト材質の一括変更"),
         QStringLiteral("Window"), QStringLiteral("1,2,3,4,0")},
        {"Japanese key", QStringLiteral("オプション"), QStringLiteral("作成者"), QStringLiteral("設計部")},
        {"wave dash and full-width minus", QStringLiteral("Main"), QStringLiteral("Range"),
         QStringLiteral("１～９－")},
        {"half-width katakana", QStringLiteral("Main"), QStringLiteral("Kana"), QStringLiteral("ﾀﾞｸﾄ")},
        {"font name", QStringLiteral("CanvasOption"), QStringLiteral("FontName"),
         QStringLiteral("ＭＳ ゴシック")},
    };
    for (const Case &c : cases)
        ASSERT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, ini)) << c.name;
    const QByteArray stored = readBytes(ini);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetPrivateProfileString(c.section, c.key, QString(), 256, ini), c.value);
        EXPECT_TRUE(stored.contains(sjis(c.key + QLatin1Char('=') + c.value)));
    }
    EXPECT_FALSE(stored.contains(QStringLiteral("設計部").toUtf8()));
}

// A write that cannot be kept gives false and leaves the file as it was:
// a read-only file, or names and values that would break the line format.
TEST_F(ProfileTest, RefusedWritesLeaveTheFileUnchanged)
{
    const QByteArray before = "[Main]\r\nA=1\r\n";
    writeBytes(ini, before);
    struct Case
    {
        const char *name;
        QString section;
        std::optional<QString> key;
        std::optional<QString> value;
    };
    const Case cases[] = {
        {"line break in the value", QStringLiteral("Main"), QStringLiteral("A"), QStringLiteral("x\ny")},
        {"carriage return in the key", QStringLiteral("Main"), QStringLiteral("A\rB"), QStringLiteral("x")},
        {"equals sign in the key", QStringLiteral("Main"), QStringLiteral("A=B"), QStringLiteral("x")},
        {"key that would read as a section", QStringLiteral("Main"), QStringLiteral("[A]"),
         QStringLiteral("x")},
        {"bracket in the section", QStringLiteral("Ma]in"), QStringLiteral("A"), QStringLiteral("x")},
        {"empty section", QString(), QStringLiteral("A"), QStringLiteral("x")},
        {"empty key", QStringLiteral("Main"), QString(), QStringLiteral("x")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, ini));
        EXPECT_EQ(readBytes(ini), before);
    }
    ASSERT_TRUE(SetFileAttributes(ini, FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(
        WritePrivateProfileString(QStringLiteral("Main"), QStringLiteral("A"), QStringLiteral("2"), ini));
    EXPECT_EQ(readBytes(ini), before);
    SetFileAttributes(ini, FILE_ATTRIBUTE_NORMAL);
}

// Several writes made with one rewrite leave the file exactly as the same
// writes made one by one; a write that cannot be stored is left out and
// makes the result false without holding back the others.
TEST_F(ProfileTest, WritesMadeTogetherGiveWhatTheyGiveOneByOne)
{
    const QByteArray before = "; note\r\n[Main]\r\nDocumentFileName=/a.zel\r\nA=1\r\n\r\n[Insatu]\r\nGrid=1\r\n";
    const std::vector<ProfileWrite> writes = {
        {QStringLiteral("Main"), QStringLiteral("DocumentTempFileName"), QStringLiteral("/tmp/ZEL1.tmp")},
        {QStringLiteral("main"), QStringLiteral("documentfilename"), QString()},
        {QStringLiteral("Main"), QStringLiteral("A=B"), QStringLiteral("refused")},
        {QStringLiteral("Main"), QStringLiteral("DocumentFileName"), QStringLiteral("/文書/b.zel")},
        {QStringLiteral("Main"), QStringLiteral("A"), std::nullopt},
        {QStringLiteral("Insatu"), std::nullopt, std::nullopt},
        {QStringLiteral("New"), QStringLiteral("Key"), QStringLiteral("v")},
    };
    const QString oneByOne = folder + QStringLiteral("one.ini");
    writeBytes(oneByOne, before);
    for (const ProfileWrite &w : writes)
        WritePrivateProfileString(w.section, w.key, w.value, oneByOne);

    writeBytes(ini, before);
    EXPECT_FALSE(WritePrivateProfileStrings(writes, ini));
    EXPECT_EQ(readBytes(ini), readBytes(oneByOne));
    EXPECT_EQ(GetPrivateProfileString(QStringLiteral("Main"), QStringLiteral("DocumentFileName"), {}, 256, ini),
              QStringLiteral("/文書/b.zel"));

    const QString absent = folder + QStringLiteral("absent.ini");
    EXPECT_TRUE(WritePrivateProfileStrings({{QStringLiteral("Main"), QStringLiteral("A"), std::nullopt}}, absent));
    EXPECT_FALSE(FileExists(absent));
}

// A settings file may carry any date (a wrong clock, a restored backup). A
// date after 2262 overflowed the file's identity when it was counted in
// nanoseconds (the sanitized program stopped at start), and two dates an
// overflow apart would read as the same file.
TEST_F(ProfileTest, ASnapshotKnowsAFileDatedAnyYear)
{
    writeBytes(ini, "[Main]\r\nMakerName=a\r\n");
    const struct
    {
        const char *name;
        int64_t seconds;
    } dates[] = {
        {"in 1950", -631152000},
        {"in 2300", 10413792000},
        {"in 2440", 14831769600},
    };
    const QByteArray native = QFile::encodeName(ini);
    for (const auto &date : dates) {
        SCOPED_TRACE(date.name);
        const struct timespec times[2] = {{time_t(date.seconds), 0}, {time_t(date.seconds), 0}};
        struct stat st;
        if (::utimensat(AT_FDCWD, native.constData(), times, 0) != 0 ||
            ::stat(native.constData(), &st) != 0 || int64_t(st.st_mtim.tv_sec) != date.seconds)
            GTEST_SKIP() << "the file system of the test's folder cannot date a file " << date.name;
        const ProfileSnapshot snapshot = ProfileSnapshot::Read(ini);
        EXPECT_TRUE(snapshot.IsCurrent());
        EXPECT_EQ(snapshot.Value(QStringLiteral("Main"), QStringLiteral("MakerName")), QStringLiteral("a"));
        const struct timespec later[2] = {{time_t(date.seconds), 1}, {time_t(date.seconds), 1}};
        ASSERT_EQ(::utimensat(AT_FDCWD, native.constData(), later, 0), 0);
        EXPECT_FALSE(snapshot.IsCurrent());
    }
}
