/*
 * Keeps a list of temporary files and folders and mirrors it below HKEY_CURRENT_USER, one sub key
 * per entry with its path and type, so that entries left by an earlier run can be taken over and
 * removed later. Where Confine is used it has to come before Init, which reads the sub keys back
 * with the key name set there. Add creates the object on disk and records it; Remove undoes both,
 * asking mayDelete before it touches the disk. Term empties the list the same way.
 */
#include "foundation/clsTemporaryFiles.h"

#include "foundation/clsRegistry.h"
#include "platform/Vb.h"
#include "platform/win32/Files.h"
#include "platform/win32/Shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace win32;

namespace {

// The path with its folder resolved (symbolic links, "..") and its last
// component kept as it is, so that a link is judged where it stands.
QString resolvedLocation(const QString &path)
{
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    // A folder that does not exist has no canonical path; the empty result makes isStrictlyInside
    // answer false.
    if (folder.isEmpty())
        return {};
    return folder + QLatin1Char('/') + info.fileName();
}

bool isStrictlyInside(const QString &path, const QString &folder)
{
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty())
        return false;
    const QString location = resolvedLocation(path);
    // The last component is not resolved, so "." or ".." would not show where the path really
    // leads.
    const QString name = QFileInfo(path).fileName();
    if (location.isEmpty() || name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        return false;
    // The closing "/" keeps out neighbours with the same beginning: for root "/tmp/app",
    // "/tmp/app2/x" does not match. The root "/" already ends in one.
    return location.startsWith(root == QStringLiteral("/") ? root : root + QLatin1Char('/'));
}

} // namespace

// ---- clsTemporaryFile ------------------------------------------------------

void clsTemporaryFile::Init(clsTemporaryFiles *parent, int32_t key, const QString &name, int32_t fileType)
{
    m_parent = parent;
    m_key = key;
    m_name = name;
    m_fileType = fileType;
}

void clsTemporaryFile::Term()
{
    m_parent = nullptr;
}

// The position, counted from 1, is looked up by key on each call, because MoveItem and Remove
// shift positions; 0 once Term has cut the link to the list.
int32_t clsTemporaryFile::Index() const
{
    return m_parent ? m_parent->IndexOfKey(m_key) : 0;
}

// ---- clsTemporaryFiles -----------------------------------------------------

clsTemporaryFiles::clsTemporaryFiles() = default;

clsTemporaryFiles::~clsTemporaryFiles() = default;

// The list keeps ownership; a pointer is good only until its entry is removed or the list is
// cleared.
std::vector<clsTemporaryFile *> clsTemporaryFiles::ItemEnum() const
{
    std::vector<clsTemporaryFile *> items;
    for (const auto &item : mItems)
        items.push_back(item.get());
    return items;
}

clsTemporaryFile *clsTemporaryFiles::Item(int32_t key) const
{
    const int32_t index = IndexOfKey(key);
    if (index == 0)
        throw VbError(VbErr::InvalidProcedureCall);
    return mItems[index - 1].get();
}

QString clsTemporaryFiles::registryKey(int32_t key) const
{
    // A sub key taken over as "007" has the key 7; its own spelling is needed to find it again in
    // the registry.
    const auto named = m_registryNames.find(key);
    return m_keyName + QLatin1Char('\\') +
           (named != m_registryNames.end() ? named->second : QString::number(key));
}

// A folder set here narrows the whole list: Add then refuses any type but 0, and mayDelete allows
// only plain files inside the folder.
void clsTemporaryFiles::Confine(const QString &keyName, const QString &folder)
{
    m_keyName = keyName;
    m_folder = folder;
    QDir().mkpath(folder);
}

