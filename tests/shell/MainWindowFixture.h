// The real main window after its start-up and first activation, with a new
// project made from the built master database (its fitting types carry the
// input items the grid edits), and helpers that click and type into the
// detail grid the way a user does. Every message box must be scripted.
#pragma once

#include "common/GridUser.h"
#include "common/TestSupport.h"
#include "grid/clsEditSpread.h"
#include "platform/spread/Spread.h"
#include "platform/ui/ScriptGuard.h"
#include "project/clsBukkenData.h"
#include "shell/ShellFixture.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringList>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace shelltest {

// Grid columns by name, for readable tests.
namespace C {
inline constexpr int32_t KukanStart = 1, KukanEnd = 3, Type = 4, Name = 5, Material = 6, Fuuryou = 7,
                         Fuusoku = 8, Cyokkei = 9, Haba = 10, Takasa = 11, Douatu = 12, Keisuu = 13,
                         Kancyou = 15, Teikou = 16, TeikouKei = 17, Bikou = 18;
}

class MainWindowTest : public ShellFixture, public gridtest::GridUser
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        showWindow();
        scrollHomeFirst = true;
    }

    // The main window (loaded when it is not), sized, active and shown.
    void showWindow()
    {
        form = window();
        form->resize(1200, 800);
        form->activateWindow();
        QApplication::setActiveWindow(form);
        QCoreApplication::processEvents();
        grid = form->ssKeitouMeisai;
    }

    // A new project (File > New) of the given input type: 1 drawn, 2 typed
    // into the table.
    void newProject(int32_t editTypeID)
    {
        ini().setBukkenEditTypeID(editTypeID);
        answerNewProjectDialog();
        form->mnuFileNew_Click();
        // The window is active again once the new-project dialog has closed.
        form->activateWindow();
        QApplication::setActiveWindow(form);
        QCoreApplication::processEvents();
        b = gBukkenData;
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(b->EditTypeID(), editTypeID);
    }

    // A new project (table type unless told) with `systems` named systems;
    // the first is shown.
    void openProject(int systems = 1, int32_t editTypeID = 2)
    {
        ASSERT_NO_FATAL_FAILURE(newProject(editTypeID));
        for (int K = 1; K <= systems; ++K)
            b->setKeitouMei(K, QStringLiteral("系統%1").arg(K));
        form->FillSystemCombo();
        selectSystem(0);
    }

    // Picks a system in the selector as the user does.
    void selectSystem(int position)
    {
        form->cmbKeitou->setCurrentIndex(position);
        Q_EMIT form->cmbKeitou->activated(position);
        QCoreApplication::processEvents();
        grid->setFocus();
    }

    // Beeps since the test began.
    int beeps() const { return script->beeps(); }

    // Clicks the cell, types the text and presses Enter.
    void enter(int32_t col, int32_t row, const QString &text)
    {
        clickCell(col, row);
        type(text);
        key(Qt::Key_Return);
    }

    // The centre of a row's header, in the header's viewport.
    QPoint rowHeaderCentre(int32_t row) const
    {
        const QHeaderView *header = grid->view()->verticalHeader();
        return {header->width() / 2,
                header->sectionViewportPosition(row - 1) + header->sectionSize(row - 1) / 2};
    }

    // Clicks the row header of a row, as the user picks whole rows.
    void clickRowHeader(int32_t row, Qt::KeyboardModifiers modifiers = {},
                        Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(grid->view()->verticalHeader()->viewport(), button, modifiers,
                          rowHeaderCentre(row));
    }

    QString cell(int32_t col, int32_t row) const { return grid->GetText(col, row); }
    bool locked(int32_t col, int32_t row) const { return grid->data().cell(col, row).lock; }

    // Types a type number into row M and leaves the cell downwards (Enter
    // there would open the fitting dialog).
    void enterType(int32_t row, const QString &text)
    {
        clickCell(C::Type, row);
        type(text);
        key(Qt::Key_Down);
    }

    // A rectangular duct row typed into grid row M: type 1, its air volume,
    // width, height and length in m.
    void typeDuctRow(int32_t M, const QString &fuuryou, const QString &haba, const QString &takasa,
                     const QString &kancyou)
    {
        enterType(M, QStringLiteral("1"));
        enter(C::Fuuryou, M, fuuryou);
        enter(C::Haba, M, haba);
        enter(C::Takasa, M, takasa);
        enter(C::Kancyou, M, kancyou);
    }

    frmMain *form = nullptr;
    clsBukkenData *b = nullptr;
};

// The rows of system 1 as "type/air volume" joined by blanks, rows 1..n, "-"
// for a position without a row.
inline QString rowsOf(clsBukkenData *b, int32_t n)
{
    QStringList parts;
    for (int32_t M = 1; M <= n; ++M)
        parts << (b->MeisaiUmu(1, M)
                      ? QStringLiteral("%1/%2").arg(b->KyokubuTeikouBangou(1, M)).arg(b->Fuuryou(1, M))
                      : QStringLiteral("-"));
    return parts.join(QLatin1Char(' '));
}

// A project open on system 1 with four duct rows of 100, 200, 300 and 400 m3/h.
class FourDuctRowsTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        openProject();
        const QStringList volumes = {QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("300"),
                                     QStringLiteral("400")};
        for (int32_t M = 1; M <= 4; ++M)
            typeDuctRow(M, volumes[M - 1], QStringLiteral("400"), QStringLiteral("300"), QStringLiteral("5"));
        ASSERT_EQ(rowsOf(b, 4), QStringLiteral("1/100 1/200 1/300 1/400"));
    }

    void selectRows(int32_t first, int32_t last)
    {
        clickCell(C::Name, first);
        grid->SetSelection(-1, first, -1, last);
    }
};

} // namespace shelltest
