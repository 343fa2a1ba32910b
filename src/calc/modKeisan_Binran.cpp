// Coefficients from the handbook's tables ("局部抵抗係数_便覧_" followed by
// the handbook symbol). Each procedure reads its inputs, forms the keys of
// its table and looks the coefficient up by "Near"; incomplete inputs give
// -1. Except in A6 and C26, the lookup is made whatever the completeness and
// its value dropped when the inputs are incomplete.
#include "calc/modKeisan.h"
#include "calc/modKeisan_p.h"

#include "platform/Vb.h"

namespace modKeisan {

using namespace detail;

namespace {

// Builds an item symbol from a letter and a side number, so 'W' and 2 give "W2". It lets C26 run
// the same check over both ends in a loop.
QString numbered(QChar letter, int n)
{
    return QString(letter) + QString::number(n);
}

} // namespace

// The coefficient is the product of three factors: one for the bend's proportions from the table
// open on entry, one for the angle and one for the Reynolds number from two companion tables. The
// companions are found by adding a suffix to `table`, so the name passed must belong to the table
// that is already current. Besides the dispatcher, A20 of the government standard calls this after
// opening that table itself.
double Keisuu_Binran_A6(int32_t K, int32_t M, const QString &table)
{
    const Row row(K, M);
    const int32_t R = row.Int(S(u"R"));
    const int32_t W = row.Int(S(u"W"));
    const int32_t H = row.Int(S(u"H"));
    const int32_t theta = row.Int(S(u"θ"));
    // This return comes before any table is switched, so the table open on entry is still the
    // current one for the caller to close.
    if (R < 1 || W < 1 || H < 1 || row.ThetaMissing(theta))
        return -1;

    KeisanProject &p = row.p();
    const double De = Get_SoutouCyokkei(H, W);
    const double v = p.Fuusoku(K, M);
    const double nu = Viscosity(p, p.KazeOndo(K)) * 1e-5;
    // De comes back in the unit of W and H, and dividing by 1000 turns millimetres into metres.
    // With De = 400, v = 5 and nu = 1.5e-5, Re is 0.4 * 5 / 1.5e-5, about 133333. A viscosity of 0
    // gives Re = 0 instead of a division by zero.
    const double Re = nu == 0 ? 0 : (De / 1000) * v / nu;

    // Must be read before the table is closed below, since lookups work on the current table
    // alone. R = 300, W = 400 and H = 200 give the keys 0.75 and 0.5.
    const double K1 = Hyou_Key2(R, W, H, W, Keisuu, Near);
    CloseKeisuuHyou();
    OpenKeisuuHyou(table + S(u"_Ｋθ"));
    const double Ktheta = Hyou_Key1(theta, 1, Keisuu, Near);
    CloseKeisuuHyou();
    // The Reynolds-number table stays current; the dispatcher closes it.
    OpenKeisuuHyou(table + S(u"_ＫRe"));
    // The second key is Re in units of ten thousand, so a Re of 133333 is looked up as about 13.3.
    const double KRe = Hyou_Key2(R, W, Re * 1e-4, 1, Keisuu, Near);
    return K1 * Ktheta * KRe;
}

double Keisuu_Binran_A16(int32_t K, int32_t M)
{
    const Row row(K, M);
    const int32_t W = row.Int(S(u"W"));
    const int32_t W2 = row.Int(S(u"W2"));
    const int32_t H = row.Int(S(u"H"));
    const bool complete = H > 0 && W2 > 0 && W > 0;
    // Both keys are ratios to W. A W of 0 is accepted here as a divisor of 0, and the value read
    // that way is dropped by the test below.
    const double value = Hyou_Key2(H, W, W2, W, Keisuu, Near);
    return complete ? value : -1;
}

double Keisuu_Binran_B5(int32_t K, int32_t M)
{
    const Row row(K, M);
    const int32_t W = row.Int(S(u"W"));
    const int32_t H = row.Int(S(u"H"));
    const int32_t D = row.Int(S(u"D"));
    const int32_t theta = row.Int(S(u"θ"));
    bool complete = W > 0 && H > 0 && D > 0;
    if (complete)
        complete = !row.ThetaMissing(theta);
    const double rectangle = PlainArea(W, H);
    const double circle = CircleArea(D);
    // The outlet shape decides which area belongs to which end: a nonzero value means a round
    // outlet and a rectangular inlet, 0 the reverse. The key is then outlet area over inlet area
    // in both directions of the transition.
    const bool round = row.p().Katachi_Out(row.No()) != 0;
    const double Aout = round ? circle : rectangle;
    const double Ain = round ? rectangle : circle;
    const double value = Hyou_Key2(Aout, Ain, theta, 1, Keisuu, Near);
    return complete ? value : -1;
}

// Each of the two ends may be round or rectangular, independently of the other. An end that has a
// D item is judged by its diameter alone, otherwise by both W and H.
double Keisuu_Binran_C26(int32_t K, int32_t M)
{
    const Row row(K, M);
    for (int n = 1; n <= 2; ++n) {
        bool complete;
        if (row.Has(numbered(u'D', n))) {
            complete = row.Int(numbered(u'D', n)) > 0;
        } else {
            complete = row.Int(numbered(u'W', n)) > 0 && row.Int(numbered(u'H', n)) > 0;
        }
        if (!complete)
            return -1;
    }
    // The sizes decide only whether the row is complete. Divisor 0 reads the first record, so
    // every complete row gets the same coefficient.
    return Hyou_Key1(0, 0, Keisuu, Near);
}

double Keisuu_Binran_E1_1(int32_t K, int32_t M)
{
    const Row row(K, M);
    const int32_t W1 = row.Int(S(u"W1"));
    const int32_t H1 = row.Int(S(u"H1"));
    const int32_t W3 = row.Int(S(u"W3"));
    const int32_t H3 = row.Int(S(u"H3"));
    const bool complete = W1 > 0 && H1 > 0 && W3 > 0 && H3 > 0;
    // Side 1 is the dividend here, so a side 1 with twice the area of side 3 gives the key 2.
    const double value = Hyou_Key1(PlainArea(W1, H1), PlainArea(W3, H3), Keisuu, Near);
    return complete ? value : -1;
}

double Keisuu_Binran_E1_2(int32_t K, int32_t M)
{
    const Row row(K, M);
    const int32_t W1 = row.Int(S(u"W1"));
    const int32_t H1 = row.Int(S(u"H1"));
    const int32_t W2 = row.Int(S(u"W2"));
    const int32_t H2 = row.Int(S(u"H2"));
    const bool complete = W1 > 0 && H1 > 0 && W2 > 0 && H2 > 0;
    // Here side 1 is the divisor, the reverse of E1_1: a side 2 with half the area of side 1 gives
    // the key 0.5.
    const double value = Hyou_Key1(PlainArea(W2, H2), PlainArea(W1, H1), Keisuu, Near);
    return complete ? value : -1;
}

double Keisuu_Binran_E2_1(int32_t K, int32_t M)
{
    const Row row(K, M);
    const double q1 = row.Q(S(u"Q1"));
    const int32_t W1 = row.Int(S(u"W1"));
    const int32_t H1 = row.Int(S(u"H1"));
    const double q3 = row.Q(S(u"Q3"));
    const int32_t W3 = row.Int(S(u"W3"));
    const int32_t H3 = row.Int(S(u"H3"));
    const int32_t theta = row.Int(S(u"θ"));
    bool complete = q1 > 0 && q3 > 0 && W1 > 0 && H1 > 0 && W3 > 0 && H3 > 0;
    if (complete)
        complete = !row.ThetaMissing(theta);
    // The sizes of both sides must be entered, but they do not enter the keys, which are the angle
    // and the air volume ratio Q1/Q3.
    const double value = Hyou_Key2(theta, 1, q1, q3, Keisuu, Near);
    return complete ? value : -1;
}

double Keisuu_Binran_E2_2(int32_t K, int32_t M)
{
    const Row row(K, M);
    // The air volumes are made whole numbers before they are tested, so one that becomes 0 counts
    // as missing. E2_1 tests them unconverted.
    const int32_t Q1 = Whole(row.Q(S(u"Q1")));
    const int32_t W1 = row.Int(S(u"W1"));
    const int32_t H1 = row.Int(S(u"H1"));
    const int32_t Q2 = Whole(row.Q(S(u"Q2")));
    const int32_t W2 = row.Int(S(u"W2"));
    const int32_t H2 = row.Int(S(u"H2"));
    const int32_t theta = row.Int(S(u"θ"));
    bool complete = Q1 > 0 && Q2 > 0 && W1 > 0 && H1 > 0 && W2 > 0 && H2 > 0;
    if (complete)
        complete = !row.ThetaMissing(theta);
    const double V1 = Velocity(Q1, SectionArea(W1, H1));
    const double V2 = Velocity(Q2, SectionArea(W2, H2));
    // The second key is the velocity ratio of side 2 to side 1, so the sizes matter here, unlike
    // in E2_1, which uses the air volumes directly.
    const double value = Hyou_Key2(theta, 1, V2, V1, Keisuu, Near);
    return complete ? value : -1;
}

double Keisuu_Binran_F11(int32_t K, int32_t M)
{
    const Row row(K, M);
    // A row without its own D1 or D2 item falls back to the common D. If both fall back, the two
    // areas are equal and the key is 1.
    const int32_t D1 = row.Int(row.Has(S(u"D1")) ? S(u"D1") : S(u"D"));
    const int32_t D2 = row.Int(row.Has(S(u"D2")) ? S(u"D2") : S(u"D"));
    const bool complete = D1 > 0 && D2 > 0;
    // The key is the area of side 2 over that of side 1. D1 = 400 and D2 = 200 give 0.25, because
    // the area goes with the square of the diameter.
    const double value = Hyou_Key1(CircleArea(D2), CircleArea(D1), Keisuu, Near);
    return complete ? value : -1;
}

double Keisuu_Binran_F16(int32_t K, int32_t M)
{
    const Row row(K, M);
    const int32_t F = row.Int(S(u"F"));
    const double q = row.Q(S(u"Q"));
    const bool complete = q > 0 && F > 0;
    // F is divided by 100 to form the key, so 60 is looked up as 0.6. The air volume is needed for
    // a complete row but has no influence on the coefficient.
    const double value = Hyou_Key1(F, 100, Keisuu, Near);
    return complete ? value : -1;
}

double Keisuu_Binran_G6(int32_t K, int32_t M)
{
    const Row row(K, M);
    const int32_t L = row.Int(S(u"L"));
    const int32_t D = row.Int(S(u"D"));
    const int32_t theta = row.Int(S(u"θ"));
    bool complete = D > 0 && L > 0;
    if (complete)
        complete = !row.ThetaMissing(theta);
    // The keys are the angle and the ratio of length to diameter: L = 600 and D = 300 give 2.
    const double value = Hyou_Key2(theta, 1, L, D, Keisuu, Near);
    return complete ? value : -1;
}

double Keisuu_Binran_H9(int32_t K, int32_t M)
{
    const Row row(K, M);
    const int32_t N = row.Int(S(u"N"));
    const int32_t W = row.Int(S(u"W"));
    const int32_t H = row.Int(S(u"H"));
    const int32_t theta = row.Int(S(u"θ"));
    // Without blades only the open position (angle 0) is complete.
    bool complete;
    // With N = 0 and an angle of 0 the row is not accepted outright: it still needs W and H and
    // still passes the angle test below.
    if (N == 0 && theta != 0)
        complete = false;
    else
        complete = W > 0 && H > 0 && !row.ThetaMissing(theta);
    // The key is W * N / (2 * (W + H)): W = 400, H = 200 and N = 3 give 1200 / 1200 = 1. The cast
    // makes the product of W and N a floating-point one, and the test avoids dividing by zero when
    // neither size is entered.
    const double key = W + H == 0 ? 0 : double(W) * N / (2.0 * (W + H));
    const double value = Hyou_Key2(key, 1, theta, 1, Keisuu, Near);
    return complete ? value : -1;
}

// Reads the same inputs and forms the same keys as H9. The results can still differ, because the
// dispatcher has opened the table of the row's own type.
double Keisuu_Binran_H10(int32_t K, int32_t M)
{
    return Keisuu_Binran_H9(K, M);
}

double Keisuu_Binran_H11(int32_t K, int32_t M)
{
    const Row row(K, M);
    const double q = row.Q(S(u"Q"));
    const int32_t W = row.Int(S(u"W"));
    const int32_t H = row.Int(S(u"H"));
    const int32_t theta = row.Int(S(u"θ"));
    bool complete = q > 0 && W > 0 && H > 0;
    if (complete)
        complete = !row.ThetaMissing(theta);
    // Air volume and sizes are required for completeness, but the coefficient depends on the angle
    // alone.
    const double value = Hyou_Key1(theta, 1, Keisuu, Near);
    return complete ? value : -1;
}

double Keisuu_Binran_H13(int32_t K, int32_t M)
{
    const Row row(K, M);
    const double q = row.Q(S(u"Q"));
    const int32_t D = row.Int(S(u"D"));
    const int32_t theta = row.Int(S(u"θ"));
    bool complete = q > 0 && D > 0;
    if (complete)
        complete = !row.ThetaMissing(theta);
    // As in H11, the angle is the only key; the differences are that a diameter replaces W and H
    // in the completeness test and that the row's own table is open.
    const double value = Hyou_Key1(theta, 1, Keisuu, Near);
    return complete ? value : -1;
}

} // namespace modKeisan
