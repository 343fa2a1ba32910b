// A value typed into the system registration grid that the disk refuses:
// the grid shows what the project holds, not what was typed.
#include "dialogs/DialogProject.h"

#include "common/FailingCommits.h"
#include "common/GridUser.h"
#include "dialogs/KeitouTouroku.h"
#include "dialogs/frmKeitou.h"
#include "platform/dao/Database.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ScriptGuard.h"

#include <QApplication>

using dialogstest::DialogProject;
using namespace KeitouTouroku;

namespace {

class KeitouStore : public DialogProject, public gridtest::GridUser
{
};

// Without this, a name or a value of a system whose write failed (a full or
// failing disk) was reported as a bare run-time error ("実行時エラー '61'"),
// and the cell went on showing it while the project kept the old one. The
// box says the edit was not stored, and the grid shows what is.
TEST_F(KeitouStore, ACellThatCannotBeStoredSaysSoAndShowsWhatTheProjectHolds)
{
    makeSystem(1, QStringLiteral("A"), {1});
    b->setKazeOndo(1, 20);
    ScopedFailingCommits commits;
    const QString path = b->Database()->Name();
    b->CloseDatabase();
    b->OpenDatabase(path);
    b->RebuildCaches();
    frmKeitou form;
    form.show();
    QApplication::setActiveWindow(&form);
    QApplication::processEvents();
    grid = form.ssKeitou;
    ui::ScriptGuard script(failOnUnexpected());

    const struct
    {
        const char *name;
        int32_t col;
        QString typed;
        QString shown;
    } cases[] = {
        {"the name", KeitouMei, QStringLiteral("B"), QStringLiteral("A")},
        {"the air temperature", KazeOndo, QStringLiteral("35"), QStringLiteral("20.0")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = script.shown().size();
        script.expect(ui::Answer::msgBox(ui::vbOK));
        commits.setFailing(true);
        clickCell(c.col, 1);
        type(c.typed);
        key(Qt::Key_Return);
        commits.setFailing(false);
        ASSERT_EQ(script.shown().size(), before + 1);
        EXPECT_EQ(script.shown().back().icon(), ui::vbCritical);
        EXPECT_TRUE(script.shown().back().prompt.startsWith(
            QStringLiteral("セルの内容の保存中にエラーが発生しました。変更は保存されていません。\r\n")))
            << script.shown().back().prompt.toStdString();
        EXPECT_EQ(grid->GetText(c.col, 1), c.shown);
    }
    EXPECT_EQ(b->KeitouMei(1), QStringLiteral("A"));
    EXPECT_EQ(b->KazeOndo(1), 20);
}

} // namespace
