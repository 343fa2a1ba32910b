// The keyed status bar and the progress bar.
#include "platform/ui/StatusBar.h"
#include "platform/VbError.h"
#include "platform/ui/ProgressBar.h"

#include <QLabel>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The main window's panels: the message panel takes the room the fixed ones leave.
class StatusBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(640, 200);
        bar = new ui::StatusBar(&window);
        bar->addPanel(QStringLiteral("Message"), ui::StatusBar::AutoSize::Spring, 100);
        bar->addPanel(QStringLiteral("EditType"), ui::StatusBar::AutoSize::None, 80);
        bar->addPanel(QStringLiteral("Title"), ui::StatusBar::AutoSize::None, 150);
        window.setStatusBar(bar);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QMainWindow window;
    ui::StatusBar *bar = nullptr;
};

// Catches texts that land in the wrong panel, or indexes counted from 0.
TEST_F(StatusBarTest, PanelsAreAddressedByKeyAndByIndexFromOne)
{
    bar->setPanelText(QStringLiteral("Message"), QStringLiteral("物件データを再計算中です..."));
    bar->setPanelText(QStringLiteral("Title"), QStringLiteral("事務所ビル"));
    EXPECT_EQ(bar->panelText(QStringLiteral("Message")), QStringLiteral("物件データを再計算中です..."));
    EXPECT_EQ(bar->panelText(QStringLiteral("EditType")), QString());
    EXPECT_EQ(bar->panelText(QStringLiteral("Title")), QStringLiteral("事務所ビル"));
    EXPECT_EQ(bar->panelCount(), 3);
    EXPECT_EQ(bar->panelKey(1), QStringLiteral("Message"));
    EXPECT_EQ(bar->panelKey(3), QStringLiteral("Title"));
}

// A mistyped key must not write nowhere silently: it raises "element not found".
TEST_F(StatusBarTest, AnUnknownKeyOrIndexRaisesElementNotFound)
{
    const std::function<void()> calls[] = {
        [&] { bar->setPanelText(QStringLiteral("message"), QStringLiteral("x")); },
        [&] { bar->panelText(QStringLiteral("Temp")); },
        [&] { bar->panelRect(QStringLiteral("Zahyou")); },
        [&] { bar->panelKey(0); },
        [&] { bar->panelKey(4); },
    };
    for (const auto &call : calls) {
        try {
            call();
            ADD_FAILURE() << "no error raised";
        } catch (const VbError &e) {
            EXPECT_EQ(e.number(), VbErr::ElementNotFound);
        }
    }
}

// The progress bar is placed inside the message panel from its rectangle:
// the spring panel must come first and take the width the fixed panels leave.
TEST_F(StatusBarTest, TheSpringPanelTakesTheRoomTheFixedPanelsLeave)
{
    const QRect message = bar->panelRect(QStringLiteral("Message"));
    const QRect editType = bar->panelRect(QStringLiteral("EditType"));
    const QRect title = bar->panelRect(QStringLiteral("Title"));
    EXPECT_EQ(editType.width(), 80);
    EXPECT_EQ(title.width(), 150);
    EXPECT_LT(message.right(), editType.left());
    EXPECT_LT(editType.right(), title.left());
    EXPECT_GT(message.width(), 640 - 80 - 150 - 60) << "the spring panel did not take the free room";
    EXPECT_LE(title.right(), bar->width());
}

// The main window runs File > Properties on a double click of "Title".
TEST_F(StatusBarTest, ADoubleClickOnAPanelReportsItsKey)
{
    QSignalSpy doubleClicks(bar, &ui::StatusBar::PanelDblClick);
    QTest::mouseDClick(bar->panelLabel(QStringLiteral("Title")), Qt::LeftButton);
    ASSERT_EQ(doubleClicks.count(), 1);
    EXPECT_EQ(doubleClicks.at(0).at(0).toString(), QStringLiteral("Title"));
}

// Both progress implementations keep the value inside Min..Max through
// range changes; without this, QProgressBar would drop the value to "no
// progress" when the range moves past it.
TEST(ProgressBar, ValuesStayInsideTheRangeThroughEveryChange)
{
    struct Step
    {
        const char *name;
        std::function<void(ui::Progress &)> change;
        int32_t min, max, value;
    };
    const Step steps[] = {
        {"a range for 4 rows",
         [](ui::Progress &p) {
             p.setMin(0);
             p.setMax(5);
             p.setValue(0);
         },
         0, 5, 0},
        {"counting up", [](ui::Progress &p) { p.setValue(p.Value() + 3); }, 0, 5, 3},
        {"one past the maximum is held at it", [](ui::Progress &p) { p.setValue(6); }, 0, 5, 5},
        {"a smaller maximum takes the value with it", [](ui::Progress &p) { p.setMax(2); }, 0, 2, 2},
        {"a minimum above the value raises the value",
         [](ui::Progress &p) {
             p.setMin(1);
             p.setValue(0);
         },
         1, 2, 1},
        {"a minimum above the maximum raises the maximum", [](ui::Progress &p) { p.setMin(10); }, 10, 10, 10},
        {"a larger maximum keeps the value", [](ui::Progress &p) { p.setMax(20); }, 10, 20, 10},
    };
    const std::unique_ptr<ui::Progress> implementations[] = {std::make_unique<ui::ProgressBar>(),
                                                             std::make_unique<ui::ProgressValues>()};
    for (const auto &progress : implementations) {
        SCOPED_TRACE(dynamic_cast<ui::ProgressBar *>(progress.get()) ? "ProgressBar" : "ProgressValues");
        for (const Step &s : steps) {
            SCOPED_TRACE(s.name);
            s.change(*progress);
            EXPECT_EQ(progress->Min(), s.min);
            EXPECT_EQ(progress->Max(), s.max);
            EXPECT_EQ(progress->Value(), s.value);
        }
    }
}

TEST(CoarseProgress, passesOnVisibleStepsOnlyAndTheExactValueAtTheEnd)
{
    // Without this, a step per record would repaint the bar every time, or
    // the bar would stop short of where the run ended.
    ui::ProgressValues shown;
    shown.setProgress(0, 1000, 0);
    {
        ui::CoarseProgress steps(shown);
        int32_t passed = 0;
        int32_t last = shown.Value();
        for (int i = 0; i < 999; ++i) {
            steps.step();
            if (shown.Value() != last)
                ++passed;
            last = shown.Value();
        }
        EXPECT_EQ(steps.Value(), 999);
        EXPECT_LE(passed, 500);
        EXPECT_GE(shown.Value(), 998);
        steps.setValue(10); // going back is shown at once
        EXPECT_EQ(shown.Value(), 10);
        steps.setValue(11);
        EXPECT_EQ(shown.Value(), 10);
    }
    EXPECT_EQ(shown.Value(), 11);
}

} // namespace
