// The editor after a drawing that cannot be loaded, and after a save that
// cannot run: the system list, the drawing shown and the rows that edits
// reach stay one system's, the user is told, and nothing is dropped silently.
#include "drawing/editor/EditorFixture.h"

#include <QComboBox>

namespace {

using namespace editortest;
using namespace modCanvas;
using canvastest::storedRecords;

using EditorLoadFailure = EditorTest;

// System K's drawing: a duct on row 305 whose record was cut in half.
QVector<AisomeZuRecord> damageSystem(clsBukkenData &b, int16_t K)
{
    const QVector<AisomeZuRecord> records{{Syurui::Duct, 1, 305, QStringLiteral("00154.000000022.0")},
                                          {Syurui::Setting, 1, 0, QStringLiteral("ScaleYLongMode")},
                                          {Syurui::Setting, 2, 75, QStringLiteral("GridLineCnt")},
                                          {Syurui::Setting, 3, 1, QStringLiteral("KigouStrMode")}};
    b.WriteAisomeZu(K, records, int32_t(records.size()));
    b.EnsureMeisai(K, 305, QString(), QString());
    b.setKancyou(K, 305, 3000);
    return storedRecords(b, K);
}

// Before: the list stayed on system 2 while the store went back to system
// 1's drawing, so deleting the duct shown deleted system 2's row and every
// later save returned false unnoticed.
TEST_F(EditorLoadFailure, AfterADamagedDrawingTheListTheDrawingAndTheRowsAreTheShownSystems)
{
    const QVector<AisomeZuRecord> damaged = damageSystem(*project, 2);
    open();
    const int16_t id = edittest::duct(10, 10, 14, 10);
    const int16_t row = gDuct[GetObjectIndex(Syurui::Duct, id)].MeisaiBangou;
    project->EnsureMeisai(2, row, QString(), QString()); // the same number in system 2
    project->setKancyou(2, row, 4000);

    script->expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("系統 [002] 系統2 のアイソメ図のデータが壊れている")));
    form->cmdKeitouArrowNext_Click();
    EXPECT_TRUE(script->shown().back().prompt.contains(QStringLiteral("変更されていません")));
    EXPECT_EQ(form->CurrentKeitou(), 1);
    EXPECT_EQ(form->cmbKeitou->currentIndex(), 0);
    EXPECT_EQ(Host().CurrentKeitou(), 1);
    ASSERT_EQ(gDuct.UBound(), 1);
    EXPECT_EQ(gDuct[1].ObjectID, id);

    // An edit reaches system 1's rows, not system 2's.
    DeleteObject(Syurui::Duct, id);
    EXPECT_FALSE(project->MeisaiUmu(1, row));
    EXPECT_TRUE(project->MeisaiUmu(2, row));
    EXPECT_EQ(project->Kancyou(2, row), 4000);

    // The shown system saves, and the damaged records stay byte for byte.
    edittest::duct(20, 10, 24, 10);
    script->expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("系統 [002]")));
    form->cmdKeitouArrowNext_Click();
    EXPECT_EQ(form->CurrentKeitou(), 1);
    script->expect(ui::Answer::msgBox(ui::vbYes, QStringLiteral("作図中のため")));
    form->close();
    EXPECT_FALSE(frmCanvasMain::loaded());
    EXPECT_EQ(storedRecords(*project, 2), damaged);
    EXPECT_GT(project->AisomeZuObjectSuu(1), 0);
    EXPECT_TRUE(script->remaining().empty());
}

// Before: the refused switch dropped the editor's copy of the shown
// drawing's records, so closing it unedited saved it as painted at the
// present zoom: the places of its symbols and section letters were rewritten
// and the project was marked as changed.
TEST_F(EditorLoadFailure, ClosingUneditedAfterARefusedSwitchChangesNothing)
{
    // System 2: a system with its route and section marks, stored as last
    // painted zoomed in.
    main.selected = 1;
    open();
    edittest::drawSystem();
    modEditObject::SearchKeiro(0);
    modEditObject::HaichiKukanKigouAuto();
    modEditObject::CheckTogireDuct();
    ASSERT_FALSE(gKukanKigou.empty());
    form->Palette()->cmdScale_Click(1);
    form->Redraw(true);
    form->close();
    ASSERT_FALSE(frmCanvasMain::loaded());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    damageSystem(*project, 1);
    const QVector<AisomeZuRecord> stored = storedRecords(*project, 2);
    project->setChanged(false);

    // Opened again (painted at zoom 0), the switch to system 1 is refused.
    ResetCanvasState();
    open();
    form->Redraw(true);
    script->expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("系統 [001] 系統1 のアイソメ図のデータが壊れている")));
    form->cmdKeitouArrowPrevious_Click();
    ASSERT_EQ(form->CurrentKeitou(), 2);
    form->close();
    ASSERT_FALSE(frmCanvasMain::loaded());
    EXPECT_FALSE(project->Changed());
    EXPECT_EQ(storedRecords(*project, 2), stored);
    EXPECT_TRUE(script->remaining().empty());
}

// Opened on a damaged system, the editor has nothing sound to show: it says
// so and does not open; the main window keeps the rows as they are.
TEST_F(EditorLoadFailure, OpeningOnADamagedDrawingTellsTheUserAndDoesNotOpen)
{
    const QVector<AisomeZuRecord> damaged = damageSystem(*project, 2);
    main.selected = 1;
    script->expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("系統 [002] 系統2 のアイソメ図のデータが壊れている")));
    EXPECT_EQ(frmCanvasMain::Load(nullptr, true), nullptr);
    EXPECT_FALSE(frmCanvasMain::loaded());
    EXPECT_FALSE(modPublic::CanvasMainOpenFlg);
    EXPECT_EQ(storedRecords(*project, 2), damaged);
    EXPECT_EQ(project->Kancyou(2, 305), 3000);
}

// Before: the switch and the close ignored a save that returned false, and
// the drawing's edits were lost without a word.
TEST_F(EditorLoadFailure, ADrawingThatCannotBeSavedKeepsTheSystemAndAsksBeforeClosing)
{
    open();
    edittest::duct(10, 10, 14, 10);
    // A free text longer than a drawing stores.
    ObjText &t = gText.Append();
    t.ObjectID = 1;
    t.Text = QString(41, QLatin1Char('A'));

    script->expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("系統 [001] 系統1 のアイソメ図を保存できませんでした")));
    form->cmdKeitouArrowNext_Click();
    EXPECT_EQ(form->CurrentKeitou(), 1);
    EXPECT_EQ(form->cmbKeitou->currentIndex(), 0);
    EXPECT_EQ(gText.UBound(), 1) << "the drawing stays shown";

    script->expect(ui::Answer::msgBox(ui::vbYes, QStringLiteral("作図中のため")));
    script->expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("保存できませんでした")));
    script->expect(ui::Answer::msgBox(ui::vbNo, QStringLiteral("保存せずに閉じますか")));
    form->close();
    EXPECT_TRUE(frmCanvasMain::loaded()) << "No keeps the editor open";
    EXPECT_EQ(script->shown().back().defaultButton(), ui::vbDefaultButton2);

    script->expect(ui::Answer::msgBox(ui::vbYes, QStringLiteral("作図中のため")));
    script->expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("保存できませんでした")));
    script->expect(ui::Answer::msgBox(ui::vbYes, QStringLiteral("保存せずに閉じますか")));
    form->close();
    EXPECT_FALSE(frmCanvasMain::loaded());
    EXPECT_EQ(project->AisomeZuObjectSuu(1), 0) << "nothing half stored";
}

} // namespace
