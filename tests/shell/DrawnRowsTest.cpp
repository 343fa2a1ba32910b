// Whole rows of a drawing-type project picked in the main grid by their row
// headers, with real clicks: the drawing names its rows by their numbers,
// so however Cut, Delete, Insert or Paste is given, no row it names leaves
// the project, no row moves and no row takes a paste, whether of the
// program's own buffer or of text from another program. A block of cells is
// still cut, deleted and pasted there, each cell taking only what typing
// stores in it.
#include "DrawingEditorFixture.h"

#include "common/XDesktop.h"
#include "drawing/model/DrawingConsistency.h"
#include "platform/ui/MsgBox.h"

#include <QAction>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QToolBar>

#include <algorithm>
#include <functional>
#include <string>

namespace {

using namespace shelltest;
using namespace modCanvas;

// Grid rows as another window of the program copies them from a table
// project by their headers: 18 fields each, CR LF at the end. A rectangular
// duct, and a rectangular bend.
const QString kDuctRowText = QStringLiteral(
    "\t\t\t1\t長方形ダクト\t亜鉛鉄板\t2,000\t4.96\t\t400\t300\t14.81\t\t0.76\t3.000\t2.28\t\t\r\n");
const QString kBendRowText =
    QStringLiteral("\t\t\t5\t長方形ベンド\t\t2,000\t4.96\t\t400\t300\t14.81\t0.25\t\t\t3.70\t\t\r\n");

class DrawnRows : public DrawingEditor
{
protected:
    // A drawing-type project whose one system is drawn with the mouse and
    // numbered by the route (13 rows), saved, shown in the main grid.
    void SetUp() override
    {
        DrawingEditor::SetUp();
        ASSERT_NO_FATAL_FAILURE(openProject(1, 1));
        ASSERT_NE(shownEditor(), nullptr);
        drawSystem();
        calcRoute();
        ASSERT_FALSE(Keiro.empty());
        editor->mnuFileClose->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(frmCanvasMain::loaded());
        path = docs + QStringLiteral("アイソメ.zel");
        script->expect(ui::Answer::save(path));
        form->mnuFileSaveAs_Click();
        showProject();
        ASSERT_EQ(b->MeisaiSuu(1), 13);
        ASSERT_EQ(storedDrawingFaults(), QStringList());
        drawn = shown();
    }

    void showProject()
    {
        b = gBukkenData;
        form->activateWindow();
        QApplication::setActiveWindow(form);
        QCoreApplication::processEvents();
        grid->setFocus();
    }

    // The saved project opened again, after a case that changed it, so
    // that each case starts from the drawn rows.
    void reopen()
    {
        form->OpenFileByPath(path, false);
        showProject();
        ASSERT_EQ(shown(), drawn);
    }

    // Everything the project holds of the system's rows, what the grid shows
    // of them and the total.
    QString shown() const
    {
        QStringList parts;
        for (int32_t M : b->AllMeisaiBangou(1))
            parts << QStringLiteral("%1: %2").arg(M).arg(b->MeisaiToText(1, M));
        for (int32_t M = 1; M <= 15; ++M)
            parts << QStringLiteral("grid %1: %2 %3 %4 %5")
                         .arg(M)
                         .arg(cell(C::Type, M), cell(C::Name, M), cell(C::Fuuryou, M), cell(C::Teikou, M));
        parts << QStringLiteral("total ") + form->txtTeikouKei->text();
        return parts.join(QLatin1Char('\n'));
    }

    // What is wrong between the drawing stored for the system and its rows.
    QStringList storedDrawingFaults() const
    {
        LoadAisomeZu(1, false);
        return canvastest::drawingFaults(b, 1);
    }

    // Clicks `item` in the open menu `menu` as the user does; a disabled
    // item does nothing and the menu is then closed.
    void choose(QMenu *menu, QAction *item)
    {
        for (int tries = 0; tries < 1000 && !menu->isVisible(); ++tries)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_TRUE(menu->isVisible()) << menu->objectName().toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        if (menu->isVisible())
            menu->hide();
        // The main window active again, as the window manager leaves it
        // when a menu closes (the offscreen platform does not).
        showProject();
    }

    void chooseFromEditMenu(QAction *item)
    {
        QMenuBar *bar = form->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(form->mnuEdit->menuAction()).center());
        choose(form->mnuEdit, item);
    }

    // The grid's pop-up, opened by a right click on the header of the first
    // selected row (which keeps the selection).
    void chooseFromPopup(QAction *item)
    {
        clickRowHeader(std::max(1, grid->SelBlockRow()), {}, Qt::RightButton);
        choose(form->mnuPopup, item);
    }

