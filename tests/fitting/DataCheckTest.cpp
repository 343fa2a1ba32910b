// The seven checks of a stored row on a project of the shipped master: the
// problem texts, the units they compare in, the rule texts between inputs,
// and that only the first failing check is reported.
#include "ShippedMasterProject.h"

#include "fitting/MainWindowLink.h"
#include "fitting/frmKyokubuTeikouSettei.h"
#include "fitting/frmKyokubuTeikouSettei_DataCheck.h"
#include "foundation/modHelp.h"
#include "platform/spread/Spread.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/ScriptGuard.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <map>
#include <vector>

namespace {

const QString NotEntered = QStringLiteral(
    "が入力されていません。(値が表示されている場合、前明細行データの値を参考値として表示しています。)");

// A stored row: its type, the inputs it holds (cell 4b + l → value; the
// other cells 0, as a commit stores unused ones) and its results.
struct Row
{
    int32_t M = 1;
    int32_t type = 1;
    std::map<int, double> inputs;
    int32_t fuuryou = 1000;
    double fuusoku = 5;
    double douatu = 15;
    double keisuu = 0.5;
    double taniTeikou = 1;
    double teikou = 10;
    int32_t material = 1; // of the ducts (types 1 and 2); 0 for none
};

class RowChecks : public fittingtest::ShippedMasterProject
{
protected:
    // Rule texts of a few types, to try the grammar on (the cells 0, 1, 2
    // of types 1, 5, 6 and 7 are Q, W and H; cell 8 of type 6 is R; type
    // 12 has Q and D).
    void editMaster(dao::Database &db) override
    {
        const std::map<int32_t, QString> rules = {
            {1, QStringLiteral("0+1>2;")},   {5, QStringLiteral("0+1>=2;")}, {6, QStringLiteral("0+1*2>8;")},
            {7, QStringLiteral("0>1;1>2;")}, {12, QStringLiteral("1>0")},
        };
        auto rs = db.OpenTable(QStringLiteral("局部抵抗"));
        rs->setIndex(QStringLiteral("MainKey"));
        for (const auto &[No, rule] : rules) {
            rs->Seek(QStringLiteral("="), {No});
            ASSERT_FALSE(rs->NoMatch());
            rs->Edit();
            rs->setValue(QStringLiteral("入力条件"), rule);
            rs->Update();
        }
    }

    void SetUp() override
    {
        ShippedMasterProject::SetUp();
        b->EnsureKeitou(1);
        b->setKeitouMei(1, QStringLiteral("系統"));
        b->setAsupekutoHi(4.0);
        b->setFuusokuKyoyouHani(10);
        b->setKancyouTaniBangou(0);
        b->setAturyokuTaniBangou(0);
    }

    void store(const Row &r)
    {
        b->EnsureMeisai(1, r.M, QString(), QString());
        b->setKyokubuTeikouBangou(1, r.M, r.type);
        for (int cell = 0; cell < 16; ++cell) {
            const auto it = r.inputs.find(cell);
            b->setKyokubuTeikouNyuuryokuchi(1, r.M, cell / 4, cell % 4,
                                            it == r.inputs.end() ? 0 : it->second);
        }
        // Ducts are of a material (setting it recalculates the row, so the
        // results are written after it).
        if ((r.type == 1 || r.type == 2) && r.material > 0)
            b->setDakutoZaishituBangou(1, r.M, r.material);
        b->setFuuryou(1, r.M, r.fuuryou);
        b->setFuusoku(1, r.M, r.fuusoku);
        b->setDouatu(1, r.M, r.douatu);
        b->setTeikouKeisuu(1, r.M, r.keisuu);
        b->setTaniTeikou(1, r.M, r.taniTeikou);
        b->setTeikou(1, r.M, r.teikou);
    }

    using Check = QString (*)(clsBukkenData &, int32_t, int32_t, int32_t);

    struct Case
    {
        const char *name;
        std::vector<Row> rows; // the last one is checked
        QString expected;
        std::function<void(clsBukkenData &)> settings = {};
    };

