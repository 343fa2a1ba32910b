// The document life cycle of clsBukkenData: new, open, save and close of a
// project, the working database in the temporary folder in which all editing
// happens, the lock on the project file, the read-only and modified flags,
// and the events that tell the host what is happening.
//
// The project file itself is read and written by the project-file library
// through DocumentServices. The lock is an advisory lock (flock) on the
// project file: the probe before an open takes it exclusively for a moment,
// and a writable document holds a shared lock until it is closed, so another
// instance's probe fails while this one edits the file.
#include "foundation/modPublic.h"
#include "platform/VbDate.h"
#include "platform/VbError.h"
#include "platform/VbFormat.h"
#include "platform/Waiting.h"
#include "platform/dao/Dao.h"
#include "platform/MsgBoxCall.h"
#include "platform/win32/Files.h"
#include "project/DocumentServices.h"
#include "project/clsBukkenData.h"
#include "project/clsBukkenData_p.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace bukken_detail;

namespace {

const QString MasterName = QStringLiteral("ZelMaster.mdb");
const QString Untitled = QStringLiteral("無題");
const QString CurrentVersion = QStringLiteral("3.20.0002");
// The property of a working database that marks it as a document's working
// copy and names its project file (clsBukkenData::WorkingCopyOf).
const QString WorkingCopyMark = QStringLiteral("WorkingCopyOf");

QString programTitle()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Zel") : name;
}

enum class Probe
{
    Free,
    Locked,     // another process has the project file open under a lock
    Unreadable, // the user may not read the file
};

// Whether the project file can be taken: the probe takes an exclusive lock
// for a moment and lets it go.
Probe probeLock(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == EACCES || errno == EPERM ? Probe::Unreadable : Probe::Locked;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free ? Probe::Free : Probe::Locked;
}

// Holds a shared lock on the project file; the descriptor, or 0 when none.
int32_t holdLock(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        ::close(fd);
        return 0;
    }
    return fd;
}

void splitPath(const QString &fullPath, QString &folder, QString &name)
{
    const int at = int(fullPath.lastIndexOf(QLatin1Char('/')));
    folder = fullPath.left(at + 1);
    name = fullPath.mid(at + 1);
}

void notOurFile(const QString &documentName)
{
    ui::MsgBox(QStringLiteral("'") + documentName + QStringLiteral("' にアクセスできません。\n\n") +
                   programTitle() + QStringLiteral("のファイルではありません。"),
               ui::vbOKOnly | ui::vbExclamation);
}

// Whether an error of the database's opening says the file is not one of
// ours; other errors (in use, a full disk, a failing disk, no permission)
// say nothing of the file's contents.
bool meansNotOurFile(const VbError &e)
{
    return e.number() == VbErr::DbNotADatabase || e.number() == VbErr::DbItemNotFound;
}

// What the user is told when the database of a document could not be opened
// for a reason other than its contents.
QString cannotOpenText(const QString &documentName, const VbError &e)
{
    // The lock may be another program's as well as another window's.
    if (e.number() == VbErr::DbFileLocked)
        return QStringLiteral("'") + documentName + QStringLiteral("' は、別のプログラムまたは起動中の別の") +
               programTitle() +
               QStringLiteral(
                   "のウィンドウが使用中のため開けません。\n\nしばらくしてから、もう一度実行してください。");
    return QStringLiteral("'") + documentName + QStringLiteral("' を開けません。\n(") + e.description() +
           QStringLiteral(")");
}

// The working database could not be opened again after a failed save: what
// happened, where the unsaved work is, and how to get it back. When the
// disk refused the working database as it closed (`whole` false), it may
// have refused the last writes before too: the user is not told that every
// change is there. A working database that is no longer there (`kept`
// false) is named as lost, not as holding the work.
void workingCopyKept(const QString &workPath, bool kept, const QString &reason, bool whole)
{
    QString text = QStringLiteral("作業中のデータを開き直せませんでした。");
    if (!reason.isEmpty())
        text += QStringLiteral("\n(") + reason + QStringLiteral(")");
    if (!kept) {
        text += QStringLiteral("\n\n保存していない変更を保持していたテンポラリファイル ") + workPath +
                QStringLiteral(" が見つからないため、保存していない変更は失われました。");
        ui::MsgBox(text, ui::vbOKOnly | ui::vbExclamation);
        return;
    }
    text += whole ? QStringLiteral("\n\n保存していない変更は、次のテンポラリファイルに残っています。\n")
                  : QStringLiteral("\n\n保存していない変更は次のテンポラリファイルにありますが、ディスクへの書き込みに"
                                   "失敗したため、最後に行った変更などが含まれていない可能性があります。\n");
    text += workPath +
            QStringLiteral("\n\nほかのファイルを開いたり新規作成したりせずに") + programTitle() +
            QStringLiteral(
                "を終了してください。次回の起動時に、このテンポラリファイルを使用するかどうかを確認します。");
    ui::MsgBox(text, ui::vbOKOnly | ui::vbExclamation);
}

