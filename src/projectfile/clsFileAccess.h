// The project file (".zel") container: a short header followed by the
// definitions and complete contents of every user table of a project
// database. Writing serialises a database into a container that replaces the
// project file; reading expands a container into a freshly created database.
// The object keeps no state between calls; each operation opens and closes
// its files itself.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace dao {
class Database;
}
namespace ui {
class Progress;
}

namespace container {
class ContainerInput;
class ContainerOutput;
} // namespace container

class clsFileAccess
{
public:
    // Writes the database at DatabasePath (opened exclusively and read-only)
    // into a container that replaces TargetPath. The container is written to
    // a scratch file in the target's folder, flushed to the disk and renamed
    // over the target, so the target is at every moment either the old file
    // or the complete new one. False (nothing touched) when the target cannot
    // be written or a field type is not supported; any other failure is
    // raised after the scratch file has been removed.
    bool SaveContainer(const QString &DatabasePath, const QString &TargetPath, ui::Progress *ProgressBar);

    // A last step on the filled database, inside the load's transaction;
    // False undoes the load.
    using FinishLoad = std::function<bool(dao::Database &)>;

    // Creates a new database at DatabasePath (deleting a file of that name
    // first) and fills it from the container, then runs Finish (when given)
    // on it. False when the container cannot be opened even through a copy or
    // Finish gives False; a damaged file raises VbError 62 or 321.
    bool LoadContainer(const QString &ContainerPath, const QString &DatabasePath, ui::Progress *ProgressBar,
                       const FinishLoad &Finish = {});

    // The three header texts, and whether the file cannot be written.
    bool ReadHeader(const QString &Path, QString &AppName, QString &Version, QString &Name, bool &ReadOnly);

    // Names and record counts of the tables in a container; the number of tables.
    int16_t ReadTableList(const QString &Path, QStringList &Names, std::vector<int32_t> &Counts);

    // A long text when TypeCode is 12, a short text otherwise. PutText raises
    // the overflow error (6) before writing anything when a short text is
    // longer than 255 bytes of code page 932.
    QString GetText(container::ContainerInput &File, int16_t TypeCode);
    void PutText(container::ContainerOutput &File, const QString &Text, int16_t TypeCode);

    // A new empty file with a unique name and the prefix "~~~" in the
    // system's temporary folder; its full path.
    QString NewScratchFileName();

    // Removes from Folder the scratch files ("~~~….tmp") that no running
    // writer holds: those of saves (or copies) whose program ended before
    // they were done. A file in use is locked by its maker and stays. The
    // number removed. Saving into a folder and opening a project from it
    // call this first.
    int32_t RemoveLeftoverScratchFiles(const QString &Folder);
};
