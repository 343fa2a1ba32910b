// Start-up: the command-line file, the hand-over from a second start, the
// whole entry routine with the master refresh, and the recovery of a
// working database left by a crash.
#include "ShellFixture.h"
#include "DamagedSettings.h"

#include "common/ScopedEnv.h"
#include "common/SmallDisk.h"

#include "drawing/model/modCanvas.h"
#include "drawing/render/clsCanvas.h"

#include "platform/ScopedHook.h"
#include "platform/VbFormat.h"
#include "platform/Waiting.h"
#include "platform/dao/Database.h"
#include "platform/ui/MsgBox.h"
#include "platform/spread/Spread.h"
#include "platform/ui/StatusBar.h"
#include "platform/win32/Files.h"
#include "platform/win32/Profile.h"
#include "platform/win32/Shell.h"
#include "project/DocumentServices.h"
#include "shell/frmCredit.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// Handles events until `actual` equals `expected`, for at most five seconds,
// then checks it as EXPECT_EQ does. (QTest's QTRY macros return from a
// GoogleTest body without any failure when the time runs out.)
#define EXPECT_EVENTUALLY_EQ(actual, expected)                                                               \
    do {                                                                                                     \
        const QDeadlineTimer deadline_(5000);                                                                \
        while (!((actual) == (expected)) && !deadline_.hasExpired())                                         \
            QTest::qWait(10);                                                                                \
        EXPECT_EQ(actual, expected);                                                                         \
    } while (false)

namespace {

using ui::Answer;

// A process of another user (nobody, 65534), which the administrator starts
// with setpriv: a small Python program that listens on a socket path and
// keeps what it receives, or connects to one and sends a text. The tests of
// the hand-over's safety play the other user of the machine with it.
class OtherUser
{
public:
    // Empty when this machine can start it; else what it lacks.
    static QString unavailable()
    {
        if (::geteuid() != 0)
            return QStringLiteral("another user's process needs root to start");
        if (setpriv().isEmpty() || python().isEmpty())
            return QStringLiteral("setpriv or python3 is not installed");
        return {};
    }

    // A folder open to the other user, as /tmp is (and short enough for a
    // socket's address, whatever the test's temporary folder).
    static std::unique_ptr<QTemporaryDir> sharedFolder()
    {
        auto folder = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/zel-shared-XXXXXX"));
        if (folder->isValid())
            ::chmod(QFile::encodeName(folder->path()).constData(), 01777);
        return folder;
    }

    // Listens on `path`, making its folder when missing, until stop().
    bool listen(const QString &path)
    {
        m_listening = path;
        start(QStringLiteral("import os, socket, sys\n"
                             "path = sys.argv[1]\n"
                             "os.makedirs(os.path.dirname(path), exist_ok=True)\n"
                             "server = socket.socket(socket.AF_UNIX)\n"
                             "server.bind(path)\n"
                             "server.listen(5)\n"
                             "print('listening', flush=True)\n"
                             "while True:\n"
                             "    peer, _ = server.accept()\n"
                             "    received = b''\n"
                             "    while chunk := peer.recv(4096):\n"
                             "        received += chunk\n"
                             "    if not received:\n"
                             "        break\n"
                             "    sys.stdout.write(received.decode())\n"
                             "    sys.stdout.flush()\n"),
              {path});
        return m_process.waitForReadyRead(30000) && m_process.readLine() == "listening\n";
    }

    // Stops the listener (an empty connection ends it, after every
    // connection made before) and returns what it received.
    QString stop()
    {
        QLocalSocket socket;
        socket.connectToServer(m_listening);
        socket.waitForConnected(5000);
        socket.disconnectFromServer();
        if (!m_process.waitForFinished(30000))
            m_process.kill();
        m_process.waitForFinished(5000);
        return QString::fromUtf8(m_process.readAll());
    }

    // Connects to `path` and sends `text`; true when it got a connection.
    bool send(const QString &path, const QString &text)
    {
        start(QStringLiteral("import socket, sys\n"
                             "peer = socket.socket(socket.AF_UNIX)\n"
                             "peer.connect(sys.argv[1])\n"
                             "print('connected', flush=True)\n"
                             "peer.sendall(sys.argv[2].encode())\n"),
              {path, text});
        m_process.waitForFinished(30000);
        return m_process.readAll().startsWith("connected\n");
    }

    ~OtherUser()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

private:
    static QString setpriv() { return QStandardPaths::findExecutable(QStringLiteral("setpriv")); }
    // The system's Python, which the other user can run.
    static QString python()
    {
        return QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    }

    void start(const QString &script, const QStringList &arguments)
    {
        m_process.start(setpriv(), QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                               QStringLiteral("--clear-groups"), python(), QStringLiteral("-I"),
                                               QStringLiteral("-c"), script} +
                                       arguments);
        m_process.waitForStarted(10000);
    }

    QProcess m_process;
    QString m_listening;
};

class Startup : public ShellFixture
{
protected:
    void TearDown() override
    {
        closeHandOverServers();
        ShellFixture::TearDown();
    }

    // Closes the hand-over servers that the start-ups of the test opened: a
    // later start-up would hand its command line over to them instead of
    // showing its window.
    void closeHandOverServers()
    {
        const auto servers = qApp->findChildren<QLocalServer *>(Qt::FindDirectChildrenOnly);
        for (QLocalServer *server : servers)
            if (!serversBefore.contains(server))
                delete server;
    }

    // A hand-over channel of the test's own (its documents folder), so that
    // tests and parallel test processes never meet.
    QString channel() const
    {
        return modMain::HandOverServerName(QStringLiteral("test|") + QDir(docs).dirName());
    }

    // The connections from second starts that the hand-over servers of the
    // process still hold.
    static qsizetype connections()
    {
        qsizetype count = 0;
        for (const QLocalServer *server : qApp->findChildren<QLocalServer *>(Qt::FindDirectChildrenOnly))
            count += server->findChildren<QLocalSocket *>().size();
        return count;
    }

    const QList<QLocalServer *> serversBefore = qApp->findChildren<QLocalServer *>(Qt::FindDirectChildrenOnly);
};

// A second start's wait for the running instance's answer, shortened for the
// scope of a test.
class ShortPatience
{
public:
    ShortPatience() : m_previous(std::exchange(modMain::HandOverAnswerMilliseconds, 300)) {}
    ~ShortPatience() { modMain::HandOverAnswerMilliseconds = m_previous; }
    ShortPatience(const ShortPatience &) = delete;
    ShortPatience &operator=(const ShortPatience &) = delete;

private:
    int m_previous;
};

// The projects the document services read from their files, in order.
class OpenedFiles
{
public:
    QStringList names() const { return m_names; }
    void clear() { m_names.clear(); }

private:
    using Load = bool(const QString &, const QString &, const QString &, const QString &, ui::Progress *);
    QStringList m_names;
    const zel::ScopedHook<Load> m_watch{DocumentServices::LoadProjectFile,
                                        [this](const QString &container, const QString &master,
                                               const QString &work, const QString &version,
                                               ui::Progress *bar) {
                                            m_names << QFileInfo(container).fileName();
                                            return m_watch.previous()(container, master, work, version, bar);
                                        }};
};

