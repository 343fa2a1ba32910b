// Which file versions may be opened, the conversion steps each version runs,
// and the clean-up of blank and orphaned detail rows on every open.
#include "TestDatabases.h"

#include "common/TestSupport.h"
#include "platform/VbError.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ScriptGuard.h"
#include "projectfile/clsBFileVersionUp.h"
#include "projectfile/clsFileAccess.h"

#include <gtest/gtest.h>

#include <set>

using namespace testdb;

namespace {

const QString Kyokubu = QStringLiteral("局部抵抗");
const QString Meisai = QStringLiteral("明細");
const QString MeisaiIndex = QStringLiteral("明細Index");
const QString Keitou = QStringLiteral("系統");
const QString Insatu = QStringLiteral("印刷");
const QString Zu = QStringLiteral("アイソメ図");
const QString ZuIndex = QStringLiteral("アイソメ図Index");
const QString NewTable = QStringLiteral("抵抗_建設省_平成18年H2_38a_C2");
const QString OldTable = QStringLiteral("抵抗_建設省_平成10年H2_40a_C2");

dao::IndexDef mainKey(std::vector<QString> fields)
{
    std::vector<dao::IndexField> f;
    for (const QString &name : fields)
        f.push_back({name, false});
    return index(QStringLiteral("MainKey"), true, f);
}

// The tables the upgrade and the clean-up touch. `current` gives the fields
// that are new in the current version (the master has them, old files not).
void createProjectTables(dao::Database &db, bool current)
{
    std::vector<dao::FieldDef> info = {
        field(QStringLiteral("AppName"), dao::dbText, 10), field(QStringLiteral("Version"), dao::dbText, 20),
        field(QStringLiteral("Name"), dao::dbText, 255), field(QStringLiteral("EditTypeID"), dao::dbLong)};
    if (current)
        info.push_back(field(QStringLiteral("提出先"), dao::dbText, 255, QStringLiteral("\"既定\"")));
    db.CreateTable(table(QStringLiteral("Information"), info));

    std::vector<dao::FieldDef> keitou = {field(QStringLiteral("RecNum"), dao::dbLong),
                                         field(QStringLiteral("KeitouMei"), dao::dbText, 255)};
    if (current)
        keitou.push_back(field(QStringLiteral("風量比"), dao::dbDouble, 0, QStringLiteral("1")));
    db.CreateTable(table(Keitou, keitou, {mainKey({QStringLiteral("RecNum")})}));

    std::vector<dao::FieldDef> insatu = {field(QStringLiteral("PaperSizeID"), dao::dbInteger)};
    if (current)
        insatu.push_back(field(QStringLiteral("FontName"), dao::dbText, 255));
    db.CreateTable(table(Insatu, insatu));

    db.CreateTable(table(
        Kyokubu,
        {field(QStringLiteral("RecNum"), dao::dbLong), field(QStringLiteral("Meisyou"), dao::dbText, 255)},
        {mainKey({QStringLiteral("RecNum")})}));
    db.CreateTable(table(Meisai,
                         {field(QStringLiteral("RecNum"), dao::dbLong),
                          field(QStringLiteral("KyokubuTeikouBangou"), dao::dbLong),
                          field(QStringLiteral("KyokubuTeikouMeisyou"), dao::dbText, 255),
                          field(QStringLiteral("KyokubuTeikouNyuuryokuchi_13"), dao::dbDouble),
                          field(QStringLiteral("KyokubuTeikouNyuuryokuchi_22"), dao::dbDouble)},
                         {mainKey({QStringLiteral("RecNum")})}));
    db.CreateTable(table(MeisaiIndex,
                         {field(QStringLiteral("KeitouBangou"), dao::dbLong),
                          field(QStringLiteral("MeisaiBangou"), dao::dbLong),
                          field(QStringLiteral("RecNum"), dao::dbLong)},
                         {mainKey({QStringLiteral("KeitouBangou"), QStringLiteral("MeisaiBangou")})}));
    db.CreateTable(table(Zu,
                         {field(QStringLiteral("RecNum"), dao::dbLong),
                          field(QStringLiteral("明細番号"), dao::dbInteger),
                          field(QStringLiteral("Data"), dao::dbText, 128)},
                         {mainKey({QStringLiteral("RecNum")})}));
    db.CreateTable(table(
        ZuIndex,
        {field(QStringLiteral("種類"), dao::dbInteger), field(QStringLiteral("ObjectID"), dao::dbInteger),
         field(QStringLiteral("系統番号"), dao::dbLong), field(QStringLiteral("RecNum"), dao::dbLong)},
        {mainKey({QStringLiteral("種類"), QStringLiteral("ObjectID"), QStringLiteral("系統番号")})}));
}

dao::TableDef resistanceTable(const QString &name)
{
    return table(name,
                 {field(QStringLiteral("K"), dao::dbDouble), field(QStringLiteral("抵抗"), dao::dbDouble)},
                 {mainKey({QStringLiteral("K")})});
}

const char16_t *const NewResistanceTables[] = {
    u"抵抗_建設省_平成18年H2_38a_C2",   u"抵抗_建設省_平成18年H2_38a_CA",
    u"抵抗_建設省_平成18年H2_38b_E2",   u"抵抗_建設省_平成18年H2_38b_EA",
    u"抵抗_建設省_平成18年H2_41b_CL1",  u"抵抗_建設省_平成18年H2_41b_CL2",
    u"抵抗_建設省_平成18年H2_41b_CL3",  u"抵抗_建設省_平成18年H2_41b_CL4",
    u"抵抗_建設省_平成18年H2_41b_CL5",  u"抵抗_建設省_平成18年H2_41b_CL6",
    u"抵抗_建設省_平成18年H2_41b_CL8",  u"抵抗_建設省_平成18年H2_41b_CL10",
    u"抵抗_建設省_平成18年H2_41c_TL13", u"抵抗_建設省_平成18年H2_41c_TL19",
    u"抵抗_建設省_平成18年H2_41c_TL25", u"抵抗_建設省_平成18年Z2_47",
};

class VersionUp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = testsupport::makeTempFolder(QStringLiteral("versionup"));
        master = folder + QStringLiteral("ZelMaster.mdb");
        work = folder + QStringLiteral("ZEL1.tmp");
        auto m = dao::Database::Create(master);
        createProjectTables(*m, true);
        addRow(*m, QStringLiteral("Information"),
               {QStringLiteral("ZEL"), QStringLiteral("3.20.0002"), QStringLiteral(""), 2,
                QStringLiteral("既定")});
        addRow(*m, Insatu, {9, QStringLiteral("ＭＳ ゴシック")});
        addRows(*m, Kyokubu, {{1, QStringLiteral("新しい種類1")}, {2, QStringLiteral("新しい種類2")}});
        addRow(*m, Keitou, {1, QStringLiteral("マスターの系統"), 1.0});
        for (const char16_t *name : NewResistanceTables) {
            m->CreateTable(resistanceTable(QString::fromUtf16(name)));
            addRow(*m, QString::fromUtf16(name), {1.0, 2.0});
        }
        m->Close();
    }

    // A working database as an older (or the current) version left it.
    void makeWork(const QString &version, int32_t editType, bool current,
                  const std::function<void(dao::Database &)> &fill = {})
    {
        QFile::remove(work);
        auto w = dao::Database::Create(work);
        createProjectTables(*w, current);
        QVariantList info = {QStringLiteral("ZEL"), version, QStringLiteral("ファイルの物件"), editType};
        if (current)
            info.append(QStringLiteral("提出先X"));
        addRow(*w, QStringLiteral("Information"), info);
        addRow(*w, Insatu, current ? QVariantList{4, QStringLiteral("x")} : QVariantList{4});
        addRows(*w, Kyokubu, {{1, QStringLiteral("古い種類1")}});
        addRow(*w, Keitou,
               current ? QVariantList{1, QStringLiteral("ファイルの系統"), 0.5}
                       : QVariantList{1, QStringLiteral("ファイルの系統")});
        if (fill)
            fill(*w);
        w->Close();
    }

    std::vector<QVariantList> workRows(const QString &name,
                                       const QString &indexName = QStringLiteral("MainKey"))
    {
        auto w = dao::Database::Open(work, true, true);
        return rows(*w, name, indexName);
    }
    bool workHas(const QString &name)
    {
        auto w = dao::Database::Open(work, true, true);
        return w->TableExists(name);
    }

    QString folder, master, work;
    ui::ScriptGuard script{[](const QString &m) { ADD_FAILURE() << m.toStdString(); }};
    clsBFileVersionUp up;
};