// Runs one step of an expansion; a run-time error asks Retry or Cancel.
// False after Cancel, or when the step itself reports failure. The project
// file is only read: a full disk (or a file-size limit) is the working
// folder's, where the expansion writes, and the message names that folder.
bool withRetry(const QString &filePath, const std::function<bool()> &step)
{
    for (;;) {
        try {
            return step();
        } catch (const VbError &e) {
            const QString where =
                e.number() == VbErr::DiskFull
                    ? QStringLiteral("ワークフォルダ '") + modPublic::TempFolder +
                          QStringLiteral("' に、次のファイルを開くための作業用のファイルを書き込めません。\n")
                    : QString();
            const int32_t answer =
                ui::MsgBox(e.description() + QStringLiteral("(") + QString::number(e.number()) +
                               QStringLiteral(")\n\n") + where + filePath,
                           ui::vbRetryCancel | ui::vbExclamation | ui::vbDefaultButton1);
            if (answer != ui::vbRetry)
                return false;
        }
    }
}

// Why the working database at path could not be held: gone, not the user's
// own regular file, or held by another window.
VbError notHeld(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return VbError(VbErr::DbFileNotFound);
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return VbError(
            VbErr::PermissionDenied,
            QStringLiteral("'") + path +
                QStringLiteral("' は別のユーザーのファイルか、通常のファイルではないため、使用できません。"));
    return VbError(VbErr::DbFileLocked);
}

// An error of the working folder: what could not be done there, and why.
VbError inWorkingFolder(const QString &what, const VbError &reason)
{
    return VbError(reason.number(), QStringLiteral("ワークフォルダ '") + modPublic::TempFolder +
                                        QStringLiteral("' ") + what + QStringLiteral("\n(") +
                                        reason.description() + QStringLiteral(")"));
}

// A new working database's file in folder, held before anything is written:
// what goes into it goes into that very file, made for its owner alone,
// never into one another process put there. Throws when it cannot be made.
dao::FileHold takeNewWorkingFile(const QString &folder)
{
    const QString path = dao::Database::NewFileName(folder, QStringLiteral("ZEL"));
    if (path.isEmpty())
        throw inWorkingFolder(QStringLiteral("に作業用のファイルを作成できません。"),
                              win32::LastErrorAsVbError());
    dao::FileHold hold = dao::FileHold::Take(path);
    if (!hold.IsHeld()) {
        const VbError reason = notHeld(path);
        dao::Database::DeleteFiles(path);
        throw inWorkingFolder(QStringLiteral("に作業用のファイルを作成できません。"), reason);
    }
    return hold;
}

// Whether the hold's file is the one its name leads to in folder: not
// removed, not replaced by another file, and in the working folder as it is
// looked at now.
bool namedInFolder(const dao::FileHold &hold, const QString &folder)
{
    return hold.Path() == folder + QFileInfo(hold.Path()).fileName() && hold.NamesHeldFile();
}

// A new working database's file in folder holding a copy of the file that
// `held` holds, copied through the hold: never through its name, which may
// lead to another file by now, or to none. Throws, leaving nothing behind,
// when it cannot be made.
dao::FileHold copyIntoNewWorkingFile(const dao::FileHold &held, const QString &folder)
{
    dao::FileHold copy = takeNewWorkingFile(folder);
    if (!win32::CopyBetween(held.Descriptor(), copy.Descriptor())) {
        const VbError reason = win32::LastErrorAsVbError();
        copy.DeleteFiles();
        throw inWorkingFolder(QStringLiteral("に作業用のファイルを作成できません。"), reason);
    }
    return copy;
}

} // namespace

QString clsBukkenData::NewTempFileName()
{
    // Never a name beside which a log of an earlier working database lies:
    // the engine would apply it to the new database.
    const QString path = dao::Database::NewFileName(modPublic::CheckedTempFolder(), QStringLiteral("ZEL"));
    if (path.isEmpty())
        throw win32::LastErrorAsVbError();
    return QFileInfo(path).fileName();
}

