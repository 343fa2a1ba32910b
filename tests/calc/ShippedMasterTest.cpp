// The master database the build makes from data/master, checked as the
// calculation will use it: every fitting type's labels parse, and every type
// that names a calculation symbol finds a table that holds records.
#include "common/TestSupport.h"
#include "foundation/modPublic.h"
#include "platform/VbError.h"
#include "platform/dao/Dao.h"
#include "project/clsBukkenData.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class ShippedMaster : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString path =
            testsupport::makeTempFolder(QStringLiteral("master")) + QStringLiteral("ZelMaster.mdb");
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(ZEL_MASTER_DATABASE), path));
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        master.OpenDatabase(path);
    }

    // The records of a table, 0 when it is missing.
    int32_t recordCount(const QString &table)
    {
        if (!master.TableExists(table))
            return 0;
        auto rs = master.Database()->OpenTable(table);
        return rs->RecordCount();
    }

    clsBukkenData master;
};

} // namespace

// A label the helpers cannot parse would break the fitting dialog and the
// grid's locks for that type.
TEST_F(ShippedMaster, everyLabelOfEveryTypeHasACaptionAndEveryValueItemASymbol)
{
    const int32_t types = master.KyokubuTeikouSuu();
    ASSERT_GE(types, 116);
    QStringList faults;
    for (int32_t no = 1; no <= types; ++no)
        for (int32_t j = 0; j < 4; ++j)
            for (int32_t i = 0; i < 4; ++i) {
                const QString label = master.NyuuryokuKoumoku(no, j, i);
                if (label.isEmpty())
                    continue;
                // A choice list ("caption;option;…") is the one kind of item without a symbol.
                const bool choiceList = label.contains(QLatin1Char(';'));
                try {
                    if ((!choiceList && modPublic::GetKigou(label).isEmpty()) ||
                        modPublic::GetKoumokuMei(label).isEmpty())
                        faults << QStringLiteral("%1 (%2,%3) %4").arg(no).arg(j).arg(i).arg(label);
                } catch (const VbError &) {
                    faults << QStringLiteral("%1 (%2,%3) %4").arg(no).arg(j).arg(i).arg(label);
                }
            }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// A type whose symbol names no table (or an empty one) computes nothing: its
// rows would show "not computable" for every input.
TEST_F(ShippedMaster, everyCalculationSymbolFindsATableWithRecords)
{
    QStringList faults;
    for (int32_t no = 1; no <= master.KyokubuTeikouSuu(); ++no) {
        const QString kensetusyou = master.KeisanKigou_Kensetusyou(no).trimmed();
        const QString binran = master.KeisanKigou_Binran(no).trimmed();
        if (kensetusyou.isEmpty() && binran.isEmpty())
            continue;
        QString symbol;
        bool isKensetusyou = false;
        QString table = master.KeisuuTableName(no, symbol, isKensetusyou);
        if (table.isEmpty() && !kensetusyou.isEmpty())
            table = QStringLiteral("抵抗_建設省_") + kensetusyou;
        if (recordCount(table) == 0)
            faults << QStringLiteral("type %1 (%2 / %3): no table with records")
                          .arg(no)
                          .arg(kensetusyou, binran);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}
