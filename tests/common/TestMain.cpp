// Entry point of every test binary. Each test process gets its own empty HOME
// and XDG_CONFIG_HOME, the Japanese locale and the offscreen platform, so no
// test ever reads or writes a real user's settings, and tests cannot see each
// other's files.
#include "common/PrivateHome.h"
#include "common/TestSupport.h"
#include "platform/ZelAssert.h"
#include "platform/ui/AnswerScript.h"
#include "platform/ui/Application.h"
#include "platform/ui/MsgBox.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char **argv)
{
    ::setenv("LANG", "ja_JP.UTF-8", 1);
    ::setenv("LC_ALL", "ja_JP.UTF-8", 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);

    PrivateHome home(QStringLiteral("zel-test-home"));
    if (!home.isValid())
        return 2;
    if (std::getenv("ZEL_KEEP_TEST_HOME"))
        home.keep();

    // The program's own application object, so events are delivered as in
    // the program (an error escaping a handler is reported, not fatal).
    ui::Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // A message box or dialog that no test scripted is a fault of the code
    // under test (an unexpected question), never something to click through.
    ui::installMsgBox();
    ui::script::setFailureHandler([](const QString &message) { ADD_FAILURE() << message.toStdString(); });
    // A soft assert marks a programmer error: in a test it is a failure, not
    // a logged warning that the run would pass over.
    zel::setAssertHandler(&testsupport::failTestOnSoftAssert);
    return RUN_ALL_TESTS();
}
