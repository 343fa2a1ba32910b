// The shell's services: special folders, the temporary folder, the program's
// own folder, and opening a document with the program associated with it.
#pragma once

#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>

namespace win32 {

// Special folders by the shell's numbers.
inline constexpr int32_t CSIDL_PERSONAL = 5;       // the user's documents
inline constexpr int32_t CSIDL_APPDATA = 26;       // per-user application data (settings)
inline constexpr int32_t CSIDL_LOCAL_APPDATA = 28; // per-user data kept on this machine

// The path of a special folder as the shell gives it: without a closing "/"
// (callers add one), the empty text for a folder this system does not have.
//   CSIDL_APPDATA        $XDG_CONFIG_HOME, or ~/.config
//   CSIDL_LOCAL_APPDATA  $XDG_DATA_HOME, or ~/.local/share
//   CSIDL_PERSONAL       the user's documents folder when it exists (the
//                        desktop's own setting, else ~/Documents), else home
// A relative XDG variable is ignored, as the XDG rules ask.
QString GetSpecialFolderPath(int32_t csidl);

// The user's temporary folder, ending with "/", as the platform gives every
// user one of their own: the user's own folder (OwnTemporaryFolder) in
// $TMPDIR when set, else in /tmp; in /tmp too when others can rename or
// delete what lies in $TMPDIR (IsSafeParent); "" when there is none.
QString GetTempPath();

// The folder of the running program, ending with "/". The installation's
// files (the master database, the template, the machine-wide registry hive)
// live there.
QString ProgramFolder();

// Opens a document with the program associated with its type. Failures of
// the desktop are reported only by the result.
bool ShellOpenDocument(const QString &path);

// Opens a web address ("https://…") in the user's web browser. The address
// is never taken for a file name.
bool ShellOpenUrl(const QString &address);

// Replaces what ShellOpenDocument and ShellOpenUrl do (tests record what
// would be opened instead of starting programs); an empty function restores
// the desktop's opener. A document arrives as a local-file URL.
using ShellOpenHook = std::function<bool(const QUrl &url)>;
void setShellOpenHook(ShellOpenHook hook);

} // namespace win32
