#include "output/OutputFile.h"

#include "platform/VbError.h"
#include "platform/win32/Files.h"

namespace OutputFile {

void Write(const QString &path, const QByteArray &bytes)
{
    if (!win32::WriteFileAtomically(path, bytes))
        throw CannotWrite(path);
}

void Write(const QString &path, const std::function<bool(int fd)> &fill)
{
    if (!win32::WriteFileAtomically(path, fill))
        throw CannotWrite(path);
}

VbError CannotWrite(const QString &path)
{
    // A write the system refuses (no permission in the folder, a read-only
    // file or disk) is told as such, not as a name that is not valid.
    const VbError cause = win32::GetLastError() == win32::ERROR_ACCESS_DENIED
                              ? VbError(VbErr::PermissionDenied)
                              : win32::LastErrorAsVbError();
    return VbError(cause.number(), QStringLiteral("'") + path + QStringLiteral("' に書き込めません。\n(") +
                                       cause.description() + QStringLiteral(")"));
}

} // namespace OutputFile
