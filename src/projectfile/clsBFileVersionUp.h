// Which project file versions may be opened, and the conversion of a working
// database expanded from an older file to the current schema, step by step,
// with new tables and reference data taken from the master database. Every
// open of a project file also removes the detail rows that nothing needs.
// The object keeps nothing between calls; True means success.
#pragma once

#include <QString>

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

    // The steps; each opens and closes the databases it needs.
    bool RebuildOnMaster(const QString &MasterPath, const QString &WorkPath, ui::Progress *ProgressBar);
    bool ReimportKyokubuTeikou(const QString &MasterPath, const QString &WorkPath, ui::Progress *ProgressBar);
    bool UpdateTeikouTables(const QString &MasterPath, const QString &WorkPath, ui::Progress *ProgressBar);
    bool RenewKeitouInsatu(const QString &MasterPath, const QString &WorkPath, ui::Progress *ProgressBar);
    bool RenewInformation(const QString &MasterPath, const QString &WorkPath, ui::Progress *ProgressBar);
    bool CleanupMeisai(const QString &WorkPath, ui::Progress *ProgressBar);
};
