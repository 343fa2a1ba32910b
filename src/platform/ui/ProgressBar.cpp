#include "platform/ui/ProgressBar.h"

#include <algorithm>

namespace ui {

ProgressBar::ProgressBar(QWidget *parent) : QProgressBar(parent)
{
    setTextVisible(false);
    setRange(0, 100);
    QProgressBar::setValue(0);
}

// QProgressBar resets a value that falls outside a new range to "no
// progress"; the value is kept inside the range instead.
void ProgressBar::setMin(int32_t value)
{
    const int32_t current = Value();
    setRange(value, std::max(value, maximum()));
    QProgressBar::setValue(std::clamp(current, minimum(), maximum()));
}

void ProgressBar::setMax(int32_t value)
{
    const int32_t current = Value();
    setRange(std::min(value, minimum()), value);
    QProgressBar::setValue(std::clamp(current, minimum(), maximum()));
}

void ProgressBar::setValue(int32_t value)
{
    QProgressBar::setValue(std::clamp(value, minimum(), maximum()));
}

} // namespace ui
