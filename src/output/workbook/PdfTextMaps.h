// The text of the PDF files we write, as a reader extracts it: the maps from
// glyphs back to characters (the fonts' ToUnicode maps), mended after Qt's
// PDF writer has written them.
//
// The Japanese font draws about three hundred common ideographs (長, 方, 風
// …) with the very glyph of their radical, and Qt maps each glyph back to
// the lowest character the font draws with it: the radical. A search for
// 長方形 then finds nothing and a copy gives "⻑⽅形". The program prints no
// radical (code page 932 has none), so every radical in those maps stands
// for the ideograph it was printed as.
#pragma once

#include <QByteArray>
#include <QString>

namespace xlsx {

// The ideograph that the font draws with the glyph of a Kangxi radical
// (U+2F00–U+2FD5) or a CJK radical supplement character (U+2E80–U+2EFF);
// any other character as it is.
char16_t ideographOfRadical(char16_t c);

// A ToUnicode CMap with every radical it maps to replaced by its ideograph
// (a range of consecutive characters that holds one becomes a list); the
// map as it is when it holds none.
QByteArray mendToUnicodeMap(const QByteArray &cmap);

// Mends the ToUnicode maps of every font of the PDF file in place; false
// when the file cannot be read as a PDF or written back.
bool mendPdfTextMaps(const QString &path);

} // namespace xlsx
