#include "output/clsPelmoExBookShapes.h"

#include "foundation/clsTemporaryFiles.h"
#include "output/clsPelmoExBook.h"
#include "output/clsPelmoExBookSheet.h"
#include "output/clsPelmoExBookSheets.h"
#include "output/workbook/Xlsx.h"
#include "platform/VbError.h"

#include <QFile>

// ---- clsPelmoExBookShape -----------------------------------------------------

void clsPelmoExBookShape::Init(clsPelmoExBookShapes *parent, int32_t key)
{
    m_parent = parent;
    m_key = key;
    m_pictureFile.clear();
    SetRange(1, 1, 2, 2);
}

void clsPelmoExBookShape::Term()
{
    setPictureFile(QString());
    m_parent = nullptr;
}

int32_t clsPelmoExBookShape::Index() const
{
    return m_parent ? m_parent->IndexOfKey(m_key) : 0;
}

void clsPelmoExBookShape::SetRange(int32_t row1, int32_t col1, int32_t row2, int32_t col2)
{
    m_row1 = row1;
    m_col1 = col1;
    m_row2 = row2;
    m_col2 = col2;
}

clsTemporaryFiles *clsPelmoExBookShape::temporaryFiles() const
{
    if (!m_parent || !m_parent->Parent() || !m_parent->Parent()->Parent()
        || !m_parent->Parent()->Parent()->Parent())
        return nullptr;
    return m_parent->Parent()->Parent()->Parent()->TemporaryFiles();
}

QImage clsPelmoExBookShape::Picture() const
{
    return m_pictureFile.isEmpty() ? QImage() : QImage(m_pictureFile);
}

void clsPelmoExBookShape::setPicture(const QImage &picture)
{
    clsTemporaryFiles *files = temporaryFiles();
    if (!files)
        throw VbError(VbErr::ObjectNotSet);
    clsTemporaryFile *file = files->Add(QStringLiteral("PIC"));
    // The workbook embeds pictures as PNG; the file holds them so already.
    const QByteArray png = xlsx::pngData(picture);
    bool written = false;
    {
        QFile out(file->Name());
        written = !png.isEmpty() && out.open(QIODevice::WriteOnly) && out.write(png) == png.size() && out.flush();
    }
    if (!written) {
        files->Remove(file->Key());
        throw VbError(VbErr::DeviceIOError);
    }
    setPictureFile(file->Name());
}

void clsPelmoExBookShape::setPictureFile(const QString &path)
{
    if (clsTemporaryFiles *files = temporaryFiles(); files && !m_pictureFile.isEmpty())
        if (clsTemporaryFile *registered = files->FindByName(m_pictureFile))
            files->Remove(registered->Key());
    m_pictureFile = path;
}

// ---- clsPelmoExBookShapes ----------------------------------------------------

clsPelmoExBookShapes::clsPelmoExBookShapes() = default;

clsPelmoExBookShapes::~clsPelmoExBookShapes() = default;

std::vector<clsPelmoExBookShape *> clsPelmoExBookShapes::ItemEnum() const
{
    std::vector<clsPelmoExBookShape *> items;
    for (const auto &item : m_items)
        items.push_back(item.get());
    return items;
}

clsPelmoExBookShape *clsPelmoExBookShapes::Item(int32_t key) const
{
    const int32_t index = IndexOfKey(key);
    if (index == 0)
        throw VbError(VbErr::InvalidProcedureCall);
    return m_items[size_t(index - 1)].get();
}

void clsPelmoExBookShapes::Init(clsPelmoExBookSheet *sheet)
{
    m_parent = sheet;
    m_items.clear();
    m_nextKey = 1;
}

void clsPelmoExBookShapes::Term()
{
    Clear();
    m_parent = nullptr;
}

void clsPelmoExBookShapes::Clear()
{
    while (Count() > 0)
        RemoveAt(1);
    m_nextKey = 1;
}

