// A settings file in which every number the program reads holds one that no
// setting can be: the drawing colours, font and grid, and the placement of
// every window that keeps one (as a hand-edited or damaged file may).
#pragma once

#include "foundation/modPublic.h"
#include "platform/win32/Profile.h"

#include <QString>
#include <QStringList>

namespace shelltest {

// The sections of every window that keeps its place in the settings file.
inline QStringList placementSections()
{
    return {QStringLiteral("Main"),
            QStringLiteral("CanvasMain"),
            QStringLiteral("CanvasTool"),
            QStringLiteral("CanvasOption"),
            QStringLiteral("CanvasDuctSizeDspOption"),
            QStringLiteral("CanvasChamberDataEdit"),
            QStringLiteral("CanvasZaishituDlg"),
            QStringLiteral("CanvasTextEdit"),
            QStringLiteral("KyokubuTeikouSettei"),
            QStringLiteral("Insatu"),
            QStringLiteral("Keitou"),
            QStringLiteral("KikiEdit"),
            QStringLiteral("オプション"),
            QStringLiteral("風量_サイズ_ダクト材質の一括変更"),
            QStringLiteral("ファイルのプロパティ"),
            QStringLiteral("Help"),
            QStringLiteral("About"),
            QStringLiteral("Printing")};
}

// Writes `number` into every numeric key of the drawing and every window's
// placement ("n,n,n,n,n"); false when the file cannot be written.
inline bool writeDamagedNumbers(const QString &number)
{
    const QString ini = modPublic::IniFilePath;
    const QString canvas = QStringLiteral("CanvasOption");
    bool written = true;
    for (int n = 1; n <= 9; ++n)
        written &= win32::WritePrivateProfileString(canvas, QStringLiteral("LineColor%1").arg(n), number, ini);
    for (const char *key : {"FontSize", "FontBold", "FontItalic", "GridLineCnt"})
        written &= win32::WritePrivateProfileString(canvas, QString::fromLatin1(key), number, ini);
    for (const QString &section : placementSections())
        written &= win32::WritePrivateProfileString(section, QStringLiteral("Window"),
                                                    QStringList(5, number).join(QLatin1Char(',')), ini);
    return written;
}

} // namespace shelltest