void clsTemporaryFiles::Init(clsRegistry *registry)
{
    mRegistry = registry;
    // Entries of an earlier Init are dropped here without deleting anything on disk or in the
    // registry.
    mItems.clear();
    m_created.clear();
    m_registryNames.clear();
    if (!mRegistry)
        return;
    // All names are collected before any is handled, because DeleteRegKey in the loop below would
    // discard the enumeration in progress.
    QStringList names;
    for (QString name = mRegistry->EnumRegSubKey(HKEY_CURRENT_USER, m_keyName, 0); !name.isEmpty();
         name = mRegistry->EnumRegSubKey(HKEY_CURRENT_USER, {}, 0))
        names.append(name);
    for (const QString &name : names) {
        const QString subKey = m_keyName + QLatin1Char('\\') + name;
        const QString path =
            mRegistry->GetRegString(HKEY_CURRENT_USER, subKey, QStringLiteral("Name"), {}, 0);
        int32_t type = 0;
        int32_t key = 0;
        bool usable = true;
        // Both conversions can overflow, for a stored type or a key name beyond the 32-bit range;
        // such an entry is treated as a stray.
        try {
            type = mRegistry->GetRegLong(HKEY_CURRENT_USER, subKey, QStringLiteral("Type"), 0, 0);
            key = vb::CLng(vb::Val(name));
        } catch (const VbError &) {
            usable = false;
        }
        if (!usable || Exists(key)) {
            // No number of its own ("01" beside "1", or no number at all):
            // clean it up now, or it would be taken over at every start.
            clsTemporaryFile stray;
            // The stray never joins the list; it exists so that its path passes the same mayDelete
            // test as a regular entry.
            stray.Init(this, 0, path, type);
            deleteOnDisk(stray);
            mRegistry->DeleteRegKey(HKEY_CURRENT_USER, subKey, 0);
            continue;
        }
        AddItem(key, path, type);
        if (name != QString::number(key))
            m_registryNames[key] = name;
    }
}

void clsTemporaryFiles::Term()
{
    // Must run before the lists are cleared: mayDelete needs m_created for paths outside the
    // temporary folders, and registryKey needs m_registryNames.
    RemoveAll();
    mItems.clear();
    m_created.clear();
    m_registryNames.clear();
}

void clsTemporaryFiles::RemoveAll()
{
    // Remove drops the entry even when mayDelete refuses the file, so each pass shortens the list
    // and the loop ends.
    while (Count() > 0)
        RemoveAt(1);
}

int32_t clsTemporaryFiles::Count() const
{
    return int32_t(mItems.size());
}

clsTemporaryFile *clsTemporaryFiles::ItemByIndex(int32_t index) const
{
    if (index < 1 || index > Count())
        throw VbError(VbErr::SubscriptOutOfRange);
    return mItems[index - 1].get();
}

clsTemporaryFile *clsTemporaryFiles::FindByName(const QString &path) const
{
    for (const auto &item : mItems)
        if (item->Name() == path)
            return item.get();
    return nullptr;
}

bool clsTemporaryFiles::Exists(int32_t key) const
{
    return IndexOfKey(key) != 0;
}

clsTemporaryFile *clsTemporaryFiles::Add(const QString &Prefix, const QString &WantedName,
                                         const QString &Folder, int32_t fileType)
{
    if (!m_folder.isEmpty() && fileType != 0)
        throw VbError(VbErr::InvalidProcedureCall);
    // The smallest free key is taken, counting entries loaded by Init: with 1, 2 and 4 in use the
    // new one is 3.
    int32_t key = 1;
    while (Exists(key))
        ++key;
    const QString path = MakeTemporaryPath(Prefix, Folder.isEmpty() ? m_folder : Folder, WantedName);
    // Remembered so that mayDelete lets this run delete its own files even in a folder outside the
    // temporary ones.
    if (!path.isEmpty())
        m_created.push_back(path);
    // Type 1 is a folder. MakeTemporaryPath has reserved the name with an empty file, which must
    // go before the folder can take its place.
    if (fileType == 1 && !path.isEmpty()) {
        DeleteFile(path);
        CreateFolder(path);
    }
    clsTemporaryFile *item = AddItem(key, path, fileType);
    if (mRegistry) {
        mRegistry->SaveRegString(HKEY_CURRENT_USER, registryKey(key), QStringLiteral("Name"), path, 0);
        mRegistry->SaveRegLong(HKEY_CURRENT_USER, registryKey(key), QStringLiteral("Type"), fileType, 0);
    }
    return item;
}

clsTemporaryFile *clsTemporaryFiles::AddItem(int32_t key, const QString &path, int32_t fileType)
{
    if (Exists(key))
        throw VbError(VbErr::CollectionKeyExists);
    auto item = std::make_unique<clsTemporaryFile>();
    item->Init(this, key, path, fileType);
    mItems.push_back(std::move(item));
    return mItems.back().get();
}

