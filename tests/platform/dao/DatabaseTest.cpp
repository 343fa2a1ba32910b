// Whole databases: definitions that read back exactly after a reopen, the
// locks of exclusive and read-only opens, transactions, names that need
// quoting, the files left after a close, and the one SQL selection.
#include "DaoTestSupport.h"

#include "common/FailingCommits.h"
#include "common/FileSizeLimit.h"
#include "common/OrdinaryUser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <sys/stat.h>
#include <unistd.h>

using namespace dao;
using daotest::errorOf;
using daotest::field;
using daotest::index;

namespace {

bool sameField(const FieldDef &a, const FieldDef &b)
{
    return a.Name == b.Name && a.Attributes == b.Attributes && a.Type == b.Type && a.Size == b.Size &&
           a.DefaultValue == b.DefaultValue && a.AllowZeroLength == b.AllowZeroLength &&
           a.Required == b.Required;
}

bool sameIndex(const IndexDef &a, const IndexDef &b)
{
    if (a.Name != b.Name || a.Primary != b.Primary || a.Unique != b.Unique ||
        a.IgnoreNulls != b.IgnoreNulls || a.Required != b.Required || a.Fields.size() != b.Fields.size())
        return false;
    for (size_t i = 0; i < a.Fields.size(); ++i)
        if (a.Fields[i].Name != b.Fields[i].Name || a.Fields[i].Descending != b.Fields[i].Descending)
            return false;
    return true;
}

void expectSameTable(const TableDef &got, const TableDef &want)
{
    SCOPED_TRACE(want.Name.toStdString());
    EXPECT_EQ(got.Name, want.Name);
    EXPECT_EQ(got.Attributes, want.Attributes);
    ASSERT_EQ(got.Fields.size(), want.Fields.size());
    for (size_t i = 0; i < want.Fields.size(); ++i)
        EXPECT_TRUE(sameField(got.Fields[i], want.Fields[i])) << want.Fields[i].Name.toStdString();
    ASSERT_EQ(got.Indexes.size(), want.Indexes.size());
    for (size_t i = 0; i < want.Indexes.size(); ++i)
        EXPECT_TRUE(sameIndex(got.Indexes[i], want.Indexes[i])) << want.Indexes[i].Name.toStdString();
}

std::vector<TableDef> sampleDefinitions()
{
    TableDef coefficients;
    coefficients.Name = QStringLiteral("局部抵抗係数_建設省_A1");
    coefficients.Fields = {field(QStringLiteral("θ"), dbDouble, 8, QStringLiteral("0")),
                           field(QStringLiteral("R/D"), dbDouble, 8, QStringLiteral("0")),
                           field(QStringLiteral("Keisuu"), dbSingle, 4, QStringLiteral("0"))};
    coefficients.Fields[0].Attributes = dbFixedField;
    coefficients.Fields[2].Attributes = dbFixedField | dbUpdatableField | 0x4000;
    coefficients.Indexes = {index(QStringLiteral("MainKey"),
                                  {{QStringLiteral("θ"), false}, {QStringLiteral("R/D"), true}}, true)};

    TableDef rows;
    rows.Name = QStringLiteral("明細");
    FieldDef memo = field(QStringLiteral("Bikou"), dbMemo);
    memo.AllowZeroLength = false;
    memo.Attributes = dbVariableField;
    FieldDef flag = field(QStringLiteral("Flag"), dbBoolean, 1);
    flag.Required = true;
    flag.DefaultValue = QStringLiteral("False");
    rows.Fields = {field(QStringLiteral("RecNum"), dbLong, 4),
                   field(QStringLiteral("名称"), dbText, 40, QStringLiteral("\"\"")),
                   field(QStringLiteral("Count"), dbInteger, 2),
                   field(QStringLiteral("Tiny"), dbByte, 1),
                   flag,
                   field(QStringLiteral("When"), dbDate, 8),
                   memo};
    IndexDef byName = index(QStringLiteral("SubKey"),
                            {{QStringLiteral("名称"), true}, {QStringLiteral("RecNum"), false}}, false, true);
    byName.IgnoreNulls = true;
    byName.Required = true;
    rows.Indexes = {index(QStringLiteral("MainKey"), {{QStringLiteral("RecNum"), false}}, true), byName,
                    index(QStringLiteral("Plain"), {{QStringLiteral("Count"), false}})};

    TableDef quoted;
    quoted.Name = QStringLiteral("名前\"と'引用符 [x]");
    quoted.Attributes = 0;
    quoted.Fields = {field(QStringLiteral("値\"1"), dbText, 255), field(QStringLiteral("select"), dbLong, 4)};
    quoted.Indexes = {index(QStringLiteral("鍵\""), {{QStringLiteral("値\"1"), false}})};
    return {coefficients, rows, quoted};
}

// Catches definitions that lose a property on the way through the file
// (attribute bits, sizes, defaults, zero-length permission, the order of
// fields, indexes or index fields, the descending bit) or come back in
// another order than they were created, which the project file relies on.
TEST(DatabaseDefinitions, readBackExactlyAfterReopenInCreationOrder)
{
    const QString path = daotest::newDatabasePath();
    const std::vector<TableDef> defs = sampleDefinitions();
    {
        auto db = Database::Create(path, dbLangJapanese);
        for (const TableDef &d : defs)
            db->CreateTable(d);
    }
    auto db = Database::Open(path, true, true);
    EXPECT_EQ(db->Locale(), dbLangJapanese);
    const std::vector<TableDef> got = db->TableDefs();
    std::vector<TableDef> user;
    for (const TableDef &d : got) {
        if (d.isSystem())
            EXPECT_EQ(d.Attributes & dbSystemMask, dbSystemMask) << d.Name.toStdString();
        else
            user.push_back(d);
    }
    ASSERT_GE(got.size(), 2u);
    EXPECT_TRUE(got[0].isSystem());
    ASSERT_EQ(user.size(), defs.size());
    for (size_t i = 0; i < defs.size(); ++i)
        expectSameTable(user[i], defs[i]);
    expectSameTable(db->GetTableDef(defs[1].Name), defs[1]);
    EXPECT_FALSE(db->TableExists(QStringLiteral("明細 ")));
    EXPECT_EQ(errorOf([&] { db->GetTableDef(QStringLiteral("missing")); }), VbErr::DbItemNotFound);
}

// The engine reports fixed sizes for the number types whatever was asked,
// and a primary index as unique.
TEST(DatabaseDefinitions, reportFixedSizesAndPrimaryIndexesAsUnique)
{
    auto db = Database::Create(daotest::newDatabasePath());
    TableDef t;
    t.Name = QStringLiteral("S");
    t.Fields = {field(QStringLiteral("L"), dbLong, 99), field(QStringLiteral("T"), dbText, 0),
                field(QStringLiteral("M"), dbMemo, 7)};
    t.Indexes = {index(QStringLiteral("PK"), {{QStringLiteral("L"), false}}, true)};
    db->CreateTable(t);
    const TableDef got = db->GetTableDef(QStringLiteral("S"));
    EXPECT_EQ(got.Fields[0].Size, 4);
    EXPECT_EQ(got.Fields[1].Size, 255);
    EXPECT_EQ(got.Fields[2].Size, 0);
    EXPECT_TRUE(got.Indexes[0].Unique);
}

// Definition changes: each refusal leaves the table as it was, and the
// accepted changes show in the definition and in the records.
TEST(DatabaseDefinitions, changeFieldsAndIndexesOrRefuseWithTheEngineNumbers)
{
    auto db = Database::Create(daotest::newDatabasePath());
    db->CreateTable(sampleDefinitions()[1]);
    const QString table = QStringLiteral("明細");
    {
        auto rs = db->OpenTable(table);
        rs->AddNew();
        rs->setValue(QStringLiteral("RecNum"), 1);
        rs->setValue(QStringLiteral("名称"), QStringLiteral("a"));
        rs->setValue(QStringLiteral("Flag"), true);
        rs->Update();
        EXPECT_EQ(errorOf([&] { db->AppendField(table, field(QStringLiteral("X"), dbLong)); }),
                  VbErr::DbTableInUse);
    }
    struct Case
    {
        const char *name;
        std::function<void()> change;
        int32_t error;
    };
    const Case cases[] = {
        {"tableExists", [&] { db->CreateTable(sampleDefinitions()[1]); }, VbErr::DbObjectExists},
        {"tableExistsInOtherCase",
         [&] {
             TableDef t = sampleDefinitions()[2];
             t.Name = QStringLiteral("名前\"と'引用符 [X]");
             db->CreateTable(sampleDefinitions()[2]);
             db->CreateTable(t);
         },
         VbErr::DbObjectExists},
        {"fieldExists", [&] { db->AppendField(table, field(QStringLiteral("Count"), dbLong)); },
         VbErr::DbObjectExists},
        {"unknownType", [&] { db->AppendField(table, field(QStringLiteral("Guid"), 15)); },
         VbErr::DbInvalidFieldType},
        {"badDefault",
         [&] { db->AppendField(table, field(QStringLiteral("N"), dbLong, 0, QStringLiteral("abc"))); },
         VbErr::DbDataTypeConversion},
        {"indexedField", [&] { db->DeleteField(table, QStringLiteral("Count")); }, VbErr::DbFieldInIndex},
        {"missingField", [&] { db->DeleteField(table, QStringLiteral("Nothing")); }, VbErr::DbItemNotFound},
        {"secondPrimary",
         [&] {
             db->CreateIndex(table, index(QStringLiteral("PK2"), {{QStringLiteral("Tiny"), false}}, true));
         },
         VbErr::DbPrimaryKeyExists},
        {"indexOnMissingField",
         [&] {
             db->CreateIndex(table, index(QStringLiteral("X"), {{QStringLiteral("Nope"), false}}));
         },
         VbErr::DbItemNotFound},
        {"missingIndex", [&] { db->DeleteIndex(table, QStringLiteral("mainkey")); }, VbErr::DbItemNotFound},
        {"missingTable", [&] { db->DeleteTable(QStringLiteral("none")); }, VbErr::DbItemNotFound},
        {"noFields",
         [&] {
             TableDef t;
             t.Name = QStringLiteral("Empty");
             db->CreateTable(t);
         },
         VbErr::DbNoFields},
    };
    const TableDef before = db->GetTableDef(table);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf(c.change), c.error);
    }
    expectSameTable(db->GetTableDef(table), before);

    db->AppendField(table, field(QStringLiteral("Extra"), dbDouble, 0, QStringLiteral("2")));
    db->DeleteIndex(table, QStringLiteral("Plain"));
    db->DeleteField(table, QStringLiteral("Count"));
    db->CreateIndex(table, index(QStringLiteral("ByExtra"), {{QStringLiteral("Extra"), true}}));
    const TableDef after = db->GetTableDef(table);
    EXPECT_EQ(after.fieldIndex(QStringLiteral("Count")), -1);
    EXPECT_EQ(after.Fields.back().Name, QStringLiteral("Extra"));
    EXPECT_EQ(after.Indexes.back().Name, QStringLiteral("ByExtra"));

    auto rs = db->OpenTable(table);
    EXPECT_EQ(rs->value(QStringLiteral("名称")), QVariant(QStringLiteral("a")));
    EXPECT_TRUE(rs->value(QStringLiteral("Extra")).isNull()); // existing records get no default
    rs->AddNew();
    EXPECT_EQ(rs->value(QStringLiteral("Extra")), QVariant(2.0));
    rs->Close();
    db->DeleteTable(table);
    EXPECT_FALSE(db->TableExists(table));
}

