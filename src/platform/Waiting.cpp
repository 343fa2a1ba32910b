#include "platform/Waiting.h"

#include <thread>

namespace zel {

Waiting::Waiting() : m_painted(std::chrono::steady_clock::now()) {}

void Waiting::pause(std::chrono::microseconds pause)
{
    const auto now = std::chrono::steady_clock::now();
    if (now - m_painted >= kPaintEvery && PaintWindows.installed()) {
        PaintWindows();
        m_painted = std::chrono::steady_clock::now();
    }
    std::this_thread::sleep_for(pause);
}

} // namespace zel
