/*
 * Reads, writes and deletes registry keys and values, completing each path by a key mode: 0 puts
 * the version key in front, 1 the current-version key, and other modes take the path as it is.
 * Window settings and the recent-file list are a layer above: they form a sub key from section and
 * name and use the same accessors under HKEY_CURRENT_USER. Changing company, product or version
 * moves where modes 0 and 1 point, so set them before reading or saving. A walk over sub keys
 * keeps its place in the object, so one object can follow only one walk at a time. Some folder
 * path helpers complete the class.
 */
#include "foundation/clsRegistry.h"

#include "platform/Cp932.h"
#include "platform/Vb.h"
#include "platform/win32/Files.h"
#include "platform/win32/Shell.h"

#include <QDir>
#include <QObject>

using namespace win32;

clsRegistry::clsRegistry()
{
    mAppPath = ProgramFolder();
    mTempPath = AddBackslash(GetTempPath());
    // Gives modes 0 and 1 their prefixes even when no setter is called afterwards.
    BuildBaseKey();
}

void clsRegistry::BuildBaseKey()
{
    // The prefixes end in a backslash so that GetKeyPath can simply append. With company C,
    // product P and version 1.0 the version key is "Software\C\P\1.0\".
    const QString base =
        QStringLiteral("Software\\") + mCompany + QLatin1Char('\\') + mProduct + QLatin1Char('\\');
    mVersionKey = base + mVersion + QLatin1Char('\\');
    mCurrentVersionKey = base + QStringLiteral("CurrentVersion\\");
}

void clsRegistry::setCompany(const QString &value)
{
    // An empty name is ignored, as it would drop a level from the path: DeleteCompanyKey would
    // then be aimed at "Software\" itself.
    if (value.isEmpty())
        return;
    mCompany = value;
    BuildBaseKey();
}

void clsRegistry::setProduct(const QString &value)
{
    if (value.isEmpty())
        return;
    mProduct = value;
    BuildBaseKey();
}

void clsRegistry::setVersion(const QString &value)
{
    if (value.isEmpty())
        return;
    mVersion = value;
    BuildBaseKey();
}

QString clsRegistry::GetKeyPath(const QString &KeyPath, int32_t KeyMode) const
{
    switch (KeyMode) {
    case 0:
        return mVersionKey + KeyPath;
    case 1:
        return mCurrentVersionKey + KeyPath;
    default:
        return KeyPath;
    }
}

QString clsRegistry::GetRegString(uint32_t RootKey, const QString &KeyPath, const QString &ValueName,
                                  const QString &Default, int32_t KeyMode)
{
    const std::optional<RegValue> v = RegQueryValue(RootKey, GetKeyPath(KeyPath, KeyMode), ValueName);
    if (!v)
        return Default;
    if (v->type == REG_SZ) {
        // Registry strings may carry nulls at or after their end; the text counts up to the first
        // one.
        const qsizetype nul = v->text.indexOf(QChar(0));
        return nul < 0 ? v->text : v->text.left(nul);
    }
    // A number comes back as decimal text, which is what lets GetRegLong read through this method.
    // Other types give the default.
    if (v->type == REG_DWORD && v->data.size() == 4)
        return QString::number(v->toDword());
    return Default;
}

bool clsRegistry::SaveRegString(uint32_t RootKey, const QString &KeyPath, const QString &ValueName,
                                const QString &Value, int32_t KeyMode)
{
    return RegSetValue(RootKey, GetKeyPath(KeyPath, KeyMode), ValueName, RegValue::string(Value));
}

int32_t clsRegistry::GetRegLong(uint32_t RootKey, const QString &KeyPath, const QString &ValueName,
                                int32_t Default, int32_t KeyMode)
{
    const QString text = GetRegString(RootKey, KeyPath, ValueName, QString::number(Default), KeyMode);
    // Val takes the leading number, so "12abc" gives 12 and stored text without a number gives 0,
    // not Default. CLng raises VbError for a number beyond 32 bits, and that passes on to the
    // caller.
    return vb::CLng(vb::Val(text));
}

bool clsRegistry::SaveRegLong(uint32_t RootKey, const QString &KeyPath, const QString &ValueName,
                              int32_t Value, int32_t KeyMode)
{
    return RegSetValue(RootKey, GetKeyPath(KeyPath, KeyMode), ValueName, RegValue::dword(Value));
}

QString clsRegistry::GetRegBinary(uint32_t RootKey, const QString &KeyPath, const QString &ValueName,
                                  const QString &Default, int32_t KeyMode)
{
    const std::optional<RegValue> v = RegQueryValue(RootKey, GetKeyPath(KeyPath, KeyMode), ValueName);
    // The type must match: unlike GetRegString, nothing is converted here.
    if (!v || v->type != REG_BINARY)
        return Default;
    return cp932::decode(v->data);
}

