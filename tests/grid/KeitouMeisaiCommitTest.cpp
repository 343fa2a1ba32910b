// The detail grid's cell commit without the window: for each column, what a
// typed text stores in the project, whether it beeps, which row calculation
// it asks for and what the window is told to show. The main window's own
// tests drive the same commit through the grid with keys and clicks.
#include "grid/KeitouMeisaiCommit.h"

#include "common/ShippedProject.h"
#include "common/StoredRow.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace frmMainGrid;

namespace {

// K is the Keitou and M the row that the cases edit. Row 1 above it is made in SetUp and supplies
// the section marks a new row 2 takes over.
constexpr int32_t K = 1;
constexpr int32_t M = 2;

// The calculation the commit asks for, recorded. Its commit gives the row
// the loaded type and that type's name, as the real calculation does.
class RecordedCalculation : public RowCalculation
{
public:
    // The project is held by reference and has to outlive this object; run() makes both live
    // through the commit.
    explicit RecordedCalculation(clsBukkenData &b) : m_b(b) {}

    // Nothing is stored in the project yet. Load notes the row and type for Commit and records the
    // call, for example load(1,2,122,all) for type 122 with all categories.
    void Load(int32_t k, int32_t m, int32_t No, bool allCategories) override
    {
        m_k = k;
        m_m = m;
        m_no = No;
        calls << QStringLiteral("load(%1,%2,%3,%4)")
                     .arg(k)
                     .arg(m)
                     .arg(No)
                     .arg(allCategories ? QStringLiteral("all") : QStringLiteral("own"));
    }
    void Commit() override
    {
        calls << QStringLiteral("commit");
        // A row that already has the loaded type keeps its name, so recalculating after a new air
        // volume does not overwrite a name the user typed. Load has to come first, because the row
        // and type numbers start at 0.
        if (m_b.KyokubuTeikouBangou(m_k, m_m) != m_no) {
            m_b.setKyokubuTeikouBangou(m_k, m_m, m_no);
            // Numbers up to 200 take their name from the project's type names, higher ones from
            // its user kinds: 1 goes through SyuruiMeisyou, 201 through KikiMeisyou.
            m_b.setKyokubuTeikouMeisyou(m_k, m_m, m_no <= 200 ? m_b.SyuruiMeisyou(m_no) : m_b.KikiMeisyou(m_no));
        }
    }

