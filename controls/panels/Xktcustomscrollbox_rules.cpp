/*
 * Decides which scroll messages lead to a repaint, and halves the frame around a client area.
 */
#include "panels/Xktcustomscrollbox_rules.h"

void TXKTScrollRepaintCounter::SetDelta(std::uint8_t value)
{
    if (value == 0 || value == delta_)
        return;
    delta_ = value;
    count_ = 0;
}

bool TXKTScrollRepaintCounter::Step(bool endOfScroll)
{
    bool repaint = endOfScroll;
    if (deltaRepaint_) {
        ++count_;
        // With Delta 3 the third message repaints and counting restarts at zero.
        repaint = repaint || count_ >= delta_;
    }
    if (repaint)
        count_ = 0;
    return repaint;
}

std::int32_t XKTFrameHalf(std::int32_t outer, std::int32_t inner, std::int32_t bar)
{
    return (outer - inner - bar) / 2;
}
