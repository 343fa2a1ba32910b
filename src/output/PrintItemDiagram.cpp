#include "output/PrintItemDiagram.h"

#include "output/SystemDiagram.h"
#include "output/clsPrintItems.h"
#include "project/clsBukkenData.h"

QString clsPrintItem系統図::Title(const QString &systemName)
{
    return systemName + QStringLiteral("  ダ  ク  ト  系  統  図");
}

void clsPrintItem系統図::SetData()
{
    clsBukkenData &b = project();
    clsPelmoExBookSheet &diagram = sheet(QStringLiteral("系統図"));
    int32_t Count = 0;
    // A picture at the printer's resolution is tens of megabytes: held no
    // longer than the diagrams take, however they end.
    struct Release
    {
        QImage &pixels;
        ~Release() { pixels = QImage(); }
    } release{m_pixels};
    for (int32_t K : m_items->Systems()) {
        if (b.AisomeZuObjectSuu(K) < 1)
            continue;
        KeitouMeisyou = b.KeitouMei(K);
        if (Count > 0)
            diagram.NewPage();
        SetData_Title(diagram, K);
        SetData_Picture(diagram, K, 0);
        ++Count;
    }
}

void clsPrintItem系統図::SetData_Title(clsPelmoExBookSheet &sheet, int32_t K)
{
    text(sheet, 1, 0, Title(project().KeitouMei(K)));
}

void clsPrintItem系統図::SetData_Picture(clsPelmoExBookSheet &sheet, int32_t K, int32_t RowOffset)
{
    bool cancel = false;
    m_items->RaiseCancelStatus(cancel);
    if (cancel)
        return;
    QImage picture =
        SystemDiagram::Picture(K, project().Grid(), sheet.MarkerRectangleSize(11, 12), std::move(m_pixels));
    sheet.Shapes()->AddPictureAtMarkers(11, 12, picture, RowOffset, 0);
    // Stored as a file now: the next diagram is painted on these pixels.
    m_pixels = std::move(picture);
}
