// The files an output writes where the user chose (the saved workbook, the
// PDF of the PDF printer) and the work files of a run: each written whole
// beside its target and put in its place only then, so that a failure (a
// full disk, the file-size limit, a folder the user may not write) leaves a
// file that was there as it was and nothing half-written; the failure names
// the file and its cause.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class VbError;

namespace OutputFile {

// Writes the bytes as the file at path (win32::WriteFileAtomically): the
// file keeps the permissions of the one it replaces, or gets those of a new
// file of the user's. Raises CannotWrite(path) on failure.
void Write(const QString &path, const QByteArray &bytes);
// The same with the content written by `fill` into the new file's
// descriptor (false on failure, errno telling why).
void Write(const QString &path, const std::function<bool(int fd)> &fill);
// The error of a file that could not be written, the cause taken from the
// last error: "'<path>' に書き込めません。" and, in brackets on a line of its
// own, the program's text of the cause (a full disk, the file-size limit, a
// refused write), with the number of that cause.
VbError CannotWrite(const QString &path);

} // namespace OutputFile
