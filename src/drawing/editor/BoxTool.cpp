// The box tools: the chamber tool and the air-handling-unit tool. A hover
// finds the handle (one of the nine edges) or the body of a box under the
// mouse; a press on a handle resizes the box along the handle's isometric
// axis within its minimum size and the page; a press on free canvas drags
// out a new box of the default size. The release tests the box and keeps it
// or puts the drawing back as it was.
#include "drawing/editor/CanvasTools.h"
#include "drawing/editor/frmCanvasMain.h"

#include "drawing/edit/modEditObject.h"
#include "platform/ui/MsgBox.h"

using namespace modCanvas;

namespace {

const QString X_ = QStringLiteral("X");
const QString Y_ = QStringLiteral("Y");

// The nine outline lines by their two box vertices.
constexpr int kLine[9][2] = {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}, {0, 2}, {0, 4}, {0, 6}};
// The handle of each line, in the order the hover tests them.
constexpr int16_t kHandle[9] = {1, 5, 6, 6, 5, 3, 2, 5, 4};
// The default box around its front corner P0, as column and row offsets.
constexpr int kDefault[7][2] = {{0, 0}, {0, -4}, {2, -2}, {2, 2}, {0, 4}, {-2, 2}, {-2, -2}};

// The nine edges of a box's outline between its seven corner points.
void layOutline(std::array<PreviewLine, 9> &lines, const ZahyouPoint *P)
{
    for (int k = 0; k < 9; ++k) {
        PreviewLine &line = lines[size_t(k)];
        line.X1 = P[kLine[k][0]].X;
        line.Y1 = P[kLine[k][0]].Y;
        line.X2 = P[kLine[k][1]].X;
        line.Y2 = P[kLine[k][1]].Y;
    }
}

struct HandleFeedback
{
    int16_t pointer;
    const char16_t *text;
};
const HandleFeedback kFeedback[7] = {
    {0, u""},
    {6, u"右上方向のサイズ変更します..."},
    {8, u"右下方向のサイズ変更します..."},
    {8, u"左上方向のサイズ変更します..."},
    {6, u"左下方向のサイズ変更します..."},
    {7, u"上方向のサイズ変更します..."},
    {7, u"下方向のサイズ変更します..."},
};

bool odd(int value)
{
    return (value % 2) != 0;
}

} // namespace

BoxTool::BoxTool(frmCanvasMain &editor, bool chamber) : CanvasTool(editor), m_chamber(chamber) {}

ZahyouPoint *BoxTool::boxPoints()
{
    if (m_chamber)
        return Index >= 1 && Index <= gChamber.UBound() ? gChamber[Index].Point.data() : nullptr;
    return gKuuchouki.empty() ? nullptr : gKuuchouki.Last().Point.data();
}

void BoxTool::showOutline(bool visible)
{
    for (PreviewLine &line : m_editor.picMain->linKuuchouki)
        line.Visible = visible;
    m_editor.picMain->UpdatePreviews();
}

void BoxTool::SetBoxOutline()
{
    const ZahyouPoint *P = boxPoints();
    if (!P)
        return;
    layOutline(m_editor.picMain->linKuuchouki, P);
}

void BoxTool::SetNewBoxOutline(float X, float Y)
{
    int GX = GetGridNo(X_, X, false);
    if (GX <= 1)
        GX = 2;
    else if (GX > GridLineCnt - 2)
        GX = GridLineCnt - 2;
    int GY = GetGridNo(Y_, Y, false);
    if (GY <= 3)
        GY = 4;
    else if (GY > GridLineCntY - 4)
        GY = GridLineCntY - 4 - (odd(GX) ? 1 : 0);
    if (odd(GX - GY))
        GY = GY < GridLineCntY - 4 ? GY + 1 : GY - 1;
    NewPoint = {int16_t(GX), int16_t(GY)};
    ZahyouPoint P[7];
    for (int k = 0; k < 7; ++k)
        P[k] = {GetGridZahyou(X_, int16_t(GX + kDefault[k][0]), false),
                GetGridZahyou(Y_, int16_t(GY + kDefault[k][1]), false)};
    layOutline(m_editor.picMain->linKuuchouki, P);
    for (PreviewLine &line : m_editor.picMain->linKuuchouki)
        line.BorderColor = 0x00FF00;
}

