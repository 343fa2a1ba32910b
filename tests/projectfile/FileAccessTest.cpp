// Writing a database into a project file and expanding it back: the exact
// bytes, every value type with Null, empty and zero, index definitions, the
// limits of the format, and that a failed save never touches the old file.
#include "ContainerBytes.h"
#include "TestDatabases.h"

#include "common/FolderWatch.h"
#include "common/TestSupport.h"
#include "platform/Cp932.h"
#include "platform/Progress.h"
#include "platform/VbDate.h"
#include "platform/VbError.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ScriptGuard.h"
#include "platform/win32/Files.h"
#include "platform/win32/Shell.h"
#include "projectfile/ContainerIO.h"
#include "projectfile/clsFileAccess.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace testdb;

namespace {

class FileAccess : public ::testing::Test
{
protected:
    void SetUp() override { folder = testsupport::makeTempFolder(QStringLiteral("fileaccess")); }

    QString path(const QString &name) const { return folder + name; }

    // A database with Information and whatever the test adds, closed again.
    QString makeDatabase(const QString &name, const std::function<void(dao::Database &)> &fill)
    {
        const QString p = path(name);
        auto db = dao::Database::Create(p);
        addInformation(*db, QStringLiteral("テスト"));
        fill(*db);
        db->Close();
        return p;
    }

    QStringList filesInFolder() const { return QDir(folder).entryList(QDir::Files, QDir::Name); }

    QString folder;
    ui::ScriptGuard script{[](const QString &m) { ADD_FAILURE() << m.toStdString(); }};
    clsFileAccess access;
};

QByteArray sjis(const QString &text)
{
    return cp932::encode(text);
}

} // namespace

// The writer's output for a small database, byte for byte: header, table
// count, definitions in enumeration order, records in primary-key order with
// the markers 2 (zero, empty) and 0 (Null). A reader written from the format
// alone must find exactly these bytes.
TEST_F(FileAccess, writesTheExactBytesOfTheFormat)
{
    const QString db = makeDatabase(QStringLiteral("w.db"), [](dao::Database &d) {
        d.CreateTable(table(QStringLiteral("T"),
                            {field(QStringLiteral("ID"), dao::dbLong, 0, {}, dao::dbFixedField),
                             field(QStringLiteral("Name"), dao::dbText, 20, {}, dao::dbVariableField)},
                            {index(QStringLiteral("MainKey"), true, {{QStringLiteral("ID"), false}})}));
        addRows(
            d, QStringLiteral("T"),
            {{2, QStringLiteral("")}, {0, QStringLiteral("b")}, {3, QVariant()}, {1, QStringLiteral("あ")}});
    });
    ASSERT_TRUE(access.SaveContainer(db, path(QStringLiteral("p.zel")), nullptr));

    ContainerBytes e;
    e.shortText("ZEL").shortText("3.20.0002").shortText(sjis(QStringLiteral("テスト")));
    e.int16(2);
    e.shortText("Information").byte(0).int16(4);
    e.field("AppName", 0, 10, 10)
        .field("Version", 0, 10, 20)
        .field("Name", 0, 10, 255)
        .field("EditTypeID", 0, 4, 4);
    e.int32(1);
    e.byte(1)
        .shortText("ZEL")
        .byte(1)
        .shortText("3.20.0002")
        .byte(1)
        .shortText(sjis(QStringLiteral("テスト")));
    e.byte(1).int32(2);
    e.shortText("T").byte(1).shortText("MainKey").int16(1).shortText("ID").byte(0);
    e.int16(2).field("ID", 1, 4, 4).field("Name", 2, 10, 20);
    e.int32(4);
    e.byte(2).byte(1).shortText("b"); // 0 is written as the empty marker
    e.byte(1).int32(1).byte(1).shortText(sjis(QStringLiteral("あ")));
    e.byte(1).int32(2).byte(2); // the empty text
    e.byte(1).int32(3).byte(0); // Null
    EXPECT_EQ(fileBytes(path(QStringLiteral("p.zel"))).toHex().toStdString(), e.data().toHex().toStdString());
}

