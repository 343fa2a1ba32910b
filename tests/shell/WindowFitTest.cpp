// Every window fits the work area of its screen as it is shown, whatever
// placement the settings file holds for it, and the placement stored back
// is the user's: a size cut to fit a smaller screen is not stored in place
// of the stored one, and a damaged one is not stored back.
#include "ShellFixture.h"
#include "StartedProgram.h"

#include "common/WindowWalker.h"
#include "common/XDesktop.h"
#include "drawing/editor/frmCanvasMain.h"
#include "platform/win32/Profile.h"
#include "shell/HelpContents.h"

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QDir>
#include <QLayout>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <memory>
#include <optional>

namespace {

QRect workArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The size of the placement stored in `section` (none when none is).
QSize storedSize(const QString &section)
{
    return clsINIFile().ReadWindowPlacement(section, {}).rect.size();
}

void store(const QString &section, const QString &placement)
{
    ASSERT_TRUE(win32::WritePrivateProfileString(section, QStringLiteral("Window"), placement,
                                                 modPublic::IniFilePath));
}

class MainWindowSize : public ShellFixture
{
};

// Without this, a main window started on a screen smaller than its stored
// size wrote the size it was cut to back at closing: a 3000×2000 window
// stayed 800×600 for good, also on the large screen again. The stored size
// comes back unless the user resized the window; a size no screen has (a
// damaged value) is not stored back.
TEST_F(MainWindowSize, AStoredSizeCutToTheScreenIsStoredBackUnlessTheUserResized)
{
    const QRect work = workArea();
    ASSERT_LT(work.width(), 3000);
    struct Case
    {
        const char *name;
        QString stored;
        std::optional<QSize> resizedTo;
        QSize expected;
    };
    const Case cases[] = {
        {"larger screen's size, not resized", QStringLiteral("10,10,3000,2000,0"), std::nullopt,
         QSize(3000, 2000)},
        {"larger screen's size, maximised", QStringLiteral("10,10,3000,2000,2"), std::nullopt,
         QSize(3000, 2000)},
        {"larger screen's size, resized", QStringLiteral("10,10,3000,2000,0"), QSize(640, 480),
         QSize(640, 480)},
        {"damaged size", QStringLiteral("7680,4320,20000,20000,0"), std::nullopt, work.size()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frmMain::unload();
        store(QStringLiteral("Main"), c.stored);
        frmMain *w = window();
        QCoreApplication::processEvents();
        EXPECT_TRUE(work.contains(w->frameGeometry()));
        if (c.resizedTo) {
            w->resize(*c.resizedTo);
            QCoreApplication::processEvents();
        }
        frmMain::unload();
        const QSize stored = storedSize(QStringLiteral("Main"));
        if (c.expected == work.size())
            EXPECT_TRUE(stored.width() <= work.width() && stored.height() <= work.height())
                << stored.width() << "x" << stored.height();
        else
            EXPECT_EQ(stored, c.expected) << stored.width() << "x" << stored.height();
    }
}

class EditorDialogPlacement : public testsupport::WindowWalk
{
};

// Without this, the drawing editor's option and dimension dialogs took a
// size stored for them (20000×20000 cut to the screen) although their
// frame is fixed: shown at the size of the screen, with the frame beyond
// it, and that size stored back, so it came at every opening. They show at
// the size their layout asks for, inside the work area with every button
// whole, and store back that size.
TEST_F(EditorDialogPlacement, TheEditorsFixedDialogsTakeNoStoredSizeAndStoreNoneBack)
{
    const QStringList sections = {QStringLiteral("CanvasOption"), QStringLiteral("CanvasDuctSizeDspOption")};
    for (const QString &section : sections)
        store(section, QStringLiteral("7680,4320,20000,20000,0"));
    const QRect work = workArea();
    QStringList seen;
    QMap<QString, QSize> shown;
    walk(
        [&](const QString &name, QWidget *window) {
            ASSERT_NE(window, nullptr);
            seen << name;
            SCOPED_TRACE(name.toStdString());
            const QSize own = window->layout()->totalSizeHint();
            EXPECT_LE(window->width(), own.width());
            EXPECT_LE(window->height(), own.height());
            EXPECT_TRUE(work.contains(window->frameGeometry()));
            const auto buttons = window->findChildren<QAbstractButton *>();
            for (const QAbstractButton *button : buttons) {
                if (!button->isVisibleTo(window))
                    continue;
                const QRect at(button->mapTo(window, QPoint()), button->size());
                EXPECT_TRUE(window->rect().contains(at)) << button->text().toStdString();
            }
            shown[window->objectName().mid(3)] = window->size();
        },
        {QStringLiteral("drawing options"), QStringLiteral("dimension options")});
    ASSERT_EQ(seen.size(), 2);
    for (const QString &section : sections) {
        SCOPED_TRACE(section.toStdString());
        EXPECT_EQ(storedSize(section), shown.value(section));
    }
}

} // namespace

namespace {

using shelltest::StartedProgram;

// An X display (800×600 unless told) with a window manager that frames the
// windows, and what the window helper tells and does there.
class FramedDesktop
{
public:
    explicit FramedDesktop(QSize size = QSize(800, 600)) : m_desktop(size)
    {
        if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
            m_lacking = QStringLiteral("python3 is not installed");
    }
    ~FramedDesktop()
    {
        m_panel.kill();
        m_panel.waitForFinished(30000);
    }
    FramedDesktop(const FramedDesktop &) = delete;
    FramedDesktop &operator=(const FramedDesktop &) = delete;

