// The material tool and its dialog, driven by clicks on the canvas: which
// object a click picks, when the dialog opens, where it stands, what closing
// it writes to the rows, and the picture put back afterwards.
#include "drawing/editor/EditorFixture.h"

#include "drawing/editor/frmCanvasZaishituDlg.h"

#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <functional>
#include <optional>

namespace {

using namespace editortest;
using namespace modCanvas;

using edittest::anySelected;

// What the dialog showed when it opened.
struct Opened
{
    bool shown = false;
    QString label;
    int position = -2;
    bool highlighted = false;
    QRect geometry;
};

class MaterialTool : public EditorOnASystem
{
protected:
    void SetUp() override
    {
        EditorOnASystem::SetUp();
        // A damper cuts the stub; its type takes no duct material.
        modEditObject::HaichiKyokubuTeikou(4, gx(16), gy(26), gx(16), gy(26));
        ASSERT_EQ(gKyokubuTeikou.UBound(), 1);
        ductType = edittest::firstTypeOf(*project, 1);
        ASSERT_NE(ductType, 0);
        form->Redraw(false);
        tool(20);
    }

    // Clicks at `p`; when the dialog opens, notes what it shows and closes
    // it, after `choose`, with its button or its close box.
    Opened clickAndClose(QPoint p, const std::function<void(frmCanvasZaishituDlg &)> &choose,
                         bool closeBox = false, bool expected = true)
    {
        Opened opened;
        onNextDialog([&](QWidget *w) {
            auto *dialog = dynamic_cast<frmCanvasZaishituDlg *>(w);
            if (!dialog) {
                ADD_FAILURE() << "not the material dialog";
                w->close();
                return;
            }
            opened = {true, dialog->lblObjectSyurui->text(), dialog->cmbZaishiitu->currentIndex(),
                      form->SelectModeFlg() && anySelected(), dialog->frameGeometry()};
            choose(*dialog);
            if (closeBox)
                dialog->close();
            else
                QTest::mouseClick(dialog->cmdClose, Qt::LeftButton);
        }, expected ? 500 : 20, expected);
        if (pointerAway) {
            // The pointer has left the click's place by the time the press
            // is handled.
            move(p);
            QCursor::setPos(*pointerAway);
            press(p);
            release(p);
        } else {
            click(p);
        }
        if (!expected)
            QTest::qWait(100);
        return opened;
    }

    static std::function<void(frmCanvasZaishituDlg &)> pick(int position)
    {
        return [position](frmCanvasZaishituDlg &d) { d.cmbZaishiitu->setCurrentIndex(position); };
    }

    int32_t ductType = 0;
    // Where the pointer stands when the click is handled (none: at the click).
    std::optional<QPoint> pointerAway;
};

// The first object of a kind the tool takes is picked, in the hit order
// (boxes, terminals, fittings, branch and bend points before ducts); the
// dialog names it, and the material chosen lands in its row with its name.
TEST_F(MaterialTool, TheFirstObjectItTakesIsNamedAndItsRowGetsTheMaterial)
{
    struct Case
    {
        const char *name;
        QPoint at;
        std::function<int16_t()> row;
        QString label;
    };
    const Case cases[] = {
        {"the air-handling unit", lattice(20, 20), [] { return gKuuchouki[1].MeisaiBangou; },
         QStringLiteral("空調機")},
        {"the inlet before its duct", lattice(13, 27), [] { return gSuikomiguchi[1].MeisaiBangou; },
         QStringLiteral("吸込口")},
        {"a branch point before the ducts at it", lattice(16, 24), [] { return gBunki[1].MeisaiBangou; },
         QStringLiteral("分岐(直通側)")},
        {"the damper before the duct it sits on", lattice(16, 26), [] { return gKyokubuTeikou[1].MeisaiBangou; },
         QStringLiteral("ダンパー")},
        {"a duct", at(gx(23) + 1, gy(23)), [] { return gDuct[3].MeisaiBangou; }, QStringLiteral("ダクト")},
    };
    int position = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int16_t M = c.row();
        ASSERT_GT(M, 0);
        // The row's type is a duct's, which takes a material.
        project->setKyokubuTeikouBangou(1, M, ductType);
        const QImage before = picture();
        const Opened opened = clickAndClose(c.at, pick(position));
        ASSERT_TRUE(opened.shown);
        EXPECT_EQ(opened.label, c.label);
        EXPECT_TRUE(opened.highlighted) << "the object is shown highlighted";
        EXPECT_EQ(project->DakutoZaishituBangou(1, M), position + 1);
        EXPECT_EQ(project->DakutoZaishituMeisyou(1, M), project->ZaishituMeisyou(position + 1));
        EXPECT_EQ(picture(), before) << "the picture is put back";
        EXPECT_FALSE(form->SelectModeFlg());
        EXPECT_FALSE(anySelected());
        position = position % 5 + 1;
    }
}

// Where nothing takes a material the dialog does not open, and the picture
// and the selection stay as they were.
TEST_F(MaterialTool, NothingOpensForATypeWithoutMaterialOrAFreeTextAlone)
{
    ASSERT_TRUE(AddObject(Syurui::Text));
    gText[1] = {gText[1].ObjectID, false, gx(40), gy(10), gx(44), gy(12), QStringLiteral("注記")};
    form->Redraw(false);
    const QImage before = picture();
    const int32_t material = project->DakutoZaishituBangou(1, gKyokubuTeikou[1].MeisaiBangou);
    for (const QPoint p : {lattice(16, 26), at((gText[1].Left + gText[1].Right) / 2, gText[1].Top + 2)}) {
        const Opened opened = clickAndClose(p, pick(3), false, false);
        EXPECT_FALSE(opened.shown);
        EXPECT_EQ(picture(), before);
        EXPECT_FALSE(form->SelectModeFlg());
        EXPECT_FALSE(anySelected());
    }
    EXPECT_EQ(project->DakutoZaishituBangou(1, gKyokubuTeikou[1].MeisaiBangou), material);
}

