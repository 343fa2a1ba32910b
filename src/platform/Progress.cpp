/*
 * Keeps progress numbers within their range and thins out the updates sent to a shown progress.
 * CoarseProgress gathers steps until they are worth showing, reads the shown numbers back after
 * passing a change on, and hands over the rest in finish.
 */
#include "platform/Progress.h"

#include <algorithm>

namespace ui {

void ProgressValues::setMin(int32_t value)
{
    m_min = value;
    // std::clamp needs its low bound not above its high one, so the maximum follows first: a
    // minimum of 150 on 0 to 100 gives 150 to 150.
    m_max = std::max(m_max, value);
    m_value = std::clamp(m_value, m_min, m_max);
}

void ProgressValues::setMax(int32_t value)
{
    m_max = value;
    m_min = std::min(m_min, value);
    m_value = std::clamp(m_value, m_min, m_max);
}

void ProgressValues::setValue(int32_t value)
{
    m_value = std::clamp(value, m_min, m_max);
}

CoarseProgress::CoarseProgress(Progress &shown) : m_shown(shown), m_value(shown.Value())
{
    readRange();
}

// The shown progress must outlive this object, since the last value is passed on here.
CoarseProgress::~CoarseProgress()
{
    finish();
}

void CoarseProgress::readRange()
{
    m_min = m_shown.Min();
    m_max = m_shown.Max();
    m_shownValue = m_shown.Value();
    m_value = std::clamp(m_value, m_min, m_max);
}

void CoarseProgress::setMin(int32_t value)
{
    m_shown.setMin(value);
    readRange();
}

void CoarseProgress::setMax(int32_t value)
{
    m_shown.setMax(value);
    readRange();
}

void CoarseProgress::setValue(int32_t value)
{
    m_value = std::clamp(value, m_min, m_max);
    const int64_t range = int64_t(m_max) - m_min;
    const int64_t moved = int64_t(m_value) - m_shownValue;
    // On a range of 0 to 1000 a move of 2 is passed on and a move of 1 waits, unless it reaches
    // the maximum.
    if (moved * 500 >= range || moved < 0 || m_value == m_max) {
        m_shown.setValue(m_value);
        m_shownValue = m_shown.Value();
    }
}

void CoarseProgress::finish()
{
    if (m_shownValue != m_value) {
        m_shown.setValue(m_value);
        m_shownValue = m_shown.Value();
    }
}

} // namespace ui
