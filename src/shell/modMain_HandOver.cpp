// The hand-over between a second start and the running instance (see
// modMain.h): where the channel lies, the second start's side, and the
// running instance's server that takes, acknowledges and passes on items.
#include "shell/modMain.h"

#include "platform/ui/Application.h"
#include "platform/win32/Files.h"
#include "shell/frmMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTimer>

#include <cerrno>
#include <deque>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace modMain {

namespace {

const QString kActiveItem = QStringLiteral("lblDDEActive");
const QString kFileItem = QStringLiteral("lblDDEFileName");
// The running instance answers each item it took with this, a tab and the
// item's name, on a line of its own.
constexpr char kTaken[] = "OK\t";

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
    // Looked at each time: another user who can rename what lies in a
    // folder above it can take it away and put their own in its place.
    if (!win32::IsSafeParent(QFileInfo(QDir::cleanPath(folder)).path()))
        return QStringLiteral(
                   "フォルダ %1 は、他のユーザーが名前を変えたり削除したりできるフォルダの中にあります。")
            .arg(folder);
    return {};
}

// `folder` can become the socket's folder: it is safe already, or it does
// not exist yet and the running instance makes it for this user alone.
bool usableFolder(const QString &folder)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(QDir::cleanPath(folder)).constData(), &status) != 0)
        return errno == ENOENT;
    return unsafeFolder(folder).isEmpty();
}

// The home is a folder that the user owns, so only the user decides who else
// may make anything in it.
bool ownHome(const QString &home)
{
    struct stat status {};
    return home.startsWith(QLatin1Char('/')) && QDir::cleanPath(home) != QStringLiteral("/") &&
           ::stat(QFile::encodeName(home).constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::geteuid();
}

// Letters and digits stay, anything else becomes "_".
QString socketSafe(const QString &text)
{
    QString safe;
    for (const QChar c : text)
        safe += (c.isLetterOrNumber() && c.unicode() < 0x80) ? c : QLatin1Char('_');
    return safe;
}

// The process at the other end of a connected local socket runs as this
// user.
bool peerIsThisUser(qintptr descriptor)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == ::geteuid();
}

// One item as a line: its name, a tab and its text, in which a backslash
// and a line break (a folder or file name may hold either) are written as
// "\\" and "\n", so that any path passes whole.
QByteArray itemLine(const QString &name, const QString &text)
{
    QByteArray escaped = text.toUtf8();
    escaped.replace('\\', "\\\\").replace('\n', "\\n");
    return name.toUtf8() + '\t' + escaped + '\n';
}

// The text of an item as itemLine wrote it; nothing for a text that no
// item line holds (a backslash followed by anything else, or by nothing).
std::optional<QString> itemText(const QByteArray &escaped)
{
    QByteArray text;
    text.reserve(escaped.size());
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        if (escaped[i] != '\\') {
            text += escaped[i];
            continue;
        }
        if (++i == escaped.size())
            return std::nullopt;
        if (escaped[i] == '\\')
            text += '\\';
        else if (escaped[i] == 'n')
            text += '\n';
        else
            return std::nullopt;
    }
    return QString::fromUtf8(text);
}

// ---------------------------------------------------------------- running instance

// An item taken from a second start, waiting to be passed to the main window.
struct Item
{
    QString name;
    QString text;
};

// Items are passed to the main window one at a time, in the order they were
// taken. Passing one may open a question (a handed file's open asks whether
// to save the project), and items that arrive while it is open wait here
// until the one before has been dealt with.
std::deque<Item> &pendingItems()
{
    static std::deque<Item> items;
    return items;
}
bool passingItems = false;

void passPendingItems()
{
    if (passingItems)
        return;
    passingItems = true;
    const auto done = qScopeGuard([] { passingItems = false; });
    while (!pendingItems().empty()) {
        const Item item = pendingItems().front();
        pendingItems().pop_front();
        if (!frmMain::isLoaded())
            continue;
        // An error of the main window while it takes one item is reported,
        // and the items after it are still passed.
        ui::guarded([&item] {
            frmMain *window = frmMain::instance();
            window->pokeDDEItem(item.name == kActiveItem ? window->lblDDEActive : window->lblDDEFileName,
                                item.text);
        })();
    }
}

// Tells the second start that `item` was taken. False when it can no longer
// hear it: it stopped waiting (this instance was stopped, or busy longer
// than the second start waits) and has said so to its user, who may have
// opened the file in a window of its own, so the item must be dropped. The
// write goes straight to the socket, so that its failure is known here.
bool acknowledge(QLocalSocket *socket, const QString &item)
{
    const QByteArray answer = kTaken + item.toUtf8() + '\n';
    const qintptr descriptor = socket->socketDescriptor();
    return descriptor >= 0 && ::send(int(descriptor), answer.constData(), size_t(answer.size()),
                                     MSG_NOSIGNAL | MSG_DONTWAIT) == answer.size();
}

// Takes the complete lines the socket holds, acknowledging each item. The
// items are passed on later, from the event loop: passing one may open a
// question, whose event loop must not run inside the socket's own signal,
// where the socket can end.
void takeItems(QLocalSocket *socket)
{
    bool took = false;
    // A line cut by the transport waits for its end; only a whole item is
    // acknowledged.
    while (socket->canReadLine()) {
        const QByteArray line = socket->readLine().chopped(1);
        const qsizetype tab = line.indexOf('\t');
        const QString name = QString::fromUtf8(line.left(tab));
        if (tab < 0 || (name != kActiveItem && name != kFileItem))
            continue;
        const std::optional<QString> text = itemText(line.mid(tab + 1));
        if (!text || !acknowledge(socket, name))
            continue;
        pendingItems().push_back({name, *text});
        took = true;
    }
    if (took)
        QTimer::singleShot(0, qApp, passPendingItems);
}

} // namespace