    QStringList calls;

private:
    clsBukkenData &m_b;
    int32_t m_k = 0, m_m = 0, m_no = 0;
};

// The calculation's calls, then what the window is told, in its order.
QString described(const CellCommit &done, const QStringList &calls)
{
    // The order of the parts is fixed here, and the expected outcomes are compared as whole
    // strings, so each case has to list its words in this order. A word that is missing or extra
    // fails the case.
    QStringList parts = calls;
    // An optional that holds empty text still gives a word, "text=", which tells a cell to be
    // cleared apart from a cell that gets no text at all.
    if (done.text)
        parts << QStringLiteral("text=") + *done.text;
    if (done.beep)
        parts << QStringLiteral("beep");
    if (done.outOfRange)
        parts << QStringLiteral("range=%1..%2").arg(done.outOfRange->first).arg(done.outOfRange->second);
    if (done.firstListEntry)
        parts << QStringLiteral("first-entry");
    if (done.typeName)
        parts << QStringLiteral("name=") + *done.typeName;
    if (done.kukan)
        parts << QStringLiteral("kukan");
    if (done.row)
        parts << QStringLiteral("row");
    if (done.totals)
        parts << QStringLiteral("totals");
    if (done.unchanged)
        parts << QStringLiteral("unchanged");
    // A commit with no calls and nothing to show gives an empty string, which is what the remark
    // case expects.
    return parts.join(QLatin1Char(' '));
}

// Row 2 before the edit.
enum class Row2
{
    None,     // no row yet
    Duct,     // type 1, rectangular duct: Q (item 0), W (1), H (2), length (8)
    Fitting,  // type 122, a fitting whose resistance is typed (item 8)
    UserKind, // type 201, the project's user kind
};

// The tables fill these fields by position, so a new field belongs at the end, with a default; put
// in the middle it would shift the values of every case written so far.
struct Case
{
    const char *name;
    Row2 row;
    bool mmH2O; // pressures in mmH2O, else Pa
    bool mm;    // lengths in mm, else m
    int32_t col;
    QString typed;
    // The text the cell showed before the edit, as the grid formats it: 1,000 for an air volume of
    // 1000, or 10.000 for 10000 mm shown in metres. The commit uses it to tell whether anything
    // was changed.
    QString before;
    // The row's other cells as shown.
    QString kukanStart = {};
    QString kukanEnd = {};
    // Counts from 0, while stored materials count from 1: index 1 stores material 2. With -1
    // nothing is chosen.
    int32_t listIndex = 0;
    // Row 2 afterwards, "what=value" separated by blanks.
    QString stored = {};
    // Compared in full, unlike `stored`, where just the items named are looked at.
    QString outcome = {};
};

// SetUp prepares a project with row 1; run() then takes each case through the same path. It builds
// row 2 in a known state, sets the units, hands the typed text to CommitCell together with a
// recording calculation, and compares both the answer to the window and the values left in the
// project.
class CellCommitTest : public testsupport::ShippedProject
{
protected:
    void SetUp() override
    {
        setUpProject(QStringLiteral("grid"), [this] {
            // A table-type project: rows are typed in, not drawn.
            const std::unique_ptr<dao::Database> db = dao::Database::Open(projectPath, true, false);
            const std::unique_ptr<dao::Recordset> info = db->OpenTable(QStringLiteral("Information"));
            info->MoveFirst();
            // A DAO record has to be put into edit mode before a value is set, and the change is
            // kept only by Update. The recordset is declared after the database and so is released
            // before it when the lambda ends.
            info->Edit();
            info->setValue(QStringLiteral("EditTypeID"), 2);
            info->Update();
        });
        // The Keitou is made before its rows, and row 1 before row 2, so that a new row 2 finds a
        // row above it with the marks A and B.
        b->EnsureKeitou(K);
        b->setKeitouMei(K, QStringLiteral("系統1"));
        // Row 1: a duct of section A to B.
        b->EnsureMeisai(K, 1, QStringLiteral("A"), QStringLiteral("B"));
        b->setKyokubuTeikouBangou(K, 1, 1);
    }

    void makeRow2(Row2 row)
    {
        // No row is made, so the commit itself has to create row 2, or leave it absent when the
        // input is refused.
        if (row == Row2::None)
            return;
        b->EnsureMeisai(K, M, QStringLiteral("A"), QStringLiteral("B"));
        switch (row) {
        case Row2::Duct:
            b->setKyokubuTeikouBangou(K, M, 1);
            b->setKyokubuTeikouMeisyou(K, M, b->SyuruiMeisyou(1));
            b->setFuuryou(K, M, 1000);
            b->setDakutoSunpou_Haba(K, M, 400);
            b->setDakutoSunpou_Takasa(K, M, 300);
            b->setKancyou(K, M, 10000);
            // The air volume and the length are held twice, on the row and as input items: indexes
            // 0,0 are item 0 and 2,0 are item 8. Both start out equal so that a case can see
            // whether the commit changed both. Item 1 is left at 0 although the row is 400 wide,
            // and the diameter case expects it to stay so.
            b->setKyokubuTeikouNyuuryokuchi(K, M, 0, 0, 1000);
            b->setKyokubuTeikouNyuuryokuchi(K, M, 2, 0, 10000);
            b->setDakutoZaishituBangou(K, M, 1);
            // The coefficient starts as a typed one. A refused entry therefore has to leave 0.5
            // with its mark, and an emptied cell has to take the mark away.
            b->setTeikouKeisuu(K, M, 0.5);
            b->setTeikouKeisuuEditFlag(K, M, true);
            break;
        case Row2::Fitting:
            // No typed mark is set here, so edited=1 in the coefficient cases can come only from
            // the commit. The resistance is on the row and in item 8 with the same 12.5.
            b->setKyokubuTeikouBangou(K, M, 122);
            b->setTeikou(K, M, 12.5);
            b->setKyokubuTeikouNyuuryokuchi(K, M, 2, 0, 12.5);
            break;
        case Row2::UserKind:
            b->setKyokubuTeikouBangou(K, M, 201);
            b->setTeikou(K, M, 5);
            // The resistance belongs to the kind as well as to the row, so both are given 5 and a
            // typed 7.5 has to reach both.
            b->setKikiTeikou(201, 5);
            break;
        case Row2::None:
            break;
        }
    }