struct VersionCase
{
    const char *name;
    QString version;
    bool isMaster;
    int answer;   // the answer to a question, 0 when none is expected
    bool refused; // the refusal box is expected
    bool result;
};

} // namespace

// The version table: current passes silently; old versions up to 3.10.0001
// ask; those above it pass silently; out-of-range texts are refused; a master
// must be exactly current. Blanks around the version are ignored.
TEST_F(VersionUp, checkVersionFollowsTheVersionTable)
{
    const VersionCase cases[] = {
        {"current", QStringLiteral("3.20.0002"), false, 0, false, true},
        {"current with blanks", QStringLiteral("  3.20.0002 "), false, 0, false, true},
        {"3.20.0001 with blanks, no question", QStringLiteral(" 3.20.0001 "), false, 0, false, true},
        {"3.10.0002 converted without a question", QStringLiteral("3.10.0002"), false, 0, false, true},
        {"3.10.0001 asks, Yes", QStringLiteral("3.10.0001"), false, ui::vbYes, false, true},
        {"oldest asks, No", QStringLiteral("3.00.1000"), false, ui::vbNo, false, false},
        {"below the oldest", QStringLiteral("2.99.9999"), false, 0, true, false},
        {"above the current", QStringLiteral("3.20.0003"), false, 0, true, false},
        {"3.3 sorts above", QStringLiteral("3.3"), false, 0, true, false},
        {"empty", QString(), false, 0, true, false},
        {"master current", QStringLiteral("3.20.0002"), true, 0, false, true},
        {"master older", QStringLiteral("3.20.0001"), true, 0, true, false},
    };
    for (const VersionCase &c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = script.shown().size();
        if (c.answer)
            script.expect(ui::Answer::msgBox(
                c.answer, QStringLiteral("開いたファイルは旧バージョンのファイル形式です。")));
        if (c.refused)
            script.expect(ui::Answer::msgBox(
                ui::vbOK, c.isMaster ? QStringLiteral("このマスターデータファイルは使用できない")
                                     : QStringLiteral("このファイルは使用できない")));
        EXPECT_EQ(up.CheckVersion(c.version, QStringLiteral("/p/x.zel"), c.isMaster), c.result);
        EXPECT_EQ(script.shown().size() - before, size_t(c.answer ? 1 : 0) + size_t(c.refused ? 1 : 0));
        if (c.refused) {
            const ui::Shown box = script.shown().back();
            EXPECT_EQ(box.icon(), ui::vbCritical);
            EXPECT_TRUE(box.prompt.endsWith(QStringLiteral("バージョン:\t") + c.version))
                << box.prompt.toStdString();
        }
    }
}

