// The answer script's queue and record, process-wide and used on the GUI
// thread only.
#include "platform/ui/AnswerScript.h"

#include <QGuiApplication>
#include <QtGlobal>

#include <deque>

namespace ui {
namespace {

struct ScriptState
{
    bool installed = false;
    bool realDialogsAllowed = false;
    std::deque<Answer> queue;
    std::vector<Shown> shown;
    int beeps = 0;
    script::FailureHandler failureHandler;
};

ScriptState &state()
{
    static ScriptState s;
    return s;
}

Answer makeAnswer(DialogKind kind, const QString &expectedText)
{
    Answer a;
    a.kind = kind;
    a.expectedText = expectedText;
    return a;
}

// What a call showed, for failure messages: the prompt or the title.
QString describe(const Shown &shown)
{
    const QString &text = shown.kind == DialogKind::MsgBox ? shown.prompt : shown.title;
    return QStringLiteral("%1 \"%2\"").arg(dialogKindName(shown.kind), text);
}

// Nobody can answer a dialog on these platforms.
bool screenless()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

} // namespace

QString dialogKindName(DialogKind kind)
{
    switch (kind) {
    case DialogKind::MsgBox:
        return QStringLiteral("message box");
    case DialogKind::Open:
        return QStringLiteral("open dialog");
    case DialogKind::Save:
        return QStringLiteral("save dialog");
    case DialogKind::Font:
        return QStringLiteral("font dialog");
    case DialogKind::Color:
        return QStringLiteral("colour dialog");
    case DialogKind::Folder:
        return QStringLiteral("folder browser");
    }
    return QStringLiteral("dialog");
}

Answer Answer::msgBox(int32_t result, const QString &expectedText)
{
    Answer a = makeAnswer(DialogKind::MsgBox, expectedText);
    a.result = result;
    return a;
}

Answer Answer::open(const QString &path, const QString &expectedText)
{
    Answer a = makeAnswer(DialogKind::Open, expectedText);
    a.path = path;
    return a;
}

Answer Answer::save(const QString &path, const QString &expectedText)
{
    Answer a = makeAnswer(DialogKind::Save, expectedText);
    a.path = path;
    return a;
}

Answer Answer::folder(const QString &path, const QString &expectedText)
{
    Answer a = makeAnswer(DialogKind::Folder, expectedText);
    a.path = path;
    return a;
}

Answer Answer::fontChosen(const FontChoice &font, const QString &expectedText)
{
    Answer a = makeAnswer(DialogKind::Font, expectedText);
    a.font = font;
    return a;
}

Answer Answer::colorChosen(int32_t bgr, const QString &expectedText)
{
    Answer a = makeAnswer(DialogKind::Color, expectedText);
    a.color = bgr;
    return a;
}

Answer Answer::cancel(DialogKind kind, const QString &expectedText)
{
    Answer a = makeAnswer(kind, expectedText);
    if (kind == DialogKind::MsgBox)
        a.result = 2; // vbCancel
    return a;
}

namespace script {

FailureHandler setFailureHandler(FailureHandler handler)
{
    FailureHandler previous = std::move(state().failureHandler);
    state().failureHandler = std::move(handler);
    return previous;
}

void reportFailure(const QString &message)
{
    if (state().failureHandler)
        state().failureHandler(message);
    else
        qCritical("ui: %s", qUtf8Printable(message));
}

void install()
{
    ScriptState &s = state();
    s.installed = true;
    s.queue.clear();
    s.shown.clear();
    s.beeps = 0;
}

void uninstall()
{
    ScriptState &s = state();
    s.installed = false;
    s.queue.clear();
}

bool installed()
{
    return state().installed;
}

void expect(const Answer &answer)
{
    state().queue.push_back(answer);
}

std::vector<Answer> remaining()
{
    return {state().queue.begin(), state().queue.end()};
}

ShownCalls shown()
{
    return ShownCalls(state().shown);
}

int beepCount()
{
    return state().beeps;
}

bool setRealDialogsAllowed(bool allowed)
{
    return std::exchange(state().realDialogsAllowed, allowed);
}

namespace detail {

std::optional<Answer> take(const Shown &shown, bool &showReal)
{
    ScriptState &s = state();
    showReal = false;
    if (!s.installed) {
        if (screenless() && !s.realDialogsAllowed)
            reportFailure(QStringLiteral("%1 shown without an answer script on a platform without a screen")
                              .arg(describe(shown)));
        else
            showReal = true;
        return std::nullopt;
    }

    s.shown.push_back(shown);
    if (s.queue.empty()) {
        reportFailure(QStringLiteral("unexpected %1").arg(describe(shown)));
        return std::nullopt;
    }
    Answer answer = s.queue.front();
    s.queue.pop_front();
    if (answer.kind != shown.kind) {
        reportFailure(QStringLiteral("expected %1 \"%2\", got %3")
                          .arg(dialogKindName(answer.kind), answer.expectedText, describe(shown)));
        return std::nullopt;
    }
    const QString &text = shown.kind == DialogKind::MsgBox ? shown.prompt : shown.title;
    if (!text.contains(answer.expectedText))
        reportFailure(
            QStringLiteral("expected text \"%1\", got %2").arg(answer.expectedText, describe(shown)));
    return answer;
}

void noteBeep()
{
    ++state().beeps;
}

} // namespace detail
} // namespace script
} // namespace ui
