// The windows while a settings write waits for the lock another window of
// the program holds: they are painted, and nothing else of the program runs
// inside the write; and what the screen shows meanwhile, on an X display.
#include "platform/ui/waitscreen/WaitScreen.h"

#include "platform/win32/LastError.h"
#include "platform/win32/Profile.h"

#include "common/TestSupport.h"
#include "common/XDesktop.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMetaObject>
#include <QPaintEvent>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// A window that notes its paints, the pointer shown over it as it is
// painted, and the keys it is given. Painted while the write waits, it lets
// the lock go, as a stopped window does when it is continued: the write
// then goes on and ends.
class Window : public QWidget
{
public:
    int lock = -1;
    bool writing = false;
    int paintsWhileWriting = 0;
    std::optional<Qt::CursorShape> pointerWhileWriting;
    QStringList ran;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), Qt::white);
        if (writing && paintsWhileWriting++ == 0) {
            if (const QCursor *pointer = QApplication::overrideCursor())
                pointerWhileWriting = pointer->shape();
            ::flock(lock, LOCK_UN);
        }
    }
    void keyPressEvent(QKeyEvent *) override { ran << QStringLiteral("key"); }
};

} // namespace

// Without this, a settings write waited up to five seconds on the window
// thread for the lock of a stopped or busy window, and no window painted
// meanwhile: a window changed or uncovered stayed as it was (a start with a
// project showed an unpainted window for 40 s). The wait paints the shown
// windows; yet no key, queued call or timer due before the write runs
// inside it (the hand-over of a file from another start is one of those),
// since the write is half-way through its action: they run once the action
// has ended. The pointer stayed an arrow through a wait of a minute, and
// nothing told the user that the program waited: the wait pointer shows
// while the wait lasts, and goes with it.
TEST(PaintingWhileWaiting, ASettingsWriteWaitingForTheLockPaintsTheWindowsShowsTheWaitAndRunsNothingElse)
{
    const QString ini =
        testsupport::makeTempFolder(QStringLiteral("painting-while-waiting")) + QStringLiteral("Zel.ini");
    Window window;
    window.lock = ::open(QFile::encodeName(ini + QStringLiteral(".lock")).constData(),
                         O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(window.lock, 0);
    ASSERT_EQ(::flock(window.lock, LOCK_EX), 0);
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QTimer::singleShot(0, &window, [&] { window.ran << QStringLiteral("singleShot"); });
    QMetaObject::invokeMethod(
        &window, [&] { window.ran << QStringLiteral("queued"); }, Qt::QueuedConnection);
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        window.ran << QStringLiteral("timer");
        timer.stop();
    });
    timer.start(1);
    QCoreApplication::postEvent(
        &window, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    window.update();

    window.writing = true;
    const bool written = win32::WritePrivateProfileString(QStringLiteral("Main"), QStringLiteral("MakerName"),
                                                          QStringLiteral("設計部"), ini);
    window.writing = false;
    const uint32_t error = win32::GetLastError();
    EXPECT_GT(window.paintsWhileWriting, 0);
    EXPECT_EQ(window.pointerWhileWriting, std::optional(Qt::WaitCursor));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait pointer stays after the wait";
    EXPECT_TRUE(written) << "error " << error;
    EXPECT_EQ(window.ran.join(QLatin1Char(' ')), QString()) << "ran inside the write";

    // What waited was due: it runs once the action has ended.
    for (int turn = 0; turn < 1000 && window.ran.size() < 4; ++turn)
        QTest::qWait(5);
    window.ran.sort();
    EXPECT_EQ(window.ran.join(QLatin1Char(' ')), QStringLiteral("key queued singleShot timer"));
    ::close(window.lock);
}

namespace {

using namespace std::chrono_literals;

// The longest any step below may take: a hang guard for a busy machine, never
// a measure of speed.
constexpr auto kHangGuard = 60s;

void touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

// An X display of 800×600 with a window manager, and the helper program's
// runs on it.
class Desktop
{
public:
    // Empty when the desktop runs; else what it lacks.
    const QString &lacking() const { return m_desktop.lacking(); }

    // A run of the helper program (tests/platform/ui/waitscreen), started on
    // this display.
    void start(QProcess &process, const QStringList &arguments) const
    {
        process.setProcessEnvironment(m_desktop.environment());
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(ZEL_WAIT_SCREEN), arguments);
    }

    // The screen as a second client of the display server sees it: what a
    // user sees.
    QImage grab(const QString &png) const
    {
        QFile::remove(png);
        QProcess grabber;
        start(grabber, {QStringLiteral("grab"), png});
        grabber.waitForFinished(std::chrono::milliseconds(kHangGuard).count());
        return QImage(png);
    }

private:
    testsupport::XDesktop m_desktop{QSize(800, 600), int(std::chrono::milliseconds(kHangGuard).count())};
};