// The question shows the version with its blanks and defaults to Yes.
TEST_F(VersionUp, theConversionQuestionShowsFileAndVersion)
{
    script.expect(ui::Answer::msgBox(ui::vbYes));
    EXPECT_TRUE(up.CheckVersion(QStringLiteral(" 3.00.1002"), QStringLiteral("/p/old.zel"), false));
    const ui::Shown box = script.shown().at(0);
    EXPECT_EQ(box.prompt,
              QStringLiteral("ファイル名: \t/p/old.zel\r\n形式: \t 3.00.1002\r\n\r\n"
                             "開いたファイルは旧バージョンのファイル形式です。最新の形式に変換します。\r\n"
                             "変換後は正しい計算結果を表示するために再計算を行ってください。\r\n\r\n"
                             "読み込みを継続しますか?"));
    EXPECT_EQ(box.buttonSet(), ui::vbYesNo);
    EXPECT_EQ(box.icon(), ui::vbExclamation);
    EXPECT_EQ(box.defaultButton(), ui::vbDefaultButton1);
}

// A current file runs only the clean-up: its own fitting types stay.
TEST_F(VersionUp, aCurrentFileRunsOnlyTheCleanUp)
{
    makeWork(QStringLiteral("3.20.0002"), 2, true);
    EXPECT_TRUE(up.UpgradeFile(master, work, QStringLiteral("3.20.0002"), nullptr));
    EXPECT_EQ(workRows(Kyokubu).size(), 1u);
    EXPECT_EQ(workRows(QStringLiteral("Information"), {})[0][4].toString(), QStringLiteral("提出先X"));
}

