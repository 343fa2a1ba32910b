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

// System K's drawing: a duct on row 305 whose record holds a letter in a
// coordinate.
QVector<AisomeZuRecord> damageSystem(clsBukkenData &b, int16_t K)
{
    const QVector<AisomeZuRecord> records{{Syurui::Duct, 1, 305, QStringLiteral("00154.000000022.0x")},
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

// Stored values that the editor never gives (codes of 99, a section-mark
// number of 9999, a label and a route entry naming no object, a letter style
// of 7) are loaded as they stand: the editor opens on them, paints them at
// every zoom and saves them back. Before, such a drawing was refused whole.
TEST_F(EditorLoadFailure, ADrawingWithValuesTheEditorNeverGivesOpensPaintsAndSaves)
{
    const QString box = QStringLiteral("00100.000000100.000000110.000000110.0000");
    const QString lattice = box + QStringLiteral("0001000010");
    const QVector<AisomeZuRecord> records{
        {Syurui::Suikomiguchi, 1, 301, lattice + QStringLiteral("99999")},
        {Syurui::Fukidashiguchi, 1, 302, lattice + QStringLiteral("99")},
        {Syurui::Flange, 1, 0, lattice + QStringLiteral("99")},
        {Syurui::Syouryaku, 1, 0, lattice + QStringLiteral("99")},
        {Syurui::Magari, 1, 303, lattice + QStringLiteral("999999")},
        {Syurui::Bunki, 1, 304, lattice + QStringLiteral("99")},
        {Syurui::KyokubuTeikou, 1, 305, lattice + QStringLiteral("9999")},
        {Syurui::Sunpou, 1, 0, box + QStringLiteral("0009900099")},
        {Syurui::KukanKigou, 1, 0, lattice + QStringLiteral("00100.000000100.00009999")},
        {Syurui::Kousa, 1, 0, lattice + QStringLiteral("9999")},
        {Syurui::Keiro, 1, 0, QStringLiteral("0009900099")},
        {Syurui::Setting, 1, 0, QStringLiteral("ScaleYLongMode")},
        {Syurui::Setting, 2, 75, QStringLiteral("GridLineCnt")},
        {Syurui::Setting, 3, 7, QStringLiteral("KigouStrMode")},
        {Syurui::Setting, 4, 2, QStringLiteral("KigouDispFlg")}};
    project->WriteAisomeZu(2, records, int32_t(records.size()));
    main.selected = 1;
    open();
    ASSERT_EQ(form->CurrentKeitou(), 2);
    EXPECT_EQ(GetObjectCount(), 10);
    EXPECT_EQ(gKousa[1].LineDirection[1], 99);
    EXPECT_EQ(KigouStrMode, 7);
    for (int16_t zoom : {1, 2, 0}) {
        form->Palette()->cmdScale_Click(zoom);
        form->Redraw(true);
    }
    form->close();
    EXPECT_FALSE(frmCanvasMain::loaded());
    EXPECT_EQ(project->AisomeZuObjectSuu(2), int32_t(records.size()));
    EXPECT_TRUE(script->remaining().empty());
}

// Before: the switch and the close ignored a save that returned false, and
// the drawing's edits were lost without a word.
TEST_F(EditorLoadFailure, ADrawingThatCannotBeSavedKeepsTheSystemAndAsksBeforeClosing)
{
    open();
    edittest::duct(10, 10, 14, 10);
    // More objects than a drawing holds (the editor never adds them), which
    // its records cannot store.
    for (int32_t n = 1; n <= MaxObjectCount; ++n)
        gIppanSen.Append() = {int16_t(n), false, 1, 1, 2, 2};

    script->expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("系統 [001] 系統1 のアイソメ図を保存できませんでした")));
    form->cmdKeitouArrowNext_Click();
    EXPECT_EQ(form->CurrentKeitou(), 1);
    EXPECT_EQ(form->cmbKeitou->currentIndex(), 0);
    EXPECT_EQ(GetObjectCount(), MaxObjectCount + 1) << "the drawing stays shown";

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