clsPelmoExBookShape *clsPelmoExBookShapes::ItemByIndex(int32_t index) const
{
    if (index < 1 || index > Count())
        throw VbError(VbErr::SubscriptOutOfRange);
    return m_items[size_t(index - 1)].get();
}

clsPelmoExBookShape *clsPelmoExBookShapes::AddItem()
{
    auto shape = std::make_unique<clsPelmoExBookShape>();
    shape->Init(this, m_nextKey++);
    m_items.push_back(std::move(shape));
    return m_items.back().get();
}

clsPelmoExBookShape *clsPelmoExBookShapes::AddPicture(int32_t row1, int32_t col1, int32_t row2, int32_t col2,
                                                      const QImage &picture)
{
    clsPelmoExBookShape *shape = AddItem();
    shape->SetRange(row1, col1, row2, col2);
    shape->setPicture(picture);
    return shape;
}

clsPelmoExBookShape *clsPelmoExBookShapes::AddPictureFile(int32_t row1, int32_t col1, int32_t row2, int32_t col2,
                                                          const QString &path)
{
    clsPelmoExBookShape *shape = AddItem();
    shape->SetRange(row1, col1, row2, col2);
    shape->setPictureFile(path);
    return shape;
}

void clsPelmoExBookShapes::markerRectangle(int32_t marker1, int32_t marker2, int32_t rowOffset, int32_t colOffset,
                                           int32_t &row1, int32_t &col1, int32_t &row2, int32_t &col2) const
{
    const int32_t pageOffset = m_parent->PageRowOffset();
    row1 = m_parent->MarkerRow(marker1) + rowOffset + pageOffset;
    col1 = m_parent->MarkerCol(marker1) + colOffset;
    row2 = m_parent->MarkerRow(marker2) + rowOffset + pageOffset;
    col2 = m_parent->MarkerCol(marker2) + colOffset;
}

clsPelmoExBookShape *clsPelmoExBookShapes::AddPictureAtMarkers(int32_t marker1, int32_t marker2, const QImage &picture,
                                                               int32_t rowOffset, int32_t colOffset)
{
    int32_t row1, col1, row2, col2;
    markerRectangle(marker1, marker2, rowOffset, colOffset, row1, col1, row2, col2);
    return AddPicture(row1, col1, row2, col2, picture);
}

clsPelmoExBookShape *clsPelmoExBookShapes::AddPictureFileAtMarkers(int32_t marker1, int32_t marker2,
                                                                   const QString &path, int32_t rowOffset,
                                                                   int32_t colOffset)
{
    int32_t row1, col1, row2, col2;
    markerRectangle(marker1, marker2, rowOffset, colOffset, row1, col1, row2, col2);
    return AddPictureFile(row1, col1, row2, col2, path);
}

int32_t clsPelmoExBookShapes::IndexOfKey(int32_t key) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->Key() == key)
            return int32_t(i + 1);
    return 0;
}

void clsPelmoExBookShapes::MoveItem(int32_t key, int32_t position)
{
    const int32_t index = IndexOfKey(key);
    if (index == 0)
        return;
    std::unique_ptr<clsPelmoExBookShape> item = std::move(m_items[size_t(index - 1)]);
    m_items.erase(m_items.begin() + (index - 1));
    const size_t at = position >= 1 && position <= Count() ? size_t(position - 1) : m_items.size();
    m_items.insert(m_items.begin() + ptrdiff_t(at), std::move(item));
}

void clsPelmoExBookShapes::Remove(int32_t key)
{
    const int32_t index = IndexOfKey(key);
    if (index == 0)
        return;
    std::unique_ptr<clsPelmoExBookShape> item = std::move(m_items[size_t(index - 1)]);
    m_items.erase(m_items.begin() + (index - 1));
    item->Term();
}

void clsPelmoExBookShapes::RemoveAt(int32_t index)
{
    if (index >= 1 && index <= Count())
        Remove(m_items[size_t(index - 1)]->Key());
}
