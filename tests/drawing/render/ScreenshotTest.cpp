// A small drawing with one object of each kind, painted at zoom 0 and 3 on
// portrait and landscape paper. The pictures are written to the build
// tree's "screenshots" folder to be looked at; the test checks that every
// symbol was drawn and its rectangle written.

#include "common/TestSupport.h"
#include "drawing/model/modCanvas.h"
#include "drawing/render/clsCanvas.h"
#include "foundation/modPublic.h"

#include <QDir>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace modCanvas;

float gx(int i)
{
    return GetGridZahyou(QStringLiteral("X"), int16_t(i), true);
}
float gy(int j)
{
    return GetGridZahyou(QStringLiteral("Y"), int16_t(j), true);
}

void duct(int i1, int j1, int i2, int j2, bool complete = true)
{
    ObjDuct &d = gDuct.Append();
    d.ObjectID = gDuct.UBound();
    d.X1 = gx(i1);
    d.Y1 = gy(j1);
    d.X2 = gx(i2);
    d.Y2 = gy(j2);
    d.CompleteFlg = complete;
}

void box(std::array<ZahyouPoint, 8> &point, int i, int j)
{
    const int offsets[7][2] = {{0, 0}, {0, -4}, {2, -2}, {2, 2}, {0, 4}, {-2, 2}, {-2, -2}};
    for (int p = 0; p < 7; ++p)
        point[size_t(p)] = {gx(i + offsets[p][0]), gy(j + offsets[p][1])};
    point[7] = point[0];
}

// One of each kind: an air-handling unit feeding a duct run with a silencer
// elbow, a fan, a branch box, a fitting, an inlet chamber, a plain bend, a
// chamber, an inlet, an outlet, a flange, an omission mark, a crossing, a
// label, a section mark, a general line and a text.
void makeDrawing()
{
    ObjKuuchouki &unit = gKuuchouki.Append();
    unit.ObjectID = 1;
    box(unit.Point, 4, 12);
    duct(6, 10, 10, 6);            // from the unit up to the right
    duct(10, 6, 10, 14);           // down from the elbow
    ObjMagari &elbow = gMagari.Append();
    elbow.ObjectID = 1;
    elbow.GridX = 10;
    elbow.GridY = 6;
    elbow.Direction = {4, 6};
    elbow.MagariSyurui = MagariSyurui::SilentElbow;
    duct(10, 14, 14, 18);
    ObjBunki &branch = gBunki.Append();
    branch.ObjectID = 1;
    branch.GridX = 10;
    branch.GridY = 14;
    branch.BunkiSyurui = BunkiSyuruiBox;
    duct(10, 14, 14, 10, false);   // the branch up to the right, incomplete
    ObjMagari &fan = gMagari.Append();
    fan.ObjectID = 2;
    fan.GridX = 14;
    fan.GridY = 18;
    fan.Direction = {3, 1};
    fan.MagariSyurui = MagariSyurui::Fan;
    duct(14, 18, 20, 12);
    ObjKyokubuTeikou &damper = gKyokubuTeikou.Append();
    damper.ObjectID = 1;
    damper.GridX = 17;
    damper.GridY = 15;
    damper.Direction = 1;
    damper.KyokubuTeikouSyurui = 4;
    ObjMagari &plain = gMagari.Append();
    plain.ObjectID = 3;
    plain.GridX = 20;
    plain.GridY = 12;
    plain.Selected = true;
    duct(20, 4, 20, 12);
    ObjTerminal &outlet = gFukidashiguchi.Append();
    outlet.ObjectID = 1;
    outlet.GridX = 20;
    outlet.GridY = 4;
    outlet.Direction = 5;
    outlet.KyokubuTeikouBangou = 79;
    outlet.RoundFlg = 1;
    ObjEndMark &flange = gFlange.Append();
    flange.ObjectID = 1;
    flange.X1 = gx(14) - 3;
    flange.Y1 = gy(10) - 3 * GridPitchY / 14 * 1.7f;
    flange.X2 = gx(14) + 3;
    flange.Y2 = gy(10) + 3 * GridPitchY / 14 * 1.7f;
    flange.GridX = 14;
    flange.GridY = 10;
    ObjChamber &chamber = gChamber.Append();
    chamber.ObjectID = 1;
    chamber.LiningFlg = true;
    box(chamber.Point, 26, 20);
    duct(20, 26, 24, 22);
    ObjMagari &inletChamber = gMagari.Append();
    inletChamber.ObjectID = 4;
    inletChamber.GridX = 20;
    inletChamber.GridY = 26;
    inletChamber.MagariSyurui = MagariSyurui::InletChamber;
    duct(16, 22, 20, 26);
    ObjTerminal &inlet = gSuikomiguchi.Append();
    inlet.ObjectID = 1;
    inlet.GridX = 16;
    inlet.GridY = 22;
    inlet.Direction = 3;
    inlet.KyokubuTeikouBangou = 70;
    duct(24, 30, 28, 26);
    ObjEndMark &omission = gSyouryaku.Append();
    omission.ObjectID = 1;
    omission.GridX = 28;
    omission.GridY = 26;
    omission.Direction = 1;
    duct(6, 20, 14, 28);            // crossing the branch run below
    duct(4, 24, 12, 24 - 8);
    ObjKousa &crossing = gKousa.Append();
    crossing.ObjectID = 1;
    crossing.GridX = 9;
    crossing.GridY = 23;
    crossing.LineDirection = {2, 1};
    ObjSunpou &label = gSunpou.Append();
    label.ObjectID = 1;
    label.TargetSyurui = Syurui::Duct;
    label.TargetObjectID = 1;
    label.X1 = gx(8);
    label.Y1 = gy(8);
    label.X2 = gx(12);
    label.Y2 = gy(2);
    label.Text1 = QStringLiteral("[1]長方形ダクト 400×300mm ");
    label.Text2 = QStringLiteral("1.5ｍ 1,200CMH ");
    ObjKukanKigou &mark = gKukanKigou.Append();
    mark.ObjectID = 1;
    mark.GridX = 10;
    mark.GridY = 10;
    mark.Left = mark.Top = -1;
    mark.KigouBangou = 1;
    ObjIppanSen &line = gIppanSen.Append();
    line.ObjectID = 1;
    line.X1 = gx(2);
    line.Y1 = gy(30);
    line.X2 = gx(12);
    line.Y2 = gy(30);
    ObjText &text = gText.Append();
    text.ObjectID = 1;
    text.Left = gx(2);
    text.Top = gy(31);
    text.Text = QStringLiteral("系統１ 送風系");
}

