// What the resistance calculation reads and writes of the open project.
//
// The calculation works on the project data object, which lives in a library
// below this one. It reaches it through this interface so that the module's
// procedures keep their (K, M) form: the program installs an adapter over the
// open document (InstallKeisan in modKeisan.h), tests install a small fake
// project with tables of their own. The names are those of the project data
// object's accessors.
#pragma once

#include <QString>

#include <cstdint>

namespace dao {
class Database;
}

namespace modKeisan {

class KeisanProject
{
public:
    virtual ~KeisanProject() = default;

    // ---- detail rows (K system, M row) ----
    virtual bool MeisaiUmu(int32_t K, int32_t M) = 0;
    virtual int32_t KyokubuTeikouBangou(int32_t K, int32_t M) = 0;
    virtual int32_t Fuuryou(int32_t K, int32_t M) = 0;
    virtual double Fuusoku(int32_t K, int32_t M) = 0;
    virtual int32_t DakutoSunpou_Cyokkei(int32_t K, int32_t M) = 0;
    virtual int32_t DakutoSunpou_Haba(int32_t K, int32_t M) = 0;
    virtual int32_t DakutoSunpou_Takasa(int32_t K, int32_t M) = 0;
    virtual int32_t Kancyou(int32_t K, int32_t M) = 0;
    virtual int32_t DakutoZaishituBangou(int32_t K, int32_t M) = 0;
    // The stored value of input item (j, i) under the row's own type.
    virtual double KyokubuTeikouNyuuryokuchi(int32_t K, int32_t M, int32_t j, int32_t i) = 0;
    virtual double Douatu(int32_t K, int32_t M) = 0;
    virtual void setDouatu(int32_t K, int32_t M, double value) = 0;
    virtual double TeikouKeisuu(int32_t K, int32_t M) = 0;
    virtual void setTeikouKeisuu(int32_t K, int32_t M, double value) = 0;
    virtual bool TeikouKeisuuEditFlag(int32_t K, int32_t M) = 0;
    virtual void setTaniTeikou(int32_t K, int32_t M, double value) = 0;
    virtual double Teikou(int32_t K, int32_t M) = 0;
    virtual void setTeikou(int32_t K, int32_t M, double value) = 0;
    virtual void setTeikouKei(int32_t K, int32_t M, double value) = 0;
    virtual QString KukanStart(int32_t K, int32_t M) = 0;
    virtual QString KukanEnd(int32_t K, int32_t M) = 0;

    // ---- systems ----
    virtual double KazeOndo(int32_t K) = 0;
    virtual double KeitouFuuryouHiritu(int32_t K) = 0;
    virtual void setKeitouTeikouKei(int32_t K, double value) = 0;

    // ---- fitting types ----
    // The label of input item (j, i) of type No, read without a row.
    virtual QString NyuuryokuKoumoku(int32_t No, int32_t j, int32_t i) = 0;
    virtual int32_t Katachi_Out(int32_t No) = 0;
    virtual QString KeisanKigou_Kensetusyou(int32_t No) = 0;
    // The name of the type's coefficient table ("" when it has none), with
    // its trimmed symbol and whether that is a government-standard symbol.
    virtual QString KeisuuTableName(int32_t No, QString &Kigou, bool &KensetusyouFlag) = 0;

    // ---- duct materials and air ----
    virtual double ZettaiSodo(int32_t No) = 0;
    virtual double Mitudo(double Ondo) = 0;
    // In units of 10^-5 m2/s, as the table stores it.
    virtual double Dounendo(double Ondo) = 0;

    // ---- project ----
    virtual int32_t FuusokuSansyutuHouhouBangou() = 0;
    virtual dao::Database *Database() = 0;
    virtual bool TableExists(const QString &TableName) = 0;

    // The data the answers come from. Adapters over one project data object
    // answer the same, so that what a run remembers of the project is shared
    // by them and never taken for another project's.
    virtual const void *Source() { return this; }
};

// The project the calculation works on; nullptr when none is open.
KeisanProject *Project();
// Installs the project source (tests install a fake; nullptr removes it).
void setProject(KeisanProject *project);

// Makes `project` the calculation's project until the guard ends, then
// restores the previous one.
class ProjectScope
{
public:
    explicit ProjectScope(KeisanProject *project);
    ~ProjectScope();
    ProjectScope(const ProjectScope &) = delete;
    ProjectScope &operator=(const ProjectScope &) = delete;

private:
    KeisanProject *m_previous;
};

// While one lives, every calculation asks the project once for what no row
// calculation changes: the input-item labels and the tables of each type,
// the coefficient tables' records, the roughness of each material and the
// air at each temperature. For a pass over many rows during which neither
// the types, the tables nor the materials change (recalculate-all); all of
// it is forgotten when the last scope ends.
class LabelScope
{
public:
    LabelScope();
    ~LabelScope();
    LabelScope(const LabelScope &) = delete;
    LabelScope &operator=(const LabelScope &) = delete;
};

} // namespace modKeisan
