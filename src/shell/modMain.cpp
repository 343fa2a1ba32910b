#include "shell/modMain.h"

#include "calc/KeisanBukkenData.h"
#include "drawing/editor/EditorCanvasHost.h"
#include "drawing/editor/frmCanvasMain.h"
#include "foundation/LabelProject.h"
#include "foundation/modStartup.h"
#include "platform/ui/Application.h"
#include "platform/ui/MsgBox.h"
#include "platform/win32/Files.h"
#include "platform/win32/Shell.h"
#include "project/clsBukkenData.h"
#include "projectfile/InstallDocumentServices.h"
#include "shell/frmCredit.h"
#include "shell/frmMain.h"
#include "shell/modHelp.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLocale>
#include <QEventLoop>
#include <QTimer>
#include <QTranslator>

#include <cerrno>
#include <cstdlib>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace modMain {

namespace {

constexpr int kSplashMilliseconds = 2000;

void receiveItems(QLocalSocket *socket)
{
    // Items arrive as lines; a line cut by the transport waits for its end.
    while (socket->canReadLine()) {
        const QString line = QString::fromUtf8(socket->readLine()).chopped(1);
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab < 0 || !frmMain::isLoaded())
            continue;
        const QString item = line.left(tab);
        const QString text = line.mid(tab + 1);
        frmMain *window = frmMain::instance();
        if (item == QStringLiteral("lblDDEActive"))
            window->pokeDDEItem(window->lblDDEActive, text);
        else if (item == QStringLiteral("lblDDEFileName"))
            window->pokeDDEItem(window->lblDDEFileName, text);
    }
}

// Why `folder` may not hold this user's hand-over socket, or "" when it may:
// it must be a folder (not a link to one) of this user's that nobody else
// can enter, so that only this user can have put a socket in it. Owner and
// mode are read rather than access tried, which answers the same for the
// administrator, whom no access right stops.
QString unsafeFolder(const QString &folder)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(QDir::cleanPath(folder)).constData(), &status) != 0)
        return QStringLiteral("フォルダ %1 を開けません。%2").arg(folder, qt_error_string(errno));
    if (!S_ISDIR(status.st_mode))
        return QStringLiteral("%1 はフォルダではありません。").arg(folder);
    if (status.st_uid != ::geteuid())
        return QStringLiteral("フォルダ %1 は別のユーザーのものです。").arg(folder);
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return QStringLiteral("フォルダ %1 は他のユーザーも使えるようになっています。").arg(folder);
    return {};
}

// The process at the other end of a connected local socket runs as this
// user.
bool peerIsThisUser(qintptr descriptor)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

} // namespace

QString AppTitle()
{
    return QStringLiteral("ZEL");
}

QString HandOverServerName(const QString &topic)
{
    QString name;
    for (const QChar c : topic)
        name += (c.isLetterOrNumber() && c.unicode() < 0x80) ? c : QLatin1Char('_');
    // A socket's address holds at most 107 bytes of path.
    constexpr qsizetype kMaxPath = sizeof(sockaddr_un::sun_path) - 1;
    const auto in = [&name](const QString &folder) { return QDir::cleanPath(folder) + QLatin1Char('/') + name; };
    const auto fits = [](const QString &path) { return QFile::encodeName(path).size() <= kMaxPath; };
    // The user's runtime folder, which the session made for the user alone;
    // one that is not (a value left from another user, after su) is passed
    // over, as the runtime folder's rules ask.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.startsWith(QLatin1Char('/')) && fits(in(runtime)) && unsafeFolder(runtime).isEmpty())
        return in(runtime);
    // Else a folder of the user's own in the temporary folder, or in /tmp
    // when the temporary folder's path is too long for a socket's address.
    // The hand-over makes it and checks that it is the user's alone.
    const QString own = QStringLiteral("zel-%1").arg(::geteuid());
    const QString temp = in(QDir::tempPath() + QLatin1Char('/') + own);
    return fits(temp) ? temp : in(QStringLiteral("/tmp/") + own);
}

QString GetCommandLineFile(const QString &commandLine)
{
    QString text = commandLine.trimmed();
    if (text.isEmpty())
        return {};
    if (win32::FileExists(text))
        return text;
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"'))) {
        text = text.mid(1, text.size() - 2);
    } else {
        const qsizetype blank = text.indexOf(QLatin1Char(' '));
        if (blank >= 0)
            text = text.left(blank);
    }
    return win32::FileExists(text) ? text : QString();
}

bool HandOver(const QString &serverName, const QString &commandLine)
{
    // Only an instance of this user's ever receives the file: a socket in a
    // folder that is not this user's alone, or a server of another user, is
    // as if no instance ran.
    if (!unsafeFolder(QFileInfo(serverName).path()).isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(1000))
        return false;
    if (!peerIsThisUser(socket.socketDescriptor())) {
        socket.abort();
        return false;
    }
    // Failures from here on are ignored: the second start ends in any case.
    socket.write("lblDDEActive\t1\n");
    const QString path = GetCommandLineFile(commandLine);
    if (!path.isEmpty())
        socket.write("lblDDEFileName\t" + path.toUtf8() + "\n");
    socket.flush();
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(1000);
    return true;
}

