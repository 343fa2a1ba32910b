// The document life cycle on real files: new, save as, open, close with the
// save question, the lock between two documents on one file, read-only
// files, files that are not projects, a failed save, older versions and the
// take-over of a working database left behind by a crash, moved into the
// working folder when it was left in another.
#include "TestDatabases.h"
#include "foundation/modPublic.h"

#include "common/FailingCommits.h"
#include "common/FileSizeLimit.h"
#include "common/OrdinaryUser.h"
#include "common/ScopedTmpdir.h"
#include "common/FolderWatch.h"
#include "common/TestSupport.h"
#include "platform/Cp932.h"
#include "platform/ScopedHook.h"
#include "platform/VbDate.h"
#include "platform/VbFormat.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ScriptGuard.h"
#include "platform/win32/Files.h"
#include "project/DocumentServices.h"
#include "project/clsBukkenData.h"
#include "projectfile/InstallDocumentServices.h"
#include "projectfile/clsFileAccess.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// What a write stopped by the file-size limit of the process is told as.
const QString kBeyondLimit = QStringLiteral("ファイルのサイズが、このプログラムに許された上限を超えました。");

// Records the events of a document in the order they are raised, with
// their text argument.
struct EventLog
{
    QStringList events;
    QString newPath; // the answer to GetNewFullPath; empty = Cancel

    void attach(clsBukkenData &doc)
    {
        QObject::connect(&doc, &clsBukkenData::GetNewFullPath, [this](bool &cancel, QString &path) {
            events << QStringLiteral("GetNewFullPath");
            if (newPath.isEmpty())
                cancel = true;
            else
                path = newPath;
        });
        QObject::connect(&doc, &clsBukkenData::CreateTempFile, [this](const QString &p) {
            events << QStringLiteral("CreateTempFile ") + QFileInfo(p).fileName().left(3);
        });
        QObject::connect(&doc, &clsBukkenData::KillTempFile,
                         [this] { events << QStringLiteral("KillTempFile"); });
        QObject::connect(&doc, &clsBukkenData::BeforeOpen,
                         [this](const QString &n) { events << QStringLiteral("BeforeOpen ") + n; });
        QObject::connect(&doc, &clsBukkenData::AfterOpen, [this](const QString &p) {
            events << QStringLiteral("AfterOpen ") + QFileInfo(p).fileName();
        });
        QObject::connect(&doc, &clsBukkenData::OpenError, [this] { events << QStringLiteral("OpenError"); });
        QObject::connect(&doc, &clsBukkenData::BeforeUpdate,
                         [this](const QString &n) { events << QStringLiteral("BeforeUpdate ") + n; });
        QObject::connect(&doc, &clsBukkenData::AfterUpdate,
                         [this](const QString &p) { events << QStringLiteral("AfterUpdate ") + p; });
        QObject::connect(&doc, &clsBukkenData::UpdateError,
                         [this] { events << QStringLiteral("UpdateError"); });
        QObject::connect(&doc, &clsBukkenData::CloseFile, [this] { events << QStringLiteral("CloseFile"); });
    }
    QStringList take()
    {
        QStringList e = events;
        events.clear();
        return e;
    }
};

// Another process that, the moment a working database's name ("ZEL….tmp")
// is freed in a folder, makes a file of its own under it, as a window
// starting there makes its working database under the first free name. It
// takes each name once. It is a fork that runs nothing but system calls.
class NameTaker
{
public:
    // The name freed, and the identity of the file made under it (0: the
    // name was taken again before it could make one).
    struct Taken
    {
        QString name;
        ino_t made = 0;
    };
    static constexpr char kContent[] = "another window's working database";

    explicit NameTaker(const QString &folder) : m_folder(folder)
    {
        const QByteArray native = QFile::encodeName(folder);
        const int watch = ::inotify_init1(IN_CLOEXEC);
        const int dir = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int report[2];
        if (watch < 0 || dir < 0 ||
            ::inotify_add_watch(watch, native.constData(), IN_CREATE | IN_DELETE | IN_MOVED_FROM) < 0 ||
            ::pipe(report) != 0)
            return;
        std::fflush(nullptr);
        m_pid = ::fork();
        if (m_pid == 0)
            watchAndTake(watch, dir, report[1]);
        ::close(watch);
        ::close(dir);
        ::close(report[1]);
        m_report = report[0];
    }
    ~NameTaker()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_report >= 0)
            ::close(m_report);
    }
    NameTaker(const NameTaker &) = delete;
    NameTaker &operator=(const NameTaker &) = delete;

    bool watching() const { return m_pid > 0; }

    // Ends the watch once the taker has seen all that happened in the folder
    // until now; the names it saw freed.
    std::vector<Taken> finish()
    {
        const QString end = m_folder + QLatin1String(kEnd);
        QFile(end).open(QIODevice::WriteOnly);
        std::vector<Taken> taken;
        Record record;
        while (::read(m_report, &record, sizeof record) == ssize_t(sizeof record))
            taken.push_back({QString::fromLatin1(record.name), record.made});
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
        QFile::remove(end);
        return taken;
    }

private:
    static constexpr char kEnd[] = "name-taker.end";
    struct Record
    {
        char name[NAME_MAX + 1];
        ino_t made;
    };

    [[noreturn]] static void watchAndTake(int watch, int dir, int report)
    {
        static Record taken[64];
        int count = 0;
        alignas(inotify_event) static char events[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
        for (;;) {
            const ssize_t n = ::read(watch, events, sizeof events);
            if (n <= 0)
                ::_exit(1);
            for (ssize_t at = 0; at < n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(events + at);
                at += ssize_t(sizeof(inotify_event) + event->len);
                const char *name = event->len ? event->name : "";
                const size_t length = std::strlen(name);
                if ((event->mask & IN_CREATE) && std::strcmp(name, kEnd) == 0)
                    ::_exit(0);
                const bool working = length > 7 && length <= NAME_MAX && std::strncmp(name, "ZEL", 3) == 0 &&
                                     std::strcmp(name + length - 4, ".tmp") == 0;
                if (!(event->mask & (IN_DELETE | IN_MOVED_FROM)) || !working)
                    continue;
                bool again = false;
                for (int i = 0; i < count; ++i)
                    again = again || std::strcmp(taken[i].name, name) == 0;
                if (again || count == 64)
                    continue;
                Record &record = taken[count++];
                std::memcpy(record.name, name, length + 1);
                record.made = 0;
                const int fd = ::openat(dir, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
                struct stat st;
                if (fd >= 0) {
                    (void)!::write(fd, kContent, sizeof kContent - 1);
                    if (::fstat(fd, &st) == 0)
                        record.made = st.st_ino;
                    ::close(fd);
                }
                (void)!::write(report, &record, sizeof record);
            }
        }
    }

    QString m_folder;
    pid_t m_pid = -1;
    int m_report = -1;
};

class LifeCycle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        projectfile::InstallDocumentServices();
        modPublic::TempFolder = testsupport::makeTempFolder(QStringLiteral("temp"));
        modPublic::MasterFolder = testsupport::makeTempFolder(QStringLiteral("master"));
        modPublic::DocumentFolder = testsupport::makeTempFolder(QStringLiteral("docs"));
        docs = modPublic::DocumentFolder;
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(ZEL_TEST_MASTER_DATABASE),
                                modPublic::MasterFolder + QStringLiteral("ZelMaster.mdb")));
        QFile(modPublic::MasterFolder + QStringLiteral("ZelMaster.mdb"))
            .setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }

    std::unique_ptr<clsBukkenData> document(EventLog &log)
    {
        auto doc = std::make_unique<clsBukkenData>();
        log.attach(*doc);
        return doc;
    }

    QStringList workingDatabases() const
    {
        return QDir(modPublic::TempFolder).entryList({QStringLiteral("ZEL*.tmp")}, QDir::Files);
    }

    // A saved project "name" in the document folder, with one named system.
    void makeProjectFile(const QString &name, const QString &systemName)
    {
        EventLog log;
        auto doc = document(log);
        ASSERT_FALSE(doc->FileNew(QString(), QStringLiteral("物件"), QString(), 2, QString()));
        doc->setKeitouMei(1, systemName);
        log.newPath = docs + name;
        bool saved = false;
        ASSERT_FALSE(doc->FileClose(true, true, true, QString(), saved));
        ASSERT_TRUE(saved);
    }

    QString docs;
    ui::ScriptGuard script{[](const QString &m) { ADD_FAILURE() << m.toStdString(); }};
};

} // namespace

