// Rows typed into the table of a system whose route fills the table: the
// route search moves them behind the route's rows and names those that no
// longer fit; clearing the route, deleting an object on it and adding
// objects while it stands never hand out the number such a row is kept
// under.
#include "EditFixture.h"
#include "LongRoute.h"

#include <algorithm>
#include <functional>
#include <map>

using namespace modCanvas;
using namespace modEditObject;
using namespace edittest;

namespace {

const QString MovedOut = QStringLiteral(
    "経路の明細と表に入力されていた明細を合わせると最大明細登録数(300行)を超えるため、\r\n"
    "次の明細を表に表示されない明細番号に移しました。\r\n");
const QString Kept = QStringLiteral(
    "経路の明細を減らして経路計算をやり直すと、これらの明細は表に戻ります。\r\n"
    "表に戻さないまま保存したプロジェクトを開き直すと、これらの明細は削除されます。");

// A row typed at position M, told apart from every other row by its name;
// returns its record.
int32_t typeRow(clsBukkenData &b, int16_t M)
{
    b.EnsureMeisai(1, M, QString(), QString());
    b.setKyokubuTeikouMeisyou(1, M, QStringLiteral("手入力%1").arg(M));
    return b.MeisaiRecNum(1, M);
}

// Every number of system 1 whose index entry points at `record`.
std::vector<int32_t> numbersOf(clsBukkenData &b, int32_t record)
{
    std::vector<int32_t> at;
    for (int32_t M : b.AllMeisaiBangou(1))
        if (b.MeisaiRecNum(1, M) == record)
            at.push_back(M);
    return at;
}

class FullRoute : public EditTest
{
protected:
    // Each typed row is reached under exactly one number, which no object
    // owns, and still carries its name.
    void typedRowsKept(const std::map<int16_t, int32_t> &typed, const QString &step)
    {
        SCOPED_TRACE(step.toStdString());
        consistent(step);
        for (const auto &[M, record] : typed) {
            const std::vector<int32_t> at = numbersOf(*project, record);
            ASSERT_EQ(at.size(), 1u) << "the row typed at " << M;
            EXPECT_FALSE(std::count(MeisaiBangouList.begin(), MeisaiBangouList.end(), at[0]))
                << "the row typed at " << M << " is taken by an object at " << at[0];
            EXPECT_EQ(project->KyokubuTeikouMeisyou(1, at[0]), QStringLiteral("手入力%1").arg(M));
        }
    }
};

} // namespace

// Before, the rows that did not fit were parked at 301 without a word, and
// parking the route's rows again handed out 301 once more: the index entry
// of the typed row was overwritten and its record could no longer be
// reached.
TEST_F(FullRoute, TypedRowsThatNoLongerFitAreNamedAndKeptWhenTheRouteIsCleared)
{
    struct Case
    {
        const char *name;
        bool damper; // 300 route rows with the damper, 298 without
        std::vector<int16_t> typed;
        std::vector<int16_t> visibleAfter; // where the typed rows stand after the search
        QString named;
    };
    const Case cases[] = {
        {"298 route rows, rows typed at 5, 6, 7", false, {5, 6, 7}, {299, 300, 0},
         QStringLiteral("\u30007行目\u3000手入力7 → 明細番号301\r\n")},
        {"300 route rows, a row typed at 5", true, {5}, {0}, QStringLiteral("\u30005行目\u3000手入力5 → 明細番号301\r\n")},
    };
    struct Clearing
    {
        const char *name;
        std::function<void()> clear;
    };
    const Clearing clearings[] = {
        {"the route searched again", [] { SearchKeiro(1); }},
        {"a duct of the route deleted", [] { DeleteObject(Syurui::Duct, gDuct[10].ObjectID); }},
    };
    for (const Case &c : cases)
        for (const Clearing &clearing : clearings) {
            SCOPED_TRACE(std::string(c.name) + ", " + clearing.name);
            TearDown();
            SetUp();
            longroute::draw(c.damper);
            std::map<int16_t, int32_t> typed;
            for (int16_t M : c.typed)
                typed[M] = typeRow(*project, M);
            {
                Boxes boxes;
                boxes.warning(MovedOut + c.named + Kept);
                SearchKeiro(1);
            }
            ASSERT_EQ(gFukidashiguchi[1].MeisaiBangou, c.damper ? 300 : 298);
            for (size_t i = 0; i < c.typed.size(); ++i) {
                if (c.visibleAfter[i] != 0) {
                    EXPECT_EQ(project->MeisaiRecNum(1, c.visibleAfter[i]), typed[c.typed[i]]) << c.typed[i];
                }
            }
            typedRowsKept(typed, QStringLiteral("the route search"));

            clearing.clear();
            typedRowsKept(typed, QString::fromUtf8(clearing.name));
        }
}

// Before, a duct drawn away from the route took row 301, the record of the
// typed row kept there, and typing the duct overwrote that row.
TEST_F(FullRoute, AnObjectAddedWhileTheRouteStandsTakesNoTypedRow)
{
    longroute::draw(true);
    const int32_t record = typeRow(*project, 5);
    {
        Boxes boxes;
        boxes.warning(QStringLiteral("\u30005行目\u3000手入力5 → 明細番号301"));
        SearchKeiro(1);
    }
    ASSERT_EQ(project->MeisaiRecNum(1, 301), record);
    project->setKukanStart(1, 301, QStringLiteral("T"));

    HaichiDuct(longroute::X(20), longroute::Y(60), longroute::X(20), longroute::Y(64));
    ASSERT_FALSE(Keiro.empty()) << "a duct away from the route keeps it";
    const int16_t row = gDuct.Last().MeisaiBangou;
    EXPECT_NE(row, 301);
    EXPECT_NE(project->MeisaiRecNum(1, row), record);
    EXPECT_EQ(project->MeisaiRecNum(1, 301), record);
    EXPECT_EQ(project->KyokubuTeikouMeisyou(1, 301), QStringLiteral("手入力5")) << "the duct's type went elsewhere";
    EXPECT_EQ(project->KukanStart(1, 301), QStringLiteral("T"));
    typedRowsKept({{5, record}}, QStringLiteral("a duct added"));
}
