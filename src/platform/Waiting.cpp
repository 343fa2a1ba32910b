/*
 * Sleeps between polls, and at most once per kPaintEvery shows the wait and paints the windows
 * through hooks.
 */
#include "platform/Waiting.h"

#include <thread>

namespace zel {

Waiting::Waiting() : m_painted(std::chrono::steady_clock::now()) {}

Waiting::~Waiting()
{
    if (m_shown && ShowWaiting.installed())
        ShowWaiting(false);
}

void Waiting::pause(std::chrono::microseconds pause)
{
    const auto now = std::chrono::steady_clock::now();
    if (now - m_painted >= kPaintEvery) {
        if (!m_shown && ShowWaiting.installed()) {
            ShowWaiting(true);
            m_shown = true;
        }
        if (PaintWindows.installed())
            PaintWindows();
        // Read again after painting, so a slow paint does not use up the next interval.
        m_painted = std::chrono::steady_clock::now();
    }
    std::this_thread::sleep_for(pause);
}

} // namespace zel
