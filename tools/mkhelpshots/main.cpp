// mkhelpshots: the pictures of the help, taken of the real windows on the
// offscreen platform, so that they always show the windows as they are.
//
//   mkhelpshots <program folder> <output folder>
//
// It makes a small table-type project as a user would (File > New, two
// systems in the system registration dialog, a few rows typed into the
// grid) in a private home folder, and saves each window as a PNG file of the
// output folder. Nothing of the user's own settings is read or written.
#include "dialogs/FilePropertiesDialog.h"
#include "dialogs/frmKeitou.h"
#include "fitting/frmKyokubuTeikouSettei.h"
#include "foundation/clsINIFile.h"
#include "foundation/modStartup.h"
#include "platform/spread/Spread.h"
#include "platform/ui/AnswerScript.h"
#include "platform/ui/Application.h"
#include "platform/ui/MsgBox.h"
#include "platform/win32/Registry.h"
#include "project/clsBukkenData.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

int g_failures = 0;

void fail(const QString &message)
{
    ++g_failures;
    std::fprintf(stderr, "mkhelpshots: %s\n", qPrintable(message));
}

void save(QWidget *window, const QString &path)
{
    QCoreApplication::processEvents();
    if (!window->grab().save(path, "PNG"))
        fail(QStringLiteral("cannot write ") + path);
}

// Types into a shown grid as a user does: a click on the cell, the text key
// by key, then a key that leaves the cell.
class GridTyping
{
public:
    explicit GridTyping(spread::Spread *grid) : m_grid(grid) {}

    void click(int32_t col, int32_t row)
    {
        int32_t x = 0, y = 0, w = 0, h = 0;
        m_grid->setLeftCol(1);
        if (!m_grid->GetCellPos(col, row, x, y, w, h)) {
            fail(QStringLiteral("no cell %1,%2").arg(col).arg(row));
            return;
        }
        QWidget *viewport = m_grid->view()->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, viewport->mapFrom(m_grid, QPoint(x + w / 2, y + h / 2)));
    }

    void enter(int32_t col, int32_t row, const QString &text, Qt::Key leave = Qt::Key_Return)
    {
        click(col, row);
        for (const QChar ch : text) {
            if (ch.unicode() < 128) {
                QTest::keyClicks(focused(), QString(ch));
                continue;
            }
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(focused(), &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(focused(), &release);
        }
        QTest::keyClick(focused(), leave);
    }

private:
    QWidget *focused() const
    {
        QWidget *widget = QApplication::focusWidget();
        return widget ? widget : m_grid->view();
    }
    spread::Spread *m_grid;
};