// A chamber owns three rows: a new material on its first row goes to the
// other two; closing on the same material writes nothing to them.
TEST_F(MaterialTool, AChambersNewMaterialGoesToAllItsRowsAndTheSameOneWritesNothing)
{
    modEditObject::HaichiChamber(40, 24);
    ASSERT_EQ(gChamber.UBound(), 1);
    const auto rows = gChamber[1].MeisaiBangou;
    for (const int16_t M : rows)
        ASSERT_GT(M, 0);
    project->setKyokubuTeikouBangou(1, rows[0], ductType);
    project->setDakutoZaishituBangou(1, rows[0], 1);
    form->Redraw(false);
    const Opened opened = clickAndClose(lattice(40, 24), pick(3));
    ASSERT_TRUE(opened.shown);
    EXPECT_EQ(opened.label, QStringLiteral("チャンバー"));
    for (const int16_t M : rows) {
        EXPECT_EQ(project->DakutoZaishituBangou(1, M), 4);
        EXPECT_EQ(project->DakutoZaishituMeisyou(1, M), project->ZaishituMeisyou(4));
    }
    // The second row changed by hand is left alone when nothing changes.
    project->setDakutoZaishituBangou(1, rows[1], 2);
    ASSERT_TRUE(clickAndClose(lattice(40, 24), [](frmCanvasZaishituDlg &) {}).shown);
    EXPECT_EQ(project->DakutoZaishituBangou(1, rows[0]), 4);
    EXPECT_EQ(project->DakutoZaishituBangou(1, rows[1]), 2);
}

// A row whose material is not in the list opens with no entry chosen, and
// closing without a choice writes nothing; the close box applies a choice as
// the button does; Enter in the list goes on to the button.
TEST_F(MaterialTool, TheCloseBoxAppliesAChoiceAndNoChoiceWritesNothing)
{
    const QPoint onDuct = at(gx(23) + 1, gy(23));
    const int16_t M = gDuct[3].MeisaiBangou;
    project->setDakutoZaishituBangou(1, M, 99);
    Opened opened = clickAndClose(onDuct, [](frmCanvasZaishituDlg &) {}, true);
    ASSERT_TRUE(opened.shown);
    EXPECT_EQ(opened.position, -1);
    EXPECT_EQ(project->DakutoZaishituBangou(1, M), 99);

    opened = clickAndClose(onDuct, pick(1), true);
    EXPECT_EQ(opened.position, -1);
    EXPECT_EQ(project->DakutoZaishituBangou(1, M), 2);

    bool buttonFocused = false;
    opened = clickAndClose(onDuct, [&](frmCanvasZaishituDlg &d) {
        EXPECT_EQ(d.cmbZaishiitu->count(), project->DakutoZaishituSuu());
        EXPECT_EQ(d.cmbZaishiitu->itemText(0), project->ZaishituSyouryakumei(1));
        d.cmbZaishiitu->setFocus();
        d.cmbZaishiitu->setCurrentIndex(2);
        QTest::keyClick(d.cmbZaishiitu, Qt::Key_Return);
        buttonFocused = d.focusWidget() == d.cmdClose && d.isVisible();
    });
    EXPECT_EQ(opened.position, 1);
    EXPECT_TRUE(buttonFocused) << "Enter in the list does not close the dialog";
    EXPECT_EQ(project->DakutoZaishituBangou(1, M), 3);
}

// Near the top of the screen the dialog opens below the pointer, elsewhere
// above it; it stays inside the work area.
TEST_F(MaterialTool, TheDialogOpensBelowThePointerNearTheTopOfTheScreenAndAboveItElsewhere)
{
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    const int16_t M = gDuct[3].MeisaiBangou;
    ASSERT_GT(M, 0);
    form->move(work.topLeft());
    for (const bool nearTop : {true, false}) {
        SCOPED_TRACE(nearTop ? "near the top" : "lower down");
        // The duct 3 at the top of the screen, or a third of it down.
        const QPoint onDuct = at(gx(23) + 1, gy(23));
        const int globalY = form->picMain->mapToGlobal(onDuct).y();
        form->move(work.left(), work.top() + (nearTop ? work.height() / 8 : work.height() / 3) - globalY + form->y());
        QCoreApplication::processEvents();
        const QPoint mouse = form->picMain->mapToGlobal(onDuct);
        ASSERT_EQ(mouse.y() < QGuiApplication::primaryScreen()->geometry().height() / 4, nearTop);
        // Placed by the click, not by where the pointer is now: the opposite
        // corner of the screen.
        pointerAway = QPoint(work.right() - 5, nearTop ? work.bottom() - 5 : work.top() + 5);
        const Opened opened = clickAndClose(onDuct, [](frmCanvasZaishituDlg &) {});
        ASSERT_TRUE(opened.shown);
        if (nearTop)
            EXPECT_GT(opened.geometry.top(), mouse.y());
        else
            EXPECT_LT(opened.geometry.bottom(), mouse.y());
        EXPECT_TRUE(work.contains(opened.geometry));
        EXPECT_NEAR(opened.geometry.center().x(), mouse.x(), 10);
    }
}

} // namespace