// A second opener, exclusive or not, is refused while the file is open
// exclusively, and can open it once it is closed; the close leaves one file.
TEST(DatabaseLocks, exclusiveOpenRefusesASecondOpenerAndCloseLeavesOneFile)
{
    const QString path = daotest::newDatabasePath();
    Database::Create(path)->Close();
    auto first = Database::Open(path, true, false);
    first->CreateTable(sampleDefinitions()[0]);
    EXPECT_EQ(errorOf([&] { Database::Open(path, true, false); }), VbErr::DbFileLocked);
    EXPECT_EQ(errorOf([&] { Database::Open(path, false, false); }), VbErr::DbFileLocked);
    EXPECT_EQ(errorOf([&] { Database::Open(path, false, true); }), VbErr::DbFileLocked);
    first->Close();

    const QStringList files = QFileInfo(path).dir().entryList(QDir::Files);
    EXPECT_EQ(files, QStringList{QStringLiteral("test.mdb")});
    auto again = Database::Open(path, true, false);
    EXPECT_TRUE(again->TableExists(sampleDefinitions()[0].Name));
}

// An abandoned database is closed as it stands, its log not folded back:
// without this, deleting an unsaved working copy waits for the disk first.
TEST(DatabaseLocks, anAbandonedDatabaseLeavesItsLogForDeleteFiles)
{
    const QString path = daotest::newDatabasePath();
    Database::Create(path)->Close();
    auto db = Database::Open(path, true, false);
    db->CreateTable(sampleDefinitions()[0]);
    db->Abandon();
    db->Close();
    EXPECT_TRUE(Database::HasCompanions(path));
    EXPECT_TRUE(Database::DeleteFiles(path));
    EXPECT_TRUE(QFileInfo(path).dir().entryList(QDir::Files).isEmpty());
}

