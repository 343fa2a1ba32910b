// The texts of a workbook's pages as they are painted for print: each text
// run the painter draws, with the type size it prints at and whether it lies
// wholly inside the painter's clip (a run cut by its cell's edge does not).
// A paint device of 72 dots per inch whose engine draws nothing but records
// the text runs.
#pragma once

#include "output/workbook/WorkbookPrinter.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QTextItem>

#include <cmath>
#include <vector>

namespace outputtest {

struct PrintedText
{
    int page = 0;
    QString sheet;
    QString text;
    double points = 0; // the size on paper of the type drawn
    bool whole = true; // inside the clip
};

class TextRecordingDevice : public QPaintDevice
{
public:
    std::vector<PrintedText> texts;
    int page = 0;
    QString sheet;

    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight: return 2000;
        case PdmWidthMM:
        case PdmHeightMM: return int(2000 * 25.4 / 72);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 72;
        case PdmDepth: return 32;
        case PdmNumColors: return 1 << 24;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(TextRecordingDevice &device) : QPaintEngine(AllFeatures), m_device(device) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
        void drawPath(const QPainterPath &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawLines(const QLineF *, int) override {}
        void drawRects(const QRectF *, int) override {}
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            const QTransform t = painter()->transform();
            const double scale = std::sqrt(std::abs(t.determinant()));
            const QRectF run(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
            bool whole = true;
            if (painter()->hasClipping())
                whole = painter()->clipBoundingRect().adjusted(-0.5, -0.5, 0.5, 0.5).contains(run);
            // The size of the type drawn (the font engine's, in whole
            // pixels of this device), not the size asked for.
            const double points = QRawFont::fromFont(painter()->font()).pixelSize() * 72.0 / m_device.logicalDpiY();
            m_device.texts.push_back({m_device.page, m_device.sheet, item.text(), points * scale, whole});
        }
        Type type() const override { return User; }

    private:
        TextRecordingDevice &m_device;
    };
    mutable Engine m_engine{*this};
};

// Every text run of every page of the book, as printing paints it.
inline std::vector<PrintedText> printedTexts(const xlsx::Workbook &book)
{
    const xlsx::WorkbookPages pages(book);
    TextRecordingDevice device;
    for (int i = 0; i < pages.count(); ++i) {
        device.page = i + 1;
        device.sheet = pages.sheetName(i);
        QPainter painter(&device);
        pages.paint(painter, i);
    }
    return device.texts;
}

} // namespace outputtest
