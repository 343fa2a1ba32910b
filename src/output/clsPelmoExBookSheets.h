// The sheets of the open output workbook, one wrapper per worksheet and in
// the same order: the n-th wrapper stands for the n-th worksheet, and every
// operation here keeps it so (the wrappers find their worksheet by their
// position). Keys are given in turn from 1 and not reused until Clear.
#pragma once

#include "output/clsPelmoExBookSheet.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class clsPelmoExBook;

class clsPelmoExBookSheets
{
public:
    clsPelmoExBookSheets();
    ~clsPelmoExBookSheets();

    std::vector<clsPelmoExBookSheet *> ItemEnum() const;
    // Error 5 when there is no wrapper of that key.
    clsPelmoExBookSheet *Item(int32_t key) const;
    // Makes one wrapper per worksheet when the workbook is open.
    void Init(clsPelmoExBook *book);
    void Term();
    clsPelmoExBook *Parent() const { return m_parent; }
    void Clear();
    int32_t Count() const { return int32_t(m_items.size()); }
    // Error 9 outside 1..Count.
    clsPelmoExBookSheet *ItemByIndex(int32_t index) const;
    // Exact comparison: letter case and character width count.
    clsPelmoExBookSheet *FindByName(const QString &name) const;
    bool Exists(int32_t key) const { return IndexOfKey(key) != 0; }
    clsPelmoExBookSheet *Add(const QString &name);
    clsPelmoExBookSheet *AddItem(const QString &name, std::optional<int32_t> beforeKey = {});
    QString UniqueName(const QString &name) const;
    int32_t IndexOfKey(int32_t key) const;
    void MoveItem(int32_t key, int32_t position);
    void Remove(int32_t key);
    void RemoveAt(int32_t index);
    void RemoveByName(const QString &name);
    // Copies the worksheet of the source key in front of the one of the
    // before key (the same key is allowed: the copy goes in front).
    clsPelmoExBookSheet *CopySheet(int32_t sourceKey, int32_t beforeKey);

private:
    bool bookOpen() const;

    clsPelmoExBook *m_parent = nullptr;
    std::vector<std::unique_ptr<clsPelmoExBookSheet>> m_items;
    int32_t m_nextKey = 1;
    bool m_initialised = false;
};