// Without this (a mend), a database beside which another user had put a
// log and its index (in a folder shared by all, as /tmp) took them up: the
// user's rows went into the other user's files. And the superuser's
// creation of a database deleted the companions another user had beside
// the name. Files of another user are neither used nor deleted: the open is
// refused with a message naming the file, the creation refuses the name,
// DeleteFiles leaves them; a link stands for no companion either. The test
// runs as the superuser, with files of the user "nobody".
TEST(DatabaseLocks, aCompanionOfAnotherUserIsNeitherUsedNorDeleted)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "files of another user take root";
    const QString path = daotest::newDatabasePath();
    Database::Create(path)->Close();
    const struct
    {
        const char *name;
        const char *suffix;
        bool link; // a link of the user's own, to a file of the user's own
    } cases[] = {{"another user's log", "-wal", false},
                 {"another user's index of the log", "-shm", false},
                 {"another user's journal", "-journal", false},
                 {"a link as the log", "-wal", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString companion = path + QLatin1String(c.suffix);
        const QByteArray name = QFile::encodeName(companion);
        const QString target = path + QStringLiteral(".target");
        if (c.link) {
            ASSERT_TRUE(QFile(target).open(QIODevice::WriteOnly));
            ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), name.constData()), 0);
        } else {
            ASSERT_TRUE(QFile(companion).open(QIODevice::WriteOnly));
            ASSERT_EQ(::chown(name.constData(), testsupport::kOrdinaryUser, testsupport::kOrdinaryUser), 0);
            ASSERT_EQ(::chmod(name.constData(), 0666), 0);
        }

        try {
            Database::Open(path, true, false);
            ADD_FAILURE() << "opened beside " << companion.toStdString();
        } catch (const VbError &e) {
            EXPECT_EQ(e.number(), VbErr::PermissionDenied);
            EXPECT_TRUE(e.description().contains(companion)) << e.description().toStdString();
        }
        EXPECT_EQ(QFileInfo(c.link ? target : companion).size(), 0);

        const QString fresh = path + QStringLiteral(".new");
        if (!c.link) {
            const QString freshCompanion = fresh + QLatin1String(c.suffix);
            ASSERT_TRUE(QFile::copy(companion, freshCompanion));
            ASSERT_EQ(::chown(QFile::encodeName(freshCompanion).constData(), testsupport::kOrdinaryUser,
                              testsupport::kOrdinaryUser),
                      0);
            EXPECT_EQ(errorOf([&] { Database::Create(fresh); }), VbErr::DbDatabaseExists);
            EXPECT_FALSE(QFile::exists(fresh));
            EXPECT_TRUE(QFile::exists(freshCompanion));
            EXPECT_FALSE(Database::DeleteFiles(fresh));
            EXPECT_TRUE(QFile::exists(freshCompanion));
            ASSERT_TRUE(QFile::remove(freshCompanion));
        }
        // A link of the user's own goes, never what it names; another
        // user's file stays.
        if (c.link) {
            EXPECT_TRUE(Database::DeleteFiles(path));
            EXPECT_FALSE(QFileInfo(companion).isSymLink());
            EXPECT_TRUE(QFile::exists(target));
        } else {
            EXPECT_FALSE(Database::DeleteFiles(path));
            EXPECT_TRUE(QFile::exists(companion));
            ASSERT_TRUE(QFile::remove(companion));
        }
        QFile::remove(target);
        if (!QFile::exists(path))
            Database::Create(path)->Close();
        EXPECT_NO_THROW(Database::Open(path, true, false)->Close());
    }
}