// Without this, a path with blanks handed over without quotes would be cut,
// or quotes would stay part of the name.
TEST_F(Startup, TheCommandLineFileIsFoundWithOrWithoutQuotes)
{
    const QString withBlank = docs + QStringLiteral("with blank.zel");
    const QString plain = docs + QStringLiteral("plain.zel");
    for (const QString &path : {withBlank, plain}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const struct
    {
        const char *name;
        QString commandLine;
        QString expected;
    } cases[] = {
        {"quoted path with a blank", QStringLiteral("\"") + withBlank + QStringLiteral("\""), withBlank},
        {"unquoted path with a blank", withBlank, withBlank},
        {"surrounding blanks", QStringLiteral("  ") + plain + QStringLiteral("  "), plain},
        {"the part before the first blank", plain + QStringLiteral(" /extra"), plain},
        {"nothing that exists", docs + QStringLiteral("missing.zel"), QString()},
        {"empty", QString(), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(modMain::GetCommandLineFile(c.commandLine), c.expected) << c.name;
}

// Without this, a second start would not bring the running window forward,
// would open its file in a second process, or would open it behind a modal
// dialog of the running instance.
TEST_F(Startup, ASecondStartHandsItsFileToTheRunningWindow)
{
    const QString first = makeSavedProject(QStringLiteral("first.zel"), 100);
    const QString second = makeSavedProject(QStringLiteral("second file.zel"), 200);
    frmMain *w = frmMain::instance();
    w->OpenFileByPath(first, true);
    ASSERT_EQ(w->windowTitle(), QStringLiteral("first.zel - ZEL"));

    QLocalServer *server = modMain::StartHandOverServer(channel());
    ASSERT_NE(server, nullptr);

    {
        QDialog modal;
        modal.setObjectName(QStringLiteral("frmModal"));
        modal.setModal(true);
        modal.show();
        // Not opened behind the dialog, and not dropped without a word.
        const size_t shownBefore = script->shown().size();
        script->expect(ui::Answer::msgBox(
            ui::vbOK, QStringLiteral("'") + second + QStringLiteral("' を開けませんでした。")));
        ASSERT_EQ(modMain::HandOver(channel(), QStringLiteral("\"") + second + QStringLiteral("\"")),
                  modMain::HandOverResult::Taken);
        EXPECT_EVENTUALLY_EQ(w->lblDDEFileName->text(), QString());
        EXPECT_EQ(script->shown().size(), shownBefore + 1);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("first.zel - ZEL"));
    }

    ASSERT_EQ(modMain::HandOver(channel(), QStringLiteral("\"") + second + QStringLiteral("\"")),
              modMain::HandOverResult::Taken);
    EXPECT_EVENTUALLY_EQ(w->windowTitle(), QStringLiteral("second file.zel - ZEL"));
    EXPECT_EQ(w->lblDDEActive->text(), QString());
    EXPECT_EQ(w->lblDDEFileName->text(), QString());
    EXPECT_EQ(gBukkenData->Fuuryou(1, 1), 200);
    delete server;
}

// Without this, the program ended with a segmentation fault when a second
// start handed over a file while the project was changed and the user
// answered the save question with キャンセル, Esc or いいえ: the second
// start's connection ended while the question was open, and it was read on
// after it was gone. Every answer keeps the program running and does what it
// says, and a hand-over that arrives while the question is open waits its
// turn. The question is the real box, answered with the mouse or a key.
TEST_F(Startup, AFileHandedToAChangedProjectIsOpenedAsTheSaveQuestionIsAnswered)
{
    const QString first = makeSavedProject(QStringLiteral("first.zel"), 100);
    const QString second = makeSavedProject(QStringLiteral("second.zel"), 200);
    const QString third = makeSavedProject(QStringLiteral("third.zel"), 300);
    frmMain *w = frmMain::instance();
    QLocalServer *server = modMain::StartHandOverServer(channel());
    ASSERT_NE(server, nullptr);
    OpenedFiles opened;

    const struct
    {
        const char *name;
        const char *button;   // the button clicked; none: Escape
        bool anotherHandOver; // a third start hands over while the question is open
        const char *shown;    // the project the window shows afterwards
        QStringList opened;   // the files read afterwards
        int32_t stored;       // first.zel's air volume in its file, -1: still open with the change
    } cases[] = {
        {"キャンセル", "キャンセル", false, "first.zel", {}, -1},
        {"Escape", nullptr, false, "first.zel", {}, -1},
        {"いいえ, with another hand-over waiting its turn",
         "いいえ(&N)",
         true,
         "third.zel",
         {QStringLiteral("second.zel"), QStringLiteral("third.zel")},
         100},
        {"はい", "はい(&Y)", false, "second.zel", {QStringLiteral("second.zel")}, 150},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        gBukkenData->setChanged(false);
        w->OpenFileByPath(first, true);
        ASSERT_EQ(w->windowTitle(), QStringLiteral("first.zel - ZEL"));
        gBukkenData->setFuuryou(1, 1, 150);
        ASSERT_TRUE(gBukkenData->Changed());
        opened.clear();

        // The real boxes from here on.
        script.reset();
        const bool realDialogs = ui::script::setRealDialogsAllowed(true);
        QStringList questions;
        QTimer answer;
        answer.setInterval(10);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            answer.stop();
            questions << box->text();
            if (c.anotherHandOver) {
                // The running instance deals with the third start's
                // connection while the question is still open.
                const QList<QLocalSocket *> before = server->findChildren<QLocalSocket *>();
                const auto others = [&] {
                    const auto sockets = server->findChildren<QLocalSocket *>();
                    return std::count_if(sockets.begin(), sockets.end(),
                                         [&](QLocalSocket *socket) { return !before.contains(socket); });
                };
                bool connected = false;
                const QMetaObject::Connection watch =
                    QObject::connect(server, &QLocalServer::newConnection, [&] { connected = true; });
                EXPECT_EQ(modMain::HandOver(channel(), third), modMain::HandOverResult::Taken);
                const QDeadlineTimer patience(10000);
                while ((!connected || others() > 0) && !patience.hasExpired())
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                QObject::disconnect(watch);
            }
            if (!c.button) {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            for (QAbstractButton *button : box->buttons())
                if (button->text() == QString::fromUtf8(c.button))
                    QTest::mouseClick(button, Qt::LeftButton);
        });
        answer.start();
        // A box that nobody answered is closed, and the case fails.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                ADD_FAILURE() << "a box stayed open: " << box->text().toStdString();
                box->done(0);
            }
        });
        guard.start(20000);

        EXPECT_EQ(modMain::HandOver(channel(), second), modMain::HandOverResult::Taken);
        EXPECT_EVENTUALLY_EQ(questions.size(), 1);
        EXPECT_EVENTUALLY_EQ(connections(), 0);
        EXPECT_EVENTUALLY_EQ(opened.names(), c.opened);
        EXPECT_EVENTUALLY_EQ(w->windowTitle(), QString::fromUtf8(c.shown) + QStringLiteral(" - ZEL"));
        ui::script::setRealDialogsAllowed(realDialogs);
        script =
            std::make_unique<ui::ScriptGuard>([](const QString &m) { ADD_FAILURE() << m.toStdString(); });

        EXPECT_EQ(questions.value(0), QStringLiteral("first.zel は変更されています。保存しますか?"));
        if (c.stored == -1) {
            EXPECT_TRUE(gBukkenData->Changed());
            EXPECT_EQ(gBukkenData->Fuuryou(1, 1), 150);
        } else {
            EXPECT_EQ(storedAirVolume(QStringLiteral("first.zel")), c.stored);
        }
    }
}

// Without this, a path holding a line break handed to the running instance
// was cut at the break: the running instance said 「'…/x' が見つかりません。」
// while the second start counted the file as taken. Each item passes whole,
// and only a whole item is acknowledged.
TEST_F(Startup, APathHoldingALineBreakOrABackslashIsHandedOverWhole)
{
    const struct
    {
        const char *name;
        QString file;
        int32_t airVolume;
    } cases[] = {
        {"a line break", QStringLiteral("x\ny.zel"), 100},
        {"a backslash before an n", QStringLiteral("x\\ny.zel"), 200},
        {"a backslash before a line break", QStringLiteral("x\\\ny.zel"), 300},
    };
    // The program saves under no name with a line break (its list of recent
    // files keeps one path a line), but another program may make one: each
    // project is saved under a plain name and renamed.
    QStringList paths;
    for (const auto &c : cases) {
        const QString saved = makeSavedProject(QStringLiteral("saved-%1.zel").arg(paths.size()), c.airVolume);
        paths << docs + c.file;
        ASSERT_TRUE(QFile::rename(saved, paths.last())) << paths.last().toStdString();
    }
    frmMain *w = frmMain::instance();
    QLocalServer *server = modMain::StartHandOverServer(channel());
    ASSERT_NE(server, nullptr);
    for (qsizetype i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        OpenedFiles opened;
        ASSERT_EQ(modMain::HandOver(channel(), paths[i]), modMain::HandOverResult::Taken);
        EXPECT_EVENTUALLY_EQ(opened.names(), QStringList{cases[i].file});
        EXPECT_EQ(gBukkenData->Fuuryou(1, 1), cases[i].airVolume);
        EXPECT_EQ(w->lblDDEFileName->text(), QString());
    }

    // A text that no item line holds (a backslash before anything but a
    // backslash or an "n") is dropped unanswered; the whole item after it is
    // answered.
    QLocalSocket peer;
    peer.connectToServer(channel());
    ASSERT_TRUE(peer.waitForConnected(5000));
    peer.write("lblDDEFileName\t/x\\q.zel\nlblDDEActive\t1\n");
    peer.flush();
    QByteArray answers;
    for (int step = 0; step < 1000 && !answers.endsWith('\n'); ++step) {
        QTest::qWait(10);
        answers += peer.readAll();
    }
    EXPECT_EQ(answers, QByteArray("OK\tlblDDEActive\n"));
    delete server;
}

