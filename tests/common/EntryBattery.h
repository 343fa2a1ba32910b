// Pastes what no keyboard can type into every entry of one window and
// commits it, as a user would: each line edit (spin boxes' and editable
// combo boxes' included) and each editable cell of the window's grids gets
// a NUL, a vertical tab, a DEL, a megabyte of digits, 22 nines,
// out-of-range numbers written with digit grouping, and a text with a tab
// and line breaks, each pasted with Ctrl+V and committed with Tab or Enter.
// First each entry gets the characters that a keyboard layout (or a tool
// that types text) can type but no entry takes, a C1 control and a line
// separator, each typed as one key: a text entry refuses them with one
// message, as it refuses them pasted, and no entry takes them.
// It fails on
// - a control character the entry holds after the paste or the commit,
// - a number entry that ends up with a figure typing could not give: one
//   nobody entered (neither what it held nor what was pasted), one its key
//   filter would not take, or one longer than any number box shows,
// - a number put back where it was without a word,
// - more than one message for one paste or one commit, and any run-time
//   error shown,
// - an entry that went away or cannot be opened again while its window is
//   shown.
// The entries are found by enumerating the window's widgets, so that a new
// box or cell is walked without anyone naming it.
//
// A dialog is also ended with each paste in all its entries at once, by its
// close box or by its accepting button, and opened again: what each entry
// holds then is what the dialog kept, and is checked as above.
#pragma once

#include "platform/spread/Spread.h"
#include "platform/spread/SpreadTypes.h"
#include "platform/ui/AnswerScript.h"
#include "platform/ui/TextEntry.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QWindow>
#include <QTimer>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QTabBar>
#include <QTableView>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>