    // Empty when the desktop runs; else what it lacks.
    const QString &lacking() const { return m_desktop.lacking().isEmpty() ? m_lacking : m_desktop.lacking(); }
    const QString &display() const { return m_desktop.display(); }
    QProcessEnvironment environment() const { return m_desktop.environment(); }

    // What the window helper answers (tests/shell/x11windows.py).
    QString ask(const QStringList &arguments) const
    {
        QProcess helper;
        helper.setProcessEnvironment(environment());
        helper.start(QStringLiteral("python3"),
                     QStringList{testsupport::sourceDir() + QStringLiteral("/tests/shell/x11windows.py")} +
                         arguments);
        helper.waitForFinished(30000);
        return QString::fromUtf8(helper.readAllStandardOutput()).trimmed();
    }

    // Puts a panel of `height` pixels along the bottom of the screen, as a
    // desktop's task bar; true once the work area leaves it out.
    bool addPanel(int height)
    {
        const QString full = ask({QStringLiteral("workarea")});
        m_panel.setProcessEnvironment(environment());
        m_panel.start(QStringLiteral("python3"),
                      {testsupport::sourceDir() + QStringLiteral("/tests/shell/x11windows.py"),
                       QStringLiteral("panel"), QString::number(height)});
        const auto work = [this] { return ask({QStringLiteral("workarea")}); };
        return StartedProgram::eventually([&] { return work() != full; }, true);
    }

    // The work area of the screen.
    QRect workArea() const
    {
        const QStringList r = ask({QStringLiteral("workarea")}).split(QLatin1Char(' '));
        return r.size() == 4 ? QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt()) : QRect();
    }

    // The inside (without the frame) of the window titled `title`.
    std::optional<QRect> inside(const QString &title) const
    {
        const QStringList r = ask({QStringLiteral("inside"), title}).split(QLatin1Char(' '));
        if (r.size() != 4)
            return std::nullopt;
        return QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt());
    }

    // The outer frame of the window titled `title` and whether it is
    // maximised; nothing while there is no such window.
    std::optional<std::pair<QRect, bool>> frame(const QString &title) const
    {
        const QStringList f = ask({QStringLiteral("frame"), title}).split(QLatin1Char(' '));
        if (f.size() != 5)
            return std::nullopt;
        return std::make_pair(QRect(f[0].toInt(), f[1].toInt(), f[2].toInt(), f[3].toInt()),
                              f[4] == QStringLiteral("1"));
    }

private:
    testsupport::XDesktop m_desktop;
    QProcess m_panel;
    QString m_lacking;
};

