// Every refusal an owner can give: each must stop, skip or keep exactly
// what its event stands for, and nothing more.
#include "EditSpreadTestSupport.h"

#include <functional>

using namespace spread;

namespace {

// VetoCase takes OwnerVeto by reference and OwnerVeto derives from WithParamInterface of VetoCase,
// so one of the two has to be declared ahead of the other.
class OwnerVeto;

struct VetoCase
{
    const char *name;
    std::function<void(OwnerVeto &)> prepare; // fills, copies and selects
    // Must match the recorded event text exactly, arguments included: the same string is put into
    // refuse and looked up in events. Refusing "DeleteCheck(3)" therefore leaves "DeleteCheck(2)"
    // unrefused.
    QString refused;                          // the one event call refused
    std::function<bool(OwnerVeto &)> act;
    // The return value expected from act, which is not the same as "refused": a Delete that keeps
    // one line still returns true.
    bool result;
    std::function<void(OwnerVeto &)> check;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// VetoCase; failures then show the case name instead of raw bytes.
void PrintTo(const VetoCase &c, std::ostream *os)
{
    *os << c.name;
}

// The case lambdas are not members and reach the fixture through a reference, so the
// using-declarations make what they need public. A lambda that needs another fixture member needs
// another line here.
class OwnerVeto : public editspreadtest::EditSpreadGrid, public ::testing::WithParamInterface<VetoCase>
{
public:
    using EditSpreadGrid::clickCell;
    using EditSpreadGrid::es;
    using EditSpreadGrid::events;
    using EditSpreadGrid::fillRows;
    using EditSpreadGrid::grid;
    using EditSpreadGrid::rowText;
    using EditSpreadGrid::selectCells;
    using EditSpreadGrid::selectRows;

