// The progress of long operations. Code that reports progress (opening and
// saving a project, imports, recalculation) takes a ui::Progress, so it can
// run without a window; the windows pass their ui::ProgressBar
// (platform/ui/ProgressBar.h).
#pragma once

#include <cstdint>

namespace ui {

// Minimum, maximum and value, as the reporting code reads and sets them.
class Progress
{
public:
    virtual ~Progress() = default;
    virtual int32_t Min() const = 0;
    virtual int32_t Max() const = 0;
    virtual int32_t Value() const = 0;
    virtual void setMin(int32_t value) = 0;
    virtual void setMax(int32_t value) = 0;
    virtual void setValue(int32_t value) = 0;

    // Sets the range and the value in one call.
    void setProgress(int32_t min, int32_t max, int32_t value)
    {
        setMin(min);
        setMax(max);
        setValue(value);
    }
    // One step on.
    void step() { setValue(Value() + 1); }
};

// A progress that only keeps its numbers, for code run without a window.
class ProgressValues : public Progress
{
public:
    int32_t Min() const override { return m_min; }
    int32_t Max() const override { return m_max; }
    int32_t Value() const override { return m_value; }
    void setMin(int32_t value) override;
    void setMax(int32_t value) override;
    void setValue(int32_t value) override;

private:
    int32_t m_min = 0;
    int32_t m_max = 100;
    int32_t m_value = 0;
};

// Passes the steps of a long run on to a shown progress only when they move
// it by a visible amount (a 500th of its range), so that a step per record
// costs the window nothing; the exact value is passed on when the run ends
// (finish or destruction) and is always what Value() gives.
class CoarseProgress : public Progress
{
public:
    explicit CoarseProgress(Progress &shown);
    ~CoarseProgress() override;
    CoarseProgress(const CoarseProgress &) = delete;
    CoarseProgress &operator=(const CoarseProgress &) = delete;

    int32_t Min() const override { return m_min; }
    int32_t Max() const override { return m_max; }
    int32_t Value() const override { return m_value; }
    void setMin(int32_t value) override;
    void setMax(int32_t value) override;
    void setValue(int32_t value) override;
    // Shows the exact value now.
    void finish();

private:
    void readRange();

    Progress &m_shown;
    // The shown progress's range and the value last passed on to it, kept
    // here: while this one lives the shown one is moved only through it,
    // and a step asks the window for nothing.
    int32_t m_min = 0;
    int32_t m_max = 0;
    int32_t m_shownValue = 0;
    int32_t m_value;
};

} // namespace ui
