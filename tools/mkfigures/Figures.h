// The fitting figures: one schematic per fitting type, drawn from the type's
// catalogue row (its class, its shapes and the symbols of its input items),
// and the two chamber figures.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

namespace mkfigures {

// Pixel size of every figure: the figure box of the fitting dialog.
inline constexpr int FigureSize = 150;

// What a figure is drawn from: one row of the 局部抵抗 catalogue.
struct Fitting
{
    QString name;          // Meisyou
    int kind = 0;          // Bunrui_ID2, the fitting class
    int shapeIn = 0;       // Katachi_In: 0 rectangular, 1 round, -1 none
    int shapeOut = 0;      // Katachi_Out
    QStringList blocks[4]; // the dimension symbols of each input block, in line order
    QString fileName;      // ZubanFileName
};

// The dimension symbol an input-item label names ("W1-" -> "W1",
// "L~0~999999" -> "L"), or "" for items drawn no dimension (lists, the
// resistance, the material ...).
QString dimensionSymbol(const QString &label);

// The schematic of one fitting type.
QImage drawFitting(const Fitting &f);

// The chamber figures: one outlet ("E02.bmp") or two ("E03.bmp").
QImage drawChamber(bool twoOutlets);

} // namespace mkfigures