// 3.20.0001: the clean-up and the renewal of Information only: the master's
// schema with the file's values, the new field empty, the version current.
TEST_F(VersionUp, a3_20_0001FileRenewsInformationOnly)
{
    makeWork(QStringLiteral("3.20.0001"), 2, false);
    EXPECT_TRUE(up.UpgradeFile(master, work, QStringLiteral(" 3.20.0001 "), nullptr));
    const auto info = workRows(QStringLiteral("Information"), {});
    ASSERT_EQ(info.size(), 1u);
    ASSERT_EQ(info[0].size(), 5);
    EXPECT_EQ(info[0][1].toString(), QStringLiteral("3.20.0002"));
    EXPECT_EQ(info[0][2].toString(), QStringLiteral("ファイルの物件"));
    EXPECT_EQ(info[0][4].toString(), QString()); // new field: the empty value, not the master's default
    EXPECT_EQ(workRows(Keitou)[0].size(), 2);    // 系統 keeps its old schema
    EXPECT_EQ(workRows(Kyokubu).size(), 1u);
}

// 3.00.1003 runs the renaming, the resistance table exchange, the fitting
// types from the master, the renewal of 系統 and 印刷, and of Information.
TEST_F(VersionUp, a3_00_1003FileIsConvertedStepByStep)
{
    makeWork(QStringLiteral("3.00.1003"), 2, false, [](dao::Database &w) {
        addRows(w, Meisai,
                {{1, 19, QStringLiteral("長方形直角分岐(長方形→長方形直通側)"), 5.0, 5.0},
                 {2, 19, QStringLiteral("利用者が変えた名前"), 5.0, 5.0},
                 {3, 73, QStringLiteral("ラインディフューザー(ＢＬ－Ｓ)"), 5.0, 5.0},
                 {4, 83, QStringLiteral("ラインディフューザー(ＢＬ－Ｓ)"), 5.0, 5.0},
                 {5, 80, QStringLiteral("なんでも"), 5.0, 5.0},
                 {6, 93, QStringLiteral("別の名前"), 5.0, 5.0},
                 {7, 93, QStringLiteral("管出口(壁付き)"), 5.0, 5.0},
                 {8, 18, QStringLiteral("長方形直角分岐(長方形→長方形直通側)"), 5.0, 5.0}});
        addRows(w, MeisaiIndex,
                {{1, 1, 1}, {1, 2, 2}, {1, 3, 3}, {1, 4, 4}, {1, 5, 5}, {1, 6, 6}, {1, 7, 7}, {1, 8, 8}});
        w.CreateTable(resistanceTable(OldTable));
        w.CreateTable(resistanceTable(NewTable));
        addRows(w, NewTable, {{1.0, 7.0}, {2.0, 8.0}}); // the file's own copy stays
    });
    // Four of the five old tables are missing: one message each, and the conversion goes on.
    for (int i = 0; i < 4; ++i)
        script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("の削除中にエラーが発生しました。")));
    EXPECT_TRUE(up.UpgradeFile(master, work, QStringLiteral("3.00.1003"), nullptr));

    const auto m = workRows(Meisai);
    ASSERT_EQ(m.size(), 8u);
    EXPECT_EQ(m[0][2].toString(), QStringLiteral("長方形直角分岐(長方形→長方形,直通側)"));
    EXPECT_EQ(m[1][2].toString(), QStringLiteral("利用者が変えた名前"));
    EXPECT_EQ(m[2][2].toString(), QStringLiteral("線状吸込口(ＢＬ－Ｓ形)"));
    EXPECT_EQ(m[3][2].toString(), QStringLiteral("線状吹出口(ＢＬ－Ｓ形)"));
    EXPECT_EQ(m[4][4].toDouble(), 1.0);
    EXPECT_EQ(m[4][3].toDouble(), 5.0);
    EXPECT_EQ(m[5][2].toString(), QStringLiteral("別の名前"));
    EXPECT_EQ(m[5][3].toDouble(), 0.0);
    EXPECT_EQ(m[6][2].toString(), QStringLiteral("管出口"));
    EXPECT_EQ(m[7][2].toString(),
              QStringLiteral("長方形直角分岐(長方形→長方形直通側)")); // type 18 has another old name

    EXPECT_FALSE(workHas(OldTable));
    EXPECT_EQ(workRows(NewTable).size(), 2u);
    EXPECT_EQ(workRows(QString::fromUtf16(NewResistanceTables[15])).size(), 1u);
    const auto k = workRows(Kyokubu);
    ASSERT_EQ(k.size(), 2u);
    EXPECT_EQ(k[0][1].toString(), QStringLiteral("新しい種類1"));
    const auto keitou = workRows(Keitou);
    ASSERT_EQ(keitou.size(), 1u);
    ASSERT_EQ(keitou[0].size(), 3);
    EXPECT_EQ(keitou[0][1].toString(), QStringLiteral("ファイルの系統"));
    EXPECT_EQ(keitou[0][2].toDouble(), 0.0);
    EXPECT_EQ(workRows(QStringLiteral("Information"), {})[0][1].toString(), QStringLiteral("3.20.0002"));
}