    void run(Check check, const std::vector<Case> &cases)
    {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            b->DeleteMeisai(1, 1, 300);
            b->setKancyouTaniBangou(0);
            b->setAturyokuTaniBangou(0);
            if (c.settings)
                c.settings(*b);
            for (const Row &r : c.rows)
                store(r);
            const Row &last = c.rows.back();
            EXPECT_EQ(check(*b, 1, last.M, last.type), c.expected);
        }
    }
};

// A rectangular duct (type 1): Q, W, H and the duct length 管 in cell 8.
Row duct(int32_t M, double q, double w, double h, double length = 10000)
{
    Row r;
    r.M = M;
    r.type = 1;
    r.inputs = {{0, q}, {1, w}, {2, h}, {8, length}};
    r.fuuryou = int32_t(q);
    return r;
}

// Catches a missing, zero or out-of-range input that passes, a length or
// pressure compared in the wrong unit, and a blank row or user kind checked
// like a fitting.
TEST_F(RowChecks, InputsMustBeEnteredInRangeAndNotZero)
{
    auto mm = [](clsBukkenData &p) { p.setKancyouTaniBangou(1); };
    auto mmH2O = [](clsBukkenData &p) { p.setAturyokuTaniBangou(1); };
    Row vanes = duct(1, 1000, 500, 400);
    vanes.type = 8; // cell 8 chooses the vane shape, cell 9 is r
    vanes.inputs = {{0, 1000}, {1, 500}, {2, 400}, {8, -1}, {9, 0}, {10, 50}};
    Row userKind;
    userKind.type = 201;
    userKind.fuuryou = 100;
    Row blank;
    blank.type = 0;
    blank.teikou = 0;

    run(DataCheck::Check_NyuuryokuChi,
        {
            {"every input entered", {duct(1, 1000, 500, 400)}, QString()},
            {"a zero width", {duct(1, 1000, 0, 400)}, QStringLiteral("幅  Ｗが 0 になっています。")},
            {"a width not entered", {duct(1, 1000, -1, 400)}, QStringLiteral("幅  Ｗ") + NotEntered},
            {"1500 mm in a project in m is 1.5", {duct(1, 1000, 500, 400, 1500)}, QString()},
            {"a length beyond 999.999 m",
             {duct(1, 1000, 500, 400, 1500000)},
             QStringLiteral("管長Ｌが範囲外です。0～999.999の範囲で入力してください。")},
            {"the same length in a project in mm",
             {duct(1, 1000, 500, 400, 1500000)},
             QStringLiteral("管長Ｌが範囲外です。0～999999の範囲で入力してください。"),
             mm},
            {"an unchosen list comes before a zero radius after it",
             {vanes},
             QStringLiteral("ベーン形状") + NotEntered},
            {"a user kind of 9810 Pa is 1000 mmH2O",
             {[&] {
                 Row r = userKind;
                 r.teikou = 9810;
                 return r;
             }()},
             QString(),
             mmH2O},
            {"a user kind of 10000.35 Pa is above 1019.37 mmH2O",
             {[&] {
                 Row r = userKind;
                 r.teikou = 10000.35;
                 return r;
             }()},
             QStringLiteral("抵抗が範囲外です。0～1019.37の範囲で入力してください。"),
             mmH2O},
            {"a user kind above 9999.99 Pa",
             {[&] {
                 Row r = userKind;
                 r.teikou = 10000;
                 return r;
             }()},
             QStringLiteral("抵抗が範囲外です。0～9999.99の範囲で入力してください。")},
            {"an empty resistance before an empty air volume",
             {[&] {
                 Row r = userKind;
                 r.teikou = -1;
                 r.fuuryou = -1;
                 return r;
             }()},
             QStringLiteral("抵抗が入力されていません。")},
            {"a blank row without air volume",
             {[&] {
                 Row r = blank;
                 r.fuuryou = -1;
                 return r;
             }()},
             QStringLiteral("風量") + NotEntered},
            {"a blank row with too much air",
             {[&] {
                 Row r = blank;
                 r.fuuryou = 1000000;
                 return r;
             }()},
             QStringLiteral("風量が範囲外です。0～999999の範囲で入力してください。")},
        });
}

