// What the document life cycle of clsBukkenData needs from outside the
// project data model: the project file operations, which live in the higher
// project-file library and are installed there at start-up
// (projectfile::InstallDocumentServices), and the progress bar the host hands
// in. The folders the documents live in are modPublic's.
#pragma once

#include <QString>

#include <functional>

class QProgressBar;

namespace DocumentServices {

// The container and version operations (see clsFileAccess and
// clsBFileVersionUp). Empty until installed; the life cycle then refuses to
// open or save a project file.
inline std::function<bool(const QString &Path, QString &AppName, QString &Version, QString &Name,
                          bool &ReadOnly)>
    ReadHeader;
inline std::function<bool(const QString &ContainerPath, const QString &DatabasePath,
                          QProgressBar *ProgressBar)>
    LoadContainer;
inline std::function<bool(const QString &DatabasePath, const QString &TargetPath, QProgressBar *ProgressBar)>
    SaveContainer;
inline std::function<bool(const QString &Version, const QString &FileName, bool IsMaster)> CheckVersion;
inline std::function<bool(const QString &MasterPath, const QString &WorkPath, const QString &Version,
                          QProgressBar *ProgressBar)>
    UpgradeFile;

// The progress bar that opening and saving advance (the main window's); may be null.
inline QProgressBar *ProgressBar = nullptr;

} // namespace DocumentServices
