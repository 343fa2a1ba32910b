// The design conditions without their window: which materials are protected,
// the checks before storing, the renumbering of the rows' materials, and the
// storing as one transaction into the project or the master database.
#include "dialogs/DialogProject.h"

#include "dialogs/SekkeiJouken.h"
#include "common/FailingCommits.h"
#include "common/QtWarnings.h"
#include "common/TestSupport.h"
#include "project/clsBukkenData.h"
#include "platform/VbError.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ScriptGuard.h"

#include <QFile>

#include <functional>

using namespace SekkeiJouken;
using dialogstest::DialogProject;

namespace {

class SekkeiJoukenTest : public DialogProject
{
protected:
    // A commit through the row calculator that must not happen: the options
    // that need it are unchanged in these tests.
    static SystemCommit noCommit()
    {
        return [](int32_t K, ui::Progress *) { ADD_FAILURE() << "rows committed: " << K; };
    }

    OpeningCodes openingOf() const
    {
        return {b->FuusokuSansyutuHouhouBangou(), b->KancyouTaniBangou(), b->SyukusyouCalcFuusokuKubun()};
    }

    // Checks and stores the tables as closing the dialog does; no question
    // may come up.
    bool checkAndStore(Tables &t)
    {
        const TableCheckUi ui{[](const TableProblem &p) {
                                  ADD_FAILURE() << "asked: " << p.question.toStdString();
                                  return false;
                              },
                              [](Table, const QString &text) { ADD_FAILURE() << text.toStdString(); }};
        if (CheckTableData(t, ui))
            return false;
        return Store(*b, NyuuryokuSettei::Read(*b), t, false, openingOf(), noCommit(), nullptr);
    }