// Catches operators given precedence, ">" taken as ">=", a later rule not
// reached, and the text of the rule that holds.
TEST_F(RowChecks, RuleTextsForbidTheSituationTheyDescribe)
{
    auto typed = [](int32_t type, std::map<int, double> inputs) {
        Row r;
        r.type = type;
        r.inputs = std::move(inputs);
        return r;
    };
    run(DataCheck::Check_Kankei,
        {
            {"0+1>2; with 100 + 100 against 200", {typed(1, {{0, 100}, {1, 100}, {2, 200}})}, QString()},
            {"0+1>=2; with 100 + 100 against 200",
             {typed(5, {{0, 100}, {1, 100}, {2, 200}})},
             QStringLiteral("風量Ｑ ＋ 幅  Ｗ ≧ 高さＨ になっています。")},
            {"0+1*2>8; reads (1 + 2) × 3 = 9 against 8",
             {typed(6, {{0, 1}, {1, 2}, {2, 3}, {8, 8}})},
             QStringLiteral("風量Ｑ ＋ 幅  Ｗ × 高さＨ ＞ 半径Ｒ になっています。")},
            {"the second of two rules holds",
             {typed(7, {{0, 1}, {1, 2}, {2, 1}})},
             QStringLiteral("幅  Ｗ ＞ 高さＨ になっています。")},
            {"neither of two rules holds", {typed(7, {{0, 1}, {1, 2}, {2, 3}})}, QString()},
            {"a last rule without its semicolon is still checked",
             {typed(12, {{0, 1}, {1, 2}})},
             QStringLiteral("直径Ｄ ＞ 風量Ｑ になっています。")},
            {"the shipped sudden enlargement with equal areas",
             {typed(43, {{0, 1000}, {1, 500}, {2, 400}, {8, 400}, {9, 500}})},
             QStringLiteral("幅  Ｗ１ × 高さＨ１ ≧ 幅  Ｗ２ × 高さＨ２ になっています。")},
            {"the shipped sudden enlargement growing",
             {typed(43, {{0, 1000}, {1, 500}, {2, 400}, {8, 600}, {9, 500}})},
             QString()},
        });
}

// Catches a ratio at the limit reported, a zero height reported, and a
// second width and height pair not looked at.
TEST_F(RowChecks, WidthAndHeightPairsKeepTheirAspectRatio)
{
    Row enlargement;
    enlargement.type = 43;
    enlargement.inputs = {{0, 1000}, {1, 500}, {2, 400}, {8, 2000}, {9, 100}};
    run(DataCheck::Check_Sunpou,
        {
            {"a ratio of 5 above 4",
             {duct(1, 1000, 1000, 200)},
             QStringLiteral(
                 "幅  Ｗと高さＨのアスペクト比が許容範囲(4.0)を超えています。\r現在のアスペクト比： 5.0")},
            {"a ratio of exactly 4", {duct(1, 1000, 800, 200)}, QString()},
            {"a zero height gives no ratio", {duct(1, 1000, 1000, 0)}, QString()},
            {"the outlet pair of an enlargement",
             {enlargement},
             QStringLiteral(
                 "幅  Ｗ２と高さＨ２のアスペクト比が許容範囲(4.0)を超えています。\r現在のアスペクト比： "
                 "20.0")},
        });
}

// Catches a row compared with a row that is not the nearest existing one,
// row 1 compared with nothing, and the names of the differing items.
TEST_F(RowChecks, TakenOverValuesMatchWhatThePreviousRowPassesOn)
{
    Row userKind;
    userKind.M = 1;
    userKind.type = 201;
    userKind.fuuryou = 900;
    run(DataCheck::Check_MaeMeisai,
        {
            {"the same air volume and sizes", {duct(1, 1000, 500, 400), duct(2, 1000, 500, 400)}, QString()},
            {"another air volume and width",
             {duct(1, 1000, 500, 400), duct(2, 1200, 600, 400)},
             QStringLiteral("風量Ｑと、幅  Ｗが前方の明細から渡される値と違います。")},
            {"row 1 takes over nothing", {duct(1, 1000, 500, 400)}, QString()},
            {"a gap is passed over to the nearest row",
             {duct(1, 1000, 500, 400), duct(3, 1000, 500, 450)},
             QStringLiteral("高さＨが前方の明細から渡される値と違います。")},
            {"only empty positions above", {duct(3, 1000, 500, 450)}, QString()},
            {"a user kind passes its air volume",
             {userKind, duct(2, 1000, 500, 400)},
             QStringLiteral("風量Ｑが前方の明細から渡される値と違います。")},
        });
}