int32_t clsBukkenData::RemoveLeftoverWorkFiles(const QStringList &Keep)
{
    // Nothing of a folder that others can write or take away is looked at:
    // the names there may be anyone's.
    const QString folder = modPublic::TempFolder;
    if (folder.trimmed().isEmpty() || !win32::IsPrivateFolder(folder))
        return 0;
    QStringList kept;
    for (const QString &path : Keep)
        if (!path.isEmpty())
            kept << QFileInfo(path).fileName();
    // The status-change time, which a copy that keeps the master's
    // modification time still sets anew.
    const QDateTime settled = QDateTime::currentDateTimeUtc().addSecs(-LeftoverSettleSeconds);
    const auto changedLately = [&](const QString &path) {
        const QFileInfo info(path);
        return info.exists() && (info.metadataChangeTime().toUTC() >= settled ||
                                 info.lastModified().toUTC() >= settled);
    };
    int32_t removed = 0;
    for (const QString &name : win32::FindFiles(folder, QStringLiteral("ZEL*.tmp"))) {
        const QString path = folder + name;
        // A file this process holds is not probed: closing the probe's
        // descriptor would drop the engine's locks of this process on it.
        if (kept.contains(name, Qt::CaseInsensitive) || !QFileInfo(path).isFile() ||
            dao::Database::IsHeld(path))
            continue;
        // Whether it is a leftover is read under a hold of its own, which
        // another user's file, or one that a window holds, never gives.
        const dao::FileHold hold = dao::FileHold::Take(path);
        if (!hold.IsHeld() || changedLately(path) || changedLately(path + QStringLiteral("-wal")) ||
            changedLately(path + QStringLiteral("-journal")) || WorkingCopyOf(path))
            continue;
        if (hold.DeleteFiles())
            ++removed;
    }
    return removed;
}

std::optional<QString> clsBukkenData::WorkingCopyOf(const QString &path)
{
    try {
        const std::unique_ptr<dao::Database> db = dao::Database::Open(path, false, true);
        std::optional<QString> project = db->Property(WorkingCopyMark);
        db->Close();
        return project;
    } catch (const VbError &) {
        return std::nullopt;
    }
}