// A new project: a copy of the master under a "ZEL" name in the temporary
// folder, untitled, modified, created today.
TEST_F(LifeCycle, aNewProjectIsUntitledModifiedAndWorksOnACopyOfTheMaster)
{
    EventLog log;
    auto doc = document(log);
    ASSERT_FALSE(doc->FileNew(QString(), QString(), QStringLiteral("設計者"), 1, QString()));
    EXPECT_EQ(log.take(), (QStringList{QStringLiteral("CreateTempFile ZEL"), QStringLiteral("CloseFile")}));
    EXPECT_TRUE(doc->IsOpen());
    EXPECT_TRUE(doc->Changed());
    EXPECT_EQ(doc->HyoujiFileName(false), QStringLiteral("無題.zel"));
    EXPECT_EQ(doc->HyoujiFileName(true), QStringLiteral("無題"));
    EXPECT_EQ(doc->CreateDate(), vb::Format(vb::Today(), QStringLiteral("yyyy/mm/dd")));
    EXPECT_EQ(doc->Maker(), QStringLiteral("設計者"));
    EXPECT_EQ(doc->EditTypeID(), 1);
    EXPECT_EQ(workingDatabases().size(), 1);
}

// Without this, every document object dropped without a close (a failed
// open's replacement, the program's end) left its working database behind.
TEST_F(LifeCycle, destroyingAnOpenDocumentDeletesItsWorkingDatabaseWithoutAsking)
{
    EventLog log;
    {
        auto doc = document(log);
        ASSERT_FALSE(doc->FileNew(QString(), QStringLiteral("物件"), QString(), 2, QString()));
        doc->setKeitouMei(1, QStringLiteral("系統"));
        ASSERT_EQ(workingDatabases().size(), 1);
        log.take();
    }
    EXPECT_TRUE(workingDatabases().isEmpty());
    EXPECT_TRUE(log.take().contains(QStringLiteral("CloseFile")));
}

// Save as of an untitled project: the host is asked for a path; the events
// of the write; the reopen locks the new file and raises AfterOpen.
TEST_F(LifeCycle, savingAnUntitledProjectAsksForAPathAndReopensOnIt)
{
    EventLog log;
    auto doc = document(log);
    ASSERT_FALSE(doc->FileNew(QString(), QStringLiteral("物件.zel"), QString(), 0, QString()));
    EXPECT_EQ(doc->HyoujiFileName(false), QStringLiteral("物件.zel")); // already ends with ".zel"
    log.take();

    // Cancelled by the host: still open and unchanged.
    bool saved = false;
    EXPECT_TRUE(doc->FileClose(true, false, true, QString(), saved));
    EXPECT_FALSE(saved);
    EXPECT_TRUE(doc->IsOpen());
    EXPECT_EQ(log.take(), QStringList{QStringLiteral("GetNewFullPath")});

    const QString otherFolder = testsupport::makeTempFolder(QStringLiteral("elsewhere"));
    log.newPath = otherFolder + QStringLiteral("saved.zel");
    EXPECT_FALSE(doc->FileClose(true, false, true, QString(), saved));
    EXPECT_TRUE(saved);
    EXPECT_FALSE(doc->Changed());
    EXPECT_EQ(modPublic::DocumentFolder, otherFolder);
    EXPECT_EQ(log.take(),
              (QStringList{QStringLiteral("GetNewFullPath"), QStringLiteral("BeforeUpdate saved.zel"),
                           QStringLiteral("AfterUpdate ") + otherFolder + QStringLiteral("saved.zel"),
                           QStringLiteral("CloseFile")}));
    ASSERT_EQ(workingDatabases().size(), 1);
    ASSERT_FALSE(doc->FileOpen(doc->HyoujiFileName(false), true, workingDatabases().at(0)));
    EXPECT_EQ(log.take(), QStringList{QStringLiteral("AfterOpen saved.zel")});
    EXPECT_EQ(doc->HyoujiFileName(true), QStringLiteral("saved.zel"));

    // The file written is a project file of the current version.
    QString app, version, name;
    bool readOnly = true;
    ASSERT_TRUE(
        clsFileAccess().ReadHeader(otherFolder + QStringLiteral("saved.zel"), app, version, name, readOnly));
    EXPECT_EQ(app, QStringLiteral("ZEL"));
    EXPECT_EQ(version, QStringLiteral("3.20.0002"));
    EXPECT_EQ(name, QStringLiteral("物件.zel"));
}

// Opening a project file: BeforeOpen, CreateTempFile, AfterOpen, with the
// data that was saved. While one document edits the file, a second open is
// refused with the lock message and leaves no working database behind.
TEST_F(LifeCycle, openingAFileHeldByAnotherDocumentShowsTheLockMessage)
{
    makeProjectFile(QStringLiteral("a.zel"), QStringLiteral("送風機系統"));
    EventLog log1, log2;
    auto first = document(log1);
    ASSERT_FALSE(first->FileOpen(QStringLiteral("a.zel"), true, QString()));
    EXPECT_EQ(log1.take(),
              (QStringList{QStringLiteral("BeforeOpen a.zel"), QStringLiteral("CreateTempFile ZEL"),
                           QStringLiteral("AfterOpen a.zel")}));
    EXPECT_EQ(first->KeitouMei(1), QStringLiteral("送風機系統"));
    EXPECT_FALSE(first->Changed());
    EXPECT_FALSE(first->ReadOnly());

    auto second = document(log2);
    script.expect(ui::Answer::msgBox(
        ui::vbOK, QStringLiteral("(ロックされているファイルにアクセスしようとしています。)")));
    EXPECT_TRUE(second->FileOpen(QStringLiteral("a.zel"), true, QString()));
    EXPECT_EQ(log2.take(), (QStringList{QStringLiteral("BeforeOpen a.zel"), QStringLiteral("KillTempFile"),
                                        QStringLiteral("OpenError")}));
    EXPECT_TRUE(
        script.shown().back().prompt.startsWith(docs + QStringLiteral("a.zel がオープンできません。")));
    EXPECT_FALSE(second->IsOpen());
    EXPECT_EQ(workingDatabases().size(), 1);

    // Closed without changes: no question; the working database goes.
    bool saved = false;
    EXPECT_FALSE(first->FileClose(true, true, false, QString(), saved));
    EXPECT_FALSE(saved);
    EXPECT_EQ(log1.take(), (QStringList{QStringLiteral("KillTempFile"), QStringLiteral("CloseFile")}));
    EXPECT_TRUE(workingDatabases().isEmpty());
    EXPECT_FALSE(second->FileOpen(QStringLiteral("a.zel"), true, QString()));
}

// Without this, a file the user may not read was refused with the lock
// message, sending the user after another instance that does not exist.
TEST_F(LifeCycle, aFileTheUserMayNotReadIsRefusedWithThePermissionMessage)
{
    makeProjectFile(QStringLiteral("secret.zel"), QStringLiteral("x"));
    ASSERT_TRUE(QFile(docs + QStringLiteral("secret.zel")).setPermissions({}));
    // The superuser reads every file: the open then runs as an ordinary
    // user, who needs a way to the folders and a working folder.
    struct OrdinaryUser
    {
        bool switched = false;
        ~OrdinaryUser()
        {
            if (switched) {
                EXPECT_EQ(::seteuid(0), 0);
            }
        }
    } user;
    if (::geteuid() == 0) {
        for (QString folder = QFileInfo(docs).absolutePath(); folder.startsWith(QDir::homePath());
             folder = QFileInfo(folder).path())
            ::chmod(QFile::encodeName(folder).constData(), 0711);
        // The working folder is the user's alone, as a working folder must be.
        ASSERT_EQ(::chown(QFile::encodeName(modPublic::TempFolder).constData(), 65534, 65534), 0);
        ASSERT_EQ(::seteuid(65534), 0);
        user.switched = true;
    }
    EventLog log;
    auto doc = document(log);
    script.expect(ui::Answer::msgBox(ui::vbOK, docs + QStringLiteral("secret.zel がオープンできません。\n"
                                                                    "(ファイルを読み取る権限がありません。)")));
    EXPECT_TRUE(doc->FileOpen(QStringLiteral("secret.zel"), true, QString()));
    EXPECT_TRUE(log.events.contains(QStringLiteral("OpenError")));
    EXPECT_TRUE(workingDatabases().isEmpty());
}

