// The process-wide working folder, looked at before each use.
#include "foundation/modPublic.h"

#include "platform/win32/Files.h"
#include "platform/win32/Shell.h"

namespace modPublic {

QString CheckedTempFolder()
{
    if (!TempFolder.isEmpty() && win32::IsPrivateFolder(TempFolder))
        return TempFolder;
    QString folder = win32::GetTempPath();
    if (folder.isEmpty())
        folder = win32::OwnTemporaryFolder(win32::ProgramFolder());
    TempFolder = folder;
    return TempFolder;
}

} // namespace modPublic
