#include "platform/win32/Registry.h"

#include "common/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace win32;

namespace {

const QString BaseKey = QStringLiteral("Software\\Vorlan\\Zel\\3.2");

QString key(const QString &below)
{
    return BaseKey + QLatin1Char('\\') + below;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Each test gets its own machine hive. The user hive is private to the test
// process (fresh HOME and XDG_CONFIG_HOME) but shared by its tests: each test
// leaves it as it found it, so that keys one test makes are not seen by the
// next when the tests run in one process.
class RegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = testsupport::makeTempFolder(QStringLiteral("registry"));
        setHivePath(HKEY_LOCAL_MACHINE, folder + QStringLiteral("machine.reg"));
        userHiveExisted = QFile::exists(hivePath(HKEY_CURRENT_USER));
        userHive = readAll(hivePath(HKEY_CURRENT_USER));
    }
    void TearDown() override
    {
        setHivePath(HKEY_LOCAL_MACHINE, QString());
        if (userHiveExisted)
            writeAll(hivePath(HKEY_CURRENT_USER), userHive);
        else
            QFile::remove(hivePath(HKEY_CURRENT_USER));
    }

    QString folder;
    bool userHiveExisted = false;
    QByteArray userHive;
};

struct ValueCase
{
    const char *name;
    RegValue value;
};

} // namespace

// Every value type must come back from the hive file exactly as it was set:
// a lossy text form (escapes, signs, empty data) would change the program's
// settings after a restart.
TEST_F(RegistryTest, ValuesOfEveryTypeComeBackExactlyFromTheFile)
{
    const ValueCase cases[] = {
        {"Japanese text", RegValue::string(QStringLiteral("ピクチャー１フォルダ／図形"))},
        {"empty text", RegValue::string(QString())},
        {"text with quotes, backslashes and line breaks",
         RegValue::string(QStringLiteral("a\\b\"c\nd\re\tf ; [x] = @"))},
        {"text with a NUL inside",
         RegValue::string(QStringLiteral("before") + QChar(0) + QStringLiteral("after"))},
        {"expandable text", RegValue::string(QStringLiteral("%HOME%/x"), REG_EXPAND_SZ)},
        {"minus one as DWORD", RegValue::dword(-1)},
        {"largest DWORD", RegValue::dword(2147483647)},
        {"smallest DWORD", RegValue::dword(-2147483647 - 1)},
        {"binary with every kind of byte", RegValue::binary(QByteArray("\x00\x01\x7f\x80\xff\x0a", 6))},
        {"empty binary", RegValue::binary(QByteArray())},
        {"unknown type",
         [] {
             RegValue v;
             v.type = 11;
             v.data = QByteArray("\x01\x02", 2);
             return v;
         }()},
    };
    for (const ValueCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        ASSERT_TRUE(RegSetValue(HKEY_CURRENT_USER, key(QStringLiteral("Values")), name, c.value));
    }
    for (const ValueCase &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<RegValue> read =
            RegQueryValue(HKEY_CURRENT_USER, key(QStringLiteral("Values")), QString::fromUtf8(c.name));
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, c.value);
    }
    EXPECT_EQ(
        RegQueryValue(HKEY_CURRENT_USER, key(QStringLiteral("Values")), QStringLiteral("minus one as DWORD"))
            ->toDword(),
        -1);
}

// The user's hive is a file in the user's settings folder, so that it
// survives the process and never touches the installation.
TEST_F(RegistryTest, UserHiveIsAFileInTheSettingsFolder)
{
    const QString expected = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Pelmo/user.reg");
    EXPECT_EQ(hivePath(HKEY_CURRENT_USER), expected);
    ASSERT_TRUE(RegSetValue(HKEY_CURRENT_USER, key(QStringLiteral("TemporaryFiles\\1")),
                            QStringLiteral("Type"), RegValue::dword(0)));
    EXPECT_TRUE(QFile::exists(expected));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("machine.reg")));
}