    void clickToolbarButton(const char *key)
    {
        QTest::mouseClick(form->tbrToolbar->widgetForAction(form->tbrButton(QString::fromUtf8(key))),
                          Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // After a case: the project and the grid as drawn, the stored drawing in
    // step with the rows; a case that changed them leaves the saved project
    // reopened for the next.
    void expectRowsAsDrawn()
    {
        const QString now = shown();
        EXPECT_EQ(now, drawn);
        EXPECT_EQ(storedDrawingFaults(), QStringList());
        if (now != drawn) {
            ASSERT_NO_FATAL_FAILURE(reopen());
        }
    }

    struct Way
    {
        const char *name;
        std::function<void()> act;
    };

    // Every way of giving the paste command.
    std::vector<Way> pasteCommands()
    {
        return {
            {"Ctrl+V", [this] { key(Qt::Key_V, Qt::ControlModifier); }},
            {"Shift+Insert", [this] { key(Qt::Key_Insert, Qt::ShiftModifier); }},
            {"toolbar 貼付", [this] { clickToolbarButton("EditPaste"); }},
            {"Edit menu 貼り付け", [this] { chooseFromEditMenu(form->mnuEditPaste); }},
            {"pop-up 貼り付け", [this] { chooseFromPopup(form->mnuPopupPaste); }},
            {"貼り付け run while its item was enabled", [this] { form->mnuEditPaste_Click(); }},
        };
    }

    // The ways of picking whole rows with the mouse on the row headers.
    std::vector<Way> rowSelections()
    {
        return {
            {"row header 1", [this] { clickRowHeader(1); }},
            {"row header 1, Shift+row header 5",
             [this] {
                 clickRowHeader(1);
                 clickRowHeader(5, Qt::ShiftModifier);
             }},
            {"row header 2, Ctrl+row header 4",
             [this] {
                 clickRowHeader(2);
                 clickRowHeader(4, Qt::ControlModifier);
             }},
            {"a drag along the row headers 3 to 6",
             [this] {
                 QWidget *headers = grid->view()->verticalHeader()->viewport();
                 QTest::mousePress(headers, Qt::LeftButton, {}, rowHeaderCentre(3));
                 for (int32_t row = 4; row <= 6; ++row)
                     QTest::mouseMove(headers, rowHeaderCentre(row));
                 QTest::mouseRelease(headers, Qt::LeftButton, {}, rowHeaderCentre(6));
             }},
            {"the row header of the active cell's row 3",
             [this] {
                 clickCell(C::Fuuryou, 3);
                 clickRowHeader(3);
             }},
            {"a right click on row header 2, the pop-up closed",
             [this] {
                 clickRowHeader(2, {}, Qt::RightButton);
                 form->mnuPopup->hide();
                 showProject();
             }},
        };
    }

    // Makes xclip, another program on this X display, own the clipboard
    // with `text`, and waits until this window reads the text there.
    void ownClipboardElsewhere(QProcess &owner, const QString &text)
    {
        owner.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                              QStringLiteral("-i"), QStringLiteral("-quiet")});
        ASSERT_TRUE(owner.waitForStarted(60000));
        owner.write(text.toUtf8());
        owner.closeWriteChannel();
        QClipboard *clipboard = QGuiApplication::clipboard();
        const QDeadlineTimer hangGuard(120000);
        while (clipboard->text() != text && !hangGuard.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        ASSERT_EQ(clipboard->text(), text);
        ASSERT_FALSE(clipboard->ownsClipboard());
    }

    // The user's way on the real X display where xclip owns the clipboard:
    // the program's buffer holds a cell, another program's row text is on
    // the clipboard, rows are picked by their headers, and the paste is
    // given every way; then a block of cells takes the text.
    void pasteTextOfAnotherProgram()
    {
        QProcess oneRow;
        QProcess twoRows;
        const auto end = qScopeGuard([&] {
            for (QProcess *owner : {&oneRow, &twoRows}) {
                owner->kill();
                owner->waitForFinished(30000);
            }
        });
        clickCell(C::Fuuryou, 2);
        key(Qt::Key_C, Qt::ControlModifier);
        ASSERT_EQ(form->clsesKeitouMeisai->BufType(), 0) << "a cell is copied";

        const struct
        {
            const char *text;
            QProcess *owner;
            QString rows;
            Way pick;
        } cases[] = {
            {"one row's text",
             &oneRow,
             kDuctRowText,
             {"a cell of row 10, then row header 5",
              [this] {
                  clickCell(C::Name, 10);
                  clickRowHeader(5);
              }}},
            {"two rows' text",
             &twoRows,
             kDuctRowText + kBendRowText,
             {"a cell of row 10, row header 5, Shift+row header 6",
              [this] {
                  clickCell(C::Name, 10);
                  clickRowHeader(5);
                  clickRowHeader(6, Qt::ShiftModifier);
              }}},
        };
        for (const auto &c : cases) {
            ASSERT_NO_FATAL_FAILURE(ownClipboardElsewhere(*c.owner, c.rows));
            for (const Way &command : pasteCommands()) {
                SCOPED_TRACE(std::string(c.text) + ", " + c.pick.name + ", " + command.name);
                c.pick.act();
                ASSERT_LT(grid->SelBlockCol2(), 0) << "whole rows are selected";
                EXPECT_FALSE(form->mnuEditPaste->isEnabled());
                command.act();
                ASSERT_NO_FATAL_FAILURE(expectRowsAsDrawn());
            }
        }

        // The cells of rows 5 and 6 take the sizes of the two rows' text
        // (the clipboard still holds it), not its types.
        const int32_t types[] = {b->KyokubuTeikouBangou(1, 5), b->KyokubuTeikouBangou(1, 6)};
        clickCell(C::Fuuryou, 5);
        grid->SetSelection(C::KukanStart, 5, C::Bikou, 6);
        ASSERT_TRUE(form->mnuEditPaste->isEnabled());
        key(Qt::Key_V, Qt::ControlModifier);
        for (int32_t M : {5, 6}) {
            EXPECT_EQ(b->KyokubuTeikouBangou(1, M), types[M - 5]) << M;
            EXPECT_EQ(b->Fuuryou(1, M), 2000) << M;
            EXPECT_EQ(cell(C::Fuuryou, M), QStringLiteral("2,000")) << M;
        }
        EXPECT_EQ(storedDrawingFaults(), QStringList());
    }

    QString path;
    QString drawn;
};

// Without this, rows picked by their headers left 切り取り and 削除 enabled
// (the command states were those of the cell before the header click, or
// before a Shift click or a drag), so Ctrl+X or the Delete key took the rows
// out of the project while the drawing still named them: the grid emptied,
// the total went to 0.00, and the rows after a deleted one moved up under
// objects that named others. The commands themselves cut or deleted the
// rows whenever they were reached with whole rows selected.
TEST_F(DrawnRows, WholeRowsAreNeitherCutNorDeletedHoweverTheCommandIsGiven)
{
    const Way commands[] = {
        {"Edit menu 切り取り", [this] { chooseFromEditMenu(form->mnuEditCut); }},
        {"Edit menu 削除", [this] { chooseFromEditMenu(form->mnuEditDelete); }},
        {"toolbar 切取", [this] { clickToolbarButton("EditCut"); }},
        {"toolbar 削除", [this] { clickToolbarButton("EditDelete"); }},
        {"Ctrl+X", [this] { key(Qt::Key_X, Qt::ControlModifier); }},
        {"Delete", [this] { key(Qt::Key_Delete); }},
        {"pop-up 切り取り", [this] { chooseFromPopup(form->mnuPopupCut); }},
        {"pop-up 削除", [this] { chooseFromPopup(form->mnuPopupDelete); }},
        {"切り取り run while its item was enabled", [this] { form->mnuEditCut_Click(); }},
        {"削除 run while its item was enabled", [this] { form->mnuEditDelete_Click(); }},
    };
    for (const Way &selection : rowSelections()) {
        for (const Way &command : commands) {
            SCOPED_TRACE(std::string(selection.name) + ", " + command.name);
            clickCell(C::Name, 10);
            selection.act();
            ASSERT_LT(grid->SelBlockCol2(), 0) << "whole rows are selected";
            EXPECT_FALSE(form->mnuEditCut->isEnabled());
            EXPECT_FALSE(form->mnuEditDelete->isEnabled());
            EXPECT_TRUE(form->mnuEditCopy->isEnabled());
            command.act();
            // Any question or message would have failed the case (none is
            // scripted).
            ASSERT_NO_FATAL_FAILURE(expectRowsAsDrawn());
        }
    }
}

// Without this, the paste command reached with rows copied by 局部抵抗（行）
// コピー pasted them into the drawn system as whole rows, over the selected
// rows or in front of the active cell's row, and the insert command opened
// an empty row: their items were disabled, but the commands themselves did
// not refuse, and the rows the drawing names were renumbered.
TEST_F(DrawnRows, WholeRowsAreNeitherPastedNorInsertedHoweverTheCommandIsGiven)
{
    const Way targets[] = {
        {"row headers 5 and 6",
         [this] {
             clickRowHeader(5);
             clickRowHeader(6, Qt::ShiftModifier);
         }},
        {"the cell of row 5", [this] { clickCell(C::Name, 5); }},
    };
    const Way commands[] = {
        {"Ctrl+V", [this] { key(Qt::Key_V, Qt::ControlModifier); }},
        {"toolbar 貼付", [this] { clickToolbarButton("EditPaste"); }},
        {"pop-up 貼り付け", [this] { chooseFromPopup(form->mnuPopupPaste); }},
        {"貼り付け run while its item was enabled", [this] { form->mnuEditPaste_Click(); }},
        {"Shift+Insert", [this] { key(Qt::Key_Insert, Qt::ShiftModifier); }},
        {"toolbar 行挿入", [this] { clickToolbarButton("EditInsert"); }},
        {"行挿入 run while its item was enabled", [this] { form->mnuEditInsert_Click(); }},
    };
    for (const Way &target : targets) {
        for (const Way &command : commands) {
            SCOPED_TRACE(std::string(target.name) + ", " + command.name);
            clickCell(C::Name, 2);
            clickRowHeader(2);
            clickRowHeader(3, Qt::ShiftModifier);
            form->mnuEditRowCopy->trigger();
            ASSERT_EQ(form->clsesKeitouMeisai->BufType(), 1) << "the rows are copied";
            target.act();
            EXPECT_FALSE(form->mnuEditPaste->isEnabled());
            EXPECT_FALSE(form->mnuEditInsert->isEnabled());
            command.act();
            ASSERT_NO_FATAL_FAILURE(expectRowsAsDrawn());
        }
    }
}

// Without this, text of whole rows that another program (or another window
// of this one) put on the clipboard was pasted over rows picked by their
// headers as a block of cells: 貼付 was enabled by the cell active before the
// header click, and the paste overwrote every cell, so that a bend the
// drawing names became a duct without a question and the total changed.
// Whatever the program's buffer and the clipboard hold, the paste command is
// off while whole rows are picked, and refuses when it is reached anyway.
TEST_F(DrawnRows, WholeRowsTakeNoPasteFromAnySourceHoweverTheCommandIsGiven)
{
    const Way buffers[] = {
        {"a cell copied",
         [this] {
             clickCell(C::Fuuryou, 2);
             key(Qt::Key_C, Qt::ControlModifier);
         }},
        {"rows copied",
         [this] {
             clickCell(C::Name, 2);
             clickRowHeader(2);
             clickRowHeader(3, Qt::ShiftModifier);
             form->mnuEditRowCopy->trigger();
         }},
        {"the buffer empty", [this] { form->clsesKeitouMeisai->Clear(); }},
    };
    const Way clipboards[] = {
        {"a row's text on the clipboard", [] { QGuiApplication::clipboard()->setText(kDuctRowText); }},
        {"two rows' text on the clipboard",
         [] { QGuiApplication::clipboard()->setText(kDuctRowText + kBendRowText); }},
        {"the clipboard empty", [] { QGuiApplication::clipboard()->clear(); }},
    };
    for (const Way &selection : rowSelections()) {
        for (const Way &buffer : buffers) {
            for (const Way &clipboard : clipboards) {
                for (const Way &command : pasteCommands()) {
                    SCOPED_TRACE(std::string(buffer.name) + ", " + clipboard.name + ", " + selection.name +
                                 ", " + command.name);
                    buffer.act();
                    clipboard.act();
                    clickCell(C::Name, 10);
                    selection.act();
                    ASSERT_LT(grid->SelBlockCol2(), 0) << "whole rows are selected";
                    EXPECT_FALSE(form->mnuEditPaste->isEnabled());
                    command.act();
                    ASSERT_NO_FATAL_FAILURE(expectRowsAsDrawn());
                }
            }
        }
    }
}

// Without this, in the real window on an X display, row text that another
// program owned on the clipboard (as a second window of this program leaves
// it after copying a table project's row by its header) was pasted over the
// rows picked by their headers, however the paste was given. The test runs
// again as a process of its own, its window on an Xvfb desktop where xclip
// owns the clipboard.
TEST_F(DrawnRows, RowTextAnotherProgramHoldsOnTheClipboardIsNotPastedOverWholeRows)
{
    if (qEnvironmentVariableIsSet("ZEL_TEST_DESKTOP_WINDOW")) {
        pasteTextOfAnotherProgram();
        return;
    }
    if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
        GTEST_SKIP() << "xclip is not installed";
    testsupport::XDesktop desktop;
    if (!desktop.lacking().isEmpty())
        GTEST_SKIP() << desktop.lacking().toStdString();
    QProcess window;
    QProcessEnvironment environment = desktop.environment();
    environment.insert(QStringLiteral("ZEL_TEST_DESKTOP_WINDOW"), QStringLiteral("1"));
    environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    window.setProcessEnvironment(environment);
    window.setProcessChannelMode(QProcess::MergedChannels);
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    window.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=%1.%2")
                      .arg(QString::fromLatin1(test->test_suite_name()), QString::fromLatin1(test->name()))});
    const auto end = qScopeGuard([&window] {
        window.kill();
        window.waitForFinished(30000);
    });
    ASSERT_TRUE(window.waitForFinished(600000)) << "hang guard";
    const std::string said = window.readAll().toStdString();
    EXPECT_EQ(window.exitStatus(), QProcess::NormalExit) << said;
    EXPECT_EQ(window.exitCode(), 0) << said;
    EXPECT_NE(said.find("[  PASSED  ] 1 test"), std::string::npos) << said;
}

