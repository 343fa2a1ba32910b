/*
 * Lets the resistance calculation read and write project data through the KeisanProject interface
 * without knowing clsBukkenData. One adapter is bound by reference to a given data object and
 * passes calls on to it. A second adapter looks up gBukkenData at every call and builds the first
 * around it for that call, so it follows the document when another one is opened. The install step
 * makes the second adapter the default project and hooks row recalculation into clsBukkenData. It
 * has to run before a calculation relies on either connection.
 */
#include "calc/KeisanBukkenData.h"

#include "calc/modKeisan.h"
#include "foundation/LabelProject.h"
#include "platform/VbError.h"
#include "project/clsBukkenData.h"

namespace modKeisan {

// K and M go on unchecked and unshifted, here and in the methods below, so both sides must count
// systems and rows from the same base, and an index out of range is left to the data object.
bool KeisanBukkenData::MeisaiUmu(int32_t K, int32_t M)
{
    return m_b.MeisaiUmu(K, M);
}
int32_t KeisanBukkenData::KyokubuTeikouBangou(int32_t K, int32_t M)
{
    return m_b.KyokubuTeikouBangou(K, M);
}
int32_t KeisanBukkenData::Fuuryou(int32_t K, int32_t M)
{
    return m_b.Fuuryou(K, M);
}
double KeisanBukkenData::Fuusoku(int32_t K, int32_t M)
{
    return m_b.Fuusoku(K, M);
}
int32_t KeisanBukkenData::DakutoSunpou_Cyokkei(int32_t K, int32_t M)
{
    return m_b.DakutoSunpou_Cyokkei(K, M);
}
int32_t KeisanBukkenData::DakutoSunpou_Haba(int32_t K, int32_t M)
{
    return m_b.DakutoSunpou_Haba(K, M);
}
int32_t KeisanBukkenData::DakutoSunpou_Takasa(int32_t K, int32_t M)
{
    return m_b.DakutoSunpou_Takasa(K, M);
}
int32_t KeisanBukkenData::Kancyou(int32_t K, int32_t M)
{
    return m_b.Kancyou(K, M);
}
int32_t KeisanBukkenData::DakutoZaishituBangou(int32_t K, int32_t M)
{
    return m_b.DakutoZaishituBangou(K, M);
}
double KeisanBukkenData::KyokubuTeikouNyuuryokuchi(int32_t K, int32_t M, int32_t j, int32_t i)
{
    return m_b.KyokubuTeikouNyuuryokuchi(K, M, j, i);
}
double KeisanBukkenData::Douatu(int32_t K, int32_t M)
{
    return m_b.Douatu(K, M);
}
// Nothing is buffered in the adapter: the value goes to the data object at once, and a later read
// asks that object again.
void KeisanBukkenData::setDouatu(int32_t K, int32_t M, double value)
{
    m_b.setDouatu(K, M, value);
}
double KeisanBukkenData::TeikouKeisuu(int32_t K, int32_t M)
{
    return m_b.TeikouKeisuu(K, M);
}
void KeisanBukkenData::setTeikouKeisuu(int32_t K, int32_t M, double value)
{
    m_b.setTeikouKeisuu(K, M, value);
}
bool KeisanBukkenData::TeikouKeisuuEditFlag(int32_t K, int32_t M)
{
    return m_b.TeikouKeisuuEditFlag(K, M);
}
void KeisanBukkenData::setTaniTeikou(int32_t K, int32_t M, double value)
{
    m_b.setTaniTeikou(K, M, value);
}
double KeisanBukkenData::Teikou(int32_t K, int32_t M)
{
    return m_b.Teikou(K, M);
}
void KeisanBukkenData::setTeikou(int32_t K, int32_t M, double value)
{
    m_b.setTeikou(K, M, value);
}
void KeisanBukkenData::setTeikouKei(int32_t K, int32_t M, double value)
{
    m_b.setTeikouKei(K, M, value);
}
QString KeisanBukkenData::KukanStart(int32_t K, int32_t M)
{
    return m_b.KukanStart(K, M);
}
QString KeisanBukkenData::KukanEnd(int32_t K, int32_t M)
{
    return m_b.KukanEnd(K, M);
}
double KeisanBukkenData::KazeOndo(int32_t K)
{
    return m_b.KazeOndo(K);
}
double KeisanBukkenData::KeitouFuuryouHiritu(int32_t K)
{
    return m_b.KeitouFuuryouHiritu(K);
}
void KeisanBukkenData::setKeitouTeikouKei(int32_t K, double value)
{
    m_b.setKeitouTeikouKei(K, value);
}
QString KeisanBukkenData::NyuuryokuKoumoku(int32_t No, int32_t j, int32_t i)
{
    return m_b.NyuuryokuKoumoku(No, j, i);
}
int32_t KeisanBukkenData::Katachi_Out(int32_t No)
{
    return m_b.Katachi_Out(No);
}
QString KeisanBukkenData::KeisanKigou_Kensetusyou(int32_t No)
{
    return m_b.KeisanKigou_Kensetusyou(No);
}
// Kigou and KensetusyouFlag are passed on by reference, so the data object fills in the caller's
// own variables besides returning the name.
QString KeisanBukkenData::KeisuuTableName(int32_t No, QString &Kigou, bool &KensetusyouFlag)
{
    return m_b.KeisuuTableName(No, Kigou, KensetusyouFlag);
}
double KeisanBukkenData::ZettaiSodo(int32_t No)
{
    return m_b.ZettaiSodo(No);
}
double KeisanBukkenData::Mitudo(double Ondo)
{
    return m_b.Mitudo(Ondo);
}
double KeisanBukkenData::Dounendo(double Ondo)
{
    return m_b.Dounendo(Ondo);
}
int32_t KeisanBukkenData::FuusokuSansyutuHouhouBangou()
{
    return m_b.FuusokuSansyutuHouhouBangou();
}
dao::Database *KeisanBukkenData::Database()
{
    return m_b.Database();
}
bool KeisanBukkenData::TableExists(const QString &TableName)
{
    return m_b.TableExists(TableName);
}

namespace {

// The open document, followed as it is replaced.
class OpenDocument final : public KeisanProject
{
public:
    // Looked up anew for each call; holding on to the reference would tie the caller to a document
    // that may since have been replaced.
    clsBukkenData &b() const
    {
        if (!gBukkenData)
            throw VbError(VbErr::ObjectNotSet);
        return *gBukkenData;
    }
// Writes one override that wraps the current document in a temporary adapter, which lives until
// the call returns. Parameters and arguments come as parenthesised lists so that their commas do
// not split the macro's own arguments. (double, KazeOndo, (int32_t K), (K)) gives double
// KazeOndo(int32_t K) override, returning KeisanBukkenData(b()).KazeOndo(K).
#define FORWARD(ret, name, params, args)                                                                     \
    ret name params override                                                                                 \
    {                                                                                                        \
        return KeisanBukkenData(b()).name args;                                                              \
    }
    // These all go through b() and so throw ObjectNotSet without a document. The three methods
    // after the list are written out because they must answer even then. A pure virtual method
    // added to KeisanProject needs an entry here too, or this class can no longer be instantiated.
    FORWARD(bool, MeisaiUmu, (int32_t K, int32_t M), (K, M))
    FORWARD(int32_t, KyokubuTeikouBangou, (int32_t K, int32_t M), (K, M))
    FORWARD(int32_t, Fuuryou, (int32_t K, int32_t M), (K, M))
    FORWARD(double, Fuusoku, (int32_t K, int32_t M), (K, M))
    FORWARD(int32_t, DakutoSunpou_Cyokkei, (int32_t K, int32_t M), (K, M))
    FORWARD(int32_t, DakutoSunpou_Haba, (int32_t K, int32_t M), (K, M))
    FORWARD(int32_t, DakutoSunpou_Takasa, (int32_t K, int32_t M), (K, M))
    FORWARD(int32_t, Kancyou, (int32_t K, int32_t M), (K, M))
    FORWARD(int32_t, DakutoZaishituBangou, (int32_t K, int32_t M), (K, M))
    FORWARD(double, KyokubuTeikouNyuuryokuchi, (int32_t K, int32_t M, int32_t j, int32_t i), (K, M, j, i))
    FORWARD(double, Douatu, (int32_t K, int32_t M), (K, M))
    FORWARD(void, setDouatu, (int32_t K, int32_t M, double v), (K, M, v))
    FORWARD(double, TeikouKeisuu, (int32_t K, int32_t M), (K, M))
    FORWARD(void, setTeikouKeisuu, (int32_t K, int32_t M, double v), (K, M, v))
    FORWARD(bool, TeikouKeisuuEditFlag, (int32_t K, int32_t M), (K, M))
    FORWARD(void, setTaniTeikou, (int32_t K, int32_t M, double v), (K, M, v))
    FORWARD(double, Teikou, (int32_t K, int32_t M), (K, M))
    FORWARD(void, setTeikou, (int32_t K, int32_t M, double v), (K, M, v))
    FORWARD(void, setTeikouKei, (int32_t K, int32_t M, double v), (K, M, v))
    FORWARD(QString, KukanStart, (int32_t K, int32_t M), (K, M))
    FORWARD(QString, KukanEnd, (int32_t K, int32_t M), (K, M))
    FORWARD(double, KazeOndo, (int32_t K), (K))
    FORWARD(double, KeitouFuuryouHiritu, (int32_t K), (K))
    FORWARD(void, setKeitouTeikouKei, (int32_t K, double v), (K, v))
    FORWARD(QString, NyuuryokuKoumoku, (int32_t No, int32_t j, int32_t i), (No, j, i))
    FORWARD(int32_t, Katachi_Out, (int32_t No), (No))
    FORWARD(QString, KeisanKigou_Kensetusyou, (int32_t No), (No))
    FORWARD(QString, KeisuuTableName, (int32_t No, QString &Kigou, bool &Flag), (No, Kigou, Flag))
    FORWARD(double, ZettaiSodo, (int32_t No), (No))
    FORWARD(double, Mitudo, (double Ondo), (Ondo))
    FORWARD(double, Dounendo, (double Ondo), (Ondo))
    FORWARD(bool, TableExists, (const QString &TableName), (TableName))
#undef FORWARD
    dao::Database *Database() override
    {
        return gBukkenData ? gBukkenData->Database() : nullptr;
    }
    // The same address that a KeisanBukkenData over this document reports, so both count as one
    // source; it changes when the document is replaced.
    const void *Source() override { return gBukkenData; }
    // Without an open document velocities take the area of the equivalent circle.
    int32_t FuusokuSansyutuHouhouBangou() override
    {
        return gBukkenData ? gBukkenData->FuusokuSansyutuHouhouBangou() : 0;
    }
};

} // namespace

void InstallKeisan()
{
    // Static because setProject is given only its address, which must stay valid after this
    // function returns.
    static OpenDocument openDocument;
    // A project set earlier, such as a test's fake, is kept.
    if (!Project())
        setProject(&openDocument);
    // The setter may belong to any project data object, not only the open
    // document: the row is calculated on the object that changed.
    clsBukkenData::Keisan_Meisai.install([](clsBukkenData &b, int32_t K, int32_t M) {
        KeisanBukkenData project(b);
        // Declared after the adapter and therefore destroyed before it: the previous project is
        // back in place before the adapter it replaced goes away, also when the calculation
        // throws.
        const ProjectScope scope(&project);
        // Takes no project argument, hence the scope above. The unqualified name means this
        // namespace's function, not the hook of the same name in clsBukkenData.
        Keisan_Meisai(K, M);
    });
}

} // namespace modKeisan
