// The data-edit tool: the object highlighted while its dialog is up, nothing
// changed after a cancel, the object's fields following its rows after an
// accepted edit, and free texts.
#include "EditFixture.h"

#include "fitting/frmCanvasChamberDataEdit.h"
#include "fitting/frmKyokubuTeikouSettei.h"
#include "foundation/modPublic.h"

#include <QApplication>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

using namespace modCanvas;
using namespace modEditObject;
using namespace edittest;

namespace {

// Presses キャンセル in the next modal dialog, recording its title.
void cancelNextDialog(QString &title)
{
    QTimer::singleShot(0, [&title] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w) {
            ADD_FAILURE() << "no dialog is shown";
            return;
        }
        title = w->windowTitle();
        if (auto *fitting = dynamic_cast<frmKyokubuTeikouSettei *>(w))
            fitting->cmdCancel->click();
        else if (auto *box = dynamic_cast<frmCanvasChamberDataEdit *>(w))
            box->cmdCancel->click();
        else
            ADD_FAILURE() << "an unexpected dialog";
    });
}

} // namespace

TEST_F(SystemDrawing, ACancelledEditChangesNothingAndPutsThePictureBack)
{
    SearchKeiro(1);
    // A duct, with another duct selected before (not after), and the branch.
    const int16_t ids[] = {gDuct[1].ObjectID, gBunki[1].ObjectID};
    const int16_t kinds[] = {Syurui::Duct, Syurui::Bunki};
    const QString shown[] = {QStringLiteral("Highlight 5:1 5:2"), QStringLiteral("Highlight 9:1")};
    for (int i = 0; i < 2; ++i) {
        host.log.clear();
        gDuct[2].Selected = i == 0;
        CanvasState before = State;
        before.gDuct[2].Selected = false;
        const int32_t total = int32_t(project->KeitouTeikouKei(1) * 1000);
        QString title;
        cancelNextDialog(title);
        EXPECT_TRUE(EditObject(kinds[i], ids[i]));
        EXPECT_TRUE(host.log.contains(shown[i])) << host.log.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(host.log.last(), QStringLiteral("EndHighlight restore"));
        EXPECT_FALSE(host.log.contains(QStringLiteral("MakeSunpouText 0 0")));
        EXPECT_TRUE(State == before);
        EXPECT_FALSE(anySelected());
        EXPECT_EQ(int32_t(project->KeitouTeikouKei(1) * 1000), total);
    }
}

// The data-edit tool walks on past an object without data behind it; without
// the answer it stopped at a flange under the pointer and edited nothing.
TEST_F(SystemDrawing, KindsWithoutDataAreRefusedUntouched)
{
    HaichiFlange(gx(16), gy(28), gx(16), gy(28));
    ASSERT_TRUE(AddObject(Syurui::IppanSen));
    host.log.clear();
    const CanvasState before = State;
    for (const int16_t kind : {Syurui::Flange, Syurui::Syouryaku, Syurui::Sunpou, Syurui::KukanKigou,
                               Syurui::Kousa, Syurui::IppanSen, int16_t(0), int16_t(16)}) {
        SCOPED_TRACE(kind);
        EXPECT_FALSE(EditObject(kind, 1));
    }
    EXPECT_TRUE(State == before);
    EXPECT_TRUE(host.log.isEmpty()) << "nothing highlighted, nothing redrawn";
}

TEST_F(EditTest, TheChamberDialogOpensWithItsCaptionAndNothingChangesOnCancel)
{
    const auto restoreFigures = qScopeGuard([folder = modPublic::Picture1Folder] { modPublic::Picture1Folder = folder; });
    modPublic::Picture1Folder = QString::fromUtf8(ZEL_FIGURE_FOLDER);
    ObjChamber &c = chamber(30, 20);
    c.BoxCalcProcessID = 1;
    c.InnerChamberThicknessID = 1;
    const CanvasState before = State;
    QString title;
    cancelNextDialog(title);
    EditChamber(c.ObjectID);
    EXPECT_EQ(title, QStringLiteral("チャンバーの設定"));
    EXPECT_TRUE(State == before);
    EXPECT_FALSE(frmCanvasChamberDataEdit::loaded()) << "unloaded after the edit";
}

