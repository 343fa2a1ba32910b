// The inlet chamber on a bend: its three rows numbered along the route as a
// box's are, parked with the route, released when it is erased or deleted
// with its bend, edited in the chamber dialog; and no row of another object
// is ever touched by it.
#include "EditFixture.h"

#include "drawing/model/DrawingConsistency.h"
#include "fitting/frmCanvasChamberDataEdit.h"
#include "foundation/modPublic.h"

#include <QApplication>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

#include <map>

using namespace modCanvas;
using namespace modEditObject;
using namespace edittest;
using canvastest::expectConsistent;

namespace {

const QString EraseQuestion = QStringLiteral("選択したデータを削除します。\r\nよろしいですか?");

// The system drawing with its inlet duct bent: inlet (13,31), duct up to the
// bend (13,27) that carries the inlet chamber, duct on to the branch (16,24),
// and the rest as in the system drawing.
class InletChamberOnTheRoute : public EditTest
{
protected:
    void SetUp() override
    {
        EditTest::SetUp();
        unit(20, 20);
        duct(13, 31, 13, 27); // 1
        bend(13, 27);
        duct(13, 27, 16, 24); // 2
        branch(16, 24);
        duct(16, 24, 19, 21); // 3
        duct(21, 21, 24, 24); // 4
        duct(16, 24, 16, 28); // 5: the stub
        inlet(13, 31);
        outlet(24, 24);
    }

    void placeChamber(int16_t method)
    {
        project->setBoxCalcProcessChamber(method);
        HaichiSuikomiguchiChamber(gx(13), gy(27), gx(13), gy(27));
        ASSERT_EQ(gMagari[1].MagariSyurui, MagariSyurui::InletChamber);
        step(QStringLiteral("placing the inlet chamber"));
    }

    void step(const QString &what) { expectConsistent(project.get(), 1, what); }

    // The record of the row of every duct (but `except`), terminal and unit.
    std::map<QString, int32_t> othersRecords(int16_t except)
    {
        std::map<QString, int32_t> records;
        auto add = [&](int16_t kind, int16_t id, int16_t M) {
            if (!(kind == Syurui::Duct && id == except))
                records[QStringLiteral("%1:%2").arg(kind).arg(id)] = project->MeisaiRecNum(1, M);
        };
        for (const ObjKuuchouki &o : gKuuchouki)
            add(Syurui::Kuuchouki, o.ObjectID, o.MeisaiBangou);
        for (const ObjTerminal &o : gSuikomiguchi)
            add(Syurui::Suikomiguchi, o.ObjectID, o.MeisaiBangou);
        for (const ObjTerminal &o : gFukidashiguchi)
            add(Syurui::Fukidashiguchi, o.ObjectID, o.MeisaiBangou);
        for (const ObjDuct &o : gDuct)
            add(Syurui::Duct, o.ObjectID, o.MeisaiBangou);
        return records;
    }

    // Every row of another object still points at its record.
    void expectOthersKept(const std::map<QString, int32_t> &before)
    {
        for (const auto &[who, record] : before) {
            bool found = false;
            for (int16_t M : MeisaiBangouList)
                found = found || project->MeisaiRecNum(1, M) == record;
            EXPECT_TRUE(found) << who.toStdString() << " lost its row";
        }
    }
};

} // namespace

TEST_F(InletChamberOnTheRoute, ItsRowsAreNumberedAlongTheRouteByItsMethodAndParkedWithIt)
{
    struct Case
    {
        int16_t method;
        QString rows; // the chamber's used rows after the route search
        std::array<int32_t, 3> types;
    } cases[] = {
        {0, QStringLiteral("3"), {60, 0, 0}},
        {1, QStringLiteral("3+4"), {9, 11, 0}},
        {2, QStringLiteral("3+4+5"), {9, 4, 11}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.method);
        TearDown();
        SetUp();
        placeChamber(c.method);
        const ObjMagari &m = gMagari[1];
        EXPECT_EQ(m.BoxCalcProcessID, c.method) << "an inlet chamber takes the project's chamber method";
        for (size_t j = 0; j < 3; ++j)
            EXPECT_EQ(project->KyokubuTeikouBangou(1, m.BoxMeisaiBangou[j]), c.types[j]) << j;

        SearchKeiro(1);
        step(QStringLiteral("the route search"));
        QStringList used;
        for (int16_t j = 0; j <= c.method; ++j)
            used << QString::number(m.BoxMeisaiBangou[size_t(j)]);
        EXPECT_EQ(used.join(QLatin1Char('+')), c.rows);
        EXPECT_EQ(m.MeisaiBangou, 3);
        EXPECT_EQ(gDuct[2].MeisaiBangou, 4 + c.method) << "the rows behind follow the chamber's";

        ClearKeiro();
        step(QStringLiteral("clearing the route"));
        for (int16_t n : m.BoxMeisaiBangou)
            EXPECT_GE(n, FirstParkedMeisai);
        EXPECT_EQ(m.MeisaiBangou, m.BoxMeisaiBangou[0]);
    }
}