// Without this, a second start connected to a running instance that did not
// answer (stopped, or busy in a long command) wrote its file, ended after
// about a second without a window or a word, and the file opened only when
// the running instance went on, if ever. The second start waits for the
// answer a few seconds, then says so and opens a window of its own only when
// the user asks for it; the channel's name stays the running instance's.
TEST_F(Startup, ASecondStartThatGetsNoAnswerAsksWhetherToOpenAWindowOfItsOwn)
{
    const QString project = makeSavedProject(QStringLiteral("unanswered.zel"), 600);
    frmMain::unload();
    // A running instance that takes connections but answers none.
    QLocalServer silent;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(channel()).path()));
    ASSERT_TRUE(silent.listen(channel()));
    const ShortPatience patience;

    const struct
    {
        const char *name;
        QStringList arguments;
        int32_t answer;
        QString question;
    } cases[] = {
        {"a file, はい", {project}, ui::vbYes, QStringLiteral("このファイルを新しいウィンドウで開きますか?")},
        {"a file, いいえ",
         {project},
         ui::vbNo,
         QStringLiteral("このファイルを新しいウィンドウで開きますか?")},
        {"no file, はい", {}, ui::vbYes, QStringLiteral("新しいウィンドウでZELを起動しますか?")},
        {"no file, いいえ", {}, ui::vbNo, QStringLiteral("新しいウィンドウでZELを起動しますか?")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        frmMain::unload();
        const size_t shownBefore = script->shown().size();
        script->expect(ui::Answer::msgBox(c.answer, QStringLiteral("起動中のZELが応答")));

        const bool windowShown = modMain::Main(c.arguments, programFolder, channel());
        EXPECT_EQ(windowShown, c.answer == ui::vbYes);
        EXPECT_EQ(frmMain::isLoaded(), c.answer == ui::vbYes);
        ASSERT_EQ(script->shown().size(), shownBefore + 1);
        const ui::Shown box = script->shown().back();
        EXPECT_TRUE(box.prompt.contains(c.question)) << box.prompt.toStdString();
        EXPECT_EQ(box.buttonSet(), ui::vbYesNo);
        EXPECT_EQ(box.icon(), ui::vbExclamation);
        if (!c.arguments.isEmpty()) {
            EXPECT_TRUE(box.prompt.contains(project)) << box.prompt.toStdString();
        }
        if (c.answer == ui::vbYes && !c.arguments.isEmpty()) {
            EXPECT_EQ(frmMain::instance()->windowTitle(), QStringLiteral("unanswered.zel - ZEL"));
        }
        EXPECT_TRUE(silent.isListening());
        EXPECT_TRUE(QFileInfo::exists(channel())) << "the running instance's name was taken away";
    }
}

// Without this, a file that a second start handed to a running instance
// busy in a long command was opened when the command ended, although the
// second start had stopped waiting and could have opened it in a window of
// its own: the same file in two windows. A running instance takes only what
// it can still acknowledge.
TEST_F(Startup, WhatARunningInstanceReadsAfterTheSecondStartStoppedWaitingIsDropped)
{
    const QString busy = makeSavedProject(QStringLiteral("busy.zel"), 100);
    const QString waiting = makeSavedProject(QStringLiteral("waiting.zel"), 200);
    const QString later = makeSavedProject(QStringLiteral("later.zel"), 300);
    frmMain *w = frmMain::instance();
    w->OpenFileByPath(busy, true);
    QLocalServer *server = modMain::StartHandOverServer(channel());
    ASSERT_NE(server, nullptr);
    OpenedFiles opened;

    // The second start runs while this thread, the running instance's, is
    // busy: it handles no event until the second start has ended.
    std::optional<modMain::HandOverResult> result;
    {
        const ShortPatience patience;
        std::unique_ptr<QThread> secondStart(
            QThread::create([&] { result = modMain::HandOver(channel(), waiting); }));
        secondStart->start();
        ASSERT_TRUE(secondStart->wait(30000));
    }
    EXPECT_EQ(result, modMain::HandOverResult::NoAnswer);

    // Free again, the instance reads the connections in the order they came:
    // once a later start's file is open, the earlier one's is dealt with.
    EXPECT_EQ(modMain::HandOver(channel(), later), modMain::HandOverResult::Taken);
    EXPECT_EVENTUALLY_EQ(w->windowTitle(), QStringLiteral("later.zel - ZEL"));
    EXPECT_EQ(opened.names(), QStringList{QStringLiteral("later.zel")});
}

