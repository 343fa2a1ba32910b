// Damaged drawing records: records of a saved drawing altered into what no
// writer stores are refused as a whole, in words that name the system, the
// record and the field, and both the stored records and the drawing shown
// stay exactly as they were. Loops over the route and the objects end for
// any count.
#include "DrawingGenerator.h"

#include "drawing/model/modCanvas_Record.h"
#include "drawing/model/modCanvas_RecordColumns.h"
#include "platform/VbError.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

#include <functional>

using namespace modCanvas;
using namespace canvastest;

namespace {

// A saved drawing of system K with objects of every kind, a route and
// section marks: the first generated drawing that has them all.
QVector<AisomeZuRecord> savedDrawing(clsBukkenData &b, int16_t K)
{
    for (uint32_t seed = 1;; ++seed) {
        ClearAisomeZu();
        DrawingGenerator(seed).fill(b, K, 4);
        bool all = !Keiro.empty();
        for (int16_t kind = Syurui::First; kind <= Syurui::Last; ++kind)
            ForKind(kind, [&](auto &array) { all = all && !array.empty(); });
        if (all)
            break;
    }
    EXPECT_TRUE(SaveAisomeZu(K, false));
    return storedRecords(b, K);
}

AisomeZuRecord &first(QVector<AisomeZuRecord> &records, int16_t kind)
{
    for (AisomeZuRecord &r : records)
        if (r.種類 == kind)
            return r;
    ADD_FAILURE() << "no record of kind " << kind;
    return records[0];
}

// Replaces the bytes of a record's text from a 1-based column.
void overwrite(AisomeZuRecord &r, int column, const QString &text)
{
    r.Data.replace(column - 1, text.size(), text);
}

} // namespace

// What no writer stores: without the check, each of these loaded as a guess
// (a zero, a cut number, an error in the middle of the load), and the next
// save stored the guess over the records.
TEST_F(CanvasTest, ADamagedDrawingIsRefusedWholeAndItsRecordsStayAsTheyWere)
{
    project->EnsureKeitou(2);
    project->setKeitouMei(2, QStringLiteral("排気"));
    const QVector<AisomeZuRecord> good = savedDrawing(*project, 2);

    struct Case
    {
        const char *name;
        std::function<void(QVector<AisomeZuRecord> &)> damage;
        const char *record; // the record named in the message
        const char *field;  // and what is wrong in it
    } cases[] = {
        {"letters in a number column", [](auto &r) { overwrite(first(r, Syurui::Magari), 42, QStringLiteral("x")); },
         "曲がり", "格子の列 (41 バイト目から)"},
        {"a blank inside a coordinate", [](auto &r) { overwrite(first(r, Syurui::Duct), 13, QStringLiteral(" ")); },
         "ダクト", "座標 (11 バイト目から)"},
        {"a plus sign", [](auto &r) { overwrite(first(r, Syurui::Kousa), 51, QStringLiteral("+1")); }, "交差",
         "線の向き (51 バイト目から)"},
        {"a number too large for its 16-bit field",
         [](auto &r) { overwrite(first(r, Syurui::Flange), 46, QStringLiteral("99999")); }, "フランジ",
         "格子の行 (46 バイト目から) の値 99999 が整数の範囲"},
        {"a box corner beyond the 16-bit range",
         [](auto &r) { overwrite(first(r, Syurui::Chamber), 1, QStringLiteral("40000")); }, "チャンバー",
         "角の列 (1 バイト目から) の値 40000"},
        {"a route entry naming no number",
         [](auto &r) { overwrite(first(r, Syurui::Keiro), 6, QStringLiteral("abcde")); }, "経路の",
         "図形の番号 (6 バイト目から)"},
        {"a character without a code page 932 form",
         [](auto &r) { overwrite(first(r, Syurui::Text), 41, QString::fromUtf8("\xF0\x9F\x98\x80")); }, "テキスト",
         "読めない文字"},
        {"an object numbered 0", [](auto &r) { first(r, Syurui::IppanSen).ObjectID = 0; }, "一般線 0", "番号"},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QVector<AisomeZuRecord> records = good;
        c.damage(records);
        project->WriteAisomeZu(2, records, int32_t(records.size()));
        const QVector<AisomeZuRecord> damaged = storedRecords(*project, 2);

        // System 1's drawing is shown when system 2 is chosen.
        ResetCanvasState();
        SetPaperLayout();
        putDuct(1, 0, 0, 2, 2, 301);
        MeisaiBangouList.Append(301);
        const CanvasState shown = State;
        try {
            LoadAisomeZu(2, true);
            ADD_FAILURE() << "loaded";
        } catch (const VbError &e) {
            EXPECT_TRUE(e.description().contains(QStringLiteral("系統 [002] 排気 のアイソメ図のデータが壊れている")))
                << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.record))) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.field))) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QStringLiteral("変更されていません")));
            EXPECT_FALSE(e.description().contains(QStringLiteral("オーバーフロー")));
        }
        State.SaveBlocked = false;
        EXPECT_TRUE(State == shown) << "the drawing shown is kept";
        State.SaveBlocked = true;
        {
            const auto script = answering(ui::vbOK, QStringLiteral("保存しませんでした"));
            EXPECT_FALSE(SaveAisomeZu(2, true));
        }
        EXPECT_EQ(storedRecords(*project, 2), damaged) << "byte for byte";
    }

    // The records as saved still load.
    project->WriteAisomeZu(2, good, int32_t(good.size()));
    LoadAisomeZu(2, false);
    EXPECT_GT(GetObjectCount(), 0);
}

