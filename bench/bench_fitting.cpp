// Speed of the row calculator: one row loaded into the hidden fitting dialog
// and committed, and the recalculation of a system of 300 rows through it
// (a recalculation of everything does this for up to 100 systems).
//
// The project is a copy of the master the build makes, with rows of the
// master's straight ducts and bends filled from their labels.
#include "GuiBenchmarkMain.h"
#include "calc/KeisanBukkenData.h"
#include "calc/modKeisan.h"
#include "fitting/frmKyokubuTeikouSettei.h"
#include "fitting/modPublic_Saikeisan.h"
#include "foundation/LabelProject.h"
#include "project/clsBukkenData.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The types of the rows: the master's first straight ducts and fittings,
// whatever they are, filled with plausible sizes.
double valueFor(const QString &label)
{
    if (label.contains(QLatin1Char(';')))
        return 0;
    struct Guess
    {
        char16_t symbol;
        double value;
    };
    static const Guess guesses[] = {
        {u'管', 10000}, {u'Q', 3600}, {u'W', 500}, {u'H', 250},
        {u'D', 300},    {u'R', 300},  {u'θ', 90},  {u'L', 1000},
    };
    for (const Guess &g : guesses)
        if (label.contains(QChar(g.symbol)))
            return g.value;
    return 0;
}

struct Fixture
{
    QTemporaryDir dir;
    std::unique_ptr<clsBukkenData> b;
    modPublic::LabelProjectOf<clsBukkenData> labels{gBukkenData};

    Fixture()
    {
        const QString master =
            QCoreApplication::applicationDirPath() + QStringLiteral("/../data/ZelMaster.mdb");
        const QString path = dir.filePath(QStringLiteral("work.mdb"));
        QFile::copy(master, path);
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        b = std::make_unique<clsBukkenData>();
        b->OpenDatabase(path);
        b->RebuildCaches();
        gBukkenData = b.get();
        modPublic::setLabelProject(&labels);
        modKeisan::InstallKeisan();
        b->setKeitouMei(1, QStringLiteral("試験"));
        for (int32_t M = 1; M <= clsBukkenData::MaxMeisai; ++M) {
            const int32_t No = M % 2 == 1 ? 1 : 2; // rectangular and round ducts in turn
            b->setKyokubuTeikouBangou(1, M, No);
            b->setDakutoZaishituBangou(1, M, 1);
            for (int i = 0; i < 16; ++i) {
                const QString label = b->NyuuryokuKoumoku(No, i / 4, i % 4);
                if (!label.isEmpty())
                    b->setKyokubuTeikouNyuuryokuchi(1, M, i / 4, i % 4, valueFor(label));
            }
        }
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_LoadAndCommitOneRow(benchmark::State &state)
{
    fixture();
    frmKyokubuTeikouSettei &dialog = frmKyokubuTeikouSettei::instance();
    for (auto _ : state) {
        dialog.SetMeisai(1, 150, 2, true, QString());
        dialog.Kakutei();
    }
}
BENCHMARK(BM_LoadAndCommitOneRow)->Unit(benchmark::kMillisecond);

void BM_RecalculateSystemOf300Rows(benchmark::State &state)
{
    fixture();
    for (auto _ : state)
        modPublic::Saikeisan(false, 1);
}
BENCHMARK(BM_RecalculateSystemOf300Rows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runGuiBenchmarks(argc, argv);
}