void BoxTool::hover(float X, float Y)
{
    Handle = 0;
    InFlg = false;
    if (m_chamber)
        Index = 0;
    const float half = GridPitchY / 2;
    const ZahyouPoint v1{X, Y - half}, v2{X, Y + half};
    const ZahyouPoint h1{X - 14.0f / 3, Y}, h2{X + 14.0f / 3, Y};
    auto test = [&](const ZahyouPoint *P) {
        for (int k = 0; k < 9; ++k) {
            const ZahyouPoint a = P[kLine[k][0]], b = P[kLine[k][1]];
            ZahyouPoint hit;
            bool parallel = false;
            if (CrossLineF(v1, v2, a, b, hit, parallel) != HitCode::None ||
                CrossLineF(h1, h2, a, b, hit, parallel) != HitCode::None) {
                Handle = kHandle[k];
                m_editor.setMousePointer(kFeedback[Handle].pointer);
                m_editor.StatusText(QString::fromUtf16(kFeedback[Handle].text));
                return true;
            }
        }
        InFlg = PtInPolygonPixel(m_editor.CanvasScale(), {X, Y}, {P + 1, P + 7});
        m_editor.setMousePointer(0);
        m_editor.StatusText(QString());
        return InFlg;
    };
    if (m_chamber) {
        for (int32_t i = 1; i <= gChamber.UBound(); ++i)
            if (test(gChamber[i].Point.data())) {
                Index = i;
                return;
            }
    } else if (!gKuuchouki.empty()) {
        test(gKuuchouki.Last().Point.data());
    }
}

void BoxTool::Mouse(int16_t Button, float X, float Y, int16_t Phase)
{
    const bool newUnit = !m_chamber && gKuuchouki.empty();
    if (Phase == canvastool::Press) {
        if (Button == canvastool::Right) {
            m_editor.DragFlg = false;
            showOutline(false);
            if (!newUnit) {
                m_editor.setMousePointer(0);
                m_editor.StatusText(QString());
            }
            return;
        }
        if (Button != canvastool::Left)
            return;
        // What lies under the pointer is found again at the press: the handle
        // or chamber of the last hover may be gone since (erased, or another
        // system shown while the pointer rested).
        Handle = 0;
        InFlg = false;
        if (m_chamber)
            Index = 0;
        if (newUnit) {
            m_editor.DragFlg = true;
            SetNewBoxOutline(X, Y);
            showOutline(true);
            return;
        }
        hover(X, Y);
        m_editor.DragFlg = false;
        if (Handle >= 1 && boxPoints()) {
            m_editor.DragFlg = true;
            Point[0] = {GetGridNo(X_, X, true), GetGridNo(Y_, Y, true)};
            Point[1] = Point[0];
            SetBoxOutline();
            showOutline(true);
        } else if (m_chamber && !InFlg) {
            Handle = 0;
            m_editor.DragFlg = true;
            SetNewBoxOutline(X, Y);
            showOutline(true);
        } else if (m_chamber) {
            InFlg = false;
            m_editor.StatusText(QString());
        } else if (!InFlg) {
            ui::MsgBox(QStringLiteral("空調機は既に設定されています。\n"
                                      "空調機は１つしか設定できません。サイズ変更のみ可能です。"),
                       ui::vbOKOnly | ui::vbExclamation);
        }
        return;
    }
    if (Phase == canvastool::Move) {
        if (!m_editor.DragFlg) {
            if (!newUnit)
                hover(X, Y);
            return;
        }
        if (newUnit || (m_chamber && Handle < 1))
            SetNewBoxOutline(X, Y);
        else if (Handle >= 1 && Handle <= 6)
            DragHandle(X, Y);
        else
            m_editor.DragFlg = false;
        m_editor.picMain->UpdatePreviews();
        return;
    }
    if (Phase == canvastool::Release) {
        if (Button == canvastool::Left && m_editor.DragFlg)
            release();
        m_editor.DragFlg = false;
        // Whatever ended the drag, no outline stays behind.
        showOutline(false);
    }
}