TEST(Screenshots, ASmallDrawingOfEveryKindAtZoomZeroAndThree)
{
    const QString folder = testsupport::binaryDir() + QStringLiteral("/screenshots/");
    QDir().mkpath(folder);
    const auto restoreSymbols = qScopeGuard([folder = modPublic::Picture2Folder] { modPublic::Picture2Folder = folder; });
    modPublic::Picture2Folder = QString::fromUtf8(ZEL_SYMBOL_FOLDER);
    for (bool portrait : {true, false}) {
        for (int16_t zoom : {int16_t(0), int16_t(3)}) {
            SCOPED_TRACE(portrait ? "portrait" : "landscape");
            SCOPED_TRACE(zoom);
            ResetCanvasState();
            ScaleYLongMode = portrait;
            SetGridLineCntLimits(portrait);
            GridLineCnt = portrait ? 40 : 60;
            SetPaperLayout();
            ZoomLevel = zoom;
            makeDrawing();
            const int factor = 1 << zoom;
            // Zoom 0 shows the page; zoom 3 a window over the fan and the
            // branch box, as the editor scrolled there would.
            const int width = zoom == 0 ? int(std::ceil(PaperWidth)) : 960;
            const int height = zoom == 0 ? int(std::ceil(PaperHeight)) : 720;
            CanvasSurface surface(width, height);
            const double left = zoom == 0 ? 0 : gx(8), top = zoom == 0 ? 0 : gy(10);
            surface.setScale(left, top, double(width) / factor, double(height) / factor);
            clsCanvas canvas;
            canvas.Redraw(surface, true, false);
            const QString name = QStringLiteral("drawing_%1_zoom%2.png")
                                     .arg(portrait ? QStringLiteral("portrait") : QStringLiteral("landscape"))
                                     .arg(zoom);
            EXPECT_TRUE(surface.image().save(folder + name));
            // Every symbol was found and placed.
            for (const ObjMagari &m : gMagari) {
                if (m.MagariSyurui != MagariSyurui::Plain) {
                    EXPECT_GT(m.Right - m.Left, 0) << "bend " << m.ObjectID;
                }
            }
            EXPECT_GT(gBunki[1].Right - gBunki[1].Left, 0);
            EXPECT_GT(gKyokubuTeikou[1].Right - gKyokubuTeikou[1].Left, 0);
            EXPECT_GT(gSuikomiguchi[1].X2 - gSuikomiguchi[1].X1, 0);
            EXPECT_GT(gFukidashiguchi[1].X2 - gFukidashiguchi[1].X1, 0);
            EXPECT_GT(gSyouryaku[1].X2 - gSyouryaku[1].X1, 0);
            EXPECT_GT(gSunpou[1].TextRight - gSunpou[1].TextLeft, 0);
            EXPECT_GT(gText[1].Right - gText[1].Left, 0);
            EXPECT_NE(gKukanKigou[1].Left, -1);
        }
    }
    ResetCanvasState();
}

} // namespace