// A file made by hand from the format alone expands into a database with the
// definitions and values it describes: the first index becomes the primary
// index, a Text field allows the empty text, dates come back from their text.
TEST_F(FileAccess, expandsAHandMadeFile)
{
    ContainerBytes b;
    b.shortText("ZEL").shortText("3.20.0002").shortText("x").int16(1);
    b.shortText(sjis(QStringLiteral("明細"))).byte(2);
    b.shortText("MainKey").int16(1).shortText("RecNum").byte(0);
    b.shortText("ByName").int16(2).shortText("Name").byte(1).shortText("RecNum").byte(0);
    b.int16(4).field("RecNum", 1, 4, 4).field("Name", 2, 10, 30).field("When", 1, 8, 8).field("Ok", 1, 1, 1);
    b.int32(3);
    b.byte(1)
        .int32(5)
        .byte(1)
        .shortText(sjis(QStringLiteral("ダクト")))
        .byte(1)
        .shortText("2024/03/05 7:08:09")
        .byte(1)
        .byte(1);
    b.byte(2).byte(2).byte(0).byte(2);
    b.byte(1).int32(9).byte(0).byte(1).shortText("2001/12/31").byte(1).byte(0xff);
    ASSERT_TRUE(b.writeTo(path(QStringLiteral("hand.zel"))));

    ASSERT_TRUE(
        access.LoadContainer(path(QStringLiteral("hand.zel")), path(QStringLiteral("out.db")), nullptr));
    auto db = dao::Database::Open(path(QStringLiteral("out.db")), true, true);
    const dao::TableDef def = db->GetTableDef(QStringLiteral("明細"));
    ASSERT_EQ(def.Indexes.size(), 2u);
    EXPECT_TRUE(def.Indexes[0].Primary);
    EXPECT_FALSE(def.Indexes[1].Primary);
    EXPECT_FALSE(def.Indexes[1].Unique);
    EXPECT_TRUE(def.Indexes[1].Fields[0].Descending);
    ASSERT_EQ(def.Fields.size(), 4u);
    EXPECT_EQ(def.Fields[1].Size, 30);
    EXPECT_TRUE(def.Fields[1].AllowZeroLength);
    EXPECT_EQ(def.Fields[0].Attributes, 1);

    const auto r = rows(*db, QStringLiteral("明細"), QStringLiteral("MainKey"));
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0][0].toInt(), 0);
    EXPECT_EQ(r[0][1], QVariant(QString()));
    EXPECT_FALSE(r[0][2].isValid());
    EXPECT_EQ(r[0][3].toBool(), false);
    EXPECT_EQ(r[1][1].toString(), QStringLiteral("ダクト"));
    EXPECT_EQ(r[1][2].toDateTime(), vb::MakeDate(2024, 3, 5, 7, 8, 9));
    EXPECT_TRUE(r[1][3].toBool());
    EXPECT_FALSE(r[2][1].isValid());
    EXPECT_EQ(r[2][2].toDateTime(), vb::MakeDate(2001, 12, 31));
    EXPECT_TRUE(r[2][3].toBool()); // any non-zero byte is True
}