// Without this, a close whose log could not be folded back into the file
// (a disk that stopped answering) passed as a good one, and the file was
// then taken as whole. The close says so, and nothing committed is lost:
// the next open finds it.
TEST(DatabaseLocks, aCloseThatCannotFoldItsLogBackRaisesAndLosesNothing)
{
    ScopedFailingCommits disk;
    const QString path = daotest::newDatabasePath();
    Database::Create(path)->Close();
    auto db = Database::Open(path, true, false);
    db->CreateTable(sampleDefinitions()[0]);
    disk.setStatementsFailing(true);
    EXPECT_EQ(errorOf([&] { db->Close(); }), VbErr::DeviceIOError);
    disk.setStatementsFailing(false);
    EXPECT_FALSE(db->IsOpen());
    EXPECT_TRUE(Database::Open(path, true, false)->TableExists(sampleDefinitions()[0].Name));
}

// Exclusive and read-only together keep writers out and let readers in;
// files that are not databases of this layer are refused with 3343.
TEST(DatabaseLocks, readOnlyExclusiveOpenKeepsWritersOutAndLetsReadersIn)
{
    const QString path = daotest::newDatabasePath();
    Database::Create(path)->Close();
    {
        auto reader = Database::Open(path, true, true);
        EXPECT_EQ(errorOf([&] { Database::Open(path, true, false); }), VbErr::DbFileLocked);
        EXPECT_EQ(errorOf([&] { Database::Open(path, false, true); }), 0);
    }
    EXPECT_EQ(errorOf([&] { Database::Open(path, true, false); }), 0);

    const QString junk = QFileInfo(path).dir().filePath(QStringLiteral("junk.mdb"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    EXPECT_EQ(errorOf([&] { Database::Open(junk, true, true); }), VbErr::DbNotADatabase);
}

// A process that ends without closing leaves the file and its log; the
// records committed before are there for a writer and for a reader alike.
TEST(DatabaseLocks, opensAFileLeftWithItsLogAfterACrash)
{
    const QString path = daotest::newDatabasePath();
    auto db = Database::Create(path);
    db->CreateTable(sampleDefinitions()[2]);
    auto rs = db->OpenTable(sampleDefinitions()[2].Name);
    for (int i = 0; i < 3; ++i) {
        rs->AddNew();
        rs->setValue(0, QString::number(i));
        rs->Update();
    }
    // A copy of the files while the database is open is what a crash leaves.
    for (const QString &copy : {QStringLiteral("reader"), QStringLiteral("writer")}) {
        ASSERT_TRUE(QFile::copy(path, path + copy));
        ASSERT_TRUE(QFile::copy(path + QStringLiteral("-wal"), path + copy + QStringLiteral("-wal")));
    }
    EXPECT_EQ(Database::Open(path + QStringLiteral("reader"), true, true)
                  ->OpenTable(sampleDefinitions()[2].Name)
                  ->RecordCount(),
              3);
    EXPECT_EQ(Database::Open(path + QStringLiteral("writer"), true, false)
                  ->OpenTable(sampleDefinitions()[2].Name)
                  ->RecordCount(),
              3);
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("reader-wal")));
}