    static void insertRow(Tables &t, int32_t row, const std::array<QString, 3> &cells)
    {
        t.Zaishitu.insert(t.Zaishitu.begin() + (row - 1), cells);
        t.Zaishitu.pop_back();
        t.Shiyou.Inserted(row);
    }
    static void deleteRow(Tables &t, int32_t row)
    {
        t.Zaishitu.erase(t.Zaishitu.begin() + (row - 1));
        t.Zaishitu.push_back({});
        t.Shiyou.Deleted(row);
    }
};

// Rows parked by a drawing (above 300) count as users of a material: without
// that, their material could be deleted or moved under them.
TEST_F(SekkeiJoukenTest, materialsUsedByVisibleOrParkedRowsAreProtected)
{
    makeSystem(1, QStringLiteral("A"), {1, 2}, 3);
    makeRow(1, 305, 5);
    makeSystem(2, QStringLiteral("B"), {1}, 7);
    b->setKyokubuTeikouBangou(2, 1, 0); // a blank row does not use its material
    const ShiyouMap map = ShiyouMap::Zaishitu(*b);

    struct Case
    {
        const char *name;
        int32_t first, last, inUse;
    } cases[] = {
        {"a visible row's material", 3, 3, 3},
        {"a parked row's material", 5, 5, 5},
        {"an unused material", 4, 4, 0},
        {"a blank row's material", 7, 7, 0},
        {"a range over a used one", 1, 10, 3},
        {"a range given upside down", 6, 4, 5},
    };
    for (const Case &c : cases)
        EXPECT_EQ(map.FirstInUse(c.first, c.last), c.inUse) << c.name;
    EXPECT_EQ(ShiyouChuuMessage(4, QStringLiteral("の行削除")), QStringLiteral("No 4 の行削除は、できません。"));
}

// Inserted and deleted table rows move the materials; closing gives every
// row, parked ones included, the new number and the name stored with it.
TEST_F(SekkeiJoukenTest, closingRenumbersTheRowsWhoseMaterialMoved)
{
    struct Case
    {
        const char *name;
        std::function<void(Tables &)> edit;
        int32_t visible; // new material of the rows that used 2
        int32_t parked;  // new material of the parked row that used 4
        int32_t materials;
    } cases[] = {
        {"a row inserted above a used material",
         [](Tables &t) { insertRow(t, 2, {QStringLiteral("新"), QStringLiteral("新材質"), QStringLiteral("0.10")}); },
         3, 5, 11},
        {"an unused row deleted above them", [](Tables &t) { deleteRow(t, 1); }, 1, 3, 9},
        {"a blank row inserted, removed again by the check", [](Tables &t) { insertRow(t, 2, {}); }, 2, 4, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        makeSystem(1, QStringLiteral("A"), {1, 2}, 2);
        makeRow(1, 310, 4);
        const QString name2 = b->ZaishituMeisyou(2);
        const QString name4 = b->ZaishituMeisyou(4);
        Tables t = ReadTables(*b);
        c.edit(t);
        ui::ScriptGuard script(failOnUnexpected());
        ASSERT_TRUE(checkAndStore(t));

        EXPECT_EQ(b->DakutoZaishituSuu(), c.materials);
        for (int32_t M : {1, 2}) {
            EXPECT_EQ(b->DakutoZaishituBangou(1, M), c.visible);
            EXPECT_EQ(b->DakutoZaishituMeisyou(1, M), name2);
        }
        EXPECT_EQ(b->ZaishituMeisyou(c.visible), name2);
        EXPECT_EQ(b->DakutoZaishituBangou(1, 310), c.parked);
        EXPECT_EQ(b->ZaishituMeisyou(c.parked), name4);
        EXPECT_GT(b->Teikou(1, 1), 0.0);
        TearDown();
    }
}

// A project whose material numbers have a gap: the missing number shows as
// an empty row, every material after it is shown on the row of its number,
// and storing closes the gap, renumbering the rows that use a material
// after it. Without this, the last material was never read and the storing
// deleted it.
TEST_F(SekkeiJoukenTest, aGapInTheMaterialNumbersLosesNoMaterial)
{
    const int32_t count = b->DakutoZaishituSuu();
    ASSERT_GE(count, 4);
    makeSystem(1, QStringLiteral("A"), {1}, count);
    const QString last = b->ZaishituMeisyou(count);
    b->DeleteZaishitu(2);

    Tables t = ReadTables(*b);
    EXPECT_EQ(t.Zaishitu[1], (std::array<QString, 3>{})) << "the missing number";
    EXPECT_EQ(t.Zaishitu[size_t(count - 1)][1], last);
    ui::ScriptGuard script(failOnUnexpected());
    ASSERT_TRUE(checkAndStore(t));

    EXPECT_EQ(b->DakutoZaishituSuu(), count - 1);
    EXPECT_EQ(b->ZaishituMeisyou(count - 1), last);
    EXPECT_EQ(b->DakutoZaishituBangou(1, 1), count - 1);
    EXPECT_EQ(b->DakutoZaishituMeisyou(1, 1), last);
}

// A renamed material reaches the rows that use it.
TEST_F(SekkeiJoukenTest, aRenamedMaterialIsCopiedIntoItsRows)
{
    makeSystem(1, QStringLiteral("A"), {1}, 2);
    Tables t = ReadTables(*b);
    t.Zaishitu[1][1] = QStringLiteral("改名した材質");
    ui::ScriptGuard script(failOnUnexpected());
    ASSERT_TRUE(checkAndStore(t));
    EXPECT_EQ(b->DakutoZaishituBangou(1, 1), 2);
    EXPECT_EQ(b->DakutoZaishituMeisyou(1, 1), QStringLiteral("改名した材質"));
}

// The checks before storing, each with the question it asks and what the
// answer does.
TEST_F(SekkeiJoukenTest, tableChecksQuestionTheRowAndFollowTheAnswer)
{
    struct Case
    {
        const char *name;
        std::function<void(Tables &)> edit;
        bool answer;          // Yes to the question
        QString question;     // "" when none is asked
        int32_t col;          // the cell the user is put on after No
        QString empty;        // the refusal of an empty table
        bool stayOpen;
        int32_t kuukiRowsAfter;
    } cases[] = {
        {"an air row with its density missing, answered No",
         [](Tables &t) { t.Kuuki[80] = {QStringLiteral("99.0"), QString(), QString()}; }, false,
         QStringLiteral("空気の密度・動粘度のNo  81の密度の入力値が適当ではありません。終了していいですか?\r\n"
                        "（終了する場合、No  81 の現在の設定内容は破棄されます。）"),
         2, QString(), true, 81},
        {"the same row answered Yes: deleted, closing goes on",
         [](Tables &t) { t.Kuuki[80] = {QStringLiteral("99.0"), QString(), QString()}; }, true,
         QStringLiteral("の密度の入力値が適当ではありません。"), 0, QString(), false, 80},
        {"a material without roughness",
         [](Tables &t) { t.Zaishitu[2][2] = QStringLiteral(" "); }, false,
         QStringLiteral("ダクト材質のNo  3の絶対粗度の入力値が適当ではありません。"), 3, QString(), true, 81},
        {"a temperature repeated further down names the first row",
         [](Tables &t) { t.Kuuki[4][0] = t.Kuuki[1][0]; }, true,
         QStringLiteral("空気の密度・動粘度のNo  2 の温度は、後方にも同じ入力値があります。"), 0, QString(), false,
         80},
        {"an empty air table",
         [](Tables &t) { t.Kuuki = EmptyGrid(); }, false, QString(), 0,
         QStringLiteral("空気の密度・動粘度は必ず１つ以上設定してください。"), true, 0},
        {"blank rows between rows are removed without a question",
         [](Tables &t) {
             t.Kuuki.insert(t.Kuuki.begin() + 3, {QStringLiteral(" "), QString(), QString()});
             t.Kuuki.pop_back();
         },
         false, QString(), 0, QString(), false, 81},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Tables t = ReadTables(*b);
        ASSERT_EQ(LastDataRow(t.Kuuki), 81);
        c.edit(t);
        std::vector<TableProblem> asked;
        QString empty;
        const TableCheckUi ui{[&](const TableProblem &p) {
                                  asked.push_back(p);
                                  return c.answer;
                              },
                              [&](Table, const QString &text) { empty = text; }};
        EXPECT_EQ(CheckTableData(t, ui), c.stayOpen);
        if (c.question.isEmpty()) {
            EXPECT_TRUE(asked.empty());
        } else {
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_TRUE(asked[0].question.contains(c.question)) << asked[0].question.toStdString();
            if (!c.answer) {
                EXPECT_EQ(asked[0].col, c.col);
            }
        }
        EXPECT_EQ(empty, c.empty);
        EXPECT_EQ(LastDataRow(t.Kuuki), c.kuukiRowsAfter);
    }
}

// A read-only project is left exactly as it was: no table, no renumbered
// row, no recalculated value, only the message.
TEST_F(SekkeiJoukenTest, aReadOnlyProjectIsNotWrittenAtAll)
{
    makeSystem(1, QStringLiteral("A"), {1}, 2);
    open(true);
    ASSERT_TRUE(b->ReadOnly());
    Tables t = ReadTables(*b);
    insertRow(t, 1, {QStringLiteral("新"), QStringLiteral("新材質"), QStringLiteral("0.10")});
    NyuuryokuSettei s = NyuuryokuSettei::Read(*b);
    s.AturyokuTani = 1;
    ui::ScriptGuard script(failOnUnexpected());
    script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("読み取り専用")));
    EXPECT_FALSE(Store(*b, s, t, true, openingOf(), noCommit(), nullptr));
    EXPECT_EQ(b->DakutoZaishituSuu(), 10);
    EXPECT_EQ(b->DakutoZaishituBangou(1, 1), 2);
    EXPECT_EQ(b->AturyokuTaniBangou(), 0);
    EXPECT_FALSE(b->Changed());
}

