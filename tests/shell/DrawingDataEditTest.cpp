// The editor's data-edit tool on every kind of object that owns rows, in a
// drawing-type project opened in the main window: before the route search,
// when every row lies at a parked number above the grid's 300 rows, and
// after it, when the route's rows are the grid's rows and the objects off
// the route stay parked. What the dialogs take is stored in the object's
// rows and kept when the route numbers them; the grid shows the route's rows
// only. Last, the main window's answer to a commit on a parked row.
#include "DrawingEditorFixture.h"

#include "calc/modKeisan.h"
#include "fitting/FittingDialogUser.h"
#include "fitting/frmCanvasChamberDataEdit.h"
#include "fitting/frmKyokubuTeikouSettei.h"
#include "platform/ui/MsgBox.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <map>
#include <numeric>

namespace {

using namespace shelltest;
using namespace modCanvas;

// An object of the drawing, clicked with the data-edit tool at a lattice
// point.
struct Target
{
    const char *name;
    int16_t kind;
    int16_t c, r;
    bool onRoute;
    const char *typed = "400"; // into every entry box of the fitting dialog
};

const Target Targets[] = {
    {"air-handling unit", Syurui::Kuuchouki, 30, 30, true},
    {"inlet", Syurui::Suikomiguchi, 24, 36, true},
    {"duct", Syurui::Duct, 26, 34, true},
    {"bend", Syurui::Magari, 35, 35, true},
    {"branch", Syurui::Bunki, 35, 39, true},
    {"fitting", Syurui::KyokubuTeikou, 35, 43, true, "40"}, // a damper's angle: 0..70
    {"box", Syurui::Magari, 35, 45, true},
    {"outlet", Syurui::Fukidashiguchi, 39, 41, true},
    {"stub duct off the branch", Syurui::Duct, 37, 37, false},
    {"chamber", Syurui::Chamber, 46, 26, false},
};

// The chamber and box dialog's entries, where the dialog shows the box.
const std::pair<int16_t, const char *> ChamberEntries[] = {
    {ChamberCell::Q1, "3000"}, {ChamberCell::W1, "500"},  {ChamberCell::H1, "400"},
    {ChamberCell::W2, "600"},  {ChamberCell::H2, "1000"}, {ChamberCell::L, "1500"},
    {ChamberCell::Q3, "1000"}, {ChamberCell::W3, "300"},  {ChamberCell::H3, "250"},
};

// What a row holds that the user types: its type and its 16 inputs.
std::vector<double> rowInputs(clsBukkenData *b, int32_t M)
{
    std::vector<double> values{double(b->KyokubuTeikouBangou(1, M))};
    for (int32_t j = 0; j < 4; ++j)
        for (int32_t i = 0; i < 4; ++i)
            values.push_back(b->KyokubuTeikouNyuuryokuchi(1, M, j, i));
    return values;
}

// Every cell's text and lock of the grid, row by row.
QStringList gridCells(spread::Spread *grid)
{
    QStringList cells;
    for (int32_t M = 1; M <= grid->MaxRows(); ++M)
        for (int32_t col = 1; col <= 18; ++col)
            cells << grid->GetText(col, M) + (grid->data().cell(col, M).lock ? u'L' : u'-');
    return cells;
}

// Row numbers 1..n.
std::vector<int32_t> rowsUpTo(int32_t n)
{
    std::vector<int32_t> rows(size_t(std::max(n, 0)));
    std::iota(rows.begin(), rows.end(), 1);
    return rows;
}

// Runs `answer` on the modal dialog once it is shown (the mouse events
// before it run the event loop too, so it is looked for until it appears).
void whenDialogShows(std::function<void(QWidget *)> answer, int triesLeft = 500)
{
    QTimer::singleShot(0, [answer = std::move(answer), triesLeft]() mutable {
        if (QWidget *w = QApplication::activeModalWidget())
            answer(w);
        else if (triesLeft > 0)
            whenDialogShows(std::move(answer), triesLeft - 1);
        else
            ADD_FAILURE() << "no dialog is shown";
    });
}

// The ObjectID of the object of `kind` shown selected (0: none).
int16_t selectedObject(int16_t kind)
{
    int16_t id = 0;
    ForKind(kind, [&](auto &array) {
        for (const auto &o : array)
            if (o.Selected)
                id = o.ObjectID;
    });
    return id;
}

class DrawingDataEdit : public DrawingEditor
{
protected:
    void SetUp() override
    {
        DrawingEditor::SetUp();
        ASSERT_NO_FATAL_FAILURE(openProject(drawnSystem, 1));
        ASSERT_NE(shownEditor(), nullptr);
        editor->SetKeitou(drawnSystem);
        ASSERT_EQ(editor->CurrentKeitou(), drawnSystem);
        // The fixture's system, with a silencer box on its second bend; a
        // chamber apart from it all.
        drawSystem();
        tool(12);
        click(35, 45);
        tool(3);
        click(46, 26);
        ASSERT_EQ(gKuuchouki.UBound(), 1);
        ASSERT_EQ(gChamber.UBound(), 1);
        ASSERT_EQ(gMagari.UBound(), 2);
        ASSERT_TRUE(CarriesBoxRows(gMagari[2]));
        ASSERT_EQ(gBunki.UBound(), 1);
        ASSERT_EQ(gKyokubuTeikou.UBound(), 1);
        ASSERT_EQ(gSuikomiguchi.UBound(), 1);
        ASSERT_EQ(gFukidashiguchi.UBound(), 1);
        ASSERT_TRUE(Keiro.empty());
        editor->Palette()->tlbObjectEdit_ButtonClick();
    }