// Setting a value deep below a missing key creates every level; names are
// found in any letter case and keep the case they were created with.
TEST_F(RegistryTest, KeysAreCreatedWithEveryLevelAndFoundInAnyCase)
{
    ASSERT_TRUE(RegSetValue(HKEY_CURRENT_USER, key(QStringLiteral("TemporaryFiles\\3")),
                            QStringLiteral("Name"), RegValue::string(QStringLiteral("/tmp/PIC1.tmp"))));
    EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, QStringLiteral("Software")));
    EXPECT_TRUE(
        RegKeyExists(HKEY_CURRENT_USER, QStringLiteral("software\\VORLAN\\zel\\3.2\\temporaryfiles")));
    EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, key(QStringLiteral("TemporaryFiles\\"))));
    EXPECT_EQ(RegEnumKeys(HKEY_CURRENT_USER, QStringLiteral("SOFTWARE\\vorlan")),
              QStringList{QStringLiteral("Zel")});
    const std::optional<RegValue> v =
        RegQueryValue(HKEY_CURRENT_USER, key(QStringLiteral("temporaryfiles\\3")), QStringLiteral("NAME"));
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->text, QStringLiteral("/tmp/PIC1.tmp"));
    // Setting it again under another case replaces the value, not adds one.
    ASSERT_TRUE(RegSetValue(HKEY_CURRENT_USER, key(QStringLiteral("TemporaryFiles\\3")),
                            QStringLiteral("NAME"), RegValue::string(QStringLiteral("/tmp/PIC2.tmp"))));
    EXPECT_EQ(RegEnumValues(HKEY_CURRENT_USER, key(QStringLiteral("TemporaryFiles\\3"))),
              QStringList{QStringLiteral("Name")});
    EXPECT_TRUE(RegCreateKey(HKEY_CURRENT_USER, key(QStringLiteral("Empty\\Deeper"))));
    EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, key(QStringLiteral("Empty\\Deeper"))));
}

// Walking sub keys by index, as the register of temporary files does, must
// give each name once in a stable order and then stop.
TEST_F(RegistryTest, SubKeysEnumerateInNameOrderAndEndWithNothing)
{
    for (const char *name : {"3", "10", "1", "b", "A"})
        ASSERT_TRUE(RegCreateKey(HKEY_CURRENT_USER, key(QStringLiteral("Enum\\")) + QString::fromUtf8(name)));
    const QStringList expected = {QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("3"),
                                  QStringLiteral("A"), QStringLiteral("b")};
    QStringList walked;
    for (uint32_t i = 0;; ++i) {
        const std::optional<QString> name = RegEnumKey(HKEY_CURRENT_USER, key(QStringLiteral("Enum")), i);
        if (!name)
            break;
        walked.append(*name);
    }
    EXPECT_EQ(walked, expected);
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_ITEMS);
    EXPECT_FALSE(RegEnumKey(HKEY_CURRENT_USER, key(QStringLiteral("Enum")), 99).has_value());
    EXPECT_FALSE(RegEnumKey(HKEY_CURRENT_USER, key(QStringLiteral("Missing")), 0).has_value());
    EXPECT_TRUE(RegEnumKeys(HKEY_CURRENT_USER, key(QStringLiteral("Missing"))).isEmpty());
}