// Without the mend the chamber kept the parked number of its first row after
// the route renumbered it; that number went to a duct once the route was
// cleared, and deleting the chamber then deleted the duct's row.
TEST_F(InletChamberOnTheRoute, DeletingItAfterARouteTakesNoRowOfAnotherObject)
{
    struct Case
    {
        const char *name;
        int16_t ductID; // the duct erased, 0: the chamber's bend is
    } cases[] = {
        {"erased itself", 0},
        {"deleted with a duct it stands on", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        placeChamber(0);
        SearchKeiro(1);
        step(QStringLiteral("the route search"));
        ClearKeiro();
        step(QStringLiteral("clearing the route"));
        // New objects take the parked numbers freed by the route.
        duct(30, 40, 33, 37);
        duct(33, 37, 36, 40);
        step(QStringLiteral("two more ducts"));

        const auto before = othersRecords(c.ductID);
        if (c.ductID == 0)
            gMagari[1].Selected = true;
        else
            gDuct[GetObjectIndex(Syurui::Duct, c.ductID)].Selected = true;
        {
            Boxes boxes;
            boxes.expect(ui::Answer::msgBox(ui::vbYes, EraseQuestion));
            EXPECT_TRUE(DeleteSelectObject());
        }
        ClearSelected();
        step(QString::fromUtf8(c.name));
        if (c.ductID == 0) {
            EXPECT_EQ(gMagari[1].MagariSyurui, MagariSyurui::Plain) << "erasing leaves a plain bend";
            EXPECT_EQ(categoryOf(*project, gMagari[1].MeisaiBangou), 2);
        }
        expectOthersKept(before);
    }
}

TEST_F(InletChamberOnTheRoute, TheDataEditToolOpensTheChamberDialogOnItsThreeRows)
{
    const auto restoreFigures = qScopeGuard([folder = modPublic::Picture1Folder] { modPublic::Picture1Folder = folder; });
    modPublic::Picture1Folder = QString::fromUtf8(ZEL_FIGURE_FOLDER);
    placeChamber(2);
    SearchKeiro(1);
    QString title;
    std::array<int16_t, 3> rows{};
    bool twoDirections = true;
    QTimer::singleShot(0, [&] {
        auto *dialog = dynamic_cast<frmCanvasChamberDataEdit *>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "the chamber dialog is not shown";
            return;
        }
        title = dialog->windowTitle();
        rows = {dialog->MeisaiNum1, dialog->MeisaiNum2, dialog->MeisaiNum3};
        twoDirections = dialog->Box2DirectionFlg;
        dialog->cmdCancel->click();
    });
    EditMagari(gMagari[1].ObjectID);
    EXPECT_EQ(title, QStringLiteral("チャンバーの設定"));
    EXPECT_EQ(rows, (std::array<int16_t, 3>{3, 4, 5}));
    EXPECT_FALSE(twoDirections);
    step(QStringLiteral("a cancelled edit"));
}

TEST_F(InletChamberOnTheRoute, AChangedMethodReLaysTheRouteRows)
{
    placeChamber(0);
    SearchKeiro(1);
    const int16_t outletBefore = gFukidashiguchi[1].MeisaiBangou;
    for (const int16_t method : {2, 1, 0}) {
        SCOPED_TRACE(method);
        ObjMagari &m = gMagari[1];
        const int16_t diff = int16_t(method - m.BoxCalcProcessID);
        RelayoutBoxMeisai(Syurui::Magari, m.ObjectID, diff);
        m.BoxCalcProcessID = method;
        step(QStringLiteral("method %1").arg(method));
        EXPECT_EQ(gFukidashiguchi[1].MeisaiBangou, outletBefore + method);
    }
}

TEST_F(InletChamberOnTheRoute, AStoredChamberWithAStaleFirstBoxRowLoadsConsistent)
{
    placeChamber(0);
    SearchKeiro(1);
    // A drawing saved before the chamber's first box row followed its row.
    gMagari[1].BoxMeisaiBangou[0] = 999;
    ASSERT_TRUE(SaveAisomeZu(1, false));
    LoadAisomeZu(1, false);
    step(QStringLiteral("loading"));
    EXPECT_EQ(gMagari[1].BoxMeisaiBangou[0], 3);
}
