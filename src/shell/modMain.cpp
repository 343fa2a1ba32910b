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

#include <cstdlib>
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
    name += QLatin1Char('-') + QString::number(::getuid());
    // A socket's address holds at most 107 bytes of path. The listening
    // socket is made in a temporary folder of a few characters beside the
    // name first and then moved to it, so both must fit. A temporary folder
    // too long for that (a deep TMPDIR) gives way to /tmp, the system's own,
    // which every user shares: the user id in the name keeps users apart, and
    // the socket is open to its user alone.
    constexpr qsizetype kMaxPath = sizeof(sockaddr_un::sun_path) - 1;
    constexpr qsizetype kTemporaryFolder = 16; // "/" + Qt's "-XXXXXX" and more, then "/s"
    const auto fits = [&](const QString &folder) {
        const qsizetype bytes = QFile::encodeName(folder).size();
        return bytes + 1 + QFile::encodeName(name).size() <= kMaxPath && bytes + kTemporaryFolder <= kMaxPath;
    };
    const QString temp = QDir::cleanPath(QDir::tempPath());
    return (fits(temp) ? temp : QStringLiteral("/tmp")) + QLatin1Char('/') + name;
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
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(1000))
        return false;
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
    auto *server = new QLocalServer(qApp);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(serverName)) {
        // Nobody answered on the name (the caller tried), so it is a socket
        // left by a process that ended without closing it.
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