    // Clicks the target with the data-edit tool and fills in the dialog
    // that opens: the first entry of each list and the target's number in
    // every entry box of the fitting dialog, the chamber and box dialog's
    // sizes, then 閉じる. Returns the rows the dialog edited and remembers
    // which object was highlighted.
    std::vector<int16_t> edit(const Target &t)
    {
        std::vector<int16_t> rows;
        whenDialogShows([&](QWidget *w) {
            edited[t.name] = selectedObject(t.kind);
            if (auto *fitting = dynamic_cast<frmKyokubuTeikouSettei *>(w)) {
                rows = {int16_t(fitting->MeisaiNum())};
                shownWith = inputsOf(rows);
                for (QComboBox *list : fitting->cmbNyuuryokuchi)
                    if (list->isVisible() && list->currentIndex() < 0) {
                        list->setCurrentIndex(0);
                        Q_EMIT list->activated(0);
                    }
                fittingtest::TypeIntoEveryInputAndClose(*fitting, QString::fromLatin1(t.typed));
            } else if (auto *box = dynamic_cast<frmCanvasChamberDataEdit *>(w)) {
                rows = {box->MeisaiNum1, box->MeisaiNum2, box->MeisaiNum3};
                shownWith = inputsOf(rows);
                for (const auto &[cell, text] : ChamberEntries) {
                    if (!box->txtNyuuryokuchi[size_t(cell)]->isVisible())
                        continue;
                    box->txtNyuuryokuchi_GotFocus(cell);
                    box->txtNyuuryokuchi[size_t(cell)]->setText(QString::fromLatin1(text));
                    box->txtNyuuryokuchi_LostFocus(cell);
                }
                QTest::mouseClick(box->cmdClose, Qt::LeftButton);
            }
            // A dialog that did not take the entries (or any other window)
            // is cancelled, so that the click returns and the test fails.
            if (QApplication::activeModalWidget() == w) {
                ADD_FAILURE() << t.name << ": the dialog stayed open on " << w->windowTitle().toStdString();
                if (auto *dialog = qobject_cast<QDialog *>(w))
                    dialog->reject();
                else
                    w->close();
            }
        });
        QTest::mouseMove(editor->picMain, at(t.c, t.r));
        QTest::mousePress(editor->picMain, Qt::LeftButton, {}, at(t.c, t.r));
        QTest::mouseRelease(editor->picMain, Qt::LeftButton, {}, at(t.c, t.r));
        return rows;
    }

    std::vector<double> inputsOf(const std::vector<int16_t> &rows) const
    {
        std::vector<double> all;
        for (int16_t M : rows) {
            const std::vector<double> values = rowInputs(b, M);
            all.insert(all.end(), values.begin(), values.end());
        }
        return all;
    }

    // The rows the target's object holds now.
    std::vector<int16_t> rowsOf(const Target &t) const
    {
        const int16_t index = GetObjectIndex(t.kind, edited.at(t.name));
        return index == 0 ? std::vector<int16_t>{} : ObjectMeisaiBangou(t.kind, index);
    }