// Every supported type survives a round trip with Null, empty/zero and real
// values kept apart; extreme values of each type keep every bit.
TEST_F(FileAccess, roundTripsEveryTypeKeepingNullEmptyAndZeroApart)
{
    const QString text255 = QString(127, QChar(0x3042)) + QStringLiteral("a"); // 254 + 1 bytes
    const QString memo = QString(3000, QChar(0x6F22));                         // 6000 bytes
    const std::vector<QVariantList> values = {
        {1, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
         false},
        {2, 0, 0, 0, 0.0f, 0.0, QStringLiteral(""), QStringLiteral(""), vb::MakeDate(1899, 12, 30), false},
        {3, 255, -32768, -2147483647 - 1, -1.5e-30f, 1.0 / 3.0, text255, memo,
         vb::MakeDate(2026, 12, 14, 23, 59, 58), true},
        {4, 1, 32767, 2147483647, 3.4e38f, -1.7976931348623157e308, QStringLiteral("ＡＢ～－"),
         QStringLiteral("x\r\ny"), vb::MakeDate(1900, 1, 1, 0, 0, 1), true},
    };
    const QString db = makeDatabase(QStringLiteral("all.db"), [&](dao::Database &d) {
        d.CreateTable(
            table(QStringLiteral("AllTypes"),
                  {field(QStringLiteral("K"), dao::dbLong), field(QStringLiteral("B"), dao::dbByte),
                   field(QStringLiteral("I"), dao::dbInteger), field(QStringLiteral("L"), dao::dbLong),
                   field(QStringLiteral("S"), dao::dbSingle), field(QStringLiteral("D"), dao::dbDouble),
                   field(QStringLiteral("T"), dao::dbText, 255), field(QStringLiteral("M"), dao::dbMemo),
                   field(QStringLiteral("W"), dao::dbDate), field(QStringLiteral("F"), dao::dbBoolean)},
                  {index(QStringLiteral("MainKey"), true, {{QStringLiteral("K"), false}})}));
        addRows(d, QStringLiteral("AllTypes"), values);
    });
    ASSERT_TRUE(access.SaveContainer(db, path(QStringLiteral("all.zel")), nullptr));
    ASSERT_TRUE(
        access.LoadContainer(path(QStringLiteral("all.zel")), path(QStringLiteral("back.db")), nullptr));

    auto back = dao::Database::Open(path(QStringLiteral("back.db")), true, true);
    const auto r = rows(*back, QStringLiteral("AllTypes"), QStringLiteral("MainKey"));
    ASSERT_EQ(r.size(), values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        for (int f = 0; f < values[i].size(); ++f) {
            SCOPED_TRACE(testing::Message() << "record " << i << " field " << f);
            const QVariant &want = values[i][f];
            const QVariant &got = r[i][f];
            ASSERT_EQ(got.isValid(), want.isValid()) << "Null must stay Null and only Null";
            if (!want.isValid())
                continue;
            if (f == 8)
                EXPECT_EQ(got.toDateTime(), want.toDateTime());
            else if (f == 4)
                EXPECT_EQ(got.toFloat(), want.toFloat());
            else if (f == 5)
                EXPECT_EQ(got.toDouble(), want.toDouble());
            else if (f == 6 || f == 7)
                EXPECT_EQ(got.toString(), want.toString());
            else if (f == 9)
                EXPECT_EQ(got.toBool(), want.toBool());
            else
                EXPECT_EQ(got.toLongLong(), want.toLongLong());
        }
    }

    // The definitions come back as they were written.
    auto orig = dao::Database::Open(db, true, true);
    const dao::TableDef a = orig->GetTableDef(QStringLiteral("AllTypes"));
    const dao::TableDef b = back->GetTableDef(QStringLiteral("AllTypes"));
    ASSERT_EQ(a.Fields.size(), b.Fields.size());
    for (size_t i = 0; i < a.Fields.size(); ++i) {
        EXPECT_EQ(a.Fields[i].Name, b.Fields[i].Name);
        EXPECT_EQ(a.Fields[i].Type, b.Fields[i].Type);
        EXPECT_EQ(a.Fields[i].Size, b.Fields[i].Size);
        EXPECT_EQ(a.Fields[i].Attributes, b.Fields[i].Attributes);
    }
}