    void run(const std::vector<Case> &cases)
    {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            // Row 2 is thrown away first, so that no case sees what the one before it stored.
            b->DeleteMeisai(K, M);
            makeRow2(c.row);
            // The units are set after the row is built. The row's values are in Pa and mm whatever
            // the unit; the unit decides how typed text is read, so 12.5 in metres and 12500 in mm
            // store the same length.
            b->setAturyokuTaniBangou(c.mmH2O ? 1 : 0);
            b->setKancyouTaniBangou(c.mm ? 1 : 0);
            CellEdit edit;
            edit.col = c.col;
            edit.typed = c.typed;
            edit.before = c.before;
            edit.kukanStart = c.kukanStart;
            edit.kukanEnd = c.kukanEnd;
            // An empty type number stands for a row that does not exist yet; the project is asked
            // for the type only when the row is there.
            edit.typeNumber = b->MeisaiUmu(K, M) ? QString::number(b->KyokubuTeikouBangou(K, M)) : QString();
            edit.listIndex = c.listIndex;
            // A new recorder for each case keeps the calls of earlier cases out of the comparison.
            RecordedCalculation calculation(*b);
            const CellCommit done = CommitCell(*b, K, M, edit, calculation);
            EXPECT_EQ(described(done, calculation.calls), c.outcome);
            // Pairs are split at blanks, so an expected value cannot contain one. An empty list
            // checks nothing, and a pair such as end= expects an empty value, since everything
            // after the first equals sign is the value.
            for (const QString &pair : c.stored.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const QString what = pair.section(QLatin1Char('='), 0, 0);
                EXPECT_EQ(testsupport::storedRowText(*b, K, M, what), pair.section(QLatin1Char('='), 1))
                    << what.toStdString();
            }
        }
    }
};

