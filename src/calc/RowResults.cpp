#include "calc/RowResults.h"

#include "project/clsBukkenData.h"

#include <QString>

#include <cmath>

namespace RowResults {

namespace {

// Whether a fitting row holds an entered value in one of its input items,
// or has none to enter. An item of the system's air-handling unit (機) holds
// the system's value, not the row's, and does not count.
bool anyInputEntered(clsBukkenData &B, int32_t K, int32_t M, int32_t No)
{
    bool items = false;
    for (int32_t j = 0; j < 4; ++j) {
        for (int32_t i = 0; i < 4; ++i) {
            const QString label = B.NyuuryokuKoumoku(No, j, i, K, M);
            if (label.isEmpty() || label.contains(QChar(u'機')))
                continue;
            if (B.KyokubuTeikouNyuuryokuchi(K, M, j, i, No) != -1)
                return true;
            items = true;
        }
    }
    return !items;
}

bool above0(double value)
{
    return std::isfinite(value) && value > 0;
}

} // namespace

Shown Of(clsBukkenData &B, int32_t K, int32_t M)
{
    Shown shown;
    const int32_t No = B.KyokubuTeikouBangou(K, M);
    if (No < 1)
        return Shown{false, false, false, false, false};
    shown.entered = No > 200 || anyInputEntered(B, K, M, No);
    shown.resistance = shown.entered;
    shown.velocity = shown.entered && above0(B.Fuusoku(K, M));
    shown.dynamicPressure = shown.velocity && above0(B.Douatu(K, M));
    shown.material = AsksMaterial(B, No);
    return shown;
}

bool AsksMaterial(clsBukkenData &B, int32_t T)
{
    return T >= 1 && T <= 200 && B.DakutoZaishituShiteiFlag(T);
}

} // namespace RowResults
