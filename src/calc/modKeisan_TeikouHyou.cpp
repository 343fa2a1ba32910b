// Types whose resistance is tabulated directly: the tables "抵抗_建設省_"
// followed by a resistance id give the pressure loss (Pa, or Pa/m for a
// straight-duct type) by air volume per metre of the unit, by choice, by the
// air volume or by the velocity; one id follows a fitted formula over the
// free area whose constants its table holds.
#include "calc/modKeisan.h"
#include "calc/modKeisan_p.h"

#include "foundation/modPublic.h"
#include "platform/Vb.h"
#include "platform/dao/Dao.h"

#include <QHash>

#include <cmath>

namespace modKeisan {

using namespace detail;

namespace {

const QString Field = QStringLiteral("抵抗");

QString tableOf(const QString &id)
{
    return QStringLiteral("抵抗_建設省_") + id;
}

// While a row's resistance is calculated from its type's table: the type's
// resistance id and the slot its table is kept in.
struct Tabulated
{
    const QString *id = nullptr;
    TableSlot *slot = nullptr;
};
Tabulated gTabulated;

// Opens the resistance table of `id` as the current table.
void openTable(const QString &id)
{
    if (gTabulated.slot && SameText(*gTabulated.id, id)) {
        if (!ReopenKeisuuHyou(*gTabulated.slot))
            OpenKeisuuHyou(tableOf(id), *gTabulated.slot);
        return;
    }
    OpenKeisuuHyou(tableOf(id));
}

// The row's air volume per metre of the unit's length (m3/h per m); false
// when the air volume or the length is missing.
bool airVolumePerMetre(const Row &row, double &key)
{
    const double q = row.Hiritu() * row.p().Fuuryou(row.K(), row.M());
    const int32_t L = row.Int(QStringLiteral("L"));
    if (q <= 0 || L <= 0)
        return false;
    key = q * 1000 / L;
    return true;
}

} // namespace

double Teikou_H2_38a(int32_t K, int32_t M, const QString &id)
{
    const Row row(K, M);
    const int32_t s = row.Int(QStringLiteral(";"));
    const double Q = row.Q(QStringLiteral("Q"));
    const int32_t n = Whole(row.ValueAt(2, 2));
    if (Q <= 0 || s == -1 || n == -1)
        return -1;
    openTable(id);
    const double value = Hyou_Key3(s, 1, Q, 1, n, 1, Field, Following);
    CloseKeisuuHyou();
    return value;
}

double Teikou_H2_41b_CL(int32_t K, int32_t M, const QString &id)
{
    const Row row(K, M);
    double key = 0;
    if (!airVolumePerMetre(row, key))
        return -1;
    openTable(id);
    const double value = Hyou_Key1(key, 1, Field, Following);
    CloseKeisuuHyou();
    return value;
}

double Teikou_H2_45_BL(int32_t K, int32_t M, const QString &id)
{
    return Teikou_H2_41b_CL(K, M, id);
}

double Teikou_H2_41c_TL(int32_t K, int32_t M, const QString &id)
{
    const Row row(K, M);
    const double q = row.Hiritu() * row.p().Fuuryou(K, M);
    const int32_t L = row.Int(QStringLiteral("L"));
    const int32_t s = row.Int(QStringLiteral(";"));
    if (q <= 0 || s == -1 || L <= 0)
        return -1;
    openTable(id);
    const double value = Hyou_Key2(q * 1000 / L, 1, s, 1, Field, Following);
    CloseKeisuuHyou();
    return value;
}

double Teikou_H2_43a_BL(int32_t K, int32_t M, const QString &id)
{
    return Teikou_H2_41c_TL(K, M, id);
}

double Teikou_Z2_47(int32_t K, int32_t M, const QString &id)
{
    const Row row(K, M);
    const double Q = row.Q(QStringLiteral("Q"));
    const int32_t D = row.Int(QStringLiteral("D"));
    // The air volume and diameter only decide whether the row is complete;
    // the table is entered by the velocity stored in the row.
    const double v = row.p().Fuusoku(K, M);
    if (Q <= 0 || D <= 0 || v == -1)
        return -1;
    openTable(id);
    const double value = Hyou_Key1(v, 1, Field, Following);
    CloseKeisuuHyou();
    return value;
}

double Teikou_Z3_49(int32_t K, int32_t M, const QString &id)
{
    const Row row(K, M);
    const int32_t Q = Whole(row.Q(QStringLiteral("Q")));
    const int32_t W = row.Int(QStringLiteral("W"));
    const int32_t H = row.Int(QStringLiteral("H"));
    const int32_t F = row.Int(QStringLiteral("F"));
    const int32_t s = row.Int(QStringLiteral(";"));
    if (Q < 1 || W < 1 || H < 1 || F < 1 || s == -1)
        return -1;

    openTable(QStringLiteral("Z3_49"));
    KeisuuCursor &rs = *KeisuuHyou;
    rs.Seek(QStringLiteral(">="), {QVariant(double(s))});
    if (rs.NoMatch())
        throw VbError(VbErr::InputPastEndOfFile);
    const auto whole = [&rs](const char16_t *name) {
        return Whole(rs.value(QString::fromUtf16(name)).toDouble());
    };
    const int32_t c1 = whole(u"定数1");
    const int32_t c2 = whole(u"定数2");
    const int32_t c3 = whole(u"定数3");
    const int32_t c4 = whole(u"定数4");
    const int32_t e1 = whole(u"係数1");
    const int32_t e2 = whole(u"係数2");
    const double e3 = rs.value(QStringLiteral("係数3")).toDouble();
    CloseKeisuuHyou();
    // Constants that would divide by zero leave the loss not computable.
    if (c2 == 0 || e1 == 0)
        return -1;

    const double A = (H / 1000.0) * (W / 1000.0) * (F / 100.0);
    const double G = c1 * modPublic::Log10(Q / 10.0) - c1 * modPublic::Log10(1000 * A);
    const double sign = G > 0 ? 1 : (G < 0 ? -1 : 0);
    const double J = sign * std::sqrt(std::pow(std::fabs(G) * c3 / c2, 2) + G * G);
    return std::pow(std::pow(10.0, (c4 + J - e2) / e1), 2) * e3 * 9.81;
}

namespace {

// The resistance by the procedure of `id`.
double byProcedure(int32_t K, int32_t M, const QString &id)
{
    using Procedure = double (*)(int32_t, int32_t, const QString &);
    static const QHash<QString, Procedure> procedures = {
        {QStringLiteral("平成18年H2_38a_C2"), Teikou_H2_38a},
        {QStringLiteral("平成18年H2_38a_CA"), Teikou_H2_38a},
        {QStringLiteral("平成18年H2_38b_E2"), Teikou_H2_38a},
        {QStringLiteral("平成18年H2_38b_EA"), Teikou_H2_38a},
        {QStringLiteral("Z3_49"), Teikou_Z3_49},
        {QStringLiteral("平成10年H2_43a_BL_S"), Teikou_H2_43a_BL},
        {QStringLiteral("平成10年H2_43a_BL_D"), Teikou_H2_43a_BL},
        {QStringLiteral("平成10年H2_43a_BL_T"), Teikou_H2_43a_BL},
        {QStringLiteral("平成10年H2_43a_BL_K"), Teikou_H2_43a_BL},
        {QStringLiteral("平成10年H2_45_BL_S"), Teikou_H2_45_BL},
        {QStringLiteral("平成10年H2_45_BL_D"), Teikou_H2_45_BL},
        {QStringLiteral("平成18年Z2_47"), Teikou_Z2_47},
        {QStringLiteral("平成18年H2_41b_CL1"), Teikou_H2_41b_CL},
        {QStringLiteral("平成18年H2_41b_CL2"), Teikou_H2_41b_CL},
        {QStringLiteral("平成18年H2_41b_CL3"), Teikou_H2_41b_CL},
        {QStringLiteral("平成18年H2_41b_CL4"), Teikou_H2_41b_CL},
        {QStringLiteral("平成18年H2_41b_CL5"), Teikou_H2_41b_CL},
        {QStringLiteral("平成18年H2_41b_CL6"), Teikou_H2_41b_CL},
        {QStringLiteral("平成18年H2_41b_CL8"), Teikou_H2_41b_CL},
        {QStringLiteral("平成18年H2_41b_CL10"), Teikou_H2_41b_CL},
        {QStringLiteral("平成18年H2_41c_TL13"), Teikou_H2_41c_TL},
        {QStringLiteral("平成18年H2_41c_TL19"), Teikou_H2_41c_TL},
        {QStringLiteral("平成18年H2_41c_TL25"), Teikou_H2_41c_TL},
    };
    const Procedure procedure = procedures.value(id);
    if (!procedure)
        throw VbError(VbErr::InvalidProcedureCall);
    KeisuuDatabase = project().Database();
    return procedure(K, M, id);
}

} // namespace

namespace detail {

double TeikouHyou(int32_t K, int32_t M, const QString &id, TableSlot *slot)
{
    struct Scope
    {
        Tabulated outer = gTabulated;
        ~Scope() { gTabulated = outer; }
    } scope;
    gTabulated = {&id, slot};
    return byProcedure(K, M, id);
}

} // namespace detail

} // namespace modKeisan
