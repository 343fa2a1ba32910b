// The tools that hand a click to the editing code, driven by mouse events on
// the canvas: section marks by hand, dimension labels, and the data-edit tool
// with the dialogs behind the objects, the object highlighted meanwhile.
#include "drawing/editor/EditorFixture.h"

#include "drawing/editor/frmCanvasTextEdit.h"
#include "fitting/FittingDialogUser.h"
#include "fitting/frmKyokubuTeikouSettei.h"

#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using namespace editortest;
using namespace modCanvas;

using edittest::anySelected;

const QString Which = QStringLiteral("指定されたポイントに複数の種類が存在します。");

using EditingToolsOnASystem = EditorOnASystem;

// The dialog that opened as the fitting dialog; any other window is a
// failure, and is closed so that the click that opened it returns.
frmKyokubuTeikouSettei *fittingDialogOrClose(QWidget *w)
{
    auto *dialog = dynamic_cast<frmKyokubuTeikouSettei *>(w);
    if (!dialog) {
        ADD_FAILURE() << "not the fitting dialog: " << w->windowTitle().toStdString();
        w->close();
    }
    return dialog;
}

// Without the wiring, a click with the section-mark tool showed "not
// available yet" and the rows never got the letters of a mark set by hand.
TEST_F(EditingToolsOnASystem, ASectionMarkClickedOnTheRouteIsDrawnLetteredAndWrittenToTheRows)
{
    modEditObject::SearchKeiro(1);
    form->Palette()->RefreshToolButton();
    tool(21); // a route exists: no question
    const QImage before = picture();
    click(lattice(13, 27)); // the inlet
    click(lattice(24, 24)); // the outlet
    ASSERT_EQ(gKukanKigou.UBound(), 2);
    EXPECT_EQ(GetKigouStr(gKukanKigou[1].KigouBangou), QStringLiteral("A"));
    EXPECT_EQ(GetKigouStr(gKukanKigou[2].KigouBangou), QStringLiteral("B"));
    EXPECT_NE(picture(), before) << "the marks are drawn";

    // Off the route: the editing code's refusal, nothing added.
    edittest::fitting(16, 26, 4);
    script->expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("経路内のグリッドしか設定できません。")));
    click(lattice(16, 26));
    EXPECT_EQ(gKukanKigou.UBound(), 2);

    // Closing the editor stores the drawing and the letters of its rows.
    const int16_t ductRow = gDuct[1].MeisaiBangou;
    frmCanvasMain::unload();
    EXPECT_EQ(project->KukanStart(1, ductRow), QStringLiteral("A"));
    EXPECT_EQ(project->KukanEnd(1, ductRow), QStringLiteral("B"));
}

TEST_F(EditingToolsOnASystem, ALabelDraggedFromADuctIsAnchoredOnItAndDrawn)
{
    tool(22);
    const QImage before = picture();
    // From beside the middle of the stub (duct 4) to an empty place.
    drag(at(gx(16) + 2, gy(26)), lattice(30, 30));
    ASSERT_EQ(gSunpou.UBound(), 1);
    EXPECT_EQ(gSunpou[1].TargetSyurui, Syurui::Duct);
    EXPECT_EQ(gSunpou[1].TargetObjectID, gDuct[4].ObjectID);
    const ZahyouPoint onDuct = GetNearestPointOnLine({gDuct[4].X1, gDuct[4].Y1}, {gDuct[4].X2, gDuct[4].Y2},
                                                     {gSunpou[1].X1, gSunpou[1].Y1});
    EXPECT_NEAR(gSunpou[1].X1, onDuct.X, 0.01);
    EXPECT_NEAR(gSunpou[1].Y1, onDuct.Y, 0.01);
    EXPECT_NEAR(gSunpou[1].X2, gx(30), 0.5);
    EXPECT_FALSE(gSunpou[1].Text1.isEmpty() && gSunpou[1].Text2.isEmpty()) << "its texts are built";
    EXPECT_NE(picture(), before) << "the label is drawn";
    EXPECT_FALSE(form->picMain->linTemp.Visible);
    EXPECT_FALSE(form->picMain->shpTemp.Visible);
}