void BoxTool::release()
{
    m_editor.setMousePointer(0);
    m_editor.StatusText(QString());
    const bool newBox = m_chamber ? Handle < 1 : Handle < 1 && gKuuchouki.empty();
    if (newBox) {
        showOutline(false);
        if (m_chamber)
            modEditObject::HaichiChamber(NewPoint.X, NewPoint.Y);
        else
            modEditObject::HaichiKuuchouki(NewPoint.X, NewPoint.Y);
        m_editor.Redraw(true);
        return;
    }
    ZahyouPoint *P = boxPoints();
    if (!P)
        return;
    // The whole drawing as it stood: the placement check also fits ducts to
    // the new outline, and a refused resize must take that back as well.
    const CanvasState before = State;
    const bool hadRoute = !Keiro.empty();
    const GridPoint oldP1 = ToGridPoint(P[1].X, P[1].Y);
    auto snap = [](float x, float y) {
        return ZahyouPoint{GetGridZahyou(X_, GetGridNo(X_, x, true), true),
                           GetGridZahyou(Y_, GetGridNo(Y_, y, true), true)};
    };
    const auto &lines = m_editor.picMain->linKuuchouki;
    P[0] = snap(lines[6].X1, lines[6].Y1);
    for (int k = 1; k <= 6; ++k)
        P[k] = snap(lines[size_t(k - 1)].X1, lines[size_t(k - 1)].Y1);
    const int rowP7 = GetGridNo(Y_, P[1].Y, true) + GetGridNo(Y_, P[3].Y, true) - GetGridNo(Y_, P[2].Y, true);
    P[7] = {P[1].X, GetGridZahyou(Y_, int16_t(rowP7), true)};

    bool failed = false;
    if (!CheckBoxPlace()) {
        ui::MsgBox(m_chamber ? QStringLiteral("チャンバーの接続が正しくありません。")
                             : QStringLiteral("空調機の接続が正しくありません。"),
                   ui::vbOKOnly | ui::vbExclamation);
        failed = true;
    } else if (hadRoute &&
               !modEditObject::CheckKeiroConnect(m_chamber, m_chamber ? Index : gKuuchouki.UBound())) {
        if (ui::MsgBox(QStringLiteral("ダクトと接続されなくなるので現在の経路が無効になります。\n"
                                      "このまま処理を続けますか?"),
                       ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2) == ui::vbYes)
            ClearKeiro();
        else
            failed = true;
    }
    if (failed) {
        State = before;
        showOutline(false);
        return;
    }
    P = boxPoints();
    if (hadRoute && !Keiro.empty()) {
        const GridPoint newP1 = ToGridPoint(P[1].X, P[1].Y);
        if (!(newP1 == oldP1))
            for (ObjKukanKigou &mark : gKukanKigou)
                if (mark.GridX == oldP1.X && mark.GridY == oldP1.Y) {
                    mark.GridX = newP1.X;
                    mark.GridY = newP1.Y;
                    break;
                }
    }
    if (m_chamber) {
        const int16_t old = gChamber[Index].DuctCount;
        gChamber[Index].DuctCount = GetChamberDuctCount(Index);
        modEditObject::ResetChamberMeisai(Index, old, gChamber[Index].DuctCount);
    }
    showOutline(false);
    m_editor.Redraw(true);
}

