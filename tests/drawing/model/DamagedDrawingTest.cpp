// Damaged drawing records: records of a saved drawing cut, blanked or altered
// are refused as a whole, in words that name the system, and both the stored
// records and the drawing shown stay exactly as they were. Loops over the
// route and the objects end for any count.
#include "DrawingGenerator.h"

#include "drawing/model/modCanvas_Record.h"
#include "platform/VbError.h"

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

// Each damage found in trials on a real project: without the check, each of
// these loaded as zeros, clamped or dropped values, and the next save stored
// the guess over the records.
TEST_F(CanvasTest, ADamagedDrawingIsRefusedWholeAndItsRecordsStayAsTheyWere)
{
    project->EnsureKeitou(2);
    project->setKeitouMei(2, QStringLiteral("排気"));
    const QVector<AisomeZuRecord> good = savedDrawing(*project, 2);

    struct Case
    {
        const char *name;
        std::function<void(QVector<AisomeZuRecord> &)> damage;
        const char *why; // part of the message
    } cases[] = {
        {"a duct record cut in half", [](auto &r) { first(r, Syurui::Duct).Data.truncate(20); }, "ダクト"},
        {"every record blank",
         [](auto &r) {
             for (AisomeZuRecord &x : r)
                 x.Data.clear();
         },
         "読めません"},
        {"letters in a number column", [](auto &r) { overwrite(first(r, Syurui::Magari), 42, QStringLiteral("x")); },
         "曲がり"},
        {"a coordinate of 99999.9999", [](auto &r) { overwrite(first(r, Syurui::Duct), 1, QStringLiteral("99999.9999")); },
         "範囲"},
        {"a negative duct end", [](auto &r) { overwrite(first(r, Syurui::Duct), 1, QStringLiteral("-00014.000")); },
         "範囲"},
        {"a negative coordinate not written as the saver writes it",
         [](auto &r) { overwrite(first(r, Syurui::Text), 1, QStringLiteral("-0014.0000")); }, "テキスト"},
        {"a record of unknown kind 77", [](auto &r) { r.append({77, 1, 0, QStringLiteral("0000100001")}); }, "77"},
        {"a lining flag of 2", [](auto &r) { overwrite(first(r, Syurui::Chamber), 81, QStringLiteral("2")); },
         "内張り"},
        {"a bend of kind 9", [](auto &r) { overwrite(first(r, Syurui::Magari), 55, QStringLiteral("09")); },
         "曲がりの種類"},
        {"a lattice point off the largest page",
         [](auto &r) { overwrite(first(r, Syurui::Flange), 41, QStringLiteral("00151")); }, "格子"},
        {"bytes after the last column", [](auto &r) { first(r, Syurui::Kousa).Data += QStringLiteral("1"); }, "長さ"},
        {"a free text beyond 40 bytes", [](auto &r) { first(r, Syurui::Text).Data += QString(41, QLatin1Char('A')); },
         "文字"},
        {"a row number on a flange", [](auto &r) { first(r, Syurui::Flange).明細番号 = 305; }, "明細番号"},
        {"a gap in the route", [](auto &r) { first(r, Syurui::Keiro).ObjectID = 9; }, "経路"},
        {"a setting left out",
         [](auto &r) { r.removeIf([](const AisomeZuRecord &x) { return x.種類 == Syurui::Setting && x.ObjectID == 3; }); },
         "設定"},
        {"a setting key with blanks", [](auto &r) { first(r, Syurui::Setting).Data += QStringLiteral(" "); }, "設定"},
        {"the column count 32767",
         [](auto &r) {
             for (AisomeZuRecord &x : r)
                 if (x.種類 == Syurui::Setting && x.ObjectID == 2)
                     x.明細番号 = 32767;
         },
         "32767"},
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
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.why))) << e.description().toStdString();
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

// Cutting any record of any kind short, or altering any byte of its columns
// into a blank or a letter, is found: no column is read without its check.
TEST_F(CanvasTest, EveryCutAndEveryAlteredByteOfAnyRecordIsFound)
{
    const QVector<AisomeZuRecord> good = savedDrawing(*project, 1);
    ASSERT_EQ(record::Damage(good), QString());
    for (qsizetype i = 0; i < good.size(); ++i) {
        const AisomeZuRecord &r = good[i];
        if (r.種類 == Syurui::Setting)
            continue;
        // A free text's own bytes may be anything of the code page.
        const qsizetype columns = r.種類 == Syurui::Text ? std::min<qsizetype>(40, r.Data.size()) : r.Data.size();
        for (qsizetype n = 0; n < r.Data.size(); ++n) {
            QVector<AisomeZuRecord> cut = good;
            cut[i].Data.truncate(n);
            if (r.種類 == Syurui::Text && n >= 40)
                continue; // a shorter text
            EXPECT_NE(record::Damage(cut), QString()) << "kind " << r.種類 << " cut to " << n;
        }
        for (qsizetype p = 0; p < columns; ++p)
            for (QChar c : {QLatin1Char(' '), QLatin1Char('x'), QLatin1Char('+')}) {
                QVector<AisomeZuRecord> altered = good;
                altered[i].Data[p] = c;
                EXPECT_NE(record::Damage(altered), QString()) << "kind " << r.種類 << " byte " << p + 1;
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