// A project file whose texts hold bytes that are no character of the code
// page (written by another program, or damaged) opens with "・" in their
// place. Without the list the user found the changed values later, if ever.
TEST_F(LifeCycle, openingAProjectWhoseTextsChangedOnReadingListsThem)
{
    makeProjectFile(QStringLiteral("c.zel"), QStringLiteral("系統ＡＢ"));
    QByteArray bytes = testdb::fileBytes(docs + QStringLiteral("c.zel"));
    const QByteArray name = cp932::encode(QStringLiteral("系統ＡＢ"));
    const qsizetype at = bytes.indexOf(name);
    ASSERT_GE(at, 0);
    bytes.replace(at + name.size() - 4, 2, QByteArray("\x85\x40", 2)); // a code the page leaves undefined
    testdb::writeFile(docs + QStringLiteral("c.zel"), bytes);

    EventLog log;
    auto doc = document(log);
    script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("c.zel の次の値には読み取れない文字があったため、"
                                                             "「・」または「?」に置き換えました。")));
    ASSERT_FALSE(doc->FileOpen(QStringLiteral("c.zel"), true, QString()));
    const QString prompt = script.shown().back().prompt;
    EXPECT_EQ(prompt.count(QStringLiteral("件目の")), 1) << prompt.toStdString();
    EXPECT_TRUE(prompt.contains(QStringLiteral("系統 の ")) && prompt.endsWith(QStringLiteral("件目の KeitouMei")))
        << prompt.toStdString();
    EXPECT_EQ(doc->KeitouMei(1), QStringLiteral("系統・Ｂ"));
}

// A file with the read-only attribute opens read-only, holds no lock, and
// shows " [読み取り専用]" in its caption name.
TEST_F(LifeCycle, aReadOnlyFileOpensReadOnlyWithoutALock)
{
    makeProjectFile(QStringLiteral("ro.zel"), QStringLiteral("x"));
    ASSERT_TRUE(win32::SetFileAttributes(docs + QStringLiteral("ro.zel"), win32::FILE_ATTRIBUTE_READONLY));
    EventLog log;
    auto doc = document(log);
    ASSERT_FALSE(doc->FileOpen(QStringLiteral("ro.zel"), true, QString()));
    EXPECT_TRUE(doc->ReadOnly());
    EXPECT_EQ(doc->HyoujiFileName(true), QStringLiteral("ro.zel [読み取り専用]"));
    EXPECT_EQ(doc->HyoujiFileName(false), QStringLiteral("ro.zel"));
    auto other = document(log);
    EXPECT_FALSE(other->FileOpen(QStringLiteral("ro.zel"), true, QString())); // no lock held
    bool saved = false;
    ASSERT_FALSE(other->FileClose(false, true, true, QString(), saved));

    // Saved under a new name, the document is an ordinary one again: no
    // mark, and the reopen holds the new file against another instance.
    const QString workName = QFileInfo(doc->Database()->Name()).fileName();
    ASSERT_FALSE(doc->FileClose(true, false, true, docs + QStringLiteral("rw.zel"), saved));
    ASSERT_TRUE(saved);
    ASSERT_FALSE(doc->FileOpen(QStringLiteral("rw.zel"), true, workName));
    EXPECT_FALSE(doc->ReadOnly());
    EXPECT_EQ(doc->HyoujiFileName(true), QStringLiteral("rw.zel"));
    script.expect(ui::Answer::msgBox(
        ui::vbOK, QStringLiteral("(ロックされているファイルにアクセスしようとしています。)")));
    EXPECT_TRUE(other->FileOpen(QStringLiteral("rw.zel"), true, QString()));
}

// A file that is not a project (a text file, or another tag) is refused with
// the not-our-file message.
TEST_F(LifeCycle, aFileThatIsNotAProjectIsRefused)
{
    QFile text(docs + QStringLiteral("memo.zel"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("hello, this is no project\n");
    text.close();
    EventLog log;
    auto doc = document(log);
    script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("'memo.zel' にアクセスできません。")));
    EXPECT_TRUE(doc->FileOpen(QStringLiteral("memo.zel"), true, QString()));
    EXPECT_EQ(log.take().back(), QStringLiteral("OpenError"));
    EXPECT_TRUE(workingDatabases().isEmpty());
}

// Closing a modified document asks; Cancel keeps it open, No closes without
// writing and, with KillTemp, deletes the working database.
TEST_F(LifeCycle, closingAModifiedDocumentAsksWhetherToSave)
{
    makeProjectFile(QStringLiteral("q.zel"), QStringLiteral("旧"));
    const QByteArray before = testdb::fileBytes(docs + QStringLiteral("q.zel"));
    EventLog log;
    auto doc = document(log);
    ASSERT_FALSE(doc->FileOpen(QStringLiteral("q.zel"), true, QString()));
    doc->setKeitouMei(1, QStringLiteral("新"));
    ASSERT_TRUE(doc->Changed());
    log.take();

    bool saved = false;
    script.expect(
        ui::Answer::msgBox(ui::vbCancel, QStringLiteral("q.zel は変更されています。保存しますか?")));
    EXPECT_TRUE(doc->FileClose(true, true, false, QString(), saved));
    EXPECT_TRUE(doc->IsOpen());
    EXPECT_EQ(script.shown().back().defaultButton(), ui::vbDefaultButton1);

    script.expect(ui::Answer::msgBox(ui::vbNo));
    EXPECT_FALSE(doc->FileClose(true, true, false, QString(), saved));
    EXPECT_FALSE(saved);
    EXPECT_EQ(log.take(), (QStringList{QStringLiteral("KillTempFile"), QStringLiteral("CloseFile")}));
    EXPECT_EQ(testdb::fileBytes(docs + QStringLiteral("q.zel")), before);
    EXPECT_TRUE(workingDatabases().isEmpty());
}

// Without this, row writes a pass still held when the project was closed
// were dropped when they could not be stored: the close went on as if they
// were stored and nothing said so. The close stops with their error and
// the document stays open, so that the user still has it; a close that
// deletes the working database unsaved drops them with it.
TEST_F(LifeCycle, aCloseStopsWhenTheRowWritesItHoldsCannotBeStored)
{
    ScopedFailingCommits disk;
    makeProjectFile(QStringLiteral("h.zel"), QStringLiteral("旧"));
    const QByteArray before = testdb::fileBytes(docs + QStringLiteral("h.zel"));
    EventLog log;
    auto doc = document(log);
    ASSERT_FALSE(doc->FileOpen(QStringLiteral("h.zel"), true, QString()));
    const QStringList working = workingDatabases();
    doc->setBikou(1, 1, QStringLiteral("stored"));
    log.take();

    bool saved = false;
    {
        clsBukkenData::HeldRowWrites held(*doc);
        doc->setBikou(1, 1, QStringLiteral("held"));
        script.expect(ui::Answer::msgBox(ui::vbYes, QStringLiteral("h.zel は変更されています。保存しますか?")));
        disk.setStatementsFailing(true);
        EXPECT_NE(testsupport::errorOf([&] { doc->FileClose(true, true, false, QString(), saved); }), 0);
        disk.setStatementsFailing(false);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(log.take(), QStringList());
    EXPECT_TRUE(doc->IsOpen());
    EXPECT_TRUE(doc->Changed());
    EXPECT_EQ(doc->Bikou(1, 1), QStringLiteral("stored"));
    EXPECT_EQ(workingDatabases(), working);
    EXPECT_EQ(testdb::fileBytes(docs + QStringLiteral("h.zel")), before);

    {
        clsBukkenData::HeldRowWrites held(*doc);
        doc->setBikou(1, 1, QStringLiteral("dropped"));
        script.expect(ui::Answer::msgBox(ui::vbNo));
        disk.setStatementsFailing(true);
        EXPECT_FALSE(doc->FileClose(true, true, false, QString(), saved));
        disk.setStatementsFailing(false);
    }
    EXPECT_EQ(log.take(), (QStringList{QStringLiteral("KillTempFile"), QStringLiteral("CloseFile")}));
    EXPECT_FALSE(doc->IsOpen());
    EXPECT_TRUE(workingDatabases().isEmpty());
    EXPECT_EQ(testdb::fileBytes(docs + QStringLiteral("h.zel")), before);
}

// A save that cannot be written: the message, the document reopened as it
// was (still modified, same name), UpdateError; the project file untouched.
TEST_F(LifeCycle, aFailedSaveKeepsTheDocumentOpenAndModified)
{
    makeProjectFile(QStringLiteral("f.zel"), QStringLiteral("旧"));
    EventLog log;
    auto doc = document(log);
    ASSERT_FALSE(doc->FileOpen(QStringLiteral("f.zel"), true, QString()));
    doc->setKeitouMei(1, QStringLiteral("新"));
    log.take();
    bool saved = false;
    script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("x.zel に書き込めません。")));
    EXPECT_TRUE(doc->FileClose(true, false, true, docs + QStringLiteral("missing/x.zel"), saved));
    EXPECT_FALSE(saved);
    EXPECT_EQ(log.take(), (QStringList{QStringLiteral("BeforeUpdate x.zel"),
                                       QStringLiteral("AfterOpen f.zel"), QStringLiteral("UpdateError")}));
    EXPECT_TRUE(doc->IsOpen());
    EXPECT_TRUE(doc->Changed());
    EXPECT_EQ(doc->HyoujiFileName(false), QStringLiteral("f.zel"));
    EXPECT_EQ(doc->KeitouMei(1), QStringLiteral("新"));
    EXPECT_EQ(modPublic::DocumentFolder, docs);
}