// Runs `inside` once the modal dialog that `open` shows is up.
template <typename Dialog> void whileShown(const std::function<void()> &open, const std::function<void(Dialog &)> &inside)
{
    QTimer::singleShot(0, [inside] {
        auto *dialog = dynamic_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            fail(QStringLiteral("a dialog did not open"));
            if (QWidget *other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        QApplication::setActiveWindow(dialog);
        QCoreApplication::processEvents();
        inside(*dialog);
    });
    open();
}

void activate(QWidget *window)
{
    window->activateWindow();
    QApplication::setActiveWindow(window);
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkhelpshots <program folder> <output folder>\n");
        return 2;
    }
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    ::setenv("HOME", qPrintable(home.path()), 1);
    ::setenv("XDG_CONFIG_HOME", qPrintable(home.path() + QStringLiteral("/.config")), 1);
    ::setenv("XDG_DATA_HOME", qPrintable(home.path() + QStringLiteral("/.local/share")), 1);
    ::setenv("LANG", "ja_JP.UTF-8", 1);
    ::setenv("LC_ALL", "ja_JP.UTF-8", 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

    ui::Application app(argc, argv);
    QApplication::setApplicationName(modMain::AppTitle());
    // A question nobody scripted takes its default answer; it is only
    // reported, since the pictures are still right.
    ui::installMsgBox();
    ui::script::setFailureHandler(
        [](const QString &message) { std::fprintf(stderr, "mkhelpshots: %s\n", qPrintable(message)); });

    const QString programFolder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + QLatin1Char('/');
    const QString output = QDir(QString::fromLocal8Bit(argv[2])).absolutePath() + QLatin1Char('/');
    QDir().mkpath(output);

    // The installation's registry part names the picture folders of the
    // build; a copy of it, so that the build's own stays untouched.
    const QString machine = home.path() + QStringLiteral("/machine.reg");
    QFile::copy(programFolder + QStringLiteral("machine.reg"), machine);
    win32::setHivePath(win32::HKEY_LOCAL_MACHINE, machine);
    modMain::InstallProjectServices();
    modStartup::Start(programFolder);
    clsINIFile().setBukkenEditTypeID(2);

    frmMain *form = frmMain::instance();
    form->show();
    form->Form_FirstActivate();
    form->resize(1100, 560);
    activate(form);

    whileShown<frmファイルのプロパティ>([form] { form->mnuFileNew_Click(); }, [](frmファイルのプロパティ &d) {
        d.txtTitle->setText(QStringLiteral("サンプルビル 空調設備"));
        d.txtMaker->setText(QStringLiteral("設計部"));
        d.cmdClose->click();
    });
    activate(form);

    whileShown<frmKeitou>([form] { form->mnuToolKeitouTouroku_Click(); }, [output](frmKeitou &d) {
        d.resize(660, 300);
        GridTyping grid(d.ssKeitou);
        grid.enter(1, 1, QStringLiteral("SA-1"));
        grid.enter(3, 1, QStringLiteral("16"));
        grid.enter(4, 1, QStringLiteral("250"));
        grid.enter(1, 2, QStringLiteral("RA-1"));
        grid.enter(3, 2, QStringLiteral("26"));
        grid.enter(4, 2, QStringLiteral("0"));
        save(&d, output + QStringLiteral("keitou.png"));
        d.close();
    });
    activate(form);
    form->cmbKeitou->setCurrentIndex(0);
    Q_EMIT form->cmbKeitou->activated(0);
    QCoreApplication::processEvents();

    // Supply air: a duct, a vaned elbow, a duct, a damper and a duct. The
    // fittings take the air volume and the size from the duct before them.
    GridTyping grid(form->ssKeitouMeisai);
    constexpr int32_t Type = 4, Fuuryou = 7, Haba = 10, Takasa = 11, Kancyou = 15;
    grid.enter(Type, 1, QStringLiteral("1"), Qt::Key_Down);
    grid.enter(Fuuryou, 1, QStringLiteral("3600"));
    grid.enter(Haba, 1, QStringLiteral("600"));
    grid.enter(Takasa, 1, QStringLiteral("300"));
    grid.enter(Kancyou, 1, QStringLiteral("12"));
    grid.enter(Type, 2, QStringLiteral("7"), Qt::Key_Down);
    grid.enter(Type, 3, QStringLiteral("1"), Qt::Key_Down);
    grid.enter(Kancyou, 3, QStringLiteral("8.5"));
    grid.enter(Type, 4, QStringLiteral("65"), Qt::Key_Down);
    grid.enter(Type, 5, QStringLiteral("1"), Qt::Key_Down);
    grid.enter(Kancyou, 5, QStringLiteral("4"));
    grid.click(Type, 2);
    save(form, output + QStringLiteral("main.png"));

    whileShown<frmKyokubuTeikouSettei>([form] { form->ShowKyokubuTeikouSettei(); },
                                       [output](frmKyokubuTeikouSettei &d) {
                                           save(&d, output + QStringLiteral("fitting.png"));
                                           d.cmdCancel->click();
                                       });

    // The project is thrown away: nothing is saved.
    gBukkenData->setChanged(false);
    frmMain::unload();
    return g_failures == 0 ? 0 : 1;
}
