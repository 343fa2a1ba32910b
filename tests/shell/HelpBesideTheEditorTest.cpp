// The help beside the isometric editor: the main window is disabled while
// the editor is open, yet F1 answers with a help window the user can click
// in every order of the main window, the editor and the editor's option
// dialog, and a help left open stays usable when the editor opens.
#include "DrawingEditorFixture.h"

#include "drawing/render/frmCanvasOption.h"
#include "foundation/modHelp.h"
#include "shell/HelpContents.h"
#include "shell/frmHelp.h"
#include "shell/modHelp.h"

#include <QAction>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>

#include <vector>

namespace {

using namespace shelltest;

enum class Step { OpenEditor, CloseEditor, F1InMain, F1InEditor, F1InEditorOptions, CloseHelp };

class HelpBesideTheEditor : public DrawingEditor
{
protected:
    void SetUp() override
    {
        DrawingEditor::SetUp();
        const QString folder = testsupport::binaryDir() + QStringLiteral("/data/help/");
        modHelp::HelpFile = folder + QStringLiteral("contents.xml");
        modHelp::InstallHelpKey();
        ASSERT_TRUE(contents.load(folder));
    }
    void TearDown() override
    {
        frmHelp::unload();
        modHelp::HelpFile.clear();
        DrawingEditor::TearDown();
    }

    // F1 in the focused control of a window, as the user presses it there.
    static void pressF1(QWidget *window)
    {
        QApplication::setActiveWindow(window);
        QWidget *focus = window->focusWidget();
        QTest::keyClick(focus ? focus : window, Qt::Key_F1);
    }

    // The help is shown and takes the user's click: its keyword tab comes up.
    static ::testing::AssertionResult usable(frmHelp *help)
    {
        if (!help || !help->isVisible())
            return ::testing::AssertionFailure() << "the help is not shown";
        if (!help->isEnabled())
            return ::testing::AssertionFailure() << "the help window is disabled";
        help->tabNavigation->setCurrentIndex(0);
        QTabBar *tabs = help->tabNavigation->tabBar();
        const QPoint at = tabs->mapTo(help, tabs->tabRect(1).center());
        QTest::mouseClick(help->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        if (help->tabNavigation->currentIndex() != 1)
            return ::testing::AssertionFailure() << "a click in the help window does nothing";
        return ::testing::AssertionSuccess();
    }

    // The help answered F1 at the topic of the window, and can be used.
    void expectAnswered(int32_t id, const char *windowClass)
    {
        frmHelp *help = frmHelp::existing();
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->currentTopic(), contents.topicFor(id, QString::fromLatin1(windowClass)));
        EXPECT_TRUE(usable(help));
    }

    void run(Step step)
    {
        switch (step) {
        case Step::OpenEditor:
            QApplication::setActiveWindow(form);
            form->mnuToolAisomeZu->trigger();
            ASSERT_NE(shownEditor(), nullptr);
            EXPECT_FALSE(form->isEnabled());
            break;
        case Step::CloseEditor:
            editor->mnuFileClose->trigger();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_FALSE(frmCanvasMain::loaded());
            EXPECT_TRUE(form->isEnabled());
            break;
        case Step::F1InMain:
            pressF1(form);
            // With a project open, the topic of its grid.
            expectAnswered(13, "frmMain");
            break;
        case Step::F1InEditor:
            pressF1(editor);
            expectAnswered(19, "frmCanvasMain");
            break;
        case Step::F1InEditorOptions: {
            bool reached = false;
            // Runs in the option dialog's own event loop.
            QTimer::singleShot(0, [&] {
                auto *dialog = dynamic_cast<frmCanvasOption *>(QApplication::activeModalWidget());
                if (!dialog)
                    return;
                reached = true;
                pressF1(dialog);
                expectAnswered(39, "frmCanvasOption");
                dialog->cmdCancel->click();
            });
            editor->mnuToolOption->trigger();
            EXPECT_TRUE(reached) << "the option dialog did not open";
            break;
        }
        case Step::CloseHelp:
            ASSERT_NE(frmHelp::existing(), nullptr);
            frmHelp::existing()->close();
            break;
        }
    }

    HelpContents contents;
};

// Without this, the help asked for in the main window, closed, and asked for
// again in the editor's option dialog came up grey and took no click or key,
// nor did it when F1 was pressed later in the main window; a help left open
// turned grey as soon as the editor opened. The main window, disabled while
// the editor is open, disabled the hidden help it owned with itself.
TEST_F(HelpBesideTheEditor, F1AnswersWithAUsableHelpInEveryOrderOfTheWindows)
{
    using S = Step;
    const struct
    {
        const char *name;
        std::vector<Step> steps;
    } orders[] = {
        {"asked in the main window, closed, asked in the editor's options",
         {S::CloseEditor, S::F1InMain, S::CloseHelp, S::OpenEditor, S::F1InEditorOptions, S::CloseEditor,
          S::F1InMain}},
        {"left open from the main window while the editor opens",
         {S::CloseEditor, S::F1InMain, S::OpenEditor, S::F1InEditor, S::CloseEditor, S::F1InMain}},
        {"asked in the editor first",
         {S::F1InEditor, S::CloseEditor, S::OpenEditor, S::F1InEditorOptions, S::CloseHelp, S::F1InEditor,
          S::CloseEditor, S::F1InMain}},
        {"left open from the editor's options while the editor closes and opens",
         {S::F1InEditorOptions, S::CloseEditor, S::OpenEditor, S::F1InEditor, S::CloseEditor, S::F1InMain}},
    };

    // A drawn project: choosing its system opens the editor.
    ASSERT_NO_FATAL_FAILURE(openProject(1, 1));
    for (const auto &order : orders) {
        SCOPED_TRACE(order.name);
        frmHelp::unload();
        if (!frmCanvasMain::loaded()) {
            ASSERT_NO_FATAL_FAILURE(run(Step::OpenEditor));
        }
        ASSERT_NE(shownEditor(), nullptr);
        for (size_t i = 0; i < order.steps.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "step " << i + 1);
            ASSERT_NO_FATAL_FAILURE(run(order.steps[i]));
            // A help still shown can be used whatever window came or went.
            if (frmHelp *help = frmHelp::existing(); help && help->isVisible()) {
                EXPECT_TRUE(usable(help));
            }
        }
    }
}

} // namespace
