// The input of a stored row built straight from the project against what the
// fitting dialog holds after loading the same row, on every type of the
// shipped master.
#include "calc/modKeisan.h"
#include "fitting/ShippedMasterProject.h"
#include "fitting/StoredInputCheck.h"
#include "platform/dao/DaoBulk.h"

#include <QFile>

namespace fittingtest {
namespace {

class ShippedMasterRows : public ShippedMasterProject
{
protected:
    // Rows of system K, each type twice, after different types; the number of rows.
    int32_t storeRows(int32_t K, const std::vector<int32_t> &types)
    {
        b->EnsureKeitou(K);
        b->setKeitouMei(K, QStringLiteral("系統%1").arg(K));
        int32_t M = 0;
        for (size_t t = 0; t < types.size() && M < clsBukkenData::MaxMeisai; ++t)
            for (size_t u = 0; u < 2 && M < clsBukkenData::MaxMeisai; ++u)
                storeRow(*b, K, ++M, types[(t + u * 7) % types.size()]);
        return M;
    }

    // Every table of the database at path, record by record, as text.
    static QStringList contents(const QString &path)
    {
        QStringList out;
        const std::unique_ptr<dao::Database> db = dao::Database::Open(path, true, true);
        for (const dao::TableDef &table : db->TableDefs()) {
            if ((table.Attributes & dao::dbSystemObject) == dao::dbSystemObject)
                continue;
            dao::TableReader reader(*db, table.Name);
            while (reader.Next()) {
                QStringList record{table.Name};
                for (size_t f = 0; f < reader.Fields().size(); ++f)
                    record << reader.Value(int(f)).toString();
                out << record.join(u'|');
            }
        }
        return out;
    }
};

// Without this, recalculate-all would commit other inputs than the dialog
// for the shipped types: their choice lists (and the cells a choice switches
// off), government-standard diameter lists, and every other label.
TEST_F(ShippedMasterRows, StoredRowOfEveryShippedTypeGivesTheInputTheDialogShowsForIt)
{
    const std::vector<int32_t> types = shippedTypes();
    ASSERT_FALSE(types.empty());
    for (const int32_t pressureUnit : {0, 1}) {
        SCOPED_TRACE(pressureUnit);
        b->setAturyokuTaniBangou(pressureUnit);
        const int32_t rows = storeRows(1, types);
        EXPECT_EQ(compareAndCommitRows(*b, 1, true), rows);
    }
}

// Without this, recalculating without the dialog could store other bytes
// than recalculating through it: two copies of one project, each row of
// each system committed once through the dialog and once straight from the
// project, then the systems' totals, give the same tables.
TEST_F(ShippedMasterRows, RecalculationWithoutTheDialogStoresWhatTheDialogStores)
{
    const std::vector<int32_t> types = shippedTypes();
    storeRows(1, types);
    std::vector<int32_t> reversed(types.rbegin(), types.rend());
    storeRows(2, reversed);
    const QString path = b->Database()->Name();
    b->CloseDatabase();
    const QString viaDialog = path + QStringLiteral(".dialog");
    const QString direct = path + QStringLiteral(".direct");
    ASSERT_TRUE(QFile::copy(path, viaDialog));
    ASSERT_TRUE(QFile::copy(path, direct));

    const auto recalculate = [this](const QString &copy, bool throughDialog) {
        b->OpenDatabase(copy);
        b->RebuildCaches();
        frmKyokubuTeikouSettei &d = frmKyokubuTeikouSettei::instance();
        for (int32_t K = 1; K <= 2; ++K) {
            for (int32_t M = 1; M <= clsBukkenData::MaxMeisai; ++M) {
                const int32_t No = b->MeisaiUmu(K, M) ? b->KyokubuTeikouBangou(K, M) : 0;
                if (No == 0)
                    continue;
                try {
                    if (throughDialog) {
                        d.SetMeisai(K, M, No, b->AisomeZuObjectSuu(K) == 0, QString());
                        d.Kakutei();
                    } else {
                        RowCommit::Commit(*b, K, M, RowCommit::StoredInput(*b, K, M));
                    }
                } catch (const VbError &) {
                    // A type whose calculation refuses these values keeps its inputs.
                }
            }
            modKeisan::Keisan_TeikouKei(K);
        }
        b->CloseDatabase();
    };
    recalculate(viaDialog, true);
    recalculate(direct, false);

    const QStringList expected = contents(viaDialog);
    const QStringList actual = contents(direct);
    ASSERT_EQ(actual.size(), expected.size());
    int differing = 0;
    for (qsizetype r = 0; r < expected.size() && differing < 5; ++r) {
        if (actual[r] != expected[r]) {
            ++differing;
            ADD_FAILURE() << "through the dialog: " << expected[r].toStdString()
                          << "\nstraight:           " << actual[r].toStdString();
        }
    }
    EXPECT_NE(contents(path), expected) << "the recalculation changed the rows";
}

} // namespace
} // namespace fittingtest
