/*
 * Keeps one error code per thread, so a failure on one thread never replaces the reason another is
 * about to read or translate.
 */
#include "platform/win32/LastError.h"

namespace win32 {

namespace {
thread_local uint32_t t_lastError = ERROR_SUCCESS;
} // namespace

uint32_t GetLastError()
{
    return t_lastError;
}

void SetLastError(uint32_t code)
{
    t_lastError = code;
}

VbError LastErrorAsVbError()
{
    switch (t_lastError) {
    case ERROR_FILE_NOT_FOUND:
        return VbError(VbErr::FileNotFound);
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY:
        return VbError(VbErr::PathNotFound);
    case ERROR_ACCESS_DENIED:
    case ERROR_FILENAME_EXCED_RANGE:
    // Also left by a settings write whose name or value cannot be stored as one line.
    case ERROR_INVALID_PARAMETER:
        return VbError(VbErr::PathFileAccessError);
    case ERROR_SHARING_VIOLATION:
        return VbError(VbErr::PermissionDenied);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return VbError(VbErr::FileAlreadyExists);
    case ERROR_DISK_FULL:
        return VbError(VbErr::DiskFull);
    case ERROR_FILE_TOO_LARGE:
        return VbError::beyondFileSizeLimit();
    // ERROR_SUCCESS lands here too, so call this only after a failure; reading does not reset the
    // code.
    default:
        return VbError(VbErr::DeviceIOError);
    }
}

} // namespace win32