// Without this, a save beyond the file-size limit of the process (ulimit -f)
// ended the program by its signal (SIGXFSZ), without a word, the work
// unsaved and the next start offering its recovery. The write fails
// instead and is told as beyond the limit, not as a full disk (the disk
// has room); the document stays open on its working database, modified,
// and the project file is as it was.
TEST_F(LifeCycle, aSaveBeyondTheFileSizeLimitIsToldAsSuch)
{
    makeProjectFile(QStringLiteral("f.zel"), QStringLiteral("旧"));
    const QByteArray before = testdb::fileBytes(docs + QStringLiteral("f.zel"));
    // The document lives in the child alone: the locks of its files are the
    // child's.
    const int answer = testsupport::inChildProcess([&] {
        EventLog log;
        auto doc = document(log);
        if (doc->FileOpen(QStringLiteral("f.zel"), true, QString()))
            return 4;
        doc->setKeitouMei(1, QStringLiteral("新"));
        // The limit, below the project file's size, holds while that file is
        // written.
        using Save = bool(const QString &, const QString &, ui::Progress *);
        const zel::ScopedHook<Save> limited{
            DocumentServices::SaveContainer,
            [&](const QString &database, const QString &target, ui::Progress *bar) {
                const testsupport::ScopedFileSizeLimit limit(rlim_t(before.size() / 2));
                return limited.previous()(database, target, bar);
            }};
        script.expect(ui::Answer::msgBox(ui::vbOK));
        bool saved = false;
        if (!doc->FileClose(true, false, true, QString(), saved) || saved)
            return 1;
        if (script.shown().size() != 1 ||
            script.shown().back().prompt !=
                QStringLiteral("f.zel に書き込めません。\n(") + kBeyondLimit + QStringLiteral(")")) {
            for (const auto &shown : script.shown())
                std::fprintf(stderr, "shown: %s\n", qPrintable(shown.prompt));
            return 2;
        }
        if (!doc->IsOpen() || !doc->Changed() || doc->KeitouMei(1) != QStringLiteral("新"))
            return 3;
        return 0;
    });
    EXPECT_EQ(answer, 0) << "1: not stopped, 2: another message, 3: the document lost, 4: not opened, "
                            "128+n: ended by signal n";
    EXPECT_EQ(testdb::fileBytes(docs + QStringLiteral("f.zel")), before);
}

// Without this, a project opened under a file-size limit (ulimit -f) that
// its working database outgrows said "データベース エンジンのエラーです。
// disk I/O error" when the limit stopped the load of its tables (whose
// rollback cuts the file back below the limit before the error is read),
// while a save or an edit there said the disk was full; later, all of them
// said the disk was full, with the disk far from full. The open says that
// the file grew beyond the limit at every size where the limit stops it,
// and leaves no working database behind.
TEST_F(LifeCycle, anOpenBeyondTheFileSizeLimitIsToldAsSuch)
{
    makeProjectFile(QStringLiteral("f.zel"), QStringLiteral("旧"));
    qint64 working = 0;
    {
        EventLog log;
        auto doc = document(log);
        ASSERT_FALSE(doc->FileOpen(QStringLiteral("f.zel"), true, QString()));
        working = QFileInfo(doc->Database()->Name()).size();
        bool saved = false;
        doc->FileClose(false, true, true, QString(), saved);
    }
    ASSERT_GT(working, 0);
    for (const qint64 limit : {qint64(16384), working / 4, working / 2, working * 3 / 4}) {
        SCOPED_TRACE(limit);
        const int answer = testsupport::inChildProcess([&] {
            EventLog log;
            auto doc = document(log);
            testsupport::limitFileSize(rlim_t(limit));
            script.expect(ui::Answer::msgBox(ui::vbCancel));
            if (!doc->FileOpen(QStringLiteral("f.zel"), true, QString()))
                return 1;
            if (script.shown().size() != 1 || !script.shown().back().prompt.startsWith(kBeyondLimit)) {
                for (const auto &shown : script.shown())
                    std::fprintf(stderr, "shown: %s\n", qPrintable(shown.prompt));
                return 2;
            }
            if (doc->IsOpen() || !workingDatabases().isEmpty())
                return 3;
            return 0;
        });
        EXPECT_EQ(answer, 0) << "1: opened, 2: another message, 3: the working database left, "
                                "128+n: ended by signal n";
    }
}

// Without this, a save whose working database did not close whole (the
// disk stopped answering as it closed) went on without a word and wrote the
// project file from it; and when the working database could then not be
// opened again, the user read that the file was not a ZEL file. The save
// stops with the close's error and leaves the file as it was; the user
// learns where the unsaved work is kept, and it is there to be taken over.
TEST_F(LifeCycle, aSaveStopsWhenTheWorkingDatabaseDoesNotCloseWhole)
{
    ScopedFailingCommits disk;
    makeProjectFile(QStringLiteral("s.zel"), QStringLiteral("旧"));
    const QByteArray before = testdb::fileBytes(docs + QStringLiteral("s.zel"));
    EventLog log;
    auto doc = document(log);
    ASSERT_FALSE(doc->FileOpen(QStringLiteral("s.zel"), true, QString()));
    doc->setKeitouMei(1, QStringLiteral("新"));
    const QString workName = QFileInfo(doc->Database()->Name()).fileName();
    const QString workPath = modPublic::TempFolder + workName;
    log.take();
    // Should the file be written all the same, the disk answers again by then.
    QObject::connect(doc.get(), &clsBukkenData::BeforeUpdate, [&] { disk.setStatementsFailing(false); });

    // The file the disk refused is named: the working database, not the
    // project file, which may lie on a disk with room.
    script.expect(ui::Answer::msgBox(
        ui::vbOK, QStringLiteral("s.zel を保存できません。\n作業中のデータを保持するテンポラリファイル ") +
                      workPath + QStringLiteral(" に書き込めません。\n(デバイス I/O エラーです。)")));
    script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("作業中のデータを開き直せませんでした。")));
    bool saved = false;
    disk.setStatementsFailing(true);
    EXPECT_TRUE(doc->FileClose(true, false, true, QString(), saved));
    disk.setStatementsFailing(false);
    EXPECT_FALSE(saved);
    EXPECT_EQ(log.take(), (QStringList{QStringLiteral("OpenError"), QStringLiteral("UpdateError")}));
    EXPECT_EQ(testdb::fileBytes(docs + QStringLiteral("s.zel")), before);
    EXPECT_FALSE(doc->IsOpen());
    const QString told = script.shown().back().prompt;
    // The disk refused the close: the box does not claim that every change
    // is there.
    EXPECT_TRUE(told.contains(QStringLiteral("保存していない変更は次のテンポラリファイルにありますが、ディスクへの"
                                             "書き込みに失敗したため、最後に行った変更などが含まれていない可能性が"
                                             "あります。\n") +
                              workPath))
        << told.toStdString();
    EXPECT_TRUE(told.contains(
        QStringLiteral("次回の起動時に、このテンポラリファイルを使用するかどうかを確認します。")))
        << told.toStdString();

    // The window holds its working database until it has gone; then (at the
    // next start) it is taken over.
    doc.reset();
    auto recovered = document(log);
    ASSERT_FALSE(recovered->FileNew(QString(), QString(), QString(), 0, workName));
    EXPECT_EQ(recovered->KeitouMei(1), QStringLiteral("新"));
}

