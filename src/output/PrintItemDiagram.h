// The system diagram: one page block per chosen system that has an isometric
// drawing, with its title and the picture of the drawing fitted into the
// page's picture frame. A system whose drawing cannot be loaded is reported
// and left out; the others are printed.
#pragma once

#include "output/PrintItemBase.h"

#include <QImage>
#include <QString>

#include <cstdint>

class clsPrintItem系統図 : public PrintItemBase
{
public:
    // The name of the system being drawn.
    QString KeitouMeisyou;

    void SetData() override;
    void SetData_Title(clsPelmoExBookSheet &sheet, int32_t K);
    // Places the painted drawing into the picture frame of the page block.
    void SetData_Picture(clsPelmoExBookSheet &sheet, const QImage &picture, int32_t RowOffset);

    static QString Title(const QString &systemName);
};
