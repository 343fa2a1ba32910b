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

} // namespace ui