// Each row would catch a value stored in the unit it was typed in, sent to
// the wrong input item, stored although out of range, or committed without
// the row calculation that brings its velocity and resistance up to date.
TEST_F(CellCommitTest, NumericColumnsStoreInRangeValuesAndRecalculateTheRow)
{
    // What an accepted value in the duct row leads to: row 2 is loaded with its own type 1, the
    // calculation is committed, and the window shows the row and the totals again.
    const QString recalculated = QStringLiteral("load(1,2,1,all) commit row totals");
    // A refused value still runs the calculation and redraws the row, which brings the old value
    // back into the cell. Air volume and width answer with their range, 0 to 999999, so 1000000 is
    // the first whole number refused. A coefficient just beeps: it may lie between -999.99 and
    // 9999.99, except -1. Metres are multiplied by 1000, so 12.5 is stored as 12500. Text equal to
    // the text before ends early, with no calculation.
    run({
        {"air volume feeds the row and its linked item", Row2::Duct, false, false, Col::Fuuryou,
         QStringLiteral("1200"), QStringLiteral("1,000"), {}, {}, 0, QStringLiteral("Q=1200 item0=1200"),
         recalculated},
        {"full-width digits read as digits", Row2::Duct, false, false, Col::Fuuryou, QStringLiteral("１２００"),
         QStringLiteral("1,000"), {}, {}, 0, QStringLiteral("Q=1200 item0=1200"), recalculated},
        {"length typed in metres is stored in mm", Row2::Duct, false, false, Col::Kancyou,
         QStringLiteral("12.5"), QStringLiteral("10.000"), {}, {}, 0, QStringLiteral("L=12500 item8=12500"),
         recalculated},
        {"length typed in mm is stored as typed", Row2::Duct, false, true, Col::Kancyou,
         QStringLiteral("12500"), QStringLiteral("10,000"), {}, {}, 0, QStringLiteral("L=12500 item8=12500"),
         recalculated},
        {"a diameter the duct's type has no item for feeds none", Row2::Duct, false, false, Col::Cyokkei,
         QStringLiteral("300"), QString(), {}, {}, 0, QStringLiteral("D=300 item0=1000 item1=0"),
         recalculated},
        {"air volume above 999999 is refused with its range and not stored; the row is shown again",
         Row2::Duct, false, false, Col::Fuuryou, QStringLiteral("1000000"), QStringLiteral("1,000"), {}, {},
         0, QStringLiteral("Q=1000 item0=1000"),
         QStringLiteral("load(1,2,1,all) commit range=0..999999 row totals")},
        {"a negative width is refused with its range", Row2::Duct, false, false, Col::Haba,
         QStringLiteral("-5"), QStringLiteral("400"), {}, {}, 0, QStringLiteral("W=400"),
         QStringLiteral("load(1,2,1,all) commit range=0..999999 row totals")},
        {"the text it had is only shown again", Row2::Duct, false, false, Col::Fuuryou, QStringLiteral("1000"),
         QStringLiteral("1000"), {}, {}, 0, QStringLiteral("Q=1000"), QStringLiteral("unchanged")},
        {"a typed coefficient is kept and marked as typed", Row2::Fitting, false, false, Col::Keisuu,
         QStringLiteral("0.8"), QString(), {}, {}, 0, QStringLiteral("keisuu=0.8 edited=1"),
         QStringLiteral("load(1,2,122,all) commit row totals")},
        {"an emptied coefficient gives the calculated one back", Row2::Duct, false, false, Col::Keisuu,
         QString(), QStringLiteral("0.50"), {}, {}, 0, QStringLiteral("edited=0"), recalculated},
        {"a coefficient above 9999.99 beeps", Row2::Duct, false, false, Col::Keisuu, QStringLiteral("10000"),
         QStringLiteral("0.50"), {}, {}, 0, QStringLiteral("keisuu=0.5 edited=1"),
         QStringLiteral("load(1,2,1,all) commit beep row totals")},
        {"a negative coefficient is kept", Row2::Fitting, false, false, Col::Keisuu, QStringLiteral("-0.35"),
         QString(), {}, {}, 0, QStringLiteral("keisuu=-0.35 edited=1"),
         QStringLiteral("load(1,2,122,all) commit row totals")},
        {"a full-width negative coefficient", Row2::Fitting, false, false, Col::Keisuu,
         QStringLiteral("－９９９．９９"), QString(), {}, {}, 0, QStringLiteral("keisuu=-999.99 edited=1"),
         QStringLiteral("load(1,2,122,all) commit row totals")},
        {"a coefficient below -999.99 beeps", Row2::Duct, false, false, Col::Keisuu, QStringLiteral("-1000"),
         QStringLiteral("0.50"), {}, {}, 0, QStringLiteral("keisuu=0.5 edited=1"),
         QStringLiteral("load(1,2,1,all) commit beep row totals")},
        {"a coefficient of -1, the mark of no coefficient, beeps", Row2::Duct, false, false, Col::Keisuu,
         QStringLiteral("-1.00"), QStringLiteral("0.50"), {}, {}, 0, QStringLiteral("keisuu=0.5 edited=1"),
         QStringLiteral("load(1,2,1,all) commit beep row totals")},
    });
}