// Without this, a block of cells pasted into a drawn system stored each
// cell as if it were typed, also where typing is refused: a type number
// pasted into a bend's type cell made it a duct without a question, while
// the drawing still drew a bend. The section marks and the type stay as the
// drawing made them; the sizes are stored as typed ones are.
TEST_F(DrawnRows, ABlockOfCellsTakesOnlyWhatTypingStoresThere)
{
    int32_t bend = 0;
    for (int32_t M : b->AllMeisaiBangou(1))
        if (bend == 0 && b->KyokubuTeikouMeisyou(1, M).contains(QStringLiteral("ベンド")))
            bend = M;
    ASSERT_GT(bend, 0) << "the drawing has a bend";
    const int32_t type = b->KyokubuTeikouBangou(1, bend);
    const struct
    {
        const char *cells;
        int32_t firstCol, lastCol;
        QString text;
        bool sizesStored;
    } cases[] = {
        {"the section marks and the type", C::KukanStart, C::Type, QStringLiteral("A\t\tB\t1\r\n"), false},
        {"the type", C::Type, C::Type, QStringLiteral("1"), false},
        {"the air volume, width and height", C::Fuuryou, C::Takasa, QStringLiteral("2000\t\t\t400\t300"),
         true},
        {"every cell of the row", C::KukanStart, C::Bikou, kDuctRowText, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cells);
        QGuiApplication::clipboard()->setText(c.text);
        clickCell(C::Fuuryou, bend);
        grid->SetSelection(c.firstCol, bend, c.lastCol, bend);
        form->mnuEditPaste_Click();
        EXPECT_EQ(b->KyokubuTeikouBangou(1, bend), type);
        EXPECT_EQ(cell(C::Type, bend).toInt(), type);
        EXPECT_EQ(storedDrawingFaults(), QStringList());
        if (c.sizesStored) {
            EXPECT_EQ(b->Fuuryou(1, bend), 2000);
            EXPECT_EQ(b->DakutoSunpou_Haba(1, bend), 400);
            EXPECT_EQ(b->DakutoSunpou_Takasa(1, bend), 300);
            EXPECT_EQ(cell(C::Fuuryou, bend), QStringLiteral("2,000"));
            ASSERT_NO_FATAL_FAILURE(reopen());
        } else {
            ASSERT_NO_FATAL_FAILURE(expectRowsAsDrawn());
        }
    }
}