// A socket's address holds 107 bytes of path: without this, a deep TMPDIR
// left the running instance without its hand-over channel, and a second
// start opened the file itself, met the lock and asked about leftover files.
// The channel lies in the user's runtime folder, else in a folder of the
// user's own in the home, else in the temporary folder, or in /tmp when
// that is too deep or not named.
TEST_F(Startup, ASecondStartHandsOverWhateverTheLengthOfTheTemporaryFolder)
{
    const QString other = makeSavedProject(QStringLiteral("other.zel"), 400);
    const QString project = makeSavedProject(QStringLiteral("deep.zel"), 500);
    frmMain *w = frmMain::instance();
    const QString base = testsupport::makeTempFolder(QStringLiteral("t"));
    const QByteArray deep = QFile::encodeName(base + QString(std::max(qsizetype(120), 170 - base.size()), QLatin1Char('d')));
    ASSERT_TRUE(QDir().mkpath(QFile::decodeName(deep)));
    ASSERT_GE(deep.size(), 170);
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray home = qgetenv("HOME");
    const QByteArray temp = QFile::encodeName(QDir::tempPath());
    const struct
    {
        const char *name;
        const QByteArray *runtime;
        const QByteArray *home;
        const QByteArray *temp;
    } cases[] = {
        {"the user's runtime folder", &runtime, &home, &temp},
        {"a runtime folder, home and temporary folder deeper than a socket address", &deep, &deep, &deep},
        {"the user's home", nullptr, &home, &temp},
        {"a home deeper than a socket address: the test's temporary folder", nullptr, &deep, &temp},
        {"a deep home and temporary folder", nullptr, &deep, &deep},
        {"a deep home and no temporary folder named", nullptr, &deep, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", c.runtime);
        const ScopedEnv homeEnv("HOME", c.home);
        const ScopedEnv tempEnv("TMPDIR", c.temp);
        w->OpenFileByPath(other, true);
        ASSERT_EQ(w->windowTitle(), QStringLiteral("other.zel - ZEL"));
        EXPECT_LE(QFile::encodeName(channel()).size(), 107);

        QLocalServer *server = modMain::StartHandOverServer(channel());
        ASSERT_NE(server, nullptr);
        ASSERT_EQ(modMain::HandOver(channel(), project), modMain::HandOverResult::Taken);
        EXPECT_EVENTUALLY_EQ(w->windowTitle(), QStringLiteral("deep.zel - ZEL"));
        delete server;
    }
}

// Without this, another user of the machine who took the hand-over's name
// first (it was a fixed path in /tmp) received the path of the file the user
// opened, and the program ended at once without a window or a word; and one
// who made the program's folder in the temporary folder first, when no
// runtime folder was named, switched the hand-over off for good: every start
// said so and opened a window of its own. A name another user holds is never
// handed anything; the channel lies in a folder of the user's own in the
// home, and only where no such folder is left does the program say that it
// cannot take hand-overs.
TEST_F(Startup, ANameAnotherUserTookFirstIsNeverHandedTheFile)
{
    if (const QString lacking = OtherUser::unavailable(); !lacking.isEmpty())
        GTEST_SKIP() << lacking.toStdString();
    const QString project = makeSavedProject(QStringLiteral("own.zel"), 300);
    const QString later = makeSavedProject(QStringLiteral("later.zel"), 400);
    // The socket's name as another user would guess it from the program's.
    QString socketName = QStringLiteral("test|") + QDir(docs).dirName();
    socketName.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
    const struct
    {
        const char *name;
        bool runtimeOfTheOther; // XDG_RUNTIME_DIR names a folder of the other user's
        bool homeOfTheOther;    // HOME names a folder of the other user's
        bool said;              // the program says that it cannot take the hand-over
    } cases[] = {
        {"the other user made the program's folder in the temporary folder", false, false, false},
        {"the runtime folder named is the other user's", true, false, false},
        {"the home named is the other user's, and the folder in the temporary folder too", false, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto shared = OtherUser::sharedFolder();
        ASSERT_TRUE(shared->isValid());
        const QByteArray temp = QFile::encodeName(shared->path());
        const QByteArray othersRuntime = temp + "/run";
        const QByteArray inTemp = temp + "/zel-" + QByteArray::number(::geteuid());
        const ScopedEnv tempEnv("TMPDIR", &temp);
        const ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", c.runtimeOfTheOther ? &othersRuntime : nullptr);
        // The user's own home where the case needs one: in /tmp, so that its
        // folder holds the socket whatever the test's temporary folder (the
        // test's private home lies in it, and may be too deep).
        QTemporaryDir ownHome(QStringLiteral("/tmp/zel-home-XXXXXX"));
        ASSERT_TRUE(ownHome.isValid());
        const QByteArray ownHomePath = QFile::encodeName(ownHome.path());
        const ScopedEnv homeEnv("HOME", c.homeOfTheOther ? &inTemp : &ownHomePath);
        // The other user listens on the name the program would take in a
        // folder the other user made for it.
        const QString squatted =
            QFile::decodeName(c.runtimeOfTheOther ? othersRuntime : inTemp) + QLatin1Char('/') + socketName;
        OtherUser other;
        ASSERT_TRUE(other.listen(squatted));
        frmMain::unload();
        const size_t shownBefore = script->shown().size();
        if (c.said)
            script->expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("ファイルを渡す仕組みを開始できませんでした")));

        ASSERT_TRUE(modMain::Main({project}, programFolder, channel())) << "the program ended without a window";
        EXPECT_EQ(frmMain::instance()->windowTitle(), QStringLiteral("own.zel - ZEL"));
        ASSERT_EQ(script->shown().size(), shownBefore + (c.said ? 1 : 0));
        if (c.said) {
            EXPECT_TRUE(script->shown().back().prompt.contains(QFile::decodeName(inTemp)))
                << script->shown().back().prompt.toStdString();
        } else {
            // A later start hands its file over in the user's own folder.
            EXPECT_FALSE(channel().startsWith(QFile::decodeName(temp))) << channel().toStdString();
            EXPECT_FALSE(modMain::Main({later}, programFolder, channel()));
            EXPECT_EVENTUALLY_EQ(frmMain::instance()->windowTitle(), QStringLiteral("later.zel - ZEL"));
        }
        EXPECT_EQ(other.stop(), QString()) << "the other user received what was handed over";
        closeHandOverServers();
    }
}

// Without this, a parent folder that others can write without the sticky bit
// (where they can rename the user's folder away and put their own in its
// place) could hold the hand-over's socket folder: the running instance
// listened there and a second start handed its file to whatever listened
// there. Where no runtime folder is named and the home holds none, the
// channel's folder is chosen in /tmp instead of under such a temporary
// folder, and neither end uses a folder under it; a sticky parent, as /tmp,
// and one of the user's own serve.
TEST_F(Startup, AHandOverFolderUnderAParentOthersCanRenameInIsNotUsed)
{
    const struct
    {
        const char *name;
        mode_t parent;
        bool used;
    } cases[] = {
        {"writable by others without the sticky bit", 0777, false},
        {"writable by others with the sticky bit", 01777, true},
        {"the user's own, that others can list", 0755, true},
    };
    const ShortPatience patience;
    const ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", nullptr);
    // "/" is no home of the user's own to hold the channel.
    const QByteArray root("/");
    const ScopedEnv homeEnv("HOME", &root);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir parent(QStringLiteral("/tmp/zel-parent-XXXXXX"));
        ASSERT_TRUE(parent.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(parent.path()).constData(), c.parent), 0);
        const QByteArray temp = QFile::encodeName(parent.path());
        const ScopedEnv tempEnv("TMPDIR", &temp);
        const QString folder = parent.filePath(QStringLiteral("zel-%1").arg(::geteuid()));
        EXPECT_EQ(QFileInfo(channel()).path() == folder, c.used) << channel().toStdString();

        const QString name = folder + QStringLiteral("/s");
        QString error;
        std::unique_ptr<QLocalServer> server(modMain::StartHandOverServer(name, &error));
        EXPECT_EQ(server != nullptr, c.used) << error.toStdString();
        if (c.used) {
            EXPECT_EQ(modMain::HandOver(name, QString()), modMain::HandOverResult::Taken);
            continue;
        }
        EXPECT_TRUE(error.contains(folder)) << error.toStdString();
        // A socket put there by another process, in a folder of the user's
        // alone, is no instance of the user's: a second start hands it
        // nothing.
        server.reset();
        ::mkdir(QFile::encodeName(folder).constData(), 0700);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
        QLocalServer planted;
        ASSERT_TRUE(planted.listen(name)) << planted.errorString().toStdString();
        EXPECT_EQ(modMain::HandOver(name, QString()), modMain::HandOverResult::NoInstance);
    }
}

// Without this, a process of another user at the other end of the socket was
// handed the file (a server that the administrator linked into the user's
// folder), or was heard and opened a file of its choice in the user's window
// (a client that reached the socket by another path). Each end checks that
// the other runs as the same user.
TEST_F(Startup, AProcessOfAnotherUserAtEitherEndIsNeitherHandedNorHeard)
{
    if (const QString lacking = OtherUser::unavailable(); !lacking.isEmpty())
        GTEST_SKIP() << lacking.toStdString();
    const QString project = makeSavedProject(QStringLiteral("own.zel"), 300);
    const QString foreign = makeSavedProject(QStringLiteral("foreign.zel"), 500);
    const QString later = makeSavedProject(QStringLiteral("later.zel"), 400);
    const auto shared = OtherUser::sharedFolder();
    ASSERT_TRUE(shared->isValid());
    const QByteArray sharedSocket = QFile::encodeName(shared->filePath(QStringLiteral("s")));
    const QByteArray name = QFile::encodeName(channel());
    ASSERT_TRUE(QFileInfo(QFile::decodeName(name)).dir().exists());

    // A server of the other user's, linked into the user's folder under the
    // program's name: the start neither hands it anything nor gives way to it.
    {
        OtherUser server;
        ASSERT_TRUE(server.listen(QFile::decodeName(sharedSocket)));
        ASSERT_EQ(::link(sharedSocket.constData(), name.constData()), 0);
        frmMain::unload();
        ASSERT_TRUE(modMain::Main({project}, programFolder, QFile::decodeName(name)));
        EXPECT_EQ(frmMain::instance()->windowTitle(), QStringLiteral("own.zel - ZEL"));
        EXPECT_EQ(server.stop(), QString()) << "the other user's server was handed the file";
        ASSERT_EQ(::unlink(sharedSocket.constData()), 0);
    }

    // A client of the other user's that reaches the program's socket by a
    // link open to it is not heard; the user's own start still is.
    OpenedFiles opened;
    ASSERT_EQ(::link(name.constData(), sharedSocket.constData()), 0);
    ASSERT_EQ(::chmod(sharedSocket.constData(), 0777), 0);
    OtherUser client;
    ASSERT_TRUE(client.send(QFile::decodeName(sharedSocket),
                            QStringLiteral("lblDDEActive\t1\nlblDDEFileName\t") + foreign + QLatin1Char('\n')));
    EXPECT_FALSE(modMain::Main({later}, programFolder, QFile::decodeName(name)));
    EXPECT_EVENTUALLY_EQ(frmMain::instance()->windowTitle(), QStringLiteral("later.zel - ZEL"));
    // The other user's connection came first; once every connection is
    // handled and gone, what it sent has been heard or dropped.
    EXPECT_EVENTUALLY_EQ(connections(), 0);
    EXPECT_FALSE(opened.names().contains(QFileInfo(foreign).fileName()))
        << opened.names().join(QLatin1Char('|')).toStdString();
}

