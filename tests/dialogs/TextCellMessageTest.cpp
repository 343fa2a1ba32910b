// The text cells of the dialogs' grids under a paste the cell cannot take
// whole: the message about it is a real one, which takes the focus from the
// cell editor and gives it back, and the edit it interrupted is still open,
// uncommitted, with the text the cell kept, until the user commits it.
#include "dialogs/DialogProject.h"

#include "common/GridUser.h"
#include "common/MessageCloser.h"
#include "dialogs/OptionsDialog.h"
#include "dialogs/frmKikiEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

#include <functional>
#include <memory>

using dialogstest::DialogProject;

namespace {

class TextCellMessage : public DialogProject, public gridtest::GridUser
{
protected:
    void TearDown() override
    {
        window.reset();
        DialogProject::TearDown();
    }

    std::unique_ptr<QWidget> window;
};

// A window with a grid whose column `col` holds names.
struct NameGrid
{
    const char *name;
    std::function<std::unique_ptr<QWidget>(spread::Spread *&shown)> open;
    int32_t col;
};

// Without the held focus the message took the focus from the cell editor,
// and the grid, which ends its edit when it loses the focus, committed the
// text of that moment at once: Escape could not give the old name back, and
// the cell was stored with what the message had just refused.
TEST_F(TextCellMessage, APasteMessageLeavesTheCellEditOpenAndUncommittedUntilTheUserCommits)
{
    const NameGrid windows[] = {
        {"the duct materials of the options dialog",
         [](spread::Spread *&shown) {
             auto form = std::make_unique<frmオプション>();
             form->tab設計条件->setCurrentIndex(1);
             shown = form->ssDakutoZaishitu;
             return std::unique_ptr<QWidget>(std::move(form));
         },
         2},
        {"the user kind names",
         [](spread::Spread *&shown) {
             auto form = std::make_unique<frmKikiEdit>();
             shown = form->ssKikiSeiatuSonshitu;
             return std::unique_ptr<QWidget>(std::move(form));
         },
         1},
    };
    const struct
    {
        const char *name;
        QString pasted;
        QString kept;
        Qt::Key commit;
    } pastes[] = {
        {"a tab, then Enter", QStringLiteral("新\t材質"), QStringLiteral("新"), Qt::Key_Return},
        {"a NUL, then Enter", QStringLiteral("AB") + QChar(0) + QStringLiteral("CD"), QStringLiteral("ABCD"),
         Qt::Key_Return},
        {"a vertical tab, then Escape", QStringLiteral("AB\vCD"), QStringLiteral("ABCD"), Qt::Key_Escape},
    };
    const int32_t row = 1;
    for (const NameGrid &w : windows) {
        SCOPED_TRACE(w.name);
        window = w.open(grid);
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        testsupport::MessageCloser closer;
        int ended = 0; // the grid's end-of-edit events, which commit the cell
        QObject::connect(grid, spread::Spread::editModeSignal(), window.get(),
                         [&ended](int32_t, int32_t, int16_t mode, bool) { ended += mode == 0 ? 1 : 0; });
        for (const auto &p : pastes) {
            SCOPED_TRACE(p.name);
            const QString before = grid->GetText(w.col, row);
            clickCell(w.col, row);
            key(Qt::Key_F2);
            ASSERT_TRUE(grid->EditMode());
            ended = 0;
            key(Qt::Key_A, Qt::ControlModifier);
            QApplication::clipboard()->setText(p.pasted);
            key(Qt::Key_V, Qt::ControlModifier);
            closer.waitForOne();
            ASSERT_EQ(closer.texts().size(), &p - pastes + 1) << "one message for the paste";
            EXPECT_TRUE(grid->EditMode()) << "the message did not end the edit";
            auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            ASSERT_NE(editor, nullptr) << "the focus came back to the cell editor";
            EXPECT_EQ(editor->text(), p.kept);
            EXPECT_EQ(ended, 0) << "nothing was committed yet";
            key(p.commit);
            EXPECT_FALSE(grid->EditMode());
            EXPECT_GT(ended, 0) << "the key ended the edit";
            EXPECT_EQ(grid->GetText(w.col, row), p.commit == Qt::Key_Escape ? before : p.kept);
        }
        window.reset();
    }
}

} // namespace