// A table without a primary index keeps its indexes in their order, with
// the descending field; read back, its first index has become the primary
// one and a unique second index a plain one.
TEST_F(FileAccess, keepsIndexOrderAndDescendingFieldsOfATableWithoutPrimaryIndex)
{
    const QString db = makeDatabase(QStringLiteral("idx.db"), [](dao::Database &d) {
        d.CreateTable(table(
            QStringLiteral("NoPrimary"),
            {field(QStringLiteral("A"), dao::dbLong), field(QStringLiteral("B"), dao::dbText, 10)},
            {index(QStringLiteral("ByB"), false, {{QStringLiteral("B"), true}, {QStringLiteral("A"), false}}),
             index(QStringLiteral("ByA"), false, {{QStringLiteral("A"), false}}, true)}));
        addRows(d, QStringLiteral("NoPrimary"),
                {{1, QStringLiteral("x")}, {2, QStringLiteral("z")}, {3, QStringLiteral("y")}});
    });
    ASSERT_TRUE(access.SaveContainer(db, path(QStringLiteral("idx.zel")), nullptr));
    ASSERT_TRUE(
        access.LoadContainer(path(QStringLiteral("idx.zel")), path(QStringLiteral("idx2.db")), nullptr));

    auto back = dao::Database::Open(path(QStringLiteral("idx2.db")), true, true);
    const dao::TableDef def = back->GetTableDef(QStringLiteral("NoPrimary"));
    ASSERT_EQ(def.Indexes.size(), 2u);
    EXPECT_EQ(def.Indexes[0].Name, QStringLiteral("ByB"));
    EXPECT_TRUE(def.Indexes[0].Primary);
    ASSERT_EQ(def.Indexes[0].Fields.size(), 2u);
    EXPECT_TRUE(def.Indexes[0].Fields[0].Descending);
    EXPECT_FALSE(def.Indexes[0].Fields[1].Descending);
    EXPECT_EQ(def.Indexes[1].Name, QStringLiteral("ByA"));
    EXPECT_FALSE(def.Indexes[1].Primary);
    EXPECT_FALSE(def.Indexes[1].Unique);
    // The records are all there; in the order of the descending index.
    const auto r = rows(*back, QStringLiteral("NoPrimary"), QStringLiteral("ByB"));
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0][1].toString(), QStringLiteral("z"));
    EXPECT_EQ(r[2][1].toString(), QStringLiteral("x"));
}

// 255 bytes of code page 932 fit a short text; 256 (128 double-byte
// characters) make the save fail with the overflow error, and the project
// file already there keeps every byte. No scratch file is left behind.
TEST_F(FileAccess, refusesATextOver255BytesAndLeavesTheOldFileAsItWas)
{
    const QString target = path(QStringLiteral("keep.zel"));
    const QString ok = makeDatabase(QStringLiteral("ok.db"), [](dao::Database &d) {
        d.CreateTable(table(QStringLiteral("T"), {field(QStringLiteral("S"), dao::dbText, 255)}));
        addRow(d, QStringLiteral("T"), {QString(127, QChar(0x3042)) + QStringLiteral("a")});
    });
    ASSERT_TRUE(access.SaveContainer(ok, target, nullptr));
    const QByteArray before = fileBytes(target);
    ASSERT_FALSE(before.isEmpty());

    const QString tooLong = makeDatabase(QStringLiteral("long.db"), [](dao::Database &d) {
        d.CreateTable(table(QStringLiteral("T"), {field(QStringLiteral("S"), dao::dbText, 255)}));
        addRow(d, QStringLiteral("T"), {QString(128, QChar(0x3042))});
    });
    const QStringList filesBefore = filesInFolder();
    try {
        access.SaveContainer(tooLong, target, nullptr);
        ADD_FAILURE() << "a 256-byte text was written";
    } catch (const VbError &e) {
        EXPECT_EQ(e.number(), VbErr::Overflow);
    }
    EXPECT_EQ(fileBytes(target), before);
    EXPECT_EQ(filesInFolder(), filesBefore);
}

// A currency field cannot be carried: the writer says so in the format's
// words and returns False, also for a table without records, and the old
// project file stays.
TEST_F(FileAccess, refusesACurrencyFieldWithItsMessage)
{
    const QString target = path(QStringLiteral("cur.zel"));
    ASSERT_TRUE(ContainerBytes().bytes({1, 2, 3}).writeTo(target));
    const QString db = makeDatabase(QStringLiteral("cur.db"), [](dao::Database &d) {
        d.CreateTable(table(QStringLiteral("Money"), {field(QStringLiteral("C"), dao::dbCurrency)}));
    });
    const QStringList filesBefore = filesInFolder();
    script.expect(
        ui::Answer::msgBox(ui::vbOK, QStringLiteral("DataType = 5 このデータ型はサポートしていません。")));
    EXPECT_FALSE(access.SaveContainer(db, target, nullptr));
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].icon(), ui::vbCritical);
    EXPECT_EQ(fileBytes(target), QByteArray("\x01\x02\x03", 3));
    EXPECT_EQ(filesInFolder(), filesBefore);
}

