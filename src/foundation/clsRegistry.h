// The program's path to the registry and the shell's special folders: values
// below "Software\<company>\<product>\<version>" in the user's or the
// installation's hive, key trees deleted and walked, and folder helpers.
//
// Nothing here raises on a registry or shell failure: readers give their
// default, writers and deleters false, enumeration and folder queries "".
// The one error that reaches a caller is an overflow of GetRegLong.
#pragma once

#include "foundation/FormPlacement.h"
#include "platform/win32/Registry.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class QObject;

struct RegEnumState
{
    uint32_t RootKey = 0;
    QString EnumPath;
    int32_t NextIndex = 0;
};

class clsRegistry
{
public:
    clsRegistry();

    QString Company() const { return mCompany; }
    void setCompany(const QString &value);
    QString Product() const { return mProduct; }
    void setProduct(const QString &value);
    QString Version() const { return mVersion; }
    void setVersion(const QString &value);
    QString Section() const { return mSection; }
    void setSection(const QString &value) { mSection = value; }
    static QString SetupKey() { return QStringLiteral("Setup"); }
    static QString MainKeyName() { return QStringLiteral("Main"); }
    static QString FileHistryName() { return QStringLiteral("FileHistry"); }
    QString AppPath() const { return mAppPath; }

    // Key-path modes: 0 below the version key, 1 below "CurrentVersion",
    // anything else the path unchanged.
    QString GetKeyPath(const QString &KeyPath, int32_t KeyMode) const;

    QString GetRegString(uint32_t RootKey, const QString &KeyPath, const QString &ValueName,
                         const QString &Default = {}, int32_t KeyMode = 0);
    bool SaveRegString(uint32_t RootKey, const QString &KeyPath, const QString &ValueName,
                       const QString &Value, int32_t KeyMode = 0);
    // The leading number of the value (text or 32-bit), rounded half to
    // even; raises error 6 beyond the 32-bit range.
    int32_t GetRegLong(uint32_t RootKey, const QString &KeyPath, const QString &ValueName,
                       int32_t Default = 0, int32_t KeyMode = 0);
    bool SaveRegLong(uint32_t RootKey, const QString &KeyPath, const QString &ValueName, int32_t Value,
                     int32_t KeyMode = 0);
    // Binary values hold the code page 932 bytes of a text.
    QString GetRegBinary(uint32_t RootKey, const QString &KeyPath, const QString &ValueName,
                         const QString &Default = {}, int32_t KeyMode = 0);
    bool SaveRegBinary(uint32_t RootKey, const QString &KeyPath, const QString &ValueName,
                       const QString &Value, int32_t KeyMode = 0);

    bool DeleteCompanyKey(uint32_t RootKey);
    bool DeleteProductKey(uint32_t RootKey);
    bool DeleteVersionKey(uint32_t RootKey);
    // Deletes a key with all its sub keys; false when it does not exist.
    // Discards an enumeration in progress.
    bool DeleteRegKey(uint32_t RootKey, const QString &KeyPath, int32_t KeyMode = 0);
    bool DeleteRegValue(uint32_t RootKey, const QString &KeyPath, const QString &ValueName,
                        int32_t KeyMode = 0);
    // With a key path: the first sub key of that key; with "": the next one
    // of the enumeration in progress. "" at the end.
    QString EnumRegSubKey(uint32_t RootKey, const QString &KeyPath, int32_t KeyMode = 0);

    // The path of a shell special folder (win32::CSIDL_*), without a closing
    // "/"; "" when this system has none.
    QString GetSpecialFolderPath(int32_t Csidl) const;

    // Settings of a window, in "<Section>\<KeyName>" (or the window's name
    // without its three-letter prefix) below the version key.
    QString GetFormSetting(const QObject *window, const QString &ValueName, const QString &Default,
                           bool UseSection, const QString &KeyName);
    int32_t GetFormSettingLong(const QObject *window, const QString &ValueName, int32_t Default,
                               bool UseSection, const QString &KeyName);
    bool GetFormSettingBool(const QObject *window, const QString &ValueName, bool Default, bool UseSection,
                            const QString &KeyName);
    QString GetFormSettingBinary(const QObject *window, const QString &ValueName, const QString &Default,
                                 bool UseSection, const QString &KeyName);
    void SaveFormSetting(const QObject *window, const QString &ValueName, const QString &Value,
                         bool UseSection, const QString &KeyName);
    void SaveFormSettingLong(const QObject *window, const QString &ValueName, int32_t Value, bool UseSection,
                             const QString &KeyName);
    void SaveFormSettingBool(const QObject *window, const QString &ValueName, bool Value, bool UseSection,
                             const QString &KeyName);
    void SaveFormSettingBinary(const QObject *window, const QString &ValueName, const QString &Value,
                               bool UseSection, const QString &KeyName);

    // The file history "FileHistry1", "FileHistry2" ... in "<Section>\Main".
    void ClearFileHistry();
    int32_t LoadFileHistry(QStringList &list);
    void SaveFileHistry(const QStringList &list, int32_t count);

