// Coefficients of the government design standard, codes C and D: lookups by
// choice, percentage or size, the two fitted formulas of the boxes (C14
// without a table, C15 with its exponent from the table), and D1, whose
// diameter comes from its choice list and whose coefficient combines four
// values of its table with the duct's friction factor.
#include "calc/modKeisan.h"
#include "calc/modKeisan_p.h"

#include "platform/Vb.h"
#include "platform/dao/Dao.h"

#include <QStringList>

#include <cmath>

namespace modKeisan {

using namespace detail;

namespace {

// C1 and C10: the coefficient by the choice; the air volume only decides
// whether the row is complete.
double byChoice(int32_t K, int32_t M)
{
    const Row row(K, M);
    const int32_t choice = row.Int(S(u";"));
    const double q = row.Q(S(u"Q"));
    const bool complete = choice != -1 && q > 0;
    const double value = Hyou_Key1(choice, 1, Keisuu, Near);
    return complete ? value : -1;
}

// 2WH / (W + H): the diameter of the boxes' formulas; 0 when it has no value.
double boxDiameter(int32_t W, int32_t H)
{
    if (double(W) * H == 0 || W + H == 0)
        return 0;
    return 2.0 * W * H / (W + H);
}

} // namespace

double Keisuu_Kensetusyou_C1(int32_t K, int32_t M)
{
    return byChoice(K, M);
}

double Keisuu_Kensetusyou_C2(int32_t K, int32_t M)
{
    const Row row(K, M);
    const int32_t F = row.Int(S(u"F"));
    const double value = Hyou_Key1(F, 100, Keisuu, Near);
    return F > 0 ? value : -1;
}

double Keisuu_Kensetusyou_C3(int32_t K, int32_t M)
{
    return Keisuu_Kensetusyou_C2(K, M);
}

double Keisuu_Kensetusyou_C4(int32_t K, int32_t M)
{
    const Row row(K, M);
    const int32_t P = row.Int(S(u"P"));
    const double value = Hyou_Key1(P, 1, Keisuu, Near);
    return P > 0 ? value : -1;
}

double Keisuu_Kensetusyou_C5(int32_t K, int32_t M)
{
    return Keisuu_Kensetusyou_B2(K, M);
}

double Keisuu_Kensetusyou_C8(int32_t K, int32_t M)
{
    const Row row(K, M);
    bool complete;
    double key = 0;
    if (row.p().Katachi_Out(row.No()) != 0) {
        const int32_t D = row.Int(S(u"D"));
        complete = D > 0;
        key = D;
    } else {
        const int32_t W = row.Int(S(u"W"));
        const int32_t H = row.Int(S(u"H"));
        complete = W > 0 && H > 0;
        if (complete)
            key = Whole(boxDiameter(W, H));
    }
    const double value = Hyou_Key1(key, 1, Keisuu, Near);
    return complete ? value : -1;
}

double Keisuu_Kensetusyou_C9(int32_t K, int32_t M)
{
    return Keisuu_Kensetusyou_C8(K, M);
}

double Keisuu_Kensetusyou_C10(int32_t K, int32_t M)
{
    return byChoice(K, M);
}

double Keisuu_Kensetusyou_C14(int32_t K, int32_t M)
{
    const Row row(K, M);
    const int32_t W1 = row.Int(S(u"W1"));
    const int32_t H1 = row.Int(S(u"H1"));
    const int32_t L = row.Int(S(u"L"));
    const int32_t H2 = row.Int(S(u"H2"));
    const double De = boxDiameter(W1, H1);
    if (W1 <= 0 || H1 <= 0 || L <= 0 || H2 <= 0)
        return -1;
    return 1.4 * std::pow(De / L, 0.83) * std::pow(double(H2) / L, -0.53);
}

double Keisuu_Kensetusyou_C15(int32_t K, int32_t M)
{
    const Row row(K, M);
    const double q1 = row.Q(S(u"Q1"));
    const double q2 = row.Q(S(u"Q2"));
    const int32_t W1 = row.Int(S(u"W1"));
    const int32_t H1 = row.Int(S(u"H1"));
    const int32_t De = Whole(boxDiameter(W1, H1));
    const int32_t W2 = row.Int(S(u"W2"));
    // The exponent is looked up in every case; a W2 of 0 reads the first record.
    const double n = Hyou_Key1(De, W2, Keisuu, Near);
    if (q1 <= 0 || q2 <= 0 || W1 <= 0 || H1 <= 0 || W2 <= 0)
        return -1;
    return 8.2 * std::pow(q2 / q1, n) * std::pow(double(De) / W2, 1.94);
}

namespace {

// The diameter (mm) that entry n of a choice-list label gives: the number at
// the start of the entry's text before its comment ("!"); 0 when there is
// no such entry or it does not start with a number.
double choiceDiameter(const QString &label, int32_t n)
{
    const QStringList pieces = label.split(QLatin1Char(';'));
    // Text before the first ";" and after the last one is no entry.
    if (n < 0 || n + 1 > pieces.size() - 2)
        return 0;
    QString entry = pieces[n + 1];
    const qsizetype bang = entry.indexOf(QLatin1Char('!'));
    if (bang >= 0)
        entry.truncate(bang);
    return vb::Val(entry);
}

double seekKeisuu(const QString &comparison, int32_t n, const QString &letter, int32_t third)
{
    KeisuuCursor &rs = *KeisuuHyou;
    rs.Seek(comparison, {QVariant(double(n)), QVariant(letter), QVariant(double(third))});
    if (rs.NoMatch())
        throw VbError(VbErr::InputPastEndOfFile);
    return rs.value(Keisuu).toDouble();
}

} // namespace

double Keisuu_Kensetusyou_D1(int32_t K, int32_t M)
{
    const Row row(K, M);
    const int32_t n = row.Int(S(u";"));
    const int32_t R = row.Int(S(u"R"));
    const int32_t theta = row.Int(S(u"θ"));
    if (n == -1 || R <= 0 || row.ThetaMissing(theta))
        return -1;

    int32_t r = -1;
    int32_t c = -1;
    Get_NyuuryokuKoumokuIchi(row.No(), S(u";"), r, c);
    const double D = choiceDiameter(Label(row.p(), row.No(), r, c), n);

    const QString equal = QStringLiteral("=");
    const double Ka = seekKeisuu(equal, n, S(u"a"), -1);
    const double Kb = seekKeisuu(equal, n, S(u"b"), -1);
    const double Kc = seekKeisuu(equal, n, S(u"c"), -1);
    const double KB = seekKeisuu(QStringLiteral(">="), n, S(u"B"), theta);
    // Without a diameter there is no friction factor to scale by.
    if (D == 0)
        return -1;
    const double x = R / D;
    const double u = Ka * x * x + Kb * x + Kc;
    const double lambda = Get_MasatuKeisuu(K, M, D / 1000);
    return lambda * (u + KB);
}

} // namespace modKeisan