// Catches round joined to rectangular without a text, a text for parts
// that take either shape, and the shapes named the wrong way round.
TEST_F(RowChecks, RoundAndRectangularPartsMustNotMeet)
{
    auto typedAt = [](int32_t M, int32_t type) {
        Row r;
        r.M = M;
        r.type = type;
        return r;
    };
    run(DataCheck::Check_Katachi,
        {
            {"round after rectangular",
             {typedAt(1, 1), typedAt(2, 2)},
             QStringLiteral("円形の部材と、直前にある矩形の部材に接続しようとしています。")},
            {"rectangular after round",
             {typedAt(1, 2), typedAt(2, 1)},
             QStringLiteral("矩形の部材と、直前にある円形の部材に接続しようとしています。")},
            {"rectangular after rectangular", {typedAt(1, 1), typedAt(2, 5)}, QString()},
            {"an inlet of either shape", {typedAt(1, 2), typedAt(2, 70)}, QString()},
            {"after a user kind", {typedAt(1, 201), typedAt(2, 2)}, QString()},
            {"nothing right above", {typedAt(1, 1), typedAt(3, 2)}, QString()},
        });
}

// Catches an invalid, too high or too wide velocity that passes.
TEST_F(RowChecks, VelocityIsValidWithinItsLimitAndFitsItsFormat)
{
    auto at = [](double v) {
        Row r = duct(1, 1000, 500, 400);
        r.fuusoku = v;
        return r;
    };
    run(DataCheck::Check_Fuusoku,
        {
            {"a valid velocity", {at(9.99)}, QString()},
            {"an invalid velocity", {at(-1)}, QStringLiteral("風速が無効値になっています。")},
            {"above the limit",
             {at(12.5)},
             QStringLiteral("風速が許容範囲(10.00m/s)を超えています。現在の風速： 12.50m/s")},
            {"too wide for ##0.00",
             {at(1000)},
             QStringLiteral("風速が桁あふれを起こしました。"),
             [](clsBukkenData &p) { p.setFuusokuKyoyouHani(5000); }},
        });
}

// Catches invalid or too wide results that pass, a coefficient required of
// a type without a table, and pressures tested in Pa in a project in mmH2O.
TEST_F(RowChecks, ResultsAreValidAndFitTheirFormats)
{
    auto with = [](int32_t type, std::function<void(Row &)> change) {
        Row r = duct(1, 1000, 500, 400);
        r.type = type;
        change(r);
        return r;
    };
    auto mmH2O = [](clsBukkenData &p) { p.setAturyokuTaniBangou(1); };
    run(DataCheck::Check_Kekka,
        {
            {"valid results", {with(5, [](Row &) {})}, QString()},
            {"an invalid dynamic pressure",
             {with(1, [](Row &r) { r.douatu = -1; })},
             QStringLiteral("動圧が無効値になっています。")},
            {"a dynamic pressure too wide",
             {with(1, [](Row &r) { r.douatu = 10000; })},
             QStringLiteral("動圧が桁あふれを起こしました。")},
            {"the same pressure in mmH2O fits",
             {with(1, [](Row &r) { r.douatu = 10000; })},
             QString(),
             mmH2O},
            {"an invalid coefficient of a type with a table",
             {with(5, [](Row &r) { r.keisuu = -1; })},
             QStringLiteral("抵抗係数が無効値になっています。")},
            {"a duct has no coefficient table", {with(1, [](Row &r) { r.keisuu = -1; })}, QString()},
            {"an invalid unit resistance",
             {with(1, [](Row &r) { r.taniTeikou = -1; })},
             QStringLiteral("単位抵抗が無効値になっています。")},
            {"a unit resistance too wide",
             {with(1, [](Row &r) { r.taniTeikou = 1000; })},
             QStringLiteral("単位抵抗が桁あふれを起こしました。")},
            {"a resistance too wide",
             {with(1, [](Row &r) { r.teikou = 10000; })},
             QStringLiteral("抵抗が桁あふれを起こしました。")},
            {"a resistance not computed is no overflow", {with(1, [](Row &r) { r.teikou = -1; })}, QString()},
        });
}