// The lock is the file system's, so another process (here the sqlite3 shell)
// is kept out too, not only openers inside this process.
TEST(DatabaseLocks, exclusiveOpenKeepsOtherProcessesOut)
{
    const QString path = daotest::newDatabasePath();
    Database::Create(path)->Close();
    auto readWith = [&](const QString &file) {
        QProcess shell;
        shell.start(QStringLiteral("sqlite3"), {file, QStringLiteral("SELECT count(*) FROM DaoCatalog;")});
        EXPECT_TRUE(shell.waitForFinished(30000));
        return shell.exitStatus() == QProcess::NormalExit && shell.exitCode() == 0;
    };
    {
        auto db = Database::Open(path, true, false);
        EXPECT_FALSE(readWith(path));
    }
    EXPECT_TRUE(readWith(path));
}

// Whether a working database is a leftover is judged by its lock. Without
// this, a database held by this process (whose own record locks a plain
// lock query does not see) or by another one would count as a leftover.
TEST(DatabaseLocks, aDatabaseIsHeldFromItsOpenToItsCloseByThisProcessOrAnother)
{
    const QString path = daotest::newDatabasePath();
    EXPECT_FALSE(Database::IsHeld(path)); // no file
    Database::Create(path)->Close();
    EXPECT_FALSE(Database::IsHeld(path));
    {
        auto db = Database::Open(path, true, false);
        EXPECT_TRUE(Database::IsHeld(path));
    }
    EXPECT_FALSE(Database::IsHeld(path));

    QProcess other;
    other.start(QStringLiteral("sqlite3"), {path});
    ASSERT_TRUE(other.waitForStarted(30000));
    other.write("PRAGMA locking_mode=EXCLUSIVE;\nBEGIN EXCLUSIVE;\nSELECT 'locked';\n");
    QByteArray said; // the pragma answers "exclusive" before the lock is taken
    while (!said.contains("locked") && other.waitForReadyRead(30000))
        said += other.readAllStandardOutput();
    ASSERT_TRUE(said.contains("locked"));
    EXPECT_TRUE(Database::IsHeld(path));
    other.closeWriteChannel();
    ASSERT_TRUE(other.waitForFinished(30000));
    EXPECT_FALSE(Database::IsHeld(path));
}