// Positions count from 1, which leaves 0 to mean that the key is not in the list.
int32_t clsTemporaryFiles::IndexOfKey(int32_t key) const
{
    for (size_t n = 0; n < mItems.size(); ++n)
        if (mItems[n]->Key() == key)
            return int32_t(n + 1);
    return 0;
}

void clsTemporaryFiles::MoveItem(int32_t key, int32_t Before)
{
    const int32_t index = IndexOfKey(key);
    if (!(Before < Count()) || index == 0 || Before < 1)
        return;
    std::unique_ptr<clsTemporaryFile> item = std::move(mItems[index - 1]);
    // Taken out first, so Before counts in the shortened list: in A B C D, moving A to 3 gives B C
    // A D.
    mItems.erase(mItems.begin() + (index - 1));
    mItems.insert(mItems.begin() + (Before - 1), std::move(item));
}

bool clsTemporaryFiles::mayDelete(const clsTemporaryFile &item) const
{
    const QString path = item.Name();
    if (path.isEmpty())
        return false;
    // In a confined list this test alone decides; having been created by this run does not help a
    // path outside the folder.
    if (!m_folder.isEmpty())
        return item.FileType() == 0 && !QFileInfo(path).isDir() && isStrictlyInside(path, m_folder);
    // Init empties m_created, so a path read from the registry gets past this only by lying inside
    // a temporary folder.
    if (std::find(m_created.begin(), m_created.end(), path) != m_created.end())
        return true;
    return isStrictlyInside(path, GetTempPath()) ||
           (mRegistry && isStrictlyInside(path, mRegistry->TempPath()));
}

void clsTemporaryFiles::deleteOnDisk(const clsTemporaryFile &item) const
{
    if (!mayDelete(item))
        return;
    const QFileInfo info(item.Name());
    if (item.FileType() == 0 || info.isSymLink())
        QFile::remove(item.Name()); // a link goes, never what it points at
    else
        DeleteFolder(item.Name());
}

void clsTemporaryFiles::Remove(int32_t key)
{
    const int32_t index = IndexOfKey(key);
    if (index == 0)
        return;
    clsTemporaryFile &item = *mItems[index - 1];
    deleteOnDisk(item);
    if (mRegistry) {
        mRegistry->DeleteRegKey(HKEY_CURRENT_USER, registryKey(key), 0);
        // The parent key goes with its last sub key, so an empty list leaves no key behind.
        if (mRegistry->EnumRegSubKey(HKEY_CURRENT_USER, m_keyName, 0).isEmpty())
            mRegistry->DeleteRegKey(HKEY_CURRENT_USER, m_keyName, 0);
    }
    // Only now, since registryKey above still needed the stored spelling.
    m_registryNames.erase(key);
    item.Term();
    mItems.erase(mItems.begin() + (index - 1));
}

void clsTemporaryFiles::RemoveAt(int32_t index)
{
    if (index >= 1 && index <= Count())
        Remove(mItems[index - 1]->Key());
}

QString clsTemporaryFiles::MakeTemporaryPath(const QString &Prefix, const QString &Folder,
                                             const QString &WantedName)
{
    const QString folder = Folder.isEmpty() ? GetTempPath() : Folder;
    if (WantedName.isEmpty()) {
        QString path;
        // With 0 as the number the system picks a unique name and creates the file, so the name is
        // already reserved on return.
        if (GetTempFileName(folder, Prefix, 0, path) == 0)
            throw VbError(-1, QStringLiteral("GetTempFileName の Error ") + QString::number(GetLastError()));
        return path;
    }
    const QString base = GetBaseName(WantedName);
    const QString extension = GetExtensionName(WantedName);
    // "report.txt" is tried as it is, then as "report(2).txt" and so on up to "report(999).txt".
    for (int n = 1; n <= 999; ++n) {
        QString stem = n == 1 ? base : base + QLatin1Char('(') + QString::number(n) + QLatin1Char(')');
        if (!extension.isEmpty())
            stem += QLatin1Char('.') + extension;
        const QString candidate = BuildPath(folder, stem);
        // Created new or not at all: a wanted name never takes over a file
        // that is already there. Its owner's alone, as every file the system
        // names in the temporary folder.
        QFile file(candidate);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            file.close();
            return candidate;
        }
    }
    // Reached when every candidate failed to open, whether taken or not creatable in this folder;
    // Add then records an entry with an empty path, which mayDelete refuses.
    return {};
}
