// Text entry: a line edit that takes only what typing could put into the
// field, for fields that a project file keeps in code page 932 (up to the
// field's byte limit) and, as a plain text entry, for any other box.
//
// What the user types, pastes, drops or commits from an input method is
// checked as it arrives. Control characters (C0, DEL and C1) are left out
// and named in a message, a typed C1 control too, which a line edit would
// drop without a word; so, in a code-page field, are the characters the
// code page cannot hold; the rest of the input goes in. A box holds one line
// of one field: of an input with a tab or a line break (a line or paragraph
// separator too) it takes the text before the first of them, as the first
// cell of a pasted block of cells does, and says so when more than tabs and
// line breaks was left, or when a separator was typed on its own. At the
// byte limit, or the box's character limit, the box takes no more
// characters, as a length limit does in any editor; when more than one
// character arrived at once (a paste) and some had to be dropped, a message
// says so. An input that was changed is still one step of the box's undo
// list, which gives back what the input replaced. Texts the program sets
// itself are not touched.
//
// The application puts every box that its window did not declare under the
// plain rule (ui/EntryPolicy.h).
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

class QLineEdit;

namespace ui {

// Makes `box` a text entry of at most maxBytes bytes of code page 932 (0: no
// byte limit). The check is the box's validator, so the box takes no other;
// its character limit (maxLength) is lifted. A second call changes the limit.
void attachTextEntry(QLineEdit *box, int32_t maxBytes);

// Makes `box` a plain text entry, unless it is one already: control
// characters are refused and of a text with a tab or a line break the text
// before the first is taken; there is no byte limit and no code page.
void attachPlainTextEntry(QLineEdit *box);

// The byte limit of a box made a text entry of a code-page field (0: no
// limit); -1 for any other box, a plain text entry too.
int32_t textEntryByteLimit(const QLineEdit *box);

// Whether the box is a text entry of either kind.
bool isTextEntry(const QLineEdit *box);

// Sends every paste into `box` through `take` before the box inserts it: the
// paste keys (Ctrl+V, Shift+Insert, and Ctrl+Shift+Insert for the mouse
// selection), the context menu's paste item, the middle button's selection
// and text dropped from elsewhere. `take` gets the pasted text and returns
// what goes in at the box's selection instead, or nothing: the box then
// stays as it was. What the reader gives then passes the entry's rule (the
// plain one for a box that is no text entry), the box's character limit and
// its own validator, with a message for what they leave out or refuse; what
// the reader and the rule tell of one paste comes in one message. What goes
// in is one step of the box's undo list. Typed keys and input-method text do not
// pass here, nor a drag of the box's own text within it. A second call replaces `take`.
using PasteReader = std::function<std::optional<QString>(const QString &text)>;
void readPastes(QLineEdit *box, PasteReader take);

// Sends every paste into `box` through the entry rule, keeping the reader
// the box has, if any: for a box with a validator of its own (a font size,
// a colour's code), whose refusal of a paste the box shows nowhere. Of the
// pasted text control characters are left out and the text before a tab or
// a line break is taken, as in a plain text entry, and what the validator
// then refuses is not pasted: each is told.
void readPastesByRule(QLineEdit *box);

// The texts of a paste of many cells at once (a block of rows from another
// program): each value goes through the same check as typed input, and the
// values that had to be changed are listed to the user once, at the end.
class PastedTexts
{
public:
    // The text to write into the cell at (col, row) whose field takes
    // maxBytes bytes (0: no limit); the cell is noted when it differs.
    QString take(int32_t col, int32_t row, const QString &text, int32_t maxBytes);
    // The notes so far, one line per changed cell.
    const QStringList &changes() const { return m_changes; }
    // Shows the list of changed cells, when there is one.
    void tell() const;

private:
    QStringList m_changes;
};

} // namespace ui
