// The isometric editor killed with no orderly shutdown (SIGKILL) right after
// an action, and its working database taken over by the next start: the
// system's rows, its resistance total, the route and the texts of the
// drawing's dimension labels are those the window showed after that action.
//
// The killed window is this test again, a process of its own that runs the
// real main window and editor: it draws a system with the mouse, numbers its
// route, gives a duct its data and a dimension label, closes and opens the
// editor again, does the action, says what it shows, and waits to be killed.
#include "shell/DrawingEditorFixture.h"

#include "drawing/editor/EditorCanvasHost.h"
#include "fitting/FittingDialogUser.h"
#include "fitting/frmKyokubuTeikouSettei.h"
#include "foundation/modPublic.h"
#include "platform/ui/MsgBox.h"

#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

using namespace shelltest;
using namespace modCanvas;

// What the user sees of system 1: its rows (number, type, air volume, duct
// sizes and length), its resistance total, the length of the route, the
// number of objects and the texts of the dimension labels.
QString shownState(clsBukkenData &b)
{
    QStringList rows;
    for (int32_t M : b.AllMeisaiBangou(1))
        rows << QStringLiteral("%1:%2:%3:%4x%5:%6")
                    .arg(M)
                    .arg(b.KyokubuTeikouBangou(1, M))
                    .arg(b.Fuuryou(1, M))
                    .arg(b.DakutoSunpou_Haba(1, M))
                    .arg(b.DakutoSunpou_Takasa(1, M))
                    .arg(b.Kancyou(1, M));
    QStringList labels;
    for (const ObjSunpou &s : gSunpou)
        labels << s.Text1 + QLatin1Char('/') + s.Text2;
    return QStringLiteral("rows %1 | total %2 | route %3 | objects %4 | labels %5")
        .arg(rows.join(QLatin1Char(' ')), QString::number(b.KeitouTeikouKei(1), 'f', 2))
        .arg(Keiro.UBound())
        .arg(GetObjectCount())
        .arg(labels.join(QLatin1Char(' ')));
}

class KilledEditor : public DrawingEditor
{
protected:
    // The child's part: the system drawn, numbered and labelled, then the
    // action `action`; it prints what it shows and waits.
    void drawActAndWait(const QString &action)
    {
        modPublic::TempFolder = qEnvironmentVariable("ZEL_TEST_WORKING_FOLDER");
        ASSERT_NO_FATAL_FAILURE(openProject(1, 1));
        ASSERT_NE(shownEditor(), nullptr);
        drawSystem();
        calcRoute();
        ASSERT_FALSE(Keiro.empty());

        // The duct from the inlet gets its data and a label.
        tool(26);
        QTest::mouseMove(editor->picMain, at(26, 34));
        QTimer::singleShot(0, [] {
            if (auto *dialog = dynamic_cast<frmKyokubuTeikouSettei *>(QApplication::activeModalWidget()))
                fittingtest::TypeIntoEveryInputAndClose(*dialog, QStringLiteral("400"));
        });
        QTest::mousePress(editor->picMain, Qt::LeftButton, {}, at(26, 34));
        QTest::mouseRelease(editor->picMain, Qt::LeftButton, {}, at(26, 34));
        tool(22);
        drag(26, 34, 20, 30);
        ASSERT_EQ(gSunpou.UBound(), 1);
        // Closed and opened again: the project holds the drawing as drawn.
        editor->mnuFileClose->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        form->mnuToolAisomeZu->trigger();
        ASSERT_NE(shownEditor(), nullptr);
        QVector<AisomeZuRecord> drawn;
        gBukkenData->ReadAisomeZu(1, drawn);

        if (action == QLatin1String("fitting")) {
            // A damper on the route between the unit and the bend.
            script->expect(ui::Answer::msgBox(ui::vbYes, QStringLiteral("この位置に局部抵抗を設定すると")));
            tool(14);
            click(33, 33);
        } else if (action == QLatin1String("fitting, the drawing as drawn")) {
            // As older versions left it: the rows written, the drawing not.
            script->expect(ui::Answer::msgBox(ui::vbYes, QStringLiteral("この位置に局部抵抗を設定すると")));
            tool(14);
            click(33, 33);
            gBukkenData->WriteAisomeZu(1, drawn, int32_t(drawn.size()));
        } else if (action == QLatin1String("duct alone, the drawing as drawn")) {
            // A duct apart from the system: its row is one no stored object
            // names.
            tool(6);
            drag(10, 10, 14, 14);
            gBukkenData->WriteAisomeZu(1, drawn, int32_t(drawn.size()));
        } else if (action == QLatin1String("duct")) {
            // A duct on from the end of the route's last duct.
            script->expect(ui::Answer::msgBox(ui::vbYes, QStringLiteral("この位置にダクトを設定すると")));
            tool(6);
            drag(39, 41, 43, 45);
        } else if (action == QLatin1String("deletion")) {
            // The damper on the vertical run, with the eraser's rectangle.
            script->expect(ui::Answer::msgBox(ui::vbYes, QStringLiteral("選択したデータを削除します。")));
            tool(25);
            drag(34, 42, 36, 44);
        } else if (action == QLatin1String("section mark")) {
            tool(21);
            click(35, 43);
        }
        std::printf("shown %s\n", qPrintable(shownState(*gBukkenData)));
        std::fflush(stdout);
        char input = 0;
        while (::read(STDIN_FILENO, &input, 1) > 0) {
        }
        std::_Exit(3);
    }