// The target cannot be written: read-only, held by another document, or in a
// folder that does not exist. False, nothing made, no message.
TEST_F(FileAccess, returnsFalseWhenTheTargetCannotBeWritten)
{
    const QString db = makeDatabase(QStringLiteral("t.db"), [](dao::Database &) {});

    const QString readOnly = path(QStringLiteral("ro.zel"));
    ASSERT_TRUE(ContainerBytes().bytes({9}).writeTo(readOnly));
    ASSERT_TRUE(win32::SetFileAttributes(readOnly, win32::FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(access.SaveContainer(db, readOnly, nullptr));
    EXPECT_EQ(fileBytes(readOnly), QByteArray("\x09", 1));

    const QString held = path(QStringLiteral("held.zel"));
    ASSERT_TRUE(ContainerBytes().bytes({7}).writeTo(held));
    const int fd = ::open(QFile::encodeName(held).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_SH | LOCK_NB), 0);
    EXPECT_FALSE(access.SaveContainer(db, held, nullptr));
    ::close(fd);
    EXPECT_EQ(fileBytes(held), QByteArray("\x07", 1));

    EXPECT_FALSE(access.SaveContainer(db, folder + QStringLiteral("missing/x.zel"), nullptr));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("missing")));
}

// The header probe: the three texts; a file with the read-only attribute is
// reported read-only; a missing file is not read.
TEST_F(FileAccess, readsTheHeaderAndTellsAReadOnlyFile)
{
    ContainerBytes b;
    b.shortText("ZEL").shortText(" 3.20.0001 ").shortText(sjis(QStringLiteral("物件")));
    ASSERT_TRUE(b.writeTo(path(QStringLiteral("h.zel"))));
    QString app, version, name;
    bool readOnly = true;
    ASSERT_TRUE(access.ReadHeader(path(QStringLiteral("h.zel")), app, version, name, readOnly));
    EXPECT_EQ(app, QStringLiteral("ZEL"));
    EXPECT_EQ(version, QStringLiteral(" 3.20.0001 "));
    EXPECT_EQ(name, QStringLiteral("物件"));
    EXPECT_FALSE(readOnly);

    ASSERT_TRUE(win32::SetFileAttributes(path(QStringLiteral("h.zel")), win32::FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(access.ReadHeader(path(QStringLiteral("h.zel")), app, version, name, readOnly));
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(name, QStringLiteral("物件"));

    EXPECT_FALSE(access.ReadHeader(path(QStringLiteral("none.zel")), app, version, name, readOnly));
    EXPECT_TRUE(app.isEmpty());
    EXPECT_FALSE(readOnly);
}

// A damaged file raises a numbered error with a Japanese description instead
// of building a database from garbage.
TEST_F(FileAccess, refusesADamagedFileWithAClearError)
{
    ContainerBytes b;
    b.shortText("ZEL").shortText("3.20.0002").shortText("x").int16(1);
    b.shortText("T").byte(0).int16(1).field("A", 0, 4, 4).int32(1000000);
    ASSERT_TRUE(b.writeTo(path(QStringLiteral("bad.zel"))));
    try {
        access.LoadContainer(path(QStringLiteral("bad.zel")), path(QStringLiteral("bad.db")), nullptr);
        ADD_FAILURE() << "accepted";
    } catch (const VbError &e) {
        EXPECT_EQ(e.number(), VbErr::BadFileFormat);
        EXPECT_TRUE(e.description().contains(QStringLiteral("レコード数"))) << e.what();
    }
}

// The table summary lists names and record counts without building anything.
TEST_F(FileAccess, listsTablesAndRecordCounts)
{
    const QString db = makeDatabase(QStringLiteral("l.db"), [](dao::Database &d) {
        d.CreateTable(table(QStringLiteral("系統"), {field(QStringLiteral("M"), dao::dbMemo)}));
        addRows(d, QStringLiteral("系統"), {{QStringLiteral("abc")}, {QVariant()}});
    });
    ASSERT_TRUE(access.SaveContainer(db, path(QStringLiteral("l.zel")), nullptr));
    QStringList names;
    std::vector<int32_t> counts;
    EXPECT_EQ(access.ReadTableList(path(QStringLiteral("l.zel")), names, counts), 2);
    EXPECT_EQ(names, (QStringList{QStringLiteral("Information"), QStringLiteral("系統")}));
    EXPECT_EQ(counts, (std::vector<int32_t>{1, 2}));
}

// Scratch files get the prefix "~~~" in the temporary folder and exist empty.
TEST_F(FileAccess, makesScratchFilesInTheTemporaryFolder)
{
    const QString scratch = access.NewScratchFileName();
    EXPECT_TRUE(QFileInfo(scratch).fileName().startsWith(QStringLiteral("~~~")));
    EXPECT_EQ(QFileInfo(scratch).absolutePath(),
              QFileInfo(QDir::tempPath() + QStringLiteral("/")).absolutePath());
    EXPECT_EQ(QFileInfo(scratch).size(), 0);
    QFile::remove(scratch);
}

// A save killed before it finished leaves its scratch file, as large as the
// project, in the project's folder; 50 kills left 216 MB. The next save into
// the folder and the next open from it remove such files, but never one that
// a running save still holds, nor files of other names.
TEST_F(FileAccess, savingAndOpeningRemoveScratchFilesThatNoRunningSaveHolds)
{
    const QString db = makeDatabase(QStringLiteral("s.db"), [](dao::Database &) {});
    const QString target = path(QStringLiteral("p.zel"));
    const QStringList others{QStringLiteral("~~~notes.txt"), QStringLiteral("ABC1.tmp"), QStringLiteral("p.zel")};
    for (const char *step : {"save", "open"}) {
        SCOPED_TRACE(step);
        writeFile(path(QStringLiteral("~~~1A2B.tmp")), QByteArray(4096, 'x'));
        writeFile(path(QStringLiteral("~~~3C.tmp")), QByteArray());
        writeFile(path(QStringLiteral("~~~notes.txt")), QByteArray("keep"));
        writeFile(path(QStringLiteral("ABC1.tmp")), QByteArray("keep"));
        // A save in progress elsewhere holds its scratch file under a lock.
        const QString held = path(QStringLiteral("~~~BEEF.tmp"));
        writeFile(held, QByteArray("in progress"));
        const int fd = ::open(QFile::encodeName(held).constData(), O_RDONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);

        if (QByteArray(step) == "save") {
            ASSERT_TRUE(access.SaveContainer(db, target, nullptr));
        } else {
            ASSERT_TRUE(access.LoadContainer(target, path(QStringLiteral("opened.db")), nullptr));
            dao::Database::DeleteFiles(path(QStringLiteral("opened.db")));
        }
        ::close(fd);
        QStringList expected = others;
        expected << QStringLiteral("s.db") << QStringLiteral("~~~BEEF.tmp");
        expected.sort();
        EXPECT_EQ(filesInFolder(), expected);
        QFile::remove(held);
    }
}

// Without this (a mend), the scratch copy through which a project file is
// read when it cannot be opened directly was made with the project file's
// mode (one others may read, 0644) in the temporary folder, a file beside it
// renamed into place. The copy goes into the file made for it, its owner's
// alone from its first byte: after its making, neither its mode (nor any
// other attribute) changes nor does another file take its name. Here the
// direct open fails for a name that Qt's open takes for one of the program's
// own resources (a leading ':'), which the system's open reads from the
// current folder.
TEST_F(FileAccess, aProjectReadThroughAScratchCopyIsCopiedIntoAFileOfTheUsersAlone)
{
    const QString db = makeDatabase(QStringLiteral("s.db"), [](dao::Database &) {});
    const QString project = path(QStringLiteral(":p.zel"));
    ASSERT_TRUE(access.SaveContainer(db, project, nullptr));
    ASSERT_EQ(::chmod(QFile::encodeName(project).constData(), 0644), 0);
    const QString current = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder));
    const auto back = qScopeGuard([&] { QDir::setCurrent(current); });
    const mode_t umask = ::umask(022);
    const auto restoreUmask = qScopeGuard([&] { ::umask(umask); });

    const QString temp = win32::GetTempPath();
    testsupport::FolderWatch watch(temp);
    ASSERT_TRUE(watch.isValid());
    ASSERT_TRUE(access.LoadContainer(QStringLiteral(":p.zel"), path(QStringLiteral("opened.db")), nullptr));
    EXPECT_EQ(dao::Database::Open(path(QStringLiteral("opened.db")), true, true)
                  ->OpenTable(QStringLiteral("Information"))
                  ->RecordCount(),
              1);

    // The scratch copies, by the name the temporary files' prefix gives them.
    const auto scratch = [](const QStringList &entries) {
        QStringList copies;
        for (const QString &entry : entries)
            if (entry.startsWith(QStringLiteral("~~~")))
                copies << entry;
        return copies;
    };
    const testsupport::FolderWatch::Events events = watch.read();
    const QStringList made = scratch(events.created);
    const QStringList changed = scratch(events.movedIn + events.attributesChanged);
    ASSERT_EQ(made.size(), 1) << "no scratch copy was made: " << made.join(u' ').toStdString();
    EXPECT_EQ(changed, QStringList()) << "made as " << made.at(0).toStdString();
    EXPECT_FALSE(QFile::exists(temp + made.at(0))) << "the scratch copy stays";
}

