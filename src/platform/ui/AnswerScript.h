// The answer script: while one is installed, message boxes and common
// dialogs are not shown. Each call takes the next expected answer from the
// queue, records what it would have shown and returns the answer. A call the
// script did not expect (empty queue, other kind of dialog, other text, an
// answer the box cannot give) is reported through the failure handler, and
// the call then gives what its default button (or Cancel) would.
//
// Tests use ui::ScriptGuard (ui/ScriptGuard.h), which installs a script for a
// scope and reports the answers still queued at its end.
//
// Without a script the real dialogs are shown, except on a platform with no
// screen (offscreen, minimal), where nobody could answer: there the call is
// reported as a failure and gives the default answer instead of waiting.
#pragma once

#include "platform/ui/CommonDialogs.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace ui {

enum class DialogKind { MsgBox, Open, Save, Font, Color, Folder };

// "message box", "open dialog" … for failure messages.
QString dialogKindName(DialogKind kind);

// What one call showed (or would have shown).
struct Shown
{
    DialogKind kind = DialogKind::MsgBox;
    QString prompt;         // the message box's text
    QString title;          // the caption as shown (the application's title when none was given)
    int32_t buttons = 0;    // the message box's `buttons` argument
    int32_t flags = 0;      // a dialog's flags
    FileDialogOptions file; // open and save dialogs
    FontChoice font;        // the font dialog's initial font
    int32_t color = 0;      // the colour dialog's initial colour
    QString folder;         // the folder browser's initial folder

    int32_t buttonSet() const { return buttons & 7; }
    int32_t icon() const { return buttons & 0x70; }
    int32_t defaultButton() const { return buttons & 0x300; }
};

// The calls a script recorded, as a copy taken when asked. Every element is
// given by value, so `const Shown &box = script.shown().back();` holds a
// box of its own: a reference into a returned vector would point into
// memory freed at the end of that statement. Out-of-range positions throw.
class ShownCalls
{
public:
    using const_iterator = std::vector<Shown>::const_iterator;

    ShownCalls() = default;
    explicit ShownCalls(std::vector<Shown> calls) : m_calls(std::move(calls)) {}

    size_t size() const { return m_calls.size(); }
    bool empty() const { return m_calls.empty(); }
    Shown at(size_t index) const { return m_calls.at(index); }
    Shown operator[](size_t index) const { return m_calls.at(index); }
    Shown front() const { return m_calls.at(0); }
    Shown back() const { return m_calls.at(m_calls.size() - 1); }

    // Walking a copy that lives on: a range-for over script.shown() keeps
    // its copy for the loop; an iterator into a temporary copy is refused.
    const_iterator begin() const & { return m_calls.begin(); }
    const_iterator end() const & { return m_calls.end(); }
    const_iterator begin() const && = delete;
    const_iterator end() const && = delete;

private:
    std::vector<Shown> m_calls;
};

// One expected call and its answer. Make them with the functions below;
// `expectedText` (when not empty) must be part of the message box's prompt or
// of a dialog's title.
struct Answer
{
    DialogKind kind = DialogKind::MsgBox;
    QString expectedText;
    int32_t result = 0;          // message box: vbYes, vbNo …
    std::optional<QString> path; // open, save, folder; nothing = Cancel
    std::optional<FontChoice> font;
    std::optional<int32_t> color;

    static Answer msgBox(int32_t result, const QString &expectedText = QString());
    static Answer open(const QString &path, const QString &expectedText = QString());
    static Answer save(const QString &path, const QString &expectedText = QString());
    static Answer folder(const QString &path, const QString &expectedText = QString());
    static Answer fontChosen(const FontChoice &font, const QString &expectedText = QString());
    static Answer colorChosen(int32_t bgr, const QString &expectedText = QString());
    // Cancel in a dialog of `kind` (for a message box use msgBox(vbCancel)).
    static Answer cancel(DialogKind kind, const QString &expectedText = QString());
};

namespace script {

using FailureHandler = std::function<void(const QString &message)>;

// Sets the function that reports failures and returns the previous one. With
// none set, failures are written to the log as critical messages.
FailureHandler setFailureHandler(FailureHandler handler);
void reportFailure(const QString &message);

// Installs an empty script (forgetting what was recorded) / removes it.
void install();
void uninstall();
bool installed();

void expect(const Answer &answer);
// The answers not yet taken.
std::vector<Answer> remaining();
// Every call since install(), in order.
ShownCalls shown();
// Number of beeps since install(); beeps need no answer.
int beepCount();

// Lets the real dialogs show on a platform without a screen, for the test
// that drives a real dialog with timers. Returns the previous setting.
bool setRealDialogsAllowed(bool allowed);

namespace detail {
// Used by the dialog functions. With a script installed: records `shown` and
// returns the next answer, or nothing (failure reported) when it was not
// expected. Without a script: nothing, and `showReal` tells whether the real
// dialog may be shown (false after a reported failure on a screenless platform).
std::optional<Answer> take(const Shown &shown, bool &showReal);
void noteBeep();
} // namespace detail

} // namespace script
} // namespace ui
