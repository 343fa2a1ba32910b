// Error codes that the platform layers leave behind a failed call, read with
// GetLastError() as on the platform they stand in for, and their run-time
// error equivalents for callers that raise.
#pragma once

#include "platform/VbError.h"

#include <cstdint>

namespace win32 {

// Error codes left by the functions of this layer (the platform's numbering).
inline constexpr uint32_t ERROR_SUCCESS = 0;
inline constexpr uint32_t ERROR_FILE_NOT_FOUND = 2;
inline constexpr uint32_t ERROR_PATH_NOT_FOUND = 3;
inline constexpr uint32_t ERROR_ACCESS_DENIED = 5;
inline constexpr uint32_t ERROR_GEN_FAILURE = 31;
inline constexpr uint32_t ERROR_SHARING_VIOLATION = 32;
inline constexpr uint32_t ERROR_FILE_EXISTS = 80;
inline constexpr uint32_t ERROR_INVALID_PARAMETER = 87;
inline constexpr uint32_t ERROR_DISK_FULL = 112;
inline constexpr uint32_t ERROR_FILE_TOO_LARGE = 223; // beyond the file-size limit of the process
inline constexpr uint32_t ERROR_ALREADY_EXISTS = 183;
inline constexpr uint32_t ERROR_FILENAME_EXCED_RANGE = 206;
inline constexpr uint32_t ERROR_DIRECTORY = 267;
inline constexpr uint32_t ERROR_INVALID_HANDLE = 6;      // not one of the two hives
inline constexpr uint32_t ERROR_NO_MORE_ITEMS = 259;     // enumeration past the end
inline constexpr uint32_t ERROR_REGISTRY_CORRUPT = 1015; // the hive file cannot be understood

// The error code of the last failed call of this layer on this thread.
// Successful calls leave it unchanged, as the platform does.
uint32_t GetLastError();
void SetLastError(uint32_t code);
// The run-time error matching the last error code: 53 file not found, 76 path
// not found, 75 path/file access error, 70 permission denied (file in use),
// 58 file already exists, 61 disk full, 57 device I/O error otherwise.
VbError LastErrorAsVbError();

} // namespace win32
