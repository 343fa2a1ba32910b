// A wait of the program's thread for something another process holds for a
// while (the settings file's lock). The wait belongs to the action that runs
// (a menu command, a start), so nothing else of the program may run inside
// it: no key or click, no timer, no queued call, no file handed over by
// another instance. Yet the windows must not look hung while it lasts, and
// the user must see that the program waits: the wait paints them between its
// polls and shows the wait pointer over them, through the hooks the widgets
// layer installs (ui::installPaintingWhileWaiting). A program without windows
// installs none, and its waits only sleep.
#pragma once

#include "platform/Hook.h"

#include <chrono>

namespace zel {

// Paints the shown windows now, running nothing of the program but their
// painting.
inline Hook<void()> PaintWindows;
// Shows that the program waits (true), or that it no longer does (false).
inline Hook<void(bool waits)> ShowWaiting;

// The pauses between the polls of one wait.
class Waiting
{
public:
    Waiting();
    // The wait, if it was shown, is shown no longer.
    ~Waiting();
    Waiting(const Waiting &) = delete;
    Waiting &operator=(const Waiting &) = delete;

    // Sleeps for `pause`. Before it, the windows are painted once the wait
    // has gone on for kPaintEvery since it began or they were last painted,
    // and the wait is shown from its first painting on: a wait that ends at
    // once (another write finishing) costs no painting and shows nothing.
    void pause(std::chrono::microseconds pause);

    static constexpr std::chrono::milliseconds kPaintEvery{100};

private:
    std::chrono::steady_clock::time_point m_painted;
    bool m_shown = false;
};

} // namespace zel
