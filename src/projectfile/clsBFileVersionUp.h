// Which project file versions may be opened, and the conversion of a working
// database expanded from an older file to the current schema, step by step,
// with new tables and reference data taken from the master database. Every
// open of a project file also removes the detail rows that nothing needs.
// The object keeps nothing between calls; True means success.
#pragma once

#include <QString>

namespace dao {
class Database;
}
namespace ui {
class Progress;
}

class clsBFileVersionUp
{
public:
    // The version every file is written with, which the master must carry.
    static const QString CurrentVersion;

    // Whether a file of this version may be opened: the current version is;
    // older ones down to "3.00.1000" are, those up to "3.10.0001" after the
    // user agrees to the conversion; anything else is refused with a message.
    // A master database must carry exactly the current version.
    bool CheckVersion(const QString &Version, const QString &FileName, bool IsMaster);

    // Runs the conversion steps the version needs, and the clean-up of
    // detail rows for every version. Stops at the first step that fails
    // (which has told the user) and returns False.
    bool UpgradeFile(const QString &MasterPath, const QString &WorkPath, const QString &Version,
                     ui::Progress *ProgressBar);

    // Expands the project file at ContainerPath, of the given version, into a
    // new working database at WorkPath (see clsFileAccess::LoadContainer) and
    // converts it as UpgradeFile does. The same database as a load followed
    // by UpgradeFile, with the same messages on failure.
    bool LoadProjectFile(const QString &ContainerPath, const QString &MasterPath, const QString &WorkPath,
                         const QString &Version, ui::Progress *ProgressBar);

    // The steps; each opens and closes the databases it needs.
    bool RebuildOnMaster(const QString &MasterPath, const QString &WorkPath, ui::Progress *ProgressBar);
    bool ReimportKyokubuTeikou(const QString &MasterPath, const QString &WorkPath, ui::Progress *ProgressBar);
    bool UpdateTeikouTables(const QString &MasterPath, const QString &WorkPath, ui::Progress *ProgressBar);
    bool RenewKeitouInsatu(const QString &MasterPath, const QString &WorkPath, ui::Progress *ProgressBar);
    bool RenewInformation(const QString &MasterPath, const QString &WorkPath, ui::Progress *ProgressBar);
    bool CleanupMeisai(const QString &WorkPath, ui::Progress *ProgressBar);
    // The clean-up on an open database, inside the caller's transaction;
    // raises VbError.
    void CleanupMeisai(dao::Database &Db);

private:
    bool upgrade(const QString &MasterPath, const QString &WorkPath, const QString &Version,
                 ui::Progress *ProgressBar, bool cleanRows);
};