// Without this, a running instance that could not open its hand-over
// channel said nothing, and every later start behaved as if none ran.
TEST_F(Startup, AHandOverChannelThatCannotBeOpenedIsSaid)
{
    frmMain::unload();
    const QString channel = docs + QStringLiteral("missing/missing/zel");
    script->expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("ファイルを渡す仕組みを開始できませんでした")));
    ASSERT_TRUE(modMain::Main({}, programFolder, channel));
    EXPECT_TRUE(frmMain::isLoaded());
    ASSERT_EQ(script->shown().size(), 1u);
    EXPECT_TRUE(script->shown().at(0).prompt.contains(channel));
}

// Without this, a newer installed master would not reach the user's copy,
// or the program would start a second instance instead of handing over.
TEST_F(Startup, TheEntryRoutineRefreshesTheMasterOpensTheFileAndHandsOverASecondStart)
{
    const QString project = makeSavedProject(QStringLiteral("start.zel"), 300);
    frmMain::unload();

    // An installation whose master is newer than the stamp of the user's copy.
    const QString installation = testsupport::makeTempFolder(QStringLiteral("installation"));
    ASSERT_TRUE(QFile::copy(programFolder + QStringLiteral("ZelMaster.mdb"),
                            installation + QStringLiteral("ZelMaster.mdb")));
    const QString stampKey = QStringLiteral("ZelMaster.mdb_FileDate");
    win32::WritePrivateProfileString(QStringLiteral("Main"), stampKey, QStringLiteral("2000/01/01 00:00"),
                                     modPublic::IniFilePath);
    const QString installedStamp =
        vb::Format(win32::FileDateTime(installation + QStringLiteral("ZelMaster.mdb")),
                   QStringLiteral("YYYY/MM/DD HH:MM"));

    ASSERT_TRUE(modMain::Main({project}, installation, channel()));
    ASSERT_TRUE(frmMain::isLoaded());
    frmMain *w = frmMain::instance();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("start.zel - ZEL"));
    EXPECT_EQ(win32::GetPrivateProfileString(QStringLiteral("Main"), stampKey, QString(), 260,
                                             modPublic::IniFilePath),
              installedStamp);

    // A second start with no file only brings the window forward.
    w->showMinimized();
    EXPECT_FALSE(modMain::Main({}, installation, channel()));
    EXPECT_EVENTUALLY_EQ(w->isMinimized(), false);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("start.zel - ZEL"));
}

// The first start with a new settings file writes the master copy's date,
// shows its window and waits for it to be painted (an event loop runs a
// moment), then records the working database of the project on its command
// line. Behind another window stopped with the settings lock held, each of
// the two writes waited, and the start told after twice the wait. The start
// is one action: its later writes give up at once (no wait, so nothing is
// painted while the window is shown), and it tells once.
TEST_F(Startup, AStartWaitsOnceForTheSettingsLockThatAStoppedWindowHolds)
{
    const QString project = makeSavedProject(QStringLiteral("held.zel"), 300);
    frmMain::unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QString installation = testsupport::makeTempFolder(QStringLiteral("installation"));
    ASSERT_TRUE(QFile::copy(programFolder + QStringLiteral("ZelMaster.mdb"),
                            installation + QStringLiteral("ZelMaster.mdb")));
    ASSERT_TRUE(win32::WritePrivateProfileString(QStringLiteral("Main"),
                                                 QStringLiteral("ZelMaster.mdb_FileDate"), std::nullopt,
                                                 modPublic::IniFilePath));
    const int lock = ::open(QFile::encodeName(modPublic::IniFilePath + QStringLiteral(".lock")).constData(),
                            O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(lock, 0);
    const auto unlock = qScopeGuard([lock] { ::close(lock); });
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    int paintsWhileShown = 0;
    const zel::ScopedHook<void()> counting(zel::PaintWindows, [&paintsWhileShown] {
        if (frmMain::isLoaded() && frmMain::instance()->isVisible())
            ++paintsWhileShown;
    });
    const size_t shownBefore = script->shown().size();
    script->expect(Answer::msgBox(ui::vbOK, QStringLiteral("' を起動中の別のZELのウィンドウが使用中のため")));

    ASSERT_TRUE(modMain::Main({project}, installation, channel()));
    QCoreApplication::processEvents(); // the box comes once the start has ended
    EXPECT_EQ(frmMain::instance()->windowTitle(), QStringLiteral("held.zel - ZEL"));
    EXPECT_EQ(paintsWhileShown, 0) << "a write waited again once the window was shown";
    EXPECT_EQ(script->shown().size(), shownBefore + 1);
}

// Without this, a settings folder that could not be written (it could not
// be made, or it lay on a full disk) held no copy of the master database,
// and the start ended with 「'ZelMaster.mdb' にアクセスできません。ZELの
// ファイルではありません。」: no window, no way to the user's projects. The
// program starts from the installed master with one warning that says the
// settings are not kept; the command line's project opens, is edited and
// saved, and a new project is made, with no further message although every
// settings write fails.
TEST_F(Startup, ASettingsFolderThatCannotBeWrittenStartsTheProgramWithOneWarning)
{
    const QString project = makeSavedProject(QStringLiteral("start.zel"), 300);
    frmMain::unload();
    const QString blocked = testsupport::makeTempFolder(QStringLiteral("blocked"));
    {
        QFile file(blocked + QStringLiteral("config"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    testsupport::FullDisk full;

    const struct
    {
        const char *name;
        QString configHome; // empty: the case cannot be made here
    } cases[] = {
        // A regular file where the folder's parent should be: not even the
        // superuser can make the folder.
        {"a folder that cannot be made", blocked + QStringLiteral("config/sub")},
        {"a folder on a full disk", full.mounted() ? full.folder() + QStringLiteral("config") : QString()},
    };
    int ran = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.configHome.isEmpty()) {
            std::printf("[ SKIPPED  ] %s: a tmpfs cannot be mounted here (not the superuser)\n", c.name);
            continue;
        }
        ++ran;
        const QByteArray configHome = QFile::encodeName(c.configHome);
        const ScopedEnv config("XDG_CONFIG_HOME", &configHome);
        const size_t before = script->shown().size();
        script->expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("設定を保存するフォルダー '")));

        ASSERT_TRUE(modMain::Main({project}, programFolder, channel()));
        ASSERT_TRUE(frmMain::isLoaded());
        frmMain *w = frmMain::instance();
        EXPECT_EQ(w->windowTitle(), QStringLiteral("start.zel - ZEL"));
        ASSERT_EQ(script->shown().size(), before + 1);
        EXPECT_TRUE(script->shown().back().prompt.contains(QStringLiteral("設定 (最近使ったファイル")))
            << script->shown().back().prompt.toStdString();
        EXPECT_FALSE(QFile::exists(modPublic::IniFilePath));

        // The project is the user's to edit and save as ever.
        const int32_t volume = 400 + ran;
        gBukkenData->setFuuryou(1, 1, volume);
        w->mnuFileSave_Click();
        answerNewProjectDialog();
        w->mnuFileNew_Click();
        EXPECT_EQ(w->windowTitle(), QStringLiteral("無題 - ZEL"));
        EXPECT_EQ(storedAirVolume(QStringLiteral("start.zel")), volume);
        EXPECT_EQ(script->shown().size(), before + 1) << script->shown().back().prompt.toStdString();

        frmMain::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        closeHandOverServers();
    }
    if (ran < 2)
        GTEST_SKIP() << "the full disk's case could not run: a tmpfs cannot be mounted here";
}

