// The program's entry routine: one instance per user, the hand-over of a
// second start's file to the running instance, the per-user folder and the
// master database refresh, the splash and the main window.
//
// The running instance listens on a local socket named after the program
// title and "|frmMain", in a folder that only its user can create sockets
// in, and hears only processes of its own user. A second start connects and
// sends the activation item and then, when its command line names an
// existing file, the file item, each as one line "<item>\t<text>\n" (a
// backslash and a line break of the text written as "\\" and "\n"). The
// running instance answers each item it takes at once with a line
// "OK\t<item>\n", even while a question of its own is open, and passes the
// items to the main window's hidden item labels one after the other, in the
// order received. A second start that has every answer ends; one that gets
// none in a few seconds (the running instance is stopped, or busy in a long
// command) says so and offers to open its file in a window of its own, and
// the running instance drops whatever it reads from a start that no longer
// waits. Nothing is handed to a socket in a folder that is not the user's
// alone, nor to a server of another user.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QLocalServer;

namespace modMain {

// What a second start's hand-over came to.
enum class HandOverResult {
    NoInstance, // no instance of this user's listens: this start is the first
    Taken,      // the running instance took every item
    NoAnswer,   // an instance listens but took nothing, or not all, in time
};

// How long a second start waits for the running instance's answer.
inline int HandOverAnswerMilliseconds = 5000;

// The program title: the main window's caption, the caption of the message
// boxes, part of File > Exit and of the file filters, and the name of the
// hand-over channel between instances.
QString AppTitle();

// The local socket's path for the hand-over topic (title "|frmMain"), made
// safe for a socket name, in a folder of the user's alone that fits a
// socket's address: the user's runtime folder (XDG_RUNTIME_DIR) when it is
// the user's alone, else the folder ".zel" in the user's home (the socket
// then also named after the machine), else the folder "zel-<user id>" in the
// temporary folder, or in /tmp when the temporary folder's path is too long
// or others can rename what lies in it (win32::IsSafeParent).
QString HandOverServerName(const QString &topic);

// The entry routine over the program's arguments (without the program
// name). Returns false when the process is to end at once: another instance
// took the hand-over, or did not answer and the user chose not to open a
// window of this start's own, or the main window unloaded itself during its
// checks.
bool Main(const QStringList &arguments);
// The same with the program folder (where the installed master lies) and the
// hand-over channel given.
bool Main(const QStringList &arguments, const QString &programFolder, const QString &serverName);

// The path of an existing file named by the command line, or "": the
// command line as it is (a name may end with a blank), else without the
// blanks at its ends, without the quotes around it, or up to its first
// blank.
QString GetCommandLineFile(const QString &commandLine);

// Second instance: sends the activation and, when the command line names an
// existing file, its path to the instance listening under serverName (a
// full path), and waits for its answer. NoInstance when no instance of this
// user's listens there, or the socket's folder is not this user's alone.
HandOverResult HandOver(const QString &serverName, const QString &commandLine);

// Running instance: listens under serverName (a full path), making its
// folder for this user alone when missing, and answers and passes on to the
// main window each item received from a process of this user's. Null when
// the folder is not this user's alone or the name cannot be taken, with the
// reason in `error` when given. Main tells the user when it cannot start it.
QLocalServer *StartHandOverServer(const QString &serverName, QString *error = nullptr);

// Connects the lower libraries to the open document: the label helpers and
// the calculation read the project through gBukkenData, the document life
// cycle reaches the project file operations, and every layer's message
// boxes are shown by the widgets. Once per process.
void InstallProjectServices();
// Installs the isometric editor as the main window's drawing editor: its
// opener and what it hands back (part of InstallProjectServices).
void InstallCanvasEditor();

// Loads Qt's own translations for the system locale (the file dialogs, their
// overwrite question, the standard buttons). False when they are not
// installed; Qt's texts then stay in English.
bool InstallQtTranslations();

// The system locale's language is Japanese.
bool IsJapaneseLocale();
// What to set for a Japanese locale, named to a user started under another:
// the environment variable that gave the system locale its language, with a
// Japanese value ("LC_ALL=ja_JP.UTF-8"); LANG when none is set.
QString JapaneseLocaleSetting();

} // namespace modMain
