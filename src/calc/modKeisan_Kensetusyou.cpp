// Coefficients of the government design standard, codes A and B: each
// procedure reads the row's inputs, decides whether they are complete, forms
// the keys of its code's table (ratios of velocities, areas, air volumes and
// sizes, angles, choices) and looks the coefficient up by "Near" on the
// current table, which the dispatcher opened by the row's own code. Unless a
// procedure says otherwise the lookup is made whatever the completeness (a
// value not computed counts as 0, and a divisor of 0 reads the first record)
// and the result is -1 for incomplete inputs.
#include "calc/modKeisan.h"
#include "calc/modKeisan_p.h"

#include "platform/Vb.h"

#include <cmath>

namespace modKeisan {

using namespace detail;

namespace {

// A rectangular side n: its sizes, air volume and velocity through the
// section area, read in the order W, H, Q; nothing after a missing input.
struct Side
{
    // The zeros matter: when reading stops early, v is still 0, and the caller's lookup then works
    // with that 0 before its value is dropped.
    int32_t W = 0;
    int32_t H = 0;
    double q = 0;
    double v = 0;
};

// Reads Wn, Hn and Qn of a rectangular side; false when one is missing.
bool readSide(const Row &row, const QString &W, const QString &H, const QString &Q, Side &side)
{
    side.W = row.Int(W);
    side.H = row.Int(H);
    // Catches both an entered 0 and the -1 of an item that is not entered. The air volume is then
    // not read at all.
    if (side.W <= 0 || side.H <= 0)
        return false;
    side.q = row.Q(Q);
    if (side.q <= 0)
        return false;
    // Set last, so a velocity is present only after sizes and air volume have passed their tests.
    side.v = Velocity(side.q, SectionArea(side.W, side.H));
    return true;
}

// Both arguments are evaluated before the call, so the lookup written as the second one runs for
// incomplete rows too. An error raised by the lookup therefore reaches the caller even when the
// value would have been dropped.
double result(bool complete, double value)
{
    return complete ? value : -1;
}

} // namespace

double Keisuu_Kensetusyou_A1(int32_t K, int32_t M)
{
    const Row row(K, M);
    const int32_t R = row.Int(S(u"R"));
    const int32_t W = row.Int(S(u"W"));
    const int32_t H = row.Int(S(u"H"));
    const bool complete = R > 0 && W > 0 && H > 0;
    // The keys are R/W and H/W: R = 300, W = 400 and H = 200 give 0.75 and 0.5. A20 reads this
    // code's table with the same keys, so the two must stay alike.
    return result(complete, Hyou_Key2(R, W, H, W, Keisuu, Near));
}

double Keisuu_Kensetusyou_A2(int32_t K, int32_t M)
{
    const Row row(K, M);
    Side s1;
    Side s2;
    const bool complete =
        readSide(row, S(u"W1"), S(u"H1"), S(u"Q1"), s1) && readSide(row, S(u"W2"), S(u"H2"), S(u"Q2"), s2);
    // The key is the velocity of side 2 over that of side 1. If side 1 is incomplete, side 2 is
    // not read and its velocity stays 0.
    return result(complete, Hyou_Key1(s2.v, s1.v, Keisuu, Near));
}

double Keisuu_Kensetusyou_A3(int32_t K, int32_t M)
{
    const Row row(K, M);
    Side s1;
    Side s3;
    bool complete =
        readSide(row, S(u"W1"), S(u"H1"), S(u"Q1"), s1) && readSide(row, S(u"W3"), S(u"H3"), S(u"Q3"), s3);
    double key = 0;
    if (complete) {
        // The aspect factor takes the sizes as entered.
        const double W3 = row.Value(S(u"W3"));
        const double H3 = row.Value(S(u"H3"));
        // The sizes passed as integers in readSide, but the values used here are read separately,
        // so they are tested again before one divides the other.
        complete = W3 > 0 && H3 > 0;
        // The key is the square root of W3/H3 times the velocity ratio v3/v1. W3 = 400, H3 = 100,
        // v3 = 3 and v1 = 6 give 2 * 3 / 6 = 1. The tests for 0 leave the key at 0 instead of
        // dividing by zero.
        if (complete && H3 != 0 && s1.v != 0)
            key = std::pow(W3 / H3, 0.5) * s3.v / s1.v;
    }
    return result(complete, Hyou_Key1(key, 1, Keisuu, Near));
}

double Keisuu_Kensetusyou_A4(int32_t K, int32_t M)
{
    const Row row(K, M);
    Side s1;
    Side s2;
    const bool complete =
        readSide(row, S(u"W1"), S(u"H1"), S(u"Q1"), s1) && readSide(row, S(u"W2"), S(u"H2"), S(u"Q2"), s2);
    // Side 2 is the divisor in both keys, area and velocity, the opposite of the velocity ratio in
    // A2.
    return result(complete,
                  Hyou_Key2(PlainArea(s1.W, s1.H), PlainArea(s2.W, s2.H), s1.v, s2.v, Keisuu, Near));
}

double Keisuu_Kensetusyou_A5(int32_t K, int32_t M)
{
    const Row row(K, M);
    Side s2;
    Side s3;
    const bool complete =
        readSide(row, S(u"W2"), S(u"H2"), S(u"Q2"), s2) && readSide(row, S(u"W3"), S(u"H3"), S(u"Q3"), s3);
    // Branch side 3 is compared with side 2, not with side 1 as in A3, and without an aspect
    // factor.
    return result(complete, Hyou_Key1(s3.v, s2.v, Keisuu, Near));
}

double Keisuu_Kensetusyou_A6(int32_t K, int32_t M)
{
    const Row row(K, M);
    const int32_t W = row.Int(S(u"W"));
    const int32_t H = row.Int(S(u"H"));
    bool complete = W > 0 && H > 0;
    double v1 = 0;
    double v2 = 0;
    if (complete) {
        const double q1 = row.Q(S(u"Q1"));
        const double q2 = row.Q(S(u"Q2"));
        complete = q1 > 0 && q2 > 0;
        if (complete) {
            // Both velocities use the same section, so their ratio follows the air volumes: Q1 =
            // 2000 and Q2 = 1200 give a key of about 0.6.
            const double A = SectionArea(W, H);
            v1 = Velocity(q1, A);
            v2 = Velocity(q2, A);
        }
    }
    return result(complete, Hyou_Key1(v2, v1, Keisuu, Near));
}

double Keisuu_Kensetusyou_A7(int32_t K, int32_t M)
{
    const Row row(K, M);
    const int32_t W = row.Int(S(u"W"));
    const int32_t H = row.Int(S(u"H"));
    const int32_t W3 = row.Int(S(u"W3"));
    const int32_t H3 = row.Int(S(u"H3"));
    bool complete = W > 0 && H > 0 && W3 > 0 && H3 > 0;
    double q1 = 0;
    double q3 = 0;
    double v1 = 0;
    double v3 = 0;
    if (complete) {
        q1 = row.Q(S(u"Q1"));
        q3 = row.Q(S(u"Q3"));
        // If one air volume is missing, q1 and q3 keep what was read while the velocities stay 0.
        // The lookup still runs with these values and its result is dropped.
        complete = q1 > 0 && q3 > 0;
        if (complete) {
            v1 = Velocity(q1, SectionArea(W, H));
            v3 = Velocity(q3, SectionArea(W3, H3));
        }
    }
    // The keys are side 3 over side 1, first by velocity and then by air volume; the order must
    // match the key order of the table's index.
    return result(complete, Hyou_Key2(v3, v1, q3, q1, Keisuu, Near));
}

namespace {

// The velocities and air volumes of A8 and A9: a rectangular main W × H and
// a round branch D.
bool readA8(const Row &row, double &v1, double &v3, double &q1, double &q3)
{
    const int32_t W = row.Int(S(u"W"));
    const int32_t H = row.Int(S(u"H"));
    const int32_t D = row.Int(S(u"D"));
    if (W <= 0 || H <= 0 || D <= 0)
        return false;
    // The main goes through the area function for rectangles and the branch through the one for
    // circles; both areas then serve the same velocity function.
    const double A1 = SectionArea(W, H);
    const double A3 = CircleArea(D);
    q1 = row.Q(S(u"Q1"));
    q3 = row.Q(S(u"Q3"));
    if (q1 <= 0 || q3 <= 0) {
        // Clears both air volumes when either is missing, so the caller's lookup sees a divisor of
        // 0 and reads the first record. The velocities are not touched here and keep the zeros the
        // caller set.
        q1 = q3 = 0;
        return false;
    }
    v1 = Velocity(q1, A1);
    v3 = Velocity(q3, A3);
    return true;
}

} // namespace

double Keisuu_Kensetusyou_A8(int32_t K, int32_t M)
{
    const Row row(K, M);
    double v1 = 0, v3 = 0, q1 = 0, q3 = 0;
    const bool complete = readA8(row, v1, v3, q1, q3);
    // Same pair of keys as A7, velocity ratio and air volume ratio, but with a round branch.
    return result(complete, Hyou_Key2(v3, v1, q3, q1, Keisuu, Near));
}

double Keisuu_Kensetusyou_A9(int32_t K, int32_t M)
{
    const Row row(K, M);
    double v1 = 0, v3 = 0, q1 = 0, q3 = 0;
    const bool complete = readA8(row, v1, v3, q1, q3);
    // Needs the same complete inputs as A8, although the velocity ratio is the only key.
    return result(complete, Hyou_Key1(v3, v1, Keisuu, Near));
}

// Same inputs and keys as A7; the coefficient comes from the table the dispatcher opened for the
// row's own code. The other procedures here that just call another one work the same way.
double Keisuu_Kensetusyou_A10(int32_t K, int32_t M)
{
    return Keisuu_Kensetusyou_A7(K, M);
}

double Keisuu_Kensetusyou_A11(int32_t K, int32_t M)
{
    const Row row(K, M);
    const int32_t W = row.Int(S(u"W"));
    const int32_t H = row.Int(S(u"H"));
    bool complete = W > 0 && H > 0;
    double q2 = 0;
    double q3 = 0;
    double v2 = 0;
    if (complete) {
        q2 = row.Q(S(u"Q2"));
        q3 = row.Q(S(u"Q3"));
        complete = q2 > 0 && q3 > 0;
        if (complete)
            v2 = Velocity(q2, SectionArea(W, H));
        else
            q2 = q3 = 0;
    }
    // Dividing by 1 makes the first key the velocity itself rather than a ratio. The second is the
    // share Q3/Q2, and both air volumes were set to 0 above if one was missing.
    return result(complete, Hyou_Key2(v2, 1, q3, q2, Keisuu, Near));
}

// The dispatcher also sends code A13 here.
double Keisuu_Kensetusyou_A12(int32_t K, int32_t M)
{
    return Keisuu_Kensetusyou_A11(K, M);
}

double Keisuu_Kensetusyou_A14_1(int32_t K, int32_t M)
{
    const Row row(K, M);
    const int32_t r = row.Int(S(u"r"));
    const int32_t s = row.Int(S(u"s"));
    // The length is taken as entered.
    const double L = row.Value(S(u"L"));
    const bool complete = r > 0 && s > 0 && L > 0;
    // All three keys are the entered values themselves, each over 1, so they must be in the units
    // of the table.
    return result(complete, Hyou_Key3(r, 1, s, 1, L, 1, Keisuu, Near));
}

double Keisuu_Kensetusyou_A14_2(int32_t K, int32_t M)
{
    const Row row(K, M);
    const int32_t choice = row.Int(S(u";"));
    const int32_t r = row.Int(S(u"r"));
    const int32_t s = row.Int(S(u"s"));
    const int32_t W = row.Int(S(u"W"));
    const int32_t H = row.Int(S(u"H"));
    // The choice is tested against -1 and not for being above 0, since 0 is a valid choice.
    bool complete = choice != -1 && r > 0 && s > 0 && W > 0 && H > 0;
    double v = 0;
    if (complete) {
        const double q = row.Q(S(u"Q"));
        complete = q > 0;
        if (complete)
            v = Velocity(q, SectionArea(W, H));
    }
    // The velocity is the last key and stays 0 when an input is missing. No mode is passed because
    // the four-key lookup always uses Near.
    return result(complete, Hyou_Key4(choice, 1, r, 1, s, 1, v, 1, Keisuu));
}

double Keisuu_Kensetusyou_A15(int32_t K, int32_t M)
{
    const Row row(K, M);
    const int32_t W1 = row.Int(S(u"W1"));
    const int32_t H1 = row.Int(S(u"H1"));
    const int32_t W2 = row.Int(S(u"W2"));
    const int32_t H2 = row.Int(S(u"H2"));
    const bool complete = W1 > 0 && H1 > 0 && W2 > 0 && H2 > 0;
    // The key is area 1 over area 2, so a side 2 twice as large as side 1 gives 0.5. A17 relies on
    // this same direction.
    return result(complete, Hyou_Key1(PlainArea(W1, H1), PlainArea(W2, H2), Keisuu, Near));
}

double Keisuu_Kensetusyou_A16(int32_t K, int32_t M)
{
    const Row row(K, M);
    const int32_t W1 = row.Int(S(u"W1"));
    const int32_t H1 = row.Int(S(u"H1"));
    const int32_t W2 = row.Int(S(u"W2"));
    const int32_t H2 = row.Int(S(u"H2"));
    bool complete = W1 > 0 && H1 > 0 && W2 > 0 && H2 > 0;
    int32_t theta = 0;
    // The angle is read only once the sizes are there; otherwise it stays 0 for the lookup whose
    // value is dropped.
    if (complete) {
        theta = row.Int(S(u"θ"));
        complete = !row.ThetaMissing(theta);
    }
    return result(complete, Hyou_Key2(PlainArea(W1, H1), PlainArea(W2, H2), theta, 1, Keisuu, Near));
}

double Keisuu_Kensetusyou_A17(int32_t K, int32_t M)
{
    return Keisuu_Kensetusyou_A15(K, M);
}

double Keisuu_Kensetusyou_A18(int32_t K, int32_t M)
{
    return Keisuu_Kensetusyou_A16(K, M);
}

double Keisuu_Kensetusyou_A19(int32_t K, int32_t M)
{
    const Row row(K, M);
    const int32_t W1 = row.Int(S(u"W1"));
    const int32_t H1 = row.Int(S(u"H1"));
    const int32_t W2 = row.Int(S(u"W2"));
    const int32_t H2 = row.Int(S(u"H2"));
    bool complete = W1 > 0 && H1 > 0 && W2 > 0 && H2 > 0;
    // The air volume is tested as a whole number, so one that becomes 0 counts as missing. Like
    // the sizes, it does not influence the coefficient.
    if (complete)
        complete = Whole(row.Q(S(u"Q"))) > 0;
    // One coefficient for every size: the table's first record.
    return result(complete, Hyou_Key1(0, 0, Keisuu, Near));
}

// The coefficient of a single bend is multiplied by a factor m for two of them set apart by a
// length, read from the row's own table. The bend coefficient comes from other tables, chosen by
// shape and angle, so this procedure changes the current table several times and leaves the last
// one open for the dispatcher to close.
double Keisuu_Kensetusyou_A20(int32_t K, int32_t M)
{
    const Row row(K, M);
    const bool round = row.p().Katachi_Out(row.No()) != 0;
    bool complete;
    double Dk = 0;
    int32_t W = 0;
    int32_t H = 0;
    if (round) {
        // The diameter is used as stored.
        const double D = row.Value(S(u"D"));
        complete = D > 0;
        Dk = D;
    } else {
        W = row.Int(S(u"W"));
        H = row.Int(S(u"H"));
        complete = W > 0 && H > 0;
        // The hydraulic diameter of the rectangle: 600 × 300 gives 2 * 600 * 300 / 900 = 400.
        // Starting with 2.0 keeps the product out of 32-bit integers, where large sizes could
        // overflow.
        if (complete)
            Dk = 2.0 * W * H / (W + H);
    }
    int32_t length = 0;
    int32_t theta = 0;
    int32_t R = 0;
    if (complete) {
        length = row.Int(S(u"長"));
        theta = row.Int(S(u"θ"));
        R = row.Int(S(u"R"));
        complete = R > 0 && length > 0 && !row.ThetaMissing(theta);
    }
    // Returns before any lookup, so the row's own table is still current.
    if (!complete)
        return -1;

    // The one lookup on the row's own table, so it must come before the first close. Its keys are
    // the angle and the length measured in diameters.
    const double m = Hyou_Key2(theta, 1, length, Dk, Keisuu, Near);
    CloseKeisuuHyou();
    const QString angleTable = BinranTable(S(u"A6_Ｋθ"));
    if (round) {
        // A round bend takes its coefficient by R over the diameter from the table of B1 and
        // corrects it by the angle factor, the same product that B1 forms.
        OpenKeisuuHyou(KensetusyouTable(S(u"B1")));
        const double b = Hyou_Key1(R, Dk, Keisuu, Near);
        CloseKeisuuHyou();
        OpenKeisuuHyou(angleTable);
        const double ktheta = Hyou_Key1(theta, 1, Keisuu, Near);
        return ktheta * (b * m);
    }
    OpenKeisuuHyou(angleTable);
    const double ktheta = Hyou_Key1(theta, 1, Keisuu, Near);
    const double k90 = Hyou_Key1(90, 1, Keisuu, Near);
    CloseKeisuuHyou();
    // An exact comparison works here because both factors are read from the same table. An angle
    // that snaps to the same record as 90 gives equality too, and is then treated as a right-angle
    // bend.
    if (ktheta != k90) {
        const QString table = BinranTable(S(u"A6"));
        OpenKeisuuHyou(table);
        // A6 needs its main table open and derives the companion names from the same string, so
        // the two must agree. R, W, H and θ have already been tested here, so its -1 for missing
        // inputs cannot be multiplied by m.
        return Keisuu_Binran_A6(K, M, table) * m;
    }
    OpenKeisuuHyou(KensetusyouTable(S(u"A1")));
    // The factor equals the one for 90 degrees, so the plain coefficient of A1 is used without an
    // angle correction, by the same keys R/W and H/W.
    return Hyou_Key2(R, W, H, W, Keisuu, Near) * m;
}

double Keisuu_Kensetusyou_A21(int32_t K, int32_t M)
{
    return Keisuu_Kensetusyou_A20(K, M);
}

double Keisuu_Kensetusyou_B1(int32_t K, int32_t M)
{
    const Row row(K, M);
    const int32_t R = row.Int(S(u"R"));
    const int32_t D = row.Int(S(u"D"));
    const int32_t theta = row.Int(S(u"θ"));
    // Returns before the lookup and before the table is switched, unlike the procedures that drop
    // the value afterwards.
    if (D <= 0 || R <= 0 || row.ThetaMissing(theta))
        return -1;
    // Read from the row's own table before it gives way to the handbook's angle table. R = 300 and
    // D = 200 give the key 1.5. The angle table stays open for the dispatcher to close.
    const double z = Hyou_Key1(R, D, Keisuu, Near);
    CloseKeisuuHyou();
    OpenKeisuuHyou(BinranTable(S(u"A6_Ｋθ")));
    const double ktheta = Hyou_Key1(theta, 1, Keisuu, Near);
    return ktheta * z;
}

double Keisuu_Kensetusyou_B2(int32_t K, int32_t M)
{
    const Row row(K, M);
    const int32_t theta = row.Int(S(u"θ"));
    // The angle is the only input, and without it no lookup is made.
    if (row.ThetaMissing(theta))
        return -1;
    return Hyou_Key1(theta, 1, Keisuu, Near);
}

double Keisuu_Kensetusyou_B3(int32_t K, int32_t M)
{
    const Row row(K, M);
    const int32_t choice = row.Int(S(u";"));
    const int32_t R = row.Int(S(u"R"));
    const int32_t D = row.Int(S(u"D"));
    // A choice of 0 is valid; -1 stands for none made.
    const bool complete = choice != -1 && R > 0 && D > 0;
    return result(complete, Hyou_Key2(choice, 1, R, D, Keisuu, Near));
}

double Keisuu_Kensetusyou_B4(int32_t K, int32_t M)
{
    const Row row(K, M);
    const int32_t D = row.Int(S(u"D"));
    bool complete = D > 0;
    double v1 = 0;
    double v2 = 0;
    if (complete) {
        const double q1 = row.Q(S(u"Q1"));
        const double q2 = row.Q(S(u"Q2"));
        complete = q1 > 0 && q2 > 0;
        if (complete) {
            // Main and continuing duct share one diameter, so the velocity ratio follows the ratio
            // of the air volumes, as in A6.
            v1 = Velocity(q1, CircleArea(D));
            v2 = Velocity(q2, CircleArea(D));
        }
    }
    return result(complete, Hyou_Key1(v2, v1, Keisuu, Near));
}

double Keisuu_Kensetusyou_B5(int32_t K, int32_t M)
{
    const Row row(K, M);
    const int32_t D1 = row.Int(S(u"D1"));
    const int32_t D3 = row.Int(S(u"D3"));
    bool complete = D1 > 0 && D3 > 0;
    double q1 = 0;
    double q3 = 0;
    double A1 = 0;
    double A3 = 0;
    if (complete) {
        A1 = CircleArea(D1);
        A3 = CircleArea(D3);
        q1 = row.Q(S(u"Q1"));
        q3 = row.Q(S(u"Q3"));
        complete = q1 > 0 && q3 > 0;
    }
    // The keys are side 3 over side 1, by area and then by air volume: D1 = 400, D3 = 200, Q1 =
    // 1000 and Q3 = 300 give 0.25 and 0.3.
    return result(complete, Hyou_Key2(A3, A1, q3, q1, Keisuu, Near));
}

// The dispatcher also sends code B9 here.
double Keisuu_Kensetusyou_B7(int32_t K, int32_t M)
{
    return Keisuu_Kensetusyou_B5(K, M);
}

double Keisuu_Kensetusyou_B8(int32_t K, int32_t M)
{
    return Keisuu_Kensetusyou_B10(K, M);
}

double Keisuu_Kensetusyou_B10(int32_t K, int32_t M)
{
    const Row row(K, M);
    const int32_t D = row.Int(S(u"D"));
    bool complete = D > 0;
    double v1 = 0;
    double v3 = 0;
    if (complete) {
        const double q1 = row.Q(S(u"Q1"));
        const double q3 = row.Q(S(u"Q3"));
        complete = q1 > 0 && q3 > 0;
        if (complete) {
            v1 = Velocity(q1, CircleArea(D));
            v3 = Velocity(q3, CircleArea(D));
        }
    }
    // Works like B4, but with branch 3 in place of side 2; both velocities are taken at the single
    // diameter D.
    return result(complete, Hyou_Key1(v3, v1, Keisuu, Near));
}

double Keisuu_Kensetusyou_B11(int32_t K, int32_t M)
{
    const Row row(K, M);
    const double q2 = row.Q(S(u"Q2"));
    const double q3 = row.Q(S(u"Q3"));
    const bool complete = q2 > 0 && q3 > 0;
    // No sizes are involved: the key is the air volume ratio Q3/Q2 alone.
    return result(complete, Hyou_Key1(q3, q2, Keisuu, Near));
}

double Keisuu_Kensetusyou_B12(int32_t K, int32_t M)
{
    const Row row(K, M);
    const int32_t D1 = row.Int(S(u"D1"));
    const int32_t D3 = row.Int(S(u"D3"));
    bool complete = D1 > 0 && D3 > 0;
    double q2 = 0;
    double q3 = 0;
    double A2 = 0;
    double A3 = 0;
    if (complete) {
        // The branch is taken with the main's diameter.
        A2 = CircleArea(D1);
        A3 = CircleArea(D3);
        q2 = row.Q(S(u"Q2"));
        q3 = row.Q(S(u"Q3"));
        complete = q2 > 0 && q3 > 0;
    }
    // The air volume ratio comes first and the area ratio second, the reverse of B5, and both have
    // side 2 as the divisor. The order has to follow the index of the table.
    return result(complete, Hyou_Key2(q3, q2, A3, A2, Keisuu, Near));
}

double Keisuu_Kensetusyou_B13(int32_t K, int32_t M)
{
    return Keisuu_Kensetusyou_B12(K, M);
}

// Reaches B12 by way of B13, so a change to B12 affects all three codes.
double Keisuu_Kensetusyou_B14(int32_t K, int32_t M)
{
    return Keisuu_Kensetusyou_B13(K, M);
}

double Keisuu_Kensetusyou_B15(int32_t K, int32_t M)
{
    const Row row(K, M);
    const int32_t D1 = row.Int(S(u"D1"));
    const int32_t D2 = row.Int(S(u"D2"));
    const bool complete = D1 > 0 && D2 > 0;
    // The key is area 1 over area 2: D1 = 300 and D2 = 600 give 0.25.
    return result(complete, Hyou_Key1(CircleArea(D1), CircleArea(D2), Keisuu, Near));
}

double Keisuu_Kensetusyou_B16(int32_t K, int32_t M)
{
    const Row row(K, M);
    const int32_t D1 = row.Int(S(u"D1"));
    const int32_t D2 = row.Int(S(u"D2"));
    bool complete = D1 > 0 && D2 > 0;
    int32_t theta = 0;
    // As in A16, the angle is read after the sizes have passed and otherwise stays 0 for a lookup
    // whose value is dropped.
    if (complete) {
        theta = row.Int(S(u"θ"));
        complete = !row.ThetaMissing(theta);
    }
    return result(complete, Hyou_Key2(CircleArea(D1), CircleArea(D2), theta, 1, Keisuu, Near));
}

// Serves code C7 as well, through the dispatcher, so a change to B15 reaches that code too.
double Keisuu_Kensetusyou_B17(int32_t K, int32_t M)
{
    return Keisuu_Kensetusyou_B15(K, M);
}

double Keisuu_Kensetusyou_B18(int32_t K, int32_t M)
{
    return Keisuu_Kensetusyou_B16(K, M);
}

} // namespace modKeisan