class FramedMainWindow : public ShellFixture
{
protected:
    // Starts the program on the desktop's display.
    void startOn(const FramedDesktop &desktop, std::optional<StartedProgram> &program,
                 const QStringList &arguments = {})
    {
        const QByteArray display = desktop.display().toLocal8Bit();
        const QByteArray xcb("xcb");
        ScopedEnv onDisplay("DISPLAY", &display);
        ScopedEnv platform("QT_QPA_PLATFORM", &xcb);
        program.emplace(programFolder, arguments);
    }
};

std::string describe(const std::optional<std::pair<QRect, bool>> &f)
{
    if (!f)
        return "no window";
    return QStringLiteral("%1,%2 %3x%4%5")
        .arg(f->first.x())
        .arg(f->first.y())
        .arg(f->first.width())
        .arg(f->first.height())
        .arg(f->second ? QStringLiteral(" maximised") : QString())
        .toStdString();
}

// Without this, a window maximised and given back its normal size by the
// window manager (its title button, its menu) came back covering the whole
// work area, or at its size moved into the corner, and that was stored: the
// program fitted the window again at every size the window manager passed
// through while it put the window back, for five seconds, and so also undid
// a move the user made then; and a program too busy to hear of the window
// given back before the user moved it pulled it back into the screen. The
// window comes back where it was; a move right after it stays, even partly
// off the screen; both are stored.
TEST_F(FramedMainWindow, AWindowGivenBackFromMaximisedIsWhereTheUserPutIt)
{
    struct Case
    {
        const char *name;
        QSize screen;
        QRect stored;
    };
    const Case cases[] = {
        {"large screen", QSize(1600, 1000), QRect(100, 100, 1000, 700)},
        {"small screen", QSize(800, 600), QRect(100, 100, 600, 400)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FramedDesktop desktop(c.screen);
        if (!desktop.lacking().isEmpty())
            GTEST_SKIP() << desktop.lacking().toStdString();
        store(QStringLiteral("Main"), QStringLiteral("%1,%2,%3,%4,0")
                                          .arg(c.stored.x())
                                          .arg(c.stored.y())
                                          .arg(c.stored.width())
                                          .arg(c.stored.height()));
        std::optional<StartedProgram> program;
        startOn(desktop, program);
        const QString title = modMain::AppTitle();
        const auto frame = [&] { return desktop.frame(title); };
        // Shown with its frame around the stored size (not yet framed, the
        // window is no larger than that; the splash, of the same title, is
        // smaller).
        const auto shown = [&] {
            const auto f = frame();
            return f && f->first.width() > c.stored.width() && f->first.height() > c.stored.height();
        };
        ASSERT_TRUE(StartedProgram::eventually(shown, true)) << program->output().toStdString();
        const QRect normal = frame()->first;
        const QPoint inside = c.stored.topLeft() - normal.topLeft();
        desktop.ask({QStringLiteral("maximize"), title});
        const auto maximised = [&] {
            const auto f = frame();
            return f && f->second;
        };
        ASSERT_TRUE(StartedProgram::eventually(maximised, true)) << describe(frame());
        // The program has taken in that it is maximised; then it is too busy
        // to run while the window manager gives the window back and the user
        // moves it, so that it hears of both at once.
        const auto answers = [&] {
            return desktop.ask({QStringLiteral("ping"), title}) == QStringLiteral("1");
        };
        ASSERT_TRUE(StartedProgram::eventually(answers, true));
        ASSERT_TRUE(program->stopHere());
        desktop.ask({QStringLiteral("restore"), title});
        const std::optional<std::pair<QRect, bool>> back(std::make_pair(normal, false));
        ASSERT_EQ(StartedProgram::eventually(frame, back), back) << describe(frame());
        const QPoint moved(-normal.width() / 3, 50);
        desktop.ask({QStringLiteral("move"), title, QString::number(moved.x()), QString::number(moved.y())});
        const auto at = [&] {
            const auto f = frame();
            return f ? f->first.topLeft() : QPoint();
        };
        ASSERT_EQ(StartedProgram::eventually(at, moved), moved) << describe(frame());
        program->resume();
        ASSERT_TRUE(StartedProgram::eventually(answers, true));
        ASSERT_EQ(at(), moved) << describe(frame());
        desktop.ask({QStringLiteral("close"), title});
        ASSERT_TRUE(program->ends()) << program->output().toStdString();
        const clsINIFile::WindowPlacement p = clsINIFile().ReadWindowPlacement(QStringLiteral("Main"), {});
        EXPECT_EQ(p.rect, QRect(moved + inside, c.stored.size()))
            << p.rect.x() << "," << p.rect.y() << " " << p.rect.width() << "x" << p.rect.height();
        EXPECT_EQ(p.state, 0);
    }
}

// Without this, `[Main] Window=7680,4320,20000,20000,2` at 800×600 started
// maximised, but the size it was given back by the window manager was the
// work area less no frame (the window had none when it was placed): the
// frame was 802×625 at -1,-20, the title bar and its buttons off the screen.
// Given back its normal size, the whole window with its frame lies in the
// screen.
TEST_F(FramedMainWindow, AMaximisedWindowGivenBackItsNormalSizeHasItsWholeFrameOnTheScreen)
{
    FramedDesktop desktop;
    if (!desktop.lacking().isEmpty())
        GTEST_SKIP() << desktop.lacking().toStdString();
    frmMain::unload();
    store(QStringLiteral("Main"), QStringLiteral("7680,4320,20000,20000,2"));
    const QRect screen(0, 0, 800, 600);
    std::optional<StartedProgram> program;
    startOn(desktop, program);
    const QString title = modMain::AppTitle();
    const auto maximised = [&] {
        const auto f = desktop.frame(title);
        return f ? std::optional<bool>(f->second) : std::nullopt;
    };
    ASSERT_EQ(StartedProgram::eventually(maximised, std::optional<bool>(true)), std::optional<bool>(true))
        << program->output().toStdString();
    desktop.ask({QStringLiteral("restore"), title});
    // The frame settles inside the screen; what it was last is told.
    const auto inside = [&] {
        const auto f = desktop.frame(title);
        return f && !f->second && screen.contains(f->first);
    };
    EXPECT_TRUE(StartedProgram::eventually(inside, true)) << describe(desktop.frame(title));
}

// Without this, a window stored maximised with a normal rectangle beyond
// the screen (`[Help] Window=300,200,1000,700,2` at 800×600) was moved
// into the work area after it was made maximised, and Qt took the move for
// a return to the normal state: the help window opened in its normal state
// in most starts, and closed maximised it stored the maximised rectangle as
// its normal one. The main window and the help, stored so, open maximised
// and store back the normal rectangle they were given.
TEST_F(FramedMainWindow, AWindowStoredMaximisedOpensMaximisedAndStoresItsNormalRectangleBack)
{
    FramedDesktop desktop;
    if (!desktop.lacking().isEmpty())
        GTEST_SKIP() << desktop.lacking().toStdString();
    const QString stored = QStringLiteral("300,200,1000,700,2");
    const QStringList sections = {QStringLiteral("Main"), QStringLiteral("Help")};
    for (const QString &section : sections)
        store(section, stored);
    HelpContents contents;
    ASSERT_TRUE(contents.load(programFolder + QStringLiteral("help/")));
    const QString help = contents.title();
    const QString title = modMain::AppTitle();
    std::optional<StartedProgram> program;
    startOn(desktop, program);
    // Maximised, once the program has read all the window manager told it.
    const auto maximised = [&](const QString &window) {
        if (desktop.ask({QStringLiteral("ping"), window}) != QStringLiteral("1"))
            return false;
        const auto f = desktop.frame(window);
        return f && f->second;
    };
    ASSERT_TRUE(StartedProgram::eventually([&] { return maximised(title); }, true))
        << describe(desktop.frame(title)) << program->output().toStdString();
    // Asked with F1 from the main window.
    desktop.ask({QStringLiteral("keys"), title, QStringLiteral("F1")});
    ASSERT_TRUE(StartedProgram::eventually([&] { return desktop.frame(help).has_value(); }, true))
        << program->output().toStdString();
    EXPECT_TRUE(StartedProgram::eventually([&] { return maximised(help); }, true))
        << describe(desktop.frame(help));
    for (const QString &window : {help, title}) {
        desktop.ask({QStringLiteral("close"), window});
        ASSERT_FALSE(StartedProgram::eventually([&] { return desktop.frame(window).has_value(); }, false))
            << describe(desktop.frame(window));
    }
    ASSERT_TRUE(program->ends()) << program->output().toStdString();
    for (const QString &section : sections) {
        SCOPED_TRACE(section.toStdString());
        const clsINIFile::WindowPlacement p = clsINIFile().ReadWindowPlacement(section, {});
        EXPECT_EQ(FormPlacement::ToText(p).toStdString(), stored.toStdString());
    }
}

// Without this, the help stored maximised with a normal rectangle larger
// than the screen (`[Help] Window=0,0,2000,1500,2`), asked with F1 from the
// maximised main window and given back its normal size by the window
// manager, came back with its frame 802×606 at -1,-1 on an 800×600 screen,
// and beyond the screen at 1024×768 and 1600×1000 too: its normal rectangle
// had been fitted with the frame of the maximised main window, which has no
// borders, so it was as large as the maximised help, and the program heard
// of no change to fit. The drawing editor, opened over the maximised main
// window, did the same. The main window, the help and the editor, each
// stored so, come back with the whole frame in the work area.
TEST_F(FramedMainWindow, AWindowStoredMaximisedLargerThanTheScreenIsGivenBackInsideTheWorkArea)
{
    // A drawing-type project of one system, for the editor.
    ini().setBukkenEditTypeID(1);
    answerNewProjectDialog();
    window()->mnuFileNew_Click();
    gBukkenData->setKeitouMei(1, QStringLiteral("系統A"));
    const QString project = docs + QStringLiteral("drawing.zel");
    script->expect(ui::Answer::save(project));
    window()->mnuFileSaveAs_Click();
    frmCanvasMain::unload();
    frmMain::unload();
    HelpContents contents;
    ASSERT_TRUE(contents.load(programFolder + QStringLiteral("help/")));
    const QString help = contents.title();
    const QString title = modMain::AppTitle();
    const QString withProject = QStringLiteral("drawing.zel - ") + title;
    const QString editor = QStringLiteral("アイソメ図作成");

    const QSize screens[] = {QSize(800, 600), QSize(1024, 768), QSize(1600, 1000)};
    for (const QSize &screen : screens) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height()).toStdString());
        FramedDesktop desktop(screen);
        if (!desktop.lacking().isEmpty())
            GTEST_SKIP() << desktop.lacking().toStdString();
        for (const char *section : {"Main", "CanvasMain", "Help"})
            store(QString::fromLatin1(section), QStringLiteral("0,0,2000,1500,2"));
        std::optional<StartedProgram> program;
        startOn(desktop, program);
        const QRect work = desktop.workArea();
        ASSERT_EQ(work, QRect(QPoint(), screen));
        // Maximised, once the program has read all the window manager told it.
        const auto maximised = [&](const QString &window) {
            if (desktop.ask({QStringLiteral("ping"), window}) != QStringLiteral("1"))
                return false;
            const auto f = desktop.frame(window);
            return f && f->second;
        };
        const auto opensMaximised = [&](const QString &window) {
            return StartedProgram::eventually([&] { return maximised(window); }, true);
        };
        // Given back its normal size by the window manager, the window
        // settles with its whole frame in the work area, and stays there
        // once the program has taken in all the window manager told it.
        const auto givenBackInside = [&](const QString &window) {
            SCOPED_TRACE(window.toStdString());
            desktop.ask({QStringLiteral("restore"), window});
            const auto inside = [&] {
                const auto f = desktop.frame(window);
                return f && !f->second && work.contains(f->first);
            };
            EXPECT_TRUE(StartedProgram::eventually(inside, true)) << describe(desktop.frame(window));
            ASSERT_EQ(desktop.ask({QStringLiteral("ping"), window}), QStringLiteral("1"));
            EXPECT_TRUE(inside()) << describe(desktop.frame(window));
        };
        const auto closes = [&](const QString &window) {
            desktop.ask({QStringLiteral("close"), window});
            return !StartedProgram::eventually([&] { return desktop.frame(window).has_value(); }, false);
        };

        ASSERT_TRUE(opensMaximised(title))
            << describe(desktop.frame(title)) << program->output().toStdString();
        // Asked with F1 from the maximised main window.
        desktop.ask({QStringLiteral("keys"), title, QStringLiteral("F1")});
        ASSERT_TRUE(opensMaximised(help)) << describe(desktop.frame(help)) << program->output().toStdString();
        givenBackInside(help);
        ASSERT_TRUE(closes(help)) << describe(desktop.frame(help));

        // The project handed over by a second start; the editor opens by
        // itself on its system without rows while the main window is
        // active, else from the menu.
        StartedProgram second(programFolder, {project});
        ASSERT_TRUE(second.ends()) << second.output().toStdString();
        ASSERT_TRUE(opensMaximised(withProject)) << program->output().toStdString();
        if (!desktop.frame(editor))
            desktop.ask(
                {QStringLiteral("keys"), withProject, QStringLiteral("Alt_L+t"), QStringLiteral("a")});
        ASSERT_TRUE(opensMaximised(editor))
            << describe(desktop.frame(editor)) << program->output().toStdString();
        givenBackInside(editor);
        ASSERT_TRUE(closes(editor)) << describe(desktop.frame(editor));

        givenBackInside(withProject);
        ASSERT_TRUE(closes(withProject)) << describe(desktop.frame(withProject));
        ASSERT_TRUE(program->ends()) << program->output().toStdString();
    }
}

