// The print dialog and its output pipeline: the typical request end to end,
// the ratios applied while the dialog is open, the list's edits, the item
// boxes, cancelling, failed items, the working copy's name and the run's
// temporary files.
#include "PreviewCatcher.h"
#include "PrintDialogFixture.h"
#include "PrintQueue.h"
#include "common/FailingCommits.h"
#include "common/OrdinaryUser.h"
#include "common/ScopedTmpdir.h"
#include "common/StoredWholeOrNotAtAll.h"
#include "platform/dao/Database.h"

#include "output/OutputRunFiles.h"
#include "output/frmPrinting.h"
#include "output/workbook/WorkbookPrinter.h"
#include "platform/spread/Spread.h"
#include "platform/ui/Application.h"
#include "platform/ui/MsgBox.h"
#include "platform/win32/Shell.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStringList>
#include <QTabBar>
#include <QTest>
#include <QWindow>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace outputtest;

namespace {

const QString kQuestion = QStringLiteral("出力したExcelファイルを表示しますか?");

// The typical request: six systems, every item, "Excel出力..." writes one
// workbook with the cover, two calculation sheets and the check list; the
// template sheets of the items not chosen are gone, the file is offered for
// viewing and the run leaves no file behind.
TEST_F(PrintDialog, sixSystemsAndEveryItemGiveOneWorkbookWithTheRightSheets)
{
    makeSystems(6);
    openDialog();
    form->cmdPrintItemAllSelect_Click();
    EXPECT_FALSE(form->chkPrintItem[2]->isEnabled()) << "a table-type project has no diagrams";
    EXPECT_EQ(form->SelectedSystems(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
    ASSERT_TRUE(form->cmdExcelOut->isEnabled());
    {
        ui::ScriptGuard script(failOnUnexpected());
        script.expect(ui::Answer::save(destination, QStringLiteral("Excelファイルの保存")));
        script.expect(ui::Answer::msgBox(ui::vbYes, kQuestion));
        form->cmdExcelOut->click();
        const ui::Shown save = ui::script::shown().front();
        EXPECT_EQ(save.file.fileName, workName() + QStringLiteral(" 抵抗計算書"));
    }
    EXPECT_EQ(sheetsOf(destination),
              (QStringList{QStringLiteral("表紙"), QStringLiteral("抵抗計算書 1-5"), QStringLiteral("抵抗計算書 6"),
                           QStringLiteral("入力チェックリスト")}));
    EXPECT_EQ(opened, QStringList{destination});
    EXPECT_TRUE(form->Unloaded());
    EXPECT_EQ(runFilesLeft(), QStringList());
}

// A system's stored ratio is applied while the dialog is open and taken back
// when it closes, without touching the modified flag; the sheet shows the
// air volume with it.
TEST_F(PrintDialog, theStoredRatioAppliesOnlyWhileTheDialogIsOpen)
{
    makeSystems(1);
    b->setFuuryouHi(1, 1.2);
    // What the dialog stores when it closes, so that only the ratios could
    // change the flag.
    b->setOrientationID(0);
    b->setFontName(QString());
    b->setChanged(false);
    openDialog();
    EXPECT_DOUBLE_EQ(b->KeitouFuuryouHiritu(1), 1.2);
    EXPECT_FALSE(b->Changed());
    form->chkPrintItem[1]->setChecked(true);
    form->ss系統リスト->SetSelection(-1, 1, -1, 1);
    form->UpdateButtons();
    {
        ui::ScriptGuard script(failOnUnexpected());
        script.expect(ui::Answer::save(destination));
        script.expect(ui::Answer::msgBox(ui::vbNo, kQuestion));
        form->cmdExcelOut->click();
    }
    const xlsx::Workbook written = xlsx::readWorkbook(destination);
    ASSERT_EQ(written.sheets.size(), 1u);
    // #24 stands in column C of the first detail row.
    EXPECT_EQ(written.sheets[0].value(5, 2).toDouble(), 1200);
    EXPECT_DOUBLE_EQ(b->KeitouFuuryouHiritu(1), 1.0);
    EXPECT_FALSE(b->Changed());
}

// Typing into the list: a ratio asks before recalculating, a value out of
// range restores the old text without a word, the safety factor is stored as typed; the
// list shows the factor 1.0 that the totals hold (no total applies a stored
// factor), also for a new system, which stores 1.1.
TEST_F(PrintDialog, listEditsOfTheRatioAndTheSafetyFactor)
{
    makeSystems(1);
    b->setChanged(false);
    openDialog();
    EXPECT_DOUBLE_EQ(b->YoyuuKeisuu(1), 1.1);
    EXPECT_EQ(form->ss系統リスト->GetText(3, 1).trimmed(), QStringLiteral("1.0"));
    ui::ScriptGuard script(failOnUnexpected());
    typeIntoList(4, 1, QStringLiteral("10"));
    EXPECT_EQ(form->ss系統リスト->GetText(4, 1).trimmed(), QStringLiteral("1.00"));

    script.expect(ui::Answer::msgBox(ui::vbNo, QStringLiteral("この系統に対して、再計算処理を行ないます。")));
    typeIntoList(4, 1, QStringLiteral("1.2"));
    EXPECT_EQ(form->ss系統リスト->GetText(4, 1).trimmed(), QStringLiteral("1.00"));
    EXPECT_FALSE(b->Changed());

    script.expect(ui::Answer::msgBox(ui::vbYes, QStringLiteral("この系統に対して、再計算処理を行ないます。")));
    typeIntoList(4, 1, QStringLiteral("1.2"));
    EXPECT_DOUBLE_EQ(b->FuuryouHi(1), 1.2);
    EXPECT_DOUBLE_EQ(b->KeitouFuuryouHiritu(1), 1.2);
    EXPECT_TRUE(b->Changed());
    EXPECT_EQ(form->ss系統リスト->GetText(4, 1).trimmed(), QStringLiteral("1.20"));

    typeIntoList(3, 1, QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(b->YoyuuKeisuu(1), 2.0);
    EXPECT_EQ(form->ss系統リスト->GetText(3, 1).trimmed(), QStringLiteral("1.0"));
    typeIntoList(3, 1, QStringLiteral("12"));
    EXPECT_DOUBLE_EQ(b->YoyuuKeisuu(1), 2.0);
    EXPECT_EQ(form->ss系統リスト->GetText(3, 1).trimmed(), QStringLiteral("1.0"));
}

// Without this, a ratio or a safety factor whose write failed (a full or
// failing disk) was reported as a bare run-time error ("実行時エラー '61'"),
// and the list went on showing what was typed while the project kept the
// old value. The box says the edit was not stored, and the list shows what
// is.
TEST_F(PrintDialog, aListEditThatCannotBeStoredSaysSoAndShowsWhatTheProjectHolds)
{
    makeSystems(1);
    ScopedFailingCommits commits(*b);
    openDialog();
    ui::ScriptGuard script(failOnUnexpected());
    const struct
    {
        const char *name;
        int32_t col;
        QString typed;
        bool asks; // the ratio asks before it recalculates
        QString shown;
    } cases[] = {
        {"the ratio", 4, QStringLiteral("1.2"), true, QStringLiteral("1.00")},
        {"the safety factor", 3, QStringLiteral("2"), false, QStringLiteral("1.0")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = script.shown().size() + (c.asks ? 1 : 0);
        if (c.asks)
            script.expect(ui::Answer::msgBox(ui::vbYes, QStringLiteral("この系統に対して、再計算処理を行ないます。")));
        script.expect(ui::Answer::msgBox(ui::vbOK));
        commits.setFailing(true);
        typeIntoList(c.col, 1, c.typed);
        commits.setFailing(false);
        ASSERT_EQ(script.shown().size(), before + 1);
        expectToldNotStored(script.shown().back(), QStringLiteral("セルの内容の保存"));
        EXPECT_EQ(form->ss系統リスト->GetText(c.col, 1).trimmed(), c.shown);
    }
    EXPECT_DOUBLE_EQ(b->FuuryouHi(1), 1.0);
    EXPECT_DOUBLE_EQ(b->YoyuuKeisuu(1), 1.1);
}

// Without this, closing the dialog on a full disk showed a bare
// 「実行時エラー '61':」, and the dialog stayed open: 閉じる and Esc did
// nothing more, only the title bar's close box ended it. The box says that
// the print settings were not stored, and every way of closing closes.
TEST_F(PrintDialog, closingOnAFullDiskSaysTheSettingsWereNotStoredAndCloses)
{
    makeSystems(1);
    ScopedFailingCommits commits(*b);
    const struct
    {
        const char *name;
        std::function<void(frmInsatu &)> close;
    } endings[] = {
        {"閉じる", [](frmInsatu &dialog) { QTest::mouseClick(dialog.cmdClose, Qt::LeftButton); }},
        {"Esc", [](frmInsatu &dialog) { QTest::keyClick(dialog.txt件名, Qt::Key_Escape); }},
        {"the close box", [](frmInsatu &dialog) { dialog.windowHandle()->close(); }},
    };
    const QString stored = b->BukkenName();
    for (const auto &ending : endings) {
        SCOPED_TRACE(ending.name);
        openDialog();
        form->tabSheet->setCurrentIndex(1);
        form->txt件名->setText(QStringLiteral("新しい件名"));
        ui::ScriptGuard script(failOnUnexpected());
        script.expect(ui::Answer::msgBox(ui::vbOK));
        commits.setFailing(true);
        ending.close(*form);
        QApplication::processEvents();
        commits.setFailing(false);
        ASSERT_EQ(script.shown().size(), 1u);
        expectToldNotStored(script.shown().back(), QStringLiteral("印刷設定の保存"));
        EXPECT_FALSE(form->isVisible()) << "the dialog closed";
        EXPECT_EQ(b->BukkenName(), stored);
        EXPECT_FALSE(b->Database()->InTransaction());
    }
}

// An output button, and whether it asks for the workbook's file before its
// run.
struct OutputButton
{
    const char *name;
    QPushButton *frmInsatu::*button;
    bool asksForTheFile;
};

void PrintTo(const OutputButton &c, std::ostream *os)
{
    *os << c.name;
}

class OutputButtonsOnAFullDisk : public PrintDialog, public ::testing::WithParamInterface<OutputButton>
{
};

// Without this, an output button on a full disk showed a bare
// 「実行時エラー '61':」 before the output, which then went on with settings
// the project did not keep. The box says that the print settings were not
// stored; nothing is asked, run or written, and the dialog stays open with
// what the user chose, so that the same button, once the disk has room,
// stores it and starts the output.
TEST_P(OutputButtonsOnAFullDisk, SayTheSettingsWereNotStoredAndStartNoOutput)
{
    const OutputButton &c = GetParam();
    makeSystems(1);
    ScopedFailingCommits commits(*b);
    openDialog();
    form->cmdPrintItemAllSelect_Click();
    form->tabSheet->setCurrentIndex(1);
    form->txt件名->setText(QStringLiteral("新しい件名"));
    const QString stored = b->BukkenName();
    int runs = 0;
    // A run that starts is cancelled at once: that it starts is enough.
    QObject::connect(form.get(), &frmInsatu::RunStarted, form.get(), [&] {
        ++runs;
        form->Printing()->cmdCancel->click();
    });
    QPushButton *button = form.get()->*c.button;
    ASSERT_TRUE(button->isEnabled());
    {
        ui::ScriptGuard script(failOnUnexpected());
        script.expect(ui::Answer::msgBox(ui::vbOK));
        commits.setFailing(true);
        button->click();
        commits.setFailing(false);
        ASSERT_EQ(script.shown().size(), 1u);
        expectToldNotStored(script.shown().back(), QStringLiteral("印刷設定の保存"));
    }
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->Unloaded());
    EXPECT_FALSE(form->ReshowAfterRun());
    EXPECT_EQ(runFilesLeft(), QStringList());
    EXPECT_FALSE(QFile::exists(destination));
    EXPECT_EQ(b->BukkenName(), stored);
    EXPECT_FALSE(b->Database()->InTransaction());
    EXPECT_EQ(form->txt件名->text(), QStringLiteral("新しい件名"));

    ui::ScriptGuard script(failOnUnexpected());
    if (c.asksForTheFile)
        script.expect(ui::Answer::save(destination));
    button->click();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(b->BukkenName(), QStringLiteral("新しい件名"));
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, OutputButtonsOnAFullDisk,
    ::testing::Values(OutputButton{"Print", &frmInsatu::cmdPrint, false},
                      OutputButton{"Preview", &frmInsatu::cmdPreview, false},
                      OutputButton{"ExcelOut", &frmInsatu::cmdExcelOut, true},
                      OutputButton{"PrintAndExcelOut", &frmInsatu::cmdPrintAndExcelOut, true}),
    [](const ::testing::TestParamInfo<OutputButton> &c) { return std::string(c.param.name); });

// Notes every message box shown while the project's database is inside a
// transaction, for as long as it lives; the boxes are answered as before.
class BoxesInsideATransaction
{
public:
    BoxesInsideATransaction()
    {
        prompts().clear();
        previous() = ui::setMsgBoxPresenter(&present);
    }
    ~BoxesInsideATransaction() { ui::setMsgBoxPresenter(previous()); }
    BoxesInsideATransaction(const BoxesInsideATransaction &) = delete;
    BoxesInsideATransaction &operator=(const BoxesInsideATransaction &) = delete;

    static QStringList &prompts()
    {
        static QStringList shown;
        return shown;
    }

private:
    static ui::MsgBoxPresenter &previous()
    {
        static ui::MsgBoxPresenter presenter = nullptr;
        return presenter;
    }
    static int32_t present(const QString &prompt, int32_t buttons, const QString &title)
    {
        if (gBukkenData && gBukkenData->Database() && gBukkenData->Database()->InTransaction())
            prompts() << prompt;
        return previous()(prompt, buttons, title);
    }
};

// Makes the calculation of a row of the type fail: its symbol names a
// coefficient table that cannot be read (it has no index).
void breakTheCalculationOfType(clsBukkenData &b, int32_t type)
{
    const QString path = b.Database()->Name();
    b.CloseDatabase();
    {
        auto db = dao::Database::Open(path, true, false);
        dao::TableDef table;
        table.Name = QStringLiteral("局部抵抗係数_建設省_X1");
        dao::FieldDef field;
        field.Name = QStringLiteral("K1");
        field.Type = dao::dbDouble;
        table.Fields.push_back(field);
        db->CreateTable(table);
        auto rs = db->OpenTable(QStringLiteral("局部抵抗"));
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
            if (rs->value(QStringLiteral("RecNum")).toInt() != type)
                continue;
            rs->Edit();
            rs->setValue(QStringLiteral("KeisanKigou_Kensetusyou"), QStringLiteral("X1"));
            rs->Update();
        }
        rs->Close();
        db->Close();
    }
    b.OpenDatabase(path);
    b.RebuildCaches();
    b.setChanged(false);
}

// Without this, a recalculation that failed inside a change of the print
// dialog stored all or nothing showed its box while the change's
// transaction was still open, and then a second box said the change was not
// stored. One box, shown once the change is rolled back, names the row that
// failed and says that nothing was stored; the rows and the ratios are as
// before, and a ratio not stored is not applied.
TEST_F(PrintDialog, aRecalculationThatFailsInsideAChangeIsToldOnceTheChangeIsRolledBack)
{
    const QString question = QStringLiteral("この系統に対して、再計算処理を行ないます。");
    const struct
    {
        const char *name;
        double ratio; // the system's stored ratio
        QString what; // the change the box says was not stored
        int questions;
        std::function<void()> change;
    } cases[] = {
        {"a typed ratio", 1.0, QStringLiteral("セルの内容の保存"), 1,
         [this] { typeIntoList(4, 1, QStringLiteral("1.2")); }},
        {"a pasted ratio", 1.0, QStringLiteral("セルの内容の保存"), 1,
         [this] {
             QApplication::clipboard()->setText(QStringLiteral("1.2"));
             clickCell(4, 1);
             key(Qt::Key_V, Qt::ControlModifier);
         }},
        {"closing, which takes the ratio back", 1.2, QStringLiteral("印刷設定の保存"), 0,
         [this] { form->cmdClose->click(); }},
    };
    makeSystems(1);
    breakTheCalculationOfType(*b, kTestType);
    const auto rows = [this] {
        QStringList shown;
        for (int32_t M = 1; M <= 3; ++M)
            shown << QString::number(b->Fuusoku(1, M)) + QLatin1Char('/') + QString::number(b->Teikou(1, M));
        return shown.join(u' ') + QStringLiteral(" = ") + QString::number(b->KeitouTeikouKei(1));
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        b->setKyokubuTeikouBangou(1, 3, kRoundDuct);
        b->setFuuryouHi(1, c.ratio);
        b->setChanged(false);
        openDialog();
        // The row that fails comes after two that are recalculated first.
        b->setKyokubuTeikouBangou(1, 3, kTestType);
        b->setChanged(false);
        const QString before = rows();
        ui::ScriptGuard script(failOnUnexpected());
        for (int i = 0; i < c.questions; ++i)
            script.expect(ui::Answer::msgBox(ui::vbYes, question));
        script.expect(ui::Answer::msgBox(ui::vbOK));
        {
            const BoxesInsideATransaction inside;
            c.change();
            QApplication::processEvents();
            // The recalculation question of a paste is asked inside the
            // paste's change; no error is told there.
            EXPECT_EQ(inside.prompts().filter(QStringLiteral("エラー")), QStringList())
                << "error boxes shown inside a transaction";
        }
        ASSERT_EQ(script.shown().size(), size_t(c.questions) + 1);
        const ui::Shown told = script.shown().back();
        expectToldNotStored(told, c.what);
        EXPECT_TRUE(
            told.prompt.contains(QStringLiteral("系統No.1 明細行 No.3 の再計算中にエラーが発生しました。")))
            << told.prompt.toStdString();
        EXPECT_FALSE(b->Database()->InTransaction());
        EXPECT_EQ(rows(), before);
        EXPECT_DOUBLE_EQ(b->FuuryouHi(1), c.ratio);
        // Calculated with the stored ratio while the dialog is open, with
        // none once it closed.
        EXPECT_DOUBLE_EQ(b->KeitouFuuryouHiritu(1), form->Unloaded() ? 1.0 : c.ratio);
        EXPECT_FALSE(b->Changed());
        form.reset();
    }
}

// Without this, a recalculation that failed as the dialog applied a stored
// ratio showed a box of its own and then went on as a bare run-time error:
// two boxes for one failure. The error leaves with the row it names and is
// told once.
TEST_F(PrintDialog, aRecalculationThatFailsAsTheDialogOpensIsToldOnce)
{
    makeSystems(1);
    breakTheCalculationOfType(*b, kTestType);
    b->setKyokubuTeikouBangou(1, 3, kTestType);
    b->setFuuryouHi(1, 1.2);
    ui::ScriptGuard script(failOnUnexpected());
    script.expect(ui::Answer::msgBox(ui::vbOK));
    ui::guarded([this] { openDialog(); })();
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_TRUE(script.shown().back().prompt.startsWith(
        QStringLiteral("系統No.1 明細行 No.3 の再計算中にエラーが発生しました。\n")))
        << script.shown().back().prompt.toStdString();
    EXPECT_FALSE(b->Database()->InTransaction());
}

// A command over a block of the list, run on a disk that is full at once or
// fills after one more commit.
struct ListCommand
{
    const char *name;
    QString what;      // the operation the box names when it was not stored
    QString clipboard; // what a paste pastes
    int32_t col;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int questions;     // recalculation questions it asks, answered はい
    QString after;     // the two systems' safety factors and ratios once stored
};

using ListOnAFullDisk = OnAFullDisk<ListCommand>;

void PrintTo(const ListOnAFullDisk &c, std::ostream *os)
{
    *os << c.command.name << " after " << c.commitsStored << " commits";
}

class ListCommandsOnAFullDisk : public PrintDialog, public ::testing::WithParamInterface<ListOnAFullDisk>
{
protected:
    QString systems() const
    {
        QStringList shown;
        for (int32_t K = 1; K <= 2; ++K)
            shown << QString::number(b->YoyuuKeisuu(K)) + QLatin1Char('/') + QString::number(b->FuuryouHi(K));
        return shown.join(u' ');
    }
};

// Without this, a cut, paste or delete of a block of the list on a disk that
// filled part way stored the first cells and refused the next, and the box
// said that the change was not stored while part of it was. The block is
// stored whole or not at all, the box says which, and the list shows what
// the project holds.
TEST_P(ListCommandsOnAFullDisk, AreStoredWholeOrToldAsNotStoredWithTheListShowingWhatIs)
{
    const ListOnAFullDisk &c = GetParam();
    makeSystems(2);
    ScopedFailingCommits commits(*b);
    openDialog();
    const QString before = systems();
    ASSERT_EQ(before, QStringLiteral("1.1/1 1.1/1"));
    b->setChanged(false);
    ui::ScriptGuard script(failOnUnexpected());
    for (int i = 0; i < c.command.questions; ++i)
        script.expect(
            ui::Answer::msgBox(ui::vbYes, QStringLiteral("この系統に対して、再計算処理を行ないます。")));
    const bool stored = c.commitsStored > 0;
    if (!stored)
        script.expect(ui::Answer::msgBox(ui::vbOK, c.command.what));
    if (!c.command.clipboard.isEmpty())
        QApplication::clipboard()->setText(c.command.clipboard);
    clickCell(c.command.col, 1);
    form->ss系統リスト->SetSelection(c.command.col, 1, c.command.col, 2);
    commits.setFailingAfter(c.commitsStored);
    key(c.command.key, c.command.modifiers);
    commits.setFailing(false);

    expectStoredWholeOrNotAtAll(stored, script, c.command.what, systems(), c.command.after, before,
                                b->Changed());
    for (int32_t K = 1; K <= 2; ++K)
        EXPECT_EQ(form->ss系統リスト->GetText(4, K).trimmed(), QString::number(b->FuuryouHi(K), 'f', 2)) << K;
}

std::vector<ListOnAFullDisk> listOnAFullDisk()
{
    const ListCommand commands[] = {
        {"PasteTwoSafetyFactors", QStringLiteral("貼り付け"), QStringLiteral("2\r\n3"), 3, Qt::Key_V,
         Qt::ControlModifier, 0, QStringLiteral("2/1 3/1")},
        {"CutTwoSafetyFactors", QStringLiteral("切り取り"), QString(), 3, Qt::Key_X, Qt::ControlModifier, 0,
         QStringLiteral("0/1 0/1")},
        {"DeleteTwoSafetyFactors", QStringLiteral("削除"), QString(), 3, Qt::Key_Delete, Qt::NoModifier, 0,
         QStringLiteral("0/1 0/1")},
        {"PasteTwoRatios", QStringLiteral("貼り付け"), QStringLiteral("1.2\r\n1.5"), 4, Qt::Key_V,
         Qt::ControlModifier, 2, QStringLiteral("1.1/1.2 1.1/1.5")},
    };
    return onFullDisks(commands);
}

INSTANTIATE_TEST_SUITE_P(Commands, ListCommandsOnAFullDisk, ::testing::ValuesIn(listOnAFullDisk()),
                         fullDiskName<ListCommand>);

// Catches a cell that held 5 bytes: "１．５" kept "１．", which read as 1,
// and 1 was stored as the ratio. Each cell takes its longest value, typed
// in full-width or in plain characters.
TEST_F(PrintDialog, theListTakesItsLongestValuesTypedInFullWidth)
{
    makeSystems(1);
    openDialog();
    const struct
    {
        const char *typed;
        int32_t col;
        bool asks; // the ratio asks before it recalculates
        double stored;
    } cases[] = {
        {"１．５", 4, true, 1.5},
        {"９．９９", 4, true, 9.99},
        {"1.25", 4, true, 1.25},
        {"２．５", 3, false, 2.5},
        {"９．９", 3, false, 9.9},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        ui::ScriptGuard script(failOnUnexpected());
        if (c.asks)
            script.expect(ui::Answer::msgBox(ui::vbYes, QStringLiteral("この系統に対して、再計算処理を行ないます。")));
        typeIntoList(c.col, 1, QString::fromUtf8(c.typed));
        EXPECT_DOUBLE_EQ(c.col == 4 ? b->FuuryouHi(1) : b->YoyuuKeisuu(1), c.stored);
    }
}

// A ratio or factor pasted into the list, into the open cell (F2, Ctrl+A,
// Ctrl+V) or over the cell, is read as typed: full-width digits and point
// are numbers. A text that is no number of the column is refused with the
// list of refused values, and the cell keeps its value. Without this the
// cell took "1.5倍" or "１．５ " whole and the commit read its leading
// number, or a number cut at the cell's bytes.
TEST_F(PrintDialog, numbersPastedIntoTheListAreReadAsTypedOrRefused)
{
    makeSystems(1);
    openDialog();
    const struct
    {
        const char *name;
        QString pasted;
        bool intoTheEditor; // else over the cell (the list's Ctrl+V)
        double stored;      // 0: refused, the ratio stays
    } cases[] = {
        {"full-width into the editor", QStringLiteral("１．５ "), true, 1.5},
        {"full-width over the cell", QStringLiteral("１．２５"), false, 1.25},
        {"with a unit, into the editor", QStringLiteral("1.5倍"), true, 0},
        {"a second point, over the cell", QStringLiteral("1.2.5"), false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const double before = b->FuuryouHi(1);
        const QString shown = form->ss系統リスト->GetText(4, 1);
        ui::ScriptGuard script(failOnUnexpected());
        if (c.stored == 0)
            script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("1 行 4 列: 「%1」").arg(c.pasted)));
        else
            script.expect(ui::Answer::msgBox(ui::vbYes, QStringLiteral("この系統に対して、再計算処理を行ないます。")));
        QApplication::clipboard()->setText(c.pasted);
        clickCell(4, 1);
        if (c.intoTheEditor) {
            key(Qt::Key_F2);
            key(Qt::Key_A, Qt::ControlModifier);
            key(Qt::Key_V, Qt::ControlModifier);
            key(Qt::Key_Return);
        } else {
            key(Qt::Key_V, Qt::ControlModifier);
        }
        EXPECT_DOUBLE_EQ(b->FuuryouHi(1), c.stored == 0 ? before : c.stored);
        if (c.stored == 0) {
            EXPECT_EQ(form->ss系統リスト->GetText(4, 1), shown);
        }
    }
}

// One paste is one message: a block of two ratios onto the list's only
// system, the first beyond the column's range, was told in two boxes, 「こ
// れ以上追加できません。」 and then the range.
TEST_F(PrintDialog, onePasteOfABlockIsToldInOneMessage)
{
    makeSystems(1);
    openDialog();
    const double ratio = b->FuuryouHi(1);
    ui::ScriptGuard script(failOnUnexpected());
    script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("これ以上追加できません。")));
    QApplication::clipboard()->setText(QStringLiteral("10\r\n1.5\r\n"));
    clickCell(4, 1);
    key(Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();

    ASSERT_EQ(script.shown().size(), 1u) << "one box for the paste";
    const QString told = script.shown().back().prompt;
    EXPECT_TRUE(told.contains(QStringLiteral("1 行 4 列: 「10」"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("範囲の外にあるため"))) << told.toStdString();
    EXPECT_DOUBLE_EQ(b->FuuryouHi(1), ratio);
}

// A value out of its column's range: typed, the cell gets its previous
// text back without a word when the edit ends; pasted, over the cell or into
// the open cell, it is refused at once with the column's range. Either way
// nothing is stored and no question is asked.
TEST_F(PrintDialog, aValueOutOfRangeTypedIsPutBackSilentlyAndPastedIsRefusedWithTheRange)
{
    makeSystems(1);
    openDialog();
    enum class Entry { Typed, PastedOverTheCell, PastedIntoTheEditor };
    const struct
    {
        const char *name;
        int32_t col;
        QString value;
        Entry entry;
        QString told; // empty: nothing is said
    } cases[] = {
        {"ratio 10 typed", 4, QStringLiteral("10"), Entry::Typed, QString()},
        {"ratio 9.999 typed, 10.00 in the column's format", 4, QStringLiteral("9.999"), Entry::Typed,
         QString()},
        {"safety factor 20 typed", 3, QStringLiteral("20"), Entry::Typed, QString()},
        {"ratio 10 pasted over the cell", 4, QStringLiteral("10"), Entry::PastedOverTheCell,
         QStringLiteral("（0～9.99）")},
        {"safety factor 20 pasted over the cell", 3, QStringLiteral("20"), Entry::PastedOverTheCell,
         QStringLiteral("（0～9.9）")},
        {"ratio 10 pasted into the open cell", 4, QStringLiteral("10"), Entry::PastedIntoTheEditor,
         QStringLiteral("入力値が範囲外です。0～9.99の範囲で入力してください。")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const double ratio = b->FuuryouHi(1);
        const double factor = b->YoyuuKeisuu(1);
        const QString shown = form->ss系統リスト->GetText(c.col, 1);
        ui::ScriptGuard script(failOnUnexpected());
        if (!c.told.isEmpty())
            script.expect(ui::Answer::msgBox(ui::vbOK, c.told));
        switch (c.entry) {
        case Entry::Typed:
            typeIntoList(c.col, 1, c.value);
            break;
        case Entry::PastedOverTheCell:
            QApplication::clipboard()->setText(c.value);
            clickCell(c.col, 1);
            key(Qt::Key_V, Qt::ControlModifier);
            break;
        case Entry::PastedIntoTheEditor:
            QApplication::clipboard()->setText(c.value);
            clickCell(c.col, 1);
            key(Qt::Key_F2);
            key(Qt::Key_A, Qt::ControlModifier);
            key(Qt::Key_V, Qt::ControlModifier);
            key(Qt::Key_Return);
            break;
        }
        EXPECT_EQ(script.shown().size(), c.told.isEmpty() ? 0u : 1u);
        EXPECT_EQ(form->ss系統リスト->GetText(c.col, 1), shown);
        EXPECT_DOUBLE_EQ(b->FuuryouHi(1), ratio);
        EXPECT_DOUBLE_EQ(b->YoyuuKeisuu(1), factor);
    }
}

// The drawing item is offered for drawing-based projects only, also by
// "全て選択"; the output buttons need the cover or an item and systems.
TEST_F(PrintDialog, itemBoxesAndOutputButtonsFollowTheListAndTheProjectKind)
{
    openDialog();
    EXPECT_FALSE(form->ss系統リスト->isEnabled());
    EXPECT_TRUE(form->chkPrintItem[0]->isEnabled());
    for (int i : {1, 2, 3})
        EXPECT_FALSE(form->chkPrintItem[size_t(i)]->isEnabled()) << i;
    EXPECT_FALSE(form->cmdPrint->isEnabled());
    form->chkPrintItem[0]->click();
    EXPECT_TRUE(form->cmdPrint->isEnabled());
    form->Unload();

    makeSystems(2);
    openDialog();
    form->cmdPrintItemAllSelect_Click();
    EXPECT_FALSE(form->chkPrintItem[2]->isChecked());
    EXPECT_FALSE(form->cmdPrintItemAllSelect->isEnabled());
    form->cmdPrintItemAllDeSelect_Click();
    form->chkPrintItem[1]->click();
    EXPECT_FALSE(form->cmdExcelOut->isEnabled()) << "no system chosen";
    form->ss系統リスト->SetSelection(-1, 2, -1, 2);
    form->UpdateButtons();
    EXPECT_TRUE(form->cmdExcelOut->isEnabled());
    EXPECT_EQ(form->SelectedSystems(), std::vector<int32_t>{2});
}

// Cancelling the save dialog leaves the dialog open with no file and no
// question; cancelling in the progress window stops before the next item and
// produces nothing.
TEST_F(PrintDialog, cancelLeavesNoFileAndAsksNothing)
{
    makeSystems(2);
    openDialog();
    form->cmdPrintItemAllSelect_Click();
    {
        ui::ScriptGuard script(failOnUnexpected());
        script.expect(ui::Answer::cancel(ui::DialogKind::Save));
        form->cmdExcelOut->click();
    }
    EXPECT_FALSE(form->Unloaded());
    EXPECT_FALSE(QFile::exists(destination));

    QStringList ran;
    QObject::connect(form.get(), &frmInsatu::RunStarted, form.get(), [&] {
        QObject::connect(form->PrintItems(), &clsPrintItems::Progress, form.get(), [&](const QString &name, int32_t) {
            ran << name;
            if (name == u"抵抗計算書")
                form->Printing()->cmdCancel->click();
        });
    });
    {
        ui::ScriptGuard script(failOnUnexpected());
        script.expect(ui::Answer::save(destination));
        form->cmdExcelOut->click();
    }
    EXPECT_EQ(ran, (QStringList{QStringLiteral("表紙"), QStringLiteral("抵抗計算書")}));
    EXPECT_FALSE(QFile::exists(destination));
    EXPECT_TRUE(form->Unloaded());
    EXPECT_EQ(runFilesLeft(), QStringList());
}

// An item that fails is reported and the others still run; the workbook is
// saved for the user to look at, but not offered as a finished output.
TEST_F(PrintDialog, aFailedItemIsReportedAndTheRestIsKeptWithoutTheQuestion)
{
    makeSystems(1);
    // A template whose cover sheet is missing.
    xlsx::Workbook design = xlsx::readWorkbook(QString::fromUtf8(ZEL_TEMPLATE_FILE));
    design.sheets.erase(design.sheets.begin());
    frmInsatu::TemplateFolder = testsupport::makeTempFolder(QStringLiteral("template"));
    xlsx::writeWorkbook(design, frmInsatu::TemplateFolder + frmInsatu::TemplateFileName);
    openDialog();
    form->cmdPrintItemAllSelect_Click();
    {
        ui::ScriptGuard script(failOnUnexpected());
        script.expect(ui::Answer::save(destination));
        script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("発生場所: [表紙].SetData()")));
        form->cmdExcelOut->click();
    }
    EXPECT_EQ(sheetsOf(destination),
              (QStringList{QStringLiteral("抵抗計算書 1"), QStringLiteral("入力チェックリスト")}));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(runFilesLeft(), QStringList());
}

// The working copy takes the next free name when its name is taken, and is
// gone after the run; a missing template is reported before anything runs.
TEST_F(PrintDialog, theWorkingCopyAvoidsATakenNameAndAMissingTemplateIsReported)
{
    makeSystems(1);
    QDir().mkpath(OutputRunFiles::Folder());
    const QString taken = OutputRunFiles::Folder() + workName() + QStringLiteral(" 抵抗計算書.xlsx");
    QFile file(taken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    openDialog();
    form->cmdPrintItemAllSelect_Click();
    QStringList during;
    QObject::connect(form.get(), &frmInsatu::RunStarted, form.get(), [&] { during = runFilesLeft(); });
    {
        ui::ScriptGuard script(failOnUnexpected());
        script.expect(ui::Answer::save(destination));
        script.expect(ui::Answer::msgBox(ui::vbNo, kQuestion));
        form->cmdExcelOut->click();
    }
    EXPECT_TRUE(during.contains(workName() + QStringLiteral(" 抵抗計算書(2).xlsx"))) << during.join(u',').toStdString();
    EXPECT_EQ(runFilesLeft(), QStringList{workName() + QStringLiteral(" 抵抗計算書.xlsx")});

    frmInsatu::TemplateFolder = testsupport::makeTempFolder(QStringLiteral("empty"));
    openDialog();
    form->cmdPrintItemAllSelect_Click();
    ui::ScriptGuard script(failOnUnexpected());
    script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("が存在しません。\n\nファイルを確認して下さい。")));
    form->cmdPrint->click();
    EXPECT_FALSE(form->Unloaded());
}