void BoxTool::DragHandle(float X, float Y)
{
    const ZahyouPoint *stored = boxPoints();
    if (!stored)
        return;
    GridPoint P[8];
    for (int k = 0; k < 8; ++k)
        P[k] = ToGridPoint(stored[k].X, stored[k].Y);
    const int c = GetGridNo(X_, X, true);
    const int r = GetGridNo(Y_, Y, true);
    const int GLC = GridLineCnt;
    const int GLCY = GridLineCntY;
    int d = 0;
    int e = 0;
    if (Handle >= 1 && Handle <= 4) {
        d = c - Point[0].X;
    } else {
        e = r - Point[0].Y;
        if (odd(e))
            e = Handle == 5 ? e + 1 : e - 1;
    }
    // The shift on the handle's axis, and the vertices it moves.
    switch (Handle) {
    case 1: {
        const bool beyond = P[2].X > GLC;
        if (P[2].X + d < P[0].X + 2)
            d = P[0].X + 2 - P[2].X;
        else if (P[2].X + d > GLC)
            d = beyond ? (P[2].X + d > P[2].X ? 0 : d) : GLC - P[2].X;
        if (P[1].Y - d < 0)
            d = P[1].Y;
        break;
    }
    case 2: {
        const bool beyond = P[2].X > GLC || P[4].Y > GLCY;
        if (P[2].X + d < P[1].X + 2)
            d = P[1].X + 2 - P[2].X;
        else if (P[2].X + d > GLC)
            d = beyond ? (P[2].X + d > P[2].X ? 0 : d) : GLC - P[2].X;
        if (P[4].Y + d > GLCY)
            d = beyond ? (P[4].Y + d > P[4].Y ? 0 : d) : GLCY - P[4].Y;
        break;
    }
    case 3:
        if (P[6].X + d > P[0].X - 2)
            d = P[0].X - 2 - P[6].X;
        else if (P[6].X + d < 0)
            d = -P[6].X;
        if (P[1].Y + d < 0)
            d = -P[1].Y;
        break;
    case 4: {
        const bool beyond = P[4].Y > GLCY;
        if (P[6].X + d > P[1].X - 2)
            d = P[1].X - 2 - P[6].X;
        else if (P[6].X + d < 0)
            d = -P[6].X;
        if (P[4].Y - d > GLCY)
            d = beyond ? (P[4].Y - d > P[4].Y ? 0 : d) : P[4].Y - GLCY;
        break;
    }
    case 5: {
        const int low = odd(P[7].X) ? 1 : 0;
        if (P[1].Y + e < low)
            e = low - P[1].Y;
        else if (P[1].Y + e > P[7].Y - 4)
            e = P[7].Y - 4 - P[1].Y;
        break;
    }
    case 6: {
        const bool beyond = P[4].Y > GLCY;
        const int B = odd(GLCY - P[0].X) ? GLCY - 1 : GLCY;
        if (P[4].Y + e < P[0].Y + 4)
            e = P[0].Y + 4 - P[4].Y;
        else if (P[4].Y + e > B)
            e = beyond ? (P[4].Y + e > P[4].Y ? 0 : e) : B - P[4].Y;
        break;
    }
    default: return;
    }
    int sx = 0, sy = 0;
    bool moved[8] = {};
    auto move = [&](std::initializer_list<int> vertices) {
        for (int k : vertices)
            moved[k] = true;
    };
    switch (Handle) {
    case 1: sx = d, sy = -d, move({1, 2, 3}); break;
    case 2: sx = d, sy = d, move({0, 2, 3, 4}); break;
    case 3: sx = d, sy = d, move({1, 5, 6}); break;
    case 4: sx = d, sy = -d, move({0, 4, 5, 6}); break;
    case 5: sy = e, move({0, 1, 2, 6}); break;
    case 6: sy = e, move({3, 4, 5}); break;
    default: break;
    }
    Point[1] = {int16_t(Point[0].X + sx), int16_t(Point[0].Y + sy)};
    const bool vertical = Handle >= 5;
    for (int k = 0; k < 9; ++k) {
        PreviewLine &line = m_editor.picMain->linKuuchouki[size_t(k)];
        for (int end = 0; end < 2; ++end) {
            const int v = kLine[k][end];
            if (!moved[v])
                continue;
            const float x = GetGridZahyou(X_, int16_t(P[v].X + sx), true);
            const float y = GetGridZahyou(Y_, int16_t(P[v].Y + sy), true);
            if (end == 0) {
                if (!vertical)
                    line.X1 = x;
                line.Y1 = y;
            } else {
                if (!vertical)
                    line.X2 = x;
                line.Y2 = y;
            }
        }
    }
}
