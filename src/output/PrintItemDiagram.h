// The system diagram: one page block per chosen system that has an isometric
// drawing, with its title and the picture of the drawing fitted into the
// page's picture frame. A system whose drawing cannot be loaded is reported
// and left out; the others are printed.
#pragma once

#include "output/PrintItemBase.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <future>
#include <vector>

class clsPelmoExBookShapes;

class clsPrintItem系統図 : public PrintItemBase
{
public:
    // The name of the system being drawn.
    QString KeitouMeisyou;

    void SetData() override;
    void SetData_Title(clsPelmoExBookSheet &sheet, int32_t K);
    // Places the painted drawing into the picture frame of the page block;
    // its file is written in the background (see FinishStoring).
    void SetData_Picture(clsPelmoExBookSheet &sheet, QImage picture, int32_t RowOffset);

    static QString Title(const QString &systemName);

private:
    // A placed picture being stored into its file in the background, while
    // the next system's drawing is loaded and painted; one at a time.
    struct Storing
    {
        clsPelmoExBookShapes *shapes = nullptr;
        int32_t key = 0;
        std::future<bool> written;
    };
    // Waits until every picture is in its file. A picture that could not be
    // stored loses its shape; when asked, that is then an error (VbError).
    void FinishStoring(bool raise);

    // The pictures of the run take turns: the one last placed is being
    // stored while the next is painted on the pixels of the one before,
    // stored by then. Both are let go when the run's diagrams are done.
    QImage m_storingPixels;
    QImage m_freePixels;
    std::vector<Storing> m_storing;
};
