// What recalculate-all stores, byte for byte: a project of several systems
// with rows of every shipped type, stale results, Nulls, numbers kept as
// text, values whose rounding or width decides what the entry boxes show,
// a user kind, gaps and blank rows; in both pressure units. The project's
// database is compared, table by table and value by value with each value's
// stored type and exact bits, against the same project recalculated row by
// row through the fitting dialog, and against the digest of what the
// recalculation stored when the present way of storing rows was made.
#include "calc/RowCommit.h"
#include "calc/modKeisan.h"
#include "fitting/ShippedMasterProject.h"
#include "fitting/frmKyokubuTeikouSettei.h"
#include "fitting/modPublic_Saikeisan.h"
#include "platform/VbError.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStringList>

#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <set>

namespace fittingtest {
namespace {

// Every table of the database file, its definition and its records in
// stored order, each value with its stored type: whole numbers in decimal,
// reals as their exact bits, texts and blobs as they are. Stricter than the
// shell's dump, which prints reals rounded.
QStringList exactDump(const QString &path)
{
    QStringList out;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {QStringLiteral("cannot open ") + path};
    }
    sqlite3_stmt *tables = nullptr;
    sqlite3_prepare_v2(db, "SELECT name, sql FROM sqlite_master WHERE type IN ('table', 'index') ORDER BY name",
                       -1, &tables, nullptr);
    QStringList names;
    while (sqlite3_step(tables) == SQLITE_ROW) {
        const QString name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(tables, 0)));
        out << QStringLiteral("schema ") +
                   QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(tables, 1)));
        names << name;
    }
    sqlite3_finalize(tables);
    for (const QString &name : names) {
        sqlite3_stmt *rows = nullptr;
        const QByteArray sql = (QStringLiteral("SELECT rowid, * FROM \"") + name +
                                QStringLiteral("\" ORDER BY rowid")).toUtf8();
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &rows, nullptr) != SQLITE_OK)
            continue; // an index
        while (sqlite3_step(rows) == SQLITE_ROW) {
            QStringList record{name};
            for (int c = 0; c < sqlite3_column_count(rows); ++c) {
                switch (sqlite3_column_type(rows, c)) {
                case SQLITE_INTEGER:
                    record << QStringLiteral("i") + QString::number(sqlite3_column_int64(rows, c));
                    break;
                case SQLITE_FLOAT: {
                    char bits[64];
                    std::snprintf(bits, sizeof bits, "%a", sqlite3_column_double(rows, c));
                    record << QStringLiteral("r") + QString::fromLatin1(bits);
                    break;
                }
                case SQLITE_TEXT:
                    record << QStringLiteral("t'") +
                                  QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(rows, c)),
                                                    sqlite3_column_bytes(rows, c)) +
                                  QLatin1Char('\'');
                    break;
                case SQLITE_BLOB:
                    record << QStringLiteral("b") +
                                  QString::fromLatin1(
                                      QByteArray(static_cast<const char *>(sqlite3_column_blob(rows, c)),
                                                 sqlite3_column_bytes(rows, c))
                                          .toHex());
                    break;
                default:
                    record << QStringLiteral("NULL");
                }
            }
            out << record.join(u'|');
        }
        sqlite3_finalize(rows);
    }
    sqlite3_close(db);
    return out;
}

// Values an input cell is given, picked by row and cell: none, zero, halves
// that the entry box's format rounds one way or the other, a sum that binary
// reals cannot hold, values too wide for the box, plain sizes and volumes.
constexpr std::array<double, 12> CellValues = {-1,    0,        2.675, 1.005,   0.125,   0.1 + 0.2,
                                               250.5, 12345678, 3600,  999999.5, 400.25, 1e-9};
constexpr std::array<double, 5> ListValues = {-1, 0, 1, 2, 9};

