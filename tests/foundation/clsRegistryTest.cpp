// The registry object: key paths under company, product and version, typed
// reads with their defaults, key trees deleted and walked, folder helpers.
#include "foundation/clsRegistry.h"
#include "platform/VbError.h"
#include "platform/win32/Files.h"

#include "common/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace win32;

namespace {

class RegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = testsupport::makeTempFolder(QStringLiteral("reg"));
        setHivePath(HKEY_CURRENT_USER, folder + QStringLiteral("user.reg"));
        setHivePath(HKEY_LOCAL_MACHINE, folder + QStringLiteral("machine.reg"));
        reg.setProduct(QStringLiteral("Zel"));
        reg.setVersion(QStringLiteral("3.2"));
    }
    void TearDown() override
    {
        setHivePath(HKEY_CURRENT_USER, {});
        setHivePath(HKEY_LOCAL_MACHINE, {});
    }
    // A value written below the version key behind the object's back.
    void raw(const QString &key, const QString &name, const RegValue &value)
    {
        ASSERT_TRUE(RegSetValue(HKEY_CURRENT_USER, QStringLiteral("Software\\Vorlan\\Zel\\3.2\\") + key, name,
                                value));
    }

    QString folder;
    clsRegistry reg;
};

TEST_F(RegistryTest, KeyPathsFollowTheModeAndIgnoreEmptyNames)
{
    const QString tf = QStringLiteral("TemporaryFiles");
    EXPECT_EQ(reg.GetKeyPath(tf, 0), QStringLiteral("Software\\Vorlan\\Zel\\3.2\\TemporaryFiles"));
    EXPECT_EQ(reg.GetKeyPath(tf, 1), QStringLiteral("Software\\Vorlan\\Zel\\CurrentVersion\\TemporaryFiles"));
    EXPECT_EQ(reg.GetKeyPath(tf, 2), tf);

    reg.setCompany(QString());
    reg.setProduct(QString());
    reg.setVersion(QString());
    reg.setSection(QString());
    EXPECT_EQ(reg.GetKeyPath(tf, 0), QStringLiteral("Software\\Vorlan\\Zel\\3.2\\TemporaryFiles"));
    EXPECT_EQ(reg.Section(), QString());
}

// Catches a reader that hands back data of a type it does not understand, or
// the default where an empty text is stored.
TEST_F(RegistryTest, GetRegStringReadsTextAndNumbersAndGivesTheDefaultOtherwise)
{
    raw(QStringLiteral("K"), QStringLiteral("sz"), RegValue::string(QStringLiteral("値")));
    raw(QStringLiteral("K"), QStringLiteral("empty"), RegValue::string(QString()));
    raw(QStringLiteral("K"), QStringLiteral("nul"),
        RegValue::string(QStringLiteral("ab") + QChar(0) + QStringLiteral("cd")));
    raw(QStringLiteral("K"), QStringLiteral("minus"), RegValue::dword(-1));
    raw(QStringLiteral("K"), QStringLiteral("expand"),
        RegValue::string(QStringLiteral("%X%"), REG_EXPAND_SZ));
    raw(QStringLiteral("K"), QStringLiteral("multi"), RegValue::string(QStringLiteral("a"), REG_MULTI_SZ));
    raw(QStringLiteral("K"), QStringLiteral("bin"), RegValue::binary("ab"));
    const QString d = QStringLiteral("default");
    const auto read = [&](const char *name) {
        return reg.GetRegString(HKEY_CURRENT_USER, QStringLiteral("K"), QString::fromLatin1(name), d, 0);
    };
    EXPECT_EQ(read("sz"), QStringLiteral("値"));
    EXPECT_EQ(read("empty"), QString());
    EXPECT_EQ(read("nul"), QStringLiteral("ab"));
    EXPECT_EQ(read("minus"), QStringLiteral("-1"));
    EXPECT_EQ(read("expand"), d);
    EXPECT_EQ(read("multi"), d);
    EXPECT_EQ(read("bin"), d);
    EXPECT_EQ(read("missing"), d);
    EXPECT_EQ(reg.GetRegString(HKEY_CURRENT_USER, QStringLiteral("NoKey"), QStringLiteral("sz"), d, 0), d);
}

TEST_F(RegistryTest, GetRegLongReadsTheLeadingNumberOfTextValues)
{
    raw(QStringLiteral("K"), QStringLiteral("twelve"), RegValue::string(QStringLiteral("12")));
    raw(QStringLiteral("K"), QStringLiteral("half"), RegValue::string(QStringLiteral("2.5")));
    raw(QStringLiteral("K"), QStringLiteral("word"), RegValue::string(QStringLiteral("abc")));
    raw(QStringLiteral("K"), QStringLiteral("huge"), RegValue::string(QStringLiteral("99999999999")));
    const QString k = QStringLiteral("K");
    EXPECT_EQ(reg.GetRegLong(HKEY_CURRENT_USER, k, QStringLiteral("twelve"), 7, 0), 12);
    EXPECT_EQ(reg.GetRegLong(HKEY_CURRENT_USER, k, QStringLiteral("half"), 7, 0), 2);
    EXPECT_EQ(reg.GetRegLong(HKEY_CURRENT_USER, k, QStringLiteral("word"), 7, 0), 0);
    EXPECT_EQ(reg.GetRegLong(HKEY_CURRENT_USER, k, QStringLiteral("missing"), 7, 0), 7);
    EXPECT_THROW(reg.GetRegLong(HKEY_CURRENT_USER, k, QStringLiteral("huge"), 7, 0), VbError);
}

