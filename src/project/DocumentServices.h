// What the document life cycle of clsBukkenData needs from outside the
// project data model: the project file operations, which live in the higher
// project-file library and are installed there at start-up
// (projectfile::InstallDocumentServices), and the progress bar the host hands
// in. The folders the documents live in are modPublic's.
#pragma once

#include "platform/Hook.h"

#include <QString>

#include <functional>

namespace ui {
class Progress;
}

namespace DocumentServices {

// The container and version operations (see clsFileAccess and
// clsBFileVersionUp). A call before they are installed is a programmer error
// and answers false, so the life cycle refuses to open or save a project file.
// Upward because the open, save and close of clsBukkenData decide when a
// project file is read or written, and the file format lives above it.
inline zel::Hook<bool(const QString &Path, QString &AppName, QString &Version, QString &Name, bool &ReadOnly)>
    ReadHeader;
inline zel::Hook<bool(const QString &DatabasePath, const QString &TargetPath, ui::Progress *ProgressBar)>
    SaveContainer;
inline zel::Hook<bool(const QString &Version, const QString &FileName, bool IsMaster)> CheckVersion;
// The project file expanded into a new working database and converted to
// the current version (see clsBFileVersionUp::LoadProjectFile).
inline zel::Hook<bool(const QString &ContainerPath, const QString &MasterPath, const QString &WorkPath,
                      const QString &Version, ui::Progress *ProgressBar)>
    LoadProjectFile;

// The progress bar that opening and saving advance (the main window's); may be null.
inline ui::Progress *ProgressBar = nullptr;

} // namespace DocumentServices
