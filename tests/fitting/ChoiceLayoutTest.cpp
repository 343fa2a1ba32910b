// The fitting dialog's inputs follow the user's choices: for every shipped
// type whose inputs depend on a choice (the section of an inlet or outlet,
// the blade angle of a damper) or that has lists of its own, the shown
// entry boxes and lists after a sequence of choices, and 閉じる and 次行 once
// the shown inputs are filled. The lists lie on their entry boxes and show
// their longest item whole when dropped down.
#include "fitting/FittingProject.h"
#include "fitting/InputPanel.h"
#include "fitting/ShippedMasterProject.h"

#include "foundation/modPublic.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <set>
#include <variant>

namespace fittingtest {
namespace {

class ChoiceLayout : public ShippedMasterProject
{
protected:
    FakeMainWindow main;

    void SetUp() override
    {
        ShippedMasterProject::SetUp();
        b->EnsureKeitou(1);
        b->setKeitouMei(1, QStringLiteral("系統"));
        fitting::setMainWindowLink(&main);
    }

    // The dialog shown on new row 1 with type No, as the main grid opens it.
    frmKyokubuTeikouSettei &open(int32_t No)
    {
        frmKyokubuTeikouSettei &d = frmKyokubuTeikouSettei::instance();
        d.SetMeisai(1, 1, No, true, QString());
        d.setDataCheckMode(false);
        d.show();
        QApplication::setActiveWindow(&d);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        return d;
    }
};

// A user's step: an item picked in the list of a cell, or a number typed
// into the entry box of a cell and left with Tab.
struct Pick
{
    int cell;
    int item;
};
struct Type
{
    int cell;
    const char *text;
};
using Step = std::variant<Pick, Type>;

struct ChoiceCase
{
    const char *name;
    int32_t No;
    std::vector<Step> steps;
    std::set<int> entries; // entry boxes shown afterwards
    std::set<int> lists;   // lists shown afterwards
};

std::set<int> shownEntries(const frmKyokubuTeikouSettei &d)
{
    std::set<int> shown;
    for (int i = 0; i < 16; ++i)
        if (d.txtNyuuryokuchi[size_t(i)]->isVisible())
            shown.insert(i);
    return shown;
}

std::set<int> shownLists(const frmKyokubuTeikouSettei &d)
{
    std::set<int> shown;
    for (int i = 0; i < 16; ++i)
        if (d.cmbNyuuryokuchi[size_t(i)]->isVisible())
            shown.insert(i);
    return shown;
}

// Without this, choosing the outlet shape of 93 管出口 (or the inlet shape of
// 77 管入口) brought back the width and height of a round section, and
// 閉じる and 次行 stayed disabled until the section was chosen again.
TEST_F(ChoiceLayout, ShownInputsAndButtonsFollowEveryChoice)
{
    const ChoiceCase cases[] = {
        {"93 outlet: round by default, then a shape", 93, {Pick{7, 0}}, {0, 1}, {7, 8}},
        {"93 outlet: square, then a shape", 93, {Pick{8, 1}, Pick{7, 1}}, {0, 2, 3}, {7, 8}},
        {"93 outlet: square, round again, then a shape", 93, {Pick{8, 1}, Pick{8, 0}, Pick{7, 2}}, {0, 1}, {7, 8}},
        {"93 outlet: a shape, then square", 93, {Pick{7, 0}, Pick{8, 1}}, {0, 2, 3}, {7, 8}},
        {"77 inlet: round by default, then a shape", 77, {Pick{8, 2}}, {0, 1}, {8, 9}},
        {"77 inlet: square, then a shape", 77, {Pick{9, 1}, Pick{8, 3}}, {0, 2, 3}, {8, 9}},
        {"67 parallel blades at 0°: no blade count", 67, {Type{8, "0"}}, {0, 1, 2, 8}, {}},
        {"67 parallel blades at 30°: the blade count", 67, {Type{8, "30"}}, {0, 1, 2, 8, 9}, {}},
        {"68 opposed blades back to 0°: no blade count", 68, {Type{8, "30"}, Type{8, "0"}}, {0, 1, 2, 8}, {}},
        {"8 guide vanes: the vane shape hides nothing", 8, {Pick{8, 1}}, {0, 1, 2, 9, 10}, {8}},
        {"79 diffuser: size and damper hide nothing", 79, {Pick{9, 3}, Pick{10, 1}}, {0}, {9, 10}},
        {"83 linear outlet: the damper hides nothing", 83, {Pick{8, 1}}, {0, 1}, {8}},
        {"87 universal outlet: the kind hides nothing", 87, {Pick{9, 1}}, {0, 1, 2, 8}, {9}},
    };
    for (const ChoiceCase &c : cases) {
        SCOPED_TRACE(c.name);
        frmKyokubuTeikouSettei &d = open(c.No);
        ASSERT_EQ(d.SelectedSyurui(), c.No);
        for (const Step &step : c.steps) {
            if (const Pick *pick = std::get_if<Pick>(&step)) {
                QComboBox *list = d.cmbNyuuryokuchi[size_t(pick->cell)];
                ASSERT_TRUE(list->isVisible()) << "list " << pick->cell;
                list->setCurrentIndex(pick->item);
                Q_EMIT list->activated(pick->item);
            } else {
                const Type &type = std::get<Type>(step);
                QLineEdit *box = d.txtNyuuryokuchi[size_t(type.cell)];
                ASSERT_TRUE(box->isVisible()) << "box " << type.cell;
                box->setFocus();
                box->selectAll();
                QTest::keyClicks(box, QString::fromUtf8(type.text));
                QTest::keyClick(box, Qt::Key_Tab);
            }
        }
        EXPECT_EQ(shownEntries(d), c.entries);
        EXPECT_EQ(shownLists(d), c.lists);

        // Every shown input filled: the row is complete.
        for (const int i : c.entries) {
            QLineEdit *box = d.txtNyuuryokuchi[size_t(i)];
            if (!box->text().trimmed().isEmpty())
                continue;
            box->setFocus();
            QTest::keyClicks(box, QStringLiteral("400"));
        }
        for (const int i : c.lists) {
            QComboBox *list = d.cmbNyuuryokuchi[size_t(i)];
            if (list->currentIndex() < 0) {
                list->setCurrentIndex(0);
                Q_EMIT list->activated(0);
            }
        }
        d.cmdCancel->setFocus();
        EXPECT_TRUE(d.cmdClose->isEnabled());
        EXPECT_TRUE(d.cmd別の明細に移動[1]->isEnabled()) << "次行";
        EXPECT_EQ(shownEntries(d), c.entries) << "filling the inputs changes nothing shown";
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    }
}

// Without this, a list started after its caption's words instead of on its
// entry box: it covered the caption's frame, the lists of one column started
// at different places with different widths, and the 入口形状 list of 77 ran
// past the panel and widened the window. Its long items ("壁付き・短ダクト付き",
// "ユニバーサル形(二重羽根)") are read in the dropped-down part instead.
TEST_F(ChoiceLayout, ListsLieOnTheirEntryBoxesAndDropDownTheirItemsWhole)
{
    const int designedWidth = frmKyokubuTeikouSettei::instance().width();
    for (const int32_t No : {8, 13, 15, 77, 79, 83, 87, 93, 114}) {
        SCOPED_TRACE(No);
        frmKyokubuTeikouSettei &d = open(No);
        const QRect panel = d.pctKyokubuTeikouSettei->geometry();
        int lists = 0;
        for (int i = 0; i < 16; ++i) {
            QComboBox *list = d.cmbNyuuryokuchi[size_t(i)];
            if (!list->isVisible())
                continue;
            ++lists;
            const QRect box = d.txtNyuuryokuchi[size_t(i)]->geometry();
            EXPECT_EQ(list->geometry(), QRect(box.x(), box.y(), box.width() + 2, box.height())) << "list " << i;
            const QLabel *caption = d.lblNyuuryokuKoumoku[size_t(i)];
            const QRect frame(caption->mapTo(&d, QPoint(0, 0)), caption->size());
            EXPECT_FALSE(list->geometry().intersects(frame)) << "list " << i << " covers "
                                                             << caption->text().toStdString();
            EXPECT_LE(list->geometry().right(), panel.right()) << "list " << i << " runs past the panel";

            // Dropped down, it is as wide as a list that shows each item whole.
            list->showPopup();
            for (int item = 0; item < list->count(); ++item) {
                QComboBox whole;
                whole.setFont(list->font());
                whole.addItem(list->itemText(item));
                EXPECT_LE(whole.sizeHint().width(), list->view()->width())
                    << list->itemText(item).toStdString() << " cut in the dropped-down list";
            }
            list->hidePopup();
        }
        EXPECT_GT(lists, 0) << "the type shows no list";
        EXPECT_EQ(d.width(), designedWidth);
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    }
}

} // namespace
} // namespace fittingtest
