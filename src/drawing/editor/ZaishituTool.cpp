// The material tool: a click picks the object under the mouse and, when its
// row's fitting type takes a duct material, opens the material dialog beside
// the click. A chamber or box takes the new material on all of its rows.
#include "drawing/editor/CanvasTools.h"
#include "drawing/editor/CanvasView.h"
#include "drawing/editor/frmCanvasMain.h"
#include "drawing/editor/frmCanvasZaishituDlg.h"

#include "foundation/FormPlacement.h"
#include "grid/modUtilityForm.h"
#include "project/clsBukkenData.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <array>

using namespace modCanvas;

namespace {

// What a click resolved to. A default-constructed value, with `selected` null, means that nothing
// usable was hit.
struct Picked
{
    // The detail row whose fitting type is checked and which the dialog edits; for a box it is the
    // first of its rows. Only values above 0 open the dialog.
    int16_t row = -1;
    QString label;
    // Points at the flag inside the drawing's own object, not at a copy, so writing through it
    // marks that object.
    bool *selected = nullptr;
    // The box's second and third rows (-1: none); empty for other kinds.
    std::array<int16_t, 2> boxRows{-1, -1};
    bool box = false;
};

// Kinds without a case of their own, unknown ones included, get the plain bend label.
QString magariLabel(int16_t kind)
{
    switch (kind) {
    case 1: return QStringLiteral("消音エルボ");
    case 2: return QStringLiteral("ボックス");
    case 3: return QStringLiteral("ファン");
    default: return QStringLiteral("曲がり");
    }
}

QString bunkiLabel(int16_t kind)
{
    switch (kind) {
    case 0: return QStringLiteral("分岐(直通側)");
    case 2: return QStringLiteral("合流(直通側)");
    case 3: return QStringLiteral("合流(合流側)");
    case 4: return QStringLiteral("ボックス");
    default: return QStringLiteral("分岐(分流側)");
    }
}

// Kinds 1 to 7 index the table directly, so 4 gives ダンパー; any other number, such as 0 or 8, falls
// back to entry 0 and never reads past the end.
QString kyokubuLabel(int16_t kind)
{
    static const char16_t *names[] = {u"ユーザー部材", u"拡大", u"縮小", u"消音セル", u"ダンパー", u"変形", u"オリフィス", u"ファン"};
    return QString::fromUtf16(kind >= 1 && kind <= 7 ? names[kind] : names[0]);
}

// Turns a hit into its row, dialog label and selection flag. Kinds not listed return the empty
// value, so the caller tries the next hit.
Picked pick(const HitObject &h)
{
    Picked p;
    const int16_t i = GetObjectIndex(h.ObjectSyurui, h.ObjectID);
    // Index 0 stands for an object that was not found.
    if (i == 0)
        return p;
    switch (h.ObjectSyurui) {
    case Syurui::Kuuchouki: p = {gKuuchouki[i].MeisaiBangou, QStringLiteral("空調機"), &gKuuchouki[i].Selected}; break;
    case Syurui::Chamber: {
        ObjChamber &c = gChamber[i];
        p = {c.MeisaiBangou[0], QStringLiteral("チャンバー"), &c.Selected, {c.MeisaiBangou[1], c.MeisaiBangou[2]}, true};
        break;
    }
    case Syurui::Suikomiguchi:
        p = {gSuikomiguchi[i].MeisaiBangou, QStringLiteral("吸込口"), &gSuikomiguchi[i].Selected};
        break;
    case Syurui::Fukidashiguchi:
        p = {gFukidashiguchi[i].MeisaiBangou, QStringLiteral("吹出口"), &gFukidashiguchi[i].Selected};
        break;
    case Syurui::Duct: p = {gDuct[i].MeisaiBangou, QStringLiteral("ダクト"), &gDuct[i].Selected}; break;
    case Syurui::Magari: {
        ObjMagari &o = gMagari[i];
        // This assignment also resets `box` and `boxRows` to their defaults, so the box rows have
        // to be filled in after it.
        p = {o.MeisaiBangou, magariLabel(o.MagariSyurui), &o.Selected};
        if (CarriesBoxRows(o)) {
            p.box = true;
            p.boxRows = {o.BoxMeisaiBangou[1], o.BoxMeisaiBangou[2]};
        }
        break;
    }
    case Syurui::Bunki: {
        ObjBunki &o = gBunki[i];
        p = {o.MeisaiBangou, bunkiLabel(o.BunkiSyurui), &o.Selected};
        if (CarriesBoxRows(o)) {
            p.box = true;
            p.boxRows = {o.BoxMeisaiBangou[1], o.BoxMeisaiBangou[2]};
        }
        break;
    }
    case Syurui::KyokubuTeikou: {
        ObjKyokubuTeikou &o = gKyokubuTeikou[i];
        p = {o.MeisaiBangou, kyokubuLabel(o.KyokubuTeikouSyurui), &o.Selected};
        break;
    }
    default: break;
    }
    return p;
}

} // namespace