int pixelsOf(const QImage &screen, const QRect &area, QRgb colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += screen.pixel(x, y) == colour;
    return count;
}

// The smallest rectangle that holds every pixel of `colour`.
QRect boundsOf(const QImage &screen, QRgb colour)
{
    QRect bounds;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            if (screen.pixel(x, y) == colour)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// The output of a program the test started, read here: the test runs no
// event loop that would read it.
class Output
{
public:
    explicit Output(QProcess &program) : m_program(program) {}

    // All it has printed so far.
    const QString &text()
    {
        m_program.waitForReadyRead(0);
        m_text += QString::fromLocal8Bit(m_program.readAll());
        return m_text;
    }
    std::string str() { return text().toStdString(); }

    // Whether it printed `line` (a line of its own), waiting for it up to the
    // hang guard.
    bool awaitLine(const QString &line)
    {
        const QDeadlineTimer guard(kHangGuard);
        while (!has(line) && !guard.hasExpired() && m_program.state() != QProcess::NotRunning)
            m_program.waitForReadyRead(10);
        return has(line);
    }
    bool has(const QString &line) { return text().split(QLatin1Char('\n')).contains(line); }

private:
    QProcess &m_program;
    QString m_text;
};

} // namespace

// Without this, the waits painted the windows but only what Qt painted anew
// reached the screen: on X, after 新規作成 the closed dialog stayed drawn over
// the main window's grid for the whole wait for the settings lock, after
// いいえ the closed question box stayed, frame and all, and a window covered
// and uncovered during the wait went on showing what had covered it. Seen by
// a second client of the display server, as a user sees it: the window's
// cells (an opaque child, as a grid's are) come back whole while the wait
// still lasts.
TEST(PaintingWhileWaiting, WhatWasClosedOrMovedOffAWindowDuringAWaitGivesWayToItOnTheScreen)
{
    const QString folder = testsupport::makeTempFolder(QStringLiteral("painting-on-screen"));
    Desktop desktop;
    if (!desktop.lacking().isEmpty())
        GTEST_SKIP() << desktop.lacking().toStdString();
    const QString png = folder + QStringLiteral("screen.png");
    QImage screen;
    // Grabs the screen until `done` holds, up to the hang guard, a few
    // times a second.
    const auto screenUntil = [&](const std::function<bool()> &done) {
        const QDeadlineTimer guard(kHangGuard);
        for (screen = desktop.grab(png); !done() && !guard.hasExpired(); screen = desktop.grab(png))
            QThread::msleep(50);
        return done();
    };

    QProcess waiter;
    desktop.start(waiter, {QStringLiteral("wait"), folder});
    Output output(waiter);
    QRect cells;
    const auto cellsShowOnly = [&](QRgb colour) {
        return [&, colour] { return pixelsOf(screen, cells, colour) == cells.width() * cells.height(); };
    };
    ASSERT_TRUE(screenUntil([&] {
        cells = boundsOf(screen, waitscreen::kCellsColour);
        return cells.size() == QSize(500, 380) && cellsShowOnly(waitscreen::kCellsColour)();
    })) << "the window did not show; "
        << output.str();

    touch(folder + QStringLiteral("box"));
    ASSERT_TRUE(screenUntil([&] { return !cellsShowOnly(waitscreen::kCellsColour)(); }))
        << "the question box did not show over the window";
    touch(folder + QStringLiteral("close"));
    ASSERT_TRUE(output.awaitLine(QStringLiteral("waiting"))) << output.str();
    EXPECT_TRUE(screenUntil(cellsShowOnly(waitscreen::kCellsColour)))
        << "the closed question box stays on the screen during the wait, see " << png.toStdString();

    QProcess cover;
    desktop.start(cover, {QStringLiteral("cover"), QString::number(cells.x()), QString::number(cells.y()),
                          QString::number(cells.width()), QString::number(cells.height())});
    ASSERT_TRUE(screenUntil(cellsShowOnly(waitscreen::kCoverColour)))
        << "the window of another program did not cover the window";
    cover.kill();
    cover.waitForFinished();
    EXPECT_TRUE(screenUntil(cellsShowOnly(waitscreen::kCellsColour)))
        << "what covered the window stays on the screen during the wait, see " << png.toStdString();

    // All of it was seen while the wait lasted; then it ends as told.
    EXPECT_FALSE(output.has(QStringLiteral("ended"))) << output.str();
    touch(folder + QStringLiteral("release"));
    EXPECT_TRUE(output.awaitLine(QStringLiteral("ended"))) << output.str();
    EXPECT_TRUE(waiter.state() == QProcess::NotRunning ||
                waiter.waitForFinished(std::chrono::milliseconds(kHangGuard).count()));
    EXPECT_EQ(waiter.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(waiter.exitCode(), 0) << output.str();
}