// ---------------------------------------------------------------- the channel

QString HandOverServerName(const QString &topic)
{
    const QString name = socketSafe(topic);
    // A socket's address holds at most 107 bytes of path.
    constexpr qsizetype kMaxPath = sizeof(sockaddr_un::sun_path) - 1;
    const auto in = [&name](const QString &folder) {
        return QDir::cleanPath(folder) + QLatin1Char('/') + name;
    };
    const auto fits = [](const QString &path) { return QFile::encodeName(path).size() <= kMaxPath; };
    // The user's runtime folder, which the session made for the user alone;
    // one that is not (a value left from another user, after su) is passed
    // over, as the runtime folder's rules ask.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.startsWith(QLatin1Char('/')) && fits(in(runtime)) && unsafeFolder(runtime).isEmpty())
        return in(runtime);
    // Else a folder of the user's own in the home, where no other user can
    // make it first. The socket is named after the machine too: a home
    // shared by several machines holds a socket of each, and a socket of
    // another machine never answers here.
    const QString home = QDir::homePath();
    const QString inHome = QDir::cleanPath(home) + QStringLiteral("/.zel/") + name + QLatin1Char('_') +
                           socketSafe(QSysInfo::machineHostName());
    if (ownHome(home) && fits(inHome) && usableFolder(QFileInfo(inHome).path()))
        return inHome;
    // Else, for a home too deep for a socket's address or not the user's, a
    // folder of the user's own in the temporary folder, or in /tmp when that
    // is too deep or others can rename what lies in it. Another user can
    // take these names first; the running instance then finds that its
    // folder is not the user's alone and says so.
    const QString own = QStringLiteral("zel-%1").arg(::geteuid());
    const QString base = win32::IsSafeParent(QDir::tempPath()) ? QDir::tempPath() : QStringLiteral("/tmp");
    const QString temp = in(base + QLatin1Char('/') + own);
    return fits(temp) ? temp : in(QStringLiteral("/tmp/") + own);
}

// ---------------------------------------------------------------- second start

HandOverResult HandOver(const QString &serverName, const QString &commandLine)
{
    // Only an instance of this user's ever receives the file: a socket in a
    // folder that is not this user's alone, or a server of another user, is
    // as if no instance ran.
    if (!unsafeFolder(QFileInfo(serverName).path()).isEmpty())
        return HandOverResult::NoInstance;
    QByteArray items = itemLine(kActiveItem, QStringLiteral("1"));
    int expected = 1;
    // A name that names no file is handed over all the same: the running
    // window says it is not found, as a first start does.
    QString path = GetCommandLineFile(commandLine);
    if (path.isEmpty())
        path = commandLine.trimmed();
    if (!path.isEmpty()) {
        items += itemLine(kFileItem, path);
        ++expected;
    }

    // The wait runs an event loop rather than blocking, so that an instance
    // in this same process (the tests') can answer.
    QLocalSocket socket;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    std::optional<HandOverResult> result;
    bool connected = false;
    int taken = 0;
    QByteArray answers;
    const auto finish = [&](HandOverResult r) {
        if (!result)
            result = r;
        loop.quit();
    };
    const auto readAnswers = [&](const QByteArray &bytes) {
        answers += bytes;
        for (qsizetype end; (end = answers.indexOf('\n')) >= 0; answers.remove(0, end + 1))
            if (answers.startsWith(kTaken))
                ++taken;
    };
    QObject::connect(&socket, &QLocalSocket::connected, &loop, [&] {
        connected = true;
        if (!peerIsThisUser(socket.socketDescriptor())) {
            socket.abort();
            finish(HandOverResult::NoInstance);
            return;
        }
        socket.write(items);
        socket.flush();
    });
    QObject::connect(&socket, &QLocalSocket::readyRead, &loop, [&] {
        readAnswers(socket.readAll());
        if (taken >= expected)
            finish(HandOverResult::Taken);
    });
    QObject::connect(&socket, &QLocalSocket::errorOccurred, &loop, [&] {
        // No server on the name, or one left by an ended process: this start
        // is the first. A server that ends the connection before it has
        // taken everything did not take the file.
        finish(connected ? HandOverResult::NoAnswer : HandOverResult::NoInstance);
    });
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        if (connected && socket.state() == QLocalSocket::ConnectedState) {
            // Whatever the instance acknowledges after this can no longer
            // arrive (its write fails, and it drops the item); what it
            // acknowledged before is still read.
            const int descriptor = int(socket.socketDescriptor());
            ::shutdown(descriptor, SHUT_RD);
            readAnswers(socket.readAll());
            char buffer[256];
            for (ssize_t n; (n = ::recv(descriptor, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;)
                readAnswers(QByteArray(buffer, n));
        }
        finish(taken >= expected ? HandOverResult::Taken : HandOverResult::NoAnswer);
    });
    deadline.start(HandOverAnswerMilliseconds);
    socket.connectToServer(serverName);
    if (!result)
        loop.exec();
    if (*result == HandOverResult::Taken) {
        socket.disconnectFromServer();
        if (socket.state() != QLocalSocket::UnconnectedState)
            socket.waitForDisconnected(1000);
    } else {
        socket.abort();
    }
    return *result;
}

// ---------------------------------------------------------------- running instance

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
                                              ui::guarded([socket] { takeItems(socket); }));
                             // Lines left when the second start has gone are
                             // dropped: it no longer waits for them.
                             QObject::connect(socket, &QLocalSocket::disconnected, socket,
                                              &QObject::deleteLater);
                             takeItems(socket);
                         }
                     }));
    return server;
}

} // namespace modMain
