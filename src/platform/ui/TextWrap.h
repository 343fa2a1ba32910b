// Line breaking of Japanese message texts. Japanese writes no blanks between
// words, and a general line breaker may break between any two kana or kanji,
// which splits words ("作成されませ" / "ん。"). Here a line breaks only where
// a phrase ends: after a run of hiragana (the particle or ending that closes
// a phrase) when something other than hiragana follows, after 、。！？ and
// closing brackets, after blanks, and before opening brackets; never before
// a closing mark, a small kana or the long-vowel mark, nor after an opening
// bracket. Only a phrase wider than the whole line is broken inside.
#pragma once

#include <QString>
#include <QStringList>

class QFontMetrics;

namespace ui {

// Whether a line may break between text[i - 1] and text[i].
bool mayBreakBefore(const QString &text, qsizetype i);

// The lines of `text` (its own line breaks, CR LF or LF, are kept), each
// at most maxWidth pixels wide in `metrics`; joined again they give the
// text back (a blank at a break ends its line).
QStringList wrapText(const QString &text, const QFontMetrics &metrics, int maxWidth);

} // namespace ui