void ZaishituTool::Mouse(int16_t Button, float X, float Y, int16_t Phase)
{
    if (Phase != canvastool::Press || Button != canvastool::Left)
        return;
    const QPoint mouse = m_editor.picMain->EventScreenPos();
    // The search reaches three pixels to each side of the click, so thin lines need not be hit
    // exactly.
    const float px = 3 * m_editor.PixelX();
    const float py = 3 * m_editor.PixelY();
    VbArray<HitObject> hits;
    m_editor.GetObjectInRect(X - px, Y - py, X + px, Y + py, hits);
    Picked chosen;
    // The first hit that resolves wins; later ones are not looked at.
    for (const HitObject &h : hits) {
        chosen = pick(h);
        if (chosen.selected)
            break;
    }
    if (!chosen.selected)
        return;
    clsBukkenData &b = Host().Bukken();
    const int16_t K = m_editor.CurrentKeitou();
    const int16_t M = chosen.row;
    *chosen.selected = true;
    // The material before the dialog opens, kept to detect a change afterwards. Other kinds get
    // -1, which skips the copying below.
    const int32_t start = chosen.box ? b.DakutoZaishituBangou(K, M) : -1;
    m_editor.setSelectModeFlg(true);
    m_editor.SaveCanvas();
    // A row of 0 or less is rejected before its fitting type is looked up.
    if (M > 0 && b.DakutoZaishituShiteiFlag(b.KyokubuTeikouBangou(K, M))) {
        m_editor.Redraw(true);
        frmCanvasZaishituDlg dialog(&m_editor);
        // Beside the click: below it near the top of the screen, else above.
        const QScreen *screen = QGuiApplication::screenAt(mouse);
        const int screenHeight = screen ? screen->geometry().height() : 768;
        const QSize outer = FormPlacement::OuterRect(&dialog).size();
        // With a screen 1080 high and a dialog 160 high, a click at y 200 (under 270) puts the top
        // at 240; a click at y 600 puts it at 400, leaving a gap of 40 above the click.
        const int top = mouse.y() < screenHeight / 4 ? mouse.y() + outer.height() / 4
                                                      : mouse.y() - outer.height() - outer.height() / 4;
        FormPlacement::MoveOuterTo(&dialog, QPoint(mouse.x() - outer.width() / 2, top));
        modUtilityForm::FitFormToScreen(&dialog);
        dialog.KeitouNum = K;
        dialog.MeisaiNum = M;
        dialog.SetZaishituList();
        dialog.lblObjectSyurui->setText(chosen.label);
        dialog.exec();
        if (chosen.box && start >= 0) {
            const int32_t now = b.DakutoZaishituBangou(K, M);
            // An unchanged material leaves the other rows as they are, even where theirs differs
            // from the first row's.
            if (now != start)
                for (const int16_t row : chosen.boxRows)
                    if (row != -1) {
                        b.setDakutoZaishituBangou(K, row, now);
                        b.setDakutoZaishituMeisyou(K, row, b.ZaishituMeisyou(now));
                    }
        }
    }
    // Reached with or without the dialog, so the mode and the saved canvas are undone on both
    // paths.
    m_editor.setSelectModeFlg(false);
    m_editor.RestoreCanvas();
}
