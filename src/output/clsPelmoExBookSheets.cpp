#include "output/clsPelmoExBookSheets.h"

#include "output/clsPelmoExBook.h"
#include "output/modClassConstants.h"
#include "output/workbook/XlsCreator.h"
#include "platform/VbError.h"

clsPelmoExBookSheets::clsPelmoExBookSheets() = default;

clsPelmoExBookSheets::~clsPelmoExBookSheets() = default;

bool clsPelmoExBookSheets::bookOpen() const
{
    return m_parent && m_parent->IsOpen() && m_parent->Creator();
}

std::vector<clsPelmoExBookSheet *> clsPelmoExBookSheets::ItemEnum() const
{
    std::vector<clsPelmoExBookSheet *> items;
    for (const auto &item : m_items)
        items.push_back(item.get());
    return items;
}

clsPelmoExBookSheet *clsPelmoExBookSheets::Item(int32_t key) const
{
    const int32_t index = IndexOfKey(key);
    if (index == 0)
        throw VbError(VbErr::InvalidProcedureCall);
    return m_items[size_t(index - 1)].get();
}

void clsPelmoExBookSheets::Init(clsPelmoExBook *book)
{
    m_parent = book;
    m_items.clear();
    m_nextKey = 1;
    m_initialised = true;
    if (!bookOpen())
        return;
    XlsCreator &creator = *m_parent->Creator();
    const int count = creator.SheetCount();
    for (int i = 0; i < count; ++i) {
        creator.setCurrentSheet(i);
        AddItem(creator.SheetName());
    }
}

void clsPelmoExBookSheets::Term()
{
    if (!m_initialised)
        return;
    Clear();
    m_parent = nullptr;
    m_initialised = false;
}

void clsPelmoExBookSheets::Clear()
{
    while (Count() > 0)
        RemoveAt(1);
    m_nextKey = 1;
}

clsPelmoExBookSheet *clsPelmoExBookSheets::ItemByIndex(int32_t index) const
{
    if (index < 1 || index > Count())
        throw VbError(VbErr::SubscriptOutOfRange);
    return m_items[size_t(index - 1)].get();
}

clsPelmoExBookSheet *clsPelmoExBookSheets::FindByName(const QString &name) const
{
    for (const auto &item : m_items)
        if (item->Name() == name)
            return item.get();
    return nullptr;
}

clsPelmoExBookSheet *clsPelmoExBookSheets::Add(const QString &name)
{
    XlsCreator &creator = *m_parent->Creator();
    creator.AddSheets(1);
    creator.setCurrentSheet(creator.SheetCount() - 1);
    creator.setSheetName(name);
    return AddItem(name);
}

clsPelmoExBookSheet *clsPelmoExBookSheets::AddItem(const QString &name, std::optional<int32_t> beforeKey)
{
    auto sheet = std::make_unique<clsPelmoExBookSheet>();
    clsPelmoExBookSheet *made = sheet.get();
    const int32_t key = m_nextKey++;
    const int32_t before = beforeKey ? IndexOfKey(*beforeKey) : 0;
    // Placed before it is initialised, so that it reads the page block of
    // the worksheet at its own position.
    if (before > 0)
        m_items.insert(m_items.begin() + (before - 1), std::move(sheet));
    else
        m_items.push_back(std::move(sheet));
    made->Init(this, key, name);
    return made;
}

QString clsPelmoExBookSheets::UniqueName(const QString &name) const
{
    QString unique = name;
    while (FindByName(unique))
        unique = modClassConstants::IncrementName(unique);
    return unique;
}

int32_t clsPelmoExBookSheets::IndexOfKey(int32_t key) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->Key() == key)
            return int32_t(i + 1);
    return 0;
}

void clsPelmoExBookSheets::MoveItem(int32_t key, int32_t position)
{
    const int32_t from = IndexOfKey(key);
    if (from == 0)
        return;
    std::unique_ptr<clsPelmoExBookSheet> item = std::move(m_items[size_t(from - 1)]);
    m_items.erase(m_items.begin() + (from - 1));
    const int32_t to = position >= 1 && position <= Count() ? position : Count() + 1;
    const QString name = item->Name();
    m_items.insert(m_items.begin() + (to - 1), std::move(item));
    if (!bookOpen() || to == from)
        return;
    // The writer cannot move a sheet: a copy at the new place, the old one
    // deleted, and the copy given the old one's name.
    XlsCreator &creator = *m_parent->Creator();
    if (to < from) {
        creator.CopySheet(from - 1, to - 1);
        creator.DeleteSheets(from, 1);
    } else {
        creator.CopySheet(from - 1, to);
        creator.DeleteSheets(from - 1, 1);
    }
    creator.setCurrentSheet(to - 1);
    creator.setSheetName(name);
}

void clsPelmoExBookSheets::Remove(int32_t key)
{
    const int32_t index = IndexOfKey(key);
    if (index == 0)
        return;
    if (bookOpen())
        m_parent->Creator()->DeleteSheets(index - 1, 1);
    std::unique_ptr<clsPelmoExBookSheet> item = std::move(m_items[size_t(index - 1)]);
    m_items.erase(m_items.begin() + (index - 1));
    item->Term();
}

void clsPelmoExBookSheets::RemoveAt(int32_t index)
{
    if (index >= 1 && index <= Count())
        Remove(m_items[size_t(index - 1)]->Key());
}

void clsPelmoExBookSheets::RemoveByName(const QString &name)
{
    if (clsPelmoExBookSheet *sheet = FindByName(name))
        Remove(sheet->Key());
}

clsPelmoExBookSheet *clsPelmoExBookSheets::CopySheet(int32_t sourceKey, int32_t beforeKey)
{
    const int32_t source = IndexOfKey(sourceKey);
    const int32_t before = IndexOfKey(beforeKey);
    if (source == 0 || before == 0)
        throw VbError(VbErr::InvalidProcedureCall);
    XlsCreator &creator = *m_parent->Creator();
    creator.CopySheet(source - 1, before - 1);
    creator.setCurrentSheet(before - 1);
    return AddItem(creator.SheetName(), beforeKey);
}
