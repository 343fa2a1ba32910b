// The pictures of one output sheet: each a picture file and the cell
// rectangle it is fitted into when the workbook is finished. A picture given
// as an image is kept in a registered temporary file of the run ("PIC…"),
// which the shape deletes when it gives the file up.
#pragma once

#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class clsPelmoExBookShapes;
class clsPelmoExBookSheet;
class clsTemporaryFiles;

class clsPelmoExBookShape
{
public:
    void Init(clsPelmoExBookShapes *parent, int32_t key);
    void Term();

    clsPelmoExBookShapes *Parent() const { return m_parent; }
    int32_t Key() const { return m_key; }
    int32_t Index() const;

    void SetRange(int32_t row1, int32_t col1, int32_t row2, int32_t col2);
    int32_t Row1() const { return m_row1; }
    int32_t Col1() const { return m_col1; }
    int32_t Row2() const { return m_row2; }
    int32_t Col2() const { return m_col2; }

    // The picture loaded from the picture file (a null image when none).
    QImage Picture() const;
    // Saves the picture into a new temporary file of the run and takes that
    // file; on an error (VbError) the shape keeps its previous file.
    void setPicture(const QImage &picture);
    QString PictureFile() const { return m_pictureFile; }
    // Gives up the current file (deleted only when it is a registered
    // temporary file of the run) and takes the path.
    void setPictureFile(const QString &path);

private:
    clsTemporaryFiles *temporaryFiles() const;

    clsPelmoExBookShapes *m_parent = nullptr;
    int32_t m_key = 0;
    QString m_pictureFile;
    int32_t m_row1 = 1, m_col1 = 1, m_row2 = 2, m_col2 = 2;
};

class clsPelmoExBookShapes
{
public:
    clsPelmoExBookShapes();
    ~clsPelmoExBookShapes();

    std::vector<clsPelmoExBookShape *> ItemEnum() const;
    // Error 5 when there is no shape of that key.
    clsPelmoExBookShape *Item(int32_t key) const;
    void Init(clsPelmoExBookSheet *sheet);
    void Term();
    clsPelmoExBookSheet *Parent() const { return m_parent; }
    void Clear();
    int32_t Count() const { return int32_t(m_items.size()); }
    // Error 9 outside 1..Count.
    clsPelmoExBookShape *ItemByIndex(int32_t index) const;
    bool Exists(int32_t key) const { return IndexOfKey(key) != 0; }
    clsPelmoExBookShape *AddItem();
    clsPelmoExBookShape *AddPicture(int32_t row1, int32_t col1, int32_t row2, int32_t col2, const QImage &picture);
    clsPelmoExBookShape *AddPictureFile(int32_t row1, int32_t col1, int32_t row2, int32_t col2, const QString &path);
    // The rectangle from marker 1's cell to marker 2's cell on the sheet's
    // current page, moved by the offsets.
    clsPelmoExBookShape *AddPictureAtMarkers(int32_t marker1, int32_t marker2, const QImage &picture,
                                             int32_t rowOffset, int32_t colOffset);
    clsPelmoExBookShape *AddPictureFileAtMarkers(int32_t marker1, int32_t marker2, const QString &path,
                                                 int32_t rowOffset, int32_t colOffset);
    int32_t IndexOfKey(int32_t key) const;
    void MoveItem(int32_t key, int32_t position);
    void Remove(int32_t key);
    void RemoveAt(int32_t index);

private:
    void markerRectangle(int32_t marker1, int32_t marker2, int32_t rowOffset, int32_t colOffset, int32_t &row1,
                         int32_t &col1, int32_t &row2, int32_t &col2) const;

    clsPelmoExBookSheet *m_parent = nullptr;
    std::vector<std::unique_ptr<clsPelmoExBookShape>> m_items;
    int32_t m_nextKey = 1;
};
