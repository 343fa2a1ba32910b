// Each action in the editor stores the drawing with the rows it wrote, in one
// transaction: after an action the working database holds both as the
// window shows them, and an action whose store the disk refuses is undone
// whole, rows and drawing, with the window showing what is stored.
#include "EditorFixture.h"

#include "common/FailingCommits.h"

#include <algorithm>
#include <utility>

namespace {

using namespace editortest;
using namespace modCanvas;

class ActionStore : public EditorTest
{
protected:
    // Installed before the project's database is opened, so that its
    // commits can be refused.
    ScopedFailingCommits commits;

    // What the working database holds of system 1: its rows and the
    // drawing's records.
    QString stored() const
    {
        QVector<AisomeZuRecord> records;
        project->ReadAisomeZu(1, records);
        QStringList rows;
        for (int32_t M : project->AllMeisaiBangou(1))
            rows << QStringLiteral("%1:%2").arg(M).arg(project->KyokubuTeikouBangou(1, M));
        return QStringLiteral("%1 records, rows %2").arg(records.size()).arg(rows.join(QLatin1Char(' ')));
    }
};

// Without this (a mend), the rows an action wrote were stored at once and the
// drawing only when the editor closed or changed system: the working
// database, which a crash leaves, held the rows of one state and the drawing
// of another.
TEST_F(ActionStore, AfterEachActionTheWorkingDatabaseHoldsTheRowsAndTheDrawingShown)
{
    open();
    tool(6);
    drag(lattice(10, 10), lattice(14, 14));
    drag(lattice(14, 14), lattice(14, 20));
    ASSERT_EQ(gDuct.UBound(), 2);
    QVector<AisomeZuRecord> records;
    project->ReadAisomeZu(1, records);
    QVector<AisomeZuRecord> shown = MakeAisomeZuRecords(project->AisomeZuDataSize());
    const auto byKey = [](const AisomeZuRecord &a, const AisomeZuRecord &b) {
        return std::pair(a.種類, a.ObjectID) < std::pair(b.種類, b.ObjectID);
    };
    std::sort(records.begin(), records.end(), byKey);
    std::sort(shown.begin(), shown.end(), byKey);
    EXPECT_EQ(records, shown);
    for (int16_t M : MeisaiBangouList)
        EXPECT_TRUE(project->MeisaiUmu(1, M)) << M;
}

// Without this (a mend), an action whose writes the disk refused left what
// it had written before the refusal, and the drawing shown went on to be
// stored later over rows that were not.
TEST_F(ActionStore, AnActionWhoseStoreIsRefusedIsUndoneAndTheStoredDrawingShown)
{
    open();
    tool(6);
    drag(lattice(10, 10), lattice(14, 14));
    ASSERT_EQ(gDuct.UBound(), 1);
    const QString before = stored();

    // The duct is drawn from its press to its release, whose store fails.
    move(lattice(14, 14));
    press(lattice(14, 14));
    move(lattice(14, 20));
    commits.setFailing(true);
    script->expect(ui::Answer::msgBox(
        ui::vbOK, QStringLiteral("アイソメ図の編集中にエラーが発生しました。変更は保存されていません。")));
    release(lattice(14, 20));
    commits.setFailing(false);
    EXPECT_TRUE(script->remaining().empty()) << "the user was not told";
    EXPECT_EQ(gDuct.UBound(), 1) << "the drawing shown is the one stored";
    EXPECT_EQ(stored(), before);

    // The next action goes on from there.
    drag(lattice(14, 14), lattice(14, 20));
    EXPECT_EQ(gDuct.UBound(), 2);
    EXPECT_NE(stored(), before);
}

} // namespace
