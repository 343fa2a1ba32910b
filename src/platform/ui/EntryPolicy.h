// The entry rule of the whole program, installed once on the application
// object so that no box escapes it, whoever made the box and whenever.
//
// Every line edit the program shows (a window's box, a grid's cell editor,
// a box of a common dialog) is put under the rule of text entries when it
// is first polished or first receives input: a box whose window declared
// nothing (no ui::attachTextEntry, no number filter, no validator of its
// own) refuses control characters and takes the text before a tab or a
// line break, with the message that says so. Boxes declared by their
// windows keep what they declared: a text entry its byte limit and code
// page, a number box its key filter and range. The boxes of spin boxes are
// left to their spin box, which reads them as numbers. A box with a
// validator of its own (the font dialog's size, the colour dialog's code)
// keeps it, and a paste into it is read by the same rule, with a message
// for what the validator refuses.
//
// A message about an entry's input is shown through entryMessage: while it
// is up and when it closes, the entry does not see the focus leave or come
// back, so that the message never commits, closes or re-checks the edit it
// interrupts.
#pragma once

#include <QString>

#include <cstdint>

class QLineEdit;
class QWidget;
class QCoreApplication;

namespace ui {

// Installs the rule on the application (once; a second call does nothing).
void installEntryPolicy(QCoreApplication *application);

// Puts `box` under the rule at once, as the application does when it first
// sees the box. Nothing changes for a box already under a rule.
void applyEntryPolicy(QLineEdit *box);

// Marks `box` as a number box whose key filter and paste reader its window
// installed: the text rule is not put on it.
void markNumberEntry(QLineEdit *box);
bool isNumberEntry(const QLineEdit *box);

// ui::MsgBox for a message about what the focused entry was given. The
// entry (the focus widget when the message is asked) gets no focus-out
// while the message is up and no focus-in when the focus comes back from
// it; its window's focus handlers therefore neither commit nor close the
// edit, nor check it again.
int32_t entryMessage(const QString &prompt, int32_t buttons);

// One box for one action of the user (a paste): while an object of this
// class lives, a message with an OK button alone that goes through
// entryMessage is kept instead of shown, and when the outermost one ends the
// messages kept are shown as one entry message, each once, in the order they
// came, a blank line between them, with the strongest of their icons. A
// question is shown at once, since its answer is needed then. When the
// action ends by an error, what was kept is dropped: the error, told after,
// says what became of the action.
class OneEntryMessage
{
public:
    OneEntryMessage();
    ~OneEntryMessage();
    OneEntryMessage(const OneEntryMessage &) = delete;
    OneEntryMessage &operator=(const OneEntryMessage &) = delete;

private:
    int m_uncaught;
};

// Whether a move of the focus (QApplication::focusChanged) is one into an
// entry message: watchers of the focus leave the interrupted edit alone.
bool isEntryMessageFocusMove();

// Whether `window` is being activated again as an entry message closes, with
// the interrupted entry still to get the focus back: windows that move the
// focus to a first control at each activation leave it with the entry.
bool isReturnFromEntryMessage(const QWidget *window);

} // namespace ui
