// The registry: a tree of keys holding named, typed values, in two hives.
//
//   HKEY_CURRENT_USER   the user's own hive, a file in the user's settings
//                       folder: <application data>/Pelmo/user.reg
//   HKEY_LOCAL_MACHINE  the installation's hive, a file next to the program:
//                       <program folder>/machine.reg
//
// The environment variables ZEL_USER_HIVE and ZEL_MACHINE_HIVE, or
// setHivePath(), put a hive elsewhere (tests, or a program run from its
// build tree with the installation's hive kept apart).
//
// Keys are addressed by paths below a hive's root with "\" between the levels
// ("Software\Vorlan\Zel\3.2\Setup"); empty levels are ignored, so a closing
// "\" names the same key. Key and value names are compared without regard to
// letter case and keep the case they were created with. Sub keys enumerate in
// name order (letter case ignored), values in the order they were first set.
//
// Every operation reads the hive file afresh and every change rewrites it
// atomically (a crash leaves the old or the new hive, never a broken one), so
// two processes see each other's changes. Failures never raise: queries give
// std::nullopt or an empty list, changes give false; the reason is left in
// win32::GetLastError(). A hive file that cannot be understood reads as far as
// it can be understood and refuses every change, so that it is not lost.
//
// The hive file is text in UTF-8, which an installation may write itself:
//
//   ; comment
//   [Software\Vorlan\Zel\3.2\Setup]
//   "Picture1Folder"="/usr/share/zel/pictures/figures"
//   "Count"=dword:0000000a
//   "Blob"=hex:01,02,ff
//   @="the key's unnamed value"
//
// Texts are in double quotes with \\, \", \n, \r, \t and \uXXXX escapes;
// "str(N):" before a quoted text gives another text type (2 expandable,
// 7 multi-text with \u0000 between the texts), "hex(N):" the bytes of any
// other type. Every key has its own "[...]" line, also when it has no values.
#pragma once

#include "platform/win32/LastError.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace win32 {

using HKEY = uint32_t;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;

// Value types.
inline constexpr uint32_t REG_NONE = 0;
inline constexpr uint32_t REG_SZ = 1;
inline constexpr uint32_t REG_EXPAND_SZ = 2;
inline constexpr uint32_t REG_BINARY = 3;
inline constexpr uint32_t REG_DWORD = 4;
inline constexpr uint32_t REG_MULTI_SZ = 7;

// Longest key name, in characters.
inline constexpr int MaxKeyNameLength = 255;

struct RegValue
{
    uint32_t type = REG_NONE;
    // The text of the text types (REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ). It is
    // kept as given: a NUL inside it stays; callers that read text cut there.
    QString text;
    // The bytes of every other type; REG_DWORD holds 4 bytes, low byte first.
    QByteArray data;

    static RegValue string(const QString &text, uint32_t type = REG_SZ);
    static RegValue dword(int32_t value);
    static RegValue binary(const QByteArray &bytes);

    static bool isTextType(uint32_t type);
    // The signed 32-bit number of a 4-byte REG_DWORD value; 0 otherwise.
    int32_t toDword() const;

    bool operator==(const RegValue &other) const = default;
};

// The file of a hive (see above); an empty path restores the default.
QString hivePath(HKEY root);
void setHivePath(HKEY root, const QString &filePath);

// Whether the key exists.
bool RegKeyExists(HKEY root, const QString &keyPath);
// Creates the key with every missing level; true also when it existed.
bool RegCreateKey(HKEY root, const QString &keyPath);
// Deletes a key that has no sub keys (with its values); false when the key
// is missing, has sub keys, or is the root.
bool RegDeleteKey(HKEY root, const QString &keyPath);
// Deletes a key with its whole tree of sub keys; false when it is missing.
bool RegDeleteTree(HKEY root, const QString &keyPath);

// A value of a key; std::nullopt when the key or the value is missing. The
// empty name is the key's unnamed value.
std::optional<RegValue> RegQueryValue(HKEY root, const QString &keyPath, const QString &valueName);
// Sets a value, creating the key with every missing level.
bool RegSetValue(HKEY root, const QString &keyPath, const QString &valueName, const RegValue &value);
// Deletes a value; false when the key or the value is missing.
bool RegDeleteValue(HKEY root, const QString &keyPath, const QString &valueName);

// The name of the sub key at position index (from 0) in enumeration order;
// std::nullopt past the last one or when the key is missing.
std::optional<QString> RegEnumKey(HKEY root, const QString &keyPath, uint32_t index);
// The names of all sub keys / all values of a key, in enumeration order.
QStringList RegEnumKeys(HKEY root, const QString &keyPath);
QStringList RegEnumValues(HKEY root, const QString &keyPath);

} // namespace win32