// An error in the middle of the recalculation leaves neither the stored
// tables nor the renumbered rows behind.
TEST_F(SekkeiJoukenTest, anErrorWhileStoringRollsEverythingBack)
{
    makeSystem(1, QStringLiteral("A"), {1, 2, 3}, 2);
    makeSystem(2, QStringLiteral("B"), {1, 2}, 2);
    b->setChanged(false);
    const double total = b->KeitouTeikouKei(1);
    const double teikou = b->Teikou(1, 1);
    Tables t = ReadTables(*b);
    insertRow(t, 1, {QStringLiteral("新"), QStringLiteral("新材質"), QStringLiteral("0.10")});
    NyuuryokuSettei s = NyuuryokuSettei::Read(*b);
    s.FuusokuSansyutuHouhou = 1 - s.FuusokuSansyutuHouhou; // every row goes through the commit
    int commits = 0;
    const SystemCommit failing = [&](int32_t, ui::Progress *) {
        if (++commits == 2)
            throw VbError(3022, QStringLiteral("書き込みに失敗しました。"));
    };
    ui::ScriptGuard script(failOnUnexpected());
    script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("設計条件の保存中にエラーが発生しました。")));
    EXPECT_FALSE(Store(*b, s, t, true, openingOf(), failing, nullptr));
    EXPECT_EQ(commits, 2);
    EXPECT_EQ(b->DakutoZaishituSuu(), 10);
    EXPECT_EQ(b->ZaishituMeisyou(1), ReadTables(*b).Zaishitu[0][1]);
    EXPECT_NE(b->ZaishituMeisyou(1), QStringLiteral("新材質"));
    for (int32_t K : {1, 2})
        EXPECT_EQ(b->DakutoZaishituBangou(K, 1), 2);
    EXPECT_EQ(b->FuusokuSansyutuHouhouBangou(), 1 - s.FuusokuSansyutuHouhou);
    EXPECT_EQ(b->MitudoDounendoSuu(), 81);
    EXPECT_EQ(b->KeitouTeikouKei(1), total);
    EXPECT_EQ(b->Teikou(1, 1), teikou);
    EXPECT_FALSE(b->Changed());
}