// A typed resistance is stored in Pa on the row and where the row's type
// keeps it, and shown again without a row calculation (which would replace
// it). Without the unit conversion a resistance typed in mmH2O would be
// stored 9.81 times too small.
TEST_F(CellCommitTest, ResistanceIsStoredInPascalOnTheRowAndWhereItsTypeKeepsIt)
{
    // The limit applies to the value in Pa, after the conversion: 1020 mmH2O is 10006.2 Pa and is
    // refused, although 1020 itself is far below 9999.99, while 2 mmH2O becomes 19.62 Pa. The text
    // before, 1.27, is the row's 12.5 Pa divided by 9.81. None of the outcomes has a load or
    // commit, yet the row and the totals are shown again even after a beep.
    run({
        {"Pa into the type's resistance item", Row2::Fitting, false, false, Col::Teikou, QStringLiteral("20"),
         QStringLiteral("12.50"), {}, {}, 0, QStringLiteral("R=20 item8=20"), QStringLiteral("row totals")},
        {"mmH2O times 9.81, rounded to 0.01", Row2::Fitting, true, false, Col::Teikou, QStringLiteral("2"),
         QStringLiteral("1.27"), {}, {}, 0, QStringLiteral("R=19.62 item8=19.62"), QStringLiteral("row totals")},
        {"a user kind's resistance is its own too", Row2::UserKind, false, false, Col::Teikou,
         QStringLiteral("7.5"), QStringLiteral("5.00"), {}, {}, 0, QStringLiteral("R=7.5 kiki201=7.5"),
         QStringLiteral("row totals")},
        {"above 9999.99 Pa beeps", Row2::Fitting, false, false, Col::Teikou, QStringLiteral("10000"),
         QStringLiteral("12.50"), {}, {}, 0, QStringLiteral("R=12.5 item8=12.5"),
         QStringLiteral("beep row totals")},
        {"above 9999.99 Pa in mmH2O beeps", Row2::Fitting, true, false, Col::Teikou, QStringLiteral("1020"),
         QStringLiteral("1.27"), {}, {}, 0, QStringLiteral("R=12.5"), QStringLiteral("beep row totals")},
    });
}

// A type number gives the row its type through the row calculation; a row
// it makes carries on the section of the row above. Without these rules an
// unknown number would leave a row without a type, and a new row would
// start a section of its own.
TEST_F(CellCommitTest, TypeNumberGivesTheRowItsTypeOrIsRefused)
{
    // The name the project gives type 1. RecordedCalculation stores it on the row, and the commit
    // passes it on to the window.
    const QString duct = QStringLiteral("長方形ダクト");
    // The number is read before it is compared: 01 is type 1 again, so the cell gets the plain 1
    // and nothing is calculated. Lying in the right number range is not enough, since 199 and 202
    // are refused because the project has no such type or kind. A refusal puts the old number back
    // as text and beeps if there was one; for the row that does not exist the old text is empty,
    // so the cell is cleared in silence.
    run({
        {"a new row takes its type and the marks of the row above", Row2::None, false, false, Col::SyuruiBangou,
         QStringLiteral("1"), QString(), {}, {}, 0, QStringLiteral("row=1 type=1 start=A end=B"),
         QStringLiteral("load(1,2,1,all) commit text=1 name=") + duct + QStringLiteral(" row totals")},
        {"a full-width number", Row2::None, false, false, Col::SyuruiBangou, QStringLiteral("２"), QString(), {},
         {}, 0, QStringLiteral("type=2"),
         QStringLiteral("load(1,2,2,all) commit text=2 name=円形ダクト row totals")},
        {"a user kind", Row2::Duct, false, false, Col::SyuruiBangou, QStringLiteral("201"), QStringLiteral("1"),
         {}, {}, 0, QStringLiteral("type=201"),
         QStringLiteral("load(1,2,201,all) commit text=201 name=ユーザー登録局部抵抗 row totals")},
        {"an unknown number beeps and the old one comes back", Row2::Duct, false, false, Col::SyuruiBangou,
         QStringLiteral("199"), QStringLiteral("1"), {}, {}, 0, QStringLiteral("type=1"),
         QStringLiteral("text=1 beep unchanged")},
        {"a user kind the project does not have beeps", Row2::Duct, false, false, Col::SyuruiBangou,
         QStringLiteral("202"), QStringLiteral("1"), {}, {}, 0, QStringLiteral("type=1"),
         QStringLiteral("text=1 beep unchanged")},
        {"an unknown number in an empty cell makes no row and no beep", Row2::None, false, false,
         Col::SyuruiBangou, QStringLiteral("0"), QString(), {}, {}, 0, QStringLiteral("row=0"),
         QStringLiteral("text= unchanged")},
        {"the same type again is not calculated", Row2::Duct, false, false, Col::SyuruiBangou,
         QStringLiteral("01"), QStringLiteral("1"), {}, {}, 0, QStringLiteral("type=1"),
         QStringLiteral("text=1 unchanged")},
    });
}