// Each candidate is shown highlighted while it is offered; No and Cancel put
// the picture back exactly, and nothing stays selected.
TEST_F(EditingToolsOnASystem, ALabelAtABranchAsksForEachCandidateAndCancelLeavesThePicture)
{
    tool(22);
    const QImage before = picture();
    script->expect(ui::Answer::msgBox(ui::vbNo, Which)).expect(ui::Answer::msgBox(ui::vbCancel, Which));
    drag(lattice(16, 24), lattice(8, 30));
    EXPECT_TRUE(gSunpou.empty());
    EXPECT_EQ(picture(), before);
    EXPECT_FALSE(form->SelectModeFlg());
    EXPECT_FALSE(anySelected());

    // Yes on the first candidate, the branch point, labels it.
    script->expect(ui::Answer::msgBox(ui::vbYes, Which));
    drag(lattice(16, 24), lattice(8, 30));
    ASSERT_EQ(gSunpou.UBound(), 1);
    EXPECT_EQ(gSunpou[1].TargetSyurui, Syurui::Bunki);
    EXPECT_NE(picture(), before);
    EXPECT_FALSE(anySelected());
}

// The fitting dialog opens on the clicked duct's row, centred on the editor,
// with the duct highlighted; 閉じる stores the row and the duct follows it.
TEST_F(EditingToolsOnASystem, TheDataEditToolEditsTheClickedDuctsRow)
{
    tool(26);
    const QImage before = picture();
    const int16_t M = gDuct[3].MeisaiBangou;
    bool highlighted = false;
    bool centred = false;
    onNextDialog([&](QWidget *w) {
        frmKyokubuTeikouSettei *dialog = fittingDialogOrClose(w);
        if (!dialog)
            return;
        highlighted = form->SelectModeFlg() && gDuct[3].Selected && !gDuct[1].Selected;
        centred = (dialog->frameGeometry().center() - form->frameGeometry().center()).manhattanLength() < 40;
        fittingtest::TypeIntoEveryInputAndClose(*dialog, QStringLiteral("400"));
    });
    click(at(gx(23) + 1, gy(23)));
    EXPECT_TRUE(highlighted);
    EXPECT_TRUE(centred);
    EXPECT_EQ(project->Fuuryou(1, M), 400);
    EXPECT_GT(project->Kancyou(1, M), 0);
    EXPECT_TRUE(gDuct[3].CompleteFlg) << "the duct follows its row";
    EXPECT_FALSE(form->SelectModeFlg());
    EXPECT_FALSE(anySelected());
    EXPECT_NE(picture(), before) << "redrawn after the edit";
}

// A cancelled edit changes nothing and puts the picture back pixel for
// pixel.
TEST_F(EditingToolsOnASystem, ACancelledDataEditLeavesThePicture)
{
    tool(26);
    const QImage before = picture();
    QString title;
    onNextDialog([&](QWidget *w) {
        title = w->windowTitle();
        if (auto *dialog = dynamic_cast<frmKyokubuTeikouSettei *>(w))
            dialog->cmdCancel->click();
        else
            w->close();
    });
    click(lattice(16, 24)); // the branch point, before the ducts around it
    EXPECT_EQ(title, QStringLiteral("局部抵抗の設定"));
    EXPECT_EQ(picture(), before);
    EXPECT_FALSE(form->SelectModeFlg());
    EXPECT_FALSE(anySelected());
}

