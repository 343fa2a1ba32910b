/*
 * Implements a calculation project held in memory, so that tests can state their own input and
 * read back what the calculation stores. Tests fill the public maps directly or through the add
 * functions; getters look entries up there and setters write results into the same maps.
 * Coefficient tables instead go through a real database file, and a type's symbol decides which
 * table name is looked up. Construction registers the project's labels globally and destruction
 * withdraws them, so the object has to outlive the calculation that uses it.
 */
#include "FakeProject.h"

#include "common/TestSupport.h"

#include "platform/VbError.h"

#include <QUuid>

namespace calctest {

FakeProject::FakeProject() : m_scope(this)
{
    roughness[1] = 0.15;
    air = {{20, 1.2, 1.5}};
    const QString folder = testsupport::makeTempFolder(QStringLiteral("calc"));
    // A fresh UUID in the name gives each project its own file, so two projects alive in one test
    // can hold tables of the same name.
    db = dao::Database::Create(folder + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".mdb"));
    modPublic::setLabelProject(&m_labels);
}

FakeProject::~FakeProject()
{
    // Members are destroyed only after this body, so db still exists here; the current table and
    // the global pointer have to let go of it first.
    modKeisan::CloseKeisuuHyou();
    modKeisan::KeisuuDatabase = nullptr;
    modPublic::setLabelProject(nullptr);
}

// Labels past the sixteenth are dropped. Adding the same No again reuses the entry, and labels
// beyond the new list keep their old text. The returned reference stays valid while further types
// are added, because a map doesn't move its elements.
FakeType &FakeProject::addType(int32_t No, const std::vector<QString> &labels, const QString &kensetusyou,
                               const QString &binran, int32_t katachiOut)
{
    FakeType &type = types[No];
    for (size_t n = 0; n < labels.size() && n < 16; ++n)
        type.labels[n] = labels[n];
    type.Kensetusyou = kensetusyou;
    type.Binran = binran;
    type.KatachiOut = katachiOut;
    return type;
}

FakeRow &FakeProject::addRow(int32_t K, int32_t M, int32_t No, const std::vector<double> &values)
{
    FakeRow &r = rows[{K, M}];
    r.No = No;
    for (size_t n = 0; n < values.size() && n < 16; ++n)
        r.values[n] = values[n];
    return r;
}

void FakeProject::addTable(const QString &name, const std::vector<QString> &keys,
                           const std::vector<QString> &results,
                           const std::vector<std::vector<QVariant>> &records,
                           const std::vector<QString> &textKeys)
{
    dao::TableDef def;
    def.Name = name;
    dao::IndexDef index;
    index.Name = QStringLiteral("MainKey");
    index.Primary = true;
    index.Unique = true;
    for (const QString &key : keys) {
        dao::FieldDef field;
        field.Name = key;
        const bool text = std::find(textKeys.begin(), textKeys.end(), key) != textKeys.end();
        field.Type = text ? dao::dbText : dao::dbDouble;
        // A text key holds at most 10 characters; Double fields need no size.
        field.Size = text ? 10 : 0;
        def.Fields.push_back(field);
        index.Fields.push_back({key, false});
    }
    for (const QString &result : results) {
        dao::FieldDef field;
        field.Name = result;
        field.Type = dao::dbDouble;
        def.Fields.push_back(field);
    }
    def.Indexes.push_back(index);
    db->CreateTable(def);
    auto rs = db->OpenTable(name);
    // Values go in by position, which matches the field order built above: keys first, then
    // results. The unique index admits each key combination once.
    for (const auto &record : records) {
        rs->AddNew();
        for (size_t n = 0; n < record.size(); ++n)
            rs->setValue(int(n), record[n]);
        rs->Update();
    }
}

// Uses find, not the subscript operator, so that reading a missing row doesn't create it and make
// MeisaiUmu report it as present.
FakeRow *FakeProject::row(int32_t K, int32_t M)
{
    auto it = rows.find({K, M});
    return it == rows.end() ? nullptr : &it->second;
}

bool FakeProject::MeisaiUmu(int32_t K, int32_t M)
{
    return row(K, M) != nullptr;
}

// A missing row yields a zero, false or empty value, not the defaults of FakeRow: Zaishitu reads 0
// there, although a new row starts with 1.
#define ROW_GET(name, member)                                                                                \
    auto FakeProject::name(int32_t K, int32_t M)->decltype(FakeRow::member)                                  \
    {                                                                                                        \
        FakeRow *r = row(K, M);                                                                              \
        return r ? r->member : decltype(FakeRow::member){};                                                  \
    }