// A value of the size an item of the label takes (air volumes, sizes,
// angles, lengths), so that most rows calculate to a resistance; 0 for an
// item not known here.
double plausibleValue(const QString &label)
{
    static const std::array<std::pair<char16_t, double>, 14> guesses = {{{u'抵', 10},
                                                                         {u'管', 10000},
                                                                         {u'Q', 3600},
                                                                         {u'W', 500},
                                                                         {u'H', 250},
                                                                         {u'D', 300},
                                                                         {u'R', 300},
                                                                         {u'r', 100},
                                                                         {u'θ', 90},
                                                                         {u'L', 1000},
                                                                         {u'N', 4},
                                                                         {u'F', 50},
                                                                         {u'P', 50},
                                                                         {u'a', 500}}};
    for (const auto &[symbol, value] : guesses)
        if (label.contains(QChar(symbol)))
            return value;
    return 0;
}

class RecalculatedBytes : public ShippedMasterProject
{
protected:
    // Row (K, M) of type No with stale results and the values of its kind.
    void storeRow(int32_t K, int32_t M, int32_t No)
    {
        clsBukkenData &B = *b;
        B.EnsureMeisai(K, M, QString(), QString());
        B.setKyokubuTeikouBangou(K, M, No);
        B.setKyokubuTeikouMeisyou(K, M, QString::number(M)); // a number kept as text
        for (int i = 0; i < 16; ++i) {
            const QString label = No >= 1 && No <= 200 ? B.NyuuryokuKoumoku(No, i / 4, i % 4) : QString();
            if (label.isEmpty())
                continue;
            const size_t pick = size_t(M * 5 + i * 3 + K);
            // Every third row takes the odd values, the others plausible
            // ones with a fraction the boxes round.
            static const std::array<double, 4> fractions = {0, 0.005, 0.125, 0.5};
            const double v = label.contains(u';') ? ListValues[pick % ListValues.size()]
                             : M % 3 == 0         ? CellValues[pick % CellValues.size()]
                                                  : plausibleValue(label) + fractions[pick % fractions.size()];
            B.setKyokubuTeikouNyuuryokuchi(K, M, i / 4, i % 4, No, v);
        }
        B.setFuuryou(K, M, M % 5 == 0 ? -1 : 2500 + 7 * M);
        B.setFuusoku(K, M, M % 3 == 0 ? 8.005 : 4.5);
        B.setDakutoSunpou_Cyokkei(K, M, 300 + M);
        B.setDakutoSunpou_Haba(K, M, M % 4 == 0 ? -1 : 500);
        B.setDakutoSunpou_Takasa(K, M, 250);
        B.setKancyou(K, M, M % 6 == 0 ? 0 : 1500 + M);
        B.setTeikou(K, M, M % 2 == 0 ? 98.1 : 12345.678);
        B.setTeikouKeisuu(K, M, 0.35);
        B.setTeikouKeisuuEditFlag(K, M, M % 7 == 0);
        try {
            B.setDakutoZaishituBangou(K, M, M % 3); // calculates the row
        } catch (const VbError &) {
            // A type whose calculation refuses these values keeps them.
        }
        static const std::array<const char16_t *, 5> remarks = {u"", u"12.50", u"θ=90ﾟ", u"出口側風速、R=300mm 追記",
                                                               u"出口側風速"};
        B.setBikou(K, M, QString::fromUtf16(remarks[size_t(M) % remarks.size()]));
        B.setKukanStart(K, M, M % 10 < 5 ? QStringLiteral("01") : QStringLiteral("1.0"));
        B.setKukanEnd(K, M, QString::number(M / 10));
    }