// Without this, a settings file holding a number beyond what its setting can
// be (edited by hand, or damaged) stopped every start with an overflow that
// nothing caught: no window, and no way in short of editing the file. Each
// such number reads as its default, without a word.
TEST_F(Startup, AStartWithNumbersNoSettingCanHoldShowsTheWindowWithTheDefaults)
{
    for (const QString &number : {QStringLiteral("99999999999"), QStringLiteral("1e999")}) {
        SCOPED_TRACE(number.toStdString());
        ASSERT_TRUE(shelltest::writeDamagedNumbers(number));

        ASSERT_TRUE(modMain::Main({}, programFolder, channel()));
        ASSERT_TRUE(frmMain::isLoaded());
        frmMain *w = frmMain::instance();
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), Qt::WindowNoState);
        EXPECT_TRUE(w->screen()->availableGeometry().intersects(w->frameGeometry()))
            << w->frameGeometry().x() << "," << w->frameGeometry().y();
        for (int n = 1; n <= 9; ++n)
            EXPECT_EQ(modCanvas::LineColor[size_t(n)], clsINIFile::DefaultLineColor(n)) << n;
        EXPECT_EQ(gCanvas().Font.Size, 9);
        EXPECT_TRUE(script->shown().empty()) << script->shown().front().prompt.toStdString();

        frmMain::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        closeHandOverServers();
    }
}

// Without this, a main window placement that no window can have stopped or
// hid the window: a size far beyond the screen (any size Qt takes) kept the
// start at the splash while its memory grew by about 90 MB a second, and an
// empty value, a value without numbers or a size of nothing gave a strip of
// the title and menus without the grid. A value that cannot be read gives
// the window's own placement; a size beyond the screen is cut to the work
// area; either way the whole window lies in the work area.
TEST_F(Startup, AStartWithAPlacementNoWindowCanHaveShowsTheWholeWindowInTheWorkArea)
{
    frmMain::unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto start = [&](const std::optional<QString> &placement) {
        EXPECT_TRUE(win32::WritePrivateProfileString(QStringLiteral("Main"), QStringLiteral("Window"), placement,
                                                     modPublic::IniFilePath));
        EXPECT_TRUE(modMain::Main({}, programFolder, channel()));
        QRect shown;
        if (frmMain::isLoaded()) {
            frmMain *w = frmMain::instance();
            shown = w->frameGeometry();
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(w->windowState() & Qt::WindowMinimized, Qt::WindowNoState);
            EXPECT_TRUE(w->screen()->availableGeometry().contains(shown))
                << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
            EXPECT_GE(w->ssKeitouMeisai->height(), 100) << "the grid is hidden";
            frmMain::unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        closeHandOverServers();
        return shown;
    };
    const QRect own = start(std::nullopt);
    for (const QString &unreadable :
         {QString(), QStringLiteral("NaN"), QStringLiteral("0x7FFFFFFFFFF,0x7FFFFFFFFFF,0x7FFFFFFFFFF,0x7FFFFFFFFFF,0"),
          QStringLiteral("NaN,NaN,NaN,NaN,NaN"), QStringLiteral("10,20,0,0,0")}) {
        SCOPED_TRACE(unreadable.toStdString());
        EXPECT_EQ(start(unreadable), own);
    }
    for (const QString &beyond : {QStringLiteral("0,0,20000,20000,0"), QStringLiteral("-16000,9000,16000000,9000,2")}) {
        SCOPED_TRACE(beyond.toStdString());
        start(beyond);
    }
}

// Without this, a project whose file name ends with a blank could not be
// opened from the command line: the arguments were joined and trimmed, so
// the name lost its blank, and a second start handed over nothing and said
// nothing. One argument is the file's name as it is, for the start itself
// and for the hand-over; a path given unquoted in several arguments is
// still found.
TEST_F(Startup, AFileNameEndingWithABlankOpensFromTheCommandLineAndIsHandedOver)
{
    const QString saved = makeSavedProject(QStringLiteral("blank.zel"), 500);
    const QString project = saved + QStringLiteral(" ");
    ASSERT_TRUE(QFile::rename(saved, project));
    const QString withBlanks = makeSavedProject(QStringLiteral("two words.zel"), 600);
    frmMain::unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_TRUE(modMain::Main({project}, programFolder, channel()));
    frmMain *w = frmMain::instance();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("blank.zel  - ZEL"));
    EXPECT_EQ(gBukkenData->Fuuryou(1, 1), 500);

    // Handed over by later starts: unquoted in two arguments, then the name
    // with its blank.
    const QStringList split = withBlanks.split(QLatin1Char(' '));
    ASSERT_EQ(split.size(), 2);
    EXPECT_FALSE(modMain::Main(split, programFolder, channel()));
    EXPECT_EVENTUALLY_EQ(w->windowTitle(), QStringLiteral("two words.zel - ZEL"));
    EXPECT_FALSE(modMain::Main({project}, programFolder, channel()));
    EXPECT_EVENTUALLY_EQ(w->windowTitle(), QStringLiteral("blank.zel  - ZEL"));
    EXPECT_EQ(gBukkenData->Fuuryou(1, 1), 500);
    EXPECT_EQ(modMain::GetCommandLineFile(project), project);
}

// Without this, "zel project.zel" typed in the project's folder would say
// the file does not exist: the start-up makes the program folder current
// before the window opens the file.
TEST_F(Startup, ARelativeCommandLinePathNamesAFileOfTheStartFolder)
{
    const QString project = makeSavedProject(QStringLiteral("relative.zel"), 400);
    frmMain::unload();
    const QString startFolder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QFileInfo(project).path()));

    const bool shown = modMain::Main({QFileInfo(project).fileName()}, programFolder, channel());
    QDir::setCurrent(startFolder);
    ASSERT_TRUE(shown);
    EXPECT_EQ(frmMain::instance()->windowTitle(), QStringLiteral("relative.zel - ZEL"));
    EXPECT_EQ(gBukkenData->Fuuryou(1, 1), 400);
}

// Without this, the start-up's questions and refusals (the crash-recovery
// question, a file that was not found) opened under the splash, which stays
// above every window, and the program looked hung.
TEST_F(Startup, TheSplashStepsAsideWhenADialogOpensButNotForOtherWindows)
{
    frmCredit splash;
    splash.show();
    QWidget other;
    other.show();
    EXPECT_TRUE(splash.isVisible()) << "another window showed";

    QDialog question;
    question.setModal(true);
    question.show();
    EXPECT_FALSE(splash.isVisible());
    EXPECT_TRUE(question.isVisible());
}

// Without this, the main window stayed black while the splash waited its
// two seconds, because no paint was handled during the wait.
TEST_F(Startup, TheMainWindowPaintsWhileTheSplashWaits)
{
    class PaintsUnderSplash : public QObject
    {
    public:
        int count = 0;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() != QEvent::Paint || !watched->isWidgetType() ||
                static_cast<QWidget *>(watched)->window()->objectName() != QStringLiteral("frmMain"))
                return false;
            const auto windows = QApplication::topLevelWidgets();
            for (const QWidget *window : windows)
                if (window->objectName() == QStringLiteral("frmCredit") && window->isVisible())
                    ++count;
            return false;
        }
    } paints;
    qApp->installEventFilter(&paints);
    const bool shown = modMain::Main({}, programFolder, channel());
    qApp->removeEventFilter(&paints);
    ASSERT_TRUE(shown);
    EXPECT_GT(paints.count, 0);
    for (const QWidget *window : QApplication::topLevelWidgets())
        EXPECT_NE(window->objectName(), QStringLiteral("frmCredit")) << "the splash is gone";
}

