// The windows while a settings write waits for the lock another window of
// the program holds: they are painted, and nothing else of the program runs
// inside the write.
#include "platform/win32/LastError.h"
#include "platform/win32/Profile.h"

#include "common/TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMetaObject>
#include <QPaintEvent>
#include <QPainter>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// A window that notes its paints and the keys it is given. Painted while
// the write waits, it lets the lock go, as a stopped window does when it is
// continued: the write then goes on and ends.
class Window : public QWidget
{
public:
    int lock = -1;
    bool writing = false;
    int paintsWhileWriting = 0;
    QStringList ran;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), Qt::white);
        if (writing && paintsWhileWriting++ == 0)
            ::flock(lock, LOCK_UN);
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
// has ended.
TEST(PaintingWhileWaiting, ASettingsWriteWaitingForTheLockPaintsTheWindowsAndRunsNothingElse)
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
    EXPECT_TRUE(written) << "error " << error;
    EXPECT_EQ(window.ran.join(QLatin1Char(' ')), QString()) << "ran inside the write";

    // What waited was due: it runs once the action has ended.
    for (int turn = 0; turn < 1000 && window.ran.size() < 4; ++turn)
        QTest::qWait(5);
    window.ran.sort();
    EXPECT_EQ(window.ran.join(QLatin1Char(' ')), QStringLiteral("key queued singleShot timer"));
    ::close(window.lock);
}
