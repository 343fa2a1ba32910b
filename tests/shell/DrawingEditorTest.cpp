// A system drawn in the isometric editor through mouse events on its canvas,
// as a user draws it: an air-handling unit, ducts on the three isometric
// directions with a bend and a branch, an inlet, an outlet and a damper on a
// run; the route calculation from the editor's menu; a duct's row typed in
// through the data-edit tool; closing the editor shows the numbered rows and
// the totals in the main window; the saved project reopens with the same
// drawing.
#include "DrawingEditorFixture.h"

#include "fitting/FittingDialogUser.h"
#include "fitting/frmKyokubuTeikouSettei.h"
#include "foundation/modPublic.h"
#include "platform/ui/MsgBox.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

using namespace shelltest;
using namespace modCanvas;

TEST_F(DrawingEditor, ASystemDrawnWithTheMouseBecomesNumberedRowsAndReopensTheSame)
{
    // A new drawing-type project with one system; choosing the system, which
    // has no rows yet, opens the editor on it.
    ASSERT_NO_FATAL_FAILURE(openProject(1, 1));
    ASSERT_NE(shownEditor(), nullptr);
    EXPECT_FALSE(form->isEnabled());
    EXPECT_EQ(CurrentToolType, 1);

    // The unit's left face is entered from the inlet side, rising to the
    // right; the supply leaves its right face falling to the right, turns
    // down and right again, with a branch on the vertical run.
    drag(30, 30, 30, 30);
    ASSERT_EQ(gKuuchouki.UBound(), 1);
    tool(6);
    drag(24, 36, 29, 31);
    drag(31, 31, 35, 35);
    drag(35, 35, 35, 45);
    drag(35, 45, 39, 41);
    drag(35, 39, 39, 35);
    EXPECT_EQ(gDuct.UBound(), 6) << "the branch splits the vertical run";
    EXPECT_EQ(gBunki.UBound(), 1);
    EXPECT_EQ(gMagari.UBound(), 2);
    tool(4);
    click(24, 36);
    ASSERT_EQ(gSuikomiguchi.UBound(), 1);
    EXPECT_EQ(CurrentToolType, 6) << "an inlet hands over to the duct tool";
    tool(5);
    click(39, 41);
    ASSERT_EQ(gFukidashiguchi.UBound(), 1);
    tool(14);
    click(35, 43);
    ASSERT_EQ(gKyokubuTeikou.UBound(), 1);
    EXPECT_EQ(gKyokubuTeikou[1].KyokubuTeikouSyurui, 4);

    calcRoute();
    ASSERT_FALSE(Keiro.empty());
    EXPECT_EQ(gKukanKigou.UBound(), 4);
    // The branch's open end off the route gets an omission mark.
    EXPECT_EQ(gSyouryaku.UBound(), 1);
    const int16_t routeLength = Keiro.UBound();
    const int16_t ducts = gDuct.UBound();

    // The data-edit tool on the duct from the inlet: its row's air volume,
    // sizes and length typed into the fitting dialog.
    tool(26);
    QTest::mouseMove(editor->picMain, at(26, 34));
    bool edited = false;
    // Runs in the dialog's own event loop, which the press below starts.
    QTimer::singleShot(0, [&] {
        auto *dialog = dynamic_cast<frmKyokubuTeikouSettei *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        fittingtest::TypeIntoEveryInputAndClose(*dialog, QStringLiteral("400"));
        edited = true;
    });
    QTest::mousePress(editor->picMain, Qt::LeftButton, {}, at(26, 34));
    QTest::mouseRelease(editor->picMain, Qt::LeftButton, {}, at(26, 34));
    ASSERT_TRUE(edited) << "the fitting dialog did not open";
    const QImage drawn = picture();

    // Closing asks nothing with a route; the main window shows the route's
    // rows numbered from the inlet to the outlet, with their sections.
    editor->mnuFileClose->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(frmCanvasMain::loaded());
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(form->cmbKeitou->currentIndex(), 0);
    const QString types[] = {
        QStringLiteral("70"), QStringLiteral("1"), QStringLiteral("105"), QStringLiteral("1"), QStringLiteral("5"),
        QStringLiteral("1"),  QStringLiteral("17"), QStringLiteral("1"), QStringLiteral("65"), QStringLiteral("1"),
        QStringLiteral("5"),  QStringLiteral("1"), QStringLiteral("87"),
    };
    const int32_t n = int32_t(std::size(types));
    EXPECT_EQ(routeLength, n);
    for (int32_t M = 1; M <= n; ++M) {
        SCOPED_TRACE(M);
        EXPECT_EQ(cell(C::Type, M), types[M - 1]);
    }
    EXPECT_TRUE(cell(C::Type, n + 1).isEmpty());
    // The duct's resistance is the first section's total and the system's.
    EXPECT_EQ(cell(C::Fuuryou, 2).trimmed(), QStringLiteral("400"));
    const QString resistance = cell(C::Teikou, 2).trimmed();
    EXPECT_GT(resistance.toDouble(), 0);
    const struct
    {
        int32_t row;
        const char *from, *to;
        QString total;
    } sections[] = {{1, "A", "B", resistance}, {4, "B", "C", QStringLiteral("0.00")},
                    {8, "C", "D", QStringLiteral("0.00")}};
    for (const auto &s : sections) {
        SCOPED_TRACE(s.row);
        EXPECT_EQ(cell(C::KukanStart, s.row), QString::fromUtf8(s.from));
        EXPECT_EQ(cell(C::KukanEnd, s.row), QString::fromUtf8(s.to));
        EXPECT_EQ(cell(C::TeikouKei, s.row).trimmed(), s.total);
    }
    EXPECT_EQ(form->txtTeikouKei->text().trimmed(), resistance);

    // Saved, closed and opened again: the editor shows the same drawing with
    // its route, and starts with the data-edit tool.
    const QString path = docs + QStringLiteral("アイソメ.zel");
    script->expect(ui::Answer::save(path));
    form->mnuFileSaveAs_Click();
    answerNewProjectDialog();
    form->mnuFileNew_Click();
    script->expect(ui::Answer::open(path));
    form->mnuFileOpen_Click();
    QApplication::setActiveWindow(form);
    b = gBukkenData;
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->MeisaiSuu(1), n);
    form->mnuToolAisomeZu->trigger();
    ASSERT_NE(shownEditor(), nullptr);
    EXPECT_EQ(Keiro.UBound(), routeLength);
    EXPECT_EQ(gDuct.UBound(), ducts);
    EXPECT_EQ(CurrentToolType, 26);
    EXPECT_TRUE(picture() == drawn);
    editor->mnuFileClose->trigger();
    EXPECT_FALSE(frmCanvasMain::loaded());
}

} // namespace
