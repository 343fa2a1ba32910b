// A small project for the calculation's tests: rows, systems, fitting types,
// materials and air properties held in memory, and a real database (made
// through the database layer in a temporary folder) for the coefficient and
// resistance tables that each test writes itself.
#pragma once

#include "calc/KeisanProject.h"
#include "calc/modKeisan.h"
#include "foundation/LabelProject.h"

#include "platform/dao/Dao.h"

#include <QString>
#include <QVariant>

#include <array>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace calctest {

struct FakeRow
{
    int32_t No = 0;
    int32_t Fuuryou = 0;
    double Fuusoku = 0;
    int32_t Cyokkei = 0;
    int32_t Haba = 0;
    int32_t Takasa = 0;
    int32_t Kancyou = 0;
    int32_t Zaishitu = 1;
    std::array<double, 16> values{};
    double Douatu = 0;
    double TeikouKeisuu = 0;
    bool EditFlag = false;
    double TaniTeikou = 0;
    double Teikou = 0;
    double TeikouKei = 0;
    QString KukanStart;
    QString KukanEnd;
};

struct FakeType
{
    std::array<QString, 16> labels;
    int32_t KatachiOut = 0;
    QString Kensetusyou;
    QString Binran;
};

struct FakeAir
{
    double Ondo;
    double Mitudo;
    double Dounendo;
};

class FakeProject : public modKeisan::KeisanProject
{
public:
    // A project with one material (roughness 0.15 mm) and air of density
    // 1.2 kg/m3 and viscosity 1.5 (10^-5 m2/s) at 20 °C; it becomes the
    // calculation's project while it lives.
    FakeProject();
    ~FakeProject() override;

    std::map<std::pair<int32_t, int32_t>, FakeRow> rows;
    std::map<int32_t, FakeType> types;
    std::map<int32_t, double> roughness;
    std::vector<FakeAir> air;
    std::map<int32_t, double> ondo;      // system temperatures (default 20)
    std::map<int32_t, double> hiritu;    // air-volume factors (default 1)
    std::map<int32_t, double> teikouKei; // system totals
    int32_t fuusokuHouhou = 0;
    std::unique_ptr<dao::Database> db;

    // Type No with its labels in reading order (cells 0, 1, 2 …).
    FakeType &addType(int32_t No, const std::vector<QString> &labels, const QString &kensetusyou = {},
                      const QString &binran = {}, int32_t katachiOut = 0);
    // Row (K, M) of type No with the values of its labels in the same order.
    FakeRow &addRow(int32_t K, int32_t M, int32_t No, const std::vector<double> &values = {});

    // A lookup table: the key fields (Double, or Text for a name in
    // textKeys), the index "MainKey" on them, the result fields, and the
    // records, each the keys followed by the results.
    void addTable(const QString &name, const std::vector<QString> &keys, const std::vector<QString> &results,
                  const std::vector<std::vector<QVariant>> &records,
                  const std::vector<QString> &textKeys = {});

    // KeisanProject
    bool MeisaiUmu(int32_t K, int32_t M) override;
    int32_t KyokubuTeikouBangou(int32_t K, int32_t M) override;
    int32_t Fuuryou(int32_t K, int32_t M) override;
    double Fuusoku(int32_t K, int32_t M) override;
    int32_t DakutoSunpou_Cyokkei(int32_t K, int32_t M) override;
    int32_t DakutoSunpou_Haba(int32_t K, int32_t M) override;
    int32_t DakutoSunpou_Takasa(int32_t K, int32_t M) override;
    int32_t Kancyou(int32_t K, int32_t M) override;
    int32_t DakutoZaishituBangou(int32_t K, int32_t M) override;
    double KyokubuTeikouNyuuryokuchi(int32_t K, int32_t M, int32_t j, int32_t i) override;
    double Douatu(int32_t K, int32_t M) override;
    void setDouatu(int32_t K, int32_t M, double value) override;
    double TeikouKeisuu(int32_t K, int32_t M) override;
    void setTeikouKeisuu(int32_t K, int32_t M, double value) override;
    bool TeikouKeisuuEditFlag(int32_t K, int32_t M) override;
    void setTaniTeikou(int32_t K, int32_t M, double value) override;
    double Teikou(int32_t K, int32_t M) override;
    void setTeikou(int32_t K, int32_t M, double value) override;
    void setTeikouKei(int32_t K, int32_t M, double value) override;
    QString KukanStart(int32_t K, int32_t M) override;
    QString KukanEnd(int32_t K, int32_t M) override;
    double KazeOndo(int32_t K) override;
    double KeitouFuuryouHiritu(int32_t K) override;
    void setKeitouTeikouKei(int32_t K, double value) override;
    QString NyuuryokuKoumoku(int32_t No, int32_t j, int32_t i) override;
    int32_t Katachi_Out(int32_t No) override;
    QString KeisanKigou_Kensetusyou(int32_t No) override;
    QString KeisuuTableName(int32_t No, QString &Kigou, bool &KensetusyouFlag) override;
    double ZettaiSodo(int32_t No) override;
    double Mitudo(double Ondo) override;
    double Dounendo(double Ondo) override;
    int32_t FuusokuSansyutuHouhouBangou() override { return fuusokuHouhou; }
    dao::Database *Database() override { return db.get(); }
    bool TableExists(const QString &TableName) override;

private:
    // What the foundation's label helpers read of the project (the angle
    // ranges of the types' tables).
    class Labels final : public modPublic::LabelProject
    {
    public:
        explicit Labels(FakeProject &p) : m_p(p) {}
        int32_t AturyokuTaniBangou() override { return 0; }
        int32_t KancyouTaniBangou() override { return 0; }
        double AsupekutoHi() override { return 4; }
        int32_t KyokubuTeikouBangou(int32_t K, int32_t M) override { return m_p.KyokubuTeikouBangou(K, M); }
        double KyokubuTeikouNyuuryokuchi(int32_t K, int32_t M, int32_t j, int32_t i) override
        {
            return m_p.KyokubuTeikouNyuuryokuchi(K, M, j, i);
        }
        QString NyuuryokuKoumoku(int32_t No, int32_t j, int32_t i, int32_t, int32_t) override
        {
            return m_p.NyuuryokuKoumoku(No, j, i);
        }
        QString KeisuuTableName(int32_t No) override
        {
            QString symbol;
            bool kensetusyou = false;
            return m_p.KeisuuTableName(No, symbol, kensetusyou);
        }
        dao::Database *Database() override { return m_p.db.get(); }
        bool TableExists(const QString &name) override { return m_p.TableExists(name); }

    private:
        FakeProject &m_p;
    };

    FakeRow *row(int32_t K, int32_t M);
    const FakeAir &airAt(double Ondo);
    modKeisan::ProjectScope m_scope;
    Labels m_labels{*this};
};

} // namespace calctest
