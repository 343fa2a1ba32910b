// The data-edit tool: the dialog behind a clicked object opened on its rows
// (the fitting dialog on its one row, the chamber and box dialog on a
// chamber's or box's three rows, the text editor on a free text), the object
// shown highlighted meanwhile, and after an accepted edit the object's own
// fields, the route's rows, the totals and the label texts brought up to
// date. A cancelled edit changes nothing and puts the picture back.
#include "drawing/edit/modEditObject.h"
#include "drawing/edit/modEditObject_p.h"

#include "calc/modKeisan.h"
#include "fitting/frmCanvasChamberDataEdit.h"
#include "fitting/frmKyokubuTeikouSettei.h"
#include "foundation/modPublic.h"
#include "project/clsBukkenData.h"

namespace modEditObject {

using namespace modCanvas;

namespace {

// The longest free text, in code page 932 bytes.
inline constexpr int32_t TextMaxBytes = 40;

// The object shown highlighted for the length of one edit.
class Highlight
{
public:
    Highlight(int16_t kind, int16_t index)
    {
        ForKind(kind, [&](auto &array) { array[index].Selected = true; });
        Host().HighlightSelected();
    }
    ~Highlight()
    {
        ClearSelected();
        Host().EndHighlight(changed);
    }
    Highlight(const Highlight &) = delete;
    Highlight &operator=(const Highlight &) = delete;

