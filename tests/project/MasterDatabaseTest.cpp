// The master database as the build makes it: the fixed tables with the
// fields and indexes the project data object needs, the header record, and
// the tool's handling of faulty sources.
#include "ProjectFixture.h"

#include "common/FileSizeLimit.h"
#include "foundation/modPublic.h"
#include "platform/dao/Dao.h"
#include "platform/MsgBoxCall.h"
#include "platform/ScopedHook.h"
#include "project/DocumentServices.h"
#include "platform/ui/ScriptGuard.h"

#include <QDir>
#include <QProcess>

#include <sqlite3.h>

#include <cstdio>
#include <utility>

#include <sys/wait.h>
#include <unistd.h>

using namespace projecttest;

namespace {

struct ToolRun
{
    int exitCode;
    QString output;
};

ToolRun runMkmaster(const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QString::fromUtf8(ZEL_MKMASTER), args);
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAll())};
}

void writeFile(const QString &path, const QString &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

} // namespace

// The fifteen tables open, with every field the accessors name: a master
// from which a project is copied works as a project.
TEST(MasterDatabase, TheBuiltMasterOpensAsAProjectWithItsHeader)
{
    for (const QString &master : {QString::fromUtf8(ZEL_MASTER_DATABASE), testMasterPath()}) {
        const QString path = testsupport::makeTempFolder(QStringLiteral("master")) + QStringLiteral("m.mdb");
        ASSERT_TRUE(QFile::copy(master, path)) << master.toStdString();
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        auto b = openProject(path);
        EXPECT_EQ(b->Version(), QStringLiteral("3.20.0002"));
        EXPECT_EQ(b->KeitouSuu(), 0);
        EXPECT_GE(b->AisomeZuDataSize(), 105);
        EXPECT_EQ(b->Margin(1), 21);
        // Writing every kind of record works on the schema.
        b->setKeitouMei(1, QStringLiteral("系統"));
        b->setKuuchoukiTeikou(1, 100);
        b->setBikou(1, 1, QStringLiteral("行"));
        b->setKyokubuTeikouNyuuryokuchi(1, 1, 3, 3, 0, 1.0);
        QVector<AisomeZuRecord> d{{1, 1, 1, QString(b->AisomeZuDataSize(), QLatin1Char('0'))}};
        b->WriteAisomeZu(1, d, 1);
        EXPECT_EQ(b->AisomeZuObjectSuu(1), 1);
        b->CloseDatabase();

        auto db = dao::Database::Open(path, true, true);
        auto info = db->OpenTable(QStringLiteral("Information"));
        info->MoveFirst();
        EXPECT_EQ(info->value(QStringLiteral("AppName")).toString(), QStringLiteral("ZEL"));
        EXPECT_EQ(info->RecordCount(), 1);
        const dao::TableDef meisai = db->GetTableDef(QStringLiteral("明細"));
        EXPECT_EQ(meisai.Fields[0].Name, QStringLiteral("RecNum"));
        for (const char16_t *name : {u"局部抵抗", u"温度と密度と動粘度"}) {
            const dao::TableDef def = db->GetTableDef(QString::fromUtf16(name));
            ASSERT_GE(def.indexIndex(QStringLiteral("MainKey")), 0);
            EXPECT_TRUE(def.Indexes[size_t(def.indexIndex(QStringLiteral("MainKey")))].Primary);
            EXPECT_GE(def.indexIndex(QStringLiteral("SubKey")), 0);
        }
        // Every Text field fits a project file's one-byte length.
        for (const dao::TableDef &def : db->TableDefs())
            for (const dao::FieldDef &f : def.Fields)
                if (f.Type == dao::dbText) {
                    EXPECT_LE(f.Size, 255) << f.Name.toStdString();
                }
    }
}

TEST(MasterDatabase, TheToolBuildsTheSchemaAloneWhenNoRowsOrCoefficientsExist)
{
    const QString dir = testsupport::makeTempFolder(QStringLiteral("mk"));
    const ToolRun run = runMkmaster({QStringLiteral("--tables"), QString::fromUtf8(ZEL_MASTER_TABLES),
                                     QStringLiteral("--source"), dir + QStringLiteral("none"),
                                     dir + QStringLiteral("out.mdb")});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    auto db = dao::Database::Open(dir + QStringLiteral("out.mdb"), true, true);
    int user = 0;
    for (const dao::TableDef &def : db->TableDefs())
        user += def.isSystem() ? 0 : 1;
    EXPECT_EQ(user, 15);
}