// A read-only open refuses every change with 3027 and leaves the file as it was.
TEST(DatabaseLocks, readOnlyOpenRefusesChanges)
{
    const QString path = daotest::newDatabasePath();
    {
        auto db = Database::Create(path);
        db->CreateTable(sampleDefinitions()[2]);
        auto rs = db->OpenTable(sampleDefinitions()[2].Name);
        rs->AddNew();
        rs->setValue(0, QStringLiteral("x"));
        rs->Update();
    }
    auto db = Database::Open(path, true, true);
    auto rs = db->OpenTable(sampleDefinitions()[2].Name);
    EXPECT_EQ(rs->value(0), QVariant(QStringLiteral("x")));
    EXPECT_EQ(errorOf([&] { rs->AddNew(); }), VbErr::DbReadOnly);
    EXPECT_EQ(errorOf([&] { rs->Edit(); }), VbErr::DbReadOnly);
    EXPECT_EQ(errorOf([&] { rs->Delete(); }), VbErr::DbReadOnly);
    EXPECT_EQ(errorOf([&] { db->CreateTable(sampleDefinitions()[0]); }), VbErr::DbReadOnly);
    EXPECT_EQ(errorOf([&] { Database::Open(path + QStringLiteral(".none"), false, true); }),
              VbErr::DbFileNotFound);
    EXPECT_EQ(errorOf([&] { Database::Create(path); }), VbErr::DbDatabaseExists);
}

