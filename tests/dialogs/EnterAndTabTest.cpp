// Keys that leave what was typed: Enter after typing into a cell moves as
// Enter without typing does, leaving a cell by any key or click keeps what
// was typed into it, and the entry boxes of the options filter their keys
// and move on with Enter.
#include "dialogs/DialogProject.h"

#include "common/GridUser.h"
#include "dialogs/OptionsDialog.h"
#include "dialogs/frmKeitou.h"
#include "platform/ui/ScriptGuard.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

#include <functional>
#include <memory>

using dialogstest::DialogProject;

namespace {

class KeitouKeys : public DialogProject, public gridtest::GridUser
{
protected:
    std::unique_ptr<frmKeitou> form;

    void SetUp() override
    {
        DialogProject::SetUp();
        makeSystem(1, QStringLiteral("A"), {1});
        makeSystem(2, QStringLiteral("B"), {1});
        form = std::make_unique<frmKeitou>();
        form->show();
        QApplication::setActiveWindow(form.get());
        QApplication::processEvents();
        grid = form->ssKeitou;
    }
    void TearDown() override
    {
        form.reset();
        DialogProject::TearDown();
    }
    QString active() const { return QStringLiteral("%1,%2").arg(grid->ActiveCol()).arg(grid->ActiveRow()); }
};

// Catches Enter after typing that jumps back to the method cell of the same
// row, where the next number typed is lost: Enter moves to the next unlocked
// cell whether or not something was typed, and what was typed is stored.
TEST_F(KeitouKeys, EnterAfterTypingMovesAsEnterWithoutTyping)
{
    struct Case
    {
        const char *name;
        int32_t col;
        QString typed;
        QString after; // the active cell after Enter
    };
    const Case cases[] = {
        {"air temperature, nothing typed", 3, QString(), QStringLiteral("4,1")},
        {"air temperature typed", 3, QStringLiteral("25"), QStringLiteral("4,1")},
        {"unit resistance, nothing typed", 4, QString(), QStringLiteral("1,2")},
        {"unit resistance typed", 4, QStringLiteral("150"), QStringLiteral("1,2")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clickCell(c.col, 1);
        type(c.typed);
        key(Qt::Key_Return);
        EXPECT_EQ(active(), c.after);
        EXPECT_FALSE(grid->EditMode());
    }
    EXPECT_DOUBLE_EQ(b->KazeOndo(1), 25.0);
    EXPECT_DOUBLE_EQ(b->KuuchoukiTeikou(1), 150.0);

    // Typing on after Enter goes into the cell Enter moved to.
    clickCell(3, 2);
    type(QStringLiteral("30"));
    key(Qt::Key_Return);
    type(QStringLiteral("200"));
    key(Qt::Key_Return);
    EXPECT_DOUBLE_EQ(b->KazeOndo(2), 30.0);
    EXPECT_DOUBLE_EQ(b->KuuchoukiTeikou(2), 200.0);
}

class OptionKeys : public DialogProject, public gridtest::GridUser
{
protected:
    std::unique_ptr<frmオプション> form;

    void SetUp() override
    {
        DialogProject::SetUp();
        QApplication::clipboard()->clear();
        form = std::make_unique<frmオプション>();
        form->show();
        QApplication::setActiveWindow(form.get());
        QApplication::processEvents();
    }
    void TearDown() override
    {
        form.reset();
        DialogProject::TearDown();
    }
};

// Catches a typed roughness lost when the cell is left by Tab or a click
// (then Enter on 閉じる finds the cell empty): every way of leaving the cell
// stores what was typed, as Enter does.
TEST_F(OptionKeys, LeavingAMaterialCellByAnyKeyOrClickKeepsWhatWasTyped)
{
    form->tab設計条件->setCurrentIndex(1);
    QApplication::processEvents();
    grid = form->ssDakutoZaishitu;
    struct Case
    {
        const char *name;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"Enter", [this] { key(Qt::Key_Return); }},
        {"Tab", [this] { key(Qt::Key_Tab); }},
        {"Shift+Tab", [this] { key(Qt::Key_Backtab, Qt::ShiftModifier); }},
        {"down arrow", [this] { key(Qt::Key_Down); }},
        {"a click on another cell", [this] { clickCell(2, 2); }},
        {"a click on another tab", [this] { form->tab設計条件->setCurrentIndex(0); }},
    };
    double roughness = 0.1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        form->tab設計条件->setCurrentIndex(1);
        QApplication::processEvents();
        clickCell(3, 1);
        roughness += 0.11;
        const QString typed = QString::number(roughness, 'f', 2);
        type(typed);
        ASSERT_TRUE(grid->EditMode());
        c.leave();
        QApplication::processEvents();
        EXPECT_FALSE(grid->EditMode());
        EXPECT_EQ(grid->GetText(3, 1), typed);
    }
}

// Catches "1x2" stored as 1.0 without a word and Enter that stays in the
// box: only keys that keep a number of the box's format pass, and Enter
// moves the focus on as Tab does.
TEST_F(OptionKeys, TheLimitBoxesTakeOnlyNumbersAndEnterMovesOn)
{
    struct Case
    {
        const char *name;
        QLineEdit *box;
        QString typed;
        QString kept;  // what the box holds while focused
        QString shown; // after the box is left
    };
    const Case cases[] = {
        {"aspect ratio with a letter", form->txtAsupekutoHi, QStringLiteral("1x2"), QStringLiteral("12"),
         QStringLiteral("12.0")},
        {"aspect ratio over its maximum", form->txtAsupekutoHi, QStringLiteral("9999"), QStringLiteral("999"),
         QStringLiteral("999.0")},
        {"aspect ratio, a second decimal point", form->txtAsupekutoHi, QStringLiteral("2.5.1"),
         QStringLiteral("2.51"), QStringLiteral("2.5")},
        {"velocity with letters", form->txtFuusokuKyoyouHani, QStringLiteral("1a5b"), QStringLiteral("15"),
         QStringLiteral("15.00")},
        {"velocity over 30", form->txtFuusokuKyoyouHani, QStringLiteral("45"), QStringLiteral("4"),
         QStringLiteral("4.00")},
        {"velocity in full-width digits", form->txtFuusokuKyoyouHani, QStringLiteral("２０"),
         QStringLiteral("20"), QStringLiteral("20.00")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.box->setFocus();
        QApplication::processEvents();
        c.box->selectAll();
        type(c.typed);
        EXPECT_EQ(c.box->text(), c.kept);
        key(Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_FALSE(c.box->hasFocus()) << "Enter stays in the box";
        EXPECT_EQ(c.box->text(), c.shown);
    }
    // Enter in the aspect ratio goes to the velocity, as Tab does.
    form->txtAsupekutoHi->setFocus();
    key(Qt::Key_Return);
    EXPECT_TRUE(form->txtFuusokuKyoyouHani->hasFocus());
}

} // namespace