// Without this, a project named on the command line was read while the
// just-shown window had not been exposed yet, and the window stood mapped
// but blank until the project had loaded.
TEST_F(Startup, TheWindowIsPaintedWithTheOpeningTextBeforeTheCommandLineProjectIsRead)
{
    const QString project = makeSavedProject(QStringLiteral("paint first.zel"), 300);
    frmMain::unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The texts of the status bar's message panel as each paint of the
    // window showed them.
    class Paints : public QObject
    {
    public:
        QStringList messages;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && watched->isWidgetType()) {
                auto *widget = static_cast<QWidget *>(watched);
                if (widget->window()->objectName() == QStringLiteral("frmMain") && frmMain::isLoaded())
                    messages << frmMain::instance()->stsbarMain->panelText(QStringLiteral("Message"));
            }
            return false;
        }
    } paints;

    bool read = false;
    bool exposedWhenRead = false;
    QStringList paintsWhenRead;
    using Load = bool(const QString &, const QString &, const QString &, const QString &, ui::Progress *);
    const zel::ScopedHook<Load> watch(DocumentServices::LoadProjectFile,
                                      [&](const QString &container, const QString &master,
                                          const QString &work, const QString &version, ui::Progress *bar) {
                                          read = true;
                                          QWindow *handle = frmMain::instance()->windowHandle();
                                          exposedWhenRead = handle && handle->isExposed();
                                          paintsWhenRead = paints.messages;
                                          return watch.previous()(container, master, work, version, bar);
                                      });

    frmMain *w = frmMain::instance();
    w->setCommandLine(project);
    qApp->installEventFilter(&paints);
    w->show();
    w->Form_FirstActivate();
    qApp->removeEventFilter(&paints);

    ASSERT_TRUE(read);
    EXPECT_TRUE(exposedWhenRead);
    EXPECT_TRUE(paintsWhenRead.contains(QStringLiteral("paint first.zel を開いています...")))
        << paintsWhenRead.join(QLatin1Char('|')).toStdString();
    // The project is open as before, and the text went with the open.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("paint first.zel - ZEL"));
    EXPECT_EQ(w->stsbarMain->panelText(QStringLiteral("Message")), QString());
}

// Without this, the open and save dialogs and their overwrite question
// spoke English in a Japanese program.
TEST_F(Startup, QtsOwnDialogTextsAreJapanese)
{
    ASSERT_TRUE(modMain::InstallQtTranslations()) << "Qt's translations are not installed";
    for (const char *source : {"%1 already exists.\nDo you want to replace it?", "File &name:"}) {
        const QString shown = QCoreApplication::translate("QFileDialog", source);
        EXPECT_NE(shown, QString::fromUtf8(source));
        EXPECT_TRUE(std::any_of(shown.cbegin(), shown.cend(), [](QChar c) { return c.unicode() >= 0x3000; }))
            << shown.toStdString();
    }
}