    // Every grid row that shows any text.
    std::vector<int32_t> filledGridRows() const
    {
        std::vector<int32_t> filled;
        for (int32_t M = 1; M <= grid->MaxRows(); ++M)
            for (int32_t col = 1; col <= 18; ++col)
                if (!cell(col, M).trimmed().isEmpty()) {
                    filled.push_back(M);
                    break;
                }
        return filled;
    }

    void searchRoute()
    {
        calcRoute();
        // The route command hands over to the section-mark tool.
        editor->Palette()->tlbObjectEdit_ButtonClick();
    }

    // The system drawn in; the project has as many systems, and the main
    // window shows the first.
    int16_t drawnSystem = 1;
    // What the rows held when the last dialog opened.
    std::vector<double> shownWith;
    std::map<std::string, int16_t> edited;
};

// Without this, 閉じる on the fitting dialog of an object off the route
// redrew the main grid's section labels from the object's parked row number
// and read past the grid's 300 rows: the program died on the first data
// edit of a drawing without a route.
TEST_F(DrawingDataEdit, EveryKindIsEditedBeforeTheRouteAndKeepsWhatWasTyped)
{
    std::map<std::string, std::vector<double>> typed;
    for (const Target &t : Targets) {
        SCOPED_TRACE(t.name);
        const std::vector<int16_t> rows = edit(t);
        ASSERT_FALSE(rows.empty()) << "no dialog opened";
        EXPECT_NE(edited[t.name], 0) << "the object was not highlighted";
        for (int16_t M : rows)
            EXPECT_GE(M, FirstParkedMeisai) << "rows stay parked without a route";
        EXPECT_EQ(rowsOf(t), rows);
        EXPECT_NE(inputsOf(rows), shownWith) << "what was typed is stored";
        EXPECT_TRUE(Keiro.empty()) << "the data edit keeps the drawing's route as it is";
        typed[t.name] = inputsOf(rows);
    }
    EXPECT_EQ(filledGridRows(), std::vector<int32_t>{}) << "parked rows are not the grid's";

    // The route numbers the rows of the objects on it from 1; what was
    // typed into them is still theirs, and shows in the grid.
    searchRoute();
    ASSERT_FALSE(Keiro.empty());
    for (const Target &t : Targets) {
        SCOPED_TRACE(t.name);
        const std::vector<int16_t> rows = rowsOf(t);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.front() < FirstParkedMeisai, t.onRoute);
        EXPECT_EQ(inputsOf(rows), typed[t.name]);
    }
    editor->mnuFileClose->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(frmCanvasMain::loaded());
    EXPECT_GT(b->MeisaiSuu(1), 0);
    EXPECT_EQ(filledGridRows(), rowsUpTo(b->MeisaiSuu(1)));
    EXPECT_EQ(cell(C::Fuuryou, 2).trimmed(), QStringLiteral("400")) << "the duct from the inlet";
}

// After the route search the same edits run on the route's rows and on the
// objects left off the route (the stub duct, the chamber), whose rows stay
// parked; the grid, shown again when the editor closes, holds the route's
// rows with their new values and nothing of the parked ones.
TEST_F(DrawingDataEdit, EveryKindIsEditedOnAndOffTheRoute)
{
    searchRoute();
    ASSERT_FALSE(Keiro.empty());
    const double totalBefore = b->KeitouTeikouKei(1);
    for (const Target &t : Targets) {
        SCOPED_TRACE(t.name);
        const std::vector<int16_t> rows = edit(t);
        ASSERT_FALSE(rows.empty()) << "no dialog opened";
        EXPECT_EQ(rows.front() < FirstParkedMeisai, t.onRoute);
        EXPECT_EQ(rowsOf(t), rows);
        EXPECT_NE(inputsOf(rows), shownWith) << "what was typed is stored";
        EXPECT_FALSE(Keiro.empty()) << "the data edit keeps the route";
    }
    EXPECT_GT(b->KeitouTeikouKei(1), totalBefore) << "the route's rows are summed";
    editor->mnuFileClose->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(frmCanvasMain::loaded());
    EXPECT_EQ(filledGridRows(), rowsUpTo(b->MeisaiSuu(1)));
    EXPECT_EQ(cell(C::Fuuryou, 2).trimmed(), QStringLiteral("400"));
    EXPECT_EQ(form->txtTeikouKei->text().trimmed(), QString::number(b->KeitouTeikouKei(1), 'f', 2));
}