// Catches a later check's text reported while an earlier check fails.
TEST_F(RowChecks, OnlyTheFirstFailingCheckIsReported)
{
    Row r = duct(1, 1000, 500, 400);
    r.type = 8;
    r.inputs = {{0, 1000}, {1, 500}, {2, 400}, {8, -1}, {9, 100}, {10, 50}};
    r.fuusoku = 25;
    store(r);
    EXPECT_EQ(DataCheck::CheckMeisai(*b, 1, 1), QStringLiteral("ベーン形状") + NotEntered);

    b->setKyokubuTeikouNyuuryokuchi(1, 1, 2, 0, 0);
    EXPECT_EQ(DataCheck::CheckMeisai(*b, 1, 1),
              QStringLiteral("風速が許容範囲(10.00m/s)を超えています。現在の風速： 25.00m/s"));
    EXPECT_EQ(DataCheck::CheckMeisai(*b, 1, 2), QString());
}

// ---- the walk over a system -----------------------------------------------------------

// A main window with the detail grid and the progress bar the walk uses; the
// rows it redraws are noted.
class WalkMainWindow : public fitting::MainWindowLink
{
public:
    WalkMainWindow()
    {
        grid.setMaxCols(18);
        grid.setMaxRows(300);
        bar.setMax(300);
    }
    spread::Spread grid;
    ui::ProgressBar bar;
    QStringList redrawn;

    void BubunKoushin(int32_t K, int32_t M) override { redrawn << QStringLiteral("%1.%2").arg(K).arg(M); }
    bool Visible() override { return true; }
    spread::Spread *ssKeitouMeisai() override { return &grid; }
    ui::ProgressBar *prgMain() override { return &bar; }

    // The grid row selected as a whole block of columns 1..18, 0 for none.
    int32_t selectedRow()
    {
        int32_t col, row, col2, row2;
        if (!grid.GetSelection(0, col, row, col2, row2) || col != 1 || col2 != 18 || row != row2)
            return 0;
        return row;
    }
};

// What the dialog showed while it was open modally.
struct Shown
{
    int32_t row = 0;
    QString message;
    int32_t selectedRow = 0;
    QString closeCaption;
    int32_t helpTopic = 0;
};

class DataCheckWalk : public RowChecks
{
protected:
    WalkMainWindow main;
    frmKyokubuTeikouSettei *d = nullptr;

    // The shipped rules: a duct has none.
    void editMaster(dao::Database &) override {}

    void SetUp() override
    {
        RowChecks::SetUp();
        fitting::setMainWindowLink(&main);
        d = &frmKyokubuTeikouSettei::instance();
    }

    // Starts the walk as the data-check command does: the mode on, the count
    // reset, the first existing row loaded, 閉じる pressed while hidden.
    // Each time the dialog is open, the next action runs on it (after what
    // it shows is noted); without one left, 中止.
    std::vector<Shown> walk(std::vector<std::function<void()>> actions)
    {
        std::vector<Shown> shown;
        size_t next = 0;
        // Owned here, so that a walk that never opens the dialog leaves no
        // timer behind for a later test's event loop.
        QTimer timer;
        timer.setSingleShot(true);
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (!d->isVisible())
                return;
            shown.push_back({d->MeisaiNum(), QString(d->lblMessage->text()).remove(QLatin1Char('\n')), main.selectedRow(), d->cmdClose->text(),
                             modHelp::HelpContextID(d)});
            if (next < actions.size())
                actions[next++]();
            else
                d->cmdCancel_Click();
            if (d->isVisible())
                timer.start();
        });
        timer.start();

        d->setDataCheckMode(true);
        d->DataCheckMeisaiSuu = 0;
        int32_t first = 1;
        while (first < 300 && !b->MeisaiUmu(1, first))
            ++first;
        d->SetMeisai(1, first, b->KyokubuTeikouBangou(1, first), true, QString());
        d->cmdClose_Click();
        return shown;
    }
};