// Without this (a mend), an output run made its work files in "ZelOutput/"
// of a TMPDIR of the user's own that others could list (0755), the working
// copy of the template with the template's mode (0644): another user copied
// the whole exported workbook from there while the run went on. The run's
// folder is the user's alone (0700) in a working folder only the user can
// list, also when an older version left "ZelOutput/" open to others (0755),
// and each work file is 0600 from its first byte: the other user ("nobody";
// the test is the superuser) opens none of them and lists neither folder.
TEST_F(PrintDialog, anotherUserReadsNothingOfAnOutputRun)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a second user takes root";
    makeSystems(1);
    const auto modeOf = [](const QString &path) {
        struct stat st;
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    for (const bool leftOpen : {false, true}) {
        SCOPED_TRACE(leftOpen ? "an output folder an older version left 0755"
                              : "an output folder made by the run");
        const ScopedTmpdir tmpdir("output", 0755);
        ASSERT_TRUE(tmpdir.made());
        // The project's working database stays in the fixture's folder,
        // which is the working folder again after the case.
        const auto restoreFolder =
            qScopeGuard([fixtures = modPublic::TempFolder] { modPublic::TempFolder = fixtures; });
        modPublic::TempFolder.clear();
        const QString working = modPublic::CheckedTempFolder();
        ASSERT_TRUE(working.startsWith(tmpdir.path()));
        if (leftOpen) {
            const QByteArray older = QFile::encodeName(working + QStringLiteral("ZelOutput"));
            ASSERT_EQ(::mkdir(older.constData(), 0755), 0);
            ASSERT_EQ(::chmod(older.constData(), 0755), 0);
        }
        openDialog();
        form->cmdPrintItemAllSelect_Click();
        QStringList files;
        QStringList open;
        int othersOpened = -1;
        QObject::connect(form.get(), &frmInsatu::RunStarted, form.get(), [&] {
            const QString runFolder = OutputRunFiles::Folder();
            for (const QString &name : QDir(runFolder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
                files << runFolder + name;
                if (modeOf(runFolder + name) != 0600)
                    open << name;
            }
            for (const QString &path : {runFolder, modPublic::TempFolder})
                if (modeOf(path) != 0700)
                    open << path;
            othersOpened = testsupport::inChildProcessAsOrdinaryUser([&] {
                int count = 0;
                for (const QString &path : files + QStringList{runFolder, modPublic::TempFolder}) {
                    const int fd =
                        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
                    if (fd >= 0) {
                        ++count;
                        ::close(fd);
                    }
                }
                return count;
            });
        });
        {
            ui::ScriptGuard script(failOnUnexpected());
            script.expect(ui::Answer::save(destination));
            script.expect(ui::Answer::msgBox(ui::vbNo, kQuestion));
            form->cmdExcelOut->click();
        }
        EXPECT_TRUE(QFile::exists(destination));
        EXPECT_FALSE(files.isEmpty());
        EXPECT_EQ(open, QStringList());
        EXPECT_EQ(othersOpened, 0)
            << "the number of work files and folders the other user opened; 99: not that user";
        QFile::remove(destination);
    }
}

// The preview shows the pages and brings the dialog back; printing sends
// them to the chosen printer (here the PDF printer, which asks for its
// file); neither writes a destination.
TEST_F(PrintDialog, previewComesBackAndPrintGoesToThePrinter)
{
    makeSystems(6);
    int previewPages = 0;
    PreviewCatcher catcher([&](PrintPreviewWindow &window) { previewPages = window.pageCount(); });
    openDialog();
    form->cmdPrintItemAllSelect_Click();
    ui::ScriptGuard script(failOnUnexpected());
    form->cmdPreview->click();
    EXPECT_EQ(catcher.windows, 1);
    EXPECT_EQ(previewPages, 1 + 5 + 1 + 6);
    EXPECT_TRUE(form->ReshowAfterRun());
    EXPECT_FALSE(form->Unloaded());
    EXPECT_EQ(runFilesLeft(), QStringList());

    EXPECT_EQ(form->cboPrinter->currentText(), xlsx::pdfPrinterName());
    const QString printed = modPublic::DocumentFolder + QStringLiteral("printed.pdf");
    script.expect(ui::Answer::save(printed, QStringLiteral("印刷結果を名前を付けて保存")));
    form->cmdPrint->click();
    EXPECT_EQ(pdfPages(printed).size(), size_t(previewPages));
    EXPECT_TRUE(form->Unloaded());
    EXPECT_EQ(runFilesLeft(), QStringList());
    EXPECT_EQ(QDir(modPublic::DocumentFolder).entryList(QDir::Files), QStringList{QStringLiteral("printed.pdf")});
}

// The end of a run: the workbook can only be shown when some program opens
// it (without one the user is told where the file is, instead of nothing
// happening), and the PDF printer offers the project's name with ".pdf" in
// the folder of the last output (the documents folder before any).
TEST_F(PrintDialog, noProgramForTheWorkbookIsToldAndThePdfIsOfferedWhereTheLastOutputWent)
{
    makeSystems(1);
    frmInsatu::LastOutputFolder.clear();
    win32::setShellOpenHook([](const QUrl &) { return false; });
    const QString outputs = testsupport::makeTempFolder(QStringLiteral("outputs"));
    const QString pdfName = workName() + QStringLiteral(".pdf");
    const struct
    {
        const char *name;
        QString offered, chosen;
    } prints[] = {{"before any output", modPublic::DocumentFolder + pdfName, outputs + QStringLiteral("a.pdf")},
                  {"after a PDF", outputs + pdfName, modPublic::DocumentFolder + QStringLiteral("b.pdf")},
                  {"after a workbook", outputs + pdfName, QString()}};
    for (const auto &p : prints) {
        SCOPED_TRACE(p.name);
        if (p.chosen.isEmpty()) {
            // A workbook saved into the outputs folder; asked to show it,
            // nothing can.
            openDialog();
            form->cmdPrintItemAllSelect_Click();
            ui::ScriptGuard script(failOnUnexpected());
            script.expect(ui::Answer::save(outputs + QStringLiteral("出力.xlsx")));
            script.expect(ui::Answer::msgBox(ui::vbYes, kQuestion));
            script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("を開くプログラムが見つかりませんでした。")));
            form->cmdExcelOut->click();
            const ui::Shown told = ui::script::shown().back();
            EXPECT_TRUE(told.prompt.contains(QStringLiteral("出力.xlsx"))) << told.prompt.toStdString();
            EXPECT_TRUE(told.prompt.contains(QDir::toNativeSeparators(QDir(outputs).absolutePath())))
                << told.prompt.toStdString();
            EXPECT_EQ(told.icon(), ui::vbExclamation);
        }
        openDialog();
        form->cmdPrintItemAllSelect_Click();
        ui::ScriptGuard script(failOnUnexpected());
        script.expect(ui::Answer::save(p.chosen.isEmpty() ? outputs + QStringLiteral("c.pdf") : p.chosen));
        form->cmdPrint->click();
        EXPECT_EQ(ui::script::shown().front().file.fileName, p.offered);
    }
    EXPECT_TRUE(QFile::exists(outputs + QStringLiteral("c.pdf")));
}

} // namespace