namespace {

// Removes the working copy at path as a cleaner of temporary files does, or
// puts another file in its place.
void removeWorkingCopy(const QString &path)
{
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}
void replaceWorkingCopy(const QString &path)
{
    testdb::writeFile(path + QStringLiteral(".new"), "another program's file");
    ASSERT_EQ(::rename(QFile::encodeName(path + QStringLiteral(".new")).constData(),
                       QFile::encodeName(path).constData()),
              0);
}

} // namespace

// Without this (a mend), a working copy that went away after a save had
// written the project file and before the document was opened on it again
// (a cleaner of temporary files removed it, or another program put a file
// in its place) was looked for by its name: the reopen said that the project
// could not be opened, or opened the other program's file. The reopen goes
// on in a new working copy, made from the file the document still holds,
// with what was saved, recorded in the old one's place; the other program's
// file stays as it was.
TEST_F(LifeCycle, theReopenAfterASaveGoesOnInANewCopyWhenItsCopyWentAwayAfterTheWrite)
{
    const struct
    {
        const char *name;
        std::function<void(const QString &)> fault;
    } cases[] = {{"removed", removeWorkingCopy}, {"replaced by another file", replaceWorkingCopy}};
    makeProjectFile(QStringLiteral("r.zel"), QStringLiteral("旧"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EventLog log;
        auto doc = document(log);
        ASSERT_FALSE(doc->FileOpen(QStringLiteral("r.zel"), true, QString()));
        doc->setKeitouMei(1, QStringLiteral("新"));
        const QString working = doc->Database()->Name();
        QObject::connect(doc.get(), &clsBukkenData::AfterUpdate, [&] { c.fault(working); });
        log.take();
        bool saved = false;
        ASSERT_FALSE(doc->FileClose(true, false, true, QString(), saved));
        ASSERT_TRUE(saved);
        const QByteArray atTheName = testdb::fileBytes(working);
        ASSERT_FALSE(doc->FileOpen(QStringLiteral("r.zel"), true, doc->WorkingDatabaseName()));
        EXPECT_EQ(doc->KeitouMei(1), QStringLiteral("新"));
        EXPECT_FALSE(doc->Changed());
        const QString copy = doc->Database()->Name();
        EXPECT_NE(copy, working);
        EXPECT_TRUE(QFileInfo(copy).isFile());
        EXPECT_EQ(testdb::fileBytes(working), atTheName) << "the file at the old name";
        const QStringList events = log.take();
        EXPECT_TRUE(events.contains(QStringLiteral("KillTempFile")) &&
                    events.contains(QStringLiteral("CreateTempFile ZEL")))
            << events.join(u' ').toStdString();
        bool closed = false;
        ASSERT_FALSE(doc->FileClose(false, true, true, QString(), closed));
        EXPECT_FALSE(QFile::exists(copy));
        EXPECT_EQ(testdb::fileBytes(working), atTheName) << "the file at the old name";
    }
}

// Without this (a mend), a save that failed, and whose working copy could
// then not be opened again because it had gone away, told the user that the
// unsaved changes were kept in that file, which no longer existed, and to
// look for it at the next start. Here the copy is removed after the close,
// and a file-size limit stops both the write and the new copy: the user is
// told that the changes are lost, and no file is named as holding them.
TEST_F(LifeCycle, aFailedSaveNamesNoFileAsHoldingTheWorkWhenItsCopyWentAway)
{
    makeProjectFile(QStringLiteral("g.zel"), QStringLiteral("旧"));
    const QByteArray before = testdb::fileBytes(docs + QStringLiteral("g.zel"));
    // The document lives in the child alone: the locks of its files are the
    // child's.
    const int answer = testsupport::inChildProcess([&] {
        EventLog log;
        auto doc = document(log);
        if (doc->FileOpen(QStringLiteral("g.zel"), true, QString()))
            return 4;
        doc->setKeitouMei(1, QStringLiteral("新"));
        const QString working = doc->Database()->Name();
        std::optional<testsupport::ScopedFileSizeLimit> limit;
        QObject::connect(doc.get(), &clsBukkenData::BeforeUpdate, [&] {
            removeWorkingCopy(working);
            limit.emplace(rlim_t(4096));
        });
        script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("g.zel に書き込めません。")));
        script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("作業中のデータを開き直せませんでした。")));
        bool saved = false;
        if (!doc->FileClose(true, false, true, QString(), saved) || saved || doc->IsOpen())
            return 1;
        limit.reset();
        const QString told = script.shown().back().prompt;
        const bool namesGoneFile =
            told.contains(QStringLiteral("残っています")) || told.contains(QStringLiteral("次回の起動時"));
        const bool saysLost = told.contains(
            working + QStringLiteral(" が見つからないため、保存していない変更は失われました。"));
        if (namesGoneFile || !saysLost)
            std::fprintf(stderr, "told: %s\n", qPrintable(told));
        return namesGoneFile ? 2 : !saysLost ? 3 : 0;
    });
    EXPECT_EQ(answer, 0) << "1: not a failed save, 2: a gone file named as holding the work, 3: not told "
                            "what became of the work, 4: not opened, 128+n: ended by signal n";
    EXPECT_EQ(testdb::fileBytes(docs + QStringLiteral("g.zel")), before);
}

// Without this, nothing noticed leftovers being removed from a working
// folder that others can list (0755) or that lies in a folder others can
// write without the sticky bit: the names there may be anyone's. Nothing is
// removed from such a folder; from a folder of the user's alone the same
// leftovers go.
TEST_F(LifeCycle, leftoversAreRemovedOnlyFromAFolderOfTheUsersAlone)
{
    struct Case
    {
        const char *name;
        QString folder;
        bool removed;
    };
    std::vector<Case> cases;
    for (const testsupport::FolderNotTheUsersAlone &unsafe : testsupport::foldersNotTheUsersAlone())
        cases.push_back({unsafe.name, unsafe.folder, false});
    cases.push_back(
        {"a folder of the user's alone", testsupport::makeTempFolder(QStringLiteral("alone")), true});
    const int32_t settle = std::exchange(clsBukkenData::LeftoverSettleSeconds, 0);
    const auto restoreSettle = qScopeGuard([&] { clsBukkenData::LeftoverSettleSeconds = settle; });
    const QString workingFolder = modPublic::TempFolder;
    const auto restoreFolder = qScopeGuard([&] { modPublic::TempFolder = workingFolder; });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Leftovers that hold nothing to lose: an empty file and a database
        // without a document's mark.
        const QString empty = c.folder + QStringLiteral("ZELDEAD1.tmp");
        const QString unmarked = c.folder + QStringLiteral("ZELDEAD2.tmp");
        testdb::writeFile(empty, QByteArray());
        ASSERT_TRUE(QFile::copy(modPublic::MasterFolder + QStringLiteral("ZelMaster.mdb"), unmarked));
        // The user's alone already: a hold that narrowed them would change
        // them anew.
        for (const QString &left : {empty, unmarked})
            ASSERT_EQ(::chmod(QFile::encodeName(left).constData(), 0600), 0);
        modPublic::TempFolder = c.folder;
        // Settled: the clock has passed their making (a change within the
        // current millisecond still counts as lately).
        for (int guard = 0; guard < 10000; ++guard) {
            const QDateTime now = QDateTime::currentDateTimeUtc();
            if (QFileInfo(empty).metadataChangeTime() < now && QFileInfo(unmarked).metadataChangeTime() < now)
                break;
            QThread::msleep(1);
        }
        EXPECT_EQ(clsBukkenData::RemoveLeftoverWorkFiles(), c.removed ? 2 : 0);
        EXPECT_EQ(QFile::exists(empty), !c.removed);
        EXPECT_EQ(QFile::exists(unmarked), !c.removed);
    }
}

