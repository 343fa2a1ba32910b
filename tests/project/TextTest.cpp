// Clipboard text of rows, systems and drawings: the line formats, pastes
// under new record numbers, and values with TAB or CR that survive whole.
#include "ProjectFixture.h"

using namespace projecttest;

namespace {

const QString Tab = QStringLiteral("\t");
const QString Cr = QStringLiteral("\r");

// A system with a name, rows 1..3 (row 2 with the hand-entered coefficient
// flag), parked rows 301 and 302 and a drawing whose records name them.
void makeSystem(clsBukkenData &b, int32_t K)
{
    b.setKeitouMei(K, QStringLiteral("系統%1").arg(K));
    b.setKazeOndo(K, 26.5);
    b.EnsureKeitou(K);
    b.setKuuchoukiTeikou(K, 150);
    for (int32_t M : {1, 2, 3, 301, 302}) {
        b.setKyokubuTeikouBangou(K, M, M > 300 ? 2 : 1);
        b.setFuuryou(K, M, 1000 * M);
        b.setFuusoku(K, M, 1.1);
        b.setBikou(K, M, QStringLiteral("行%1").arg(M));
    }
    b.setTeikouKeisuuEditFlag(K, 2, true);
    QVector<AisomeZuRecord> drawing{{5, 1, 301, QStringLiteral("duct\twith tab")},
                                    {5, 2, 302, QStringLiteral("d2")},
                                    {100, 1, 0, QStringLiteral("00005")}};
    b.WriteAisomeZu(K, drawing, 3);
}

// Everything of a system but its record numbers, for comparing two systems.
QString contents(clsBukkenData &b, int32_t K)
{
    QString out = b.KeitouMei(K) + u'|' + QString::number(b.KazeOndo(K)) + u'|' +
                  QString::number(b.KuuchoukiTeikou(K)) + u'|' + QString::number(b.YoyuuKeisuu(K));
    for (int32_t M = 1; M <= 400; ++M) {
        if (!b.MeisaiUmu(K, M))
            continue;
        out += QStringLiteral("|%1:%2,%3,%4,%5,%6")
                   .arg(M)
                   .arg(b.KyokubuTeikouBangou(K, M))
                   .arg(b.Fuuryou(K, M))
                   .arg(b.Fuusoku(K, M))
                   .arg(b.Bikou(K, M))
                   .arg(b.TeikouKeisuuEditFlag(K, M));
    }
    QVector<AisomeZuRecord> drawing;
    const int32_t n = b.ReadAisomeZu(K, drawing);
    for (int32_t i = 0; i < n; ++i)
        out += QStringLiteral("|A%1,%2,%3,%4")
                   .arg(drawing[i].種類)
                   .arg(drawing[i].ObjectID)
                   .arg(drawing[i].明細番号)
                   .arg(drawing[i].Data);
    return out;
}

} // namespace

TEST(ClipboardText, AnEmptyRowPositionIsJustItsNumber)
{
    auto b = newProject();
    EXPECT_EQ(b->MeisaiToText(1, 7), QStringLiteral("M7") + Tab + Cr);
    // Pasting it creates nothing, and the next line takes the same position.
    const QString rest = b->TextToMeisai(1, 4, b->MeisaiToText(1, 7) + QStringLiteral("M8") + Tab + Cr);
    EXPECT_EQ(rest, QString());
    EXPECT_FALSE(b->MeisaiUmu(1, 4));
    EXPECT_FALSE(b->Changed());
}

// The row line lists every field in the table's order: record number first.
TEST(ClipboardText, ARowLineCarriesEveryFieldInTableOrder)
{
    auto b = newProject();
    b->setFuusoku(1, 2, 1.1);
    b->setBikou(1, 2, QString());
    const QString line = b->MeisaiToText(1, 2);
    ASSERT_TRUE(line.startsWith(QStringLiteral("M2") + Tab));
    ASSERT_TRUE(line.endsWith(Cr));
    const QStringList values = line.mid(3, line.size() - 4).split(Tab);
    ASSERT_EQ(values.size(), 36);
    EXPECT_EQ(values[0], QStringLiteral("1"));    // RecNum
    EXPECT_EQ(values[24], QStringLiteral("1.1")); // Fuusoku
    EXPECT_EQ(values[34], QString());             // Bikou, empty
    EXPECT_EQ(values[35], QStringLiteral("False"));
}

