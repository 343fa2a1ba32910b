// The profile (settings) file: "[section]" lines followed by "key=value"
// lines, stored in code page 932, read and written one key at a time.
//
// Reading: sections and keys are found without regard to letter case; blanks
// and tabs around section names, keys and values are ignored; a value in
// matching single or double quotes loses them; lines beginning with ";" and
// lines without "=" are not keys. The first section of a name is the one
// that counts. A missing file, section or key gives the default.
//
// Writing changes only the line of the key (or adds it at the end of its
// section, or adds the section at the end of the file) and keeps every other
// line byte for byte, comments included. The file and its folder are created
// when missing. The new file replaces the old one only when it is complete,
// so a crash never leaves a damaged settings file.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace win32 {

// The value of key in section, or defaultValue (without its trailing blanks)
// when the file, the section or the key is missing. bufferSize is the size
// in bytes of the caller's buffer: the result takes at most bufferSize - 1
// bytes of code page 932, cut before a character that does not fit whole.
QString GetPrivateProfileString(const QString &section, const QString &key, const QString &defaultValue,
                                int32_t bufferSize, const QString &path);

// The whole number the value begins with (blanks, an optional sign, decimal
// digits; wrapping beyond 32 bits as the platform does); 0 for a value that
// does not begin with one; defaultValue when the file, section or key is
// missing or the value is empty.
int32_t GetPrivateProfileInt(const QString &section, const QString &key, int32_t defaultValue,
                             const QString &path);

// Sets key in section to value, creating the file, the section and the key as
// needed. std::nullopt as the value deletes the key; std::nullopt as the key
// deletes the whole section. Deleting what is not there succeeds without
// writing. False when the file cannot be written (read-only, no room, no
// permission) or when a name or value cannot be stored as one line (a line
// break anywhere, "=" in the key, "]" in the section, an empty section).
bool WritePrivateProfileString(const QString &section, const std::optional<QString> &key,
                               const std::optional<QString> &value, const QString &path);

// One write of WritePrivateProfileString.
struct ProfileWrite
{
    QString section;
    std::optional<QString> key;
    std::optional<QString> value;
};

// Makes the writes in their order with one rewrite of the file (none when
// nothing changes). A write whose names or value cannot be stored is left
// out and makes the result false; the others are still made.
bool WritePrivateProfileStrings(const std::vector<ProfileWrite> &writes, const QString &path);

} // namespace win32