// The oldest files are rebuilt on the master. When that first step cannot
// copy every record, one failure message ends the chain: nothing later runs.
TEST_F(VersionUp, aFailingFirstStepEndsTheChainWithOneMessage)
{
    makeWork(QStringLiteral("3.00.1000"), 2, false, [](dao::Database &w) {
        // Two systems with the same record number: the master's key refuses one.
        w.DeleteTable(Keitou);
        w.CreateTable(table(Keitou, {field(QStringLiteral("RecNum"), dao::dbLong),
                                     field(QStringLiteral("KeitouMei"), dao::dbText, 255)}));
        addRows(w, Keitou, {{1, QStringLiteral("a")}, {1, QStringLiteral("b")}});
    });
    script.expect(ui::Answer::msgBox(
        ui::vbOK, QStringLiteral("ファイルのバージョンアップに失敗しましたので、読み込みを中止します。")));
    EXPECT_FALSE(up.UpgradeFile(master, work, QStringLiteral("3.00.1000"), nullptr));
    EXPECT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(workRows(Kyokubu)[0][1].toString(), QStringLiteral("古い種類1")); // step 2 did not run
}

namespace {

// Data text of a drawing record of kind 2, 8 or 9 naming three rows at its
// kind's byte positions.
QString drawingData(int kind, int a, int b, int c)
{
    const int start = kind == 2 ? 82 : kind == 8 ? 57 : 53;
    QString data(100, QLatin1Char(' '));
    const QString numbers = QStringLiteral("%1%2%3").arg(a, 5).arg(b, 5).arg(c, 5);
    data.replace(start - 1, 15, numbers);
    return data;
}

struct CleanupCase
{
    const char *name;
    int32_t editType;
    std::vector<QVariantList> rowsOfMeisai; // RecNum, type[, name, input 13, input 22]
    std::vector<QVariantList> index;        // system, row, RecNum
    std::vector<QVariantList> zu;           // RecNum, 明細番号, Data
    std::vector<QVariantList> zuIndex;      // 種類, ObjectID, 系統番号, RecNum
    std::set<std::pair<int, int>> kept;     // (system, row) left in 明細Index
};

} // namespace