    // Copies rows first..last as whole rows.
    void copyRows(int32_t first, int32_t last)
    {
        // Copy works on the selection, so this replaces whatever was selected; a case has to
        // choose its paste target after calling it.
        selectRows(first, last);
        es.Copy();
    }
    bool paste() { return ownerPaste(); }
};

TEST_P(OwnerVeto, IsHonoured)
{
    const VetoCase &c = GetParam();
    // Filled before prepare, because prepare may copy from these rows. Row 5 stays empty and
    // serves as a paste target.
    fillRows(1, 4);
    c.prepare(*this);
    // Drops what the preparation raised, so that the checks on presence, count or the whole list
    // see only act. The refusal is added after prepare for the same reason: it must not disturb
    // the setup.
    events.clear();
    refuse.insert(c.refused);
    EXPECT_EQ(c.act(*this), c.result);
    // Without this a mistyped event text could pass unnoticed wherever the unrefused result
    // happens to match.
    EXPECT_TRUE(events.contains(c.refused)) << "the refused event was not raised";
    c.check(*this);
}

const QString A1 = QStringLiteral("A1|B1|C1|D1");
const QString A2 = QStringLiteral("A2|B2|C2|D2");
const QString A3 = QStringLiteral("A3|B3|C3|D3");
const QString A4 = QStringLiteral("A4|B4|C4|D4");
const QString Empty = QStringLiteral("|||");

// GCC takes the parameters of the case lambdas below, all inside one
// generated function, for shadowing each other.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
INSTANTIATE_TEST_SUITE_P(
    Cases, OwnerVeto,
    ::testing::Values(
        // Cut: the first refused line ends it before anything is copied.
        VetoCase{"DeleteCheckStopsACut",
                 [](OwnerVeto &t) {
                     // Puts one known cell into the buffer and the clipboard, so the check can
                     // tell whether the refused cut replaced them.
                     t.clickCell(1, 1);
                     t.es.Copy();
                     t.selectRows(2, 3);
                 },
                 QStringLiteral("DeleteCheck(3)"), [](OwnerVeto &t) { return t.es.Cut(); }, false,
                 [](OwnerVeto &t) {
                     EXPECT_EQ(t.rowText(2), A2);
                     EXPECT_EQ(t.rowText(3), A3);
                     EXPECT_EQ(t.es.Count, 1); // buffer and clipboard as before
                     EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("A1\r\n"));
                     EXPECT_FALSE(t.events.contains(QStringLiteral("CopyExtData(2)")));
                 }},
        VetoCase{"DeleteCheckCancelsADelete", [](OwnerVeto &t) { t.selectRows(2, 3); },
                 QStringLiteral("DeleteCheck(2)"), [](OwnerVeto &t) { return t.es.Delete(false); }, false,
                 [](OwnerVeto &t) {
                     EXPECT_EQ(t.rowText(2), A2);
                     EXPECT_FALSE(t.events.contains(QStringLiteral("BeforeDelete(2)")));
                 }},
        // Without the check only BeforeDelete can keep a line.
        VetoCase{"DeleteCheckIsOverruledByNoCheckFlg", [](OwnerVeto &t) { t.selectRows(2, 3); },
                 QStringLiteral("DeleteCheck(2)"), [](OwnerVeto &t) { return t.es.Delete(true); }, true,
                 [](OwnerVeto &t) {
                     // Rows 2 and 3 are both gone although 2 was refused: row 4 moved up to 2 and
                     // left an empty row at 3.
                     EXPECT_EQ(t.rowText(2), A4);
                     EXPECT_EQ(t.rowText(3), Empty);
                 }},
        VetoCase{"DeleteCellCheckCancelsClearingABlock", [](OwnerVeto &t) { t.selectCells(1, 2, 2, 3); },
                 QStringLiteral("DeleteCellCheck(2,3)"), [](OwnerVeto &t) { return t.es.Delete(false); },
                 false,
                 [](OwnerVeto &t) {
                     // The refused cell lies in row 3, but row 2 must stay whole too: one refusal
                     // cancels the entire block.
                     EXPECT_EQ(t.rowText(2), A2);
                     EXPECT_EQ(t.rowText(3), A3);
                 }},
        VetoCase{"BeforeDeleteKeepsALine", [](OwnerVeto &t) { t.selectRows(2, 3); },
                 QStringLiteral("BeforeDelete(2)"), [](OwnerVeto &t) { return t.es.Delete(true); }, true,
                 [](OwnerVeto &t) {
                     EXPECT_EQ(t.rowText(2), A2);
                     // Row 3 was still deleted, so row 4 moved up into its place below the kept
                     // row 2.
                     EXPECT_EQ(t.rowText(3), A4);
                     EXPECT_FALSE(t.events.contains(QStringLiteral("AfterDelete(2)")));
                     EXPECT_TRUE(t.events.contains(QStringLiteral("AfterDelete(3)")));
                 }},
        VetoCase{"BeforeDeleteKeepsARowOfABlock", [](OwnerVeto &t) { t.selectCells(1, 2, 2, 3); },
                 QStringLiteral("BeforeDelete(2)"), [](OwnerVeto &t) { return t.es.Delete(false); }, true,
                 [](OwnerVeto &t) {
                     EXPECT_EQ(t.rowText(2), A2);
                     // Clearing a block shifts nothing: row 3 loses columns 1 and 2 and keeps C3
                     // and D3.
                     EXPECT_EQ(t.rowText(3), QStringLiteral("||C3|D3"));
                     EXPECT_FALSE(t.events.contains(QStringLiteral("BeforeDeleteCell(1,2)")));
                     EXPECT_FALSE(t.events.contains(QStringLiteral("AfterDelete(2)")));
                 }},
        VetoCase{"BeforeDeleteCellKeepsACell", [](OwnerVeto &t) { t.selectCells(1, 2, 2, 2); },
                 QStringLiteral("BeforeDeleteCell(1,2)"), [](OwnerVeto &t) { return t.es.Delete(false); },
                 true,
                 [](OwnerVeto &t) {
                     EXPECT_EQ(t.rowText(2), QStringLiteral("A2||C2|D2"));
                     EXPECT_FALSE(t.events.contains(QStringLiteral("AfterDeleteCell(1,2)")));
                     // Keeping one cell does not stop the row: B2 is cleared and the row's closing
                     // event is still raised.
                     EXPECT_TRUE(t.events.contains(QStringLiteral("AfterDelete(2)")));
                 }},
        // Insert skips a refused pass and goes on with the next.
        VetoCase{"BeforeInsertSkipsAnInsertion", [](OwnerVeto &t) { t.selectCells(2, 2, 2, 3); },
                 QStringLiteral("BeforeInsert(2)"), [](OwnerVeto &t) { return t.es.Insert(); }, false,
                 [](OwnerVeto &t) {
                     EXPECT_EQ(t.rowText(2), A2);
                     // The selection spans two rows, which makes two passes, both at row 2, so the
                     // one refused text matches twice and nothing is inserted.
                     EXPECT_EQ(t.events.count(QStringLiteral("BeforeInsert(2)")), 2);
                     EXPECT_TRUE(t.events.filter(QStringLiteral("AfterInsert")).isEmpty());
                 }},
        // Paste stops at once: no insertion, no cell, no selection change.
        VetoCase{"BeforeInsertStopsAPasteOfRows",
                 [](OwnerVeto &t) {
                     t.copyRows(1, 2);
                     t.clickCell(1, 4);
                 },
                 QStringLiteral("BeforeInsert(8)"), [](OwnerVeto &t) { return t.paste(); }, true,
                 [](OwnerVeto &t) {
                     EXPECT_EQ(t.rowText(4), A4);
                     // Comparing the whole list proves that no event of any kind follows the
                     // refusal, though Paste still returns true.
                     EXPECT_EQ(t.events, QStringList{QStringLiteral("BeforeInsert(8)")});
                     EXPECT_EQ(t.grid->SelBlockCol(), 1);
                     EXPECT_EQ(t.grid->SelBlockRow2(), 4);
                 }},
        VetoCase{"DeleteCheckStopsAPasteOverSelectedRows",
                 [](OwnerVeto &t) {
                     t.copyRows(1, 2);
                     t.selectRows(3, 4);
                 },
                 QStringLiteral("DeleteCheck(4)"), [](OwnerVeto &t) { return t.paste(); }, false,
                 [](OwnerVeto &t) {
                     // Only row 4 was refused, but row 3 must not be overwritten either.
                     EXPECT_EQ(t.rowText(3), A3);
                     EXPECT_EQ(t.rowText(4), A4);
                     // The filter matches substrings, so it covers both BeforeInsert and
                     // AfterInsert.
                     EXPECT_TRUE(t.events.filter(QStringLiteral("Insert")).isEmpty());
                 }},
        VetoCase{"BeforePasteCellKeepsACell",
                 [](OwnerVeto &t) {
                     t.selectCells(1, 1, 2, 1);
                     t.es.Copy();
                     t.clickCell(1, 5);
                 },
                 QStringLiteral("BeforePasteCell(2,5,1,0)"), [](OwnerVeto &t) { return t.paste(); }, true,
                 [](OwnerVeto &t) {
                     // A1 and B1 were copied; column 1 is pasted and only the refused column 2
                     // stays empty.
                     EXPECT_EQ(t.rowText(5), QStringLiteral("A1|||"));
                     EXPECT_FALSE(t.events.contains(QStringLiteral("AfterPasteCell(2,5)")));
                 }},
        VetoCase{"PasteItemDataKeepsTheGridsItemData",
                 [](OwnerVeto &t) {
                     // Set before the copy so that the buffer carries 11, which is the value the
                     // refused event names.
                     t.grid->SetRowItemData(1, 11);
                     t.copyRows(1, 1);
                     t.clickCell(1, 5);
                 },
                 QStringLiteral("PasteItemData(5,11)"), [](OwnerVeto &t) { return t.paste(); }, true,
                 [](OwnerVeto &t) {
                     EXPECT_EQ(t.rowText(5), A1);
                     // Only the item data is held back: row 5 keeps 0 instead of 11, while the
                     // text and the extra data still arrive.
                     EXPECT_EQ(t.grid->GetRowItemData(5), 0);
                     EXPECT_TRUE(t.events.contains(QStringLiteral("PasteExtData(5,ext1)")));
                 }}),
    [](const ::testing::TestParamInfo<VetoCase> &param) { return std::string(param.param.name); });
#pragma GCC diagnostic pop

} // namespace
