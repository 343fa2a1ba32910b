// Keeping the route's rows numbered 1..n in flow order when a chamber or box
// on the route changes how many of its three rows it uses: the rows behind it
// move down or up by the change, and the box parks the rows it no longer
// uses or takes its newly used rows right after its first row. The route
// itself stays as it is.
#include "drawing/edit/modEditObject.h"
#include "drawing/edit/modEditObject_p.h"

#include "platform/ZelAssert.h"
#include "platform/ui/MsgBox.h"
#include "project/clsBukkenData.h"

#include <vector>

namespace modEditObject {

using namespace modCanvas;

namespace {

bool visible(int16_t M)
{
    return M >= 1 && M <= MaxKeiroMeisai;
}

// The three rows of a chamber or box on the route, and the own row of a box
// on a bend or branch point that follows its first box row; nullptr when the
// element is no box.
struct BoxRows
{
    std::array<int16_t, 3> *rows = nullptr;
    int16_t *own = nullptr;
    int16_t method = 0;
};

BoxRows boxRowsOf(int16_t kind, int16_t index)
{
    switch (kind) {
    case Syurui::Chamber: return {&gChamber[index].MeisaiBangou, nullptr, gChamber[index].BoxCalcProcessID};
    case Syurui::Magari: {
        ObjMagari &o = gMagari[index];
        if (CarriesBoxRows(o))
            return {&o.BoxMeisaiBangou, &o.MeisaiBangou, o.BoxCalcProcessID};
        break;
    }
    case Syurui::Bunki: {
        ObjBunki &o = gBunki[index];
        if (CarriesBoxRows(o))
            return {&o.BoxMeisaiBangou, &o.MeisaiBangou, o.BoxCalcProcessID};
        break;
    }
    default: break;
    }
    return {};
}

// The walk over the route; stops at the first row that would pass the last
// visible number, or when no parked number is left.
class Relayout
{
public:
    Relayout(int16_t keitou, int16_t diff) : m_keitou(keitou), m_diff(diff) {}

    // False when the walk ends here.
    bool element(bool edited, int16_t kind, int16_t index)
    {
        const BoxRows box = boxRowsOf(kind, index);
        if (box.rows) {
            const bool go = edited ? editedSlots(*box.rows, box.method) : otherSlots(*box.rows);
            if (box.own)
                *box.own = (*box.rows)[0];
            return go;
        }
        int16_t *row = detail::OwnRow(kind, index);
        return !row || *row <= 0 || moveTo(*row, int16_t(*row + m_diff));
    }

private:
    // The slots of the edited box whose use changes, whatever they hold.
    bool editedSlots(std::array<int16_t, 3> &rows, int16_t oldMethod)
    {
        std::vector<int16_t> slots;
        switch (m_diff) {
        case -1: slots = {oldMethod}; break;
        case 1: slots = {int16_t(oldMethod + 1)}; break;
        case -2: slots = {1, 2}; break;
        case 2: slots = {2, 1}; break;
        default: break;
        }
        for (int16_t j : slots) {
            if (j < 0 || j > 2)
                continue;
            int16_t &slot = rows[size_t(j)];
            if (m_diff < 0) {
                if (!park(slot))
                    return false;
            } else if (!moveTo(slot, int16_t(rows[0] + j))) {
                return false;
            }
        }
        return true;
    }

    // The visible slots of another box, in the order that keeps targets free.
    bool otherSlots(std::array<int16_t, 3> &rows)
    {
        for (int16_t k = 0; k <= 2; ++k) {
            int16_t &slot = rows[size_t(m_diff < 0 ? k : 2 - k)];
            if (visible(slot) && !moveTo(slot, int16_t(slot + m_diff)))
                return false;
        }
        return true;
    }

    bool moveTo(int16_t &slot, int16_t to)
    {
        if (to > MaxKeiroMeisai) {
            detail::WarnMaxKeiroMeisai();
            return false;
        }
        if (to != slot) {
            detail::MoveMeisai(m_keitou, slot, to);
            slot = to;
        }
        return true;
    }

    bool park(int16_t &slot)
    {
        if (!visible(slot))
            return true;
        const int16_t to = GetFreeMeisaiBangou(m_keitou);
        if (to == 0) {
            ui::MsgBox(QStringLiteral("空いている明細番号がないため、明細データの配置を変更できません。"),
                       ui::vbOKOnly | ui::vbExclamation);
            return false;
        }
        detail::MoveMeisai(m_keitou, slot, to);
        slot = to;
        return true;
    }

    int16_t m_keitou;
    int16_t m_diff;
};

// Rows typed into the table stand behind the route's rows; those after
// position `after` move by diff with the rows behind the box, so that no
// route row takes their place. One that would pass the last visible row, or
// meet a row of the drawing, goes to a free number above the visible rows;
// the user is told which.
void shiftTypedRows(int16_t K, int16_t after, int16_t diff)
{
    clsBukkenData &b = Host().Bukken();
    std::vector<std::pair<int16_t, int32_t>> typed;
    for (int32_t p = after + 1; p <= MaxKeiroMeisai; ++p) {
        const int32_t R = b.MeisaiRecNum(K, p);
        if (R != 0 && !detail::Owned(int16_t(p))) {
            typed.push_back({int16_t(p), R});
            b.SetMeisaiRecNum(K, p, 0);
        }
    }
    std::vector<detail::HiddenRow> hidden;
    for (const auto &[p, R] : typed) {
        int32_t to = p + diff;
        if (to <= after || to > MaxKeiroMeisai || detail::Owned(int16_t(to)) || b.MeisaiRecNum(K, to) != 0) {
            to = GetFreeMeisaiBangou(K);
            ZEL_ASSERT(to != 0, continue);
            hidden.push_back({p, int16_t(to)});
        }
        b.SetMeisaiRecNum(K, to, R);
    }
    detail::TellHiddenRows(K, hidden);
}

} // namespace

void RelayoutBoxMeisai(int16_t kind, int16_t ObjectID, int16_t Diff)
{
    if (Keiro.empty() || Diff == 0)
        return;
    CanvasHost &host = Host();
    host.BusyPointer(true);
    const int16_t K = host.CurrentKeitou();
    WriteGroup transaction(host.Bukken());

    int32_t p = 0;
    for (int32_t i = 1; i <= Keiro.UBound(); ++i)
        if (Keiro[i].ObjectSyurui == kind && Keiro[i].ObjectID == ObjectID) {
            p = i;
            break;
        }
    if (p != 0) {
        const int16_t boxIndex = GetObjectIndex(kind, ObjectID);
        const BoxRows box = boxIndex != 0 ? boxRowsOf(kind, boxIndex) : BoxRows{};
        const int16_t first = box.rows ? (*box.rows)[0] : int16_t(0);
        if (Diff > 0 && visible(first))
            shiftTypedRows(K, first, Diff);
        Relayout walk(K, Diff);
        const int32_t n = Keiro.UBound();
        for (int32_t k = 0; k <= n - p; ++k) {
            const int32_t i = Diff < 0 ? p + k : n - k;
            const int16_t index = GetObjectIndex(Keiro[i].ObjectSyurui, Keiro[i].ObjectID);
            if (index != 0 && !walk.element(i == p, Keiro[i].ObjectSyurui, index))
                break;
        }
        if (Diff < 0 && visible(first))
            shiftTypedRows(K, first, Diff);
    }
    detail::Recalculate(K);
    host.BusyPointer(false);
}

} // namespace modEditObject