// Catches a rollback that keeps records or tables made inside the
// transaction, or a catalogue in memory that still lists a rolled-back table.
TEST(DatabaseTransactions, rollbackLeavesNothingAndCommitKeepsEverything)
{
    const QString path = daotest::newDatabasePath();
    auto db = Database::Create(path);
    const TableDef t = sampleDefinitions()[2];
    db->CreateTable(t);
    auto fill = [&](int count) {
        auto rs = db->OpenTable(t.Name);
        for (int i = 0; i < count; ++i) {
            rs->AddNew();
            rs->setValue(0, QString::number(i));
            rs->Update();
        }
    };
    db->BeginTrans();
    fill(3);
    db->CreateTable(sampleDefinitions()[0]);
    db->BeginTrans();
    fill(1);
    db->CommitTrans();
    EXPECT_TRUE(db->InTransaction());
    db->Rollback();
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(db->OpenTable(t.Name)->RecordCount(), 0);
    EXPECT_FALSE(db->TableExists(sampleDefinitions()[0].Name));

    db->BeginTrans();
    fill(2);
    db->BeginTrans();
    fill(5);
    db->Rollback(); // the inner level only
    db->CommitTrans();
    EXPECT_EQ(errorOf([&] { db->CommitTrans(); }), VbErr::DbNoTransaction);
    EXPECT_EQ(errorOf([&] { db->Rollback(); }), VbErr::DbNoTransaction);
    db->Close();
    EXPECT_EQ(Database::Open(path, false, true)->OpenTable(t.Name)->RecordCount(), 2);
}

// Without this, a database that grew beyond the file-size limit of the
// process (ulimit -f) ended the program by its signal, the work unsaved;
// and once the signal is ignored, the refused write came as an engine error,
// then as a full disk with the disk far from full. It fails as a write that
// found no room (the full disk's number, which callers test for) and says
// that the file grew beyond the limit.
TEST(DatabaseWrites, aWriteBeyondTheFileSizeLimitFailsAsNoRoomAndSaysWhy)
{
    const QString path = daotest::newDatabasePath();
    const TableDef t = sampleDefinitions()[1];
    const int answer = testsupport::inChildProcess([&] {
        auto db = Database::Create(path);
        db->CreateTable(t);
        if (!testsupport::limitFileSize(QFileInfo(path).size() + 64 * 1024))
            return 1;
        auto rs = db->OpenTable(t.Name);
        const QString text(1000, QLatin1Char('x'));
        for (int i = 0; i < 10000; ++i) {
            try {
                rs->AddNew();
                rs->setValue(QStringLiteral("RecNum"), i);
                rs->setValue(QStringLiteral("Bikou"), text);
                rs->Update();
            } catch (const VbError &error) {
                if (error.number() == VbErr::DiskFull &&
                    error.description() ==
                        QStringLiteral("ファイルのサイズが、このプログラムに許された上限を超えました。"))
                    return 0;
                std::fprintf(stderr, "error %d: %s\n", error.number(), qPrintable(error.description()));
                return 2;
            }
        }
        return 3; // the limit never stopped a write
    });
    EXPECT_EQ(answer, 0) << "1: no limit, 2: another error, 3: no error, 128+n: ended by signal n";
}

