#include "projectfile/clsFileAccess.h"

#include "platform/VbDate.h"
#include "platform/VbError.h"
#include "platform/dao/DaoBulk.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/win32/Files.h"
#include "platform/win32/Shell.h"
#include "projectfile/ContainerIO.h"
#include "projectfile/ContainerParser.h"
#include "projectfile/ProjectFileUi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "platform/Progress.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace container;

namespace {

// Closes a descriptor on every path out of a scope.
class FdGuard
{
public:
    explicit FdGuard(int fd = -1) : m_fd(fd) {}
    ~FdGuard() { reset(); }
    int get() const { return m_fd; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

// The path as the system calls take it. A NUL would end it there, and the
// call would act on another file than the one named (a save of
// "AB<NUL>CD.zel" would write over "AB"): such a path is refused.
QByteArray nativePath(const QString &path)
{
    if (path.contains(QChar(0)))
        throw VbError(VbErr::BadFileNameOrNumber);
    return QFile::encodeName(path);
}

QString folderOf(const QString &path)
{
    const QFileInfo info(path);
    return info.absolutePath() + QLatin1Char('/');
}

// Whether the writer may replace TargetPath: an existing file must be writable
// (attribute and permissions) and not held by another document (another
// instance holds a lock on the project file while it edits it). A missing
// file is left missing: whether its folder takes a new file is found out by
// making the scratch file there.
bool targetIsWritable(const QString &TargetPath)
{
    const QByteArray path = nativePath(TargetPath);
    struct stat st;
    if (::stat(path.constData(), &st) != 0)
        return errno == ENOENT;
    if (!S_ISREG(st.st_mode) || win32::IsReadOnly(TargetPath))
        return false;
    FdGuard fd(::open(path.constData(), O_WRONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return false;
    return ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0; // released when closed
}

void setProgress(ui::Progress *bar, int min, int max, int value)
{
    if (!bar)
        return;
    bar->setProgress(min, max, value);
}

void stepProgress(ui::Progress *bar)
{
    if (bar)
        bar->step();
}

// Text of a date value as the general date conversion gives it.
QString dateText(const QVariant &value)
{
    return vb::GeneralDate(value.toDateTime());
}

// The unsupported type found while writing the definitions.
struct UnsupportedType
{
    int16_t type;
};

class Writer
{
public:
    Writer(clsFileAccess &access, ContainerOutput &out) : m_access(access), m_out(out) {}

    void writeHeader(dao::Database &db)
    {
        auto info = db.OpenTable(QStringLiteral("Information"));
        info->MoveFirst();
        m_access.PutText(m_out, info->value(QStringLiteral("AppName")).toString(), TypeText);
        m_access.PutText(m_out, info->value(QStringLiteral("Version")).toString(), TypeText);
        m_access.PutText(m_out, info->value(QStringLiteral("Name")).toString(), TypeText);
        info->Close();
    }

    void writeTable(dao::Database &db, const dao::TableDef &table)
    {
        // A type the file cannot carry is refused before anything of the
        // table is written: even an empty table would otherwise give a file
        // that cannot be read back.
        for (const dao::FieldDef &field : table.Fields) {
            if (!isSupportedType(field.Type))
                throw UnsupportedType{field.Type};
        }
        if (table.Indexes.size() > 255)
            throw VbError(VbErr::Overflow);

        m_access.PutText(m_out, table.Name, TypeText);
        m_out.writeByte(uint8_t(table.Indexes.size()));
        QString primaryName;
        for (const dao::IndexDef &index : table.Indexes) {
            if (index.Primary) {
                primaryName = index.Name;
                writeIndex(index);
                break;
            }
        }
        for (const dao::IndexDef &index : table.Indexes) {
            if (primaryName.isEmpty() || index.Name != primaryName)
                writeIndex(index);
        }

        if (table.Fields.size() > 32767)
            throw VbError(VbErr::Overflow);
        m_out.writeInt16(int16_t(table.Fields.size()));
        for (const dao::FieldDef &field : table.Fields) {
            m_access.PutText(m_out, field.Name, TypeText);
            m_out.writeInt32(field.Attributes);
            m_out.writeInt16(field.Type);
            m_out.writeInt32(field.Size);
        }

        // One pass over the table in the order of its primary index.
        dao::TableReader rs(db, table.Name, primaryName);
        const qint64 countPosition = m_out.position();
        const int32_t recordCount = rs.RecordCount();
        m_out.writeInt32(recordCount);
        int32_t written = 0;
        const int fieldCount = int(table.Fields.size());
        while (rs.Next()) {
            for (int i = 0; i < fieldCount; ++i)
                writeValue(table.Fields[size_t(i)].Type, rs, i);
            ++written;
        }
        if (written != recordCount)
            m_out.patchInt32(countPosition, written);
    }

private:
    void writeIndex(const dao::IndexDef &index)
    {
        m_access.PutText(m_out, index.Name, TypeText);
        m_out.writeInt16(int16_t(index.Fields.size()));
        for (const dao::IndexField &field : index.Fields) {
            m_access.PutText(m_out, field.Name, TypeText);
            m_out.writeByte(field.Descending ? 1 : 0);
        }
    }

    void writeValue(int16_t type, const dao::TableReader &rs, int i)
    {
        if (type == TypeText || type == TypeMemo) {
            const QStringView text = rs.Text(i);
            if (text.isNull()) {
                m_out.writeByte(MarkerNull);
            } else if (text.isEmpty()) {
                m_out.writeByte(MarkerEmpty);
            } else {
                m_out.writeByte(MarkerValue);
                // A view of the reader's buffer, not a copy.
                m_access.PutText(
                    m_out, QString::fromRawData(reinterpret_cast<const QChar *>(text.utf16()), text.size()),
                    type);
            }
            return;
        }
        if (rs.IsNull(i)) {
            m_out.writeByte(MarkerNull);
            return;
        }
        switch (type) {
        case TypeBoolean:
            if (rs.Whole(i) != 0) {
                m_out.writeByte(MarkerValue);
                m_out.writeByte(1);
            } else {
                m_out.writeByte(MarkerEmpty);
            }
            break;
        case TypeByte:
        case TypeInteger:
        case TypeLong: {
            const int32_t v = rs.Whole(i);
            if (v == 0) {
                m_out.writeByte(MarkerEmpty);
                break;
            }
            m_out.writeByte(MarkerValue);
            if (type == TypeByte)
                m_out.writeByte(uint8_t(v));
            else if (type == TypeInteger)
                m_out.writeInt16(int16_t(v));
            else
                m_out.writeInt32(v);
            break;
        }
        case TypeSingle: {
            const float v = float(rs.Real(i));
            if (v == 0.0f) {
                m_out.writeByte(MarkerEmpty);
            } else {
                m_out.writeByte(MarkerValue);
                m_out.writeSingle(v);
            }
            break;
        }
        case TypeDouble: {
            const double v = rs.Real(i);
            if (v == 0.0) {
                m_out.writeByte(MarkerEmpty);
            } else {
                m_out.writeByte(MarkerValue);
                m_out.writeDouble(v);
            }
            break;
        }
        case TypeDate:
            m_out.writeByte(MarkerValue);
            m_access.PutText(m_out, dateText(rs.Value(i)), TypeDate);
            break;
        }
    }

    clsFileAccess &m_access;
    ContainerOutput &m_out;
};

// Fills a new database from what the parser reads.
class DatabaseSink : public ContainerSink
{
public:
    DatabaseSink(dao::Database &db, ui::Progress *bar) : m_db(db), m_bar(bar) {}

    void tableCount(int16_t count) override { setProgress(m_bar, 0, count, 0); }

    void beginTable(const TableDef &table) override
    {
        stepProgress(m_bar);
        dao::TableDef def;
        def.Name = table.name;
        for (size_t i = 0; i < table.indexes.size(); ++i) {
            dao::IndexDef index;
            index.Name = table.indexes[i].name;
            // Only the first index is restored as primary; nothing else of
            // an index but its fields is stored in the file.
            index.Primary = i == 0;
            index.Unique = i == 0;
            for (const IndexFieldDef &f : table.indexes[i].fields)
                index.Fields.push_back({f.name, f.descending});
            def.Indexes.push_back(std::move(index));
        }
        for (const FieldDef &f : table.fields) {
            dao::FieldDef field;
            field.Name = f.name;
            field.Attributes = f.attributes;
            field.Type = f.type;
            field.Size = f.size;
            switch (f.type) {
            case TypeText:
            case TypeMemo:
                field.AllowZeroLength = true;
                field.DefaultValue = QStringLiteral("\"\"");
                break;
            case TypeByte:
            case TypeInteger:
            case TypeLong:
            case TypeSingle:
            case TypeDouble:
                field.DefaultValue = QStringLiteral("0");
                break;
            default:
                break;
            }
            def.Fields.push_back(std::move(field));
        }
        m_db.CreateTable(def);
        m_records = std::make_unique<dao::TableAppender>(m_db, table.name);
    }

    void record(const std::vector<QVariant> &values) override { m_records->Append(values); }

    void changedText(const TableDef &table, size_t f, int32_t r) override
    {
        changed << QStringLiteral("%1 の %2 件目の %3").arg(table.name).arg(r).arg(table.fields[f].name);
    }

    // Where texts were read with "・" or "?" in place of bytes of no character.
    QStringList changed;

    void endTable(const TableDef &) override
    {
        m_records->Flush();
        m_records.reset();
    }

private:
    dao::Database &m_db;
    ui::Progress *m_bar;
    std::unique_ptr<dao::TableAppender> m_records;
};

// A scratch file and the lock its maker holds on it. While the lock is held
// no other instance removes the file as a leftover (see
// RemoveLeftoverScratchFiles); the file is deleted on every path out of a
// scope unless released, and the lock goes with the object.
class ScratchGuard
{
public:
    ScratchGuard() = default;
    ~ScratchGuard()
    {
        if (!m_path.isEmpty())
            QFile::remove(m_path);
    }
    ScratchGuard(const ScratchGuard &) = delete;
    ScratchGuard &operator=(const ScratchGuard &) = delete;

    // Takes the file at path and locks it. False, with the file left to
    // whoever else holds it, when another process holds the lock or the file
    // at path is no longer the one locked (a cleaner removed it meanwhile).
    bool take(const QString &path)
    {
        FdGuard fd(::open(nativePath(path).constData(), O_RDONLY | O_CLOEXEC));
        if (fd.get() < 0 || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 || !sameFile(fd.get(), path))
            return false;
        m_lock.reset(fd.release());
        m_path = path;
        return true;
    }
    const QString &path() const { return m_path; }
    void release() { m_path.clear(); }

    // Whether the descriptor and the path name one file that still exists.
    static bool sameFile(int fd, const QString &path)
    {
        struct stat byFd;
        struct stat byPath;
        return ::fstat(fd, &byFd) == 0 && byFd.st_nlink > 0 && ::lstat(nativePath(path).constData(), &byPath) == 0 &&
               byFd.st_dev == byPath.st_dev && byFd.st_ino == byPath.st_ino;
    }

private:
    QString m_path;
    FdGuard m_lock;
};

// Copies the file at source into the scratch file at path, made for its
// owner alone, through a descriptor of that very file: the copy never has
// the source's permissions, not even for a moment.
bool copyIntoScratch(const QString &source, const QString &path)
{
    FdGuard in(::open(nativePath(source).constData(), O_RDONLY | O_CLOEXEC));
    FdGuard out(in.get() < 0 ? -1 : ::open(nativePath(path).constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
    return out.get() >= 0 && win32::CopyBetween(in.get(), out.get(), false);
}

// A new scratch file in folder, locked by the guard; false when none can be made.
bool makeScratch(const QString &folder, ScratchGuard &scratch)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        QString path;
        if (win32::GetTempFileName(folder, QStringLiteral("~~~"), 0, path) == 0)
            return false;
        if (scratch.take(path))
            return true;
    }
    return false;
}

void syncFolder(const QString &folder)
{
    FdGuard dir(::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get());
}

} // namespace

QString clsFileAccess::GetText(ContainerInput &File, int16_t TypeCode)
{
    return decodeText(TypeCode == TypeMemo ? File.readLongBytes() : File.readShortBytes());
}

void clsFileAccess::PutText(ContainerOutput &File, const QString &Text, int16_t TypeCode)
{
    const QByteArray bytes = encodeText(Text);
    if (TypeCode == TypeMemo) {
        File.writeInt32(int32_t(bytes.size()));
    } else {
        if (bytes.size() > MaxShortTextBytes)
            throw VbError(VbErr::Overflow);
        File.writeByte(uint8_t(bytes.size()));
    }
    File.writeBytes(bytes.constData(), bytes.size());
}

int32_t clsFileAccess::RemoveLeftoverScratchFiles(const QString &Folder)
{
    int32_t removed = 0;
    const QString folder = Folder.endsWith(QLatin1Char('/')) ? Folder : Folder + QLatin1Char('/');
    for (const QString &name : win32::FindFiles(folder, QStringLiteral("~~~*.tmp"))) {
        const QString path = folder + name;
        struct stat st;
        if (::lstat(nativePath(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        // A file whose lock can be taken has no writer: its maker ended
        // before it finished. The file is removed while the lock is held,
        // and only when the name still leads to the file that was locked.
        FdGuard fd(::open(nativePath(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (fd.get() < 0 || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        if (ScratchGuard::sameFile(fd.get(), path) && ::unlink(nativePath(path).constData()) == 0)
            ++removed;
    }
    return removed;
}

QString clsFileAccess::NewScratchFileName()
{
    QString name;
    if (win32::GetTempFileName(win32::GetTempPath(), QStringLiteral("~~~"), 0, name) == 0)
        throw win32::LastErrorAsVbError();
    return name;
}

bool clsFileAccess::SaveContainer(const QString &DatabasePath, const QString &TargetPath,
                                  ui::Progress *ProgressBar)
{
    if (!targetIsWritable(TargetPath))
        return false;

    // The scratch file lies in the target's own folder so that the final
    // rename replaces the target in one step, on one file system. Scratch
    // files that saves killed before they finished are cleared from there.
    const QString folder = folderOf(TargetPath);
    RemoveLeftoverScratchFiles(folder);
    ScratchGuard scratch;
    if (!makeScratch(folder, scratch))
        return false;
    const QString scratchPath = scratch.path();

    std::unique_ptr<dao::Database> db;
    try {
        FdGuard fd(::open(nativePath(scratchPath).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC));
        if (fd.get() < 0)
            return false;
        // The new file gets the permissions of the file it replaces.
        struct stat st;
        if (::stat(nativePath(TargetPath).constData(), &st) == 0)
            ::fchmod(fd.get(), st.st_mode & 07777);
        else
            ::fchmod(fd.get(), 0644);

        db = dao::Database::Open(DatabasePath, true, true);
        ContainerOutput out(fd.get());
        Writer writer(*this, out);
        writer.writeHeader(*db);

        std::vector<dao::TableDef> tables;
        for (dao::TableDef &table : db->TableDefs()) {
            if ((table.Attributes & dao::dbSystemMask) == 0)
                tables.push_back(std::move(table));
        }
        if (tables.size() > 32767)
            throw VbError(VbErr::Overflow);
        out.writeInt16(int16_t(tables.size()));
        setProgress(ProgressBar, 0, int(tables.size()), 0);
        for (const dao::TableDef &table : tables) {
            stepProgress(ProgressBar);
            writer.writeTable(*db, table);
        }
        db->Close();
        db.reset();

        out.flush();
        if (::fsync(fd.get()) != 0)
            RaiseWriteError(errno);
        if (::close(fd.release()) != 0)
            RaiseWriteError(errno);
        if (::rename(nativePath(scratchPath).constData(), nativePath(TargetPath).constData()) != 0)
            throw VbError(VbErr::PathFileAccessError);
        scratch.release();
        syncFolder(folder);
        return true;
    } catch (const UnsupportedType &unsupported) {
        if (db)
            db->Close();
        projectfile_ui::unsupportedDataType(unsupported.type);
        return false;
    } catch (...) {
        if (db)
            db->Close();
        throw;
    }
}

bool clsFileAccess::LoadContainer(const QString &ContainerPath, const QString &DatabasePath,
                                  ui::Progress *ProgressBar, const FinishLoad &Finish)
{
    // Scratch files of saves into the project's folder that were killed
    // before they finished are cleared when a project there is opened.
    RemoveLeftoverScratchFiles(folderOf(ContainerPath));
    ScratchGuard copy;
    QFile file(ContainerPath);
    if (!file.open(QIODevice::ReadOnly)) {
        QString copyPath;
        try {
            copyPath = NewScratchFileName();
        } catch (const VbError &) {
            return false;
        }
        if (!copy.take(copyPath) || !copyIntoScratch(ContainerPath, copyPath)) {
            QFile::remove(copyPath);
            return false;
        }
        file.setFileName(copyPath);
        if (!file.open(QIODevice::ReadOnly))
            return false;
    }

    if (!dao::Database::DeleteFiles(DatabasePath))
        throw VbError(VbErr::PermissionDenied);
    // Nothing relies on the new database before it is complete and closed:
    // a crash meanwhile leaves the project file as it was.
    std::unique_ptr<dao::Database> db = dao::Database::CreateScratch(DatabasePath, dao::dbLangJapanese);
    QStringList changed;
    try {
        // One transaction for the whole expansion and the last step: one
        // commit instead of one per record, writing each page of the new file
        // once.
        dao::BulkLoad load(*db);
        db->BeginTrans();
        ContainerInput in(file);
        DatabaseSink sink(*db, ProgressBar);
        parseContainer(in, sink);
        if (Finish && !Finish(*db))
            return false; // rolled back and closed unwritten by the database's destructor
        db->CommitTrans();
        changed = sink.changed;
        db->Close();
    } catch (...) {
        db.reset(); // rolled back, nothing written out
        throw;
    }
    // The project goes on with the texts as read; the user learns which.
    if (!changed.isEmpty())
        projectfile_ui::changedTexts(QFileInfo(ContainerPath).fileName(), changed);
    return true;
}

bool clsFileAccess::ReadHeader(const QString &Path, QString &AppName, QString &Version, QString &Name,
                               bool &ReadOnly)
{
    AppName.clear();
    Version.clear();
    Name.clear();
    ReadOnly = false;

    {
        QFile probe(Path);
        if (!QFileInfo(Path).isFile() || !probe.open(QIODevice::ReadOnly))
            return false;
    }

    ScratchGuard copy;
    QString path = Path;
    // The file counts as read-only when it has the read-only attribute, or
    // when it cannot be opened for writing.
    QFile file(path);
    if (!win32::IsReadOnly(path) && file.open(QIODevice::ReadWrite)) {
        // writable
    } else {
        ReadOnly = true;
        if (!file.open(QIODevice::ReadOnly)) {
            QString copyPath;
            try {
                copyPath = NewScratchFileName();
            } catch (const VbError &) {
                return false;
            }
            if (!copy.take(copyPath) || !copyIntoScratch(Path, copyPath)) {
                QFile::remove(copyPath);
                return false;
            }
            file.setFileName(copyPath);
            if (!file.open(QIODevice::ReadOnly))
                return false;
        }
    }
    try {
        ContainerInput in(file);
        parseHeader(in, AppName, Version, Name);
    } catch (const VbError &) {
        AppName.clear();
        Version.clear();
        Name.clear();
        return false;
    }
    return true;
}

int16_t clsFileAccess::ReadTableList(const QString &Path, QStringList &Names, std::vector<int32_t> &Counts)
{
    struct ListSink : ContainerSink
    {
        QStringList &names;
        std::vector<int32_t> &counts;
        ListSink(QStringList &n, std::vector<int32_t> &c) : names(n), counts(c) {}
        void tableCount(int16_t count) override
        {
            names.clear();
            counts.clear();
            names.reserve(count);
            counts.reserve(size_t(count));
        }
        void beginTable(const TableDef &table) override
        {
            names.append(table.name);
            counts.push_back(table.recordCount);
        }
    };

    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        throw VbError(VbErr::FileNotFound);
    ContainerInput in(file);
    ListSink sink(Names, Counts);
    parseContainer(in, sink);
    return int16_t(Names.size());
}