// An older file asks before its conversion; No ends the open and leaves no
// working database.
TEST_F(LifeCycle, anOlderFileAsksBeforeItIsConverted)
{
    makeProjectFile(QStringLiteral("old.zel"), QStringLiteral("x"));
    // Rewrite the header's version to an old one.
    QByteArray bytes = testdb::fileBytes(docs + QStringLiteral("old.zel"));
    const qsizetype at = bytes.indexOf("3.20.0002");
    ASSERT_GT(at, 0);
    bytes.replace(at, 9, "3.10.0001");
    QFile f(docs + QStringLiteral("old.zel"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();

    EventLog log;
    auto doc = document(log);
    script.expect(ui::Answer::msgBox(ui::vbNo, QStringLiteral("旧バージョンのファイル形式です。")));
    EXPECT_TRUE(doc->FileOpen(QStringLiteral("old.zel"), true, QString()));
    EXPECT_TRUE(workingDatabases().isEmpty());
}

// Taking over the working database of a run that crashed: its project name
// and author stay, CreateDate becomes today, EditTypeID 0 keeps the stored
// one, the file date stays unset, and the document is modified and untitled.
TEST_F(LifeCycle, takingOverAWorkingDatabaseKeepsItsProject)
{
    EventLog log;
    QString workName;
    {
        auto crashed = document(log);
        ASSERT_FALSE(
            crashed->FileNew(QString(), QStringLiteral("引継ぎ物件"), QStringLiteral("誰か"), 1, QString()));
        crashed->setKeitouMei(2, QStringLiteral("残った系統"));
        workName = workingDatabases().at(0);
        crashed->CloseDatabase(); // the process ends without closing the document
    }
    log.take();
    auto doc = document(log);
    ASSERT_FALSE(doc->FileNew(QStringLiteral("last.zel"), QString(), QString(), 0, workName));
    EXPECT_EQ(log.take(), QStringList{QStringLiteral("CreateTempFile ZEL")});
    EXPECT_EQ(doc->BukkenName(), QStringLiteral("引継ぎ物件"));
    EXPECT_EQ(doc->Maker(), QStringLiteral("誰か"));
    EXPECT_EQ(doc->EditTypeID(), 1);
    EXPECT_EQ(doc->KeitouMei(2), QStringLiteral("残った系統"));
    EXPECT_TRUE(doc->Changed());
    EXPECT_EQ(doc->FileDate(), QStringLiteral("1899/12/30"));
    EXPECT_EQ(doc->HyoujiFileName(false), QStringLiteral("引継ぎ物件.zel"));
}

// A working database left by a killed run is known for a document's, and
// names its project, by the mark every open gives it: "" for an untitled
// project, the project file's path once it has one (a save under a new path
// included), kept by a take-over. The master database, never a document's,
// has none.
TEST_F(LifeCycle, aWorkingDatabaseNamesItsProjectWhateverTheSettingsHold)
{
    makeProjectFile(QStringLiteral("a.zel"), QStringLiteral("系統"));
    EventLog log;
    const auto leftBy = [&](clsBukkenData &doc) {
        const QString working = doc.Database()->Name();
        doc.CloseDatabase(); // the process ends without closing the document
        return clsBukkenData::WorkingCopyOf(working);
    };
    {
        auto doc = document(log);
        ASSERT_FALSE(doc->FileNew(QString(), QStringLiteral("新規"), QString(), 2, QString()));
        EXPECT_EQ(leftBy(*doc), QString());
    }
    for (const QString &name : workingDatabases())
        QFile::remove(modPublic::TempFolder + name);
    QString workName;
    {
        auto doc = document(log);
        ASSERT_FALSE(doc->FileOpen(QStringLiteral("a.zel"), true, QString()));
        workName = QFileInfo(doc->Database()->Name()).fileName();
        EXPECT_EQ(leftBy(*doc), docs + QStringLiteral("a.zel"));
    }
    auto doc = document(log);
    ASSERT_FALSE(doc->FileNew(QString(), QString(), QString(), 0, workName));
    EXPECT_EQ(leftBy(*doc), docs + QStringLiteral("a.zel"));
    ASSERT_FALSE(doc->FileOpen(QString(), true, workName));
    bool saved = false;
    ASSERT_FALSE(doc->FileClose(true, false, true, docs + QStringLiteral("b.zel"), saved));
    ASSERT_FALSE(doc->FileOpen(QStringLiteral("b.zel"), true, workName));
    EXPECT_EQ(leftBy(*doc), docs + QStringLiteral("b.zel"));

    ASSERT_FALSE(doc->FileOpen(QString(), false, QString()));
    doc->CloseDatabase();
    EXPECT_FALSE(clsBukkenData::WorkingCopyOf(modPublic::MasterFolder + QStringLiteral("ZelMaster.mdb")));
}

// A log left by a working database of a run that crashed, whose database
// file itself is gone, lies beside the only name still free. Without the
// guard the engine applied it to the new project's database, which then
// failed to open as "not a ZEL file".
TEST_F(LifeCycle, aNewWorkingDatabaseNeverTakesUpTheLogOfAnEarlierOne)
{
    const QString freeName = QStringLiteral("ZELBEEF.tmp");
    {
        EventLog log;
        auto crashed = document(log);
        ASSERT_FALSE(crashed->FileNew(QString(), QStringLiteral("前の物件"), QString(), 2, QString()));
        crashed->setKeitouMei(1, QStringLiteral("前の系統"));
        const QString working = crashed->Database()->Name();
        ASSERT_TRUE(QFile::exists(working + QStringLiteral("-wal")));
        ASSERT_TRUE(QFile::copy(working + QStringLiteral("-wal"),
                                modPublic::TempFolder + freeName + QStringLiteral("-wal")));
    }
    const testsupport::OccupiedTempFileNames others(modPublic::TempFolder, QStringLiteral("ZEL"), freeName);

    EventLog log;
    auto doc = document(log);
    ASSERT_FALSE(doc->FileNew(QString(), QStringLiteral("新しい物件"), QString(), 2, QString()));
    EXPECT_EQ(QFileInfo(doc->Database()->Name()).fileName(), freeName);
    EXPECT_EQ(doc->BukkenName(), QStringLiteral("新しい物件"));
    EXPECT_EQ(doc->KeitouMei(1), QString());
}

// A working database handed in that cannot be opened is never deleted: it
// may be the only copy of the user's work.
TEST_F(LifeCycle, aFailedTakeOverKeepsTheWorkingDatabase)
{
    const QString path = modPublic::TempFolder + QStringLiteral("ZEL1234.tmp");
    QFile broken(path);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a database");
    broken.close();
    EventLog log;
    auto doc = document(log);
    script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("にアクセスできません。")));
    EXPECT_TRUE(doc->FileNew(QString(), QString(), QString(), 0, QStringLiteral("ZEL1234.tmp")));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_FALSE(log.events.contains(QStringLiteral("KillTempFile")));
}