namespace entrybattery {

struct Paste
{
    const char *name;
    QString text;
};

// What a user can paste but never type.
inline const std::vector<Paste> &battery()
{
    static const std::vector<Paste> pastes = {
        {"NUL", QStringLiteral("AB") + QChar(0) + QStringLiteral("CD")},
        {"vertical tab", QStringLiteral("AB\vCD")},
        {"DEL", QStringLiteral("AB") + QChar(0x7F) + QStringLiteral("CD")},
        {"a megabyte of digits", QString(1 << 20, QLatin1Char('7'))},
        {"22 nines", QStringLiteral("9999999999999999999999")},
        {"grouped 1,200", QStringLiteral("1,200")},
        {"seven digits", QStringLiteral("9999999")},
        {"tab and line breaks", QStringLiteral("12\t34\r\n56")},
    };
    return pastes;
}

// What a key can type but no entry takes.
inline const std::vector<Paste> &typedBattery()
{
    static const std::vector<Paste> keys = {
        {"a typed NEL", QString(QChar(0x0085))},
        {"a typed line separator", QString(QChar(0x2028))},
    };
    return keys;
}

inline bool hasControlCharacter(const QString &text)
{
    for (const QChar ch : text)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
            return true;
    return false;
}

// The number a text writes, without blanks and digit grouping, full-width
// characters read as their half-width forms; none for a text that is no
// plain number.
inline std::optional<double> numberIn(const QString &text)
{
    QString plain = text.normalized(QString::NormalizationForm_KC);
    plain.remove(QLatin1Char(' ')).remove(QLatin1Char(','));
    if (plain.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = plain.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// The messages shown so far.
inline size_t shownCount()
{
    return ui::script::shown().size();
}

// While one lives, the messages shown are those of an action whose
// messages the battery counts and checks (a move to an entry, a paste, a
// commit, the ending of a dialog): nobody need script them. Elsewhere (a
// dialog opened again, an entry opened to see what it kept) a message
// nobody scripted is a fault of its own.
class CountedMessages
{
public:
    CountedMessages() { ++depth(); }
    ~CountedMessages() { --depth(); }
    CountedMessages(const CountedMessages &) = delete;
    CountedMessages &operator=(const CountedMessages &) = delete;

    static bool active() { return depth() > 0; }

private:
    static int &depth()
    {
        static int value = 0;
        return value;
    }
};

// Checks the messages shown since `before` for one action.
inline void expectAtMostOneMessage(size_t before, const char *action)
{
    const ui::ShownCalls shown = ui::script::shown();
    EXPECT_LE(shown.size() - before, 1u) << "more than one message for one " << action;
    for (size_t i = before; i < shown.size(); ++i)
        EXPECT_FALSE(shown[i].prompt.contains(QStringLiteral("実行時エラー")))
            << shown[i].prompt.toStdString();
}

// Whether typing the keys of `text` (digits, point and sign only) into
// `box`, emptied, gives them all: a figure the key filter allows.
inline bool typable(QLineEdit *box, const QString &text)
{
    QString keys = text.normalized(QString::NormalizationForm_KC);
    keys.remove(QLatin1Char(' ')).remove(QLatin1Char(','));
    const QString held = box->text();
    box->clear();
    QTest::keyClicks(box, keys);
    const bool typed = box->text() == keys;
    box->setText(held);
    return typed;
}

// Runs `action` (a key press), closing any dialog it opens: Enter on a
// grid's type cell opens the fitting dialog, for one, which would otherwise
// wait for an answer nobody gives. The walk finds the dialogs themselves
// from the commands that open them.
inline void closingWhatItOpens(const std::function<void()> &action)
{
    const QPointer<QWidget> before = QApplication::activeModalWidget();
    QTimer closer;
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [before] {
        QPointer<QWidget> shown = QApplication::activeModalWidget();
        if (!shown || shown == before)
            return;
        if (auto *dialog = qobject_cast<QDialog *>(shown.data()))
            dialog->reject();
        if (shown && shown->isVisible())
            shown->close();
        if (auto *dialog = qobject_cast<QDialog *>(shown.data()); dialog && dialog->isVisible())
            dialog->QDialog::done(QDialog::Rejected);
    });
    closer.start();
    action();
    closer.stop();
}

// Whether a letter typed at the end of `box` goes in (as what else the
// window's key handlers let through); the box is left as it was.
inline bool takesLetters(QLineEdit *box)
{
    const QString held = box->text();
    box->end(false);
    QTest::keyClick(box, Qt::Key_A);
    const bool took = box->text() != held;
    box->setText(held);
    box->end(false);
    return took;
}

// Number boxes show at most this many characters ("999,999.999").
inline constexpr qsizetype kLongestNumber = 16;

// Pastes each text of the battery into `entry` and commits it with `commitKey`
// (Tab and Enter alternate). `number` tells that the entry takes numbers
// only. `reopen` gives the entry back after a commit that closed it (a
// grid's cell editor), or null when it cannot.
inline void pasteBatteryInto(const std::function<QLineEdit *()> &reopen, bool number,
                             const std::string &where)
{
    for (const Paste &typed : typedBattery()) {
        SCOPED_TRACE(where + " / " + typed.name);
        QPointer<QLineEdit> entry = reopen();
        if (!entry) {
            ADD_FAILURE() << "the entry could not be opened";
            return;
        }
        entry->setFocus(Qt::TabFocusReason);
        entry->end(false);
        QCoreApplication::processEvents();
        const QString held = entry->text();
        // A box whose window takes only some keys (a number's, a cell's of
        // a number column) drops these as it drops a letter, without a word.
        bool takesText = false;
        {
            const CountedMessages counted;
            takesText = ui::isTextEntry(entry) && takesLetters(entry);
        }
        const size_t beforeKey = shownCount();
        closingWhatItOpens([&] {
            const CountedMessages counted;
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed.text);
            QApplication::sendEvent(entry, &key);
            QCoreApplication::processEvents();
        });
        expectAtMostOneMessage(beforeKey, "key");
        if (!entry) {
            ADD_FAILURE() << "the entry went away with the key";
            continue;
        }
        EXPECT_EQ(entry->text(), held) << "the entry took the typed character";
        if (takesText) {
            EXPECT_EQ(shownCount(), beforeKey + 1) << "the text entry did not say why it took nothing";
        }
    }
    int i = 0;
    for (const Paste &paste : battery()) {
        SCOPED_TRACE(where + " / " + paste.name);
        QPointer<QLineEdit> entry = reopen();
        if (!entry) {
            ADD_FAILURE() << "the entry could not be opened";
            return;
        }
        const QString held = entry->text();
        entry->setFocus(Qt::TabFocusReason);
        entry->selectAll();
        QApplication::clipboard()->setText(paste.text);
        const size_t beforePaste = shownCount();
        closingWhatItOpens([&] {
            const CountedMessages counted;
            QTest::keyClick(entry, Qt::Key_V, Qt::ControlModifier);
            QCoreApplication::processEvents();
        });
        expectAtMostOneMessage(beforePaste, "paste");
        if (!entry) {
            ADD_FAILURE() << "the entry went away with the paste";
            continue;
        }
        const QString pasted = entry->text();
        EXPECT_FALSE(hasControlCharacter(pasted)) << "the paste left a control character";
        const size_t beforeCommit = shownCount();
        const Qt::Key commit = (i++ % 2) ? Qt::Key_Return : Qt::Key_Tab;
        const QPointer<QWidget> window = entry->window();
        closingWhatItOpens([&] {
            const CountedMessages counted;
            if (entry)
                QTest::keyClick(entry, commit);
            QCoreApplication::processEvents();
        });
        expectAtMostOneMessage(beforeCommit, "commit");
        // Enter may end the dialog: it kept what it took, which is not seen
        // here; the endings open dialogs again to see what they kept.
        if (!window || !window->isVisible())
            continue;
        // A cell editor closes with its commit: the cell shows what it took.
        QPointer<QLineEdit> after = entry && entry->isVisible() ? entry.data() : reopen();
        if (!after) {
            ADD_FAILURE() << "the entry cannot be opened again after its commit";
            continue;
        }
        const QString committed = after->text();
        EXPECT_FALSE(hasControlCharacter(committed)) << "a control character was committed";
        if (!number)
            continue;
        EXPECT_LE(committed.size(), kLongestNumber)
            << "the number box holds " << committed.size() << " characters";
        if (committed.size() > kLongestNumber)
            continue;
        const std::optional<double> now = numberIn(committed);
        const std::optional<double> was = numberIn(held);
        const std::optional<double> given = numberIn(paste.text);
        if (now && now != was) {
            EXPECT_EQ(now, given) << "the box holds " << committed.toStdString() << ", which nobody entered";
            EXPECT_TRUE(typable(after, committed)) << committed.toStdString() << " cannot be typed";
        }
        if (given && now == was && given != was) {
            EXPECT_GT(shownCount(), beforePaste) << "the pasted number was dropped without a word";
        }
    }
}

// A line edit the user can type into and reach: not read only, shown in
// the window and enabled. Cell editors of grids are walked through the grid.
inline bool reachable(QLineEdit *box, QWidget *window)
{
    if (box->isReadOnly() || !box->isVisibleTo(window) || !box->isEnabled())
        return false;
    for (QWidget *up = box->parentWidget(); up && up != window; up = up->parentWidget())
        if (qobject_cast<QAbstractItemView *>(up))
            return false;
    return true;
}

// Whether the entry takes numbers only: a spin box's, or a box whose key
// filter refuses a letter.
inline bool takesNumbersOnly(QLineEdit *box)
{
    if (qobject_cast<QAbstractSpinBox *>(box->parentWidget()))
        return true;
    if (ui::textEntryByteLimit(box) >= 0)
        return false;
    const QString held = box->text();
    box->clear();
    QTest::keyClick(box, Qt::Key_A);
    const bool letters = !box->text().isEmpty();
    box->setText(held);
    return !letters;
}

inline QString nameOf(const QObject *object)
{
    return object->objectName().isEmpty() ? QString::fromLatin1(object->metaObject()->className())
                                          : object->objectName();
}

// How a dialog is ended with what its entries hold.
enum class Ending { CloseBox, Accept };

inline const char *nameOf(Ending ending)
{
    return ending == Ending::CloseBox ? "close box" : "accepting button";
}

// The button that ends `dialog` keeping what was entered: its default
// button, else the accepting one of its button box, else the button the
// program's dialogs name for it (OK, or 閉じる where the dialog has no
// separate OK). None for a dialog that only its close box ends; with
// enabledOnly false, also one the dialog has disabled for now.
inline QPushButton *acceptingButton(QWidget *dialog, bool enabledOnly = true)
{
    const auto usable = [dialog, enabledOnly](QAbstractButton *b) {
        return b->isVisibleTo(dialog) && (b->isEnabled() || !enabledOnly);
    };
    for (QPushButton *b : dialog->findChildren<QPushButton *>())
        if (b->isDefault() && usable(b))
            return b;
    for (QDialogButtonBox *box : dialog->findChildren<QDialogButtonBox *>())
        for (QAbstractButton *b : box->buttons())
            if (box->buttonRole(b) == QDialogButtonBox::AcceptRole && usable(b))
                if (auto *push = qobject_cast<QPushButton *>(b))
                    return push;
    for (const char *name : {"cmdOK", "cmdClose"})
        for (QPushButton *b : dialog->findChildren<QPushButton *>(QString::fromLatin1(name)))
            if (b->window() == dialog && usable(b))
                return b;
    return nullptr;
}

// Ends `dialog` as a user does: the close box asks the window system to
// close the window (a close the dialog sees as the user's own), the
// accepting button is clicked with the mouse, which first takes the focus
// from the entry. Returns false when the dialog has no such button.
inline bool endDialog(QWidget *dialog, Ending ending)
{
    if (ending == Ending::CloseBox) {
        if (QWindow *handle = dialog->windowHandle())
            handle->close();
        else
            dialog->close();
        return true;
    }
    QPushButton *button = acceptingButton(dialog, false);
    if (!button)
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

// One entry of a dialog, named so that it is found again in the dialog
// opened anew, and opened (focused, or its cell's editor open) for input.
struct Entry
{
    QString key;
    std::function<QLineEdit *()> open;
    // Leaves the entry as it is: a cell's editor is cancelled.
    std::function<void()> leave;
};

// The entries of `window`: its reachable line edits, keyed by the names of
// the widgets that hold them, and the editable cells of its grids' first
// row, reached with a click and F2 as a user opens a cell. Entries on the
// pages of a tab bar are found on each page, and opened by choosing their
// page first, as a user clicks its tab.
inline std::vector<Entry> entriesOf(QWidget *window)
{
    std::vector<Entry> entries;
    std::map<QString, int> seen;
    QStringList found;
    const auto keyed = [&seen](const QString &key) {
        const int n = seen[key]++;
        return n ? key + QStringLiteral("#") + QString::number(n) : key;
    };
    const auto collect = [&](const std::function<void()> &showPage) {
        seen.clear();
        for (QLineEdit *box : window->findChildren<QLineEdit *>()) {
            if (!reachable(box, window))
                continue;
            QString path = nameOf(box);
            for (QWidget *up = box->parentWidget(); up && up != window; up = up->parentWidget())
                path = nameOf(up) + QStringLiteral("/") + path;
            const QString key = keyed(path);
            if (found.contains(key))
                continue;
            found << key;
            QPointer<QLineEdit> kept(box);
            entries.push_back({key,
                               [kept, showPage]() -> QLineEdit * {
                                   showPage();
                                   if (kept)
                                       kept->setFocus(Qt::TabFocusReason);
                                   return kept.data();
                               },
                               [] {}});
        }
        for (spread::Spread *grid : window->findChildren<spread::Spread *>()) {
            if (!grid->isVisibleTo(window) || !grid->isEnabled())
                continue;
            for (int32_t col = 1; col <= grid->MaxCols(); ++col) {
                grid->setCol(col);
                grid->setRow(1);
                if (grid->CellType() != spread::CellType::Edit || grid->Lock() || grid->ColHidden(col))
                    continue;
                const QString key = nameOf(grid) + QStringLiteral("/") + QString::number(col);
                if (found.contains(key))
                    continue;
                found << key;
                QPointer<spread::Spread> g(grid);
                const auto open = [g, col, showPage]() -> QLineEdit * {
                    showPage();
                    int32_t x = 0, y = 0, w = 0, h = 0;
                    if (!g || !g->isVisible() || !g->GetCellPos(col, 1, x, y, w, h))
                        return nullptr;
                    QWidget *viewport = g->view()->viewport();
                    closingWhatItOpens([&] {
                        QTest::mouseClick(viewport, Qt::LeftButton, {},
                                          viewport->mapFrom(g, QPoint(x + w / 2, y + h / 2)));
                        QTest::keyClick(g->focusWidget() ? g->focusWidget() : g.data(), Qt::Key_F2);
                    });
                    for (QLineEdit *line : g->findChildren<QLineEdit *>())
                        if (line->isVisible())
                            return line;
                    return nullptr;
                };
                const auto leave = [g] {
                    if (QWidget *focus = g ? g->focusWidget() : nullptr)
                        closingWhatItOpens([focus] { QTest::keyClick(focus, Qt::Key_Escape); });
                };
                entries.push_back({key, open, leave});
            }
        }
    };
    QTabBar *tabs = nullptr;
    for (QTabBar *bar : window->findChildren<QTabBar *>())
        if (!tabs && bar->isVisibleTo(window) && bar->isEnabled())
            tabs = bar;
    if (!tabs) {
        collect([] {});
        return entries;
    }
    const int first = tabs->currentIndex();
    for (int i = 0; i < tabs->count(); ++i) {
        const int page = (first + i) % tabs->count();
        if (!tabs->isTabEnabled(page))
            continue;
        const QPointer<QTabBar> kept(tabs);
        const auto showPage = [kept, page] {
            if (kept && kept->currentIndex() != page)
                kept->setCurrentIndex(page);
        };
        showPage();
        collect(showPage);
    }
    tabs->setCurrentIndex(first);
    return entries;
}

// Walks every entry of `window` with the battery, each paste committed with
// Tab or Enter; returns the names of those walked.
inline QStringList walkEntries(QWidget *window)
{
    QStringList walked;
    for (const Entry &entry : entriesOf(window)) {
        QLineEdit *box = entry.open();
        const QString name = nameOf(window) + QStringLiteral("/") + entry.key;
        if (!box) {
            ADD_FAILURE() << name.toStdString() << " cannot be opened";
            continue;
        }
        walked << name;
        pasteBatteryInto(entry.open, takesNumbersOnly(box), name.toStdString());
        entry.leave();
    }
    return walked;
}

// What an entry held before a paste, and what was pasted into it.
struct Pasted
{
    QString held;
    bool number = false;
    const Paste *paste = nullptr;
    // Whether a message was shown from the paste until the next entry had
    // the focus, or as the dialog ended.
    bool told = false;
};

// Pastes `paste` into every entry of `dialog`, moving from one to the next
// as a user does, then ends the dialog by `ending`; a dialog that stays
// open (it refused a value) is then cancelled. Returns what each entry held
// and was given, by key.
inline std::map<QString, Pasted> pasteIntoEveryEntryAndEnd(QWidget *dialog, const Paste &paste, Ending ending)
{
    std::map<QString, Pasted> given;
    Pasted *previous = nullptr;
    for (const Entry &entry : entriesOf(dialog)) {
        SCOPED_TRACE(entry.key.toStdString());
        const size_t beforeMove = shownCount();
        QPointer<QLineEdit> box;
        {
            const CountedMessages counted;
            box = entry.open();
        }
        expectAtMostOneMessage(beforeMove, "move to an entry");
        if (previous && shownCount() > beforeMove)
            previous->told = true;
        if (!box) {
            ADD_FAILURE() << "the entry cannot be opened";
            continue;
        }
        Pasted &record = given[entry.key];
        previous = &record;
        record.held = box->text();
        record.number = takesNumbersOnly(box);
        record.paste = &paste;
        box->selectAll();
        QApplication::clipboard()->setText(paste.text);
        const size_t beforePaste = shownCount();
        closingWhatItOpens([&] {
            const CountedMessages counted;
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            QCoreApplication::processEvents();
        });
        expectAtMostOneMessage(beforePaste, "paste");
        record.told = shownCount() > beforePaste;
    }
    QPointer<QWidget> kept(dialog);
    const size_t beforeEnd = shownCount();
    closingWhatItOpens([&] {
        const CountedMessages counted;
        if (kept && endDialog(kept, ending))
            QCoreApplication::processEvents();
    });
    expectAtMostOneMessage(beforeEnd, nameOf(ending));
    // A message as the dialog ends may be about any of its entries.
    if (shownCount() > beforeEnd)
        for (auto &[key, record] : given)
            record.told = true;
    if (auto *box = qobject_cast<QDialog *>(kept.data()); box && box->isVisible())
        box->reject();
    if (auto *box = qobject_cast<QDialog *>(kept.data()); box && box->isVisible())
        box->QDialog::done(QDialog::Rejected);
    return given;
}

// Checks what each entry of `dialog`, opened again, holds after `given`:
// no control character, and in a number entry what it held or a pasted
// figure typing could give, and a pasted figure not dropped in silence.
inline void expectKeptOnlyWhatTypingMakes(QWidget *dialog, const std::map<QString, Pasted> &given)
{
    for (const Entry &entry : entriesOf(dialog)) {
        const auto found = given.find(entry.key);
        if (found == given.end())
            continue;
        const Pasted &record = found->second;
        SCOPED_TRACE(entry.key.toStdString() + " / " + record.paste->name);
        QPointer<QLineEdit> box = entry.open();
        if (!box) {
            ADD_FAILURE() << "the entry cannot be opened again";
            continue;
        }
        const QString kept = box->text();
        EXPECT_FALSE(hasControlCharacter(kept)) << "a control character was kept";
        if (record.number) {
            EXPECT_LE(kept.size(), kLongestNumber) << "the number box holds " << kept.size() << " characters";
            const std::optional<double> now = numberIn(kept);
            const std::optional<double> was = numberIn(record.held);
            const std::optional<double> pasted = numberIn(record.paste->text);
            if (kept.size() <= kLongestNumber && now && now != was) {
                EXPECT_EQ(now, pasted) << "the box holds " << kept.toStdString() << ", which nobody entered";
                EXPECT_TRUE(typable(box, kept)) << kept.toStdString() << " cannot be typed";
            }
            if (was && pasted && now == was && pasted != was) {
                EXPECT_TRUE(record.told) << "the pasted number was dropped without a word";
            }
        }
        entry.leave();
    }
}

// Pastes each text of the battery into every entry of the dialog `open`
// shows, ends it by `ending`, and checks each entry in the dialog opened
// again. `open` opens the dialog and hands it to its argument while it is
// shown; it returns whether the dialog showed. Returns the entries walked.
inline QStringList endWithEveryPaste(const std::function<bool(const std::function<void(QWidget *)> &)> &open,
                                     Ending ending, const std::string &where)
{
    QStringList walked;
    std::map<QString, Pasted> given;
    bool endable = true;
    // Each opening checks what the last ending kept, then pastes the next
    // text; a last opening checks the last.
    for (size_t i = 0; i <= battery().size() && endable; ++i) {
        const bool shown = open([&](QWidget *dialog) {
            SCOPED_TRACE(where + " / " + nameOf(ending));
            expectKeptOnlyWhatTypingMakes(dialog, given);
            given.clear();
            if (walked.isEmpty())
                for (const Entry &entry : entriesOf(dialog))
                    walked << entry.key;
            if (walked.isEmpty() || i == battery().size())
                return;
            // A button disabled until the entries are complete is still
            // clicked: the dialog then stays open and is cancelled.
            if (ending == Ending::Accept && !acceptingButton(dialog, false)) {
                endable = false;
                return;
            }
            given = pasteIntoEveryEntryAndEnd(dialog, battery()[i], ending);
        });
        EXPECT_TRUE(shown) << where << " did not open again";
        if (!shown || walked.isEmpty())
            break;
    }
    return endable ? walked : QStringList();
}

} // namespace entrybattery
