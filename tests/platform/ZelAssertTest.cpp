#include "platform/ZelAssert.h"
#include "common/TestSupport.h"

#include <QtGlobal>

#include <gtest/gtest.h>

namespace {

int checkedIndex(int index, int size)
{
    ZEL_ASSERT(index >= 0 && index < size, return -1);
    return index;
}

QString lastWarning;

void keepWarning(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        lastWarning = message;
}

} // namespace

// A failed condition must both be reported and run its recovery; a condition
// that holds must do neither (an inverted test would report every good call).
TEST(ZelAssert, AFailedConditionIsReportedAndRecoversWithItsAction)
{
    testsupport::SoftAsserts asserts;
    EXPECT_EQ(checkedIndex(2, 3), 2);
    EXPECT_TRUE(asserts.conditions().isEmpty());

    EXPECT_EQ(checkedIndex(3, 3), -1);
    ASSERT_EQ(asserts.conditions().size(), 1);
    EXPECT_EQ(asserts.conditions().first(), QStringLiteral("index >= 0 && index < size"));
}

// Outside the tests nobody installs a handler: the failure goes to the log,
// with the condition and its place, and the program goes on.
TEST(ZelAssert, TheDefaultHandlerWritesTheConditionToTheLog)
{
    const zel::AssertHandler testHandler = zel::setAssertHandler(nullptr);
    const QtMessageHandler previous = qInstallMessageHandler(&keepWarning);
    lastWarning.clear();
    const int result = checkedIndex(-1, 3);
    qInstallMessageHandler(previous);
    zel::setAssertHandler(testHandler);

    EXPECT_EQ(result, -1);
    EXPECT_TRUE(lastWarning.contains(QStringLiteral("index >= 0 && index < size")))
        << lastWarning.toStdString();
    EXPECT_TRUE(lastWarning.contains(QStringLiteral("ZelAssertTest.cpp"))) << lastWarning.toStdString();
}
