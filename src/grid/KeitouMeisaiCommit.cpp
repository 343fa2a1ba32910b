// The detail grid's cell commit (KeitouMeisaiCommit.h).
//
// A value the grid refuses (out of range, unknown type) is never stored: the
// window shows the row again from storage, so the cell shows its previous
// value.
#include "grid/KeitouMeisaiCommit.h"

#include "calc/KeisanBukkenData.h"
#include "calc/modKeisan.h"
#include "foundation/modPublic.h"
#include "platform/Vb.h"
#include "project/clsBukkenData.h"

#include <array>

namespace frmMainGrid {

namespace {

// Stored value rounded to a whole number, halves to the even neighbour.
int32_t wholeNumber(double value)
{
    return vb::CLng(value);
}

// The calculation's rounding to 0.01, by formatting and reading back.
double round2(double value)
{
    return vb::Val(vb::Format(value, QStringLiteral("###0.00")));
}

bool isDrawingType(clsBukkenData &B)
{
    return B.EditTypeID() == 1;
}

// Whether type number T may be given to a row typed into the grid: a type
// of the project that is not for drawings only, or one of its user kinds.
// A number outside both ranges beeps only when it replaces a number.
bool acceptsType(clsBukkenData &B, int32_t T, const QString &before, bool &beep)
{
    beep = true;
    if (T >= 1 && T <= B.KyokubuTeikouSuu())
        return !vb::RTrim(B.SyuruiMeisyou(T)).isEmpty() && !B.AisomeZuSenyouFlag(B.Bunrui_ID2(T));
    if (T >= 201 && T <= 200 + B.KikiSuu())
        return !B.KikiMeisyou(T).isEmpty();
    beep = !vb::Trim(before).isEmpty();
    return false;
}

// A section mark typed into its column; the other mark is cleared when its
// cell is blank, and a row made by the mark gets it at once.
void commitKukan(clsBukkenData &B, int32_t K, int32_t M, const CellEdit &edit, const QString &mark)
{
    const bool start = edit.col == Col::KukanStart;
    if (!B.MeisaiUmu(K, M))
        B.EnsureMeisai(K, M, start ? mark : QString(), start ? QString() : mark);
    if (start) {
        B.setKukanStart(K, M, mark);
        if (vb::RTrim(edit.kukanEnd).isEmpty())
            B.setKukanEnd(K, M, QString());
    } else {
        B.setKukanEnd(K, M, mark);
        if (vb::RTrim(edit.kukanStart).isEmpty())
            B.setKukanStart(K, M, QString());
    }
}

// A type number typed into its column. The row is calculated with its new
// type; a row made by it takes the section marks of the row above, so the
// section runs on.
void commitType(clsBukkenData &B, int32_t K, int32_t M, const CellEdit &edit, RowCalculation &calculation,
                QString &New, CellCommit &done)
{
    const double value = modPublic::ValZenkaku(New);
    New = vb::Trim(vb::Str(value));
    const int32_t T = wholeNumber(value);
    bool beep = true;
    if (!acceptsType(B, T, edit.before, beep)) {
        done.beep = beep;
        New = edit.before;
        done.text = New;
        return;
    }
    done.text = New;
    if (T == wholeNumber(vb::Val(edit.before)) && !vb::Trim(edit.before).isEmpty())
        return;
    calculation.Load(K, M, T, !isDrawingType(B));
    if (!B.MeisaiUmu(K, M)) {
        QString S, E;
        if (M > 1 && B.MeisaiUmu(K, M - 1)) {
            S = B.KukanStart(K, M - 1);
            E = B.KukanEnd(K, M - 1);
        }
        B.EnsureMeisai(K, M, S, E);
    }
    calculation.Commit();
    done.typeName = B.KyokubuTeikouMeisyou(K, M);
    done.row = true;
    done.totals = true;
}

// The material list's entry; a row without a type keeps no material.
void commitZaishitu(clsBukkenData &B, int32_t K, int32_t M, const CellEdit &edit, CellCommit &done)
{
    int32_t entry = edit.listIndex;
    if (entry < 0) {
        entry = 0;
        done.firstListEntry = true;
    }
    if (B.KyokubuTeikouBangou(K, M) != 0) {
        B.setDakutoZaishituBangou(K, M, entry + 1);
        B.setDakutoZaishituMeisyou(K, M, B.ZaishituMeisyou(entry + 1));
    }
    done.row = true;
    done.totals = true;
}

// A coefficient typed by hand is kept over the calculated one; an empty
// cell gives the row back its calculated coefficient.
void commitKeisuu(clsBukkenData &B, int32_t K, int32_t M, const QString &New, CellCommit &done)
{
    if (vb::Trim(New).isEmpty()) {
        B.setTeikouKeisuuEditFlag(K, M, false);
        return;
    }
    const double V = modPublic::ValZenkaku(New);
    // A coefficient of -1 (to the calculation's 0.01) would read as "no
    // coefficient" to the calculation, the grid and the data check.
    if (!InRange(Col::Keisuu, V, B.KancyouTaniBangou(), B.AturyokuTaniBangou()) || round2(V) == -1)
        done.beep = true;
    else if (V != B.TeikouKeisuu(K, M)) {
        B.setTeikouKeisuu(K, M, V);
        B.setTeikouKeisuuEditFlag(K, M, true);
    }
}

// A resistance typed in the project's pressure unit, stored in Pa on the
// row and where the row's type keeps it: a user kind's own resistance, or
// the input item of a standard type that holds the resistance.
void commitTeikou(clsBukkenData &B, int32_t K, int32_t M, const QString &New, CellCommit &done)
{
    const int32_t pressureUnit = B.AturyokuTaniBangou();
    double V = modPublic::ValZenkaku(New);
    if (!InRange(Col::Teikou, V, B.KancyouTaniBangou(), pressureUnit)) {
        done.beep = true;
        return;
    }
    if (pressureUnit != 0)
        V = round2(V * 9.81);
    B.setTeikou(K, M, V);
    const int32_t T = B.KyokubuTeikouBangou(K, M);
    if (T >= 201 && T <= 300) {
        B.setKikiTeikou(T, V);
    } else if (T >= 1 && T <= 200) {
        modKeisan::KeisanBukkenData project(B);
        const modKeisan::ProjectScope scope(&project);
        int32_t j = -1, i = -1;
        modKeisan::Get_NyuuryokuKoumokuIchi(T, QStringLiteral("抵"), j, i);
        if (j >= 0 && i >= 0)
            B.setKyokubuTeikouNyuuryokuchi(K, M, j, i, V);
    }
}

} // namespace

CellCommit CommitCell(clsBukkenData &B, int32_t K, int32_t M, const CellEdit &edit, RowCalculation &calculation)
{
    CellCommit done;
    const int32_t col = edit.col;
    QString New = edit.typed;

    switch (col) {
    case Col::KukanStart:
    case Col::KukanEnd:
        New = vb::RTrim(New);
        if (New != edit.before) {
            done.text = New;
            commitKukan(B, K, M, edit, New);
            done.kukan = true;
            done.totals = true;
        }
        break;
    case Col::Kara:
        if (New.isEmpty() && (!vb::RTrim(edit.kukanStart).isEmpty() || !vb::RTrim(edit.kukanEnd).isEmpty()))
            done.text = QStringLiteral("～");
        break;
    case Col::SyuruiBangou:
        commitType(B, K, M, edit, calculation, New, done);
        break;
    case Col::SyuruiMeisyou:
        New = vb::RTrim(New);
        if (New.isEmpty()) {
            done.beep = true;
            New = edit.before;
        } else {
            B.setKyokubuTeikouMeisyou(K, M, New);
        }
        done.text = New;
        break;
    case Col::Zaishitu:
        commitZaishitu(B, K, M, edit, done);
        break;
    case Col::Fuuryou:
    case Col::Cyokkei:
    case Col::Haba:
    case Col::Takasa:
    case Col::Kancyou: {
        const double V = modPublic::ValZenkaku(New);
        if (!InRange(col, V, B.KancyouTaniBangou(), B.AturyokuTaniBangou())) {
            const std::optional<NumericRule> rule =
                NumericRuleOf(col, B.KancyouTaniBangou(), B.AturyokuTaniBangou());
            if (rule)
                done.outOfRange = std::make_pair(rule->minimum, rule->maximum);
            else
                done.beep = true;
        } else {
            SetMeisaiValue(B, K, M, col, V);
        }
        break;
    }
    case Col::Keisuu:
        commitKeisuu(B, K, M, New, done);
        break;
    case Col::Teikou:
        commitTeikou(B, K, M, New, done);
        break;
    case Col::Bikou:
        B.setBikou(K, M, New);
        break;
    default:
        break;
    }

    if (edit.before == New) {
        done.unchanged = true;
        return done;
    }
    switch (col) {
    case Col::Fuuryou:
    case Col::Cyokkei:
    case Col::Haba:
    case Col::Takasa:
    case Col::Keisuu:
    case Col::Kancyou:
        // Even a refused value recalculates the row, which shows it again
        // from storage.
        calculation.Load(K, M, vb::CLng(vb::Val(edit.typeNumber)), B.EditTypeID() == 2);
        calculation.Commit();
        done.row = true;
        done.totals = true;
        break;
    case Col::Teikou:
        done.row = true;
        done.totals = true;
        break;
    default:
        break;
    }
    return done;
}

void SetMeisaiValue(clsBukkenData &B, int32_t K, int32_t M, int32_t col, double value)
{
    double itemValue = value;
    switch (col) {
    case Col::Fuuryou:
        B.setFuuryou(K, M, wholeNumber(value));
        break;
    case Col::Cyokkei:
        B.setDakutoSunpou_Cyokkei(K, M, wholeNumber(value));
        break;
    case Col::Haba:
        B.setDakutoSunpou_Haba(K, M, wholeNumber(value));
        break;
    case Col::Takasa:
        B.setDakutoSunpou_Takasa(K, M, wholeNumber(value));
        break;
    default:
        if (B.KancyouTaniBangou() == 0)
            itemValue = value * 1000;
        B.setKancyou(K, M, wholeNumber(itemValue));
        break;
    }
    const int32_t T = B.KyokubuTeikouBangou(K, M);
    if (T < 1 || T > 200)
        return;
    std::array<QString, 16> labels;
    for (int32_t j = 0; j < 4; ++j)
        for (int32_t i = 0; i < 4; ++i)
            labels[size_t(4 * j + i)] = B.NyuuryokuKoumoku(T, j, i, K, M);
    const bool size = col == Col::Fuuryou || col == Col::Cyokkei || col == Col::Haba || col == Col::Takasa;
    const int32_t item = LinkedItem(labels, size ? col : Col::Kancyou);
    if (item >= 0)
        B.setKyokubuTeikouNyuuryokuchi(K, M, item / 4, item % 4, itemValue);
}

} // namespace frmMainGrid
