// The system diagram: one page block per chosen system that has an isometric
// drawing, with its title and the picture of the drawing fitted into the
// page's picture frame.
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
    void SetData_Picture(clsPelmoExBookSheet &sheet, int32_t K, int32_t RowOffset);

    static QString Title(const QString &systemName);

private:
    // The picture last placed, whose pixels the next diagram of the run is
    // painted on; let go when the run's diagrams are done.
    QImage m_pixels;
};