bool clsRegistry::SaveRegBinary(uint32_t RootKey, const QString &KeyPath, const QString &ValueName,
                                const QString &Value, int32_t KeyMode)
{
    // The text is stored as code page 932 bytes, so characters outside that page do not survive
    // the round trip.
    return RegSetValue(RootKey, GetKeyPath(KeyPath, KeyMode), ValueName,
                       RegValue::binary(cp932::encode(Value)));
}

bool clsRegistry::DeleteCompanyKey(uint32_t RootKey)
{
    return DeleteRegKey(RootKey, QStringLiteral("Software\\") + mCompany, 2);
}

bool clsRegistry::DeleteProductKey(uint32_t RootKey)
{
    return DeleteRegKey(RootKey, QStringLiteral("Software\\") + mCompany + QLatin1Char('\\') + mProduct, 2);
}

bool clsRegistry::DeleteVersionKey(uint32_t RootKey)
{
    // DeleteRegKey adds its own backslash before a sub key, so the closing one is taken off first.
    return DeleteRegKey(RootKey, mVersionKey.chopped(1), 2);
}

bool clsRegistry::DeleteRegKey(uint32_t RootKey, const QString &KeyPath, int32_t KeyMode)
{
    const QString path = GetKeyPath(KeyPath, KeyMode);
    for (;;) {
        // Passing the path starts the walk again at index 0, so each pass takes the first sub key
        // still left. With sub keys A and B, A goes first, then B is at index 0, then none is
        // found. The restart also makes it harmless that the recursive call moves the shared walk
        // elsewhere.
        const QString sub = EnumRegSubKey(RootKey, path, 2);
        if (sub.isEmpty())
            break;
        // A sub key that cannot be deleted would come back first again for
        // ever: stop there.
        if (!DeleteRegKey(RootKey, path + QLatin1Char('\\') + sub, 2))
            return false;
    }
    // Comes last because Windows refuses to delete a key that still has sub keys.
    return RegDeleteKey(RootKey, path);
}

bool clsRegistry::DeleteRegValue(uint32_t RootKey, const QString &KeyPath, const QString &ValueName,
                                 int32_t KeyMode)
{
    return RegDeleteValue(RootKey, GetKeyPath(KeyPath, KeyMode), ValueName);
}

QString clsRegistry::EnumRegSubKey(uint32_t RootKey, const QString &KeyPath, int32_t KeyMode)
{
    // A path starts a new walk and yields its first sub key; an empty path continues the walk
    // begun before. An empty result marks the end.
    if (!KeyPath.isEmpty())
        mEnum = RegEnumState{RootKey, GetKeyPath(KeyPath, KeyMode), 0};
    if (mEnum.RootKey == 0 || !RegKeyExists(mEnum.RootKey, mEnum.EnumPath))
        return {};
    const std::optional<QString> name = RegEnumKey(mEnum.RootKey, mEnum.EnumPath, uint32_t(mEnum.NextIndex));
    // Deleting a sub key during a walk moves the later ones down, so the next index would pass one
    // over.
    ++mEnum.NextIndex;
    return name.value_or(QString());
}

QString clsRegistry::GetSpecialFolderPath(int32_t Csidl) const
{
    // The qualifier is needed: without it the name would find this method and call itself for
    // ever.
    return win32::GetSpecialFolderPath(Csidl);
}

QString clsRegistry::formKey(const QObject *window, bool UseSection, const QString &KeyName) const
{
    QString key = KeyName;
    // A given key name wins over the window. Otherwise the first three letters of the object name
    // are dropped, so "frmMain" becomes "Main".
    if (key.isEmpty() && window)
        key = window->objectName().mid(3);
    return UseSection ? mSection + QLatin1Char('\\') + key : key;
}

QString clsRegistry::GetFormSetting(const QObject *window, const QString &ValueName, const QString &Default,
                                    bool UseSection, const QString &KeyName)
{
    // Mode 0 ties window settings to the version key, so after setVersion the settings saved under
    // another version are no longer found.
    return GetRegString(HKEY_CURRENT_USER, formKey(window, UseSection, KeyName), ValueName, Default, 0);
}

int32_t clsRegistry::GetFormSettingLong(const QObject *window, const QString &ValueName, int32_t Default,
                                        bool UseSection, const QString &KeyName)
{
    return GetRegLong(HKEY_CURRENT_USER, formKey(window, UseSection, KeyName), ValueName, Default, 0);
}

