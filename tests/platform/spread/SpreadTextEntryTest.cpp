// Text cells take only what a file in code page 932 can hold: typed and
// pasted characters it cannot hold are refused by name, the rest of the text
// is kept, and the cell's limit counts bytes.
#include "SpreadTestSupport.h"

#include "platform/ui/MsgBox.h"
#include "platform/ui/ScriptGuard.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>

#include <functional>

using namespace spread;

namespace {

const QString kRefusal = QStringLiteral("は保存できない文字のため入力できません。");

class SpreadTextEntry : public spreadtest::ShownGrid
{
protected:
    void SetUp() override
    {
        ShownGrid::SetUp();
        grid->setCol(1);
        grid->setRow(1);
        grid->setCol2(5);
        grid->setRow2(10);
        grid->setBlockMode(true);
        grid->setCellType(CellType::Edit);
        grid->setTypeMaxEditLen(255);
        grid->setBlockMode(false);
        grid->setEditModeReplace(true);
    }

    void typeInto(int32_t col, int32_t row, const QString &text)
    {
        clickCell(col, row);
        type(text);
        key(Qt::Key_Return);
        QCoreApplication::processEvents(); // the message comes after the key
    }

    ui::ScriptGuard script{[](const QString &m) { ADD_FAILURE() << m.toStdString(); }};
};

// Without the check the cell kept "?" for each of these, or "\" for "¥".
TEST_F(SpreadTextEntry, TypingACharacterTheFileCannotHoldIsRefusedAndTheRestKept)
{
    int32_t row = 1;
    for (const QString &refused : {QStringLiteral("😀"), QStringLiteral("𠮷"), QStringLiteral("¥")}) {
        SCOPED_TRACE(refused.toStdString());
        script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("「") + refused + QStringLiteral("」") + kRefusal));
        typeInto(5, row, QStringLiteral("備") + refused + QStringLiteral("考"));
        EXPECT_EQ(grid->GetText(5, row), QStringLiteral("備考"));
        // The key that opens the editor is checked as well.
        script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("「") + refused + QStringLiteral("」") + kRefusal));
        typeInto(4, row, refused + QStringLiteral("x"));
        EXPECT_EQ(grid->GetText(4, row), QStringLiteral("x"));
        ++row;
    }
}

TEST_F(SpreadTextEntry, PastingIntoTheCellEditorRefusesTheSameCharacters)
{
    clickCell(2, 3);
    type(QStringLiteral("ab"));
    script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("「😀」、「𠮷」、「¥」") + kRefusal));
    QGuiApplication::clipboard()->setText(QStringLiteral("😀c𠮷¥d"));
    key(Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    key(Qt::Key_Return);
    EXPECT_EQ(grid->GetText(2, 3), QStringLiteral("abcd"));
}

// A text cell of 7 took 7 kanji (14 bytes) before; the stored column holds 7 bytes.
TEST_F(SpreadTextEntry, TheCellsLimitCountsBytes)
{
    grid->setCol(3);
    grid->setRow(2);
    grid->setTypeMaxEditLen(7);
    typeInto(3, 2, QStringLiteral("風量風量風量"));
    EXPECT_EQ(grid->GetText(3, 2), QStringLiteral("風量風"));
    EXPECT_TRUE(script.shown().empty());
}

// The grid's own paste of a block (Ctrl+V outside the editor) lists the
// cells whose texts it had to change.
TEST_F(SpreadTextEntry, APastedBlockListsTheCellsItChanged)
{
    grid->setAutoClipboard(true);
    grid->setCol(2);
    grid->setRow(1);
    grid->setTypeMaxEditLen(4);
    clickCell(1, 1);
    script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("貼り付けた次の値は、そのままでは保存できないため変更しました。\n\n"
                                                             "1 行 1 列: 「😀」を除きました\n"
                                                             "1 行 2 列: 4 バイトで切り捨てました\n"
                                                             "2 行 2 列: 「¥」を除きました")));
    QGuiApplication::clipboard()->setText(QStringLiteral("a😀\t漢字漢\r\nb\t¥5\r\n"));
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid->GetText(1, 1), QStringLiteral("a"));
    EXPECT_EQ(grid->GetText(2, 1), QStringLiteral("漢字"));
    EXPECT_EQ(grid->GetText(1, 2), QStringLiteral("b"));
    EXPECT_EQ(grid->GetText(2, 2), QStringLiteral("5"));
}

// Every way the cell editor pastes text by itself raises EditPaste before
// the text goes in: the owner's reading is what the cell takes, and a
// refused paste leaves the editor as it was. Without it the editor inserted
// the clipboard text unread, and a number cell read "3,500" as 3.
TEST_F(SpreadTextEntry, EveryPasteIntoTheCellEditorPassesTheOwnerFirst)
{
    const auto paste = [](QWidget *editor, const QString &text) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    };
    const auto shiftInsert = [](QWidget *editor, const QString &text) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(editor, Qt::Key_Insert, Qt::ShiftModifier);
    };
    const auto contextMenu = [](QWidget *editor, const QString &text) {
        QGuiApplication::clipboard()->setText(text);
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(2, 2), editor->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(editor, &request);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        // The item that the menu offers for the paste key.
        QAction *item = nullptr;
        for (QAction *action : menu->actions())
            if (action->text().contains(QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText)))
                item = action;
        menu->close();
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
    };
    const auto drop = [](QWidget *editor, const QString &text) {
        QMimeData data;
        data.setText(text);
        const QPoint at = editor->rect().center();
        // A drop comes after the drag entered the box.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent event(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor, &event);
        EXPECT_TRUE(event.isAccepted());
    };
    const struct
    {
        const char *name;
        std::function<void(QWidget *, const QString &)> way;
        bool refused;
        QString shown; // the text selected in the editor is replaced; a drop goes in where it lands
    } cases[] = {
        {"Ctrl+V", paste, false, QStringLiteral("read")},
        {"Shift+Insert", shiftInsert, false, QStringLiteral("read")},
        {"the context menu's paste", contextMenu, false, QStringLiteral("read")},
        {"text dropped from elsewhere", drop, false, QStringLiteral("oldread")},
        {"Ctrl+V refused", paste, true, QStringLiteral("old")},
        {"the context menu's paste refused", contextMenu, true, QStringLiteral("old")},
        {"a drop refused", drop, true, QStringLiteral("old")},
    };
    QStringList asked;
    bool refuse = false;
    QObject::connect(grid, &Spread::EditPaste, grid, [&](int32_t Col, int32_t Row, QString &Text, bool &Cancel) {
        asked << QStringLiteral("%1,%2:%3").arg(Col).arg(Row).arg(Text);
        if (refuse)
            Cancel = true;
        else
            Text = QStringLiteral("read");
    });
    int32_t row = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        grid->SetText(2, row, QStringLiteral("old"));
        clickCell(2, row);
        key(Qt::Key_F2);
        QWidget *editor = focused();
        ASSERT_NE(qobject_cast<QLineEdit *>(editor), nullptr);
        static_cast<QLineEdit *>(editor)->selectAll();
        asked.clear();
        refuse = c.refused;
        c.way(editor, QStringLiteral("pasted"));
        EXPECT_EQ(asked, QStringList{QStringLiteral("2,%1:pasted").arg(row)});
        EXPECT_EQ(grid->GetText(2, row), c.shown);
        key(Qt::Key_Return);
        EXPECT_EQ(grid->GetText(2, row), c.shown);
        ++row;
    }
}

} // namespace