Row withVelocity(Row r, double v)
{
    r.fuusoku = v;
    return r;
}

// Catches a dialog shown for a system without problems, and a mode or grid
// selection left behind by a complete walk.
TEST_F(DataCheckWalk, RowsThatAllPassNeverShowTheDialog)
{
    store(duct(1, 1000, 500, 400));
    store(duct(2, 1000, 500, 400));
    store(duct(4, 1000, 500, 400));
    main.grid.SetSelection(1, 2, 18, 2);

    EXPECT_TRUE(walk({}).empty());
    EXPECT_EQ(d->DataCheckMeisaiSuu, 0);
    EXPECT_FALSE(d->DataCheckMode());
    EXPECT_TRUE(d->ReturnValue());
    EXPECT_EQ(main.selectedRow(), 0);
    EXPECT_EQ(main.bar.Value(), 3);
}

// Catches a walk that goes past the first row with a problem, reports a
// later check's text, or commits a row the user stopped at.
TEST_F(DataCheckWalk, StopsAtTheFirstBadRowAndStopLeavesItAsStored)
{
    store(duct(1, 1000, 500, 400));
    store(duct(2, 1000, 0, 400));
    store(withVelocity(duct(3, 1000, 500, 400), 25));

    const std::vector<Shown> shown = walk({});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].row, 2);
    EXPECT_EQ(shown[0].message, QStringLiteral("幅  Ｗが 0 になっています。"));
    EXPECT_EQ(shown[0].selectedRow, 2);
    EXPECT_EQ(shown[0].closeCaption, QStringLiteral("次を検査"));
    EXPECT_EQ(shown[0].helpTopic, 18) << "the data check's own help topic";

    EXPECT_EQ(d->DataCheckMeisaiSuu, 1);
    EXPECT_TRUE(d->DataCheckMode());
    EXPECT_FALSE(d->ReturnValue());
    EXPECT_EQ(d->windowTitle(), QStringLiteral("データのチェック"));
    EXPECT_EQ(b->KyokubuTeikouNyuuryokuchi(1, 2, 0, 1), 0);
    EXPECT_EQ(main.selectedRow(), 2);
    EXPECT_TRUE(main.redrawn.isEmpty());
}

// Catches 次を検査 that does not commit the corrected row, does not go on
// to the next bad row, or leaves the dialog open after the last one.
TEST_F(DataCheckWalk, NextCommitsTheCorrectedRowAndGoesOnToTheNextBadRow)
{
    store(duct(1, 1000, 0, 400));
    store(duct(2, 1000, 500, 400));
    store(withVelocity(duct(3, 1000, 500, 400), 25));

    const std::vector<Shown> shown = walk({
        [&] {
            d->txtNyuuryokuchi[1]->setText(QStringLiteral("500"));
            d->cmdClose_Click();
        },
        [&] { d->cmdClose_Click(); },
    });
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].row, 1);
    EXPECT_EQ(shown[0].message, QStringLiteral("幅  Ｗが 0 になっています。"));
    EXPECT_EQ(shown[1].row, 3);
    EXPECT_EQ(shown[1].message,
              QStringLiteral("風速が許容範囲(10.00m/s)を超えています。現在の風速： 25.00m/s"));
    EXPECT_EQ(shown[1].selectedRow, 3);

    EXPECT_EQ(d->DataCheckMeisaiSuu, 2);
    EXPECT_FALSE(d->DataCheckMode());
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(d->ReturnValue());
    // Both shown rows were committed and recalculated from the same inputs.
    EXPECT_EQ(b->KyokubuTeikouNyuuryokuchi(1, 1, 0, 1), 500);
    EXPECT_GT(b->Fuusoku(1, 1), 0);
    EXPECT_EQ(b->Fuusoku(1, 3), b->Fuusoku(1, 1));
    EXPECT_EQ(main.redrawn, QStringList({QStringLiteral("1.1"), QStringLiteral("1.3")}));
    EXPECT_EQ(main.grid.GetText(5, 1), b->KyokubuTeikouMeisyou(1, 1));
}

