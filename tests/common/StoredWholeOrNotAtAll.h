// The outcome a command must have on a disk that fills while it stores:
// all of its change or none of it, and a box that says which.
#pragma once

#include "platform/MsgBoxCall.h"
#include "platform/ui/ScriptGuard.h"

#include <QString>

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

// Checks that the box `told` is a critical one that says that `what` (an
// operation, "貼り付け") was not stored.
inline void expectToldNotStored(const ui::Shown &told, const QString &what)
{
    EXPECT_EQ(told.icon(), ui::vbCritical);
    EXPECT_TRUE(told.prompt.startsWith(
        what + QStringLiteral("中にエラーが発生しました。変更は保存されていません。\r\n")))
        << told.prompt.toStdString();
}

// Checks the outcome of a command run while commits failed after some:
// either it was stored whole (the project holds `after` and is marked
// changed) or not at all (the last box is a critical one that says `what`
// was not stored, and the project holds `before`, not marked changed).
// `now` is what the project holds after the command.
inline void expectStoredWholeOrNotAtAll(bool stored, const ui::ScriptGuard &script, const QString &what,
                                        const QString &now, const QString &after, const QString &before,
                                        bool changed)
{
    if (stored) {
        EXPECT_EQ(now, after);
        EXPECT_TRUE(changed);
        return;
    }
    ASSERT_FALSE(script.shown().empty());
    expectToldNotStored(script.shown().back(), what);
    EXPECT_EQ(now, before);
    EXPECT_FALSE(changed);
}

// A command run on a disk that takes `commitsStored` commits before it is
// full.
template <typename Command>
struct OnAFullDisk
{
    Command command;
    int commitsStored;
};

// Each command on a disk full from the start and on one that fills after
// the first commit.
template <typename Command, size_t N>
std::vector<OnAFullDisk<Command>> onFullDisks(const Command (&commands)[N])
{
    std::vector<OnAFullDisk<Command>> cases;
    for (const Command &command : commands)
        for (int commitsStored : {0, 1})
            cases.push_back({command, commitsStored});
    return cases;
}

// A case's name: its command's, then how the disk fails.
template <typename Command>
std::string fullDiskName(const ::testing::TestParamInfo<OnAFullDisk<Command>> &c)
{
    return std::string(c.param.command.name) +
           (c.param.commitsStored == 0 ? "OnAFullDisk" : "AsTheDiskFills");
}