    void SetUp() override
    {
        DrawingEditor::SetUp();
        // The program's drawing host, as its start installs it (a test of
        // this process may have installed another).
        InstallEditorCanvasHost();
    }
    // Runs the child for `action` and kills it once it has said what it
    // shows, which is the answer ("" when it said nothing).
    QString killAfter(const char *action)
    {
        // The window of the set-up leaves; the one after the kill is a new
        // start.
        frmMain::unload();
        QProcess killed;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZEL_TEST_KILLED_EDITOR"), QString::fromLatin1(action));
        environment.insert(QStringLiteral("ZEL_TEST_WORKING_FOLDER"), modPublic::TempFolder);
        environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
        environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
        killed.setProcessEnvironment(environment);
        const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
        killed.start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=%1.%2")
                 .arg(QString::fromLatin1(test->test_suite_name()), QString::fromLatin1(test->name()))});
        const auto end = qScopeGuard([&killed] {
            killed.kill();
            killed.waitForFinished(30000);
        });
        if (!killed.waitForStarted(30000))
            return {};
        QString shown;
        QByteArray said;
        while (shown.isEmpty() && (killed.canReadLine() || killed.waitForReadyRead(120000))) {
            const QByteArray line = killed.readLine();
            said += line;
            if (line.startsWith("shown "))
                shown = QString::fromUtf8(line.mid(6).chopped(1));
        }
        if (shown.isEmpty())
            ADD_FAILURE() << said.toStdString() << killed.readAll().toStdString();
        // SIGKILL: nothing of the program runs after it.
        killed.kill();
        killed.waitForFinished(30000);
        EXPECT_EQ(killed.exitStatus(), QProcess::CrashExit);
        return shown;
    }

    const int32_t settle = std::exchange(clsBukkenData::LeftoverSettleSeconds, 0);
    void TearDown() override
    {
        clsBukkenData::LeftoverSettleSeconds = settle;
        DrawingEditor::TearDown();
    }
};