// Two ducts drawn apart before any route search, so that their rows are
// parked: the first duct's at 301, the second's at 302.
class TwoParkedDucts : public DrawingEditor
{
protected:
    void SetUp() override
    {
        DrawingEditor::SetUp();
        ASSERT_NO_FATAL_FAILURE(openProject(1, 1));
        ASSERT_NE(shownEditor(), nullptr);
        tool(6);
        drag(20, 20, 20, 30);
        drag(40, 20, 40, 30);
        ASSERT_EQ(gDuct.UBound(), 2);
        ASSERT_EQ(gDuct[1].MeisaiBangou, 301);
        ASSERT_EQ(gDuct[2].MeisaiBangou, 302);
        editor->Palette()->tlbObjectEdit_ButtonClick();
    }

    // Clicks the duct at lattice column c with the data-edit tool and runs
    // `answer` on the fitting dialog; a dialog that stays open is
    // cancelled.
    void dataEdit(int16_t c, const std::function<void(frmKyokubuTeikouSettei &)> &answer)
    {
        bool opened = false;
        whenDialogShows([&](QWidget *w) {
            auto *dialog = dynamic_cast<frmKyokubuTeikouSettei *>(w);
            if (dialog) {
                opened = true;
                answer(*dialog);
            }
            if (QApplication::activeModalWidget() == w) {
                if (auto *d = qobject_cast<QDialog *>(w))
                    d->reject();
            }
        });
        click(c, 25);
        EXPECT_TRUE(opened) << "no fitting dialog opened";
    }
};

// Without this, the second duct's dialog showed the first duct's air
// volume, width and height (its row 302 is numbered just after the first
// duct's 301, which is no neighbour on any air path), and 閉じる stored
// them although nothing was typed.
TEST_F(TwoParkedDucts, TheSecondDuctStartsEmptyNotFromTheFirst)
{
    // The first duct's air volume, width and height (its length too).
    const char *const typed[] = {"7777", "888", "666"};
    dataEdit(20, [&](frmKyokubuTeikouSettei &d) {
        for (size_t i = 0; i < d.txtNyuuryokuchi.size(); ++i) {
            QLineEdit *box = d.txtNyuuryokuchi[i];
            if (!box->isVisible())
                continue;
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, QString::fromLatin1(i < 3 ? typed[i] : "5"));
        }
        d.cmdCancel->setFocus();
        QTest::mouseClick(d.cmdClose, Qt::LeftButton);
    });
    ASSERT_EQ(b->Fuuryou(1, 301), 7777);
    ASSERT_EQ(b->DakutoSunpou_Haba(1, 301), 888);

    QStringList shown;
    bool closable = true;
    dataEdit(40, [&](frmKyokubuTeikouSettei &d) {
        EXPECT_EQ(d.MeisaiNum(), 302);
        for (int i : {0, 1, 2})
            shown << d.txtNyuuryokuchi[size_t(i)]->text().trimmed();
        closable = d.cmdClose->isEnabled();
        if (closable)
            QTest::mouseClick(d.cmdClose, Qt::LeftButton);
    });
    EXPECT_EQ(shown, QStringList({QString(), QString(), QString()}));
    EXPECT_FALSE(closable) << "nothing was typed";
    for (int32_t j = 0; j < 4; ++j)
        for (int32_t i = 0; i < 4; ++i)
            EXPECT_EQ(b->KyokubuTeikouNyuuryokuchi(1, 302, j, i), -1) << j << i;
    EXPECT_NE(b->Fuuryou(1, 302), 7777);
}

// The section marks of rows 1..n of system K, "start-end" each.
QStringList marksOf(clsBukkenData *b, int16_t K, int32_t n)
{
    QStringList marks;
    for (int32_t M = 1; M <= n; ++M)
        marks << b->KukanStart(K, M) + u'-' + b->KukanEnd(K, M);
    return marks;
}

// The drawing made in the second system while the main window shows the
// first, or in the first, which the main window shows as it was before the
// route gave it rows: either way the main window's grid is no view of the
// edited system.
class DataEditSections : public DrawingDataEdit, public ::testing::WithParamInterface<int16_t>
{
protected:
    DataEditSections() { drawnSystem = GetParam(); }
};

