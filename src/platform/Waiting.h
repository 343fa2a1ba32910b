// A wait of the program's thread for something another process holds for a
// while (the settings file's lock). The wait belongs to the action that runs
// (a menu command, a start), so nothing else of the program may run inside
// it: no key or click, no timer, no queued call, no file handed over by
// another instance. Yet the windows must not look hung while it lasts: the
// wait paints them between its polls, through the hook the widgets layer
// installs (ui::installPaintingWhileWaiting). A program without windows
// installs none, and its waits only sleep.
#pragma once

#include "platform/Hook.h"

#include <chrono>

namespace zel {

// Paints the shown windows now, running nothing of the program but their
// painting.
inline Hook<void()> PaintWindows;

// The pauses between the polls of one wait.
class Waiting
{
public:
    Waiting();

    // Sleeps for `pause`. Before it, the windows are painted once the wait
    // has gone on for kPaintEvery since it began or they were last painted:
    // a wait that ends at once (another write finishing) costs no painting.
    void pause(std::chrono::microseconds pause);

    static constexpr std::chrono::milliseconds kPaintEvery{100};

private:
    std::chrono::steady_clock::time_point m_painted;
};

} // namespace zel