bool clsRegistry::GetFormSettingBool(const QObject *window, const QString &ValueName, bool Default,
                                     bool UseSection, const QString &KeyName)
{
    // Any number but 0 is true. Text such as "True" holds no number and reads as false.
    return GetFormSettingLong(window, ValueName, Default ? 1 : 0, UseSection, KeyName) != 0;
}

QString clsRegistry::GetFormSettingBinary(const QObject *window, const QString &ValueName,
                                          const QString &Default, bool UseSection, const QString &KeyName)
{
    return GetRegBinary(HKEY_CURRENT_USER, formKey(window, UseSection, KeyName), ValueName, Default, 0);
}

void clsRegistry::SaveFormSetting(const QObject *window, const QString &ValueName, const QString &Value,
                                  bool UseSection, const QString &KeyName)
{
    SaveRegString(HKEY_CURRENT_USER, formKey(window, UseSection, KeyName), ValueName, Value, 0);
}

void clsRegistry::SaveFormSettingLong(const QObject *window, const QString &ValueName, int32_t Value,
                                      bool UseSection, const QString &KeyName)
{
    SaveRegLong(HKEY_CURRENT_USER, formKey(window, UseSection, KeyName), ValueName, Value, 0);
}

void clsRegistry::SaveFormSettingBool(const QObject *window, const QString &ValueName, bool Value,
                                      bool UseSection, const QString &KeyName)
{
    SaveFormSettingLong(window, ValueName, Value ? 1 : 0, UseSection, KeyName);
}

void clsRegistry::SaveFormSettingBinary(const QObject *window, const QString &ValueName, const QString &Value,
                                        bool UseSection, const QString &KeyName)
{
    SaveRegBinary(HKEY_CURRENT_USER, formKey(window, UseSection, KeyName), ValueName, Value, 0);
}

void clsRegistry::ClearFileHistry()
{
    const QString key = formKey(nullptr, true, MainKeyName());
    for (int32_t n = 1;; ++n) {
        // Entries are numbered from 1 without gaps, so the first one that cannot be deleted is
        // taken as the end.
        if (!DeleteRegValue(HKEY_CURRENT_USER, key, FileHistryName() + QString::number(n), 0))
            break;
    }
}

int32_t clsRegistry::LoadFileHistry(QStringList &list)
{
    list.clear();
    const QString key = formKey(nullptr, true, MainKeyName());
    for (int32_t n = 1;; ++n) {
        const QString path =
            GetRegString(HKEY_CURRENT_USER, key, FileHistryName() + QString::number(n), {}, 0);
        // An empty or missing entry ends the list, even if higher numbers exist.
        if (path.isEmpty())
            break;
        list.append(path);
    }
    return int32_t(list.size());
}

void clsRegistry::SaveFileHistry(const QStringList &list, int32_t count)
{
    // Old entries go first. Otherwise saving two paths over five would leave numbers 3 to 5 to be
    // loaded again.
    ClearFileHistry();
    const QString key = formKey(nullptr, true, MainKeyName());
    for (int32_t n = 0; n < count && n < list.size(); ++n) {
        // LoadFileHistry would stop at an empty entry, so nothing after one is stored.
        if (list[n].isEmpty())
            break;
        SaveRegString(HKEY_CURRENT_USER, key, FileHistryName() + QString::number(n + 1), list[n], 0);
    }
}

QString clsRegistry::AddBackslash(const QString &path)
{
    if (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))
        return path;
    // Adds a forward slash despite the method's name, though either kind counts as closed. An
    // empty path becomes "/".
    return path + QLatin1Char('/');
}

QString clsRegistry::RefreshTempFolder()
{
    // Asks the system again, as the temporary folder may have changed since the constructor stored
    // it.
    mTempPath = AddBackslash(GetTempPath());
    return mTempPath;
}

void clsRegistry::CreateFolderPath(const QString &path)
{
    // Level by level, so that one level that cannot be made (it exists as a
    // file, say) does not stop the ones after it from being tried.
    qsizetype pos = path.startsWith(QLatin1Char('/')) ? 1 : 0;
    // The added slash closes the last level, so the loop finds it like the others: "/a/b" gives
    // "/a" and then "/a/b".
    const QString walk = path + QLatin1Char('/');
    while (pos < path.size()) {
        const qsizetype slash = walk.indexOf(QLatin1Char('/'), pos);
        const QString level = walk.left(slash);
        pos = slash + 1;
        // A doubled slash, as in "/a//b", yields the level "/a/", which is skipped because "/a"
        // has been dealt with.
        if (level.isEmpty() || level.endsWith(QLatin1Char('/')) || FolderExists(level))
            continue;
        // mkdir makes one level only, hence the walk. Its result is not passed on, so a caller
        // that depends on the folder must check for it.
        QDir().mkdir(level);
    }
}