// Without this (a mend), the rows were stored at once and the drawing only
// when the editor changed system or closed: after a kill the taken-over
// working database held the rows the route's clearing had parked and the
// drawing of before, whose objects named rows that were gone (the system
// showed no rows, a total of 0.00 and labels of 「0×0mm 0m」).
TEST_F(KilledEditor, ATakenOverWorkingDatabaseHoldsTheRowsAndTheDrawingOfTheLastActionInStep)
{
    if (const QString action = qEnvironmentVariable("ZEL_TEST_KILLED_EDITOR"); !action.isEmpty()) {
        drawActAndWait(action);
        std::_Exit(2);
    }

    for (const char *action : {"fitting", "duct", "deletion", "section mark"}) {
        SCOPED_TRACE(action);
        const QString shown = killAfter(action);
        ASSERT_FALSE(shown.isEmpty());
        script->expect(ui::Answer::msgBox(
            ui::vbYes, QStringLiteral("削除されていないテンポラリファイルを見つけました。")));
        form = window();
        b = gBukkenData;
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->IsOpen());
        EXPECT_EQ(form->txtTeikouKei->text().trimmed(), QString::number(b->KeitouTeikouKei(1), 'f', 2));
        form->mnuToolAisomeZu->trigger();
        ASSERT_NE(shownEditor(), nullptr);
        EXPECT_EQ(shownState(*b), shown);
        frmCanvasMain::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        bool saved = false;
        b->FileClose(false, true, true, QString(), saved);
    }
}

// The rows of a shown state without their numbers, sorted.
QStringList rowContents(const QString &shown)
{
    QStringList rows = shown.section(QStringLiteral(" | "), 0, 0).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    rows.removeFirst(); // "rows"
    for (QString &row : rows)
        row = row.section(QLatin1Char(':'), 1);
    rows.sort();
    return rows;
}

// Without this (a mend), a working database that older versions left after a
// crash in the editor (the rows of the last action, the drawing of the last
// save) was taken over as it was: the objects named rows that were gone, the
// rows no object named were deleted at the next opening of the saved file,
// and nothing was said.
TEST_F(KilledEditor, AWorkingDatabaseOlderVersionsLeftOutOfStepIsBroughtIntoStepWithoutLosingARow)
{
    if (const QString action = qEnvironmentVariable("ZEL_TEST_KILLED_EDITOR"); !action.isEmpty()) {
        drawActAndWait(action);
        std::_Exit(2);
    }
    // A route whose rows are gone is removed; one whose rows are all there
    // stays as it was.
    const struct
    {
        const char *action;
        bool routeStays;
    } cases[] = {{"fitting, the drawing as drawn", false}, {"duct alone, the drawing as drawn", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.action);
        const QString shown = killAfter(c.action);
        ASSERT_FALSE(shown.isEmpty());

        script->expect(ui::Answer::msgBox(
            ui::vbYes, QStringLiteral("削除されていないテンポラリファイルを見つけました。")));
        script->expect(ui::Answer::msgBox(
            ui::vbOK, QStringLiteral("アイソメ図と明細データが一致していない系統がありました")));
        form = window();
        b = gBukkenData;
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->IsOpen());
        EXPECT_TRUE(script->remaining().empty()) << "the user was not told";

        // Every row the killed window had is there, with what it held; the
        // objects whose rows were gone have fresh ones.
        QStringList recovered = rowContents(shownState(*b));
        for (const QString &row : rowContents(shown)) {
            SCOPED_TRACE(row.toStdString());
            EXPECT_TRUE(recovered.removeOne(row));
        }
        // In step: every row the drawing names exists and every row above the
        // table is one the drawing names.
        form->mnuToolAisomeZu->trigger();
        ASSERT_NE(shownEditor(), nullptr);
        for (int16_t M : MeisaiBangouList)
            EXPECT_TRUE(b->MeisaiUmu(1, M)) << M;
        for (int32_t M : b->AllMeisaiBangou(1)) {
            const bool named = std::find(MeisaiBangouList.begin(), MeisaiBangouList.end(), int16_t(M)) !=
                               MeisaiBangouList.end();
            EXPECT_TRUE(M <= 300 || named) << M;
        }
        if (c.routeStays) {
            EXPECT_EQ(QStringLiteral("route %1").arg(Keiro.UBound()),
                      shown.section(QStringLiteral(" | "), 2, 2));
        }
        EXPECT_EQ(Keiro.empty(), !c.routeStays);
        frmCanvasMain::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        bool saved = false;
        b->FileClose(false, true, true, QString(), saved);
    }
}

} // namespace
