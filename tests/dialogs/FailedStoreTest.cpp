// The system registration dialog on a disk that refuses its writes: a
// typed value, and the commands that move whole systems. The box says the
// change was not stored, the grid shows what the project holds, and nothing
// of the project is lost.
#include "dialogs/DialogProject.h"
#include "dialogs/DialogWindows.h"

#include "common/FailingCommits.h"
#include "common/GridUser.h"
#include "common/StoredWholeOrNotAtAll.h"
#include "dialogs/EditCommands.h"
#include "dialogs/KeitouTouroku.h"
#include "dialogs/frmKeitou.h"
#include "platform/dao/Database.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ScriptGuard.h"

#include <QAction>
#include <QApplication>
#include <QStringList>

#include <functional>
#include <ostream>
#include <string>

using dialogs::EditCommand;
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
    ScopedFailingCommits commits(*b);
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
        expectToldNotStored(script.shown().back(), QStringLiteral("セルの内容の保存"));
        EXPECT_EQ(grid->GetText(c.col, 1), c.shown);
    }
    EXPECT_EQ(b->KeitouMei(1), QStringLiteral("A"));
    EXPECT_EQ(b->KazeOndo(1), 20);
}

// A command of the dialog that moves whole systems, run on a disk that is
// full at once or fills after one more commit.
struct SystemsCommand
{
    const char *name;
    QString what;  // the operation the box names when it was not stored
    QString after; // the systems once the command is stored
    // Done while the disk still takes everything: what the command needs.
    std::function<void(frmKeitou &, spread::Spread *)> prepare;
    // The command as the user gives it.
    std::function<void(frmKeitou &, spread::Spread *)> run;
    QString question = {}; // what it asks first, answered はい
    bool closes = false;   // a stored command closes the dialog
};

using FullDisk = OnAFullDisk<SystemsCommand>;

void PrintTo(const FullDisk &c, std::ostream *os)
{
    *os << c.command.name << " after " << c.commitsStored << " commits";
}

void trigger(frmKeitou &form, EditCommand c)
{
    form.edit->menuItem(c)->trigger();
}

const SystemsCommand kCommands[] = {
    {"CutRows2And3",
     QStringLiteral("切り取り"),
     QStringLiteral("A/2 D/1 - - -"),
     {},
     [](frmKeitou &form, spread::Spread *grid) {
         dialogstest::selectRows(grid, 2, 3);
         trigger(form, EditCommand::Cut);
     }},
    {"DeleteRows2And3",
     QStringLiteral("削除"),
     QStringLiteral("A/2 D/1 - - -"),
     {},
     [](frmKeitou &form, spread::Spread *grid) {
         dialogstest::selectRows(grid, 2, 3);
         trigger(form, EditCommand::Delete);
     },
     QStringLiteral("削除してもよろしいですか")},
    {"InsertARowAt2",
     QStringLiteral("行挿入"),
     QStringLiteral("A/2 - B/1 C/1 D/1"),
     {},
     [](frmKeitou &form, spread::Spread *grid) {
         dialogstest::selectRows(grid, 2, 2);
         trigger(form, EditCommand::Insert);
     }},
    {"PasteRow1OverRow3", QStringLiteral("貼り付け"), QStringLiteral("A/2 B/1 A/2 D/1 -"),
     [](frmKeitou &form, spread::Spread *grid) {
         dialogstest::selectRows(grid, 1, 1);
         trigger(form, EditCommand::Copy);
     },
     [](frmKeitou &form, spread::Spread *grid) {
         dialogstest::selectRows(grid, 3, 3);
         trigger(form, EditCommand::Paste);
     }},
    {"PasteRow1IntoTheEmptyRow5", QStringLiteral("貼り付け"), QStringLiteral("A/2 B/1 C/1 D/1 A/2"),
     [](frmKeitou &form, spread::Spread *grid) {
         dialogstest::selectRows(grid, 1, 1);
         trigger(form, EditCommand::Copy);
     },
     [](frmKeitou &form, spread::Spread *grid) {
         dialogstest::selectRows(grid, 5, 5);
         trigger(form, EditCommand::Paste);
     }},
    {"CloseRemovingABlankRow", QStringLiteral("系統の削除"), QStringLiteral("A/2 B/1 C/1 D/1 -"),
     [](frmKeitou &form, spread::Spread *grid) {
         dialogstest::selectRows(grid, 2, 2);
         trigger(form, EditCommand::Insert);
     },
     [](frmKeitou &form, spread::Spread *) { form.close(); }, QString(), true},
    {"CloseDeletingASystemWithoutATemperature", QStringLiteral("系統の削除"),
     QStringLiteral("A/2 C/1 D/1 - -"),
     [](frmKeitou &, spread::Spread *grid) { grid->SetText(KazeOndo, 2, QString()); },
     [](frmKeitou &form, spread::Spread *) { form.close(); }, MissingValueQuestion(2, KazeOndo), true},
};

