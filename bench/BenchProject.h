// What the benchmarks on a real project share: the master database the
// build makes, a working copy of it in a temporary folder, and plausible
// values for the input items of its fitting types.
#pragma once

#include "calc/KeisanBukkenData.h"
#include "calc/modKeisan.h"
#include "foundation/LabelProject.h"
#include "platform/VbError.h"
#include "platform/dao/Dao.h"
#include "platform/ui/MsgBox.h"
#include "project/clsBukkenData.h"

#include "common/PrivateHome.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <memory>

#include <benchmark/benchmark.h>

#include <vector>

// The master database the build makes (build/data/ZelMaster.mdb).
inline QString builtMasterPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../data/ZelMaster.mdb");
}

// A writable copy of `master` in a temporary folder that goes with the object;
// empty when the copy could not be made.
struct WorkingCopy
{
    QTemporaryDir dir;
    QString path;

    explicit WorkingCopy(const QString &master)
    {
        const QString target = dir.filePath(QStringLiteral("work.mdb"));
        if (!QFile::copy(master, target))
            return;
        QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        path = target;
    }
};

// A result no calculation gives: written into a result that a benchmark's
// work must overwrite, so that the benchmark can tell the work was done.
inline constexpr double NotCalculated = -12345;

// A plausible value for an input item by its label: sizes in mm, air volumes
// in m3/h, angles in degrees; 0 for a choice list and anything unknown.
inline double plausibleInputValue(const QString &label)
{
    if (label.contains(QLatin1Char(';')))
        return 0;
    struct Guess
    {
        char16_t symbol;
        double value;
    };
    static const Guess guesses[] = {
        {u'抵', 10},  {u'機', 150}, {u'管', 10000}, {u'長', 600}, {u'Q', 3600}, {u'W', 500},
        {u'H', 250},  {u'D', 300},  {u'R', 300},    {u'r', 100},  {u's', 50},   {u'θ', 90},
        {u'L', 1000}, {u'N', 4},    {u'F', 50},     {u'P', 50},   {u'a', 500},  {u't', 25},
    };
    for (const Guess &g : guesses)
        if (label.contains(QChar(g.symbol)))
            return g.value;
    return 0;
}

// The main of a benchmark program without widgets: a Qt core application
// around Google Benchmark's own run, in a private home. Message boxes go
// through the answer script, as in the program's tests: a benchmark scripts
// the answers its work needs.
inline int runCoreBenchmarks(int argc, char **argv)
{
    const PrivateHome home(QStringLiteral("zel-bench-home"));
    QCoreApplication app(argc, argv);
    ui::installMsgBox();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The built master's working copy opened as the program's document, with
// the calculation and the label helpers connected to it.
struct OpenBenchProject
{
    WorkingCopy work{builtMasterPath()};
    std::unique_ptr<clsBukkenData> b;
    modPublic::LabelProjectOf<clsBukkenData> labels{gBukkenData};

    OpenBenchProject()
    {
        b = std::make_unique<clsBukkenData>();
        b->OpenDatabase(work.path);
        b->RebuildCaches();
        gBukkenData = b.get();
        modPublic::setLabelProject(&labels);
        modKeisan::InstallKeisan();
    }
};

// Fills system K with 300 rows of the master's straight ducts, rectangular
// and round in turn, of one material, their input items plausible.
inline void fillDuctSystem(clsBukkenData &b, int32_t K, int32_t material)
{
    for (int32_t M = 1; M <= clsBukkenData::MaxMeisai; ++M) {
        const int32_t No = M % 2 == 1 ? 1 : 2;
        b.setKyokubuTeikouBangou(K, M, No);
        b.setDakutoZaishituBangou(K, M, material);
        for (int i = 0; i < 16; ++i) {
            const QString label = b.NyuuryokuKoumoku(No, i / 4, i % 4);
            if (!label.isEmpty())
                b.setKyokubuTeikouNyuuryokuchi(K, M, i / 4, i % 4, plausibleInputValue(label));
        }
    }
}


// Row (K, M) of type No with plausible values in its input items (none in a
// resistance item of the system) and plausible sizes, air volume, length,
// velocity and material.
inline void fillPlausibleRow(clsBukkenData &b, int32_t K, int32_t M, int32_t No)
{
    b.setKyokubuTeikouBangou(K, M, No);
    for (int32_t j = 0; j <= 3; ++j) {
        for (int32_t i = 0; i <= 3; ++i) {
            const QString label = b.NyuuryokuKoumoku(No, j, i);
            if (!label.isEmpty() && !label.contains(QChar(u'機')))
                b.setKyokubuTeikouNyuuryokuchi(K, M, j, i, plausibleInputValue(label));
        }
    }
    b.setFuuryou(K, M, 3600);
    b.setDakutoSunpou_Cyokkei(K, M, 300);
    b.setDakutoSunpou_Haba(K, M, 500);
    b.setDakutoSunpou_Takasa(K, M, 250);
    b.setKancyou(K, M, 10000);
    b.setFuusoku(K, M, 8.0);
    b.setDakutoZaishituBangou(K, M, 1);
}

// The types whose calculation succeeds on plausible values, tried one by one
// on row 1 of system 1; `failed` counts the others.
inline std::vector<int32_t> calculatingTypes(clsBukkenData &b, int32_t &failed)
{
    std::vector<int32_t> types;
    b.setKeitouMei(1, QStringLiteral("試験"));
    for (int32_t No = 1; No <= b.KyokubuTeikouSuu(); ++No) {
        fillPlausibleRow(b, 1, 1, No);
        try {
            modKeisan::Keisan_Meisai(1, 1);
            types.push_back(No);
        } catch (const VbError &) {
            ++failed;
        }
    }
    return types;
}

// Systems 1..systems of `rows` rows each, the types taken in turn, a section
// mark every ten rows; written in one transaction.
inline void fillMixedProject(clsBukkenData &b, const std::vector<int32_t> &types, int32_t systems, int32_t rows)
{
    dao::Database &db = *b.Database();
    db.BeginTrans();
    for (int32_t K = 1; K <= systems; ++K) {
        b.setKeitouMei(K, QStringLiteral("系統%1").arg(K));
        for (int32_t M = 1; M <= rows; ++M) {
            fillPlausibleRow(b, K, M, types[size_t((K * rows + M) % int32_t(types.size()))]);
            b.setKukanStart(K, M, QString::number(M / 10));
        }
    }
    db.CommitTrans();
}