// Missing keys and values give nothing and changes to them give false;
// none of them may raise, since every caller falls back to its default.
TEST_F(RegistryTest, MissingKeysAndValuesGiveNothingAndFalse)
{
    ASSERT_TRUE(RegCreateKey(HKEY_CURRENT_USER, key(QStringLiteral("Setup"))));
    struct Case
    {
        const char *name;
        QString keyPath;
        QString valueName;
    };
    const Case cases[] = {
        {"missing value of an existing key", key(QStringLiteral("Setup")), QStringLiteral("Picture1Folder")},
        {"value of a missing key", key(QStringLiteral("Nothing")), QStringLiteral("Picture1Folder")},
        {"missing value of a key that only has sub keys", QStringLiteral("Software"), QStringLiteral("x")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(RegQueryValue(HKEY_CURRENT_USER, c.keyPath, c.valueName).has_value());
        EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
        EXPECT_FALSE(RegDeleteValue(HKEY_CURRENT_USER, c.keyPath, c.valueName));
    }
    // A hive whose file does not exist yet.
    EXPECT_FALSE(
        RegQueryValue(HKEY_LOCAL_MACHINE, key(QStringLiteral("Setup")), QStringLiteral("x")).has_value());
    EXPECT_FALSE(RegDeleteKey(HKEY_CURRENT_USER, key(QStringLiteral("Nothing"))));
    EXPECT_FALSE(RegDeleteTree(HKEY_CURRENT_USER, key(QStringLiteral("Nothing"))));
    // A handle that is neither hive.
    EXPECT_FALSE(RegSetValue(0x80000003u, QStringLiteral("x"), QStringLiteral("y"), RegValue::dword(1)));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(RegQueryValue(0, QStringLiteral("x"), QStringLiteral("y")).has_value());
    // A key name longer than the platform allows is refused, not stored.
    EXPECT_FALSE(RegCreateKey(HKEY_CURRENT_USER, QString(MaxKeyNameLength + 1, QLatin1Char('k'))));
}

// Deleting a value leaves its neighbours; deleting a key refuses one that
// still has sub keys, while deleting a tree removes every level below it.
TEST_F(RegistryTest, DeletingValuesKeysAndTrees)
{
    ASSERT_TRUE(RegSetValue(HKEY_CURRENT_USER, key(QStringLiteral("T\\1")), QStringLiteral("Name"),
                            RegValue::string(QStringLiteral("a"))));
    ASSERT_TRUE(RegSetValue(HKEY_CURRENT_USER, key(QStringLiteral("T\\1")), QStringLiteral("Type"),
                            RegValue::dword(1)));
    ASSERT_TRUE(RegSetValue(HKEY_CURRENT_USER, key(QStringLiteral("T\\2\\deep\\deeper")), QStringLiteral("x"),
                            RegValue::dword(2)));
    ASSERT_TRUE(RegCreateKey(HKEY_CURRENT_USER, key(QStringLiteral("Sibling"))));

    EXPECT_TRUE(RegDeleteValue(HKEY_CURRENT_USER, key(QStringLiteral("T\\1")), QStringLiteral("name")));
    EXPECT_EQ(RegEnumValues(HKEY_CURRENT_USER, key(QStringLiteral("T\\1"))),
              QStringList{QStringLiteral("Type")});

    EXPECT_FALSE(RegDeleteKey(HKEY_CURRENT_USER, key(QStringLiteral("T"))));
    EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, key(QStringLiteral("T\\2\\deep\\deeper"))));
    EXPECT_TRUE(RegDeleteKey(HKEY_CURRENT_USER, key(QStringLiteral("T\\1"))));
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, key(QStringLiteral("T\\1"))));

    EXPECT_TRUE(RegDeleteTree(HKEY_CURRENT_USER, key(QStringLiteral("t"))));
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, key(QStringLiteral("T"))));
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, key(QStringLiteral("T\\2\\deep"))));
    EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, key(QStringLiteral("Sibling"))));
    // The root of a hive is never deleted.
    EXPECT_FALSE(RegDeleteTree(HKEY_CURRENT_USER, QString()));
    EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, QStringLiteral("Software")));
}