// Without this, a start-up with the drawing symbols missing would go on and
// the isometric drawing would show empty spots where its symbols belong.
TEST_F(Startup, AMissingPictureFolderEndsTheStartUpWithItsMessage)
{
    const struct
    {
        const char *name;
        QString *folder;
        QString message;
    } cases[] = {
        {"fitting figures", &modPublic::Picture1Folder, QStringLiteral("ピクチャー１フォルダが見つかりません。")},
        {"drawing symbols", &modPublic::Picture2Folder, QStringLiteral("ピクチャー２フォルダが見つかりません。")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        frmMain *w = frmMain::instance();
        // Both folders of the build hold their bitmaps.
        ASSERT_FALSE(win32::FindFiles(modPublic::Picture1Folder, QStringLiteral("*.BMP")).isEmpty());
        ASSERT_FALSE(win32::FindFiles(modPublic::Picture2Folder, QStringLiteral("*.BMP")).isEmpty());
        *c.folder = testsupport::makeTempFolder(QStringLiteral("empty"));
        script->expect(Answer::msgBox(ui::vbOK, c.message + QStringLiteral("\r\nプログラムを終了します。")));
        w->show();
        w->Form_FirstActivate();
        // The window unloads itself, so that the start-up ends.
        EXPECT_FALSE(frmMain::isLoaded());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A working database left behind by a crash, made from a real project.
class Recovery : public ShellFixture
{
protected:
    QString leaveWorkingDatabase(const QString &projectName)
    {
        modPublic::TempFolder = win32::GetTempPath();
        clsBukkenData doc;
        EXPECT_FALSE(doc.FileNew(QString(), projectName, QString(), 2, QString()));
        doc.setKeitouMei(1, QStringLiteral("残った系統"));
        const QString working = doc.Database()->Name();
        bool saved = false;
        doc.FileClose(false, false, true, QString(), saved);
        return working;
    }
};

// Without these, the recovery question is asked when nothing is left, a
// refused file lingers, or (the mend) the recovered working database is
// forgotten at once, so that a second crash loses it.
TEST_F(Recovery, ALeftWorkingDatabaseIsOfferedAndHandledByTheAnswer)
{
    const struct
    {
        const char *name;
        bool leave;
        QString documentPath;
        int32_t answer; // 0: no question expected
    } cases[] = {
        {"no key, no question", false, QString(), 0},
        {"refused with the project's path in the question", true, QStringLiteral("/data/前回.zel"), ui::vbNo},
        {"taken over, no path in the question", true, QString(), ui::vbYes},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString working = c.leave ? leaveWorkingDatabase(QStringLiteral("回復")) : QString();
        ini().setDocumentTempFileName(working);
        ini().setLastOpenFile_FullPath(c.documentPath);
        if (c.answer != 0)
            script->expect(Answer::msgBox(
                c.answer, QStringLiteral("削除されていないテンポラリファイルを見つけました。")));
        frmMain *w = window();
        if (c.answer != 0) {
            const QString prompt = script->shown().back().prompt;
            EXPECT_EQ(prompt.contains(QStringLiteral(" '") + c.documentPath + QStringLiteral("' である")),
                      !c.documentPath.isEmpty());
            EXPECT_EQ(script->shown().back().defaultButton(), ui::vbDefaultButton2);
        }
        if (c.answer == ui::vbYes) {
            ASSERT_TRUE(gBukkenData->IsOpen());
            EXPECT_EQ(gBukkenData->KeitouMei(1), QStringLiteral("残った系統"));
            EXPECT_EQ(w->windowTitle(), QStringLiteral("回復 - ZEL"));
            EXPECT_EQ(ini().DocumentTempFileName(), working);
        } else {
            EXPECT_FALSE(gBukkenData->IsOpen());
            EXPECT_EQ(ini().DocumentTempFileName(), QString());
            if (c.leave) {
                EXPECT_FALSE(win32::FileExists(working));
            }
        }
        frmMain::unload();
    }
}

// Working databases that older versions left carry no mark of a document's:
// one that a record names is offered as before, with the project its record
// names.
TEST_F(Recovery, AWorkingDatabaseAnOlderVersionLeftIsOfferedByItsRecord)
{
    window();
    frmMain::unload();
    modPublic::TempFolder = win32::GetTempPath();
    const QString old = modPublic::TempFolder + QStringLiteral("ZELOLD1.tmp");
    ASSERT_TRUE(QFile::copy(modPublic::MasterFolder + QStringLiteral("ZelMaster.mdb"), old));
    ASSERT_TRUE(QFile::setPermissions(old, QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_FALSE(clsBukkenData::WorkingCopyOf(old));
    ini().setDocumentTempFileName(old);
    ini().setLastOpenFile_FullPath(QStringLiteral("/data/古い.zel"));

    script->expect(Answer::msgBox(ui::vbYes, QStringLiteral("削除されていないテンポラリファイルを見つけました。")));
    window();
    ASSERT_EQ(script->shown().size(), 1u);
    EXPECT_TRUE(script->shown().back().prompt.contains(QStringLiteral(" '/data/古い.zel' である")));
    ASSERT_TRUE(gBukkenData->IsOpen());
    EXPECT_EQ(gBukkenData->Database()->Name(), old);
    EXPECT_EQ(ini().DocumentTempFileName(), old);
}

// A crash leaves the working database with its log. Without this, No
// deleted the database but left the log, and the next working database that
// got the same name took the log up and failed to open as "not a ZEL file".
TEST_F(Recovery, ADeclinedRecoveryLeavesNothingThatSpoilsTheNextProjectOfTheSameName)
{
    window(); // a first run sets up the folders and the master
    frmMain::unload();
    modPublic::TempFolder = win32::GetTempPath();
    const QString crashed = modPublic::TempFolder + QStringLiteral("ZELCAFE.tmp");
    {
        clsBukkenData doc;
        ASSERT_FALSE(doc.FileNew(QString(), QStringLiteral("落ちた物件"), QString(), 2, QString()));
        doc.setKeitouMei(1, QStringLiteral("落ちた系統"));
        const QString working = doc.Database()->Name();
        ASSERT_TRUE(QFile::exists(working + QStringLiteral("-wal")));
        for (const QString &suffix : {QString(), QStringLiteral("-wal")})
            ASSERT_TRUE(QFile::copy(working + suffix, crashed + suffix));
    }
    ini().setDocumentTempFileName(crashed);
    script->expect(Answer::msgBox(ui::vbNo, QStringLiteral("削除されていないテンポラリファイルを見つけました。")));
    window();
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        EXPECT_FALSE(QFile::exists(crashed + suffix)) << suffix.toStdString();

    const testsupport::OccupiedTempFileNames others(modPublic::TempFolder, QStringLiteral("ZEL"),
                                                    QFileInfo(crashed).fileName());
    ASSERT_FALSE(gBukkenData->FileNew(QString(), QStringLiteral("次の物件"), QString(), 2, QString()));
    EXPECT_EQ(gBukkenData->Database()->Name(), crashed);
    EXPECT_EQ(gBukkenData->KeitouMei(1), QString());
    bool saved = false;
    gBukkenData->FileClose(false, true, true, QString(), saved);
}

// Killed runs leave files under working-database names: working databases
// with their logs, which may hold unsaved work, and files that hold nothing
// to lose (the empty file a name was taken with, a database whose making was
// cut short before it was opened as a document). Without this, the latter
// pile up in the working folder for good; without its exceptions, the start
// removes the one it offers, one an open project holds, one another instance
// has only just made, or one that a killed window left with its work and
// without a record (it is offered at a later start).
TEST_F(Recovery, WhatKilledRunsLeftIsRemovedAtStartUpUnlessItMayHoldWork)
{
    window();
    frmMain::unload();
    modPublic::TempFolder = win32::GetTempPath();
    const QString offered = leaveWorkingDatabase(QStringLiteral("回復"));

    // Nothing to lose: a database never opened as a document, with its log,
    // and an empty file.
    const QString unmarked = modPublic::TempFolder + QStringLiteral("ZELDEAD1.tmp");
    const QString empty = modPublic::TempFolder + QStringLiteral("ZELDEAD2.tmp");
    {
        const QString made = modPublic::TempFolder + QStringLiteral("made.db");
        ASSERT_TRUE(QFile::copy(modPublic::MasterFolder + QStringLiteral("ZelMaster.mdb"), made));
        {
            const auto db = dao::Database::Open(made, true, false);
            db->setProperty(QStringLiteral("Written"), QStringLiteral("1"));
            for (const QString &suffix : {QString(), QStringLiteral("-wal")})
                ASSERT_TRUE(QFile::copy(made + suffix, unmarked + suffix));
        }
        dao::Database::DeleteFiles(made);
        QFile file(empty);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // A killed window's work that no record names: a copy of an open working
    // database with its log.
    const QString killed = modPublic::TempFolder + QStringLiteral("ZELDEAD3.tmp");
    {
        clsBukkenData running;
        ASSERT_FALSE(running.FileNew(QString(), QStringLiteral("落ちた物件"), QString(), 2, QString()));
        running.setKeitouMei(1, QStringLiteral("落ちた系統"));
        for (const QString &suffix : {QString(), QStringLiteral("-wal")})
            ASSERT_TRUE(QFile::copy(running.Database()->Name() + suffix, killed + suffix));
    }
    clsBukkenData held;
    ASSERT_FALSE(held.FileNew(QString(), QStringLiteral("開いている物件"), QString(), 2, QString()));
    const QString heldPath = held.Database()->Name();
    const QString notOurs = modPublic::TempFolder + QStringLiteral("ZELNOTE.txt");
    ASSERT_TRUE(QFile::copy(unmarked, notOurs));

    // Just made: an instance may be between making its file and opening it.
    EXPECT_EQ(clsBukkenData::RemoveLeftoverWorkFiles(), 0);
    EXPECT_TRUE(QFile::exists(unmarked));

    const int32_t settle = clsBukkenData::LeftoverSettleSeconds;
    clsBukkenData::LeftoverSettleSeconds = 0;
    ini().setDocumentTempFileName(offered);
    script->expect(Answer::msgBox(ui::vbYes, QStringLiteral("削除されていないテンポラリファイルを見つけました。")));
    window();
    clsBukkenData::LeftoverSettleSeconds = settle;

    for (const QString &path : {unmarked, empty})
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            EXPECT_FALSE(QFile::exists(path + suffix)) << (path + suffix).toStdString();
    EXPECT_TRUE(QFile::exists(offered));
    EXPECT_EQ(gBukkenData->KeitouMei(1), QStringLiteral("残った系統"));
    EXPECT_TRUE(QFile::exists(heldPath));
    EXPECT_EQ(held.BukkenName(), QStringLiteral("開いている物件"));
    EXPECT_TRUE(QFile::exists(notOurs));
    EXPECT_TRUE(QFile::exists(killed));
    EXPECT_EQ(clsBukkenData::WorkingCopyOf(killed), QString());
}

// Without this (a mend), a start that opened a window of its own beside a
// running instance that did not answer its hand-over took that instance's
// open working database for one left by a crash: it offered it, and the
// default answer deleted it under the running instance.
TEST_F(Recovery, AWorkingDatabaseAnotherInstanceHasOpenIsNeitherOfferedNorDeleted)
{
    window();
    frmMain::unload();
    modPublic::TempFolder = win32::GetTempPath();
    clsBukkenData running;
    ASSERT_FALSE(running.FileNew(QString(), QStringLiteral("開いている物件"), QString(), 2, QString()));
    const QString working = running.Database()->Name();
    ini().setDocumentTempFileName(working);

    window();
    EXPECT_TRUE(script->shown().empty()) << script->shown().back().prompt.toStdString();
    EXPECT_TRUE(QFile::exists(working));
    EXPECT_EQ(ini().DocumentTempFileName(), working);
    EXPECT_EQ(running.BukkenName(), QStringLiteral("開いている物件"));
    bool saved = false;
    running.FileClose(false, true, true, QString(), saved);
}

// Without this (a mend), the project of the command line stays open under
// the recovered document: its working database lingers and its file stays
// locked.
TEST_F(Recovery, TakingOverAfterACommandLineProjectClosesThatProjectFirst)
{
    const QString project = makeSavedProject(QStringLiteral("cmd.zel"), 500);
    frmMain::unload();
    const QString working = leaveWorkingDatabase(QStringLiteral("回復"));
    ini().setDocumentTempFileName(working);

    script->expect(
        Answer::msgBox(ui::vbYes, QStringLiteral("削除されていないテンポラリファイルを見つけました。")));
    frmMain *w = frmMain::instance();
    w->setCommandLine(project);
    w->show();
    w->Form_FirstActivate();
    ASSERT_TRUE(gBukkenData->IsOpen());
    EXPECT_EQ(gBukkenData->KeitouMei(1), QStringLiteral("残った系統"));
    EXPECT_EQ(ini().DocumentTempFileName(), working);
    // The command-line project is free again.
    EXPECT_EQ(storedAirVolume(QStringLiteral("cmd.zel")), 500);
}

} // namespace