// What the grid may change in a drawn system stays: a block of cells is cut,
// pasted back and deleted (by a key, the pop-up and the Edit menu), each
// cell as if typed, the rows and the drawing in step.
TEST_F(DrawnRows, ABlockOfCellsIsStillCutPastedAndDeleted)
{
    enter(C::Fuuryou, 2, QStringLiteral("400"));
    ASSERT_EQ(b->Fuuryou(1, 2), 400);
    const int32_t rows = b->MeisaiSuu(1);

    clickCell(C::Fuuryou, 2);
    ASSERT_TRUE(form->mnuEditCut->isEnabled());
    key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(b->Fuuryou(1, 2), 0);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("400\r\n"));

    clickCell(C::Fuuryou, 4);
    QTest::mouseClick(viewport(), Qt::RightButton, {}, cellCentre(C::Fuuryou, 2));
    choose(form->mnuPopup, form->mnuPopupPaste);
    EXPECT_EQ(b->Fuuryou(1, 2), 400);

    chooseFromEditMenu(form->mnuEditDelete);
    EXPECT_EQ(b->Fuuryou(1, 2), 0);

    EXPECT_EQ(b->MeisaiSuu(1), rows);
    EXPECT_EQ(storedDrawingFaults(), QStringList());
}

} // namespace
