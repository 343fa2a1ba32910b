// The calculation's view of the project data object, and the start-up step
// that connects the two.
#pragma once

#include "calc/KeisanProject.h"

class clsBukkenData;

namespace modKeisan {

// KeisanProject over one project data object.
class KeisanBukkenData final : public KeisanProject
{
public:
    explicit KeisanBukkenData(clsBukkenData &b) : m_b(b) {}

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
    int32_t FuusokuSansyutuHouhouBangou() override;
    dao::Database *Database() override;
    bool TableExists(const QString &TableName) override;
    const void *Source() override { return &m_b; }

private:
    clsBukkenData &m_b;
};

// Connects the calculation to the program's project data: the calculation
// works on the open document (gBukkenData) whenever no other project was
// installed, and the duct-material setter of every project data object
// recalculates its row with Keisan_Meisai. Called once at start-up.
void InstallKeisan();

} // namespace modKeisan
