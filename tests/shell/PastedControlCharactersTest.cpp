// Control characters pasted into the texts a project keeps (its title and
// maker, a system's name, the print cover's addressee) are refused and named
// in each window that takes those texts, and none of them reaches the saved
// project file.
#include "shell/MainWindowFixture.h"

#include "dialogs/FilePropertiesDialog.h"
#include "dialogs/frmKeitou.h"
#include "grid/clsEditSpread.h"
#include "output/frmInsatu.h"
#include "platform/spread/Spread.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

using namespace shelltest;

const QString kNul = QStringLiteral("AB") + QChar(0) + QStringLiteral("CD");
const QString kVt = QStringLiteral("AB\vCD");

QString refused(const char *named)
{
    return QString::fromUtf8(named) + QStringLiteral(" は制御文字のため入力できません。");
}

// Pastes `text` over the whole of what has the focus, as Ctrl+A, Ctrl+V do.
void pasteOver(QWidget *focused, const QString &text)
{
    QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
    QApplication::clipboard()->setText(text);
    QTest::keyClick(focused, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents(); // the message comes after the paste
}

void pasteInto(QLineEdit *box, const QString &text)
{
    box->setFocus();
    pasteOver(box, text);
}

// Runs `fill` on the modal dialog that `open` shows, from inside the
// dialog's own loop.
template<class Dialog>
void withDialog(const std::function<void()> &open, const std::function<void(Dialog &)> &fill)
{
    bool filled = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = dynamic_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "the dialog is not shown";
            if (QApplication::activeModalWidget())
                QApplication::activeModalWidget()->close();
            return;
        }
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        fill(*dialog);
        filled = true;
    });
    open();
    EXPECT_TRUE(filled);
}

// Without the entry rule, "AB\0CD" and "AB\vCD" pasted into these texts were
// kept as pasted, with no message, and came back from the saved file; a NUL
// in the title then made 名前を付けて保存 propose a name no file can have.
TEST_F(MainWindowTest, ControlCharactersPastedIntoTheProjectsTextsAreRefusedAndNeverSaved)
{
    openProject();

    // 件名 and 作成者 of the project's properties.
    script->expect(ui::Answer::msgBox(ui::vbOK, refused("NUL (U+0000)")));
    script->expect(ui::Answer::msgBox(ui::vbOK, refused("VT (U+000B)")));
    withDialog<frmファイルのプロパティ>([this] { form->mnuFileProperty_Click(); },
                                        [](frmファイルのプロパティ &d) {
                                            pasteInto(d.txtTitle, kNul);
                                            pasteInto(d.txtMaker, kVt);
                                            EXPECT_EQ(d.txtTitle->text(), QStringLiteral("ABCD"));
                                            EXPECT_EQ(d.txtMaker->text(), QStringLiteral("ABCD"));
                                            d.cmdClose->click();
                                        });

    // 系統名 of the system registration, pasted into the open cell.
    script->expect(ui::Answer::msgBox(ui::vbOK, refused("VT (U+000B)")));
    withDialog<frmKeitou>([this] { form->mnuToolKeitouTouroku_Click(); },
                          [](frmKeitou &d) {
                              spread::Spread *names = d.ssKeitou;
                              d.clsesKeitou->SetActiveCell(1, 1);
                              names->view()->setFocus();
                              QTest::keyClick(names->view(), Qt::Key_F2);
                              ASSERT_TRUE(names->EditMode());
                              QWidget *editor = QApplication::focusWidget();
                              ASSERT_NE(editor, nullptr);
                              pasteOver(editor, QStringLiteral("系統\v名"));
                              QTest::keyClick(editor, Qt::Key_Return);
                              EXPECT_EQ(names->GetText(1, 1), QStringLiteral("系統名"));
                              d.close();
                          });

    // 提出先 of the print dialog's cover.
    script->expect(ui::Answer::msgBox(ui::vbOK, refused("NUL (U+0000)")));
    withDialog<frmInsatu>([this] { frmInsatu::ShowModal(form); },
                          [](frmInsatu &d) {
                              pasteInto(d.txt提出先, kNul);
                              EXPECT_EQ(d.txt提出先->text(), QStringLiteral("ABCD"));
                              d.cmdClose->click();
                          });

    const QString path = docs + QStringLiteral("texts.zel");
    script->expect(ui::Answer::save(path));
    form->mnuFileSaveAs_Click();
    ASSERT_TRUE(QFile::exists(path));

    // The window holds the file; once it lets go, the file is read anew.
    frmMain::unload();
    form = nullptr;
    clsBukkenData stored;
    modPublic::DocumentFolder = docs;
    ASSERT_FALSE(stored.FileOpen(QStringLiteral("texts.zel"), true, QString()));
    const struct
    {
        const char *name;
        QString text;
        QString expected;
    } texts[] = {
        {"件名", stored.BukkenName(), QStringLiteral("ABCD")},
        {"作成者", stored.Maker(), QStringLiteral("ABCD")},
        {"系統名", stored.KeitouMei(1), QStringLiteral("系統名")},
        {"提出先", stored.Teisyutusaki(), QStringLiteral("ABCD")},
    };
    for (const auto &t : texts)
        EXPECT_EQ(t.text.toStdString(), t.expected.toStdString()) << t.name;
    bool saved = false;
    stored.FileClose(false, true, true, QString(), saved);
}

} // namespace