// An entry of the drawing index whose record is gone: before, the load ended
// with the bare "no more data" error, naming neither system nor record.
TEST_F(CanvasTest, AnIndexEntryWithoutItsRecordIsNamedWithItsSystem)
{
    project->EnsureKeitou(2);
    project->setKeitouMei(2, QStringLiteral("排気"));
    putDuct(1, 0, 0, 2, 2, 301);
    putDuct(4, 2, 2, 4, 4, 302);
    ASSERT_TRUE(SaveAisomeZu(2, false));
    const int32_t rec = project->AisomeZuRecNum(Syurui::Duct, 4, 2);
    ASSERT_NE(rec, 0);
    {
        auto rs = project->Database()->OpenTable(QStringLiteral("アイソメ図"));
        rs->setIndex(QStringLiteral("MainKey"));
        rs->Seek(QStringLiteral("="), {rec});
        ASSERT_FALSE(rs->NoMatch());
        rs->Delete();
    }

    ResetCanvasState();
    putDuct(7, 0, 0, 2, 2, 305);
    const CanvasState shown = State;
    try {
        LoadAisomeZu(2, false);
        ADD_FAILURE() << "loaded";
    } catch (const VbError &e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("系統 [002] 排気 のアイソメ図")))
            << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(QStringLiteral("ダクト 4 の記録がありません")))
            << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(QStringLiteral("変更されていません")));
    }
    State.SaveBlocked = false;
    EXPECT_TRUE(State == shown) << "the drawing shown is kept";
}

// No byte of a number column can be altered into one that the loader reads
// as another value: the check refuses it, or what is read stays the same
// (a column the loader does not read, a byte past the last column).
TEST_F(CanvasTest, NoAlteredByteOfARecordIsReadAsAnotherValue)
{
    const QVector<AisomeZuRecord> good = savedDrawing(*project, 1);
    ASSERT_EQ(record::Damage(good), QString());
    for (qsizetype i = 0; i < good.size(); ++i) {
        const AisomeZuRecord &r = good[i];
        if (r.種類 == Syurui::Setting)
            continue;
        // Whether the text of a record reads as the original does.
        const auto readsAsGood = [&](const QString &data) {
            bool same = false;
            if (r.種類 == Syurui::Keiro) {
                KeiroItem a, b;
                record::decode(record::DataReader(r.Data), a);
                record::decode(record::DataReader(data), b);
                same = a == b;
            } else {
                record::withObjectOf(r.種類, [&](auto &o) {
                    auto a = o, b = o;
                    record::decode(record::DataReader(r.Data), a);
                    record::decode(record::DataReader(data), b);
                    same = a == b;
                });
            }
            return same;
        };
        // A free text's own bytes may be anything of the code page.
        const qsizetype columns = r.種類 == Syurui::Text ? std::min<qsizetype>(40, r.Data.size()) : r.Data.size();
        for (qsizetype p = 0; p < columns; ++p)
            for (QChar c : {QLatin1Char(' '), QLatin1Char('x'), QLatin1Char('+')}) {
                QVector<AisomeZuRecord> altered = good;
                altered[i].Data[p] = c;
                EXPECT_TRUE(!record::Damage(altered).isEmpty() || readsAsGood(altered[i].Data))
                    << "kind " << r.種類 << " byte " << p + 1;
            }
        // Cut short, a record loads with the columns it lost as 0; only a
        // minus sign left alone is no number.
        for (qsizetype n = 0; n < std::min<qsizetype>(columns, r.Data.size()); ++n) {
            QVector<AisomeZuRecord> cut = good;
            cut[i].Data.truncate(n);
            const bool loneSign = n > 0 && r.Data[n - 1] == QLatin1Char('-');
            EXPECT_EQ(record::Damage(cut).isEmpty(), !loneSign) << "kind " << r.種類 << " cut to " << n;
        }
    }
}

// Without a 32-bit position, saving a route of 32,767 entries never ended:
// its 16-bit counter could not pass the last position.
TEST_F(CanvasTest, ARouteAtTheLimitOfItsNumbersIsSavedOnlyWhenItFitsAndNeverHangs)
{
    putDuct(1, 0, 0, 2, 2, 301);
    for (int32_t n = 1; n <= 32767; ++n)
        Keiro.Append({Syurui::Duct, 1});
    const QVector<AisomeZuRecord> records = MakeAisomeZuRecords(project->AisomeZuDataSize());
    EXPECT_EQ(records.size(), 1 + 32767 + 3);
    EXPECT_NE(record::Damage(records), QString());
    {
        const auto script = answering(ui::vbOK, QStringLiteral("を超えています"));
        EXPECT_FALSE(SaveAisomeZu(1, false)) << "more than a drawing holds is not stored";
    }
    EXPECT_EQ(project->AisomeZuObjectSuu(1), 0);
}

// 32,767 duct records loaded as 32,924 objects: over what a drawing holds.
TEST_F(LatticeTest, MoreObjectsThanADrawingHoldsAreRefused)
{
    for (int32_t total : {MaxObjectCount, MaxObjectCount + 1}) {
        SCOPED_TRACE(total);
        QVector<AisomeZuRecord> records;
        records.reserve(total + 3);
        const QString duct = QStringLiteral("00014.000000014.000000028.000000022.0829");
        for (int32_t id = 1; id <= total; ++id)
            records.append({Syurui::Duct, int16_t(id), 0, duct});
        records.append({Syurui::Setting, 1, 0, QStringLiteral("ScaleYLongMode")});
        records.append({Syurui::Setting, 2, 75, QStringLiteral("GridLineCnt")});
        records.append({Syurui::Setting, 3, 1, QStringLiteral("KigouStrMode")});
        EXPECT_EQ(record::Damage(records).isEmpty(), total == MaxObjectCount) << record::Damage(records).toStdString();
    }
}