TEST_F(RegistryTest, WritesCreateTheKeyPathAndRoundTrip)
{
    const QString k = QStringLiteral("A\\B\\C");
    EXPECT_TRUE(reg.SaveRegString(HKEY_CURRENT_USER, k, QStringLiteral("s"), QString(), 0));
    EXPECT_TRUE(reg.SaveRegLong(HKEY_CURRENT_USER, k, QStringLiteral("n"), -42, 0));
    EXPECT_TRUE(reg.SaveRegBinary(HKEY_CURRENT_USER, k, QStringLiteral("b"), QStringLiteral("漢a"), 0));
    EXPECT_EQ(reg.GetRegString(HKEY_CURRENT_USER, k, QStringLiteral("s"), QStringLiteral("x"), 0), QString());
    EXPECT_EQ(reg.GetRegLong(HKEY_CURRENT_USER, k, QStringLiteral("n"), 0, 0), -42);
    EXPECT_EQ(reg.GetRegBinary(HKEY_CURRENT_USER, k, QStringLiteral("b"), {}, 0), QStringLiteral("漢a"));
    EXPECT_EQ(RegQueryValue(HKEY_CURRENT_USER, reg.GetKeyPath(k, 0), QStringLiteral("b"))->data,
              QByteArray("\x8a\xbf"
                         "a"));
    EXPECT_TRUE(reg.DeleteRegValue(HKEY_CURRENT_USER, k, QStringLiteral("s"), 0));
    EXPECT_FALSE(reg.DeleteRegValue(HKEY_CURRENT_USER, k, QStringLiteral("s"), 0));
}

TEST_F(RegistryTest, DeleteRegKeyRemovesAWholeTreeAndFailsOnAMissingKey)
{
    raw(QStringLiteral("T\\1\\x"), QStringLiteral("v"), RegValue::dword(1));
    raw(QStringLiteral("T\\1\\y"), QStringLiteral("v"), RegValue::dword(1));
    raw(QStringLiteral("T\\2"), QStringLiteral("v"), RegValue::dword(1));
    EXPECT_TRUE(reg.DeleteRegKey(HKEY_CURRENT_USER, QStringLiteral("T"), 0));
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, reg.GetKeyPath(QStringLiteral("T"), 0)));
    EXPECT_FALSE(reg.DeleteRegKey(HKEY_CURRENT_USER, QStringLiteral("T"), 0));
}

TEST_F(RegistryTest, EnumRegSubKeyWalksOnceAndStaysEmptyAfterTheEnd)
{
    raw(QStringLiteral("E\\1"), QStringLiteral("v"), RegValue::dword(1));
    raw(QStringLiteral("E\\2"), QStringLiteral("v"), RegValue::dword(1));
    QStringList names;
    for (QString n = reg.EnumRegSubKey(HKEY_CURRENT_USER, QStringLiteral("E"), 0); !n.isEmpty();
         n = reg.EnumRegSubKey(HKEY_CURRENT_USER, {}, 0))
        names.append(n);
    EXPECT_EQ(names, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(reg.EnumRegSubKey(HKEY_CURRENT_USER, {}, 0), QString());
    EXPECT_EQ(reg.EnumRegSubKey(HKEY_CURRENT_USER, QStringLiteral("Missing"), 0), QString());
}

TEST_F(RegistryTest, FileHistryIsKeptWithoutGaps)
{
    reg.SaveFileHistry(
        {QStringLiteral("/a.zel"), QStringLiteral("/b.zel"), QString(), QStringLiteral("/c.zel")}, 4);
    QStringList list;
    EXPECT_EQ(reg.LoadFileHistry(list), 2);
    EXPECT_EQ(list, (QStringList{QStringLiteral("/a.zel"), QStringLiteral("/b.zel")}));
    reg.SaveFileHistry({QStringLiteral("/z.zel")}, 1);
    EXPECT_EQ(reg.LoadFileHistry(list), 1);
}

TEST(RegistryFolders, AddBackslashAndCreateFolderPath)
{
    EXPECT_EQ(clsRegistry::AddBackslash(QStringLiteral("/a/b")), QStringLiteral("/a/b/"));
    EXPECT_EQ(clsRegistry::AddBackslash(QStringLiteral("/a/b/")), QStringLiteral("/a/b/"));
    EXPECT_EQ(clsRegistry::AddBackslash(QString()), QStringLiteral("/"));

    const QString base = testsupport::makeTempFolder(QStringLiteral("mk"));
    clsRegistry::CreateFolderPath(base + QStringLiteral("x/y/z/"));
    EXPECT_TRUE(FolderExists(base + QStringLiteral("x/y/z")));
    clsRegistry::CreateFolderPath(base + QStringLiteral("x/y/z"));
    EXPECT_TRUE(FolderExists(base + QStringLiteral("x/y/z")));

    clsRegistry reg;
    EXPECT_TRUE(reg.RefreshTempFolder().endsWith(QLatin1Char('/')));
    EXPECT_EQ(reg.RefreshTempFolder(), reg.TempPath());
    EXPECT_EQ(reg.GetSpecialFolderPath(12345), QString());
}

} // namespace