TEST(ClipboardText, PastedRowsGetNewRecordNumbersAndKeepTheirValues)
{
    auto b = newProject();
    fillRows(*b, 1, {1, 2});
    b->setTeikouKeisuuEditFlag(1, 2, true);
    b->setFuusoku(1, 2, 1.1);
    const QString text = b->MeisaiToText(1, 1) + b->MeisaiToText(1, 2) + QStringLiteral("A5") + Tab + Cr;
    const QString rest = b->TextToMeisai(2, 10, text);
    EXPECT_EQ(rest, QStringLiteral("A5") + Tab + Cr);
    EXPECT_EQ(layout(*b, 2), QStringLiteral("10=1.1 11=1.2"));
    EXPECT_EQ(b->MeisaiRecNum(2, 10), 3);
    EXPECT_EQ(b->MeisaiRecNum(1, 1), 1);
    EXPECT_TRUE(b->TeikouKeisuuEditFlag(2, 11));
    EXPECT_EQ(b->Fuusoku(2, 11), 1.1);
    // With StartM 0 each row goes to the number its line carries.
    b->TextToMeisai(3, 0, text);
    EXPECT_EQ(layout(*b, 3), QStringLiteral("1=1.1 2=1.2"));
}

TEST(ClipboardText, MalformedRowLinesAreRefusedBeforeAnythingIsStored)
{
    auto b = newProject();
    const struct
    {
        const char *name;
        QString text;
        int32_t startM;
    } cases[] = {
        {"no CR", QStringLiteral("M1") + Tab + QStringLiteral("1"), 1},
        {"no TAB with StartM 0", QStringLiteral("M1") + Cr, 0},
        {"too few values", QStringLiteral("M1") + Tab + QStringLiteral("1") + Tab + QStringLiteral("2") + Cr,
         1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(errorOf([&] { b->TextToMeisai(1, c.startM, c.text); }), VbErr::InvalidProcedureCall)
            << c.name;
        EXPECT_FALSE(b->MeisaiUmu(1, 1)) << c.name;
    }
    EXPECT_FALSE(b->Changed());
}

// A TAB or CR in a text value used to shift every later field on paste.
TEST(ClipboardText, TabsAndLineBreaksInsideValuesSurviveWhole)
{
    auto b = newProject();
    const QString remark = QStringLiteral("a\tb\rc\\t") + QChar(0x1b) + QStringLiteral("d");
    b->setBikou(1, 1, remark);
    b->setKukanStart(1, 1, QStringLiteral("x\ty"));
    b->setKukanEnd(1, 1, QString(QChar(0x1b)));
    b->setFuuryou(1, 1, 500);
    const QString line = b->MeisaiToText(1, 1);
    EXPECT_EQ(line.count(Cr), 1);
    EXPECT_EQ(line.count(Tab), 36);
    b->TextToMeisai(2, 1, line);
    EXPECT_EQ(b->Bikou(2, 1), remark);
    EXPECT_EQ(b->KukanStart(2, 1), QStringLiteral("x\ty"));
    EXPECT_EQ(b->KukanEnd(2, 1), QString(QChar(0x1b)));
    EXPECT_EQ(b->Fuuryou(2, 1), 500);
    // Values without them are written as they are.
    b->setBikou(1, 2, QStringLiteral("a\\b"));
    EXPECT_TRUE(b->MeisaiToText(1, 2).contains(QStringLiteral("a\\b")));
}

TEST(ClipboardText, AnEmptySystemPositionIsJustK)
{
    auto b = newProject();
    EXPECT_EQ(b->KeitouToText(5), QStringLiteral("K") + Cr);
    b->TextToKeitou(6, QStringLiteral("K") + Cr);
    EXPECT_EQ(b->KeitouSuu(), 0);
    EXPECT_FALSE(b->Changed());
}

// The whole system comes back at another position: parked rows at their
// numbers, drawing records naming them, new record numbers throughout.
TEST(ClipboardText, ASystemCopiedAsTextAndPastedComesBackWhole)
{
    auto b = newProject();
    makeSystem(*b, 1);
    const QString text = b->KeitouToText(1);
    EXPECT_TRUE(text.startsWith(QStringLiteral("K1") + Tab + QStringLiteral("系統1")));
    b->TextToKeitou(7, text);
    EXPECT_EQ(contents(*b, 7), contents(*b, 1));
    EXPECT_NE(b->KeitouRecNum(7), b->KeitouRecNum(1));
    EXPECT_NE(b->MeisaiRecNum(7, 301), b->MeisaiRecNum(1, 301));
    EXPECT_NE(b->AisomeZuRecNum(5, 1, 7), b->AisomeZuRecNum(5, 1, 1));
    EXPECT_EQ(b->KeitouSuu(), 2);
    // The drawing's row numbers still name the pasted rows.
    QVector<AisomeZuRecord> drawing;
    b->ReadAisomeZu(7, drawing);
    EXPECT_EQ(b->Bikou(7, drawing[0].明細番号), QStringLiteral("行301"));
}

TEST(ClipboardText, APastedSystemCountsNoRowsWhateverTheTextSays)
{
    auto b = newProject();
    makeSystem(*b, 1);
    QString text = b->KeitouToText(1);
    // The last field of the system line is MeisaiSuu.
    const qsizetype cr = text.indexOf(Cr);
    text.insert(cr, QStringLiteral("7"));
    b->TextToKeitou(2, text);
    EXPECT_EQ(b->MeisaiSuu(2), 3);
    EXPECT_EQ(b->KeitouMei(2), QStringLiteral("系統1"));
}

// Rows and a drawing at a position without a system record: the block is
// passed over whole instead of taking a row line for a system line.
TEST(ClipboardText, ABlockWithoutASystemLineCreatesNothing)
{
    auto b = newProject();
    fillRows(*b, 3, {1});
    QVector<AisomeZuRecord> d{{5, 1, 1, QStringLiteral("x")}};
    b->WriteAisomeZu(3, d, 1);
    const QString text = b->KeitouToText(3);
    EXPECT_TRUE(text.startsWith(QStringLiteral("K") + Cr + QStringLiteral("M1")));
    b->setChanged(false);
    b->TextToKeitou(8, text);
    EXPECT_FALSE(b->Changed());
    EXPECT_EQ(b->KeitouSuu(), 0);
    EXPECT_EQ(layout(*b, 8), QString());
}

TEST(ClipboardText, DrawingLinesKeepTabsInTheirDataAndStopAtOtherLines)
{
    auto b = newProject();
    QVector<AisomeZuRecord> d{{5, 2, 7, QStringLiteral("a\tb\tc")}};
    b->WriteAisomeZu(1, d, 1);
    const QString text = b->AisomeZuToText(1);
    EXPECT_EQ(text, QStringLiteral("A5\t2\t7\ta\tb\tc") + Cr);
    EXPECT_EQ(b->AisomeZuToText(2), QString());
    const QString rest = b->TextToAisomeZu(4, text + QStringLiteral("M1") + Tab + Cr);
    EXPECT_EQ(rest, QStringLiteral("M1") + Tab + Cr);
    QVector<AisomeZuRecord> got;
    ASSERT_EQ(b->ReadAisomeZu(4, got), 1);
    EXPECT_EQ(got[0], d[0]);
    EXPECT_EQ(errorOf([&] { b->TextToAisomeZu(5, QStringLiteral("A5\t2\t7") + Cr); }),
              VbErr::InvalidProcedureCall);
    EXPECT_EQ(b->AisomeZuObjectSuu(5), 0);
}