    // Systems 1..3: every type in turn from different starting points, a
    // user kind, a blank row and a gap; system 4 named without rows.
    void storeProject(const std::vector<int32_t> &types)
    {
        b->setKikiMeisyou(201, QStringLiteral("送風機"));
        b->setKikiTeikou(201, 123.45);
        for (int32_t K = 1; K <= 4; ++K) {
            b->EnsureKeitou(K);
            b->setKeitouMei(K, QStringLiteral("系統%1").arg(K));
            b->setKazeOndo(K, 10.0 * K);
            b->setKeitouTeikouKei(K, 77);
        }
        for (int32_t K = 1; K <= 3; ++K) {
            int32_t M = 0;
            for (size_t t = 0; t < types.size(); ++t)
                storeRow(K, ++M, types[(t * size_t(K) + size_t(K) * 11) % types.size()]);
            storeRow(K, ++M, 201);
            storeRow(K, ++M, 0);
            storeRow(K, M + 2, types[size_t(K)]); // after a gap
        }
    }

    // Sets Nulls where a record of the project may hold them, straight in
    // the database (the accessors never store one).
    static void storeNulls(const QString &path)
    {
        const std::unique_ptr<dao::Database> db = dao::Database::Open(path, true, false);
        const std::unique_ptr<dao::Recordset> rs = db->OpenTable(QStringLiteral("明細"));
        static const QStringList fields = {
            QStringLiteral("Bikou"),         QStringLiteral("KukanEnd"), QStringLiteral("Douatu"),
            QStringLiteral("TeikouKei"),     QStringLiteral("Fuusoku"),  QStringLiteral("DakutoZaishituMeisyou"),
            QStringLiteral("TaniTeikou"),    QStringLiteral("KyokubuTeikouNyuuryokuchi_00"),
            QStringLiteral("KyokubuTeikouNyuuryokuchi_11"), QStringLiteral("Kancyou")};
        int n = 0;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext(), ++n) {
            if (n % 4 != 1)
                continue;
            rs->Edit();
            rs->setValue(fields[(n / 4) % fields.size()], QVariant());
            rs->Update();
        }
    }

    // The rows whose calculation fails, found on a copy walked as the
    // recalculation walks it, made blank rows until none fails, so that the
    // recalculation of the project runs to its end. (A failing row is left
    // partly written, which the rows after it may read: hence the rounds.)
    void blankFailingRows(const QString &path)
    {
        const QString trial = path + QStringLiteral(".trial");
        for (int round = 0; round < 20; ++round) {
            QFile::remove(trial);
            ASSERT_TRUE(QFile::copy(path, trial));
            std::set<std::pair<int32_t, int32_t>> failing;
            b->OpenDatabase(trial);
            b->RebuildCaches();
            for (int32_t K = 1; K <= 3; ++K)
                for (int32_t M = 1; M <= clsBukkenData::MaxMeisai; ++M) {
                    if (!b->MeisaiUmu(K, M) || b->KyokubuTeikouBangou(K, M) == 0)
                        continue;
                    try {
                        RowCommit::Commit(*b, K, M, RowCommit::StoredInput(*b, K, M));
                    } catch (const VbError &) {
                        failing.emplace(K, M);
                        break; // the rows after it are tried in the next round
                    }
                }
            b->CloseDatabase();
            if (failing.empty())
                return;
            b->OpenDatabase(path);
            b->RebuildCaches();
            for (const auto &[K, M] : failing)
                b->setKyokubuTeikouBangou(K, M, 0);
            b->CloseDatabase();
        }
        FAIL() << "rows still fail";
    }

    // The project in the pressure unit, stored and closed; its path.
    QString makeProject(int32_t pressureUnit)
    {
        b->setAturyokuTaniBangou(pressureUnit);
        b->setKancyouTaniBangou(pressureUnit);
        storeProject(shippedTypes());
        const QString path = b->Database()->Name();
        b->CloseDatabase();
        storeNulls(path);
        blankFailingRows(path);
        return path;
    }

    // The copy of the project at `path` recalculated, by the recalculation
    // or row by row through the fitting dialog; its exact dump.
    QStringList recalculated(const QString &path, const QString &suffix, bool throughDialog)
    {
        const QString copy = path + suffix;
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(path, copy));
        b->OpenDatabase(copy);
        b->RebuildCaches();
        // System 3 is recalculated with an air-volume factor, as the print
        // dialog applies a system's ratio.
        b->setKeitouFuuryouHiritu(3, 1.25);
        if (throughDialog) {
            frmKyokubuTeikouSettei &d = frmKyokubuTeikouSettei::instance();
            for (int32_t K = 1; K <= b->KeitouSuu(); ++K) {
                bool committed = false;
                for (int32_t M = 1; M <= clsBukkenData::MaxMeisai; ++M) {
                    const int32_t No = b->MeisaiUmu(K, M) ? b->KyokubuTeikouBangou(K, M) : 0;
                    if (No == 0)
                        continue;
                    d.SetMeisai(K, M, No, b->AisomeZuObjectSuu(K) == 0, QString());
                    d.Kakutei();
                    committed = true;
                }
                if (committed)
                    modKeisan::Keisan_TeikouKei(K);
            }
        } else {
            modPublic::Saikeisan(false, 0);
        }
        b->setKeitouFuuryouHiritu(3, 1.0);
        b->CloseDatabase();
        return exactDump(copy);
    }
};