ROW_GET(KyokubuTeikouBangou, No)
ROW_GET(Fuuryou, Fuuryou)
ROW_GET(Fuusoku, Fuusoku)
ROW_GET(DakutoSunpou_Cyokkei, Cyokkei)
ROW_GET(DakutoSunpou_Haba, Haba)
ROW_GET(DakutoSunpou_Takasa, Takasa)
ROW_GET(Kancyou, Kancyou)
ROW_GET(DakutoZaishituBangou, Zaishitu)
ROW_GET(Douatu, Douatu)
ROW_GET(TeikouKeisuu, TeikouKeisuu)
ROW_GET(TeikouKeisuuEditFlag, EditFlag)
ROW_GET(Teikou, Teikou)
ROW_GET(KukanStart, KukanStart)
ROW_GET(KukanEnd, KukanEnd)
#undef ROW_GET

double FakeProject::KyokubuTeikouNyuuryokuchi(int32_t K, int32_t M, int32_t j, int32_t i)
{
    // The cell is checked before the row, so a bad index raises even where the row is missing.
    // Cells run four to a j: j = 2, i = 1 reads values[9].
    if (j < 0 || j > 3 || i < 0 || i > 3)
        throw VbError(VbErr::DbItemNotFound);
    FakeRow *r = row(K, M);
    return r ? r->values[size_t(j * 4 + i)] : 0;
}

void FakeProject::setDouatu(int32_t K, int32_t M, double value)
{
    // Unlike the getters, the setters create a missing row, which MeisaiUmu then reports as
    // present.
    rows[{K, M}].Douatu = value;
}

void FakeProject::setTeikouKeisuu(int32_t K, int32_t M, double value)
{
    rows[{K, M}].TeikouKeisuu = value;
}

void FakeProject::setTaniTeikou(int32_t K, int32_t M, double value)
{
    rows[{K, M}].TaniTeikou = value;
}

void FakeProject::setTeikou(int32_t K, int32_t M, double value)
{
    rows[{K, M}].Teikou = value;
}

void FakeProject::setTeikouKei(int32_t K, int32_t M, double value)
{
    rows[{K, M}].TeikouKei = value;
}

double FakeProject::KazeOndo(int32_t K)
{
    auto it = ondo.find(K);
    return it == ondo.end() ? 20.0 : it->second;
}

double FakeProject::KeitouFuuryouHiritu(int32_t K)
{
    auto it = hiritu.find(K);
    return it == hiritu.end() ? 1.0 : it->second;
}

void FakeProject::setKeitouTeikouKei(int32_t K, double value)
{
    teikouKei[K] = value;
}

QString FakeProject::NyuuryokuKoumoku(int32_t No, int32_t j, int32_t i)
{
    auto it = types.find(No);
    if (it == types.end() || j < 0 || j > 3 || i < 0 || i > 3)
        return {};
    return it->second.labels[size_t(j * 4 + i)];
}

int32_t FakeProject::Katachi_Out(int32_t No)
{
    auto it = types.find(No);
    return it == types.end() ? 0 : it->second.KatachiOut;
}

QString FakeProject::KeisanKigou_Kensetusyou(int32_t No)
{
    auto it = types.find(No);
    return it == types.end() ? QString() : it->second.Kensetusyou;
}

// Kensetusyou takes precedence over Binran: " A " gives Kigou "A", a true flag and the first table
// prefix. Kigou and the flag stay set even when the table doesn't exist and the returned name is
// empty.
QString FakeProject::KeisuuTableName(int32_t No, QString &Kigou, bool &KensetusyouFlag)
{
    Kigou.clear();
    KensetusyouFlag = false;
    auto it = types.find(No);
    if (No < 1 || No > 200 || it == types.end())
        return {};
    Kigou = it->second.Kensetusyou.trimmed();
    KensetusyouFlag = !Kigou.isEmpty();
    QString name;
    if (KensetusyouFlag) {
        name = QStringLiteral("局部抵抗係数_建設省_") + Kigou;
    } else {
        Kigou = it->second.Binran.trimmed();
        name = QStringLiteral("局部抵抗係数_便覧_") + Kigou;
    }
    return db->TableExists(name) ? name : QString();
}

double FakeProject::ZettaiSodo(int32_t No)
{
    auto it = roughness.find(No);
    return it == roughness.end() ? 0 : it->second;
}

// Takes the first entry at or above Ondo, without interpolating, so air must be in ascending
// order. With entries at 10, 20 and 30, asking for 12 gives the one at 20, and 35 falls back to
// the last.
const FakeAir &FakeProject::airAt(double Ondo)
{
    if (air.empty())
        throw VbError(VbErr::InputPastEndOfFile);
    for (const FakeAir &a : air) {
        if (a.Ondo >= Ondo)
            return a;
    }
    return air.back();
}

double FakeProject::Mitudo(double Ondo)
{
    return airAt(Ondo).Mitudo;
}

double FakeProject::Dounendo(double Ondo)
{
    return airAt(Ondo).Dounendo;
}

bool FakeProject::TableExists(const QString &TableName)
{
    return db->TableExists(TableName);
}

} // namespace calctest
