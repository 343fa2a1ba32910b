// Typing into the cells that a drawing-type project takes from its drawing
// (section marks and type number) is starting an edit there, and gets the
// answer a double click gets: the question whether to go to the drawing.
#include "MainWindowFixture.h"

#include "platform/ui/MsgBox.h"

namespace {

using namespace shelltest;

class DrawingTypeTyping : public MainWindowTest
{
};

// Catches keys typed into a locked drawing cell that do nothing, silently.
TEST_F(DrawingTypeTyping, TypingIntoACellOfTheDrawingAsksToGoToTheDrawing)
{
    ASSERT_NO_FATAL_FAILURE(newProject(1));
    // A system with a row, so that choosing it shows the grid, not the editor.
    b->setKeitouMei(1, QStringLiteral("系統1"));
    b->EnsureMeisai(1, 1, QString(), QString());
    b->setKyokubuTeikouBangou(1, 1, 1);
    b->setFuuryou(1, 1, 1000);
    form->FillSystemCombo();
    selectSystem(0);

    for (int32_t col : {C::KukanStart, 2, C::KukanEnd, C::Type}) {
        SCOPED_TRACE(col);
        clickCell(col, 2);
        const QString before = cell(col, 2);
        script->expect(ui::Answer::msgBox(ui::vbNo, QStringLiteral("アイソメ図に移りますか?")));
        type(QStringLiteral("5"));
        EXPECT_TRUE(script->remaining().empty()) << "no question";
        EXPECT_FALSE(grid->EditMode());
        EXPECT_EQ(cell(col, 2), before);
    }
    EXPECT_FALSE(b->MeisaiUmu(1, 2));
}

} // namespace