namespace {

// Copies the companion at `from`, when there is one, into a new file at `to`
// made for its owner alone. Only a regular file of the user's own is read.
bool copyCompanion(const QString &from, const QString &to)
{
    const int in = ::open(QFile::encodeName(from).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (in < 0)
        return errno == ENOENT;
    struct stat st;
    bool ok = ::fstat(in, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
    if (ok) {
        const int out = ::open(QFile::encodeName(to).constData(),
                               O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        ok = out >= 0 && win32::CopyBetween(in, out);
        if (out >= 0)
            ::close(out);
    }
    ::close(in);
    return ok;
}

} // namespace

dao::FileHold clsBukkenData::MakeWorkingCopyOfMaster()
{
    dao::FileHold hold = takeNewWorkingFile(modPublic::CheckedTempFolder());
    const QString master = modPublic::MasterFolder + MasterName;
    const int in = ::open(QFile::encodeName(master).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        win32::SetLastErrorFromErrno(errno);
        const VbError reason = win32::LastErrorAsVbError();
        hold.DeleteFiles();
        throw VbError(reason.number(), QStringLiteral("'") + master + QStringLiteral("' を読めません。\n(") +
                                           reason.description() + QStringLiteral(")"));
    }
    const bool copied = win32::CopyBetween(in, hold.Descriptor());
    ::close(in);
    if (!copied) {
        const VbError reason = win32::LastErrorAsVbError();
        hold.DeleteFiles();
        throw inWorkingFolder(QStringLiteral("に作業用のファイルを作成できません。"), reason);
    }
    return hold;
}

dao::FileHold clsBukkenData::TakeIntoWorkingFolder(const dao::FileHold &source, QString *failure)
{
    const auto refuse = [failure](const QString &reason) {
        if (failure)
            *failure = reason;
        return dao::FileHold();
    };
    if (!source.NamesHeldFile())
        return refuse(VbError(VbErr::DbFileNotFound).description());
    const QString path = source.Path();
    // Its log goes with it, and only a log of the user's own: one that
    // another user put beside it is no log of this database.
    const QString foreign = dao::Database::ForeignCompanion(path);
    if (!foreign.isEmpty())
        return refuse(QStringLiteral("'") + foreign +
                      QStringLiteral("' は別のユーザーのファイルか、通常のファイルではありません。"));
    // The new name is a file made for it, held before anything is written:
    // the copy goes into that very file, never into one that another process
    // made under the name meanwhile.
    const QString target = dao::Database::NewFileName(modPublic::CheckedTempFolder(), QStringLiteral("ZEL"));
    if (target.isEmpty())
        return refuse(win32::LastErrorAsVbError().description());
    dao::FileHold taken = dao::FileHold::Take(target);
    if (!taken.IsHeld()) {
        dao::Database::DeleteFiles(target);
        return refuse(notHeld(target).description());
    }
    // Copied through the hold, not renamed: the folders may lie on different
    // disks, and a copy that fails half-way leaves the original whole. The
    // log is folded in where the copy lies; the original goes only once the
    // copy is on the disk.
    QString reason;
    bool ok = win32::CopyBetween(source.Descriptor(), taken.Descriptor());
    for (const char *suffix : {"-wal", "-journal"})
        ok = ok && copyCompanion(path + QLatin1String(suffix), target + QLatin1String(suffix));
    if (!ok)
        reason = win32::LastErrorAsVbError().description();
    if (ok) {
        try {
            dao::Database::Open(target, true, false)->Close();
        } catch (const VbError &e) {
            ok = false;
            reason = e.description();
        }
    }
    if (!ok) {
        taken.DeleteFiles();
        return refuse(reason);
    }
    source.DeleteFiles();
    return taken;
}

QString clsBukkenData::workingDatabasePath(QString &workName)
{
    const QString folder = modPublic::CheckedTempFolder();
    const QString path = folder + workName;
    if (folder.isEmpty() || !mWorkHold.IsHeld() || QFileInfo(mWorkHold.Path()).fileName() != workName ||
        namedInFolder(mWorkHold, folder))
        return path;
    goOnInCopy(copyIntoNewWorkingFile(mWorkHold, folder), workName);
    return mWorkHold.Path();
}

void clsBukkenData::goOnInCopy(dao::FileHold copy, QString &workName)
{
    // Whatever lies at the old name is left as it is: the old folder, where
    // another user took it away, or a file another program put there. The
    // old file's record goes, the copy is recorded in its place.
    mWorkHold = std::move(copy);
    workName = QFileInfo(mWorkHold.Path()).fileName();
    if (!mIsMaster) {
        Q_EMIT KillTempFile();
        Q_EMIT CreateTempFile(mWorkHold.Path());
    }
}

void clsBukkenData::AdoptWorkingHold(dao::FileHold hold)
{
    takeWorkHold(std::move(hold));
}

void clsBukkenData::takeWorkHold(dao::FileHold hold)
{
    // One counter for every document object of the process: a number is
    // never given twice, even to a file that took a deleted one's name.
    static uint64_t lastId = 0;
    mWorkHold = std::move(hold);
    mWorkHoldId = mWorkHold.IsHeld() ? ++lastId : 0;
}

uint64_t clsBukkenData::WorkingCopyId() const
{
    return IsOpen() && mWorkHold.IsHeld() ? mWorkHoldId : 0;
}

bool clsBukkenData::holdWorkingDatabase(const QString &path)
{
    if (mWorkHold.IsHeld() && mWorkHold.Path() == path && mWorkHold.NamesHeldFile())
        return true;
    // A start of another window may hold a new file for a moment, to read
    // whether it is a leftover: it is tried again for a while, the windows
    // painted meanwhile.
    zel::Waiting waiting;
    for (int attempt = 0; attempt < 100; ++attempt) {
        takeWorkHold(dao::FileHold::Take(path));
        if (mWorkHold.IsHeld())
            return true;
        if (!QFileInfo::exists(path))
            break;
        waiting.pause(std::chrono::milliseconds(20));
    }
    qWarning().noquote() << "the working database could not be held:" << path;
    return false;
}

void clsBukkenData::deleteWorkingDatabase(const QString &path)
{
    // Never by its path alone: the name may lead to another file by now.
    // Companions of the user's own that a gone file left go with it. The
    // file held goes only while its name leads to it: one that another
    // program put in its place stays.
    const bool there = QFileInfo::exists(path) || QFileInfo(path).isSymLink();
    if (!there)
        dao::Database::DeleteFiles(path);
    else if (mWorkHold.IsHeld() && mWorkHold.Path() == path)
        mWorkHold.DeleteFiles();
    else if (holdWorkingDatabase(path))
        mWorkHold.DeleteFiles();
    if (mWorkHold.Path() == path)
        mWorkHold.Release();
}

void clsBukkenData::markWorkingCopy(const QString &filePath)
{
    // A read-only working database takes no edit, so it holds nothing to
    // lose. One taken over from a killed run keeps the project it names
    // until the document gets a file of its own.
    if (mDB->ReadOnly())
        return;
    // A mark the disk refuses (a full disk) does not fail the open: the
    // settings record still names the working database.
    try {
        const std::optional<QString> marked = mDB->Property(WorkingCopyMark);
        const QString project = mHasPath ? filePath : marked.value_or(QString());
        if (marked != project)
            mDB->setProperty(WorkingCopyMark, project);
    } catch (const VbError &e) {
        qWarning().noquote() << "the working database could not be marked as a document's:" << e.what();
    }
}

QString clsBukkenData::FileDate()
{
    return vb::Format(mFileDate.isValid() ? mFileDate : vb::MakeDate(1899, 12, 30),
                      QStringLiteral("yyyy/mm/dd"));
}

QString clsBukkenData::HyoujiFileName(bool WithReadOnlyMark)
{
    if (WithReadOnlyMark || mHasPath) {
        QString name = mFileName;
        if (WithReadOnlyMark && mReadOnly && mHasPath)
            name += QStringLiteral(" [読み取り専用]");
        return name;
    }
    if (mFileName.right(4) == QStringLiteral(".zel"))
        return mFileName;
    return mFileName + QStringLiteral(".zel");
}

bool clsBukkenData::FileNew(const QString &FileName, const QString &Name, const QString &Maker,
                            int32_t EditTypeID, const QString &TempFileName)
{
    Q_UNUSED(FileName);
    const bool createdHere = TempFileName.isEmpty();
    QString workName;
    QString name = Name;
    QString maker = Maker;
    // A new project's failures are the caller's to tell, in one message:
    // they all lie in the working database, in the working folder.
    mNewFailure.clear();
    bool made = false;
    QString failure;
    const auto open = [&] {
        if (openDocument(mFileName, true, workName, createdHere ? &failure : nullptr))
            throw VbError(VbErr::DbCouldNotOpen, failure);
    };
    try {
        mHasPath = false;
        mFileName = name.isEmpty() ? Untitled : name;
        if (createdHere) {
            takeWorkHold(MakeWorkingCopyOfMaster());
            made = true;
            workName = QFileInfo(mWorkHold.Path()).fileName();
        } else {
            workName = TempFileName;
        }
        mTempFileName = workName;
        Q_EMIT CreateTempFile(workingDatabasePath(workName));
        mTempFileName = workName;
        open();

        if (!createdHere) {
            name = BukkenName();
            maker = this->Maker();
            mFileName = name.isEmpty() ? Untitled : name;
        }
        dao::Recordset &info = requireFirst(need(rsInformation));
        info.Edit();
        info.setValue(f->AppName, QStringLiteral("ZEL"));
        info.setValue(f->Version, CurrentVersion);
        info.setValue(f->Name, name);
        info.setValue(f->Maker, maker);
        info.setValue(f->CreateDate, vb::Format(vb::Today(), QStringLiteral("yyyy/mm/dd")));
        if (EditTypeID != 0)
            info.setValue(f->EditTypeID, EditTypeID);
        info.Update();
        mChanged = true;

        if (createdHere) {
            bool saved = false;
            FileClose(false, false, false, QString(), saved);
            mFileDate = win32::FileDateTime(workingDatabasePath(workName));
            mTempFileName = workName;
            open();
        } else {
            mFileDate = QDateTime();
        }
        return false;
    } catch (const VbError &e) {
        if (createdHere)
            mNewFailure = !made ? e.description()
                                : inWorkingFolder(QStringLiteral("の作業用のファイル '") + workName +
                                                      QStringLiteral("' に書き込めません。"),
                                                  e)
                                      .description();
        closeAfterFailure(createdHere);
        // The file this call made, where it was made.
        const QString workPath = mWorkHold.IsHeld() && QFileInfo(mWorkHold.Path()).fileName() == workName
                                     ? mWorkHold.Path()
                                     : modPublic::TempFolder + workName;
        if (createdHere && !workName.isEmpty() && QFileInfo::exists(workPath)) {
            deleteWorkingDatabase(workPath);
            Q_EMIT KillTempFile();
        } else if (!createdHere) {
            // One handed in stays where it is, for a later start to offer.
            mWorkHold.Release();
        }
        mHasPath = false;
        mFileName.clear();
        mTempFileName.clear();
        return true;
    }
}

void clsBukkenData::closeAfterFailure(bool deletedNext)
{
    if (!IsOpen())
        return;
    // A database deleted next is not folded back into its file first.
    if (deletedNext) {
        m_hand = {};
        m_caches->held.clear();
        mDB->Abandon();
    }
    try {
        CloseDatabase();
    } catch (const VbError &e) {
        // The failure that stopped the operation is the one reported; the
        // database is closed all the same, and a log it leaves is applied
        // by its next open.
        qWarning().noquote() << "a database closed after a failure did not close whole:" << e.what();
    }
}

bool clsBukkenData::FileOpen(const QString &FileName, bool UseTemp, const QString &TempFileName)
{
    return openDocument(FileName, UseTemp, TempFileName, nullptr);
}

bool clsBukkenData::OpenMasterToRead()
{
    mMasterToRead = true;
    const auto reset = qScopeGuard([this] { mMasterToRead = false; });
    return FileOpen(QString(), false, QString());
}

bool clsBukkenData::openDocument(const QString &FileName, bool UseTemp, const QString &TempFileName,
                                 QString *failure)
{
    const bool master = FileName.isEmpty() && TempFileName.isEmpty();
    const QString documentName = master ? MasterName : FileName;
    const QString filePath =
        (master ? modPublic::MasterFolder : modPublic::DocumentFolder) + documentName;
    // A fresh open expands the project file into a new working database;
    // every other open reuses a database that already holds the document.
    const bool fresh = UseTemp && TempFileName.isEmpty() && !master;
    bool madeWorkingDatabase = false;
    QString workName;
    QString dbPath = filePath;

    auto fail = [&]() {
        if (UseTemp) {
            mChanged = false;
            closeAfterFailure(madeWorkingDatabase);
            // Only a working database this open made is deleted: one handed
            // in (a reopen after a save, a take-over after a crash) may hold
            // the only copy of the user's work.
            if (madeWorkingDatabase) {
                deleteWorkingDatabase(dbPath);
                if (!master)
                    Q_EMIT KillTempFile();
            }
        }
        mHasPath = false;
        mFileName.clear();
        mTempFileName.clear();
        Q_EMIT OpenError();
        return true;
    };
    // A file that cannot be read as a project is not ours, unless the
    // caller reports the failure itself.
    auto refuse = [&](const QString &reason) {
        if (failure)
            *failure = reason;
        else
            notOurFile(documentName);
        return fail();
    };

    try {
        mIsMaster = master;
        mFileName = documentName;
        if (UseTemp) {
            workName = TempFileName.isEmpty() ? NewTempFileName() : TempFileName;
            madeWorkingDatabase = TempFileName.isEmpty();
            dbPath = workingDatabasePath(workName);
        }
        mTempFileName = workName;

        if (TempFileName.isEmpty() && (UseTemp || (!master && mHasPath)))
            Q_EMIT BeforeOpen(documentName);

        if (fresh) {
            dao::Database::DeleteFiles(dbPath);
            const Probe probe = probeLock(filePath);
            if (probe != Probe::Free) {
                ui::MsgBox(filePath + QStringLiteral(" がオープンできません。\n(") +
                               (probe == Probe::Unreadable
                                    ? QStringLiteral("ファイルを読み取る権限がありません。")
                                    : QStringLiteral("ロックされているファイルにアクセスしようとしています。")) +
                               QStringLiteral(")"),
                           ui::vbOKOnly | ui::vbExclamation);
                return fail();
            }
            QString appName, version, name;
            bool readOnly = false;
            if (!DocumentServices::ReadHeader(filePath, appName, version, name, readOnly) ||
                appName != QStringLiteral("ZEL"))
                return refuse(QString());
            mReadOnly = readOnly;
            if (!DocumentServices::CheckVersion(version, filePath, false))
                return fail();
            if (!withRetry(filePath, [&] {
                    return DocumentServices::LoadProjectFile(filePath, modPublic::MasterFolder + MasterName,
                                                             dbPath, version, DocumentServices::ProgressBar);
                }))
                return fail();
        }
        // A reopen after a save finds it held already. A working database
        // that cannot be held is not opened: it is not the user's own, or
        // another window has it.
        if (UseTemp && !holdWorkingDatabase(dbPath)) {
            const VbError e = notHeld(dbPath);
            if (failure)
                *failure = e.description();
            else
                ui::MsgBox(cannotOpenText(documentName, e), ui::vbOKOnly | ui::vbExclamation);
            return fail();
        }
        if (fresh) {
            Q_EMIT CreateTempFile(dbPath);
            mHasPath = true;
        }

        if (mHasPath && !mFileDate.isValid())
            mFileDate = win32::FileDateTime(dbPath);
        if (master)
            mReadOnly = mMasterToRead || win32::IsReadOnly(filePath);
        if (!(UseTemp && !TempFileName.isEmpty()))
            mChanged = false;

        // The read-only flag tells about the project file, not the working
        // database: keep it across the opening of the tables.
        const bool readOnly = mReadOnly;
        try {
            OpenDatabase(dbPath, (master && mMasterToRead) || win32::IsReadOnly(dbPath));
        } catch (const VbError &e) {
            if (meansNotOurFile(e))
                return refuse(e.description());
            if (failure)
                *failure = e.description();
            else
                ui::MsgBox(cannotOpenText(documentName, e), ui::vbOKOnly | ui::vbExclamation);
            return fail();
        }
        mReadOnly = readOnly;

        dao::Recordset &info = need(rsInformation);
        if (info.RecordCount() == 0)
            return refuse(QString());
        info.MoveFirst();
        if (toText(info.value(f->AppName)) != QStringLiteral("ZEL"))
            return refuse(QString());

        if (!master) {
            setVersion(CurrentVersion);
            markWorkingCopy(filePath);
        } else if (!DocumentServices::CheckVersion(Version(), filePath, true)) {
            return fail();
        }

        if (mHasPath && UseTemp && !mReadOnly)
            mLockFileNo = holdLock(filePath);
        else
            mLockFileNo = 0;

        if (!master) {
            RebuildCaches();
            if (FileName.isEmpty() && !TempFileName.isEmpty()) {
                const QString name = BukkenName();
                mFileName = name.isEmpty() ? Untitled : name;
            }
            if (mHasPath)
                Q_EMIT AfterOpen(filePath);
        }
        return false;
    } catch (const VbError &e) {
        if (failure)
            *failure = e.description();
        return fail();
    }
}

bool clsBukkenData::ConfirmSave()
{
    if (!mChanged)
        return true;
    const int32_t answer = ui::MsgBox(mFileName + QStringLiteral(" は変更されています。保存しますか?"),
                                      ui::vbYesNoCancel | ui::vbExclamation | ui::vbDefaultButton1);
    if (answer == ui::vbCancel)
        return false;
    if (answer == ui::vbNo)
        return true;
    if (mHasPath && !mReadOnly)
        return true;
    bool cancel = false;
    QString path;
    Q_EMIT GetNewFullPath(cancel, path);
    return !cancel;
}

bool clsBukkenData::FileClose(bool Save, bool KillTemp, bool NoAsk, const QString &NewFullPath, bool &Saved)
{
    QString folder;
    QString name;
    if (!NewFullPath.isEmpty()) {
        splitPath(NewFullPath, folder, name);
    } else {
        folder = mIsMaster ? modPublic::MasterFolder : modPublic::DocumentFolder;
        name = mFileName;
    }
    const QDateTime fileDate = mFileDate;
    const bool hasPath = mHasPath;
    const bool changed = mChanged;
    const bool readOnly = mReadOnly;

    bool write = false;
    if (Save && name != MasterName && !mTempFileName.isEmpty()) {
        bool needPath = false;
        if (NoAsk) {
            write = true;
            needPath = !mHasPath;
        } else if (mChanged) {
            const int32_t answer = ui::MsgBox(name + QStringLiteral(" は変更されています。保存しますか?"),
                                              ui::vbYesNoCancel | ui::vbExclamation | ui::vbDefaultButton1);
            if (answer == ui::vbCancel)
                return true;
            write = answer == ui::vbYes;
            needPath = write && (!mHasPath || mReadOnly);
        }
        if (write && needPath && NewFullPath.isEmpty()) {
            bool cancel = false;
            QString path;
            Q_EMIT GetNewFullPath(cancel, path);
            if (cancel)
                return true;
            splitPath(path, folder, name);
        }
    }

    // A working database kept past the close, to be written into the project
    // file or opened again, must be the file its name leads to in the
    // working folder. When it is not (a cleaner of temporary files removed
    // it or its folder, another program put a file in its place, the folder
    // had to be made anew), what the open database holds, held row writes
    // included, is copied into a new file there now, through the files still
    // open. When that fails, the document stays open as it was, and nothing
    // of it is lost.
    dao::FileHold copy;
    if ((write || !KillTemp) && IsOpen() && !mIsMaster && mWorkHold.IsHeld() &&
        QFileInfo(mWorkHold.Path()).fileName() == mTempFileName) {
        const QString workFolder = modPublic::CheckedTempFolder();
        if (!workFolder.isEmpty() && !namedInFolder(mWorkHold, workFolder)) {
            storeHeldRows();
            try {
                try {
                    mDB->FoldLog();
                } catch (const VbError &e) {
                    throw VbError(e.number(), QStringLiteral("作業中のデータを保持するテンポラリファイル ") +
                                                  mWorkHold.Path() +
                                                  QStringLiteral(" に書き込めません。\n(") + e.description() +
                                                  QStringLiteral(")"));
                }
                copy = copyIntoNewWorkingFile(mWorkHold, workFolder);
            } catch (const VbError &e) {
                ui::MsgBox(name +
                               (write ? QStringLiteral(" を保存できません。\n")
                                      : QStringLiteral(" を閉じられません。\n")) +
                               e.description(),
                           ui::vbOKOnly | ui::vbExclamation);
                if (write)
                    Q_EMIT UpdateError();
                return true;
            }
        }
    }

    // A working database deleted unsaved is not written back into one file
    // first, and row writes still held go with it.
    if (KillTemp && !write && !mTempFileName.isEmpty() && mDB) {
        m_hand = {};
        m_caches->held.clear();
        mDB->Abandon();
    }
    // Row writes still held that cannot be stored stop the close with their
    // error, the project still open. A database that closes but not whole
    // (its disk refused it) is not written into the project file: what it
    // holds may not be what the disk holds.
    std::optional<VbError> closeFailed;
    try {
        CloseDatabase();
    } catch (const VbError &e) {
        if (IsOpen())
            throw;
        closeFailed = e;
    }
    if (mLockFileNo > 0) {
        ::close(mLockFileNo);
        mLockFileNo = 0;
    }
    if (copy.IsHeld()) {
        // The copy was made whole before the close: what the close of the
        // old file met does not concern it.
        closeFailed.reset();
        goOnInCopy(std::move(copy), mTempFileName);
    }

    if (!mTempFileName.isEmpty()) {
        QString workName = mTempFileName;
        // A working database deleted next is not copied anywhere first: it
        // goes where it is held.
        const bool heldHere = mWorkHold.IsHeld() && QFileInfo(mWorkHold.Path()).fileName() == workName;
        const QString workPath = write || !KillTemp ? workingDatabasePath(workName)
                                 : heldHere         ? mWorkHold.Path()
                                                    : modPublic::CheckedTempFolder() + workName;
        mTempFileName = workName;
        if (write) {
            bool ok = false;
            QString description;
            if (closeFailed) {
                description = closeFailed->description();
            } else {
                Q_EMIT BeforeUpdate(name);
                try {
                    ok = DocumentServices::SaveContainer(workPath, folder + name,
                                                         DocumentServices::ProgressBar);
                } catch (const VbError &e) {
                    description = e.description();
                }
            }
            if (!ok) {
                // The file the disk refused is named: the working database
                // in the temporary folder when its close failed (that folder
                // may be on another disk than the project's), else the
                // project file.
                QString text =
                    closeFailed
                        ? name +
                              QStringLiteral(
                                  " を保存できません。\n作業中のデータを保持するテンポラリファイル ") +
                              workPath + QStringLiteral(" に書き込めません。")
                        : name + QStringLiteral(" に書き込めません。");
                if (!description.isEmpty())
                    text += QStringLiteral("\n(") + description + QStringLiteral(")");
                ui::MsgBox(text, ui::vbOKOnly | ui::vbExclamation);
                // The document goes on as it was, on its working database.
                QString reopenFailure;
                if (openDocument(mIsMaster ? QString() : mFileName, true, workName, &reopenFailure)) {
                    // Nothing is open now. The working database stays, and
                    // stays recorded for the next start's recovery question,
                    // until another project takes its place: where the
                    // document still holds it by its name.
                    const bool kept = mWorkHold.IsHeld() && mWorkHold.NamesHeldFile();
                    workingCopyKept(kept ? mWorkHold.Path() : workPath, kept, reopenFailure, !closeFailed);
                } else {
                    mFileDate = fileDate;
                    mHasPath = hasPath;
                    mChanged = changed;
                    mReadOnly = readOnly;
                }
                Q_EMIT UpdateError();
                return true;
            }
            modPublic::DocumentFolder = folder;
            mFileName = name;
            mHasPath = true;
            // The file was just written, so it can be written: a read-only
            // document saved under a new name becomes an ordinary one, and
            // the reopen that follows takes the lock.
            mReadOnly = false;
            Q_EMIT AfterUpdate(modPublic::DocumentFolder + mFileName);
            mFileDate = QDateTime();
            Saved = true;
            mChanged = false;
        }
        if (KillTemp) {
            deleteWorkingDatabase(workPath);
            if (!mIsMaster)
                Q_EMIT KillTempFile();
            mTempFileName.clear();
        }
    }
    if (closeFailed)
        throw *closeFailed;
    Q_EMIT CloseFile();
    return false;
}
