#include "platform/win32/Files.h"

#include "common/TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

using namespace win32;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

mode_t modeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

void setModificationTime(const QString &path, const QDateTime &time)
{
    utimbuf times{time_t(time.toSecsSinceEpoch()), time_t(time.toSecsSinceEpoch())};
    ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &times), 0);
}

class FilesTest : public ::testing::Test
{
protected:
    void SetUp() override { folder = testsupport::makeTempFolder(QStringLiteral("files")); }
    QString folder;
};

} // namespace

// A working database's name: at most three characters of the prefix, a
// hexadecimal number, ".tmp"; the file exists empty so that no other
// process can take the same name.
TEST_F(FilesTest, TempFileNameTakesThreePrefixCharactersAndCreatesTheFileEmpty)
{
    struct Case
    {
        const char *name;
        QString prefix;
        QString expectedStem;
    };
    const Case cases[] = {
        {"three-letter prefix", QStringLiteral("ZEL"), QStringLiteral("ZEL")},
        {"longer prefix is cut", QStringLiteral("~~~~LONG"), QStringLiteral("~~~")},
        {"short prefix", QStringLiteral("P"), QStringLiteral("P")},
        {"no prefix", QString(), QString()},
        {"Japanese prefix", QStringLiteral("作業用"), QStringLiteral("作業用")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString path;
        const uint32_t number = GetTempFileName(folder, c.prefix, 0, path);
        ASSERT_NE(number, 0u);
        const QString name = path.mid(folder.size());
        EXPECT_TRUE(path.startsWith(folder));
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(c.expectedStem) +
                                       QStringLiteral("[0-9A-F]{1,4}\\.tmp$"))
                        .match(name)
                        .hasMatch())
            << name.toStdString();
        EXPECT_EQ(name, c.expectedStem + QString::number(number, 16).toUpper() + QStringLiteral(".tmp"));
        EXPECT_TRUE(FileExists(path));
        EXPECT_EQ(QFileInfo(path).size(), 0);
    }
}

// Many names taken one after another in one folder never collide, also
// with files of the same prefix already there.
TEST_F(FilesTest, TempFileNamesAreUniqueAndNeverReuseAnExistingFile)
{
    QSet<QString> seen;
    for (int i = 0; i < 300; ++i) {
        QString path;
        ASSERT_NE(GetTempFileName(folder.chopped(1), QStringLiteral("ZEL"), 0, path), 0u);
        EXPECT_FALSE(seen.contains(path));
        seen.insert(path);
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 300);
    // Every file is still empty: no call opened an existing one for writing.
    for (const QString &path : seen)
        EXPECT_EQ(QFileInfo(path).size(), 0);
}

// A fixed number only forms the name; a missing folder fails with the
// platform's error and leaves no file anywhere.
TEST_F(FilesTest, TempFileNameWithFixedNumberOrMissingFolder)
{
    QString path;
    EXPECT_EQ(GetTempFileName(folder, QStringLiteral("ZEL"), 0x1ABCD, path), 0xABCDu);
    EXPECT_EQ(path, folder + QStringLiteral("ZELABCD.tmp"));
    EXPECT_FALSE(FileExists(path));

    path = QStringLiteral("unchanged");
    EXPECT_EQ(GetTempFileName(folder + QStringLiteral("missing/"), QStringLiteral("ZEL"), 0, path), 0u);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(path, QStringLiteral("unchanged"));
    EXPECT_EQ(LastErrorAsVbError().number(), VbErr::PathNotFound);
    EXPECT_FALSE(FolderExists(folder + QStringLiteral("missing")));
}