TEST_F(SystemDrawing, AnAcceptedEditBringsTheObjectsFieldsUpToDate)
{
    SearchKeiro(1);
    // The branch row switched to a merge of the side stream (category 13),
    // then to a type of no branch category.
    const int16_t M = gBunki[1].MeisaiBangou;
    project->setKyokubuTeikouBangou(1, M, firstTypeOf(*project, 13));
    GetObjectMeisai(Syurui::Bunki, 1, 1, M);
    EXPECT_EQ(gBunki[1].BunkiSyurui, 3);
    project->setKyokubuTeikouBangou(1, M, firstTypeOf(*project, 1));
    GetObjectMeisai(Syurui::Bunki, 1, 1, M);
    EXPECT_EQ(gBunki[1].BunkiSyurui, 3);

    // An inlet takes its row's type.
    const int16_t inletRow = gSuikomiguchi[1].MeisaiBangou;
    const int32_t other = firstTypeOf(*project, 17) + 1;
    project->setKyokubuTeikouBangou(1, inletRow, other);
    GetObjectMeisai(Syurui::Suikomiguchi, 1, 1, inletRow);
    EXPECT_EQ(gSuikomiguchi[1].KyokubuTeikouBangou, other);

    // A round duct type makes the duct and the inlet on it round; a duct
    // touching no terminal changes only itself.
    int32_t round = 0;
    for (int32_t t = 1; t <= project->KyokubuTeikouSuu() && round == 0; ++t)
        if (project->Bunrui_ID2(t) == 1 && project->Katachi_Out(t) == 1)
            round = t;
    ASSERT_NE(round, 0);
    project->setKyokubuTeikouBangou(1, gDuct[1].MeisaiBangou, round);
    GetObjectMeisai(Syurui::Duct, 1, 1, gDuct[1].MeisaiBangou);
    EXPECT_EQ(gDuct[1].RoundFlg, 1);
    EXPECT_EQ(gSuikomiguchi[1].RoundFlg, 1);
    EXPECT_EQ(gFukidashiguchi[1].RoundFlg, 0);
    EXPECT_FALSE(gDuct[1].CompleteFlg) << "no size entered";
    project->setKyokubuTeikouBangou(1, gDuct[2].MeisaiBangou, round);
    GetObjectMeisai(Syurui::Duct, 1, 2, gDuct[2].MeisaiBangou);
    EXPECT_EQ(gDuct[2].RoundFlg, 1);
    EXPECT_EQ(gFukidashiguchi[1].RoundFlg, 0);
    EXPECT_TRUE(host.log.contains(QStringLiteral("MakeSunpouText 0 0")));
}

TEST_F(EditTest, AFreeTextIsStoredTrimmedAndCutTo40Bytes)
{
    ASSERT_TRUE(AddObject(Syurui::Text));
    ObjText &t = gText[1];
    t.Text = QStringLiteral("  給気  ");
    struct Case
    {
        std::optional<QString> entry;
        QString stored;
        QString end;
    };
    const QString fortyOne = QStringLiteral("あいうえおかきくけこさしすせそたちつてとa");
    // The cut halves the last character; the blank it leaves is not kept,
    // so that the text shown next time and accepted as it is is no change.
    const QString halved = QStringLiteral("a") + QString(20, QChar(u'あ'));
    const Case cases[] = {
        {std::nullopt, QStringLiteral("  給気  "), QStringLiteral("EndHighlight restore")},
        {QStringLiteral(" 給気 "), QStringLiteral("給気"), QStringLiteral("EndHighlight redraw")},
        {QStringLiteral("給気"), QStringLiteral("給気"), QStringLiteral("EndHighlight restore")},
        {fortyOne, fortyOne.left(20), QStringLiteral("EndHighlight redraw")},
        {halved, halved.left(20), QStringLiteral("EndHighlight redraw")},
        {halved.left(20), halved.left(20), QStringLiteral("EndHighlight restore")},
        {QString(), QString(), QStringLiteral("EndHighlight redraw")},
    };
    for (const Case &c : cases) {
        host.log.clear();
        host.textAnswer = c.entry;
        const QString trimmed = gText[1].Text.trimmed();
        EditText(t.ObjectID);
        EXPECT_EQ(host.asked, trimmed) << "the editor opens on the text trimmed";
        EXPECT_EQ(gText[1].Text, c.stored);
        EXPECT_EQ(host.log.last(), c.end);
        EXPECT_EQ(gText.UBound(), 1);
    }
}
