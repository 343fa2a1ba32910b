// A register of temporary files and folders that outlives a crash. Every
// entry is recorded in the user's registry below "TemporaryFiles\<number>"
// (values "Name" and "Type") until it is removed; a register that starts
// (Init) takes over what a crashed run left there and deletes it with its
// own entries at Term.
//
// Deleting is confined: an entry's file or folder is deleted only when it
// lies inside the temporary folder, or when this register made it itself in
// this run. An entry read back from the registry that names anything else
// (a damaged or edited registry) loses its registry key, and nothing on disk
// is touched.
#pragma once

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class clsRegistry;
class clsTemporaryFiles;

class clsTemporaryFile
{
public:
    void Init(clsTemporaryFiles *parent, int32_t key, const QString &name, int32_t fileType);
    void Term();

    clsTemporaryFiles *Parent() const { return m_parent; }
    int32_t Key() const { return m_key; }
    QString Name() const { return m_name; }
    // 0 file, 1 folder.
    int32_t FileType() const { return m_fileType; }
    int32_t Index() const;

private:
    clsTemporaryFiles *m_parent = nullptr;
    int32_t m_key = 0;
    QString m_name;
    int32_t m_fileType = 0;
};

class clsTemporaryFiles
{
public:
    clsTemporaryFiles();
    ~clsTemporaryFiles();
    clsTemporaryFiles(const clsTemporaryFiles &) = delete;
    clsTemporaryFiles &operator=(const clsTemporaryFiles &) = delete;

    // The entries in the order they were added.
    std::vector<clsTemporaryFile *> ItemEnum() const;
    // The entry with that number; error 5 when there is none.
    clsTemporaryFile *Item(int32_t key) const;
    // Binds the registry object and takes over the entries it lists.
    void Init(clsRegistry *registry);
    // Entries under the registry key `keyName` (beside "TemporaryFiles"),
    // files only, in `folder` (which ends with "/"; made when missing).
    void Confine(const QString &keyName, const QString &folder);
    // Deletes every entry (files, folders and registry keys).
    void Term();
    void RemoveAll();
    int32_t Count() const;
    // The entry at a position from 1; error 9 when out of range.
    clsTemporaryFile *ItemByIndex(int32_t index) const;
    // The first entry whose path equals path exactly (letter case counts).
    clsTemporaryFile *FindByName(const QString &path) const;
    bool Exists(int32_t key) const;
    // A new file (type 0) or folder (type 1) in folder (the temporary folder
    // when empty): named by the system from prefix, or wantedName made unique
    // with "(2)" ... "(999)" against every file that exists. Registered under
    // the lowest free number. Raises -1 when the system gives no name.
    clsTemporaryFile *Add(const QString &Prefix, const QString &WantedName = {}, const QString &Folder = {},
                          int32_t fileType = 0);
    // Error 457 when the number is taken.
    clsTemporaryFile *AddItem(int32_t key, const QString &path, int32_t fileType);
    int32_t IndexOfKey(int32_t key) const;
    void MoveItem(int32_t key, int32_t Before);
    void Remove(int32_t key);
    void RemoveAt(int32_t index);
    QString MakeTemporaryPath(const QString &Prefix, const QString &Folder, const QString &WantedName);

private:
    bool mayDelete(const clsTemporaryFile &item) const;
    void deleteOnDisk(const clsTemporaryFile &item) const;
    QString registryKey(int32_t key) const;

    clsRegistry *mRegistry = nullptr;
    QString m_keyName = QStringLiteral("TemporaryFiles");
    QString m_folder; // a confined register's folder; empty when not confined
    std::vector<std::unique_ptr<clsTemporaryFile>> mItems;
    // Paths this register created in this run; it may always delete those.
    std::vector<QString> m_created;
    // Registry names of taken-over entries that are not their number written
    // plainly ("01"), so that Remove deletes the key that is really there.
    std::map<int32_t, QString> m_registryNames;
};