// Section marks, names, materials and remarks.
TEST_F(CellCommitTest, MarksNamesMaterialsAndRemarksAreStoredAsTheGridShowsThem)
{
    // Both section marks are stored from what the grid shows, not from what the row held. Typing
    // start C with no end shown therefore empties the stored end B, while typing end D beside a
    // shown A keeps A. Trailing blanks go before the comparison, so "A " counts as the old A.
    // Marks change the sections and the totals but need no row calculation. A material choice for
    // a missing row stores nothing and makes no row, though the window still redraws the row and
    // the totals.
    run({
        {"a start mark makes the row, trailing blanks dropped", Row2::None, false, false, Col::KukanStart,
         QStringLiteral("C  "), QString(), {}, {}, 0, QStringLiteral("row=1 start=C end="),
         QStringLiteral("text=C kukan totals")},
        {"a start mark clears an end mark not shown", Row2::Duct, false, false, Col::KukanStart,
         QStringLiteral("C"), QString(), {}, {}, 0, QStringLiteral("start=C end="),
         QStringLiteral("text=C kukan totals")},
        {"an end mark keeps the start mark shown", Row2::Duct, false, false, Col::KukanEnd, QStringLiteral("D"),
         QStringLiteral("B"), QStringLiteral("A"), {}, 0, QStringLiteral("start=A end=D"),
         QStringLiteral("text=D kukan totals")},
        {"a mark as it was is only shown again", Row2::Duct, false, false, Col::KukanStart,
         QStringLiteral("A "), QStringLiteral("A"), {}, {}, 0, QStringLiteral("start=A end=B"),
         QStringLiteral("unchanged")},
        {"an emptied '～' between marks comes back", Row2::Duct, false, false, Col::Kara, QString(),
         QStringLiteral("～"), QStringLiteral("A"), QStringLiteral("B"), 0, QStringLiteral("start=A"),
         QStringLiteral("text=～")},
        {"a new name is the row's own", Row2::Duct, false, false, Col::SyuruiMeisyou,
         QStringLiteral("主ダクト "), QStringLiteral("長方形ダクト"), {}, {}, 0, QStringLiteral("name=主ダクト"),
         QStringLiteral("text=主ダクト")},
        {"an emptied name beeps and comes back", Row2::Duct, false, false, Col::SyuruiMeisyou, QStringLiteral(" "),
         QStringLiteral("長方形ダクト"), {}, {}, 0, QStringLiteral("name=長方形ダクト"),
         QStringLiteral("text=長方形ダクト beep unchanged")},
        {"the chosen material", Row2::Duct, false, false, Col::Zaishitu, QStringLiteral("b"),
         QStringLiteral("a"), {}, {}, 1, QStringLiteral("material=2"), QStringLiteral("row totals")},
        {"nothing chosen is the first material", Row2::Duct, false, false, Col::Zaishitu, QStringLiteral("b"),
         QStringLiteral("a"), {}, {}, -1, QStringLiteral("material=1"),
         QStringLiteral("first-entry row totals")},
        {"a row without a type takes no material", Row2::None, false, false, Col::Zaishitu, QStringLiteral("b"),
         QStringLiteral("a"), {}, {}, 1, QStringLiteral("row=0"), QStringLiteral("row totals")},
        {"a remark is stored as typed", Row2::Duct, false, false, Col::Bikou, QStringLiteral("点検口"),
         QString(), {}, {}, 0, QStringLiteral("bikou=点検口"), QString()},
    });
}

} // namespace
