// The calculation of one detail row from what is stored in it, and the
// physical helpers it shares with the coefficient procedures: equivalent
// diameter, cross-section area, velocity, dynamic pressure, friction factor.
//
// Sizes are in mm, air volumes in m3/h, velocities in m/s, pressures in Pa.
#include "calc/modKeisan.h"
#include "calc/modKeisan_p.h"

#include <cmath>

namespace modKeisan {

using namespace detail;

double Get_SoutouCyokkei(double a, double b)
{
    if (a <= 0 || b <= 0)
        return 0;
    const double De = 1.3 * std::pow(std::pow(a * b, 5) / std::pow(a + b, 2), 0.125);
    // Sizes too large for the power give 0, which the callers treat as a
    // missing size.
    return std::isfinite(De) ? De : 0;
}

double Get_DanmenSeki(double a, double b)
{
    KeisanProject *p = Project();
    if (!p || p->FuusokuSansyutuHouhouBangou() == 0)
        return Pi * std::pow(Get_SoutouCyokkei(a, b) / 2, 2);
    return a * b;
}

double Get_Fuusoku(int32_t K, int32_t M, double D)
{
    KeisanProject &p = project();
    const double Q = p.Fuuryou(K, M);
    const double k = p.KeitouFuuryouHiritu(K);
    // Callers pass a diameter above 0; a diameter of 0 has no velocity.
    if (D == 0)
        return 0;
    return RoundFuusoku(Q * k / (Pi * std::pow(D / 2, 2)) / 3600);
}

double Get_Douatu(int32_t K, double v)
{
    KeisanProject &p = project();
    const double rho = Density(p, p.KazeOndo(K));
    if (v == -1)
        return -1;
    return Round00(rho * v * v / 2);
}

double Get_MasatuKeisuu(int32_t K, int32_t M, double D)
{
    KeisanProject &p = project();
    const double nu = Viscosity(p, p.KazeOndo(K)) * 1e-5;
    const double v = Get_Fuusoku(K, M, D);
    const double Re = nu == 0 ? 0 : v * D / nu;
    const double epsilon = Roughness(p, p.DakutoZaishituBangou(K, M));
    if (D == 0 || Re == 0)
        return 0;
    return 0.0055 * (1 + std::pow(20000 * (epsilon / 1000) / D + 1e6 / Re, 1.0 / 3));
}

double Get_Teikou(int32_t K, int32_t M, int32_t L)
{
    const CalculationScope scope;
    KeisanProject &p = project();
    const int32_t t = p.KyokubuTeikouBangou(K, M);
    TypeTeikou scratch;
    TypeTeikou &tabulated = TeikouOf(p, t, scratch);
    // A type whose resistance is tabulated takes it from its table, before
    // anything else: for a straight duct the table gives the unit resistance.
    if (tabulated.exists)
        return Round00(TeikouHyou(K, M, tabulated.id, &tabulated.slot));
    if (t >= 201)
        return 0;

    double result;
    int32_t r = -1;
    int32_t c = -1;
    Get_NyuuryokuKoumokuIchi(t, QStringLiteral("抵"), r, c);
    if (r != -1) {
        result = p.KyokubuTeikouNyuuryokuchi(K, M, r, c);
    } else {
        const double douatu = p.Douatu(K, M);
        if (douatu == -1) {
            result = -1;
        } else if (L == -1) {
            const double zeta = p.TeikouKeisuu(K, M);
            if (zeta == -1)
                return -1;
            // A converging junction's branch may gain pressure (ζ < 0). A gain
            // that rounds to -1.00 Pa is kept one hundredth nearer zero, so that
            // -1 keeps meaning "not computable" to the grid, the print and the checks.
            result = Round00(zeta * douatu);
            return result == -1 ? -0.99 : result;
        } else {
            double D;
            bool sized;
            if (p.Katachi_Out(t) != 0) {
                D = p.DakutoSunpou_Cyokkei(K, M);
                sized = D > 0;
            } else {
                const double W = p.DakutoSunpou_Haba(K, M);
                const double H = p.DakutoSunpou_Takasa(K, M);
                D = Get_SoutouCyokkei(H, W);
                sized = W > 0 && H > 0 && D > 0;
            }
            if (!sized) {
                result = -1;
            } else {
                const double Dm = D / 1000;
                // The velocity in the circle of the diameter, not the stored
                // velocity, which may be taken over width × height.
                const double v = Get_Fuusoku(K, M, Dm);
                const double Pv = Get_Douatu(K, v);
                const double lambda = Get_MasatuKeisuu(K, M, Dm);
                result = lambda * (L / Dm) * Pv;
            }
        }
    }
    return Round00(result);
}

void Keisan_Meisai(int32_t K, int32_t M)
{
    const CalculationScope scope;
    KeisanProject &p = project();
    const int32_t t = p.KyokubuTeikouBangou(K, M);
    if (t == 0 || t >= 201) {
        // A blank row or a user kind: the resistance is what the user gave.
        p.setDouatu(K, M, 0);
        p.setTeikouKeisuu(K, M, 0);
        p.setTaniTeikou(K, M, 0);
        return;
    }
    if (t == 95) {
        p.setTeikou(K, M, -1);
        return;
    }
    const bool straight = IsStraightDuct(p, t);
    const double douatu = Get_Douatu(K, p.Fuusoku(K, M));
    const double zeta = Get_KyokubuTeikouKeisuu(K, M);
    // The fitting's resistance below reads these two back from the row.
    p.setDouatu(K, M, douatu);
    p.setTeikouKeisuu(K, M, zeta);
    double tani;
    double teikou;
    if (straight) {
        tani = Get_Teikou(K, M, 1);
        const int32_t length = p.Kancyou(K, M);
        teikou = tani == -1 || length <= 0 ? -1 : Round00(length / 1000.0 * tani);
    } else {
        tani = 0;
        teikou = Get_Teikou(K, M, -1);
    }
    p.setTaniTeikou(K, M, tani);
    p.setTeikou(K, M, teikou);
}

} // namespace modKeisan
