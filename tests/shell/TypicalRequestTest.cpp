// The typical request through the real windows: File > New through the
// new-project dialog, systems registered in the system registration dialog,
// a row typed into the main grid, the project saved and read back; and File >
// Properties changing a unit, after which the grid shows every value in the
// new unit.
#include "shell/MainWindowFixture.h"

#include "dialogs/frmKeitou.h"
#include "dialogs/FilePropertiesDialog.h"
#include "grid/KeitouMeisaiRules.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

namespace {

using namespace shelltest;

class TypicalRequest : public MainWindowTest
{
protected:
    // A new table-type project made through the new-project dialog, with two
    // systems registered in the system registration dialog as a user types
    // them, and a duct row typed into system 1.
    void makeProjectAsTheUserDoes()
    {
        ini().setBukkenEditTypeID(2);
        answerNewProjectDialog([](frmファイルのプロパティ &d) {
            d.txtTitle->setText(QStringLiteral("ビルA 空調"));
            d.txtMaker->setText(QStringLiteral("設計太郎"));
            d.optAturyokuTani[1]->setChecked(true);
        });
        form->mnuFileNew_Click();
        b = gBukkenData;
        ASSERT_NE(b, nullptr);

        QTimer::singleShot(0, [this] {
            auto *dialog = dynamic_cast<frmKeitou *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr) << "the system registration dialog is not shown";
            QApplication::setActiveWindow(dialog);
            QCoreApplication::processEvents();
            spread::Spread *main = grid;
            grid = dialog->ssKeitou;
            scrollHomeFirst = false;
            enter(1, 1, QStringLiteral("送風系統"));
            enter(3, 1, QStringLiteral("20"));
            enter(4, 1, QStringLiteral("10"));
            enter(1, 2, QStringLiteral("排気系統"));
            enter(3, 2, QStringLiteral("25"));
            enter(4, 2, QStringLiteral("5"));
            grid = main;
            scrollHomeFirst = true;
            dialog->close();
        });
        form->mnuToolKeitouTouroku_Click();
        form->activateWindow();
        QApplication::setActiveWindow(form);
        QCoreApplication::processEvents();
        selectSystem(0);
        typeDuctRow(1, QStringLiteral("1000"), QStringLiteral("400"), QStringLiteral("300"),
                    QStringLiteral("10"));
    }
};

// Without this, the name, author or options chosen for a new project, the
// systems of the registration dialog or the typed rows could be lost on the
// way to the file.
TEST_F(TypicalRequest, NameAuthorOptionsSystemsAndRowsReachTheFileAndComeBack)
{
    makeProjectAsTheUserDoes();
    EXPECT_EQ(form->cmbKeitou->count(), 2);
    EXPECT_EQ(b->KeitouSuu(), 2);
    // The resistance typed in mmH2O is kept in Pa.
    EXPECT_DOUBLE_EQ(b->KuuchoukiTeikou(1), 98.1);
    ASSERT_GT(b->Teikou(1, 1), 0);

    const QString path = docs + QStringLiteral("ビルA.zel");
    script->expect(ui::Answer::save(path));
    form->mnuFileSaveAs_Click();
    EXPECT_FALSE(b->Changed());
    const double teikou = b->Teikou(1, 1);
    // The window holds the file open; once it lets go, the file is read.
    frmMain::unload();

    clsBukkenData stored;
    modPublic::DocumentFolder = docs;
    ASSERT_FALSE(stored.FileOpen(QStringLiteral("ビルA.zel"), true, QString()));
    EXPECT_EQ(stored.BukkenName(), QStringLiteral("ビルA 空調"));
    EXPECT_EQ(stored.Maker(), QStringLiteral("設計太郎"));
    EXPECT_EQ(stored.EditTypeID(), 2);
    EXPECT_EQ(stored.AturyokuTaniBangou(), 1);
    EXPECT_EQ(stored.KancyouTaniBangou(), 0);
    EXPECT_EQ(stored.KeitouSuu(), 2);
    EXPECT_EQ(stored.KeitouMei(2), QStringLiteral("排気系統"));
    EXPECT_DOUBLE_EQ(stored.KazeOndo(2), 25.0);
    EXPECT_EQ(stored.Fuuryou(1, 1), 1000);
    EXPECT_EQ(stored.Kancyou(1, 1), 10000);
    EXPECT_DOUBLE_EQ(stored.Teikou(1, 1), teikou);
    bool saved = false;
    stored.FileClose(false, true, true, QString(), saved);
    EXPECT_EQ(ini().MakerName(), QStringLiteral("設計太郎"));
}

// Without this, the grid kept showing lengths or pressures in the old unit
// after File > Properties changed it, until the user moved to another system.
TEST_F(TypicalRequest, AUnitChangedInThePropertiesRedisplaysTheGridInTheNewUnit)
{
    makeProjectAsTheUserDoes();
    const double teikou = b->Teikou(1, 1);
    EXPECT_EQ(cell(C::Kancyou, 1), frmMainGrid::KancyouText(10000, false, 0));
    EXPECT_EQ(cell(C::Teikou, 1), frmMainGrid::TeikouText(teikou, 1));

    const struct
    {
        const char *name;
        int32_t length;
        int32_t pressure;
    } cases[] = {{"length in mm", 1, 1}, {"pressure in Pa", 1, 0}, {"both back", 0, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTimer::singleShot(0, [&c] {
            auto *dialog = dynamic_cast<frmファイルのプロパティ *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr) << "the properties dialog is not shown";
            dialog->optKancyouTani[size_t(c.length)]->setChecked(true);
            dialog->optAturyokuTani[size_t(c.pressure)]->setChecked(true);
            dialog->cmdClose->click();
        });
        form->mnuFileProperty_Click();
        EXPECT_EQ(b->KancyouTaniBangou(), c.length);
        EXPECT_EQ(b->AturyokuTaniBangou(), c.pressure);
        EXPECT_EQ(cell(C::Kancyou, 1), frmMainGrid::KancyouText(10000, false, c.length));
        EXPECT_EQ(cell(C::Teikou, 1), frmMainGrid::TeikouText(b->Teikou(1, 1), c.pressure));
        EXPECT_EQ(form->txtTeikouKei->text(),
                  frmMainGrid::KeitouTeikouKeiText(b->KeitouTeikouKei(1), c.pressure));
        EXPECT_NEAR(b->Teikou(1, 1), teikou, 1e-9) << "a unit changes no result";
    }
}

} // namespace