// Without this, 閉じる on a data edit carried the edited row's marks down
// over the rows below it for as long as the main window's grid showed no
// label there: the next section's rows took the edited section's marks and
// its resistance went into the edited section's subtotal.
TEST_P(DataEditSections, ADataEditKeepsTheSectionsOfTheEditedSystem)
{
    const int16_t K = drawnSystem;
    searchRoute();
    const int32_t n = b->MeisaiSuu(K);
    ASSERT_GE(n, 6);
    // Two sections: X-Y on rows 1 and 2, Z-W on the rest of the route.
    for (int32_t M = 1; M <= n; ++M) {
        b->setKukanStart(K, M, M <= 2 ? QStringLiteral("X") : QStringLiteral("Z"));
        b->setKukanEnd(K, M, M <= 2 ? QStringLiteral("Y") : QStringLiteral("W"));
    }
    modKeisan::Keisan_TeikouKei(K);
    if (K != 1) {
        // The main window's system: rows 1 to 5 in one section, row 6 in
        // the next, which the grid labels.
        for (int32_t M = 1; M <= 6; ++M)
            b->EnsureMeisai(1, M, M < 6 ? QStringLiteral("A") : QStringLiteral("C"),
                            M < 6 ? QStringLiteral("B") : QStringLiteral("D"));
        form->ZentaiKoushin();
        ASSERT_EQ(cell(C::KukanStart, 6), QStringLiteral("C"));
    }
    const QStringList before = marksOf(b, K, n);
    const QStringList mainBefore = marksOf(b, 1, 6);
    const QStringList gridBefore = gridCells(grid);

    const std::vector<int16_t> rows = edit(Targets[2]); // the duct from the inlet
    ASSERT_EQ(rows, std::vector<int16_t>{2});
    EXPECT_EQ(marksOf(b, K, n), before);
    EXPECT_EQ(b->TeikouKei(K, 3), b->TeikouKei(K, n)) << "the second section sums its own rows";
    if (K != 1) {
        EXPECT_EQ(marksOf(b, 1, 6), mainBefore) << "the main window's system";
        EXPECT_EQ(gridCells(grid), gridBefore) << "the grid shows the main window's system";
    }
}

INSTANTIATE_TEST_SUITE_P(, DataEditSections, ::testing::Values(int16_t(2), int16_t(1)),
                         [](const ::testing::TestParamInfo<int16_t> &param) {
                             return param.param == 1 ? std::string("OnTheMainWindowsSystem")
                                                    : std::string("OnAnotherSystem");
                         });

} // namespace

namespace {

using namespace shelltest;

// What the fitting dialog asks of the main window after 閉じる on a row,
// asked for a row the drawing parked above the grid's rows. Without this the
// section labels were looked up past the grid's 300 rows, and the parked row
// took the marks of the last grid row above it as if it continued its run.
TEST_F(FourDuctRowsTest, ARowParkedAboveTheGridLeavesTheGridAndTheSectionsAsTheyAre)
{
    const std::pair<const char *, const char *> marks[] = {{"A", "B"}, {"A", "B"}, {"B", "C"}, {"B", "C"}};
    for (int32_t M = 1; M <= 4; ++M) {
        b->setKukanStart(1, M, QString::fromLatin1(marks[M - 1].first));
        b->setKukanEnd(1, M, QString::fromLatin1(marks[M - 1].second));
    }
    form->Hyouji_Kukan(1);
    modKeisan::Keisan_TeikouKei(1);
    form->Hyouji_Meisai_TeikouKei();
    b->EnsureMeisai(1, 302, QString(), QString());
    b->setKyokubuTeikouBangou(1, 302, 1);
    const QStringList before = gridCells(grid);
    ASSERT_EQ(cell(C::KukanStart, 3), QStringLiteral("B"));

    form->Kukan_Hikitugi(1, 302);
    form->Hyouji_Kukan(302);
    form->KeitouMeisai_SetLock(1, 302);
    form->BubunKoushin(1, 302);
    modKeisan::Keisan_TeikouKei(1);
    form->Hyouji_Meisai_TeikouKei();

    EXPECT_EQ(gridCells(grid), before);
    EXPECT_EQ(b->KukanStart(1, 302) + b->KukanEnd(1, 302), QString());
    for (int32_t M = 1; M <= 4; ++M)
        EXPECT_EQ(b->KukanStart(1, M) + b->KukanEnd(1, M),
                  QString::fromLatin1(marks[M - 1].first) + QString::fromLatin1(marks[M - 1].second))
            << M;
}

} // namespace
