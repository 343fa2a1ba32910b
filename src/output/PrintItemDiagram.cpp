#include "output/PrintItemDiagram.h"

#include "output/SystemDiagram.h"
#include "output/clsPrintItems.h"
#include "platform/VbError.h"
#include "project/clsBukkenData.h"

#include <optional>

namespace {

// The error of a system's drawing in words that name the system (the
// loader's own words do) and say that its diagram is left out.
VbError drawingError(const VbError &error, const QString &title)
{
    QString what = error.description();
    if (!what.contains(title))
        what = QStringLiteral("系統 ") + title + QStringLiteral(" のアイソメ図を描けませんでした。\n") + what;
    return VbError(error.number(), what + QStringLiteral("\nこの系統の系統図は出力されません。"));
}

} // namespace

QString clsPrintItem系統図::Title(const QString &systemName)
{
    return systemName + QStringLiteral("  ダ  ク  ト  系  統  図");
}

void clsPrintItem系統図::SetData()
{
    clsBukkenData &b = project();
    clsPelmoExBookSheet &diagram = sheet(QStringLiteral("系統図"));
    int32_t Count = 0;
    for (int32_t K : m_items->Systems()) {
        if (b.AisomeZuObjectSuu(K) < 1)
            continue;
        KeitouMeisyou = b.KeitouMei(K);
        // The drawing is painted before its page is begun: a system whose
        // drawing cannot be loaded is reported under its own name and gets
        // no page, and the systems after it are still drawn. After a cancel
        // the page comes without its picture.
        bool cancel = false;
        m_items->RaiseCancelStatus(cancel);
        std::optional<QImage> picture;
        if (!cancel) {
            const QSizeF frame = diagram.MarkerRectangleSize(11, 12);
            try {
                picture = SystemDiagram::Picture(K, b.Grid(), frame);
            } catch (const VbError &error) {
                m_items->ReportError(drawingError(error, b.KeitouTitle(K)),
                                     clsPrintItem::NameOf(PrintItemKind系統図));
                continue;
            }
        }
        if (Count > 0)
            diagram.NewPage();
        SetData_Title(diagram, K);
        if (picture)
            SetData_Picture(diagram, *picture, 0);
        ++Count;
    }
}

void clsPrintItem系統図::SetData_Title(clsPelmoExBookSheet &sheet, int32_t K)
{
    text(sheet, 1, 0, Title(project().KeitouMei(K)));
}

void clsPrintItem系統図::SetData_Picture(clsPelmoExBookSheet &sheet, const QImage &picture, int32_t RowOffset)
{
    sheet.Shapes()->AddPictureAtMarkers(11, 12, picture, RowOffset, 0);
}