// A faulty source names its file and line, and the previous output stays.
TEST(MasterDatabase, TheToolRefusesFaultySourcesAndKeepsThePreviousOutput)
{
    const struct
    {
        const char *name, *file, *text, *message;
    } cases[] = {
        {"unknown field", "rows/機器.tsv", "KikiBangou\tNamae\n201\tx\n", "機器.tsv:1:"},
        {"wrong value", "rows/機器.tsv", "KikiBangou\tTeikou\n201\tabc\n", "機器.tsv:2:"},
        {"too few values", "rows/機器.tsv", "KikiBangou\tTeikou\n201\n", "機器.tsv:2:"},
        {"duplicate key", "rows/機器.tsv", "KikiBangou\n201\n201\n", "機器.tsv:3:"},
        {"text too long", "rows/印刷.tsv", "Date2\n123\n", "印刷.tsv:2:"},
        {"no such table", "rows/無い.tsv", "A\n1\n", "無い.tsv"},
        {"bad coefficient table", "coefficients/抵抗_建設省_X.tbl",
         "table 抵抗_建設省_X\nfield Q Double\nfield 抵抗 Double\nindex MainKey primary "
         "Q\ndata\n1\t2\n1\t3\n",
         "抵抗_建設省_X.tbl:7:"},
    };
    for (const auto &c : cases) {
        const QString dir = testsupport::makeTempFolder(QStringLiteral("mk"));
        const QString out = dir + QStringLiteral("out.mdb");
        writeFile(out, QStringLiteral("previous"));
        writeFile(dir + QStringLiteral("src/") + QString::fromUtf8(c.file), QString::fromUtf8(c.text));
        const ToolRun run = runMkmaster({QStringLiteral("--tables"), QString::fromUtf8(ZEL_MASTER_TABLES),
                                         QStringLiteral("--source"), dir + QStringLiteral("src"), out});
        EXPECT_EQ(run.exitCode, 1) << c.name;
        EXPECT_TRUE(run.output.contains(QString::fromUtf8(c.message)))
            << c.name << ": " << run.output.toStdString();
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("previous")) << c.name;
        EXPECT_FALSE(QFile::exists(out + QStringLiteral(".building"))) << c.name;
    }
}

namespace {

// A copy of the built master in a folder of its own, set as the program's
// master folder while the object lives.
struct MasterInFolder
{
    MasterInFolder()
    {
        folder = testsupport::makeTempFolder(QStringLiteral("master-open"));
        path = folder + QStringLiteral("ZelMaster.mdb");
        QFile::copy(QString::fromUtf8(ZEL_MASTER_DATABASE), path);
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        saved = std::exchange(modPublic::MasterFolder, folder);
    }
    ~MasterInFolder() { modPublic::MasterFolder = saved; }
    QString folder, path, saved;
};

} // namespace

// Two windows opening projects at the same moment: one quit with
// 「'ZelMaster.mdb' にアクセスできません。ZELのファイルではありません。」, the
// master being open in the other for that moment. Another process holds
// the master for a third of a second; the open waits for it and succeeds.
TEST(MasterDatabase, AMasterAnotherWindowHasOpenForAMomentIsWaitedFor)
{
    MasterInFolder master;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    std::fflush(nullptr);
    const pid_t holder = ::fork();
    if (holder == 0) {
        char held = 'x';
        try {
            auto db = dao::Database::Open(master.path, true, false);
            held = 'k';
            (void)!::write(ready[1], &held, 1);
            ::usleep(300000);
            db->Close();
        } catch (...) {
            (void)!::write(ready[1], &held, 1);
        }
        ::_exit(0);
    }
    ASSERT_GT(holder, 0);
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, 'k');
    ui::ScriptGuard script(
        [](const QString &m) { ADD_FAILURE() << "unexpected message: " << m.toStdString(); });
    // The version check of the document layer above, which the built master passes.
    const zel::ScopedHook<bool(const QString &, const QString &, bool)> versionChecked{
        DocumentServices::CheckVersion, [](const QString &, const QString &, bool) { return true; }};
    clsBukkenData b;
    EXPECT_FALSE(b.FileOpen(QString(), false, QString()));
    EXPECT_TRUE(b.IsOpen());
    bool saved = false;
    b.FileClose(false, false, true, QString(), saved);
    ::waitpid(holder, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
}

// Under a file-size limit of a few KiB (ulimit -f) the master's log could
// not be written, and the program said the master was not a ZEL file and
// ended. An open that fails for a reason other than the file's contents
// says that reason. A master another program holds for longer than the
// open waits was told as held by another window of ZEL.
TEST(MasterDatabase, AMasterThatCannotBeOpenedForAnotherReasonIsNotCalledAForeignFile)
{
    MasterInFolder master;
    const struct
    {
        const char *name;
        std::function<bool()> prepare; // in the child, before the open
        const char *told; // what the message says
    } cases[] = {
        {"a file-size limit of 4 KiB", [] { return testsupport::limitFileSize(4096); },
         "'ZelMaster.mdb' を開けません。\n(ファイルのサイズが、このプログラムに許された上限を超えました。)"},
        {"another program holding the master",
         [&] {
             // A connection of the engine's own, as another program has
             // one, held for the child's life.
             sqlite3 *other = nullptr;
             return sqlite3_open(QFile::encodeName(master.path).constData(), &other) == SQLITE_OK &&
                    sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr,
                                 nullptr) == SQLITE_OK;
         },
         "'ZelMaster.mdb' は、別のプログラムまたは起動中の別の"},
        {"a file that is not a database",
         [&] {
             QFile f(master.path);
             return f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                    f.write(QByteArray(9000, 'z')) == 9000;
         },
         "のファイルではありません。"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int answer = testsupport::inChildProcess([&] {
            if (!c.prepare())
                return 2;
            ui::ScriptGuard script([](const QString &) {});
            script.expect(ui::Answer::msgBox(ui::vbOK, QString()));
            clsBukkenData b;
            const bool failed = b.FileOpen(QString(), false, QString());
            if (!failed)
                return 3;
            if (script.shown().size() != 1)
                return 4;
            std::fprintf(stderr, "told: %s\n", qPrintable(script.shown().at(0).prompt));
            return script.shown().at(0).prompt.contains(QString::fromUtf8(c.told)) ? 0 : 5;
        });
        EXPECT_EQ(answer, 0);
    }
}