// The text boxes of the first tab take a value inside their range in their
// format and put anything else back as it was.
TEST_F(SekkeiJoukenTest, firstTabBoxesKeepOnlyValuesInRange)
{
    struct Case
    {
        const char *name;
        bool aspect;
        QString typed, before, shown;
    } cases[] = {
        {"aspect ratio 12", true, QStringLiteral("12"), QStringLiteral("4.0"), QStringLiteral("12.0")},
        {"aspect ratio 0.0", true, QStringLiteral("0.0"), QStringLiteral("4.0"), QStringLiteral("4.0")},
        {"aspect ratio full-width", true, QStringLiteral("１．５"), QStringLiteral("4.0"), QStringLiteral("1.5")},
        {"aspect ratio above 999.9", true, QStringLiteral("1000"), QStringLiteral("4.0"), QStringLiteral("4.0")},
        {"velocity emptied", false, QString(), QStringLiteral("0.00"), QStringLiteral("0.00")},
        {"velocity 30", false, QStringLiteral("30"), QStringLiteral("15.00"), QStringLiteral("30.00")},
        {"velocity 1.99", false, QStringLiteral("1.99"), QStringLiteral("15.00"), QStringLiteral("15.00")},
    };
    for (const Case &c : cases) {
        const QString shown =
            c.aspect ? AsupekutoHiText(c.typed, c.before) : FuusokuKyoyouHaniText(c.typed, c.before);
        EXPECT_EQ(shown, c.shown) << c.name;
    }
    // An aspect ratio stored with more decimals than the box shows counts as
    // changed, so closing stores the value shown.
    b->setAsupekutoHi(1.26);
    NyuuryokuSettei s = NyuuryokuSettei::Read(*b);
    EXPECT_EQ(s.AsupekutoHi, QStringLiteral("1.3"));
    EXPECT_TRUE(NyuuryokuSetteiHenkou(*b, s));
    b->setAsupekutoHi(1.3);
    EXPECT_FALSE(NyuuryokuSetteiHenkou(*b, NyuuryokuSettei::Read(*b)));
}

// The master update writes the master database and nothing else; a master
// that cannot be opened, or an error while writing, leaves it as it was.
TEST_F(SekkeiJoukenTest, masterUpdateIsAllOrNothing)
{
    Tables t = ReadTables(*b);
    deleteRow(t, 10);
    const NyuuryokuSettei s = NyuuryokuSettei::Read(*b);
    const auto masterMaterials = [&] {
        clsBukkenData master;
        master.OpenDatabase(masterPath, true);
        return master.DakutoZaishituSuu();
    };
    {
        ui::ScriptGuard script(failOnUnexpected());
        script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("マスターデータの更新中にエラーが発生しました。")));
        EXPECT_FALSE(UpdateMaster([&](clsBukkenData &master) {
            SaveSettei(master, s, t, true);
            throw VbError(3022, QStringLiteral("書き込みに失敗しました。"));
            return true;
        }));
    }
    EXPECT_EQ(masterMaterials(), 10);
    {
        ui::ScriptGuard script(failOnUnexpected());
        EXPECT_TRUE(UpdateMaster([&](clsBukkenData &master) { return SaveSettei(master, s, t, true); }));
    }
    EXPECT_EQ(masterMaterials(), 9);
    EXPECT_EQ(b->DakutoZaishituSuu(), 10);

    modPublic::MasterFolder = testsupport::makeTempFolder(QStringLiteral("nomaster"));
    ui::ScriptGuard script(failOnUnexpected());
    // A missing master is told as missing, not as a file of another program.
    script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("(ファイルが見つかりませんでした。)")));
    script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("マスターデータを開くことができませんでした。")));
    bool stored = false;
    EXPECT_FALSE(UpdateMaster([&](clsBukkenData &) { return stored = true; }));
    EXPECT_FALSE(stored);
}

} // namespace
