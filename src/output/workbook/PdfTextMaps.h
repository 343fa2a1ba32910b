// The text of the PDF files we write, as a reader extracts it: the maps from
// glyphs back to characters (the fonts' ToUnicode maps), mended after Qt's
// PDF writer has written them.
//
// Qt maps each glyph back to the lowest character the font draws with it.
// The Japanese font draws about three hundred common ideographs (長, 方, 風
// …) with the very glyph of their radical, and some signs with the glyph of
// a twin lower in Unicode: "～" with that of "〜", "・" with "‧", "／" with
// "∕", the ideographic space with the em space. A search for 長方形 or "A～B"
// then finds nothing and a copy gives "⻑⽅形" and "A〜B". The program prints
// only characters of code page 932, so every other character in those maps
// stands for the character of the code page that shares its glyph.
//
// Running text under a Japanese locale draws the quotation marks (" ' ‘ ’
// “ ”) with the font's Japanese forms, glyphs that no character maps to: Qt
// gives them no entry at all, and a reader shows a gap. Those glyphs of the
// embedded font are recognised by their look and given their characters:
// the characters are laid out to find the glyphs running text draws them
// with, only those that the document prints (and, when a glyph is left that
// none of them explains, the rest of the code page), each once a process.
#pragma once

#include <QByteArray>
#include <QString>

namespace xlsx {

// The ideograph that the font draws with the glyph of a Kangxi radical
// (U+2F00–U+2FD5) or a CJK radical supplement character (U+2E80–U+2EFF);
// any other character as it is.
char16_t ideographOfRadical(char16_t c);

// The character that a glyph the map gives as c was printed for: the
// character of code page 932 that the sheets' font (regular or bold) draws
// with c's glyph, else the ideograph of a radical; c itself when it is a
// character of the code page or shares its glyph with none.
char16_t printedCharacter(char16_t c);

// A ToUnicode CMap with every character it maps to replaced by its
// printedCharacter (a range of consecutive characters that holds one becomes
// a list); the map as it is when it holds none.
QByteArray mendToUnicodeMap(const QByteArray &cmap);

// Mends the ToUnicode maps of every font of the PDF document in place, and
// adds the shaped forms of the quotation marks that they leave out, looked
// for among the characters `printed` holds (every character the pages show;
// more do no harm but the time to lay them out); false when the bytes cannot
// be read as a PDF.
bool mendPdfTextMaps(QByteArray &pdf, const QString &printed);

} // namespace xlsx
