// The progress bar of the windows, reporting as a ui::Progress.
#pragma once

#include "platform/Progress.h"

#include <QProgressBar>

#include <cstdint>

namespace ui {

// A progress bar for a window. A value outside Min..Max is held at the
// nearer end, so a count that runs one step past the planned maximum shows
// a full bar instead of failing the operation it reports on.
class ProgressBar : public QProgressBar, public Progress
{
    Q_OBJECT

public:
    explicit ProgressBar(QWidget *parent = nullptr);

    int32_t Min() const override { return minimum(); }
    int32_t Max() const override { return maximum(); }
    int32_t Value() const override { return value(); }
    void setMin(int32_t value) override;
    void setMax(int32_t value) override;
    void setValue(int32_t value) override;
};

} // namespace ui