// The clean-up on every open: visible rows 1..300 that hold nothing go
// (rule A); in a drawing-type project also the parked rows, 301 on, that no
// drawing object names (rule B). Rows are not renumbered. A row without a
// type that holds a text or a value the user typed stays: without this, the
// open threw away section marks typed on rows without a type. The last
// visible row, 300, is the user's like every other row the table shows:
// without this, a row typed there, or moved there behind a route, was gone
// at the next open.
TEST_F(VersionUp, cleanUpDeletesBlankAndOrphanedRows)
{
    const CleanupCase cases[] = {
        {"table type: only blank visible rows go",
         2,
         {{1, 0}, {2, 5}, {3, 0}, {4, 0}},
         {{1, 1, 1}, {1, 2, 2}, {1, 301, 3}, {1, 300, 4}},
         {},
         {},
         {{1, 2}, {1, 301}}},
        {"table type: a row without a type that holds a text or a value stays",
         2,
         {{1, 0, QStringLiteral("A"), 0.0, 0.0},
          {2, 0, QStringLiteral(""), 0.0, 1.5},
          {3, 0, QVariant(), QVariant(), QVariant()},
          {4, 0, QStringLiteral(""), 0.0, 0.0}},
         {{1, 1, 1}, {1, 2, 2}, {1, 3, 3}, {1, 4, 4}},
         {},
         {},
         {{1, 1}, {1, 2}}},
        {"drawing type without drawing: every parked row goes, the visible row 300 stays",
         1,
         {{1, 5}, {2, 5}, {3, 5}, {4, 0, QStringLiteral("手入力"), 0.0, 0.0}},
         {{1, 1, 1}, {1, 300, 2}, {1, 301, 3}, {2, 300, 4}},
         {},
         {},
         {{1, 1}, {1, 300}, {2, 300}}},
        {"drawing type: rows named by 明細番号 and by Data positions stay",
         1,
         {{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 0}, {6, 5}, {7, 5}},
         {{2, 310, 1}, {2, 311, 2}, {2, 312, 3}, {2, 313, 4}, {2, 3, 5}, {3, 311, 6}, {2, 314, 7}},
         {{100, 310, QString()},
          {101, 0, drawingData(2, 311, 312, 7)},
          {102, 0, drawingData(9, 0, 0, 313)},
          {103, 314, QString()}},
         {{4, 1, 2, 100}, {2, 1, 2, 101}, {9, 1, 2, 102}, {6, 1, 2, 103}},
         {{2, 310}, {2, 311}, {2, 312}, {2, 313}}},
        {"a blank visible row goes even when a drawing names it",
         1,
         {{1, 0}},
         {{1, 300, 1}},
         {{100, 300, QString()}},
         {{3, 1, 1, 100}},
         {}},
    };
    for (const CleanupCase &c : cases) {
        SCOPED_TRACE(c.name);
        makeWork(QStringLiteral("3.20.0002"), c.editType, true, [&](dao::Database &w) {
            for (const QVariantList &r : c.rowsOfMeisai)
                addRow(w, Meisai, r.size() == 5 ? r : QVariantList{r[0], r[1], QStringLiteral(""), 0.0, 0.0});
            addRows(w, MeisaiIndex, c.index);
            addRows(w, Zu, c.zu);
            addRows(w, ZuIndex, c.zuIndex);
        });
        EXPECT_TRUE(up.CleanupMeisai(work, nullptr));
        std::set<std::pair<int, int>> kept;
        std::set<int> keptRecNums;
        for (const QVariantList &r : workRows(MeisaiIndex)) {
            kept.insert({r[0].toInt(), r[1].toInt()});
            keptRecNums.insert(r[2].toInt());
        }
        EXPECT_EQ(kept, c.kept);
        std::set<int> records;
        for (const QVariantList &r : workRows(Meisai))
            records.insert(r[0].toInt());
        // The records of deleted entries are gone; the others stay.
        for (const QVariantList &e : c.index) {
            const bool entryKept = c.kept.count({e[0].toInt(), e[1].toInt()}) != 0;
            EXPECT_EQ(records.count(e[2].toInt()) != 0, entryKept) << e[2].toInt();
        }
    }
}

