// Paths in the settings file, which is kept in code page 932: a path the code
// page holds is stored as it is (and an older file's path reads as before),
// any other reads back as the path that was written.
#include "foundation/WorkingCopyRecords.h"
#include "foundation/clsINIFile.h"
#include "foundation/modPublic.h"
#include "platform/Cp932.h"
#include "platform/win32/Profile.h"

#include "common/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace {

class INIFilePathTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = testsupport::makeTempFolder(QStringLiteral("ini")) + QStringLiteral("Zel.ini");
        modPublic::IniFilePath = path;
    }
    QString stored(const QString &key)
    {
        return win32::GetPrivateProfileString(QStringLiteral("Main"), key, QStringLiteral("<missing>"), 65536,
                                              path);
    }

    QString path;
};

// The path-holding keys, each written and read through its own accessors.
struct PathKey
{
    const char *key;
    std::function<void(const QString &)> write;
    std::function<QString()> read;
};

std::vector<PathKey> pathKeys()
{
    return {
        {"FileHistry3", [](const QString &p) { clsINIFile().setFileHistry(3, p); },
         [] { return clsINIFile().FileHistry(3); }},
        {"DocumentFileName", [](const QString &p) { clsINIFile().setLastOpenFile_FullPath(p); },
         [] { return clsINIFile().LastOpenFile_FullPath(); }},
        {"DocumentTempFileName", [](const QString &p) { clsINIFile().setDocumentTempFileName(p); },
         [] { return clsINIFile().DocumentTempFileName(); }},
        {"DocumentFileFolder", [](const QString &p) { clsINIFile().setDocumentFileFolder(p); },
         [] { return clsINIFile().DocumentFileFolder(); }},
        {"TextFileFolder", [](const QString &p) { clsINIFile().setTextFileFolder(p); },
         [] { return clsINIFile().TextFileFolder(); }},
    };
}

// Without this, a folder named "Müller" was stored as "M?ller": the recent
// file named a file that does not exist, the save made a second recent entry
// and the working database of a crash was never offered. A path the code page
// holds must stay exactly as older versions stored it.
TEST_F(INIFilePathTest, EveryPathReadsBackAsWrittenAndPlainOnesAreStoredAsTheyAre)
{
    const struct
    {
        const char *name;
        QString path;
        bool plain; // stored as it is
    } cases[] = {
        {"ASCII", QStringLiteral("/home/user/docs/a.zel/"), true},
        {"Japanese of the code page", QStringLiteral("/home/user/設計 ダクト/ｶﾅ～－.zel/"), true},
        {"a per cent sign and a question mark", QStringLiteral("/home/user/100% ?/"), true},
        {"a letter outside the code page", QStringLiteral("/home/user/Müller/"), false},
        {"an accent in the temporary folder", QStringLiteral("/tmp/tmp_é/"), false},
        {"a wave dash that the code page folds onto a twin", QStringLiteral("/home/user/1〜2/"), false},
        {"a character beyond 16 bits", QStringLiteral("/home/user/\U0001F600 𠮷/"), false},
        {"a per cent sign beside such a letter", QStringLiteral("/home/user/%C3%BC ü/"), false},
        {"a line break", QStringLiteral("/home/user/x\ny/"), false},
        {"a tab", QStringLiteral("/home/user/x\ty/"), false},
        {"blanks at the end", QStringLiteral("/home/user/x/  "), false},
        {"enclosed in quotes", QStringLiteral("'/home/user/x/'"), false},
        {"beginning like the marked form", QStringLiteral("utf-8:/home/x/"), false},
        {"a long marked path", QStringLiteral("/home/") + QString(200, QChar(u'ü')) + QLatin1Char('/'),
         false},
        // Such a path was cut at 255 bytes: a temporary folder of about 250
        // bytes lost the working database's record, a project folder the
        // recent files.
        {"a plain path beyond 255 bytes",
         QStringLiteral("/tmp/") + QString(250, QChar(u'a')) + QStringLiteral("/ZEL1.tmp"), true},
        {"a plain Japanese path beyond 255 bytes",
         QStringLiteral("/home/user/") + QString(130, QChar(u'設')) + QStringLiteral("/計.zel"), true},
    };
    for (const PathKey &key : pathKeys()) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(key.key) + ": " + c.name);
            key.write(c.path);
            // A folder key reads with a closing "/".
            const bool folder = QString::fromLatin1(key.key).endsWith(QStringLiteral("Folder"));
            EXPECT_EQ(key.read(),
                      folder && !c.path.endsWith(QLatin1Char('/')) ? c.path + QLatin1Char('/') : c.path);
            const QString text = stored(QString::fromLatin1(key.key));
            if (c.plain) {
                EXPECT_EQ(text, c.path);
            } else {
                // The form the file keeps reads back unchanged through the
                // code page.
                EXPECT_EQ(cp932::decode(cp932::encode(text)), text);
            }
        }
    }
}

// Without this, a settings file of an older version, which holds lossy or
// hand-written paths as plain text, would read differently now.
TEST_F(INIFilePathTest, AnOlderFilesPlainPathsReadAsTheyStand)
{
    for (const QString &value : {QStringLiteral("/home/user/M?ller/a.zel"),
                                 QStringLiteral("/データ/設計.zel"), QStringLiteral("relative %41.zel"),
                                 QStringLiteral("/") + QString(200, QChar(u'長')) + QStringLiteral(".zel")}) {
        ASSERT_TRUE(win32::WritePrivateProfileString(QStringLiteral("Main"), QStringLiteral("FileHistry1"),
                                                     value, path));
        EXPECT_EQ(clsINIFile().FileHistry(1), value);
    }
}

// Without this, records of working databases beyond the first were not
// found, or a freed record (an empty key) ended the list.
TEST_F(INIFilePathTest, WorkingDatabaseRecordsCountEveryRecordMadeFreeOrNot)
{
    const clsINIFile ini;
    const WorkingCopyRecords records;
    EXPECT_EQ(records.List().size(), 0u);
    for (int32_t n = 1; n <= 3; ++n)
        ASSERT_EQ(records.Pick(QStringLiteral("/tmp/ZEL%1.tmp").arg(n), n).record, n);
    records.Forget(2, QStringLiteral("/tmp/ZEL2.tmp"));
    EXPECT_EQ(records.List().size(), 3u);
    EXPECT_EQ(ini.DocumentTempFileName(), QStringLiteral("/tmp/ZEL1.tmp"));
    EXPECT_EQ(ini.DocumentTempFileName(2), QString());
    EXPECT_EQ(stored(QStringLiteral("DocumentTempFileName3")), QStringLiteral("/tmp/ZEL3.tmp"));
}

} // namespace