QLocalServer *StartHandOverServer(const QString &serverName, QString *error)
{
    // The socket's folder keeps other users out: it is made for this user
    // alone when missing, and one that exists must be so already. The socket
    // itself then needs no access option (for which Qt would make it in a
    // temporary folder beside the name, a longer path, and move it).
    const QString folder = QFileInfo(serverName).path();
    if (::mkdir(QFile::encodeName(folder).constData(), S_IRWXU) != 0 && errno != EEXIST) {
        if (error)
            *error = QStringLiteral("フォルダ %1 を作成できません。%2").arg(folder, qt_error_string(errno));
        return nullptr;
    }
    if (const QString unsafe = unsafeFolder(folder); !unsafe.isEmpty()) {
        if (error)
            *error = unsafe;
        return nullptr;
    }
    auto *server = new QLocalServer(qApp);
    if (!server->listen(serverName)) {
        // No instance of this user's answered on the name (the caller
        // tried), so it is a socket left by a process that ended without
        // closing it.
        QLocalServer::removeServer(serverName);
        if (!server->listen(serverName)) {
            if (error)
                *error = server->errorString();
            delete server;
            return nullptr;
        }
    }
    // Qt calls these handlers itself: an error of the main window while it
    // takes an item is reported by the error guard.
    QObject::connect(server, &QLocalServer::newConnection, server, ui::guarded([server] {
                         while (QLocalSocket *socket = server->nextPendingConnection()) {
                             // A process of another user is never heard,
                             // whatever way it reached the socket.
                             if (!peerIsThisUser(socket->socketDescriptor())) {
                                 socket->abort();
                                 socket->deleteLater();
                                 continue;
                             }
                             QObject::connect(socket, &QLocalSocket::readyRead, socket,
                                              ui::guarded([socket] { receiveItems(socket); }));
                             QObject::connect(socket, &QLocalSocket::disconnected, socket, ui::guarded([socket] {
                                                  socket->deleteLater();
                                                  receiveItems(socket);
                                              }));
                             receiveItems(socket);
                         }
                     }));
    return server;
}

void InstallProjectServices()
{
    ui::installMsgBox();
    static modPublic::LabelProjectOf<clsBukkenData> labels(gBukkenData);
    modPublic::setLabelProject(&labels);
    modKeisan::InstallKeisan();
    projectfile::InstallDocumentServices();
    // One host for the drawing model: the renderer's label texts, the
    // editing code's row services and the editor's display.
    InstallEditorCanvasHost();
    InstallCanvasEditor();
}

void InstallCanvasEditor()
{
    // Closing the editor hands the system back, which makes the main window
    // show its rows.
    frmCanvasMain::KeitouReturned = [](int16_t K) {
        if (frmMain::isLoaded())
            frmMain::instance()->ReselectKeitou(K);
    };
    frmCanvasMain::KeitouRenamed = [](int position, const QString &title) {
        if (frmMain::isLoaded())
            frmMain::instance()->cmbKeitou->setItemText(position, title);
    };
    frmCanvasMain::HelpHomePage = [] {
        if (frmMain::isLoaded())
            frmMain::instance()->mnuHelpHomepage_Click();
    };
    frmCanvasMain::HelpAbout = [](QWidget *) {
        if (frmMain::isLoaded())
            frmMain::instance()->mnuHelpAbout_Click();
    };
}

bool InstallQtTranslations()
{
    static QTranslator translator;
    if (!translator.isEmpty())
        return true;
    if (!translator.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(&translator);
    return true;
}

bool IsJapaneseLocale()
{
    return QLocale::system().language() == QLocale::Japanese;
}

bool Main(const QStringList &arguments)
{
    return Main(arguments, win32::ProgramFolder(),
                HandOverServerName(AppTitle() + QStringLiteral("|frmMain")));
}

bool Main(const QStringList &arguments, const QString &programFolder, const QString &serverName)
{
    QString commandLine = arguments.join(QLatin1Char(' ')).trimmed();
    // A relative path names a file of the folder the program was started in;
    // the running instance and this one after its change of folder only find
    // it by its full path.
    const QString file = GetCommandLineFile(commandLine);
    if (!file.isEmpty())
        commandLine = QFileInfo(file).absoluteFilePath();
    if (HandOver(serverName, commandLine))
        return false;
    if (QString error; !StartHandOverServer(serverName, &error)) {
        // The program works without it; the user is told what a later
        // start will then do, which would otherwise look like a fault.
        ui::MsgBox(QStringLiteral("起動中の%1にファイルを渡す仕組みを開始できませんでした。\r\n"
                                  "この後に%1を起動すると、このウィンドウには切り替わらず、"
                                  "新しい%1がファイルを開きます。\r\n\r\n")
                           .arg(AppTitle()) +
                       serverName + QStringLiteral("\r\n") + error,
                   ui::vbOKOnly | ui::vbExclamation);
    }

    QDir::setCurrent(programFolder);
    modStartup::Start(programFolder);
    modHelp::HelpFile = programFolder + QStringLiteral("help/contents.xml");
    modHelp::InstallHelpKey();

    auto *splash = new frmCredit;
    splash->show();
    splash->repaint();
    QElapsedTimer t0;
    t0.start();

    frmMain *window = frmMain::instance();
    window->setCommandLine(commandLine);
    window->show();
    window->Form_FirstActivate();

    // The splash stays at least two seconds. Meanwhile the windows paint
    // (the main window is not left black); the user's keys and clicks wait
    // until the splash has gone.
    const qint64 left = kSplashMilliseconds - t0.elapsed();
    if (left > 0) {
        QEventLoop wait;
        QTimer::singleShot(int(left), &wait, &QEventLoop::quit);
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    } else {
        // A start that took longer than the splash's time (a loaded or slow
        // machine) still paints the main window once before the splash goes,
        // instead of uncovering a window that has never been drawn.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    delete splash;
    return frmMain::isLoaded();
}

} // namespace modMain