    // The path with a closing "/" (a path ending in "/" or "\" is left as
    // it is; "" gives "/").
    static QString AddBackslash(const QString &path);
    // Takes the system's temporary folder again; ends with "/".
    QString RefreshTempFolder();
    QString TempPath() const { return mTempPath; }
    // Creates every missing folder along the path; a level that cannot be
    // created is passed over.
    static void CreateFolderPath(const QString &path);

    // A window's placement as the setting "Window" of its key (see
    // GetFormSetting, with the section): restored, or, when none is stored,
    // the window centred on Owner (the screen when null); then pulled into
    // the work area. Only a sizable window takes the stored size and state;
    // with NoMinimize a stored minimised state restores it normal.
    template <typename Window, typename Owner>
    void LoadFormPlacement(Window *window, const QString &KeyName, const Owner *owner, bool NoMinimize);
    // Stores the placement (FormPlacement::ToStore); with Cascade shifted by a caption's height right
    // and down, or to the far side of the work area where that would leave it.
    template <typename Window> void SaveFormPlacement(const Window *window, const QString &KeyName, bool Cascade);
    template <typename Window, typename Owner>
    void CenterFormOn(Window *window, const Owner *owner, bool KeepInWorkArea)
    {
        FormPlacement::CenterOn(window, owner, KeepInWorkArea);
    }
    template <typename Window> void KeepFormInWorkArea(Window *window) { FormPlacement::KeepInWorkArea(window); }

    // The widths (twips) of a grid's columns 1..MaxCols as the setting
    // ValueName: "width,position" per column, joined by commas. A grid's
    // columns keep their order, so the positions are written but not applied.
    template <typename Window, typename Grid>
    void LoadColumnWidths(const Window *window, const QString &ValueName, Grid *grid, const QString &KeyName);
    template <typename Window, typename Grid>
    void SaveColumnWidths(const Window *window, const QString &ValueName, const Grid *grid,
                          const QString &KeyName);

private:
    void BuildBaseKey();
    QString formKey(const QObject *window, bool UseSection, const QString &KeyName) const;

    QString mVersionKey;
    QString mCurrentVersionKey;
    QString mCompany = QStringLiteral("Vorlan");
    QString mProduct = QStringLiteral("Product");
    QString mVersion = QStringLiteral("1.0");
    QString mSection = QStringLiteral("System");
    QString mAppPath;
    QString mTempPath;
    RegEnumState mEnum;
};

template <typename Window, typename Owner>
void clsRegistry::LoadFormPlacement(Window *window, const QString &KeyName, const Owner *owner, bool NoMinimize)
{
    const QString stored = GetFormSetting(window, QStringLiteral("Window"), QString(), true, KeyName);
    std::optional<FormPlacement::Placement> p;
    if (!stored.isEmpty())
        p = FormPlacement::FromText(stored);
    // A placement no window can have (a damaged value) counts as none.
    if (!p) {
        FormPlacement::CenterOn(window, owner, false);
        p = FormPlacement::Of(window);
    }
    FormPlacement::Apply(window, *p, NoMinimize);
    FormPlacement::KeepInWorkArea(window);
}

template <typename Window>
void clsRegistry::SaveFormPlacement(const Window *window, const QString &KeyName, bool Cascade)
{
    FormPlacement::Placement p = FormPlacement::ToStore(window);
    if (Cascade) {
        const int d = window->geometry().top() - window->frameGeometry().top();
        const QRect work = FormPlacement::ScreenFor(p.rect)->availableGeometry();
        if (p.rect.right() + d < work.right())
            p.rect.translate(d, 0);
        else
            p.rect.moveLeft(work.right() - p.rect.right());
        if (p.rect.bottom() + d < work.bottom())
            p.rect.translate(0, d);
        else
            p.rect.moveTop(work.bottom() - p.rect.bottom());
    }
    SaveFormSetting(window, QStringLiteral("Window"), FormPlacement::ToText(p), true, KeyName);
}

template <typename Window, typename Grid>
void clsRegistry::LoadColumnWidths(const Window *window, const QString &ValueName, Grid *grid,
                                   const QString &KeyName)
{
    const QStringList fields =
        GetFormSetting(window, ValueName, QString(), true, KeyName).trimmed().split(QLatin1Char(','));
    for (int col = 1; col <= grid->MaxCols() && 2 * col <= fields.size(); ++col) {
        // A width that is no positive number, or wider than a column may be
        // on the screen (a damaged value), leaves the column as it is: cut
        // to the screen, it hid the headings of the other columns, and was
        // stored back as if the user had made it.
        const double width = fields[2 * (col - 1)].trimmed().toDouble();
        if (width >= 1 && width <= double(grid->WidestColWidth()))
            grid->setColWidth(col, int32_t(width));
    }
}

template <typename Window, typename Grid>
void clsRegistry::SaveColumnWidths(const Window *window, const QString &ValueName, const Grid *grid,
                                   const QString &KeyName)
{
    QStringList fields;
    for (int col = 1; col <= grid->MaxCols(); ++col)
        fields << QString::number(grid->ColWidth(col)) << QString::number(col);
    SaveFormSetting(window, ValueName, fields.join(QLatin1Char(',')), true, KeyName);
}

// The program's one registry object, made at start-up (modStartup).
inline std::unique_ptr<clsRegistry> AppRegistry;
