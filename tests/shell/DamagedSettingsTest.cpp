// Every window of the program with a settings file whose numbers no setting
// can hold: each opens, where the program puts it when no place is stored.
#include "DamagedSettings.h"

#include "common/WindowWalker.h"

#include <QScreen>

namespace {

class DamagedSettings : public testsupport::WindowWalk, public ::testing::WithParamInterface<const char *>
{
};

// Without this, a dialog whose section of the settings file held such a
// placement (`[オプション] Window=1e999,…`) refused to open with an
// overflow error, each time it was asked for.
TEST_P(DamagedSettings, EveryWindowOpensOnTheScreenWithoutAWord)
{
    ASSERT_TRUE(shelltest::writeDamagedNumbers(QString::fromLatin1(GetParam())));
    QStringList seen;
    walk([&](const QString &name, QWidget *window) {
        ASSERT_NE(window, nullptr) << name.toStdString();
        seen << name;
        EXPECT_TRUE(window->isVisible()) << name.toStdString();
        EXPECT_TRUE(window->screen()->availableGeometry().intersects(window->frameGeometry()))
            << name.toStdString() << " at " << window->frameGeometry().x() << "," << window->frameGeometry().y();
        EXPECT_EQ(window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), Qt::WindowNoState)
            << name.toStdString();
    });
    EXPECT_EQ(seen, windowNames());
}

INSTANTIATE_TEST_SUITE_P(Numbers, DamagedSettings, ::testing::Values("99999999999", "1e999", "-1e300"));

} // namespace