// Opening a project file cleans its rows while it is loaded when no
// conversion step comes before the clean-up. Without this, that path could
// leave other rows, tables or values than a load followed by the upgrade.
TEST_F(VersionUp, loadingAProjectFileGivesWhatTheLoadAndTheUpgradeGive)
{
    const struct
    {
        const char *version;
        bool current;
    } versions[] = {{"3.20.0002", true}, {"3.20.0001", false}, {"3.10.0002", false}, {"3.00.1002", false}};
    for (const auto &v : versions) {
        SCOPED_TRACE(v.version);
        const QString version = QString::fromLatin1(v.version);
        makeWork(version, 1, v.current, [](dao::Database &w) {
            addRows(w, Meisai,
                    {{1, 5, QStringLiteral("a"), 0.0, 0.0},
                     {2, 0, QStringLiteral(""), 0.0, 0.0},
                     {3, 5, QStringLiteral("b"), 0.0, 0.0},
                     {4, 5, QStringLiteral("c"), 0.0, 0.0},
                     {5, 5, QStringLiteral("d"), 0.0, 0.0}});
            addRows(w, MeisaiIndex, {{1, 1, 1}, {1, 2, 2}, {1, 310, 3}, {1, 311, 4}, {2, 1, 5}});
            addRows(w, Zu, {{100, 310, QString()}});
            addRows(w, ZuIndex, {{4, 1, 1, 100}});
            for (const char16_t *name : {u"抵抗_建設省_平成10年H2_40a_C2", u"抵抗_建設省_平成10年H2_40a_CA",
                                         u"抵抗_建設省_平成10年H2_40b_E2", u"抵抗_建設省_平成10年H2_40b_EA",
                                         u"抵抗_建設省_平成2年Z3_49"})
                w.CreateTable(resistanceTable(QString::fromUtf16(name)));
        });
        const QString file = folder + QStringLiteral("p.zel");
        ASSERT_TRUE(clsFileAccess().SaveContainer(work, file, nullptr));

        const QString expected = folder + QStringLiteral("expected.tmp");
        const QString loaded = folder + QStringLiteral("loaded.tmp");
        ASSERT_TRUE(clsFileAccess().LoadContainer(file, expected, nullptr));
        ASSERT_TRUE(up.UpgradeFile(master, expected, version, nullptr));
        ASSERT_TRUE(up.LoadProjectFile(file, master, loaded, version, nullptr));

        auto a = dao::Database::Open(expected, true, true);
        auto b = dao::Database::Open(loaded, true, true);
        QStringList names;
        for (const dao::TableDef &t : a->TableDefs())
            if ((t.Attributes & dao::dbSystemMask) == 0)
                names.append(t.Name);
        QStringList loadedNames;
        for (const dao::TableDef &t : b->TableDefs())
            if ((t.Attributes & dao::dbSystemMask) == 0)
                loadedNames.append(t.Name);
        EXPECT_EQ(loadedNames, names);
        for (const QString &name : names)
            EXPECT_EQ(rows(*b, name), rows(*a, name)) << name.toStdString();
        EXPECT_EQ(rows(*b, MeisaiIndex).size(), 3u) << "the blank row 2 and the row 311 no drawing names go";
    }
}

// Without this, a file whose rows the clean-up cannot read during the load
// would open uncleaned, or fail without telling the user.
TEST_F(VersionUp, aCleanUpThatFailsDuringTheLoadIsReportedAndNothingOpens)
{
    makeWork(QStringLiteral("3.20.0002"), 2, true, [](dao::Database &w) { w.DeleteTable(MeisaiIndex); });
    const QString file = folder + QStringLiteral("broken.zel");
    ASSERT_TRUE(clsFileAccess().SaveContainer(work, file, nullptr));
    script.expect(ui::Answer::msgBox(ui::vbOK));
    EXPECT_FALSE(up.LoadProjectFile(file, master, folder + QStringLiteral("loaded.tmp"),
                                    QStringLiteral("3.20.0002"), nullptr));
    EXPECT_EQ(script.shown().size(), 1u);
}

// An Information table without a record counts as a table-type project.
TEST_F(VersionUp, cleanUpTreatsAnEmptyInformationAsTableType)
{
    makeWork(QStringLiteral("3.20.0002"), 1, true, [](dao::Database &w) {
        auto info = w.OpenTable(QStringLiteral("Information"));
        info->MoveFirst();
        info->Delete();
        info->Close();
        addRow(w, Meisai, {1, 5, QStringLiteral(""), 0.0, 0.0});
        addRow(w, MeisaiIndex, {1, 400, 1});
    });
    EXPECT_TRUE(up.CleanupMeisai(work, nullptr));
    EXPECT_EQ(workRows(MeisaiIndex).size(), 1u);
}