// The installation writes the machine hive as text; the program must read
// the picture folders from such a file (comments, blank lines, CR LF).
TEST_F(RegistryTest, MachineHiveWrittenByTheInstallationIsRead)
{
    writeAll(hivePath(HKEY_LOCAL_MACHINE), "; written by the installation\r\n"
                                           "\r\n"
                                           "[Software\\Vorlan\\Zel\\3.2\\Setup]\r\n"
                                           "\"Picture1Folder\"=\"/opt/zel/\xe5\x9b\xb3/figures\"\r\n"
                                           "  \"Picture2Folder\" = \"/opt/zel/symbols\"  \r\n"
                                           "\"Flags\"=dword:0000000A\r\n"
                                           "@=\"unnamed\"\r\n");
    const auto text = [](const QString &name) {
        const std::optional<RegValue> v =
            RegQueryValue(HKEY_LOCAL_MACHINE, key(QStringLiteral("Setup")), name);
        return v ? v->text : QStringLiteral("<missing>");
    };
    EXPECT_EQ(text(QStringLiteral("Picture1Folder")), QStringLiteral("/opt/zel/図/figures"));
    EXPECT_EQ(text(QStringLiteral("Picture2Folder")), QStringLiteral("/opt/zel/symbols"));
    EXPECT_EQ(text(QString()), QStringLiteral("unnamed"));
    EXPECT_EQ(
        RegQueryValue(HKEY_LOCAL_MACHINE, key(QStringLiteral("Setup")), QStringLiteral("Flags"))->toDword(),
        10);
    // The user's hive is a different tree.
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, key(QStringLiteral("Setup"))));
}

// A hive that cannot be understood must not be overwritten by the next
// change: the change is refused and the file stays as it was.
TEST_F(RegistryTest, DamagedHiveIsReadAsFarAsPossibleAndNeverOverwritten)
{
    const QByteArray damaged = "[Good]\n\"a\"=dword:00000001\nthis line is no value\n\"b\"=\"unterminated\n";
    writeAll(hivePath(HKEY_LOCAL_MACHINE), damaged);
    EXPECT_EQ(RegQueryValue(HKEY_LOCAL_MACHINE, QStringLiteral("Good"), QStringLiteral("a"))->toDword(), 1);
    EXPECT_FALSE(
        RegSetValue(HKEY_LOCAL_MACHINE, QStringLiteral("Good"), QStringLiteral("c"), RegValue::dword(3)));
    EXPECT_EQ(GetLastError(), ERROR_REGISTRY_CORRUPT);
    EXPECT_FALSE(RegDeleteTree(HKEY_LOCAL_MACHINE, QStringLiteral("Good")));
    EXPECT_EQ(readAll(hivePath(HKEY_LOCAL_MACHINE)), damaged);
}

// A machine hive the user may not write gives false for every change (the
// program writes nothing there, but must not fail when a write is refused).
TEST_F(RegistryTest, ReadOnlyMachineHiveRefusesChangesWithFalse)
{
    ASSERT_TRUE(RegSetValue(HKEY_LOCAL_MACHINE, key(QStringLiteral("Setup")),
                            QStringLiteral("Picture1Folder"), RegValue::string(QStringLiteral("/a"))));
    const QString path = hivePath(HKEY_LOCAL_MACHINE);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    EXPECT_FALSE(RegSetValue(HKEY_LOCAL_MACHINE, key(QStringLiteral("Setup")),
                             QStringLiteral("Picture1Folder"), RegValue::string(QStringLiteral("/b"))));
    EXPECT_FALSE(RegDeleteTree(HKEY_LOCAL_MACHINE, key(QStringLiteral("Setup"))));
    EXPECT_EQ(
        RegQueryValue(HKEY_LOCAL_MACHINE, key(QStringLiteral("Setup")), QStringLiteral("Picture1Folder"))
            ->text,
        QStringLiteral("/a"));
}

// The machine hive's default place is the program's own folder, where the
// installation puts it, unless the environment names another file.
TEST_F(RegistryTest, MachineHiveDefaultsToTheProgramFolderOrTheEnvironment)
{
    setHivePath(HKEY_LOCAL_MACHINE, QString());
    EXPECT_TRUE(hivePath(HKEY_LOCAL_MACHINE).endsWith(QStringLiteral("/machine.reg")));
    qputenv("ZEL_MACHINE_HIVE", QFile::encodeName(folder + QStringLiteral("elsewhere.reg")));
    EXPECT_EQ(hivePath(HKEY_LOCAL_MACHINE), folder + QStringLiteral("elsewhere.reg"));
    qunsetenv("ZEL_MACHINE_HIVE");
}