    bool changed = false;
};

// The busy pointer around an edit, the default one while a dialog is up.
class Busy
{
public:
    Busy() { Host().BusyPointer(true); }
    ~Busy() { Host().BusyPointer(false); }
};

void place(QWidget *dialog)
{
    Host().PlaceDialog(dialog);
}

// The fitting dialog on row M of system K; true when closed with 閉じる.
bool fittingDialog(int16_t K, int16_t M, bool branch)
{
    clsBukkenData &b = Host().Bukken();
    frmKyokubuTeikouSettei &dialog = frmKyokubuTeikouSettei::instance();
    dialog.SetMeisai(K, M, b.KyokubuTeikouBangou(K, M), branch,
                     branch ? QStringLiteral("10,11,12,13") : QString());
    dialog.setDataCheckMode(false);
    place(&dialog);
    Host().BusyPointer(false);
    dialog.exec();
    Host().BusyPointer(true);
    return dialog.ReturnValue();
}

// The fitting dialog on the object's row, then its fields from the row.
void editRow(int16_t kind, int16_t ObjectID, bool branch = false)
{
    const int16_t index = GetObjectIndex(kind, ObjectID);
    if (index == 0)
        return;
    Busy busy;
    Highlight highlight(kind, index);
    const int16_t K = Host().CurrentKeitou();
    const int16_t M = *detail::OwnRow(kind, index);
    if (!fittingDialog(K, M, branch))
        return;
    const bool ownFields = kind != Syurui::Magari && kind != Syurui::KyokubuTeikou;
    GetObjectMeisai(kind, K, ownFields ? index : int16_t(0), ownFields ? M : int16_t(0));
    highlight.changed = true;
}

// The chamber and box dialog on the three rows of chamber or box `o`; after
// 閉じる the route's rows follow a changed method and `o` takes the method
// and lining. True when closed with 閉じる.
template <class Obj>
bool boxDialog(int16_t kind, Obj &o, const std::array<int16_t, 3> &rows, bool twoDirections, bool chamber)
{
    const int16_t K = Host().CurrentKeitou();
    frmCanvasChamberDataEdit *dialog = frmCanvasChamberDataEdit::instance();
    dialog->setWindowTitle(chamber ? QStringLiteral("チャンバーの設定") : QStringLiteral("ボックスの設定"));
    dialog->Box2DirectionFlg = twoDirections;
    dialog->BoxCalcProcessID = o.BoxCalcProcessID;
    dialog->InnerChamberThicknessID = o.InnerChamberThicknessID;
    dialog->KeitouNum = K;
    dialog->MeisaiNum1 = rows[0];
    dialog->MeisaiNum2 = rows[1];
    dialog->MeisaiNum3 = rows[2];
    dialog->KeiroUmu = !Keiro.empty();
    dialog->SetChamberData();
    place(dialog);
    Host().BusyPointer(false);
    dialog->exec();
    Host().BusyPointer(true);
    const bool accepted = dialog->ReturnValue;
    if (accepted) {
        const int16_t method = dialog->BoxCalcProcessID;
        if (method != o.BoxCalcProcessID)
            RelayoutBoxMeisai(kind, o.ObjectID, int16_t(method - o.BoxCalcProcessID));
        o.BoxCalcProcessID = method;
        o.InnerChamberThicknessID = dialog->InnerChamberThicknessID;
        GetObjectMeisai(kind, K, 0, 0);
    }
    frmCanvasChamberDataEdit::unload();
    return accepted;
}

template <class Obj>
void editBox(int16_t kind, int16_t index, Obj &o, const std::array<int16_t, 3> &rows, bool twoDirections,
             bool chamber)
{
    Busy busy;
    Highlight highlight(kind, index);
    highlight.changed = boxDialog(kind, o, rows, twoDirections, chamber);
}

} // namespace

void GetObjectMeisai(int16_t kind, int16_t K, int16_t index, int16_t M)
{
    clsBukkenData &b = Host().Bukken();
    modKeisan::Keisan_TeikouKei(K);
    switch (kind) {
    case Syurui::Suikomiguchi: gSuikomiguchi[index].KyokubuTeikouBangou = int16_t(b.KyokubuTeikouBangou(K, M)); break;
    case Syurui::Fukidashiguchi:
        gFukidashiguchi[index].KyokubuTeikouBangou = int16_t(b.KyokubuTeikouBangou(K, M));
        break;
    case Syurui::Duct: {
        ObjDuct &d = gDuct[index];
        d.RoundFlg = b.Katachi_Out(b.KyokubuTeikouBangou(K, M)) == 1 ? 1 : 0;
        d.CompleteFlg = IsDuctDataComplete(index);
        // The inlet or outlet on the duct is drawn round or square with it.
        const GridPoint P1 = ToGridPoint(d.X1, d.Y1), P2 = ToGridPoint(d.X2, d.Y2);
        VbArray<HitObject> hits;
        GetHitObjects(Syurui::Suikomiguchi, P1.X, P1.Y, P2.X, P2.Y, hits);
        if (!hits.empty()) {
            gSuikomiguchi.Last().RoundFlg = d.RoundFlg;
        } else {
            GetHitObjects(Syurui::Fukidashiguchi, P1.X, P1.Y, P2.X, P2.Y, hits);
            if (!hits.empty())
                gFukidashiguchi.Last().RoundFlg = d.RoundFlg;
        }
        break;
    }
    case Syurui::Bunki: {
        const int32_t category = b.Bunrui_ID2(b.KyokubuTeikouBangou(K, M));
        if (category >= 10 && category <= 13)
            gBunki[index].BunkiSyurui = int16_t(category - 10);
        break;
    }
    default: break;
    }
    Host().MakeSunpouText(0, 0);
}

void EditKuuchouki(int16_t ObjectID)
{
    editRow(Syurui::Kuuchouki, ObjectID);
}

void EditSuikomiguchi(int16_t ObjectID)
{
    editRow(Syurui::Suikomiguchi, ObjectID);
}

void EditFukidashiguchi(int16_t ObjectID)
{
    editRow(Syurui::Fukidashiguchi, ObjectID);
}

void EditDuct(int16_t ObjectID)
{
    editRow(Syurui::Duct, ObjectID);
}

void EditKyokubuTeikou(int16_t ObjectID)
{
    editRow(Syurui::KyokubuTeikou, ObjectID);
}

void EditChamber(int16_t ObjectID)
{
    const int16_t index = GetObjectIndex(Syurui::Chamber, ObjectID);
    if (index == 0)
        return;
    ObjChamber &c = gChamber[index];
    Busy busy;
    Highlight highlight(Syurui::Chamber, index);
    highlight.changed = boxDialog(Syurui::Chamber, c, c.MeisaiBangou, c.DuctCount > 2, true);
    if (highlight.changed)
        c.LiningFlg = c.InnerChamberThicknessID != 0;
}

void EditMagari(int16_t ObjectID)
{
    const int16_t index = GetObjectIndex(Syurui::Magari, ObjectID);
    if (index == 0)
        return;
    ObjMagari &m = gMagari[index];
    if (CarriesBoxRows(m))
        editBox(Syurui::Magari, index, m, m.BoxMeisaiBangou, false, m.MagariSyurui == MagariSyurui::InletChamber);
    else
        editRow(Syurui::Magari, ObjectID);
}

void EditBunki(int16_t ObjectID)
{
    const int16_t index = GetObjectIndex(Syurui::Bunki, ObjectID);
    if (index == 0)
        return;
    ObjBunki &o = gBunki[index];
    if (CarriesBoxRows(o))
        editBox(Syurui::Bunki, index, o, o.BoxMeisaiBangou, true, false);
    else
        editRow(Syurui::Bunki, ObjectID, true);
}

void EditText(int16_t ObjectID)
{
    const int16_t index = GetObjectIndex(Syurui::Text, ObjectID);
    if (index == 0)
        return;
    Highlight highlight(Syurui::Text, index);
    const std::optional<QString> entry = Host().AskText(gText[index].Text.trimmed());
    if (!entry)
        return;
    QString text = entry->trimmed();
    // A double-byte character halved by the cut leaves a blank at the end;
    // it is dropped as the blanks the user typed are, so that the text the
    // editor shows next time, accepted as it is, is no change.
    if (modPublic::AnsiLenB(text) > TextMaxBytes)
        text = modPublic::CutStringB(text, TextMaxBytes).trimmed();
    highlight.changed = gText[index].Text != text;
    gText[index].Text = text;
}

bool EditObject(int16_t kind, int16_t ObjectID)
{
    switch (kind) {
    case Syurui::Kuuchouki: EditKuuchouki(ObjectID); return true;
    case Syurui::Chamber: EditChamber(ObjectID); return true;
    case Syurui::Suikomiguchi: EditSuikomiguchi(ObjectID); return true;
    case Syurui::Fukidashiguchi: EditFukidashiguchi(ObjectID); return true;
    case Syurui::Duct: EditDuct(ObjectID); return true;
    case Syurui::Magari: EditMagari(ObjectID); return true;
    case Syurui::Bunki: EditBunki(ObjectID); return true;
    case Syurui::KyokubuTeikou: EditKyokubuTeikou(ObjectID); return true;
    case Syurui::Text: EditText(ObjectID); return true;
    default: return false;
    }
}

} // namespace modEditObject