class SystemsOnAFullDisk : public DialogProject, public ::testing::WithParamInterface<FullDisk>
{
protected:
    // The systems at positions 1 to 5: name and row count, "-" for none.
    QString systems()
    {
        QStringList shown;
        for (int32_t K = 1; K <= 5; ++K)
            shown << (b->KeitouRecNum(K) == 0
                          ? QStringLiteral("-")
                          : b->KeitouMei(K) + QLatin1Char('/') + QString::number(b->MeisaiSuu(K)));
        return shown.join(u' ');
    }
    // The names the grid shows at rows 1 to 5, against those the project
    // holds.
    static QString names(const std::function<QString(int32_t)> &name)
    {
        QStringList shown;
        for (int32_t r = 1; r <= 5; ++r)
            shown << name(r);
        return shown.join(u'|');
    }
};

// Without this, a command that moves whole systems, on a full disk, was
// reported as a bare run-time error ("実行時エラー '61'") and the grid went
// on showing the rows cut, deleted or inserted while the project still held
// them as before; a paste over rows whose writes failed part way lost the
// systems it replaced, and a failure while closing left the grid without
// repainting. The command is stored whole or not at all, the box says the
// change was not stored, and the grid shows what the project holds.
TEST_P(SystemsOnAFullDisk, AreStoredWholeOrToldAsNotStoredWithTheGridShowingWhatIs)
{
    const FullDisk &c = GetParam();
    makeSystem(1, QStringLiteral("A"), {1, 2});
    makeSystem(2, QStringLiteral("B"), {1});
    makeSystem(3, QStringLiteral("C"), {1});
    makeSystem(4, QStringLiteral("D"), {1});
    ScopedFailingCommits commits(*b);
    frmKeitou form;
    form.show();
    QApplication::processEvents();
    spread::Spread *grid = form.ssKeitou;
    ui::ScriptGuard script(failOnUnexpected());
    if (c.command.prepare)
        c.command.prepare(form, grid);
    const QString before = systems();
    b->setChanged(false);

    if (!c.command.question.isEmpty())
        script.expect(ui::Answer::msgBox(ui::vbYes, c.command.question));
    const bool stored = c.commitsStored > 0;
    if (!stored)
        script.expect(ui::Answer::msgBox(ui::vbOK, c.command.what));
    commits.setFailingAfter(c.commitsStored);
    c.command.run(form, grid);
    commits.setFailing(false);

    expectStoredWholeOrNotAtAll(stored, script, c.command.what, systems(), c.command.after, before,
                                b->Changed());
    EXPECT_EQ(form.isVisible(), !(stored && c.command.closes));
    EXPECT_TRUE(grid->ReDraw());
    EXPECT_EQ(names([&](int32_t r) { return grid->GetText(KeitouMei, r); }),
              names([&](int32_t K) { return b->KeitouRecNum(K) == 0 ? QString() : b->KeitouMei(K); }));
}

INSTANTIATE_TEST_SUITE_P(Commands, SystemsOnAFullDisk, ::testing::ValuesIn(onFullDisks(kCommands)),
                         fullDiskName<SystemsCommand>);

} // namespace