QString digestOf(const QStringList &dump)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(dump.join(u'\n').toUtf8(), QCryptographicHash::Sha256).toHex());
}

struct Case
{
    const char *name;
    int32_t pressureUnit;
    const char *digest;
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

class RecalculatedBytesOf : public RecalculatedBytes, public ::testing::WithParamInterface<Case>
{
};

// Without this, a faster recalculate-all could store other bytes than the
// row-by-row commit through the dialog (a value held back and lost, a row
// skipped, a number stored as another type or rounded another way), or than
// the recalculation stored before: the digests were taken from the dumps of
// the recalculation as it stored rows one field at a time. A change of the
// shipped master's tables changes them too; then compare the dumps of the
// old and the new build (ZEL_RECALC_DUMP names a file to write them to)
// before taking the new digests.
TEST_P(RecalculatedBytesOf, RecalculationStoresExactlyWhatTheRowByRowCommitStores)
{
    const Case &c = GetParam();
    const QString path = makeProject(c.pressureUnit);
    const QStringList before = exactDump(path);
    const QStringList viaDialog = recalculated(path, QStringLiteral(".dialog"), true);
    const QStringList recalc = recalculated(path, QStringLiteral(".recalc"), false);
    ASSERT_EQ(recalc.size(), viaDialog.size());
    int differing = 0;
    for (qsizetype r = 0; r < recalc.size() && differing < 5; ++r) {
        if (recalc[r] != viaDialog[r]) {
            ++differing;
            ADD_FAILURE() << "through the dialog: " << viaDialog[r].toStdString()
                          << "\nrecalculated:       " << recalc[r].toStdString();
        }
    }
    EXPECT_NE(before, recalc) << "the recalculation changed nothing";
    EXPECT_EQ(digestOf(recalc), QString::fromLatin1(c.digest));
    if (const QByteArray keep = qgetenv("ZEL_RECALC_DUMP"); !keep.isEmpty()) {
        QFile out(QString::fromLocal8Bit(keep) + QStringLiteral(".%1.txt").arg(c.pressureUnit));
        if (out.open(QIODevice::WriteOnly))
            out.write(recalc.join(u'\n').toUtf8());
    }
}

INSTANTIATE_TEST_SUITE_P(Units, RecalculatedBytesOf,
                         ::testing::Values(Case{"PascalAndMillimetres", 0, "ed4361640aa618c9d604345174b766a4302b39fe0362318519d59e841b2b8171"},
                                           Case{"Mmh2oAndMetres", 1, "e49e83141eec07a5df9b7334b89d4aa393be50ee5cc56d257e12f31370fc7fd2"}),
                         [](const ::testing::TestParamInfo<Case> &param) { return std::string(param.param.name); });

} // namespace
} // namespace fittingtest