// Without this, the new-project dialog (fixed, 450×569) at 800×600 with a
// panel of 40 pixels stood at the top of the work area with its bottom, and
// the row of 新規作成 and キャンセル, below the work area, under the panel. It
// is placed so that its bottom, with the buttons, is inside the work area.
TEST_F(FramedMainWindow, AFixedDialogTallerThanTheWorkAreaShowsItsButtons)
{
    FramedDesktop desktop;
    if (!desktop.lacking().isEmpty())
        GTEST_SKIP() << desktop.lacking().toStdString();
    ASSERT_TRUE(desktop.addPanel(40));
    const QRect work = desktop.workArea();
    ASSERT_EQ(work, QRect(0, 0, 800, 560));
    store(QStringLiteral("Main"), QStringLiteral("100,100,600,400,0"));
    std::optional<StartedProgram> program;
    startOn(desktop, program);
    const QString title = modMain::AppTitle();
    const auto framed = [&] {
        const auto f = desktop.frame(title);
        return f && f->first.width() > 600 && f->first.height() > 400;
    };
    ASSERT_TRUE(StartedProgram::eventually(framed, true)) << program->output().toStdString();
    // File > New.
    desktop.ask({QStringLiteral("keys"), title, QStringLiteral("Alt_L+f"), QStringLiteral("n")});
    const QString dialog = QStringLiteral("ファイルの新規作成");
    const auto shown = [&] {
        const auto f = desktop.frame(dialog);
        const auto i = desktop.inside(dialog);
        return f && i && f->first.height() > i->height();
    };
    ASSERT_TRUE(StartedProgram::eventually(shown, true)) << program->output().toStdString();
    ASSERT_GT(desktop.frame(dialog)->first.height(), work.height());
    const auto bottomInside = [&] {
        const auto i = desktop.inside(dialog);
        return i && i->bottom() <= work.bottom() && i->left() >= work.left() && i->right() <= work.right();
    };
    EXPECT_TRUE(StartedProgram::eventually(bottomInside, true)) << describe(desktop.frame(dialog));
}

} // namespace
