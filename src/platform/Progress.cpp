#include "platform/Progress.h"

#include <algorithm>

namespace ui {

void ProgressValues::setMin(int32_t value)
{
    m_min = value;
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

CoarseProgress::CoarseProgress(Progress &shown) : m_shown(shown), m_value(shown.Value()) {}

CoarseProgress::~CoarseProgress()
{
    finish();
}

void CoarseProgress::setMin(int32_t value)
{
    m_shown.setMin(value);
    m_value = std::clamp(m_value, Min(), Max());
}

void CoarseProgress::setMax(int32_t value)
{
    m_shown.setMax(value);
    m_value = std::clamp(m_value, Min(), Max());
}

void CoarseProgress::setValue(int32_t value)
{
    m_value = std::clamp(value, Min(), Max());
    const int64_t range = int64_t(Max()) - Min();
    const int64_t moved = int64_t(m_value) - m_shown.Value();
    if (moved * 500 >= range || moved < 0 || m_value == Max())
        m_shown.setValue(m_value);
}

void CoarseProgress::finish()
{
    if (m_shown.Value() != m_value)
        m_shown.setValue(m_value);
}

} // namespace ui
