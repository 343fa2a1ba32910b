// Helper of the tests of the windows painted during a wait, run on an X
// display. Each command is its own process, so its own client of the display
// server:
//   platform_waitscreen wait <folder>  a window of the program (its cells an opaque child) that,
//                                      told by files in <folder>, shows a question box, answers
//                                      it いいえ and then waits as the program waits for a lock,
//                                      until <folder>/release appears; prints "waiting" as the
//                                      wait begins and "ended" as it ends
//   platform_waitscreen grab <png>     the whole screen as the display server shows it
//   platform_waitscreen cover <x> <y> <width> <height>
//                                      a window of another program over that rectangle, until
//                                      it is killed
// The files of "wait": <folder>/box asks for the question box, <folder>/close for the answer.
#include "WaitScreen.h"

#include "platform/Waiting.h"
#include "platform/ui/Application.h"

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <functional>

namespace {

using namespace waitscreen;

// A window painted in one colour. Opaque, it stands for a grid's cells: Qt
// paints it only when it changed itself, not with its window.
class Plain : public QWidget
{
public:
    Plain(QRgb colour, QWidget *parent = nullptr) : QWidget(parent), m_colour(colour) {}

protected:
    void paintEvent(QPaintEvent *event) override { QPainter(this).fillRect(event->rect(), QColor(m_colour)); }

private:
    QRgb m_colour;
};

void say(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// Calls `then` once `file` exists, looking every few milliseconds from the
// event loop that runs (the program's, or a box's own).
void whenExists(const QString &file, QObject *owner, std::function<void()> then)
{
    auto *timer = new QTimer(owner);
    QObject::connect(timer, &QTimer::timeout, owner, [timer, file, then = std::move(then)] {
        if (!QFile::exists(file))
            return;
        timer->stop();
        timer->deleteLater();
        then();
    });
    timer->start(10);
}

int wait(int &argc, char **argv)
{
    ui::Application app(argc, argv);
    const QDir folder(QString::fromLocal8Bit(argv[2]));
    Plain window(kWindowColour);
    window.resize(520, 400);
    Plain cells(kCellsColour, &window);
    cells.setAttribute(Qt::WA_OpaquePaintEvent);
    cells.setGeometry(10, 10, 500, 380);
    window.show();

    whenExists(folder.filePath(QStringLiteral("box")), &window, [&] {
        QMessageBox box(QMessageBox::Question, QStringLiteral("ZEL"), QStringLiteral("保存しますか?"),
                        QMessageBox::Yes | QMessageBox::No, &window);
        // Large enough to lie over part of the cells wherever it is placed
        // on the 800×600 screen: on a busy machine the box can be placed by
        // a position of the window that the window manager changed since.
        box.setStyleSheet(QStringLiteral("QLabel { min-width: 600px; min-height: 450px; }"));
        whenExists(folder.filePath(QStringLiteral("close")), &box,
                   [&box] { box.button(QMessageBox::No)->click(); });
        box.exec();
        // The action goes on with a wait for what another process holds,
        // before the event loop runs again.
        say("waiting");
        zel::Waiting waiting;
        const QDeadlineTimer hangGuard(std::chrono::minutes(3));
        while (!QFile::exists(folder.filePath(QStringLiteral("release"))) && !hangGuard.hasExpired())
            waiting.pause(std::chrono::milliseconds(5));
        say("ended");
        QCoreApplication::quit();
    });
    return QApplication::exec();
}

int grab(int &argc, char **argv)
{
    QGuiApplication app(argc, argv);
    return QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}

int cover(int &argc, char **argv)
{
    QApplication app(argc, argv);
    // Placed by the program itself, exactly, above every window.
    Plain window(kCoverColour);
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    window.setGeometry(QString::fromLatin1(argv[2]).toInt(), QString::fromLatin1(argv[3]).toInt(),
                       QString::fromLatin1(argv[4]).toInt(), QString::fromLatin1(argv[5]).toInt());
    window.show();
    // Killed by the test; a hang guard in case the test is gone.
    QTimer::singleShot(std::chrono::minutes(3), &app, &QCoreApplication::quit);
    return QApplication::exec();
}

} // namespace

int main(int argc, char **argv)
{
    const QByteArray command = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (command == "wait" && argc == 3)
        return wait(argc, argv);
    if (command == "grab" && argc == 3)
        return grab(argc, argv);
    if (command == "cover" && argc == 6)
        return cover(argc, argv);
    std::fprintf(stderr, "usage: platform_waitscreen wait <folder> | grab <png> | cover <x> <y> <w> <h>\n");
    return 2;
}