// A row that holds only section marks, between typed rows, is no part of
// the air path. The walk stopped at it with the text
//   風量が前方の明細から渡される値と違います。
// (its air volume 0 against the 1000 of the row above), loaded it without a
// type, so that 次を検査 stayed disabled, and no later row could ever be
// checked; the row below it was compared with it too. Now the walk passes
// over it, keeps its marks, and stops at the first row with a problem after
// it, whose 次を検査 goes on to the end.
TEST_F(DataCheckWalk, ARowWithoutATypeIsPassedOverAndKeepsItsMarks)
{
    for (int32_t M = 1; M <= 3; ++M)
        store(duct(M, 1000, 500, 400));
    b->EnsureMeisai(1, 4, QStringLiteral("C"), QStringLiteral("D"));
    store(duct(5, 1000, 500, 400));
    store(duct(6, 1000, 0, 400));
    store(duct(7, 1000, 500, 400));

    const std::vector<Shown> shown = walk({[&] {
        EXPECT_TRUE(d->cmdClose->isEnabled());
        d->txtNyuuryokuchi[1]->setText(QStringLiteral("500"));
        d->cmdClose_Click();
    }});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].row, 6);
    EXPECT_EQ(shown[0].message, QStringLiteral("幅  Ｗが 0 になっています。"));
    EXPECT_EQ(shown[0].closeCaption, QStringLiteral("次を検査"));
    EXPECT_EQ(d->DataCheckMeisaiSuu, 1);
    EXPECT_FALSE(d->DataCheckMode()) << "the walk reached its end";
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(b->KyokubuTeikouNyuuryokuchi(1, 6, 0, 1), 500);
    EXPECT_EQ(main.bar.Value(), 7) << "every row, the one without a type too, is looked at";
    ASSERT_TRUE(b->MeisaiUmu(1, 4));
    EXPECT_EQ(b->KyokubuTeikouBangou(1, 4), 0);
    EXPECT_EQ(b->KukanStart(1, 4), QStringLiteral("C"));
    EXPECT_EQ(b->KukanEnd(1, 4), QStringLiteral("D"));
    EXPECT_FALSE(main.redrawn.contains(QStringLiteral("1.4")));
}

// Catches a walk that goes on past row 300 or ends the mode there.
TEST_F(DataCheckWalk, NextOnRow300CommitsItAndHidesWithTheModeStillOn)
{
    store(duct(300, 1000, 0, 400));
    const std::vector<Shown> shown = walk({[&] {
        d->txtNyuuryokuchi[1]->setText(QStringLiteral("500"));
        d->cmdClose_Click();
    }});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].closeCaption, QStringLiteral("閉じる"));
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(d->DataCheckMode());
    EXPECT_TRUE(d->ReturnValue());
    EXPECT_EQ(b->KyokubuTeikouNyuuryokuchi(1, 300, 0, 1), 500);
}

// Catches an error of the calculation thrown through the window's event
// handling (which ends the program) instead of being reported on the row.
TEST_F(DataCheckWalk, ACalculationErrorOnNextIsReportedAndTheDialogStaysOnTheRow)
{
    // A duct without a material cannot find its roughness.
    Row noMaterial = duct(1, 1000, 0, 400);
    noMaterial.material = 0;
    store(noMaterial);
    ui::ScriptGuard script([](const QString &m) { ADD_FAILURE() << m.toStdString(); });
    script.expect(ui::Answer::msgBox(ui::vbOK));

    const std::vector<Shown> shown = walk({[&] {
        d->txtNyuuryokuchi[1]->setText(QStringLiteral("500"));
        d->cmdClose_Click();
    }});
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].row, 1);
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown().at(0).icon(), ui::vbCritical);
    EXPECT_TRUE(d->DataCheckMode());
    EXPECT_FALSE(d->ReturnValue());
}

} // namespace