// Without this, the サイズ and ダンパー lists of an outlet's data edit started
// after their captions' words and covered the captions' frames: each list
// lies on its entry box, two pixels wider, clear of its caption.
TEST_F(EditingToolsOnASystem, AnOutletsDataEditShowsItsListsOnTheirEntryBoxes)
{
    const int16_t M = gFukidashiguchi[1].MeisaiBangou;
    project->setKyokubuTeikouBangou(1, M, 79); // 丸形アネモ吹出口: サイズ and ダンパー lists
    tool(26);
    int lists = 0;
    onNextDialog([&](QWidget *w) {
        frmKyokubuTeikouSettei *dialog = fittingDialogOrClose(w);
        if (!dialog)
            return;
        for (int i = 0; i < 16; ++i) {
            QComboBox *list = dialog->cmbNyuuryokuchi[size_t(i)];
            if (!list->isVisible())
                continue;
            ++lists;
            const QRect box = dialog->txtNyuuryokuchi[size_t(i)]->geometry();
            EXPECT_EQ(list->geometry(), QRect(box.x(), box.y(), box.width() + 2, box.height())) << "list " << i;
            const QLabel *caption = dialog->lblNyuuryokuKoumoku[size_t(i)];
            EXPECT_FALSE(list->geometry().intersects(QRect(caption->mapTo(dialog, QPoint(0, 0)), caption->size())))
                << caption->text().toStdString();
        }
        dialog->cmdCancel->click();
    });
    click(lattice(24, 24)); // the outlet
    EXPECT_EQ(lists, 2);
}

} // namespace

// The data-edit tool on a free text opens the text editor on the text
// trimmed, the caret at its end. Enter stores what was typed, trimmed and cut
// to 40 bytes; Escape leaves the text and the picture as they were, even
// after typing.
TEST_F(EditingToolsOnASystem, AFreeTextIsEditedInTheTextEditor)
{
    ASSERT_TRUE(AddObject(Syurui::Text));
    gText[1] = {gText[1].ObjectID, false, gx(30), gy(10), gx(34), gy(12), QStringLiteral("  給気  ")};
    form->Redraw(false); // the renderer measures the text's box
    const QPoint on = at((gText[1].Left + gText[1].Right) / 2, (gText[1].Top + gText[1].Bottom) / 2);
    tool(26);
    struct Case
    {
        const char *name;
        QString typed;
        Qt::Key key;
        QString opened;
        QString stored;
        QString told; // a message the box shows; empty: none
    };
    const Case cases[] = {
        {"blanks around the entry are dropped", QStringLiteral("  排気  "), Qt::Key_Return,
         QStringLiteral("給気"), QStringLiteral("排気"), {}},
        {"escape after typing changes nothing", QStringLiteral("消える"), Qt::Key_Escape, QStringLiteral("排気"),
         QStringLiteral("排気"), {}},
        {"more than 40 bytes is cut to 40 with a word", QString(21, QChar(u'系')), Qt::Key_Return,
         QStringLiteral("排気"), QString(20, QChar(u'系')), QStringLiteral("40 バイト")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.told.isEmpty())
            script->expect(ui::Answer::msgBox(ui::vbOK, c.told));
        const QImage before = picture();
        QString opened;
        bool caretAtEnd = false;
        QPoint placed;
        onNextDialog([&](QWidget *w) {
            auto *editor = dynamic_cast<frmCanvasTextEdit *>(w);
            if (!editor) {
                ADD_FAILURE() << "not the text editor";
                w->close();
                return;
            }
            placed = editor->pos();
            QLineEdit *box = editor->txtTextEdit;
            opened = box->text();
            caretAtEnd = box->cursorPosition() == box->text().size();
            box->selectAll();
            box->insert(c.typed); // typed over the selection
            QTest::keyClick(box, c.key);
        });
        // The pointer has gone elsewhere by the time the click is handled:
        // the editor still opens at the click.
        move(on);
        QCursor::setPos(form->picMain->mapToGlobal(QPoint(2, 2)));
        press(on);
        release(on);
        EXPECT_EQ(placed, form->picMain->mapToGlobal(on));
        // The box tells of a cut once the paste has finished.
        QCoreApplication::processEvents();
        EXPECT_TRUE(script->remaining().empty());
        EXPECT_EQ(opened, c.opened);
        EXPECT_TRUE(caretAtEnd);
        EXPECT_EQ(gText[1].Text, c.stored);
        EXPECT_EQ(picture() == before, c.key == Qt::Key_Escape) << "restored after Escape, redrawn after Enter";
        EXPECT_FALSE(anySelected());
        form->Redraw(false);
    }
}
