// Characters as a message shows them. A message that quotes what the user
// typed or pasted must let the user see every character it names: a
// control character, a non-breaking or zero-width space or a direction mark
// quoted as it is shows as 「 」 or 「」, and the user cannot tell what was
// meant. Such characters are shown by their short name and code instead.
#pragma once

#include <QString>
#include <QStringList>

namespace shown {

// Whether a character is a control character that no entry takes: the C0
// controls (below U+0020), DEL (U+007F) and the C1 controls (U+0080 to
// U+009F), which show nothing and which no field of the program holds.
bool isControl(char32_t ch);

// Whether a character shows nothing (or only a blank) on its own: control
// and format characters, spaces other than the plain and the ideographic
// space, line and paragraph separators, and unassigned codes.
bool isInvisible(char32_t ch);

// One character (a surrogate pair counts as one) as a list of characters
// names it: a visible one in corner brackets (「😀」), an invisible one by
// name and code ("VT (U+000B)", "U+2009").
QString character(const QString &character);

// Characters as a message lists them: each as character() names it, with
// 、 between them, so that names in a row ("VT (U+000B)、FF (U+000C)") stay
// apart.
QString characters(const QStringList &characters);

// A text to be quoted in a message: tabs and line breaks as marks (⇥, ↵),
// every other invisible character as its name in square brackets
// ("1[VT]2", "[U+2009]").
QString text(const QString &text);

// A text the user gave, quoted in a message in corner brackets as text()
// shows it: its first 20 characters, and "…" when there are more, so that a
// long paste keeps the message short.
QString quoted(const QString &text);

} // namespace shown