// Without this (a mend), a working database moved into the working folder
// (one left while the temporary folder was another) gave up the name it had
// reserved there just before copying into it: another window starting at
// that moment made its working database under the name, and the move's
// clean-up then deleted that window's file. The copy goes into the very file
// reserved; the old one stays whole until the copy is complete, and a copy
// that fails half-way (here beyond the file-size limit) deletes only what it
// made.
TEST_F(LifeCycle, aWorkingDatabaseMovedIntoTheWorkingFolderNeverGivesUpItsNameNorDeletesAnothersFile)
{
    const QString workingFolder = modPublic::TempFolder;
    const QString otherFolder = testsupport::makeTempFolder(QStringLiteral("other-temp"));
    // The system name of the work in the working database `name` of
    // `folder`, as a take-over finds it.
    const auto workIn = [&](const QString &folder, const QString &name) {
        modPublic::TempFolder = folder;
        EventLog log;
        auto doc = document(log);
        const QString found = doc->FileNew(QString(), QString(), QString(), 0, name)
                                  ? QStringLiteral("<none>")
                                  : doc->KeitouMei(1);
        modPublic::TempFolder = workingFolder;
        return found;
    };
    const struct
    {
        const char *name;
        bool limited;
    } cases[] = {{"copied", false}, {"stopped by the file-size limit half-way", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString left;
        {
            modPublic::TempFolder = otherFolder;
            EventLog log;
            auto crashed = document(log);
            ASSERT_FALSE(crashed->FileNew(QString(), QStringLiteral("移す物件"), QString(), 2, QString()));
            crashed->setKeitouMei(1, QStringLiteral("残った系統"));
            left = crashed->Database()->Name();
            crashed->CloseDatabase(); // the process ends without closing the document
            modPublic::TempFolder = workingFolder;
        }
        // Its log folded in beforehand, so that the limit stops the copy
        // and not the fold.
        dao::Database::Open(left, true, false)->Close();
        const qint64 size = QFileInfo(left).size();

        NameTaker taker(workingFolder);
        ASSERT_TRUE(taker.watching());
        const int answer = testsupport::inChildProcess([&] {
            if (c.limited && !testsupport::limitFileSize(rlim_t(size / 2)))
                return 9;
            const dao::FileHold source = dao::FileHold::Take(left);
            if (!source.IsHeld())
                return 8;
            const dao::FileHold moved = clsBukkenData::TakeIntoWorkingFolder(source);
            if (moved.IsHeld() == c.limited)
                return 1;
            if (moved.IsHeld() && QFileInfo(moved.Path()).absolutePath() + QLatin1Char('/') != workingFolder)
                return 2;
            return 0;
        });
        const std::vector<NameTaker::Taken> taken = taker.finish();
        ASSERT_LT(answer, 8) << "8/9: not set up, 128+n: ended by signal n";
        EXPECT_EQ(answer, 0) << "1: moved or not against the case, 2: moved elsewhere";

        QStringList madeByTaker;
        for (const NameTaker::Taken &t : taken) {
            const QString path = workingFolder + t.name;
            struct stat st;
            EXPECT_NE(t.made, ino_t(0)) << qPrintable(t.name) << ": taken again before the taker could";
            EXPECT_TRUE(::stat(QFile::encodeName(path).constData(), &st) == 0 && st.st_ino == t.made &&
                        testdb::fileBytes(path) == QByteArray(NameTaker::kContent))
                << qPrintable(t.name) << ": the file another window made there is gone or replaced";
            madeByTaker << t.name;
        }
        if (c.limited) {
            // Nothing of the failed copy stays, and the work is where it was.
            EXPECT_EQ(workingDatabases(), madeByTaker);
            EXPECT_EQ(workIn(otherFolder, QFileInfo(left).fileName()), QStringLiteral("残った系統"));
        } else {
            // Its name in the working folder was never free.
            EXPECT_EQ(madeByTaker, QStringList());
            EXPECT_FALSE(QFile::exists(left));
            const QStringList moved = workingDatabases();
            EXPECT_EQ(moved.size(), 1);
            if (moved.size() == 1) {
                EXPECT_EQ(workIn(workingFolder, moved.at(0)), QStringLiteral("残った系統"));
            }
        }
        QDir(workingFolder).removeRecursively();
        QDir().mkpath(workingFolder);
        QDir(otherFolder).removeRecursively();
        QDir().mkpath(otherFolder);
    }
}

// Without this (a mend), a working database that an older version left in
// the shared temporary folder was opened where it lay to fold its log in:
// the engine took whatever log lay beside it, another user's included, and
// the copy then read the file by its path again. It is copied through the
// hold, with its own log, and the log is folded in inside the working
// folder; a companion of another user refuses the whole, nothing made for
// it stays, and the other user's file and the work stay as they were. The
// test (the superuser) gives the log to the user "nobody".
TEST_F(LifeCycle, aWorkingDatabaseTakenIntoTheWorkingFolderBringsItsOwnLogOnly)
{
    const QString workingFolder = modPublic::TempFolder;
    const QString otherFolder = testsupport::makeTempFolder(QStringLiteral("shared-temp"));
    const struct
    {
        const char *name;
        bool othersLog;
    } cases[] = {{"its own log", false}, {"a log of another user", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.othersLog && ::geteuid() != 0)
            GTEST_SKIP() << "a file of another user takes root";
        // Left by a killed run: a copy of the open file and its log.
        QString left;
        {
            modPublic::TempFolder = workingFolder;
            EventLog log;
            auto running = document(log);
            ASSERT_FALSE(running->FileNew(QString(), QStringLiteral("移す物件"), QString(), 2, QString()));
            running->setKeitouMei(1, QStringLiteral("ログだけの系統"));
            const QString open = running->Database()->Name();
            left = otherFolder + QStringLiteral("ZELLEFT.tmp");
            for (const QString &suffix : {QString(), QStringLiteral("-wal")})
                ASSERT_TRUE(QFile::copy(open + suffix, left + suffix));
            bool saved = false;
            running->FileClose(false, true, true, QString(), saved);
        }
        const QByteArray wal = QFile::encodeName(left + QStringLiteral("-wal"));
        if (c.othersLog) {
            ASSERT_EQ(::chown(wal.constData(), testsupport::kOrdinaryUser, testsupport::kOrdinaryUser), 0);
        }
        const QByteArray othersBytes = testdb::fileBytes(left + QStringLiteral("-wal"));

        const dao::FileHold source = dao::FileHold::Take(left);
        ASSERT_TRUE(source.IsHeld());
        QString failure;
        dao::FileHold moved = clsBukkenData::TakeIntoWorkingFolder(source, &failure);
        if (c.othersLog) {
            EXPECT_FALSE(moved.IsHeld());
            EXPECT_TRUE(failure.contains(left + QStringLiteral("-wal"))) << failure.toStdString();
            EXPECT_TRUE(workingDatabases().isEmpty());
            EXPECT_TRUE(QFile::exists(left));
            EXPECT_EQ(testdb::fileBytes(left + QStringLiteral("-wal")), othersBytes);
            struct stat st;
            ASSERT_EQ(::stat(wal.constData(), &st), 0);
            EXPECT_EQ(st.st_uid, testsupport::kOrdinaryUser);
        } else {
            ASSERT_TRUE(moved.IsHeld()) << failure.toStdString();
            EXPECT_EQ(QFileInfo(moved.Path()).absolutePath() + QLatin1Char('/'), workingFolder);
            EXPECT_FALSE(QFile::exists(left));
            EXPECT_FALSE(QFile::exists(left + QStringLiteral("-wal")));
            struct stat st;
            ASSERT_EQ(::stat(QFile::encodeName(moved.Path()).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 077, 0u);
            // The rows that were in its log alone are there.
            const QString name = QFileInfo(moved.Path()).fileName();
            EventLog log;
            auto doc = document(log);
            doc->AdoptWorkingHold(std::move(moved));
            ASSERT_FALSE(doc->FileNew(QString(), QString(), QString(), 0, name));
            EXPECT_EQ(doc->KeitouMei(1), QStringLiteral("ログだけの系統"));
        }
        QDir(workingFolder).removeRecursively();
        QDir().mkpath(workingFolder);
        QDir(otherFolder).removeRecursively();
        QDir().mkpath(otherFolder);
    }
}

// The master database opened itself: no document events but CloseFile, its
// read-only attribute as the flag, and a save command never writes it.
TEST_F(LifeCycle, masterModeRaisesNoDocumentEventsAndNeverWrites)
{
    const QString master = modPublic::MasterFolder + QStringLiteral("ZelMaster.mdb");
    EventLog log;
    auto doc = document(log);
    ASSERT_FALSE(doc->FileOpen(QString(), false, QString()));
    EXPECT_TRUE(doc->IsOpen());
    EXPECT_FALSE(doc->ReadOnly());
    EXPECT_EQ(doc->HyoujiFileName(true), QStringLiteral("ZelMaster.mdb"));
    EXPECT_EQ(doc->KeitouMei(1), QString()); // no positions on the master
    bool saved = false;
    EXPECT_FALSE(doc->FileClose(true, false, true, QString(), saved));
    EXPECT_FALSE(saved);
    EXPECT_EQ(log.take(), QStringList{QStringLiteral("CloseFile")});
    EXPECT_NO_THROW(dao::Database::Open(master, true, true)); // still the database, not a project file
    EXPECT_TRUE(workingDatabases().isEmpty());

    ASSERT_TRUE(win32::SetFileAttributes(master, win32::FILE_ATTRIBUTE_READONLY));
    ASSERT_FALSE(doc->FileOpen(QString(), false, QString()));
    EXPECT_TRUE(doc->ReadOnly());
}

// The save question alone: Cancel stops, No goes on, Yes on an untitled
// document asks the host for a path.
TEST_F(LifeCycle, confirmSaveAsksOnlyAboutAModifiedDocument)
{
    EventLog log;
    auto doc = document(log);
    ASSERT_FALSE(doc->FileNew(QString(), QStringLiteral("確認"), QString(), 0, QString()));
    log.take();
    script.expect(ui::Answer::msgBox(ui::vbCancel, QStringLiteral("確認 は変更されています。保存しますか?")));
    EXPECT_FALSE(doc->ConfirmSave());
    script.expect(ui::Answer::msgBox(ui::vbNo));
    EXPECT_TRUE(doc->ConfirmSave());
    script.expect(ui::Answer::msgBox(ui::vbYes));
    EXPECT_FALSE(doc->ConfirmSave()); // the host cancels the path
    EXPECT_EQ(log.take(), QStringList{QStringLiteral("GetNewFullPath")});
    doc->setChanged(false);
    EXPECT_TRUE(doc->ConfirmSave());
}

// Without this (a mend), the working folder was looked at once, at the
// start, and every later path was built from its name: another user who
// could rename what lies in the folder above it (opened to others while the
// program ran) renamed the working folder away and made their own under its
// name; the save then removed the logs the other user had put there and
// read the working database through that name, in the other user's folder,
// and told the user the work was in a file that was the other user's, and a
// new project made its working database there. The
// folder is looked at before each use: the save goes on with the working
// database copied through its hold into the user's own temporary folder made
// anew, the new project is made there too, and nothing lands in the other
// user's folder. The test (the superuser) is the user; the other user is
// "nobody".
TEST_F(LifeCycle, aWorkingFolderAnotherUserTookAwayIsNeverUsedAgain)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a second user takes root";
    // The user's TMPDIR in /tmp, whose sticky bit keeps it the user's.
    const ScopedTmpdir tmpdir("takeaway", 0755);
    ASSERT_TRUE(tmpdir.made());
    const QByteArray &temp = tmpdir.encoded();
    modPublic::TempFolder.clear();
    const QString working = modPublic::CheckedTempFolder();
    ASSERT_EQ(working, QFile::decodeName(temp) + QStringLiteral("/zel-0/"));

    EventLog log;
    auto doc = document(log);
    ASSERT_FALSE(doc->FileNew(QString(), QStringLiteral("守る物件"), QString(), 2, QString()));
    doc->setKeitouMei(1, QStringLiteral("守る系統"));
    ASSERT_TRUE(doc->Database()->Name().startsWith(working));

    // The folder above is opened to others; the other user renames the
    // working folder away and makes their own under its name, with logs of
    // their own beside the working database's name.
    ASSERT_EQ(::chmod(temp.constData(), 0777), 0);
    const QByteArray name = QFile::encodeName(working.chopped(1));
    const QString database = QFileInfo(doc->Database()->Name()).fileName();
    const QStringList planted{database + QStringLiteral("-wal"), database + QStringLiteral("-journal")};
    const int answer = testsupport::inChildProcessAsOrdinaryUser([&] {
        if (::rename(name.constData(), (temp + "/away").constData()) != 0)
            return 1;
        if (::mkdir(name.constData(), 0777) != 0 || ::chmod(name.constData(), 0777) != 0)
            return 2;
        for (const QString &companion : planted) {
            QFile file(working + companion);
            if (!file.open(QIODevice::WriteOnly) || file.write("theirs") != 6)
                return 3;
        }
        return 0;
    });
    ASSERT_EQ(answer, 0) << "1: not renamed, 2: not made, 3: not planted, 99: not the other user";
    // What lies in the other user's folder: only their own, as they made it.
    const auto othersFolder = [&] {
        QStringList found;
        for (const QString &entry :
             QDir(working).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            found << entry + QLatin1Char('=') + QString::fromLatin1(testdb::fileBytes(working + entry));
        return found;
    };
    const QStringList theirs{planted.at(1) + QStringLiteral("=theirs"),
                             planted.at(0) + QStringLiteral("=theirs")};

    log.newPath = docs + QStringLiteral("守る物件.zel");
    bool saved = false;
    ASSERT_FALSE(doc->FileClose(true, true, true, QString(), saved));
    EXPECT_TRUE(saved);
    EXPECT_EQ(othersFolder(), theirs);

    ASSERT_FALSE(doc->FileNew(QString(), QStringLiteral("次の物件"), QString(), 2, QString()));
    const QString made = doc->Database()->Name();
    EXPECT_FALSE(made.startsWith(working)) << made.toStdString();
    EXPECT_TRUE(win32::IsPrivateFolder(QFileInfo(made).path())) << made.toStdString();
    EXPECT_EQ(othersFolder(), theirs);
    ASSERT_FALSE(doc->FileClose(false, true, true, QString(), saved));

    // The work is whole in the project file.
    ASSERT_FALSE(doc->FileOpen(QStringLiteral("守る物件.zel"), true, QString()));
    EXPECT_EQ(doc->KeitouMei(1), QStringLiteral("守る系統"));
    EXPECT_EQ(othersFolder(), theirs);
    ASSERT_FALSE(doc->FileClose(false, true, true, QString(), saved));
}

// Without this (a mend), the working copy of the master, and the copy a
// project file is expanded into, could be made with the source's mode and
// narrowed to the user's alone afterwards, and no test saw the moment in
// between, in which another user could open it. A working database is
// made its owner's alone from its first byte: no change of its mode (or of
// anything else the kernel reports as its attributes) ever follows its
// making, and it is 0600. The sources are open to others (0644).
TEST_F(LifeCycle, aWorkingCopyIsTheUsersAloneFromItsFirstByte)
{
    makeProjectFile(QStringLiteral("開く物件.zel"), QStringLiteral("系統"));
    for (const QString &source :
         {modPublic::MasterFolder + QStringLiteral("ZelMaster.mdb"), docs + QStringLiteral("開く物件.zel")})
        ASSERT_EQ(::chmod(QFile::encodeName(source).constData(), 0644), 0);
    const mode_t umask = ::umask(022);
    const auto restoreUmask = qScopeGuard([&] { ::umask(umask); });
    const struct
    {
        const char *name;
        std::function<bool(clsBukkenData &)> make; // false: made
    } cases[] = {
        {"a new project's copy of the master",
         [](clsBukkenData &doc) {
             return doc.FileNew(QString(), QStringLiteral("新"), QString(), 2, QString());
         }},
        {"a project file expanded",
         [](clsBukkenData &doc) { return doc.FileOpen(QStringLiteral("開く物件.zel"), true, QString()); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::FolderWatch watch(modPublic::TempFolder);
        ASSERT_TRUE(watch.isValid());
        EventLog log;
        auto doc = document(log);
        ASSERT_FALSE(c.make(*doc));
        const QString working = QFileInfo(doc->Database()->Name()).fileName();
        // Every event of the making is queued by now.
        const testsupport::FolderWatch::Events events = watch.read();
        const QStringList made = events.created + events.movedIn;
        const QStringList &changed = events.attributesChanged;
        EXPECT_TRUE(made.contains(working)) << made.join(u' ').toStdString();
        EXPECT_FALSE(changed.contains(working)) << "its attributes changed after it was made";
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(doc->Database()->Name()).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        bool saved = false;
        ASSERT_FALSE(doc->FileClose(false, true, true, QString(), saved));
    }
}