// Without this, nothing noticed a close stopped by the file-size limit of the
// process being told as a full disk (「ディスクの空き容量が不足していま
// す。」) with the disk far from full. The close folds the log back into the
// file, which grows beyond the limit: it says that the file grew beyond the
// limit, and what was committed is found by the next open.
TEST(DatabaseWrites, aCloseBeyondTheFileSizeLimitSaysSoAndLosesNothing)
{
    const QString path = daotest::newDatabasePath();
    const TableDef t = sampleDefinitions()[1];
    constexpr int kRecords = 400;
    const int answer = testsupport::inChildProcess([&] {
        auto db = Database::Create(path);
        db->CreateTable(t);
        db->Close();
        db = Database::Open(path, true, false);
        auto rs = db->OpenTable(t.Name);
        const QString text(1000, QLatin1Char('x'));
        for (int i = 0; i < kRecords; ++i) {
            rs->AddNew();
            rs->setValue(QStringLiteral("RecNum"), i);
            rs->setValue(QStringLiteral("Bikou"), text);
            rs->Update();
        }
        rs->Close();
        // The records lie in the log; the file itself is still small.
        if (QFileInfo(path + QStringLiteral("-wal")).size() < 4 * QFileInfo(path).size())
            return 1;
        if (!testsupport::limitFileSize(rlim_t(QFileInfo(path).size() + 16384)))
            return 2;
        try {
            db->Close();
        } catch (const VbError &error) {
            if (error.number() == VbErr::DiskFull &&
                error.description() ==
                    QStringLiteral("ファイルのサイズが、このプログラムに許された上限を超えました。"))
                return db->IsOpen() ? 5 : 0;
            std::fprintf(stderr, "error %d: %s\n", error.number(), qPrintable(error.description()));
            return 3;
        }
        return 4; // the limit never stopped the close
    });
    EXPECT_EQ(answer, 0)
        << "1: the log not larger than the file, 2: no limit, 3: another error, 4: no error, "
           "5: left open, 128+n: ended by signal n";
    EXPECT_EQ(Database::Open(path, true, false)->OpenTable(t.Name)->RecordCount(), kRecords);
}

// Names taken from files go through quoting, never into SQL text as they are;
// the one SQL selection takes its values as parameters.
TEST(DatabaseNames, workWithQuotesAndJapaneseInTablesFieldsIndexesAndSql)
{
    auto db = Database::Create(daotest::newDatabasePath());
    const TableDef t = sampleDefinitions()[2];
    db->CreateTable(t);
    auto rs = db->OpenTable(t.Name);
    for (int i = 0; i < 3; ++i) {
        rs->AddNew();
        rs->setValue(QStringLiteral("値\"1"), QStringLiteral("v'%1\"").arg(i));
        rs->setValue(QStringLiteral("select"), i);
        rs->Update();
    }
    rs->setIndex(QStringLiteral("鍵\""));
    rs->Seek(QStringLiteral("="), {QStringLiteral("V'1\"")});
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_EQ(rs->value(QStringLiteral("select")), QVariant::fromValue(int32_t(1)));

    auto q = db->OpenSql(
        QStringLiteral("SELECT * FROM \"名前\"\"と'引用符 [x]\" WHERE \"select\" >= ? ORDER BY \"select\""),
        {1});
    EXPECT_EQ(q->RecordCount(), 2);
    ASSERT_EQ(q->FieldCount(), 2); // the layer's key columns stay hidden
    EXPECT_EQ(q->Fields()[1].Type, dbLong);
    q->MoveLast();
    EXPECT_EQ(q->value(QStringLiteral("値\"1")), QVariant(QStringLiteral("v'2\"")));
    EXPECT_EQ(errorOf([&] { q->AddNew(); }), VbErr::DbOperationNotSupported);
    EXPECT_EQ(errorOf([&] { db->OpenSql(QStringLiteral("DELETE FROM \"名前\"\"と'引用符 [x]\"")); }),
              VbErr::DbOperationNotSupported);
    EXPECT_EQ(db->OpenSql(QStringLiteral("SELECT count(*) FROM \"名前\"\"と'引用符 [x]\""))->value(0),
              QVariant::fromValue(int32_t(3)));
}

// Closing the database closes its recordsets; using one afterwards is an
// error, not a crash.
TEST(DatabaseLifetime, closingTheDatabaseClosesItsRecordsets)
{
    auto db = Database::Create(daotest::newDatabasePath());
    db->CreateTable(sampleDefinitions()[2]);
    auto rs = db->OpenTable(sampleDefinitions()[2].Name);
    db->Close();
    EXPECT_FALSE(rs->IsOpen());
    EXPECT_EQ(errorOf([&] { rs->MoveFirst(); }), VbErr::DbInvalidOperation);
    EXPECT_EQ(errorOf([&] { db->OpenTable(sampleDefinitions()[2].Name); }), VbErr::DbInvalidOperation);
}

} // namespace
