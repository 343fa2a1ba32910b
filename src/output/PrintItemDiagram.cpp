#include "output/PrintItemDiagram.h"

#include "drawing/editor/frmCanvasMain.h"
#include "foundation/clsTemporaryFiles.h"
#include "output/SystemDiagram.h"
#include "output/clsPelmoExBook.h"
#include "output/clsPelmoExBookShapes.h"
#include "output/clsPelmoExBookSheet.h"
#include "output/clsPelmoExBookSheets.h"
#include "output/clsPrintItems.h"
#include "output/workbook/Xlsx.h"
#include "platform/VbError.h"
#include "project/clsBukkenData.h"

#include <QFile>

#include <optional>
#include <utility>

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
    // A picture at the printer's resolution is tens of megabytes: held no
    // longer than the diagrams take, however they end; the pictures being
    // stored are waited for first.
    struct Release
    {
        clsPrintItem系統図 &item;
        ~Release()
        {
            item.FinishStoring(false);
            item.m_storingPixels = QImage();
            item.m_freePixels = QImage();
        }
    } release{*this};
    // One editor, loaded unseen, draws every diagram of the run.
    const frmCanvasMain::PrintSession editor;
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
                picture = SystemDiagram::Picture(K, b.Grid(), frame, std::move(m_freePixels));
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
            SetData_Picture(diagram, std::move(*picture), 0);
        ++Count;
    }
    FinishStoring(true);
    // Without a diagram the sheet would print as an empty frame.
    if (Count == 0)
        book().Sheets()->Remove(diagram.Key());
}

void clsPrintItem系統図::FinishStoring(bool raise)
{
    bool failed = false;
    for (Storing &storing : m_storing) {
        bool written = false;
        try {
            written = storing.written.valid() && storing.written.get();
        } catch (const std::exception &) {
            // Out of memory for the PNG: not stored, as a failed write.
        }
        if (written)
            continue;
        storing.shapes->Remove(storing.key);
        failed = true;
    }
    m_storing.clear();
    if (failed && raise)
        throw VbError(VbErr::DeviceIOError);
}

void clsPrintItem系統図::SetData_Title(clsPelmoExBookSheet &sheet, int32_t K)
{
    text(sheet, 1, 0, Title(project().KeitouMei(K)));
}

void clsPrintItem系統図::SetData_Picture(clsPelmoExBookSheet &sheet, QImage picture, int32_t RowOffset)
{
    // The picture goes into a temporary file of the run ("PIC…"), which its
    // shape deletes when it gives the file up. Its PNG is made and written
    // in the background while the next drawing loads, once the picture
    // before is stored: its pixels are then free for the drawing after.
    clsTemporaryFiles *files =
        sheet.Parent() && sheet.Parent()->Parent() ? sheet.Parent()->Parent()->TemporaryFiles() : nullptr;
    if (!files)
        throw VbError(VbErr::ObjectNotSet);
    const QString path = files->Add(QStringLiteral("PIC"))->Name();
    clsPelmoExBookShapes *shapes = sheet.Shapes();
    const int32_t key = shapes->AddPictureFileAtMarkers(11, 12, path, RowOffset, 0)->Key();
    if (!m_storing.empty())
        m_storing.back().written.wait();
    m_freePixels = std::move(m_storingPixels);
    m_storing.push_back({shapes, key, std::async(std::launch::async, [picture, path]() mutable {
                             const QByteArray png = xlsx::pngData(picture);
                             picture = QImage(); // free for the next drawing but one
                             QFile out(path);
                             return !png.isEmpty() && out.open(QIODevice::WriteOnly) &&
                                    out.write(png) == png.size() && out.flush();
                         })});
    m_storingPixels = std::move(picture);
}
