// A scope with an answer script installed (see ui/AnswerScript.h). Failures
// go to the handler given to the constructor while the scope lasts; at its
// end every answer still queued is reported as a failure too. In a GoogleTest:
//
//     ui::ScriptGuard script([](const QString &m) { ADD_FAILURE() << m.toStdString(); });
//     script.expect(ui::Answer::msgBox(ui::vbYes, QStringLiteral("よろしいですか?")));
//     … code that asks …
//     EXPECT_EQ(script.shown().at(0).icon(), ui::vbExclamation);
#pragma once

#include "platform/ui/AnswerScript.h"

#include <utility>

namespace ui {

class ScriptGuard
{
public:
    explicit ScriptGuard(script::FailureHandler onFailure)
        : m_previousHandler(script::setFailureHandler(std::move(onFailure)))
    {
        if (script::installed())
            script::reportFailure(QStringLiteral("an answer script is already installed"));
        script::install();
    }

    ~ScriptGuard()
    {
        for (const Answer &answer : script::remaining()) {
            script::reportFailure(QStringLiteral("expected %1 was not shown: \"%2\"")
                                      .arg(dialogKindName(answer.kind), answer.expectedText));
        }
        script::uninstall();
        script::setFailureHandler(std::move(m_previousHandler));
    }

    ScriptGuard(const ScriptGuard &) = delete;
    ScriptGuard &operator=(const ScriptGuard &) = delete;

    ScriptGuard &expect(const Answer &answer)
    {
        script::expect(answer);
        return *this;
    }
    ShownCalls shown() const { return script::shown(); }
    std::vector<Answer> remaining() const { return script::remaining(); }
    int beeps() const { return script::beepCount(); }

private:
    script::FailureHandler m_previousHandler;
};

} // namespace ui