// The progress bar runs from 0 to the number of tables, one step per table,
// when writing and when reading.
TEST_F(FileAccess, advancesTheProgressBarOncePerTable)
{
    const QString db = makeDatabase(QStringLiteral("pr.db"), [](dao::Database &d) {
        d.CreateTable(table(QStringLiteral("A"), {field(QStringLiteral("X"), dao::dbLong)}));
        d.CreateTable(table(QStringLiteral("B"), {field(QStringLiteral("X"), dao::dbLong)}));
    });
    ui::ProgressValues bar;
    bar.setProgress(5, 6, 5);
    ASSERT_TRUE(access.SaveContainer(db, path(QStringLiteral("pr.zel")), &bar));
    EXPECT_EQ(bar.Min(), 0);
    EXPECT_EQ(bar.Max(), 3);
    EXPECT_EQ(bar.Value(), 3);
    bar.setProgress(5, 6, 5);
    ASSERT_TRUE(access.LoadContainer(path(QStringLiteral("pr.zel")), path(QStringLiteral("pr2.db")), &bar));
    EXPECT_EQ(bar.Max(), 3);
    EXPECT_EQ(bar.Value(), 3);
}

// Without this, a text could be read with the other length form than the one
// its type code writes (a one-byte length for short texts, four bytes for a
// long text, code 12) and the rest of the file would be read out of step.
TEST(FileAccessGetText, ReadsEachTextInTheLengthFormOfItsTypeCode)
{
    ContainerBytes bytes;
    bytes.shortText("\x82\xa0").longText("xyz").shortText("").longText("").shortText("end");
    QBuffer buffer;
    buffer.setData(bytes.data());
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    container::ContainerInput in(buffer);
    clsFileAccess access;
    EXPECT_EQ(access.GetText(in, 10), QStringLiteral("あ"));
    EXPECT_EQ(access.GetText(in, 12), QStringLiteral("xyz"));
    EXPECT_EQ(access.GetText(in, 10), QString());
    EXPECT_EQ(access.GetText(in, 12), QString());
    EXPECT_EQ(access.GetText(in, 10), QStringLiteral("end"));
    EXPECT_EQ(in.remaining(), 0);
}

// Without the check, a target named "AB<NUL>CD.zel" reached the system cut
// at the NUL, and the save wrote over a file "AB" beside it without asking.
TEST_F(FileAccess, aTargetWithANulIsRefusedAndNoOtherFileIsWritten)
{
    const QString db = makeDatabase(QStringLiteral("n.db"), [](dao::Database &) {});
    QFile existing(path(QStringLiteral("AB")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("kept");
    existing.close();
    const QStringList before = filesInFolder();

    try {
        access.SaveContainer(db, path(QStringLiteral("AB") + QChar(0) + QStringLiteral("CD.zel")), nullptr);
        ADD_FAILURE() << "the save went on";
    } catch (const VbError &error) {
        EXPECT_EQ(error.number(), VbErr::BadFileNameOrNumber);
    }
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("kept"));
    EXPECT_EQ(filesInFolder(), before);
}