// The read-only attribute is what the document code tests to open a file
// read-only; it must also protect the file from deletion and overwriting,
// even for a process that the permissions would let through.
TEST_F(FilesTest, ReadOnlyAttributeIsReportedAndProtectsTheFile)
{
    const QString path = folder + QStringLiteral("project.zel");
    writeFile(path, "data");
    EXPECT_EQ(GetFileAttributes(path), FILE_ATTRIBUTE_NORMAL);
    EXPECT_FALSE(IsReadOnly(path));

    ASSERT_TRUE(SetFileAttributes(path, FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(GetFileAttributes(path), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(modeOf(path) & 0222, 0u);
    EXPECT_FALSE(DeleteFile(path));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    const QString other = folder + QStringLiteral("other.zel");
    writeFile(other, "other");
    EXPECT_FALSE(CopyFile(other, path, false));
    EXPECT_FALSE(MoveFile(other, path, true));
    EXPECT_FALSE(WriteFileAtomically(path, "new"));
    EXPECT_EQ(readFile(path), QByteArray("data"));

    ASSERT_TRUE(SetFileAttributes(path, FILE_ATTRIBUTE_NORMAL));
    EXPECT_FALSE(IsReadOnly(path));
    EXPECT_TRUE(DeleteFile(path));
    EXPECT_FALSE(FileExists(path));
}

TEST_F(FilesTest, AttributesOfFoldersHiddenNamesAndMissingPaths)
{
    EXPECT_EQ(GetFileAttributes(folder), FILE_ATTRIBUTE_DIRECTORY);
    writeFile(folder + QStringLiteral(".hidden"), "");
    EXPECT_EQ(GetFileAttributes(folder + QStringLiteral(".hidden")), FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(GetFileAttributes(folder + QStringLiteral("missing")), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(SetFileAttributes(folder + QStringLiteral("missing"), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(IsReadOnly(folder + QStringLiteral("missing")));
    EXPECT_TRUE(FolderExists(folder));
    EXPECT_FALSE(FileExists(folder));
    EXPECT_FALSE(FolderExists(folder + QStringLiteral(".hidden")));
}

// The master database refresh compares file times to the minute, so the
// time must be the file's own in local time.
TEST_F(FilesTest, FileDateTimeIsTheModificationTimeInLocalTime)
{
    const QString path = folder + QStringLiteral("ZelMaster.mdb");
    writeFile(path, "x");
    const QDateTime when(QDate(2009, 4, 1), QTime(13, 45, 30));
    setModificationTime(path, when);
    EXPECT_EQ(FileDateTime(path), when);
    EXPECT_EQ(FileDateTime(path).toString(QStringLiteral("yyyy/MM/dd HH:mm")),
              QStringLiteral("2009/04/01 13:45"));
    EXPECT_FALSE(FileDateTime(folder + QStringLiteral("missing")).isValid());
}

// A copy keeps the content, the permissions and the modification time of
// its source, and replaces the destination only when asked to.
TEST_F(FilesTest, CopyKeepsContentPermissionsAndTimeAndRespectsFailIfExists)
{
    const QString source = folder + QStringLiteral("source.mdb");
    const QString destination = folder + QStringLiteral("sub/copy.mdb");
    writeFile(source, QByteArray("master\0data", 11));
    ::chmod(QFile::encodeName(source).constData(), 0640);
    const QDateTime when(QDate(2020, 2, 29), QTime(23, 59, 58));
    setModificationTime(source, when);
    ASSERT_TRUE(CreateFolder(folder + QStringLiteral("sub")));

    ASSERT_TRUE(CopyFile(source, destination, true));
    EXPECT_EQ(readFile(destination), QByteArray("master\0data", 11));
    EXPECT_EQ(modeOf(destination), 0640u);
    EXPECT_EQ(FileDateTime(destination), when);

    writeFile(source, "changed");
    EXPECT_FALSE(CopyFile(source, destination, true));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_EQ(readFile(destination), QByteArray("master\0data", 11));
    EXPECT_TRUE(CopyFile(source, destination, false));
    EXPECT_EQ(readFile(destination), QByteArray("changed"));
    // No half-written sibling is left behind.
    EXPECT_EQ(QDir(folder + QStringLiteral("sub")).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("copy.mdb")});
}

TEST_F(FilesTest, FailedOperationsLeaveTheErrorOfTheirCause)
{
    struct Case
    {
        const char *name;
        std::function<bool()> operation;
        uint32_t error;
        int32_t vbNumber;
    };
    const QString missing = folder + QStringLiteral("missing.txt");
    const QString inMissingFolder = folder + QStringLiteral("nofolder/x.txt");
    const QString existing = folder + QStringLiteral("existing.txt");
    writeFile(existing, "x");
    const Case cases[] = {
        {"copy of a missing file", [&] { return CopyFile(missing, existing, false); }, ERROR_FILE_NOT_FOUND,
         VbErr::FileNotFound},
        {"copy into a missing folder", [&] { return CopyFile(existing, inMissingFolder, false); },
         ERROR_PATH_NOT_FOUND, VbErr::PathNotFound},
        {"delete of a missing file", [&] { return DeleteFile(missing); }, ERROR_FILE_NOT_FOUND,
         VbErr::FileNotFound},
        {"delete of a folder as a file", [&] { return DeleteFile(folder); }, ERROR_ACCESS_DENIED,
         VbErr::PathFileAccessError},
        {"move of a missing file", [&] { return MoveFile(missing, existing); }, ERROR_FILE_NOT_FOUND,
         VbErr::FileNotFound},
        {"folder over a file", [&] { return CreateFolder(existing); }, ERROR_ALREADY_EXISTS,
         VbErr::FileAlreadyExists},
        {"delete of a missing folder", [&] { return DeleteFolder(folder + QStringLiteral("nofolder")); },
         ERROR_FILE_NOT_FOUND, VbErr::FileNotFound},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(c.operation());
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_EQ(LastErrorAsVbError().number(), c.vbNumber);
    }
}

// Moving refuses to replace unless asked; replacing is how a finished
// scratch file takes the place of a project file.
TEST_F(FilesTest, MoveRenamesAndReplacesOnlyWhenAsked)
{
    const QString scratch = folder + QStringLiteral("~~~1.tmp");
    const QString project = folder + QStringLiteral("project.zel");
    writeFile(scratch, "new");
    writeFile(project, "old");
    EXPECT_FALSE(MoveFile(scratch, project));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(readFile(project), QByteArray("old"));
    EXPECT_TRUE(MoveFile(scratch, project, true));
    EXPECT_EQ(readFile(project), QByteArray("new"));
    EXPECT_FALSE(FileExists(scratch));
    EXPECT_TRUE(MoveFile(project, folder + QStringLiteral("renamed.zel")));
    EXPECT_TRUE(FileExists(folder + QStringLiteral("renamed.zel")));
}

// The per-user folder is created with every missing level; a temporary
// folder is deleted with everything in it, read-only parts included.
TEST_F(FilesTest, FoldersAreCreatedWithParentsAndDeletedWithTheirTree)
{
    const QString deep = folder + QStringLiteral("Pelmo/Zel/3.2/");
    EXPECT_TRUE(CreateFolder(deep));
    EXPECT_TRUE(FolderExists(deep));
    EXPECT_TRUE(CreateFolder(deep)); // already there

    const QString tree = folder + QStringLiteral("tree");
    ASSERT_TRUE(CreateFolder(tree + QStringLiteral("/a/b")));
    writeFile(tree + QStringLiteral("/a/b/locked.bmp"), "x");
    writeFile(tree + QStringLiteral("/top.txt"), "y");
    ASSERT_TRUE(SetFileAttributes(tree + QStringLiteral("/a/b/locked.bmp"), FILE_ATTRIBUTE_READONLY));
    ::chmod(QFile::encodeName(tree + QStringLiteral("/a/b")).constData(), 0555);
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("Pelmo"), tree + QStringLiteral("/link")));

    EXPECT_TRUE(DeleteFolder(tree + QLatin1Char('/')));
    EXPECT_FALSE(FolderExists(tree));
    // A link inside the tree is removed, not followed.
    EXPECT_TRUE(FolderExists(deep));
    EXPECT_FALSE(DeleteFolder(tree));
}

// A crash during a rewrite must leave the old or the new content; the
// rewrite keeps the permissions and writes through a symbolic link.
TEST_F(FilesTest, AtomicWriteReplacesContentKeepsPermissionsAndFollowsLinks)
{
    const QString path = folder + QStringLiteral("Zel.ini");
    ASSERT_TRUE(WriteFileAtomically(path, "first"));
    EXPECT_EQ(readFile(path), QByteArray("first"));
    ::chmod(QFile::encodeName(path).constData(), 0604);
    ASSERT_TRUE(WriteFileAtomically(path, "second"));
    EXPECT_EQ(readFile(path), QByteArray("second"));
    EXPECT_EQ(modeOf(path), 0604u);

    const QString link = folder + QStringLiteral("link.ini");
    ASSERT_TRUE(QFile::link(path, link));
    ASSERT_TRUE(WriteFileAtomically(link, "third"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readFile(path), QByteArray("third"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);

    EXPECT_FALSE(WriteFileAtomically(folder + QStringLiteral("missing/Zel.ini"), "x"));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

// The new file of a write is its owner's alone while it is filled, so that
// no other user opens it before it has the target's permissions; whole, it
// takes those of the file it replaces, or the umask's for a new file. A fill
// that fails leaves the target as it was, nothing beside it, and its cause.
TEST_F(FilesTest, AWriteIsTheUsersAloneUntilWholeAndFailsWithoutATrace)
{
    const mode_t umaskBefore = ::umask(022);
    const QString path = folder + QStringLiteral("out.pdf");
    std::vector<unsigned> modesWhileFilled;
    const auto fill = [&](const QByteArray &bytes) {
        return [&, bytes](int fd) {
            struct stat st;
            if (::fstat(fd, &st) == 0)
                modesWhileFilled.push_back(st.st_mode & 07777);
            return ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
        };
    };
    ASSERT_TRUE(WriteFileAtomically(path, fill("new")));
    EXPECT_EQ(modeOf(path), 0644u);
    ::chmod(QFile::encodeName(path).constData(), 0604);
    ASSERT_TRUE(WriteFileAtomically(path, fill("replaced")));
    EXPECT_EQ(modeOf(path), 0604u);
    EXPECT_EQ(modesWhileFilled, (std::vector<unsigned>{0600u, 0600u}));
    ::umask(umaskBefore);

    EXPECT_FALSE(WriteFileAtomically(path, [](int) {
        errno = ENOSPC;
        return false;
    }));
    EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
    EXPECT_EQ(readFile(path), QByteArray("replaced"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("out.pdf")});
}

// A write killed in its middle (as kill -9 ends it) left its new file
// beside the target for good: 200 kills of settings writes left 56 files,
// 47 MB. A later write removes what no writer holds; the new file of a
// writer still at work stays, and that write ends well. Each writer is this
// test binary started again (a new process, not a fork of this one, whose
// other threads may hold the allocator's lock), running this test's writer
// branch: it copies a pipe into the target and is in the middle of its
// write until the pipe is closed.
TEST_F(FilesTest, AWriteRemovesTheNewFilesOfKilledWritersAndKeepsThoseOfLiveOnes)
{
    if (qEnvironmentVariableIsSet("ZEL_TEST_COPY_FROM")) {
        EXPECT_TRUE(CopyFile(qEnvironmentVariable("ZEL_TEST_COPY_FROM"),
                             qEnvironmentVariable("ZEL_TEST_COPY_TO"), false));
        return;
    }
    const QString target = folder + QStringLiteral("Zel.ini");
    writeFile(target, "old");
    const auto siblings = [&] {
        return QDir(folder).entryList({QStringLiteral(".Zel.ini.new-*")},
                                      QDir::Files | QDir::Hidden | QDir::System);
    };
    struct Writer
    {
        std::unique_ptr<QProcess> process;
        int pipe = -1;
        QString sibling;
    };
    // Every wait of the writers' is bounded: a writer that ends or hangs
    // fails the test instead of holding it for ever.
    constexpr int kGuardMs = 120000;
    // Starts a writer and waits until its new file holds what the pipe gave.
    const auto startWriter = [&](const QString &name, Writer &writer) {
        const QString fifo = folder + name;
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
        const QStringList before = siblings();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZEL_TEST_COPY_FROM"), fifo);
        environment.insert(QStringLiteral("ZEL_TEST_COPY_TO"), target);
        environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
        environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
        writer.process = std::make_unique<QProcess>();
        writer.process->setProcessEnvironment(environment);
        writer.process->setProcessChannelMode(QProcess::MergedChannels);
        writer.process->start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=FilesTest."
                            "AWriteRemovesTheNewFilesOfKilledWritersAndKeepsThoseOfLiveOnes")});
        ASSERT_TRUE(writer.process->waitForStarted(kGuardMs));
        // Opened without blocking, which fails until the writer has the
        // pipe open for reading: tried again while the writer runs.
        QDeadlineTimer guard(kGuardMs);
        while ((writer.pipe =
                    ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0) {
            ASSERT_EQ(errno, ENXIO);
            ASSERT_FALSE(writer.process->waitForFinished(10)) << "the writer ended before it read the pipe";
            ASSERT_FALSE(guard.hasExpired()) << "the writer never opened the pipe";
        }
        ASSERT_EQ(::fcntl(writer.pipe, F_SETFL, 0), 0);
        ASSERT_EQ(::write(writer.pipe, "part", 4), 4);
        while (writer.sibling.isEmpty()) {
            for (const QString &sibling : siblings()) {
                if (!before.contains(sibling) && QFileInfo(folder + sibling).size() == 4)
                    writer.sibling = sibling;
            }
            if (writer.sibling.isEmpty()) {
                ASSERT_FALSE(writer.process->waitForFinished(1)) << "the writer ended before it wrote";
                ASSERT_FALSE(guard.hasExpired()) << "the writer's new file never held what the pipe gave";
            }
        }
    };
    Writer killed, live;
    startWriter(QStringLiteral("killed.pipe"), killed);
    ::kill(pid_t(killed.process->processId()), SIGKILL);
    ASSERT_TRUE(killed.process->waitForFinished(kGuardMs));
    ::close(killed.pipe);
    startWriter(QStringLiteral("live.pipe"), live);
    ASSERT_EQ(siblings().size(), 2);

    ASSERT_TRUE(WriteFileAtomically(target, "new"));
    EXPECT_EQ(siblings(), QStringList{live.sibling});

    ASSERT_EQ(::write(live.pipe, " whole", 6), 6);
    ::close(live.pipe);
    ASSERT_TRUE(live.process->waitForFinished(kGuardMs));
    EXPECT_EQ(live.process->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(live.process->exitCode(), 0) << live.process->readAll().toStdString();
    EXPECT_EQ(readFile(target), QByteArray("part whole"));
    EXPECT_TRUE(siblings().isEmpty());
}

// The picture folders are checked with "*.BMP" while the files are named
// "Sym0001.bmp": the search must ignore letter case as the original file
// system did, and list files only.
TEST_F(FilesTest, FindFilesMatchesWildcardsWithoutRegardToCase)
{
    writeFile(folder + QStringLiteral("Sym0001.bmp"), "");
    writeFile(folder + QStringLiteral("E02.BMP"), "");
    writeFile(folder + QStringLiteral("notes.txt"), "");
    ASSERT_TRUE(CreateFolder(folder + QStringLiteral("folder.bmp")));
    EXPECT_EQ(FindFiles(folder, QStringLiteral("*.BMP")),
              (QStringList{QStringLiteral("E02.BMP"), QStringLiteral("Sym0001.bmp")}));
    EXPECT_TRUE(FindFiles(folder + QStringLiteral("missing"), QStringLiteral("*.BMP")).isEmpty());

    struct Case
    {
        const char *name;
        QString pattern;
        bool matches;
    };
    const Case cases[] = {
        {"star matches all", QStringLiteral("*"), true},
        {"star and extension", QStringLiteral("*.BMP"), true},
        {"question marks count characters", QStringLiteral("sym????.bmp"), true},
        {"too few question marks", QStringLiteral("sym???.bmp"), false},
        {"star in the middle", QStringLiteral("S*1.b*"), true},
        {"other extension", QStringLiteral("*.txt"), false},
        {"exact name, other case", QStringLiteral("SYM0001.BMP"), true},
        {"brackets are plain characters", QStringLiteral("[S]ym0001.bmp"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MatchesWildcard(QStringLiteral("Sym0001.bmp"), c.pattern), c.matches);
    }
}

TEST_F(FilesTest, PathPartsAsTheFileSystemObjectGivesThem)
{
    struct Case
    {
        const char *name;
        QString path;
        QString baseName;
        QString extension;
    };
    const Case cases[] = {
        {"file with extension", QStringLiteral("/a/b/Zel PrintBook.xls"), QStringLiteral("Zel PrintBook"),
         QStringLiteral("xls")},
        {"two points", QStringLiteral("/a/archive.tar.gz"), QStringLiteral("archive.tar"),
         QStringLiteral("gz")},
        {"no extension", QStringLiteral("/a/README"), QStringLiteral("README"), QString()},
        {"Japanese name", QStringLiteral("物件 抵抗計算書.xls"), QStringLiteral("物件 抵抗計算書"),
         QStringLiteral("xls")},
        {"folder with closing slash", QStringLiteral("/a/b.d/"), QStringLiteral("b"), QStringLiteral("d")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetBaseName(c.path), c.baseName);
        EXPECT_EQ(GetExtensionName(c.path), c.extension);
    }
    EXPECT_EQ(BuildPath(QStringLiteral("/tmp"), QStringLiteral("a.xls")), QStringLiteral("/tmp/a.xls"));
    EXPECT_EQ(BuildPath(QStringLiteral("/tmp/"), QStringLiteral("a.xls")), QStringLiteral("/tmp/a.xls"));
    EXPECT_EQ(BuildPath(QString(), QStringLiteral("a.xls")), QStringLiteral("a.xls"));
}
